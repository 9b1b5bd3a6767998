// Both packet forms keep every field type's values, nulls and empty values,
// national characters, line breaks and binary data; the two forms of one table
// read to the same values; written XML is well-formed for xmllint.
#include "sample_tables.h"

#include "platform/db/db_errors.h"
#include "platform/rtl/date_time.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// Joins the RowText of every row, from the first to Eof, and closes each row with a "--" line, so
// that a value slipping into a neighbouring row changes the text. The walk leaves the cursor at
// the end of the table; an empty table gives an empty string.
QString TableText(TClientDataSet &table) {
  QString text;
  for (table.First(); !table.Eof(); table.Next())
    text += RowText(table) + "--\n";
  return text;
}

// The copy gets the same fixed format settings as AllTypesTable, because RowText shows dates
// through AsString and equal values would differ in text under other settings.
std::unique_ptr<TClientDataSet> Reloaded(const std::string &bytes) {
  auto copy = std::make_unique<TClientDataSet>(nullptr);
  copy->SetFormatSettings(DefaultFormatSettings());
  copy->LoadFromBytes(bytes);
  return copy;
}

// The text is taken once, before any packet is written, and each reloaded copy must match it. That
// text says nothing of field types or widths, so a second save of the copy is also compared by
// bytes.
TEST(PacketRoundTrip, BothFormsKeepEveryValue) {
  auto table = AllTypesTable();
  const QString original = TableText(*table);
  ASSERT_EQ(table->RecordCount(), 3);
  for (TDataPacketFormat format : {dfBinary, dfXMLUTF8}) {
    SCOPED_TRACE(format);
    auto copy = Reloaded(table->SaveToBytes(format));
    EXPECT_EQ(TableText(*copy), original);
    // Reloaded sets no locale, so 1050 can only have come out of the packet.
    EXPECT_EQ(copy->Lcid(), 1050);
    // Written again, the packet is byte for byte the same.
    EXPECT_EQ(copy->SaveToBytes(format), table->SaveToBytes(format));
  }
}

TEST(PacketRoundTrip, FieldNamesXmlTakesOnlyChangedReadBackUnderTheirOwnNames) {
  // "RowState" is the row attribute of a record's change state: a field of
  // that name must not be written as it.
  TClientDataSet table(nullptr);
  // A blank is written as an underscore in XML, so "a b" would collide with the real "a_b" beside
  // it. "1st" starts with a digit and "x:y" reads as a namespace prefix, so neither can serve as a
  // plain attribute name.
  for (const char *name : {"a b", "a_b", "1st", "RowState", "x:y"})
    table.FieldDefs().Add(name, ftInteger);
  table.CreateDataSet();
  table.Append();
  // The values run from 6 to 10, all different, so two fields whose names were swapped would show;
  // RowState, at index 3, holds 9.
  for (int i = 0; i < table.Fields().Count(); ++i)
    table.Fields()[i]->SetAsInteger(i + 6);
  table.Post();
  const QString original = TableText(table);
  for (TDataPacketFormat format : {dfXML, dfBinary}) {
    SCOPED_TRACE(format);
    auto copy = Reloaded(table.SaveToBytes(format));
    EXPECT_EQ(TableText(*copy), original);
    EXPECT_EQ(copy->Fields()[3]->FieldName(), "RowState");
  }
}

TEST(PacketRoundTrip, ValuesAreStoredInThePacketsOwnForms) {
  auto table = AllTypesTable();
  const std::string xml = table->SaveToBytes(dfXMLUTF8);
  // Some forms are not obvious. Wide is declared with 30 characters and written as 60, two bytes
  // for each. Milliseconds follow the seconds without a separator, so 3.250 s is "03250", and a
  // time stamp at midnight is written as the date alone. Line breaks and tabs are character
  // references because an XML parser turns raw ones in attributes into blanks. Blob is declared
  // "bin.hex" but holds base64. Null fields are left out, which makes the last row "<ROW/>".
  for (const char *expected :
       {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\">",
        "<FIELD attrname=\"Species_No\" fieldname=\"Species No\" fieldtype=\"i4\"/>",
        "<FIELD attrname=\"Memo\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>",
        "<FIELD attrname=\"Auto\" fieldtype=\"i4\" SUBTYPE=\"Autoinc\" readonly=\"true\"/>",
        "<FIELD attrname=\"Bcd\" fieldtype=\"fixed\" WIDTH=\"10\" DECIMALS=\"2\"/>",
        "<FIELD attrname=\"Wide\" fieldtype=\"string.uni\" WIDTH=\"60\"/>", "<PARAMS LCID=\"1050\"/>",
        "Name=\"Žuti čaj &amp; &lt;b&gt;&quot;x&apos;\"", "Date=\"19961130\"", "Time=\"13:05:03250\"",
        "Stamp=\"19950202T01:05:03000\"", "SqlStamp=\"19941117T14:10:33000\"", "SqlStamp=\"19880412\"",
        "Stamp=\"18880412T12:00:00000\"", "Memo=\"first line&#013;&#010;second&#009;line ćž\"", "Bool=\"TRUE\"",
        "Float=\"0.30000000000000004\"", "Money=\"1234.5678\"", "Bcd=\"-12345678.91\"", "Blob=\"AP8NCjwmPg==\"",
        "Species_No=\"42\"", "<ROW/></ROWDATA></DATAPACKET>"})
    EXPECT_NE(xml.find(expected), std::string::npos) << expected;
  // Nothing is written between elements to break lines, and the line breaks inside Memo and
  // WideMemo must be escaped too, or this search finds them.
  EXPECT_EQ(xml.find('\n'), std::string::npos);

  const std::string binary = table->SaveToBytes(dfBinary);
  // The size check guards the fixed offsets below. The tail is nine bytes: one status byte and
  // eight for 30 fields at two bits each. Seven bytes of 0x55 cover 28 fields and 0x05 the last
  // two, so adding a field to AllTypesTable changes this expectation.
  ASSERT_GT(binary.size(), 24u);
  EXPECT_EQ(binary.substr(0, 4), std::string("\x96\x19\xE0\xBD"));
  EXPECT_EQ(binary[4], 2) << "FMTBCD and SQL time stamps need version 2";
  // The last row: status 0, then 30 fields' status bits all "null" (01).
  EXPECT_EQ(binary.substr(binary.size() - 9), std::string(1, '\0') + std::string(7, '\x55') + "\x05");
}

TEST(PacketRoundTrip, PlainTypesWriteVersionOne) {
  TClientDataSet table(nullptr);
  // Both types fit version 1; a field such as ftFMTBcd or ftTimeStamp would raise the packet to
  // version 2.
  table.FieldDefs().Add("Name", ftString, 10);
  table.FieldDefs().Add("When", ftDate);
  table.CreateDataSet();
  table.Append();
  table.FieldByName("When")->SetAsDateTime(EncodeDate(1993, 1, 1));
  table.Post();
  const std::string binary = table.SaveToBytes(dfBinary);
  EXPECT_EQ(binary[4], 1);
  // The date is stored as day 727564 (0001-01-01 = 1) after the row's status bytes.
  const std::string day("\x0C\x1a\x0B\x00", 4);
  // The bytes are little-endian: 0x000B1A0C is 727564. The length of 4 is given for the literal
  // because it ends in a zero byte, which would otherwise be cut off.
  EXPECT_EQ(binary.substr(binary.size() - 4), day);
}

TEST(PacketRoundTrip, XmlAndBinaryOfOneTableReadAlike) {
  // The first row holds é both as a raw character and as the reference &#233;, so decoding and
  // reference handling are tested in one value. The second row has no Notes attribute but an empty
  // Common_Name, which must read as null and as empty text respectively.
  const QString xml = QString::fromUtf8(
      "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\">\n <METADATA>\n  <FIELDS>\n"
      "   <FIELD attrname=\"Species_No\" fieldname=\"Species No\" fieldtype=\"r8\"/>\n"
      "   <FIELD attrname=\"Common_Name\" fieldtype=\"string\" WIDTH=\"30\"/>\n"
      "   <FIELD attrname=\"Notes\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\" WIDTH=\"50\"/>\n"
      "   <FIELD attrname=\"SaleDate\" fieldtype=\"dateTime\"/>\n"
      "  </FIELDS>\n  <PARAMS LCID=\"1033\"/>\n </METADATA>\n <ROWDATA>\n"
      "  <ROW Species_No=\"90020\" Common_Name=\"Clown Triggerfish\" Notes=\"Lives &#013;&#010;in reefs é&#233;\" "
      "SaleDate=\"19880412\"/>\n"
      "  <ROW Species_No=\"19.6850393700787\" Common_Name=\"\" SaleDate=\"19880503T12:00:00000\"/>\n"
      " </ROWDATA>\n</DATAPACKET>\n");
  // Without an encoding declaration the document is in the locale's code page (1252).
  TClientDataSet fromXml(nullptr);
  fromXml.SetFormatSettings(DefaultFormatSettings());
  // For é, Latin-1 and code page 1252 use the same byte, so toLatin1 yields what a 1252 document
  // would hold.
  fromXml.LoadFromBytes(xml.toLatin1().toStdString());
  ASSERT_EQ(fromXml.RecordCount(), 2);
  EXPECT_EQ(fromXml.FieldByName("Species No")->AsFloat(), 90020);
  EXPECT_EQ(fromXml.FieldByName("Notes")->AsString(), QString::fromUtf8("Lives \r\nin reefs éé"));
  // The stored date has no time part, so none is shown; the second row's noon does appear.
  EXPECT_EQ(fromXml.FieldByName("SaleDate")->AsString(), "4/12/1988");
  fromXml.Next();
  EXPECT_TRUE(fromXml.FieldByName("Notes")->IsNull());
  EXPECT_FALSE(fromXml.FieldByName("Common_Name")->IsNull());
  EXPECT_EQ(fromXml.FieldByName("SaleDate")->AsString(), "5/3/1988 12:00:00 PM");

  auto fromBinary = Reloaded(fromXml.SaveToBytes(dfBinary));
  EXPECT_EQ(TableText(*fromBinary), TableText(fromXml));
}

TEST(PacketRoundTrip, XmlIsReadInItsEncoding) {
  // W is a wide field and must always give both letters, whichever way the encoding was found. A
  // is limited to the data set's code page: in the second case the document is decoded as 1250,
  // but the table stays at 1252, which has Š and lacks đ, hence "Š?". In the third, the LCID
  // overrides the default 1252. The last case needs no code page to read, since its letters are a
  // decimal and a hexadecimal reference.
  struct Case {
    const char *declaration;
    const char *params;
    const char *value; // "Šđ" in the document's encoding
    int defaultCodePage;
    const char *ansi; // what an ANSI field of the data set's code page keeps
  } cases[] = {
      {" encoding=\"UTF-8\"", "", "\xC5\xA0\xC4\x91", 1250, "Šđ"},
      {" encoding=\"windows-1250\"", "", "\x8A\xF0", 1252, "Š?"},
      {"", " LCID=\"1050\"", "\x8A\xF0", 1252, "Šđ"}, // Croatian: code page 1250
      {"", "", "\x8A\xF0", 1250, "Šđ"},
      {"", "", "&#352;&#x111;", 1250, "Šđ"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.declaration) + c.params + c.value);
    const std::string xml = std::string("<?xml version=\"1.0\"") + c.declaration +
                            "?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                            "<FIELD attrname=\"W\" fieldtype=\"string.uni\" WIDTH=\"20\"/>"
                            "<FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"10\"/></FIELDS><PARAMS" +
                            c.params + "/></METADATA><ROWDATA><ROW W=\"" + c.value + "\" A=\"" + c.value +
                            "\"/></ROWDATA></DATAPACKET>";
    TClientDataSet table(nullptr);
    // The default is set before loading, as it decides how the bytes are decoded when the packet
    // has neither an encoding nor an LCID.
    table.SetDefaultCodePage(c.defaultCodePage);
    table.LoadFromBytes(xml);
    EXPECT_EQ(table.FieldByName("W")->AsString(), QString::fromUtf8("Šđ"));
    EXPECT_EQ(table.FieldByName("A")->AsString(), QString::fromUtf8(c.ansi));
  }
}

TEST(PacketRoundTrip, CharacterReferencesInPlainValuesAreResolved) {
  // Each "&#65;" is the letter A. Twenty of them make 20 base64 characters, and every four A's
  // decode to three zero bytes, so the blob must be 15 bytes long. Working from the 100 unresolved
  // characters would give another result.
  std::string twentyA;
  for (int i = 0; i < 20; ++i)
    twentyA += "&#65;";
  const std::string xml = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                          "<FIELD attrname=\"B\" fieldtype=\"boolean\"/>"
                          "<FIELD attrname=\"N\" fieldtype=\"i4\"/>"
                          "<FIELD attrname=\"Blob\" fieldtype=\"bin.hex\" WIDTH=\"20\"/>"
                          "</FIELDS></METADATA><ROWDATA><ROW B=\"&#84;RUE\" N=\"&#49;&#50;3\" Blob=\"" +
                          twentyA + "\"/></ROWDATA></DATAPACKET>";
  TClientDataSet table(nullptr);
  table.LoadFromBytes(xml);
  EXPECT_TRUE(table.FieldByName("B")->AsBoolean());
  EXPECT_EQ(table.FieldByName("N")->AsInteger(), 123);
  EXPECT_EQ(table.FieldByName("Blob")->AsBytes(), std::string(15, '\0'));
}

TEST(PacketRoundTrip, WrittenXmlPassesXmllint) {
  if (!qlx::test::HaveTool("xmllint"))
    GTEST_SKIP() << "xmllint is not installed";
  auto table = AllTypesTable();
  qlx::test::ScratchDir dir;
  table->SaveToFile(dir.File("all.xml"));
  // With --noout xmllint only parses the file, so exit code 0 means the XML is well-formed.
  const auto result = qlx::test::RunTool("xmllint", {"--noout", dir.File("all.xml")});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // xmllint reads the attribute back with its line break and tab intact.
  const auto memo = qlx::test::RunTool("xmllint", {"--xpath", "string(//ROW[1]/@Memo)", dir.File("all.xml")});
  EXPECT_EQ(memo.out, "first line\r\nsecond\tline ćž\n");
}

TEST(PacketRoundTrip, SaveToFileChoosesTheFormByName) {
  auto table = AllTypesTable();
  qlx::test::ScratchDir dir;
  // The upper-case extension checks that the choice ignores case.
  table->SaveToFile(dir.File("t.XML"));
  table->SaveToFile(dir.File("t.cds"));
  EXPECT_EQ(qlx::test::ReadFile(dir.File("t.XML")).substr(0, 5), "<?xml");
  EXPECT_EQ(qlx::test::ReadFile(dir.File("t.cds")).substr(0, 4), std::string("\x96\x19\xE0\xBD"));
}

TEST(PacketRoundTrip, ControlCharactersXmlCannotHoldAreRefused) {
  TClientDataSet table(nullptr);
  table.FieldDefs().Add("Name", ftString, 10);
  table.CreateDataSet();
  table.Append();
  // XML 1.0 forbids the character 0x01 even as a reference, so escaping is no way out; the binary
  // form must still carry it.
  table.FieldByName("Name")->SetAsString(QString("a") + QChar(1));
  table.Post();
  qlx::test::ScratchDir dir;
  // The file exists beforehand so the test can show that a refused save leaves the old content,
  // which means the error must come before the file is overwritten.
  qlx::test::WriteFile(dir.File("t.xml"), "keep");
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { table.SaveToFile(dir.File("t.xml")); }),
            "The text holds the control character 0x01, which an XML packet cannot store");
  EXPECT_EQ(qlx::test::ReadFile(dir.File("t.xml")), "keep");
  EXPECT_EQ(Reloaded(table.SaveToBytes(dfBinary))->FieldByName("Name")->AsString(), QString("a") + QChar(1));
}

} // namespace
