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

TEST(ChangeLog, DamagedLogsAreRefused) {
  const std::string rows = "<ROW Id=\"1\" Name=\"a\"/><ROW RowState=\"8\" Id=\"1\" Name=\"b\"/>";
  struct Case {
    const char *params;
    const char *message;
  } cases[] = {
      {"CHANGE_LOG=\"3 0 4\"", "Damaged packet: the change log names record 3 of 2"},
      {"CHANGE_LOG=\"2 1 8 1 2 8\"", "Damaged packet: the change log's chain from record 1 loops"},
      {"CHANGE_LOG=\"1 0\"", "Damaged packet: the change log holds 2 numbers, not a multiple of 3"},
  };
  for (const Case &c : cases) {
    TClientDataSet table(nullptr);
    EXPECT_EQ(MessageOf<EPacketError>([&] { table.LoadFromBytes(Packet(c.params, rows)); }), c.message);
    EXPECT_FALSE(table.Active());
  }
}

} // namespace
