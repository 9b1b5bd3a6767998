// The "rij" encryption layer: block sizes, key rules, agreement with the
// openssl tool, and clean results for truncated input and wrong passwords.
#include "report/streams/rij_cipher.h"
#include "support/test_support.h"

#include "platform/rtl/exceptions.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace {

// The initialisation vector every encrypted template depends on; changing it
// makes every existing encrypted template unreadable.
const char kIvHex[] = "3D2C1F0E79685B4AB5A49786F1E0D3C2";

// Runs EncryptStream from one in-memory stream to another and returns everything written, magic
// included, so the tests can cut and compare the result at byte offsets.
AnsiString Encrypt(const AnsiString &plain, const AnsiString &password) {
  TMemoryStream source(plain), encrypted;
  EncryptStream(source, encrypted, password);
  return encrypted.TakeBytes();
}

// Counterpart of Encrypt. An exception from DecryptStream passes straight to the caller, which the
// truncation and wrong-password tests depend on.
AnsiString Decrypt(const AnsiString &data, const AnsiString &password) {
  TMemoryStream source(data), plain;
  DecryptStream(source, plain, password);
  return plain.TakeBytes();
}

QString HexOf(const TRijBlock &block) {
  return QByteArray(reinterpret_cast<const char *>(block.data()), int(block.size())).toHex().toUpper();
}

const AnsiString kCipherXml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                        "<TqlxReport Name=\"\" ScriptText.Text=\"begin end.\"><TqlxReportPage Name=\"Page1\"/>"
                        "</TqlxReport>";

} // namespace

TEST(RijCipher, KeyIsTheFirstSixteenPasswordBytesZeroPadded) {
  EXPECT_EQ(HexOf(RijKey("abc")), "61626300000000000000000000000000");
  // The password has 19 bytes, so XYZ is dropped. The shorter "abc" above is instead followed by
  // 13 zero bytes.
  EXPECT_EQ(HexOf(RijKey("0123456789abcdefXYZ")), "30313233343536373839616263646566");
  EXPECT_EQ(HexOf(RijKey("")), QString(32, '0'));
  EXPECT_EQ(HexOf(RijInitVector()), kIvHex);
}

// A typed password is judged by its first sixteen characters. If they all fit code page 1252,
// their bytes are the result; otherwise it is the first 16 bytes of the SHA-256 of their UTF-16
// text. That is why a Cyrillic letter in seventeenth place changes nothing.
TEST(RijCipher, TypedPasswordsAreKeyedBy1252BytesOrADigestOfTheirText) {
  auto digest = [](const QString &counted) {
    const QByteArray utf16(reinterpret_cast<const char *>(counted.utf16()), counted.size() * 2); // little-endian here
    const QByteArray hash = QCryptographicHash::hash(utf16, QCryptographicHash::Sha256).left(16);
    return AnsiString(hash.constData(), std::size_t(hash.size()));
  };
  const QString cyrillic = QString::fromUtf8("ПарольПарольПарольX");
  // One character outside the basic plane, stored as two UTF-16 units. Of the 17 repeats below, 16
  // go into the digest, so characters are counted and a surrogate pair is not split.
  const QString emoji = QString::fromUtf8("\xF0\x9F\x94\x91");
  struct Case {
    QString password;
    AnsiString bytes;
  } cases[] = {
      {"abc", "abc"},
      {"", ""},
      {QString::fromUtf8("Lozinka€ö"), "Lozinka\x80\xF6"},
      {"0123456789abcdefXYZ", "0123456789abcdef"},
      {QString::fromUtf8("0123456789abcdefП"), "0123456789abcdef"},
      {cyrillic, digest(cyrillic.left(16))},
      {emoji.repeated(17), digest(emoji.repeated(16))},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.password.toStdString());
    EXPECT_EQ(RijPasswordBytes(c.password), c.bytes);
  }
}

// The payload is the plain size rounded up to a multiple of 16: 33 bytes become 48, while 16 stay
// 16, so full blocks get no extra padding block. The plain length is not stored; the text of x
// comes back exact because decryption trims the blanks used as filling.
TEST(RijCipher, PayloadIsWholeBlocksAfterTheMagic) {
  struct Case {
    std::size_t plain, payload;
  } cases[] = {{1, 16}, {15, 16}, {16, 16}, {32, 32}, {33, 48}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.plain);
    const AnsiString plain(c.plain, 'x');
    const AnsiString encrypted = Encrypt(plain, "pw");
    EXPECT_EQ(encrypted.substr(0, 3), "rij");
    EXPECT_EQ(encrypted.size() - 3, c.payload);
    EXPECT_EQ(Decrypt(encrypted, "pw"), plain);
  }
}

TEST(RijCipher, OpensslAgreesInBothDirections) {
  if (!qlx::test::HaveTool("openssl"))
    GTEST_SKIP() << "openssl is not installed";
  const AnsiString password = "Tajna lozinka";
  const QString keyHex = HexOf(RijKey(password));
  // Blanks up to the next block boundary. The outer remainder turns 16 into 0 when the text
  // already fills its blocks: a size of 33 gives 15 blanks, a size of 32 none.
  const AnsiString padded = kCipherXml + AnsiString((16 - kCipherXml.size() % 16) % 16, ' ');

  const AnsiString encrypted = Encrypt(kCipherXml, password);
  // The magic is cut off because openssl expects bare CBC blocks. With -nopad it neither checks
  // nor removes padding, so the blanks stay visible in its output.
  auto decrypted = qlx::test::RunTool(
      "openssl", {"enc", "-d", "-aes-128-cbc", "-nopad", "-K", keyHex, "-iv", kIvHex}, encrypted.substr(3));
  ASSERT_EQ(decrypted.exitCode, 0) << decrypted.err;
  EXPECT_EQ(decrypted.out, padded);

  auto byOpenssl = qlx::test::RunTool(
      "openssl", {"enc", "-e", "-aes-128-cbc", "-nopad", "-K", keyHex, "-iv", kIvHex}, padded);
  ASSERT_EQ(byOpenssl.exitCode, 0) << byOpenssl.err;
  // CBC with a fixed key and initialisation vector is deterministic, so the two ciphertexts can be
  // compared byte for byte.
  EXPECT_EQ("rij" + byOpenssl.out, encrypted);
  EXPECT_EQ(Decrypt("rij" + byOpenssl.out, password), kCipherXml);
}

TEST(RijCipher, PasswordsCountOnlyTheirFirstSixteenBytes) {
  const AnsiString encrypted = Encrypt(kCipherXml, "0123456789abcdef-first");
  EXPECT_EQ(Decrypt(encrypted, "0123456789abcdef-second"), kCipherXml);
  // The capital F is the sixteenth byte, the last one that reaches the key.
  EXPECT_NE(Decrypt(encrypted, "0123456789abcdeF-first"), kCipherXml);
}

// Trimming is part of the format's behaviour: blanks at the ends of the original text are lost
// along with the padding, and only those inside, as around the x, survive.
TEST(RijCipher, DecryptionTrimsBlanksAndControlCharactersAtBothEnds) {
  const AnsiString plain = "\r\n\t  <a> x </a>\x01  \r\n";
  EXPECT_EQ(Decrypt(Encrypt(plain, "k"), "k"), "<a> x </a>");
  // Runs longer than a read chunk, and data that is nothing but blanks.
  const AnsiString wide = AnsiString(70000, ' ') + "<b/>" + AnsiString(100000, '\n');
  EXPECT_EQ(Decrypt(Encrypt(wide, "k"), "k"), "<b/>");
  EXPECT_EQ(Decrypt(Encrypt(AnsiString(40, ' '), "k"), "k"), "");
}

TEST(RijCipher, DataWithoutTheMagicIsCopiedFromTheCurrentPosition) {
  TMemoryStream source("skip<TqlxReport/>"), plain;
  // Position 4 is just past "skip". Reading must start there without rewinding, and the password
  // has no effect on data that lacks the magic.
  source.SetPosition(4);
  DecryptStream(source, plain, "any");
  EXPECT_EQ(plain.Bytes(), "<TqlxReport/>");
}

TEST(RijCipher, EveryTruncationGivesACleanResult) {
  const AnsiString encrypted = Encrypt(kCipherXml, "pw");
  for (std::size_t length = 0; length < encrypted.size(); ++length) {
    SCOPED_TRACE(length);
    const AnsiString cut = encrypted.substr(0, length);
    // Lengths fall into three groups. Below 3 the magic is incomplete; 3 itself, or a payload such
    // as 17 bytes at length 20, is an error; 19, 35 and so on hold whole blocks.
    if (length < 3) {
      EXPECT_EQ(Decrypt(cut, "pw"), cut); // no magic: not encrypted
    } else if ((length - 3) % 16 != 0 || length == 3) {
      try {
        Decrypt(cut, "pw");
        ADD_FAILURE() << "no error";
      } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Wrong message length.");
      }
    } else {
      // Whole blocks decrypt on their own in CBC: the beginning of the text.
      const AnsiString prefix = Decrypt(cut, "pw");
      // Trimming can shorten the decrypted part when the cut falls after a blank, so only as many
      // characters as came back are compared.
      EXPECT_EQ(kCipherXml.substr(0, prefix.size()), prefix);
    }
  }
}

TEST(RijCipher, WrongPasswordGivesMeaninglessBytesNotAnError) {
  const AnsiString encrypted = Encrypt(kCipherXml, "right");
  AnsiString wrong;
  ASSERT_NO_THROW(wrong = Decrypt(encrypted, "wrong"));
  // An upper bound rather than an exact size, because the meaningless bytes may happen to begin or
  // end with characters that get trimmed.
  EXPECT_LE(wrong.size(), encrypted.size() - 3);
  EXPECT_EQ(wrong.find("<TqlxReport"), AnsiString::npos);
}
