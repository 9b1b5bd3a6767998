// The gzip member of templates and prepared reports: exact header bytes, checks
// by the gzip tool, members of other programs refused, the unpacked size
// bounded, and clean errors on damaged input.
#include "report/streams/gzip_member.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Packs generated XML in memory, then compares the bytes with zlib's own results, runs the gzip
// tool on them, or unpacks them whole, cut, damaged or oversized. Compress and Decompress wrap the
// stream calls for most tests. A member keeps the Adler-32 of its data in the header's time field,
// and that is what marks it as written by this program. The text grows with the object count and
// holds letters outside ASCII.
AnsiString SampleXml(int objects) {
  AnsiString xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TqlxReport Name=\"\">";
  for (int i = 0; i < objects; ++i)
    xml += "<TqlxMemoView Name=\"Memo" + std::to_string(i) + "\" Left=\"" + std::to_string(i * 7 % 500) +
           "\" Text=\"ÄÖÜ " + std::to_string(i * i) + "\"/>";
  return xml + "</TqlxReport>";
}

// The streams start at position 0, and the packed bytes are moved out at the end.
AnsiString Compress(const AnsiString &data, int level, const AnsiString &name) {
  TMemoryStream source(data), packed;
  GZipCompressStream(source, packed, level, name);
  return packed.TakeBytes();
}

// 1 TiB, far above any data here, so the caller's limit does not come into play. The bound derived
// from the packed size still does.
constexpr Int64 kNoLimit = Int64(1) << 40;

// Returns the unpacked data and, on request, the name stored in the header. Errors pass through to
// the test.
AnsiString Decompress(const AnsiString &member, AnsiString *name = nullptr, Int64 maxSize = kNoLimit) {
  TMemoryStream source(member), unpacked;
  AnsiString stored = GZipDecompressStream(source, unpacked, maxSize);
  if (name)
    *name = stored;
  return unpacked.TakeBytes();
}

// Goes through unsigned char because a plain char may be signed: F8 would otherwise widen to
// FFFFFFF8 and spoil the shifts.
std::uint32_t ByteAt(const AnsiString &s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Lowest byte first, as gzip stores its trailer: 01 02 00 00 gives 513.
std::uint32_t LE32At(const AnsiString &s, std::size_t i) {
  return ByteAt(s, i) | ByteAt(s, i + 1) << 8 | ByteAt(s, i + 2) << 16 | ByteAt(s, i + 3) << 24;
}

// The deflate data zlib's own one-shot packer produces at that level.
AnsiString ZlibDeflateBody(const AnsiString &data, int level) {
  // The largest size that compress2 can need. The call then replaces it with the size really used.
  uLongf size = compressBound(uLong(data.size()));
  AnsiString out(size, '\0');
  compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.data()),
            uLong(data.size()), level);
  // Cuts the zlib wrapping: two header bytes in front and four checksum bytes behind, six in all.
  return out.substr(2, size - 6);
}

} // namespace

TEST(GZipMember, HeaderAndTrailerAreExactlyAsStored) {
  struct Case {
    const char *name;
    int level;
  } cases[] = {{"1.qx3", 9}, {"1.qp3", Z_DEFAULT_COMPRESSION}, {"", 9}};
  const AnsiString data = SampleXml(300);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const AnsiString member = Compress(data, c.level, c.name);
    // An empty name is stored as "1".
    const AnsiString storedName = *c.name ? c.name : "1";
    // Ten fixed bytes, the name and its closing zero: for "1.qx3" the deflate data starts at 10 +
    // 5 + 1 = 16.
    const std::size_t body = 10 + storedName.size() + 1;
    // The gzip mark, method 8 (deflate) and flag 8, which says that a file name follows.
    EXPECT_EQ(member.substr(0, 4), AnsiString("\x1F\x8B\x08\x08", 4));
    const std::uint32_t adler = adler32(1, reinterpret_cast<const Bytef *>(data.data()), uInt(data.size()));
    // The Adler-32 is stored highest byte first, unlike the numbers in the trailer.
    EXPECT_EQ(ByteAt(member, 4) << 24 | ByteAt(member, 5) << 16 | ByteAt(member, 6) << 8 | ByteAt(member, 7), adler);
    EXPECT_EQ(member.substr(8, 2), AnsiString("\0\0", 2));
    EXPECT_EQ(member.substr(10, storedName.size() + 1), storedName + '\0');
    // All that lies between the name and the eight trailer bytes.
    EXPECT_EQ(member.substr(body, member.size() - body - 8), ZlibDeflateBody(data, c.level));
    const std::uint32_t crc = crc32(0, reinterpret_cast<const Bytef *>(data.data()), uInt(data.size()));
    // The trailer is the CRC-32 followed by the unpacked size, four bytes each.
    const std::size_t t = member.size() - 8;
    EXPECT_EQ(LE32At(member, t), crc);
    EXPECT_EQ(LE32At(member, t + 4), data.size());
    AnsiString name;
    EXPECT_EQ(Decompress(member, &name), data);
    EXPECT_EQ(name, storedName);
  }
}

TEST(GZipMember, EmptyDataIsACompleteMember) {
  const AnsiString member = Compress("", 9, "1.qx3");
  // The 26 bytes are 10 of header, 6 of name, 2 of deflate data and 8 of trailer. The Adler-32 of
  // no data is 1, hence 00 00 00 01.
  EXPECT_EQ(member, AnsiString("\x1F\x8B\x08\x08\x00\x00\x00\x01\x00\x00"
                               "1.qx3\0"
                               "\x03\x00"
                               "\0\0\0\0\0\0\0\0",
                               26));
  EXPECT_EQ(Decompress(member), "");
}

TEST(GZipMember, WrittenAtTheDestinationsPositionFromTheWholeSource) {
  TMemoryStream source("abcabcabc"), packed("prefix");
  // Packing must start from the beginning of the source even though its position is 5.
  source.SetPosition(5);
  // Output goes to the current position, so without this the prefix would be overwritten.
  packed.Seek(0, soEnd);
  GZipCompressStream(source, packed, 9, "1.qx3");
  TMemoryStream unpacked;
  // Skips the six letters of "prefix": unpacking starts at the source's position, not at its
  // beginning.
  packed.SetPosition(6);
  GZipDecompressStream(packed, unpacked, kNoLimit);
  EXPECT_EQ(unpacked.Bytes(), "abcabcabc");
}

TEST(GZipMember, GzipToolAcceptsAndUnpacksOurMembers) {
  if (!qlx::test::HaveTool("gzip"))
    GTEST_SKIP() << "gzip is not installed";
  for (const AnsiString &data : {SampleXml(2000), AnsiString()}) {
    const AnsiString member = Compress(data, 9, "1.qx3");
    auto tested = qlx::test::RunTool("gzip", {"-t"}, member);
    EXPECT_EQ(tested.exitCode, 0) << tested.err;
    // The tool reads the Adler-32 as a time stamp, which does not affect the data it unpacks.
    auto unpacked = qlx::test::RunTool("gzip", {"-dc"}, member);
    EXPECT_EQ(unpacked.exitCode, 0) << unpacked.err;
    EXPECT_EQ(unpacked.out, data);
  }
}

// The gzip tool stores a time stamp (or zero) where our members keep the
// Adler-32 of the data: such members are refused, as the program always did.
TEST(GZipMember, MembersOfTheGzipToolAreRefused) {
  if (!qlx::test::HaveTool("gzip"))
    GTEST_SKIP() << "gzip is not installed";
  const AnsiString data = SampleXml(500);
  qlx::test::ScratchDir dir;
  qlx::test::WriteFile(dir.File("report.qx3"), data);
  // Packed from a file, so the member carries that file's name and time.
  auto named = qlx::test::RunTool("gzip", {"-c", "-9", dir.File("report.qx3")});
  ASSERT_EQ(named.exitCode, 0) << named.err;
  // With -n neither name nor time is stored, so the time field is zero.
  auto bare = qlx::test::RunTool("gzip", {"-c", "-n"}, data);
  ASSERT_EQ(bare.exitCode, 0) << bare.err;
  for (const AnsiString &member : {named.out, bare.out}) {
    try {
      Decompress(member);
      ADD_FAILURE() << "no error";
    } catch (const EZDecompressionError &e) {
      EXPECT_TRUE(e.Message().contains("not written by this program")) << e.Message().toStdString();
    }
  }
}

// Members with the optional header fields, assembled by hand around a valid
// body and the Adler-32 of the data, as our members carry it.
TEST(GZipMember, OnlyAFileNameMayFollowTheHeader) {
  const AnsiString data = "<TqlxReport/>";
  const AnsiString member = Compress(data, 9, "n");
  const AnsiString adler = member.substr(4, 4);
  // With the one-letter name, the header is 10 + 1 + 1 = 12 bytes long.
  const AnsiString body = member.substr(12); // deflate data and trailer
  // Builds a header with the right Adler-32, so that a refusal comes from the method, flags or
  // fields under test and not from the checksum.
  auto withHeader = [&](unsigned char method, unsigned char flags, const AnsiString &fields) {
    AnsiString header("\x1F\x8B", 2);
    header += char(method);
    header += char(flags);
    header += adler + AnsiString(2, '\0');
    header += fields;
    return header;
  };
  // The first two bytes give the length, 5, lowest byte first. The data holds a zero on purpose,
  // so it cannot be mistaken for text that ends there.
  const AnsiString extra("\x05\x00"
                         "ab\0cd",
                         7);
  struct Case {
    const char *what;
    AnsiString member;
    const char *name; // nullptr: must be rejected
  } cases[] = {
      {"no name", withHeader(8, 0, "") + body, ""},
      {"name", withHeader(8, 8, AnsiString("nm\0", 3)) + body, "nm"},
      {"text flag", withHeader(8, 1, "") + body, ""},
      {"extra field", withHeader(8, 4, extra) + body, nullptr},
      {"extra, name and comment", withHeader(8, 4 | 8 | 16, extra + AnsiString("nm\0note\0", 8)) + body, nullptr},
      {"comment", withHeader(8, 16, AnsiString("note\0", 5)) + body, nullptr},
      {"header CRC", withHeader(8, 2, AnsiString("\x12\x34", 2)) + body, nullptr},
      {"reserved flag", withHeader(8, 0x20, "") + body, nullptr},
      {"other method", withHeader(7, 0, "") + body, nullptr},
      {"name without end", withHeader(8, 8, "abc"), nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.name) {
      AnsiString name;
      EXPECT_EQ(Decompress(c.member, &name), data);
      EXPECT_EQ(name, c.name);
    } else {
      EXPECT_THROW(Decompress(c.member), EZDecompressionError);
    }
  }
}

TEST(GZipMember, EveryTruncationIsACleanError) {
  for (const AnsiString &data : {SampleXml(40), AnsiString()}) {
    const AnsiString member = Compress(data, 9, "1.qx3");
    // Runs from no bytes to one byte short, so the cuts fall in the header, the name, the deflate
    // data and the trailer.
    for (std::size_t length = 0; length < member.size(); ++length) {
      SCOPED_TRACE(length);
      EXPECT_THROW(Decompress(member.substr(0, length)), EZDecompressionError);
    }
  }
}

TEST(GZipMember, DamagedMembersAreCleanErrors) {
  const AnsiString member = Compress(SampleXml(200), 9, "1.qx3");
  const std::size_t end = member.size();
  // XOR with a value other than zero always changes the byte. Offset 20 lies in the deflate data,
  // which starts at 16; end - 7 is in the CRC-32, end - 2 in the size and 5 in the Adler-32.
  auto flipped = [&](std::size_t at) {
    AnsiString m = member;
    m[at] = char(m[at] ^ 0x5A);
    return m;
  };
  struct Case {
    const char *what;
    AnsiString member;
    const char *message;
  } cases[] = {
      {"not gzip", "PK\x03\x04 some other archive", "Not gzip data"},
      {"deflate data", flipped(20), ""},
      {"CRC-32", flipped(end - 7), "CRC-32"},
      {"size", flipped(end - 2), "bytes unpacked"},
      {"checksum in the header", flipped(5), "Adler-32"},
      {"bytes after the member", member + "junk", "after the gzip member"},
      {"second member", member + member, "after the gzip member"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    try {
      Decompress(c.member);
      ADD_FAILURE() << "no error";
    } catch (const EZDecompressionError &e) {
      // An empty expected text matches any message: how damaged deflate data is noticed depends on
      // the damage.
      EXPECT_TRUE(e.Message().contains(c.message)) << e.Message().toStdString();
    }
  }
}

// A destination that refuses to grow past a limit and records its largest write.
class TLimitedSink : public TStream {
public:
  explicit TLimitedSink(Int64 limit) : limit_(limit) {}
  Int64 Read(void *, Int64) override { return 0; }
  // Ignores its arguments and reports the bytes taken so far, which is both position and size
  // here.
  Int64 Seek(Int64, TSeekOrigin) override { return total; }
  // The size is recorded before the limit is checked, so a refused write counts as well. The total
  // grows only on success and stays within the limit.
  Int64 Write(const void *, Int64 count) override {
    largestWrite = std::max(largestWrite, count);
    if (total + count > limit_)
      throw EWriteError("Destination is full");
    total += count;
    return count;
  }
  Int64 total = 0, largestWrite = 0;

private:
  Int64 limit_;
};

TEST(GZipMember, UnpackingIsStreamedToTheDestination) {
  // 16 MB of zeros packs into about 16 KB: a reader that unpacked the whole
  // member before handing it on would need all of it at once.
  TMemoryStream zeros(AnsiString(16 << 20, '\0')), packed;
  GZipCompressStream(zeros, packed, 9, "1.qx3");
  zeros.Clear();
  // Makes sure that the packed input is small, so that large writes can come only from unpacking.
  ASSERT_LT(packed.Size(), 1 << 15);
  packed.SetPosition(0);
  TLimitedSink sink(1 << 20);
  // The sink's own error must reach the caller unchanged, not turned into a decompression error.
  EXPECT_THROW(GZipDecompressStream(packed, sink, kNoLimit), EWriteError);
  // No single write may exceed 64 KB, whatever the size of the member.
  EXPECT_LE(sink.largestWrite, 1 << 16);
}

TEST(GZipMember, UnpackingStopsAtTheLimit) {
  const AnsiString data(300000, ' ');
  const AnsiString member = Compress(data, 9, "1.qx3");
  const Int64 size = Int64(data.size());
  // A limit equal to the size is enough; one byte less, the first case below, is refused.
  EXPECT_EQ(Decompress(member, nullptr, size), data);
  for (Int64 limit : {size - 1, Int64(1000), Int64(0)}) {
    SCOPED_TRACE(limit);
    TMemoryStream source(member);
    TLimitedSink sink(kNoLimit);
    try {
      GZipDecompressStream(source, sink, limit);
      ADD_FAILURE() << "no error";
    } catch (const EZDecompressionError &e) {
      EXPECT_TRUE(e.Message().contains(QString("more than %1 bytes").arg(limit))) << e.Message().toStdString();
    }
    // Holds for a limit of 0 too: the excess is noticed before it reaches the destination.
    EXPECT_LE(sink.total, limit);
  }
}

TEST(GZipMember, UnpackingIsBoundedByThePackedSize) {
  // 32 MB of blanks pack about a thousand to one: far tighter than any text.
  TMemoryStream blanks(AnsiString(32 << 20, ' ')), packed;
  GZipCompressStream(blanks, packed, 9, "1.qp3");
  blanks.Clear();
  // The bound is the packed size times the ratio, raised to the floor when smaller and then cut to
  // the caller's limit.
  const Int64 bound = UnpackedSizeBound(packed.Size(), kNoLimit);
  EXPECT_EQ(bound, std::max(packed.Size() * kMaxUnpackRatio, kUnpackedSizeFloor));
  // Proves that 32 MB cannot fit, so unpacking has to fail.
  EXPECT_LT(bound, Int64(20) << 20);
  packed.SetPosition(0);
  // The sink takes everything, which leaves the reader's own bound as the one thing that can stop
  // the work.
  TLimitedSink sink(kNoLimit);
  try {
    GZipDecompressStream(packed, sink, kNoLimit);
    ADD_FAILURE() << "no error";
  } catch (const EZDecompressionError &e) {
    EXPECT_EQ(e.Message(), QString("Gzip data is too large: it unpacks to more than %1 bytes").arg(bound));
  }
  EXPECT_LE(sink.total, bound);
  // The caller's ceiling holds below the ratio, and small members always fit
  // the floor.
  EXPECT_EQ(UnpackedSizeBound(Int64(1) << 30, Int64(2) << 30), Int64(2) << 30);
  // Ten packed bytes times the ratio stay below the floor, so the floor applies.
  EXPECT_EQ(UnpackedSizeBound(10, kNoLimit), kUnpackedSizeFloor);
}

TEST(GZipMember, ZlibFormatPacksWithChecksum) {
  const AnsiString data = SampleXml(100);
  TMemoryStream source(data), packed;
  ZlibCompressStream(source, packed, 9);
  // The two-byte zlib header for a 32 KB window and the best compression level.
  EXPECT_EQ(packed.Bytes().substr(0, 2), "\x78\xDA");
  uLongf size = uLongf(data.size());
  AnsiString out(size, '\0');
  // zlib's own uncompress also checks the Adler-32 at the end, so Z_OK covers the checksum.
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(out.data()), &size,
                       reinterpret_cast<const Bytef *>(packed.Bytes().data()), uLong(packed.Size())),
            Z_OK);
  EXPECT_EQ(out, data);
  // zlib's levels end at 9, so 10 must be reported as an error.
  EXPECT_THROW(ZlibCompressStream(source, packed, 10), EZCompressionError);
}
