// The MD5 digest and the RC4 cipher of the PDF security handler, against
// openssl at the block boundaries and against the published vectors.
#include "export/pdf/pdf_md5.h"
#include "export/pdf/pdf_rc4.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

TEST(PdfMD5, MatchesTheRfcVectors) {
  // The texts also cover the padding: 62 characters leave no room for it in their 64-byte block,
  // and 80 run into a second block.
  const std::pair<const char *, const char *> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto &[text, digest] : cases)
    EXPECT_EQ(MD5Hex(QByteArray(text)).toStdString(), digest) << text;
}

TEST(PdfMD5, MatchesOpensslAtBlockBoundariesAndInPieces) {
  if (!HaveTool("openssl"))
    GTEST_SKIP() << "openssl is not installed";
  // MD5 appends one byte and an 8-byte length, so 55 bytes still fit one 64-byte block while 56
  // need a second; 119 and 120 are the same edge one block later.
  for (int length : {55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000, 4097}) {
    QByteArray data(length, '\0');
    // 131 is odd, so the pattern repeats only after 256 bytes (7, 138, 13, ...) and neighbouring
    // blocks differ; swapped or repeated blocks would change the digest.
    for (int i = 0; i < length; ++i)
      data[i] = char((i * 131 + 7) & 0xFF);
    ToolResult tool = RunTool("openssl", {"dgst", "-md5", "-r"}, data.toStdString());
    ASSERT_EQ(tool.exitCode, 0) << tool.err;
    // With -r openssl prints the digest first, as 32 hexadecimal digits, and the input's name
    // after it.
    const std::string expected = tool.out.substr(0, 32);
    EXPECT_EQ(MD5Hex(data).toStdString(), expected) << length;
    // The same bytes added in uneven pieces.
    TqlxMD5 md5;
    // Pieces of 1, 3, 7, 15, 31 bytes start at 0, 1, 4, 11, 26; for length 55 the last is cut to
    // 29.
    for (int at = 0, step = 1; at < length; at += step, step = step * 2 + 1)
      md5.AddData(data.constData() + at, std::size_t(std::min(step, length - at)));
    md5.Complete();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(md5.DigestBytes().data()), 16).toHex().toStdString(), expected)
        << length;
  }
}

// RC4 XORs the key stream onto the input, so a plain text of zeros returns the key stream itself.
QByteArray Rc4(const QByteArray &key, const QByteArray &plain) {
  TqlxRC4 rc4;
  rc4.SetKey(key.constData(), std::size_t(key.size()));
  QByteArray out(plain.size(), '\0');
  rc4.Process(plain.constData(), out.data(), std::size_t(plain.size()));
  return out;
}

TEST(PdfRC4, MatchesThePublishedVectors) {
  EXPECT_EQ(Rc4("Key", "Plaintext").toHex(), "bbf316e8d940af0ad3");
  EXPECT_EQ(Rc4("Wiki", "pedia").toHex(), "1021bf0420");
  EXPECT_EQ(Rc4("Secret", "Attack at dawn").toHex(), "4543cb48deea40ac797757fb1333");
  // RFC 6229, 40-bit key 0x0102030405: key stream bytes 0 to 15.
  EXPECT_EQ(Rc4(QByteArray::fromHex("0102030405"), QByteArray(16, '\0')).toHex(), "b2396305f03dc027ccc3524a0a1118a8");
}

TEST(PdfRC4, EveryProcessStartsTheStreamAfreshAndAnEmptyKeyChangesNothing) {
  TqlxRC4 rc4;
  rc4.SetKey("Key", 3);
  // The key set before stays in force, as the result for "Key" below shows.
  rc4.SetKey("", 0);
  QByteArray first(9, '\0'), second(9, '\0');
  rc4.Process("Plaintext", first.data(), 9);
  rc4.Process("Plaintext", second.data(), 9);
  EXPECT_EQ(first.toHex(), "bbf316e8d940af0ad3");
  EXPECT_EQ(second, first);
  // One byte more than the 256 RC4 allows: this key is ignored too.
  QByteArray longKey(257, 'k');
  rc4.SetKey(longKey.constData(), 257);
  rc4.Process("Plaintext", second.data(), 9);
  EXPECT_EQ(second, first);
}

} // namespace
