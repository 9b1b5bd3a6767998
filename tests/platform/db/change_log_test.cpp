// A packet's change log and default order give the records the platform shows.
#include "sample_tables.h"

#include "platform/db/db_errors.h"

#include <gtest/gtest.h>

namespace {

std::string Packet(const std::string &params, const std::string &rows) {
  return "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
         "<FIELD attrname=\"Id\" fieldtype=\"i4\"/><FIELD attrname=\"Name\" fieldtype=\"string\" WIDTH=\"10\"/>"
         "</FIELDS><PARAMS " + params + "/></METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

QString Names(TClientDataSet &table) {
  QStringList names;
  for (table.First(); !table.Eof(); table.Next())
    names << table.FieldByName("Name")->AsString();
  return names.join(' ');
}

TEST(ChangeLog, CurrentViewFollowsTheLog) {
  const std::string rows =
      "<ROW Id=\"1\" Name=\"a\"/>"                   // 1 unchanged
      "<ROW RowState=\"1\" Id=\"2\" Name=\"b\"/>"    // 2 original, replaced by 6, then 7
      "<ROW RowState=\"2\" Id=\"3\" Name=\"c\"/>"    // 3 deleted
      "<ROW Id=\"4\" Name=\"d\"/>"                   // 4 unchanged
      "<ROW RowState=\"4\" Id=\"5\" Name=\"new\"/>"  // 5 inserted
      "<ROW RowState=\"9\" Id=\"2\" Name=\"b2\"/>"   // 6 modified, itself replaced
      "<ROW RowState=\"8\" Id=\"2\" Name=\"b3\"/>"   // 7 latest version of 2
      "<ROW RowState=\"6\" Id=\"8\" Name=\"gone\"/>" // 8 inserted, then deleted
      "<ROW RowState=\"32\" Id=\"9\" Name=\"hole\"/>";
  struct Case {
    const char *params;
    const char *names;
  } cases[] = {
      {"CHANGE_LOG=\"6 2 8 7 6 8 3 0 2 5 0 4 8 0 4 8 0 2\"", "a b3 d new"},
      // The default order sorts by name whatever the physical order.
      {"CHANGE_LOG=\"6 2 8 7 6 8 3 0 2 5 0 4 8 0 4 8 0 2\" DEFAULT_ORDER=\"2\"", "a b3 d new"},
      // Without a log the row states alone decide.
      {"DEFAULT_ORDER=\"1\"", "a b3 d new"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.params);
    TClientDataSet table(nullptr);
    table.LoadFromBytes(Packet(c.params, rows));
    EXPECT_EQ(Names(table), c.names);
  }
}

TEST(ChangeLog, ModifiedVersionTakesThePlaceOfItsBase) {
  TClientDataSet table(nullptr);
  table.LoadFromBytes(Packet("CHANGE_LOG=\"4 1 8\"", "<ROW RowState=\"1\" Id=\"1\" Name=\"z\"/><ROW Id=\"2\" Name=\"y\"/>"
                                                     "<ROW Id=\"3\" Name=\"x\"/><ROW RowState=\"8\" Id=\"1\" Name=\"w\"/>"));
  EXPECT_EQ(Names(table), "w y x");
  table.LoadFromBytes(Packet("DEFAULT_ORDER=\"2\"", "<ROW Id=\"1\" Name=\"z\"/><ROW Id=\"2\"/><ROW Id=\"3\" Name=\"x\"/>"));
  EXPECT_EQ(Names(table), " x z") << "nulls sort first";
}

// A binary packet of one i4 field "Id" with rows 1, 2, 3, where row 3 is a
// modified version of row 1 ("3 1 8" in its change log) and row 1 the original.
std::string BinaryWithChangeLog() {
  TClientDataSet table(nullptr);
  table.FieldDefs().Add("Id", ftInteger);
  table.SetLcid(1033);
  table.CreateDataSet();
  for (int id = 1; id <= 3; ++id) {
    table.Append();
    table.FieldByName("Id")->SetAsInteger(id);
    table.Post();
  }
  std::string bytes = table.SaveToBytes(dfBinary);
  const std::size_t lcid = bytes.find("\x04LCID");
  std::string log("\x0A" "CHANGE_LOG\x04\x00\x82\x00\x03\x00\x00\x00", 19);
  for (std::uint32_t n : {3u, 1u, 8u})
    log += std::string{char(n), 0, 0, 0};
  bytes[lcid - 2] = 2; // two data-set properties
  bytes.insert(lcid + 13, log);
  const std::size_t dataOffset = std::uint8_t(bytes[22]) + 256 * std::uint8_t(bytes[23]) + log.size();
  bytes[22] = char(dataOffset & 0xFF);
  bytes[23] = char(dataOffset >> 8);
  bytes[dataOffset] = 1;          // row 1: original
  bytes[dataOffset + 2 * 6] = 8; // row 3: modified
  return bytes;
}

TEST(ChangeLog, BinaryPacketsCarryTheSameLog) {
  TClientDataSet table(nullptr);
  table.LoadFromBytes(BinaryWithChangeLog());
  QStringList ids;
  for (table.First(); !table.Eof(); table.Next())
    ids << table.FieldByName("Id")->AsString();
  EXPECT_EQ(ids.join(' '), "3 2") << "the modified version takes the place of row 1";
}

TEST(ChangeLog, DamagedLogsAreRefused) {
  const std::string rows = "<ROW Id=\"1\" Name=\"a\"/><ROW RowState=\"8\" Id=\"1\" Name=\"b\"/>";
  struct Case {
    const char *params;
    const char *message;
  } cases[] = {
      {"CHANGE_LOG=\"3 0 4\"", "Damaged packet: the change log names record 3 of 2"},
      {"CHANGE_LOG=\"2 1 8 1 2 8\"", "Damaged packet: the change log's chain from record 1 loops"},
      {"CHANGE_LOG=\"1 0\"", "Damaged packet: the change log holds 2 numbers, not a multiple of 3"},
      // A word among the numbers must not silently cut the log short.
      {"CHANGE_LOG=\"2 1 8 x 0 4\"", "Damaged XML packet: the parameter CHANGE_LOG holds \"x\", which is no valid number"},
      {"CHANGE_LOG=\"2 1 8e1\"", "Damaged XML packet: the parameter CHANGE_LOG holds \"8e1\", which is no valid number"},
      {"DEFAULT_ORDER=\"2,1\"", "Damaged XML packet: the parameter DEFAULT_ORDER holds \"2,1\", which is no valid number"},
  };
  for (const Case &c : cases) {
    TClientDataSet table(nullptr);
    EXPECT_EQ(MessageOf<EPacketError>([&] { table.LoadFromBytes(Packet(c.params, rows)); }), c.message);
    EXPECT_FALSE(table.Active());
  }
}

} // namespace
