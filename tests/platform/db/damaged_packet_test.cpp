// Truncated, oversized and garbage packets give a clear error, never a crash.
#include "sample_tables.h"

#include "platform/db/db_errors.h"
#include "platform/rtl/date_time.h"
#include "support/resource_bounds.h"
#include "support/test_support.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Damages valid packets in controlled ways and checks that loading them ends in a named error.
// Packets are built by saving small tables, so the tests change only the bytes they are about: cut
// short, overwritten at known offsets with numbers stored low byte first, or flipped at random
// from a fixed seed. Where the error is known, its text is compared and the table must often be
// found closed. One test instead bounds the time and memory of loading the widest packet.
void Put32Raw(char *at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    at[i] = char(value >> (8 * i));
}

// Nothing checks the range: the caller must make sure that four bytes exist from the given offset
// on.
void Put32(std::string &bytes, std::size_t at, std::uint32_t value) { Put32Raw(bytes.data() + at, value); }

// A small binary packet: one i4 field "A", one memo field "M", two rows.
std::string SmallBinary() {
  TClientDataSet table(nullptr);
  table.FieldDefs().Add("A", ftInteger);
  table.FieldDefs().Add("M", ftMemo);
  table.CreateDataSet();
  for (int i = 0; i < 2; ++i) {
    table.Append();
    table.FieldByName("A")->SetAsInteger(i);
    table.FieldByName("M")->SetAsString("memo text");
    table.Post();
  }
  return table.SaveToBytes(dfBinary);
}

TEST(DamagedPacket, EveryTruncationIsAnError) {
  for (TDataPacketFormat format : {dfBinary, dfXMLUTF8}) {
    auto table = AllTypesTable();
    const std::string whole = table->SaveToBytes(format);
    // Binary packets are cut at each length, XML ones at every third to keep the run short.
    const std::size_t step = format == dfBinary ? 1 : 3;
    // The bound stops at two bytes short of the whole, so the prefix that lacks only the final
    // byte is not tried.
    for (std::size_t length = 0; length < whole.size() - 1; length += step) {
      TClientDataSet copy(nullptr);
      // MessageOf returns the text "(no exception)" when nothing was thrown, so the check below
      // catches a shortened packet that loaded as if complete.
      const QString message = MessageOf<EPacketError>([&] { copy.LoadFromBytes(whole.substr(0, length)); });
      ASSERT_NE(message, "(no exception)") << "length " << length;
      ASSERT_FALSE(copy.Active());
    }
  }
}

TEST(DamagedPacket, OversizedCountsAreErrors) {
  const std::string good = SmallBinary();
  // The search from the end finds the memo of the second row, and the four bytes ahead of the text
  // hold its length.
  const std::size_t memoLength = good.rfind("memo text") - 4;
  struct Case {
    const char *what;
    std::size_t at;
    std::uint32_t value;
    const char *message;
  } cases[] = {
      {"record count", 14, 0xFFFFFFFF, "Damaged packet: 4294967295 records cannot fit"},
      {"field count", 12, 0x0000FFFF, "Damaged packet: 65535 fields cannot fit in"},
      {"memo length", memoLength, 0x7FFFFFFF, "Damaged packet: value at offset"},
      {"header size", 8, 1000, "Damaged packet: header size 1000 instead of 24"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    // The field count is only two bytes wide, with the record count right behind it at offset 14.
    // A four-byte write of 0x0000FFFF would also clear the low half of the record count, turning 2
    // records into 0 and changing two things at once.
    if (c.at == 12)
      bytes[12] = char(0xFF), bytes[13] = char(0xFF);
    else
      Put32(bytes, c.at, c.value);
    TClientDataSet table(nullptr);
    // Only the start of the message is compared, as the rest depends on sizes and offsets in the
    // packet. The second load runs just to print the actual text on failure.
    EXPECT_TRUE(MessageOf<EPacketError>([&] { table.LoadFromBytes(bytes); }).startsWith(c.message))
        << MessageOf<EPacketError>([&] { table.LoadFromBytes(bytes); }).toStdString();
  }
}

TEST(DamagedPacket, GarbageAndUnknownTypesAreNamed) {
  std::string unknownBinary = SmallBinary();
  // The type word of field "A" (after the 24-byte header and "\x01A"): type code 19.
  unknownBinary[24 + 2 + 2] = 19;
  // The numeric cases sit just outside what fits: 70000 is beyond the 32767 of a 16-bit integer,
  // and "2O" ends in a letter. In the last case the first element takes 99 characters and the
  // comment 29, so the second opening tag ends at 128 + 12 = 140, the offset the message names.
  struct Case {
    std::string bytes;
    const char *message;
  } cases[] = {
      {"", "The data is not a client-data-set packet"},
      {"garbage that is no packet", "The data is not a client-data-set packet"},
      {"<?xml version=\"1.0\"?><OTHER/>", "The data is not a client-data-set packet"},
      {unknownBinary, "Field \"A\" has the unknown field type 19 (size 4)"},
      {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"money\"/></FIELDS></METADATA></DATAPACKET>",
       "Field \"X\" has the unknown field type \"money\""},
      {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"D\" fieldtype=\"nested\"><FIELDS/></FIELD></FIELDS>"
       "</METADATA></DATAPACKET>",
       "Field \"D\" has the composite type \"nested\", which sample tables cannot hold"},
      {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"N\" fieldtype=\"i2\"/></FIELDS></METADATA>"
       "<ROWDATA><ROW N=\"70000\"/></ROWDATA></DATAPACKET>",
       "Damaged XML packet: \"70000\" is not a valid value of field \"N\""},
      {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"5\"/></FIELDS></METADATA>"
       "<ROWDATA><ROW N=\"a&bogus;\"/></ROWDATA></DATAPACKET>",
       "Damaged XML packet: unknown entity &bogus;"},
      // Numbers of the structure and row states that are no numbers are damage, not zero.
      {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"2O\"/></FIELDS></METADATA>"
       "</DATAPACKET>",
       "Damaged XML packet: the attribute WIDTH holds \"2O\", which is no valid number"},
      {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"N\" fieldtype=\"i2\"/></FIELDS></METADATA>"
       "<ROWDATA><ROW RowState=\"260\" N=\"1\"/></ROWDATA></DATAPACKET>",
       "Damaged XML packet: the attribute RowState holds \"260\", which is no valid number"},
      {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"N\" fieldtype=\"i2\"/></FIELDS></METADATA></DATAPACKET>"
       "<!-- a comment may follow --><DATAPACKET><METADATA/></DATAPACKET>",
       "Damaged XML packet: the element DATAPACKET follows the end of DATAPACKET at offset 140"},
  };
  for (const Case &c : cases) {
    TClientDataSet table(nullptr);
    EXPECT_EQ(MessageOf<EPacketError>([&] { table.LoadFromBytes(c.bytes); }), c.message);
  }
  qlx::test::ScratchDir dir;
  qlx::test::WriteFile(dir.File("x.cds"), "not a packet");
  TClientDataSet table(nullptr);
  // Loading from a file puts the path in front and words the error differently from loading bytes,
  // so a user can tell which file was meant.
  EXPECT_EQ(MessageOf<EPacketError>([&] { table.LoadFromFile(dir.File("x.cds")); }),
            dir.File("x.cds") + ": not a client-data-set packet");
}

// A one-field table of rows rows, as a binary packet; cellAt is where the last
// row's value starts.
std::string OneFieldPacket(TFieldType type, int size, const std::function<void(TField &)> &set, int rows,
                           std::size_t *cellAt = nullptr) {
  // Builds the same table with any number of rows, so that two packets differing by one row can be
  // compared.
  auto packet = [&](int count) {
    TClientDataSet table(nullptr);
    table.FieldDefs().Add("V", type, size);
    table.CreateDataSet();
    for (int i = 0; i < count; ++i) {
      table.Append();
      set(*table.FieldByName("V"));
      table.Post();
    }
    return table.SaveToBytes(dfBinary);
  };
  // The packet with one row fewer is shorter by exactly one record, whose first two bytes are
  // status. A 4-byte value makes a record of 6 bytes, so the value starts at the size minus 4.
  // This relies on the last record ending the packet, and it needs at least one row.
  const std::string bytes = packet(rows);
  // A record is its status byte, one byte of field status bits and the value.
  if (cellAt)
    *cellAt = bytes.size() - (bytes.size() - packet(rows - 1).size() - 2);
  return bytes;
}

TEST(DamagedPacket, ValuesThatDoNotDecodeNameTheirFieldAndRecord) {
  const TDateTime date = EncodeDate(2000, 1, 1);
  struct Case {
    const char *what;
    TFieldType type;
    int size;
    std::function<void(TField &)> set;
    std::function<void(char *)> damage;
    const char *reason;
  } cases[] = {
      {"date", ftDate, 0, [&](TField &f) { f.SetAsDateTime(date); }, [](char *cell) { Put32Raw(cell, 0x7FFFFFFF); },
       "Date-time value out of range"},
      {"time", ftTime, 0, [&](TField &f) { f.SetAsDateTime(0.5); }, [](char *cell) { Put32Raw(cell, 0xFFFFFFFF); },
       "Date-time value out of range"},
      {"date-time", ftDateTime, 0, [&](TField &f) { f.SetAsDateTime(date); },
       [](char *cell) { std::memcpy(cell, "\xFF\xFF\xFF\xFF\xFF\xFF\xEF\x7F", 8); }, "Date-time value out of range"},
      {"SQL time stamp, month 13", ftTimeStamp, 0, [&](TField &f) { f.SetAsDateTime(date); },
       [](char *cell) { cell[2] = 13; }, "Date-time value out of range"},
      {"BCD digit", ftBCD, 2, [](TField &f) { f.SetAsString("12.5"); }, [](char *cell) { cell[2] = char(0xA1); },
       "Invalid BCD digit"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Two rows are built and the second is damaged, so the message must say record 2; a loader
    // that always named the first record would fail.
    std::size_t cellAt = 0;
    std::string bytes = OneFieldPacket(c.type, c.size, c.set, 2, &cellAt);
    TClientDataSet table(nullptr);
    // The intact packet is loaded first, which proves that the damage alone causes the error. It
    // also leaves the table open, so the final check shows that a failed load closes a table that
    // was active before.
    table.LoadFromBytes(bytes);
    c.damage(bytes.data() + cellAt);
    EXPECT_EQ(MessageOf<EPacketError>([&] { table.LoadFromBytes(bytes); }),
              QString("Damaged packet: the value of field \"V\" in record 2 does not decode: ") + c.reason);
    EXPECT_FALSE(table.Active());
  }
}

TEST(DamagedPacket, DatesOutOfRangeAreRefusedWhenSet) {
  TClientDataSet table(nullptr);
  table.FieldDefs().Add("When", ftDate);
  table.CreateDataSet();
  table.Append();
  // The reason text is the one a damaged packet gives, but here it arrives as EConvertError,
  // because the value comes from a caller and not from packet data.
  EXPECT_EQ(MessageOf<EConvertError>([&] { table.FieldByName("When")->SetAsDateTime(1e300); }),
            "Date-time value out of range");
}

TEST(DamagedPacket, ManyFieldsLoadInLinearTime) {
  // 65,535 fields, the most a packet can hold.
  TClientDataSet wide(nullptr);
  // The packet's field count is a 16-bit number, so 65535 is its largest value.
  for (int i = 0; i < 65535; ++i)
    wide.FieldDefs().Add("F" + QString::number(i), ftSmallint);
  wide.CreateDataSet();
  const std::string bytes = wide.SaveToBytes(dfBinary);
  // Created only after the wide table was built and saved, so that the limits below measure the
  // load and not the preparation.
  const qlx::test::ResourceProbe probe;
  TClientDataSet table(nullptr);
  table.LoadFromBytes(bytes);
  EXPECT_EQ(table.Fields().Count(), 65535);
  // The last field is the worst case for a search from the front, and the lower-case name shows
  // that the lookup ignores case.
  EXPECT_EQ(table.FieldByName("f65534")->Index(), 65534);
  // Reading the names once each takes a fraction of a second; looking each
  // up among those before it took sixteen.
  EXPECT_LT(probe.CpuSeconds(), 6.0);
  EXPECT_LT(probe.PeakGrowthMb(), 200.0);
}

TEST(DamagedPacket, RandomByteFlipsNeverCrash) {
  const std::string good = SmallBinary();
  std::uint32_t seed = 12345;
  for (int round = 0; round < 2000; ++round) {
    std::string bytes = good;
    for (int flips = 0; flips < 3; ++flips) {
      // The fixed starting seed makes each run flip the same bytes, so a failing round can be
      // repeated. Position and new value come from different bits of one draw; a flip may hit the
      // same byte twice or write the value already there.
      seed = seed * 1103515245u + 12345u;
      bytes[(seed >> 8) % bytes.size()] = char(seed >> 20);
    }
    TClientDataSet table(nullptr);
    // Many flips leave a packet that still loads, so each value is then read as text to exercise
    // decoding as well. An exception of the Exception family is an accepted outcome; one of
    // another kind escapes the handler and fails the test.
    try {
      table.LoadFromBytes(bytes);
      for (table.First(); !table.Eof(); table.Next())
        for (int i = 0; i < table.Fields().Count(); ++i)
          (void)table.Fields()[i]->AsString();
    } catch (const Exception &) {
    }
  }
}

} // namespace
