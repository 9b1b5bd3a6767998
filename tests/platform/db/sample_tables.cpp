// The all-types sample table of the data-set tests.
#include "sample_tables.h"

#include "platform/rtl/date_time.h"

#include <QByteArray>

// Appends the size as four bytes, lowest first, to four fixed ones: 6 becomes 06 00 00 00. The
// literal needs its explicit length because it contains zero bytes.
std::string GraphicHeader(std::size_t size) {
  std::string header("\x01\x00\x00\x01", 4);
  for (int i = 0; i < 4; ++i)
    header.push_back(char((size >> (8 * i)) & 0xFF));
  return header;
}

std::unique_ptr<TClientDataSet> AllTypesTable() {
  auto table = std::make_unique<TClientDataSet>(nullptr);
  table->SetFormatSettings(DefaultFormatSettings());
  // The XML test expects this locale as "<PARAMS LCID="1050"/>", and the round trip expects it
  // back from both forms.
  table->SetLcid(1050);
  // The number of fields matters beyond this function: the packet test works out the last row's
  // status bytes from these 30.
  TFieldDefs &defs = table->FieldDefs();
  defs.Add("Name", ftString, 20);
  defs.Add("Wide", ftWideString, 30);
  defs.Add("Fixed", ftFixedChar, 5);
  defs.Add("Guid", ftGuid, 38);
  defs.Add("Tiny", ftShortint);
  defs.Add("Small", ftSmallint);
  defs.Add("Int", ftInteger);
  defs.Add("Big", ftLargeint);
  defs.Add("Byte", ftByte);
  defs.Add("Word", ftWord);
  defs.Add("LongWord", ftLongWord);
  defs.Add("Auto", ftAutoInc);
  defs.Add("Bool", ftBoolean);
  defs.Add("Float", ftFloat);
  defs.Add("Single", ftSingle);
  defs.Add("Extended", ftExtended);
  defs.Add("Money", ftCurrency);
  // For the BCD types the third argument is the number of decimals and Precision counts all
  // digits. The first row's -12345678.91 uses all ten.
  defs.Add("Bcd", ftBCD, 2).Precision = 10;
  defs.Add("FmtBcd", ftFMTBcd, 4).Precision = 18;
  defs.Add("Date", ftDate);
  defs.Add("Time", ftTime);
  defs.Add("Stamp", ftDateTime);
  defs.Add("SqlStamp", ftTimeStamp);
  defs.Add("Bytes", ftBytes, 4);
  defs.Add("VarBytes", ftVarBytes, 10);
  defs.Add("Memo", ftMemo);
  defs.Add("WideMemo", ftWideMemo);
  defs.Add("Blob", ftBlob);
  defs.Add("Graphic", ftGraphic);
  defs.Add("Species No", ftInteger); // not a valid XML name
  table->CreateDataSet();

  // Writes into the current record, so it must be called between Append and Post.
  auto set = [&](const char *name, const QString &text) { table->FieldByName(name)->SetAsString(text); };
  // Mostly limits of the types, such as -128 for Tiny and 65535 for Word; Big stops one above the
  // lowest 64-bit value.
  table->Append();
  set("Name", QString::fromUtf8("Žuti čaj & <b>\"x'"));
  set("Wide", QString::fromUtf8("Ωμέγα 日本 𝄞"));
  set("Fixed", "ab  ");
  set("Guid", "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
  set("Tiny", "-128");
  set("Small", "-32768");
  set("Int", "2147483647");
  set("Big", "-9223372036854775807");
  set("Byte", "255");
  set("Word", "65535");
  set("LongWord", "4294967295");
  set("Auto", "7");
  set("Bool", "True");
  // The sum is 0.30000000000000004 as a double, so a writer that keeps fewer than 17 digits loses
  // it.
  table->FieldByName("Float")->SetAsFloat(0.1 + 0.2);
  table->FieldByName("Single")->SetAsFloat(1.5);
  table->FieldByName("Extended")->SetAsFloat(1.0 / 3.0);
  set("Money", "1234.5678");
  set("Bcd", "-12345678.91");
  set("FmtBcd", "123456.7891");
  table->FieldByName("Date")->SetAsDateTime(EncodeDate(1996, 11, 30));
  table->FieldByName("Time")->SetAsDateTime(EncodeTime(13, 5, 3, 250));
  table->FieldByName("Stamp")->SetAsDateTime(EncodeDate(1995, 2, 2) + EncodeTime(1, 5, 3, 0));
  table->FieldByName("SqlStamp")->SetAsDateTime(EncodeDate(1994, 11, 17) + EncodeTime(14, 10, 33, 0));
  table->FieldByName("Bytes")->SetAsBytes(std::string("\x00\x01\xFE\xFF", 4));
  table->FieldByName("VarBytes")->SetAsBytes("abc");
  set("Memo", QString::fromUtf8("first line\r\nsecond\tline ćž"));
  set("WideMemo", QString::fromUtf8("Łódź\r\n日本\n"));
  // Holds a zero byte, a line break and markup characters; the length is given because the first
  // byte would end a plain C string.
  table->FieldByName("Blob")->SetAsBytes(std::string("\x00\xFF\r\n<&>", 7));
  // The size in the header matches the six bytes that follow it.
  table->FieldByName("Graphic")->SetAsBytes(GraphicHeader(6) + "BM\x01\x02\x03\x04");
  set("Species No", "42");
  table->Post();

  // Guid, Single, Extended, Bytes and Species No are not set here and stay null.
  table->Append();
  for (const char *name : {"Name", "Wide", "Fixed", "Memo", "WideMemo"})
    set(name, "");
  table->FieldByName("Blob")->SetAsBytes("");
  table->FieldByName("VarBytes")->SetAsBytes("");
  // Zeros are given as text, since an empty text would make a number field null.
  for (const char *name : {"Tiny", "Small", "Int", "Big", "Byte", "Word", "LongWord", "Auto", "Float", "Money"})
    set(name, "0");
  set("Bool", "False");
  set("Bcd", "0.01");
  set("FmtBcd", "-0.5");
  table->FieldByName("Date")->SetAsDateTime(EncodeDate(1850, 6, 15));
  table->FieldByName("Time")->SetAsDateTime(0);
  // Dates before 30 December 1899 are negative, and their fraction still counts forward from
  // midnight. 12 April 1888 is day -4279, so noon is -4279.5 and the half day has to be
  // subtracted.
  table->FieldByName("Stamp")->SetAsDateTime(EncodeDate(1888, 4, 12) - EncodeTime(12, 0, 0, 0));
  table->FieldByName("SqlStamp")->SetAsDateTime(EncodeDate(1988, 4, 12));
  table->FieldByName("Graphic")->SetAsBytes("GIF89a"); // no header
  table->Post();

  // This row has to stay last, because the packet tests look for it at the end of both forms.
  table->Append(); // all null
  table->Post();
  table->First();
  return table;
}

QString RowText(TDataSet &dataSet) {
  QString text;
  for (int i = 0; i < dataSet.Fields().Count(); ++i) {
    TField *field = dataSet.Fields()[i];
    text += field->FieldName() + "=";
    // Null is tested first, so that it differs from an empty value, which leaves nothing after the
    // equals sign.
    if (field->IsNull())
      text += "<null>";
    else if (field->IsBlob() && field->DataType() != ftMemo && field->DataType() != ftWideMemo)
      text += QString::fromLatin1(QByteArray::fromStdString(field->AsBytes()).toHex());
    else
      text += field->AsString();
    text += "\n";
  }
  return text;
}
