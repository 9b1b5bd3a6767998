// Stream checksum and hexadecimal coding: known values, positions, malformed text.
#include "platform/rtl/exceptions.h"
#include "report/streams/stream_checksum.h"
#include "report/streams/stream_hex.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

// Checks the stream checksum against a known value and against gzip, then the hexadecimal coding
// in both directions. StreamCRC32 and StreamToHex cover the whole stream wherever it stands and
// put the position back. HexToStream replaces the target's contents and rewinds it, but on
// malformed text it raises EConvertError and leaves contents and position untouched.
TEST(StreamCoding, Crc32OfWholeStreamKeepsPosition) {
  TMemoryStream check("123456789");
  check.SetPosition(4);
  EXPECT_EQ(StreamCRC32(check), 0xCBF43926u);
  EXPECT_EQ(check.Position(), 4);

  TMemoryStream empty;
  EXPECT_EQ(StreamCRC32(empty), 0u);
}

TEST(StreamCoding, Crc32AgreesWithGzipOverManyChunks) {
  if (!qlx::test::HaveTool("gzip"))
    GTEST_SKIP() << "gzip is not installed";
  AnsiString bytes;
  // The largest product, 199999 * 7919, still fits a 32-bit int; beyond about 271000 rounds it
  // would overflow.
  for (int i = 0; i < 200000; ++i)
    bytes += char((i * 7919) >> 3);
  qlx::test::ToolResult gz = qlx::test::RunTool("gzip", {"-c"}, bytes);
  ASSERT_EQ(gz.exitCode, 0);
  // A gzip file has at least a 10-byte header and an 8-byte trailer, so this check must come
  // before the pointer to the last 8 bytes is formed.
  ASSERT_GE(gz.out.size(), 18u);
  // The gzip trailer: CRC-32 then size, both little-endian.
  const auto *trailer = reinterpret_cast<const unsigned char *>(gz.out.data() + gz.out.size() - 8);
  // The top byte is widened before the shift, since a value of 128 or more shifted by 24 does not
  // fit a signed int.
  std::uint32_t expected = trailer[0] | trailer[1] << 8 | trailer[2] << 16 | std::uint32_t(trailer[3]) << 24;
  TMemoryStream stream(bytes);
  stream.SetPosition(stream.Size());
  EXPECT_EQ(StreamCRC32(stream), expected);
  EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(StreamCoding, HexRoundTripOfEveryByte) {
  AnsiString all;
  for (int b = 0; b < 256; ++b)
    all += char(b);
  TMemoryStream source(all);
  source.SetPosition(100);
  AnsiString hex = StreamToHex(source);
  EXPECT_EQ(source.Position(), 100);
  EXPECT_EQ(hex.substr(0, 8), "00010203");
  EXPECT_EQ(hex.substr(hex.size() - 6), "FDFEFF");

  TMemoryStream target("longer previous contents that must go away entirely, every byte of them........");
  HexToStream(hex, target);
  EXPECT_EQ(target.Bytes(), all);
  EXPECT_EQ(target.Position(), 0);

  // Digits of either case are accepted, and the target must shrink from 256 bytes to 2.
  HexToStream("0aFf", target);
  EXPECT_EQ(target.Bytes(), AnsiString("\x0A\xFF"));
  HexToStream("", target);
  EXPECT_EQ(target.Size(), 0);
}

TEST(StreamCoding, MalformedHexRaisesAndLeavesStreamAlone) {
  // Some entries have an odd length; others, such as "12 4", have an even length but hold a
  // character that is no hex digit. Blanks, line breaks and signs are not skipped.
  for (const char *bad : {"ABC", "0G", "zz12", "12 4", "1", "4142\n", "-1"}) {
    TMemoryStream target("keep");
    target.SetPosition(2);
    EXPECT_THROW(HexToStream(bad, target), EConvertError) << bad;
    EXPECT_EQ(target.Bytes(), "keep") << bad;
    EXPECT_EQ(target.Position(), 2) << bad;
  }
  try {
    TMemoryStream target;
    HexToStream("00X1", target);
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_TRUE(e.Message().contains("00X1")) << e.Message().toStdString();
    // Positions in the message count from 1: the X has index 2 and is reported as 3.
    EXPECT_TRUE(e.Message().contains("position 3")) << e.Message().toStdString();
  }
}
