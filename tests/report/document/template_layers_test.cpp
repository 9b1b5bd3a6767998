// The compressor and crypter components: their class variables, work streams,
// the password question, and both layers together as a template stores them.
#include "report/document/compressor.h"
#include "report/document/crypter.h"
#include "report/resources/resources.h"
#include "report/streams/gzip_member.h"
#include "report/streams/rij_cipher.h"
#include "support/test_support.h"

#include "platform/forms/ui_services.h"
#include "platform/rtl/property_metadata.h"

#include <QDir>
#include <zlib.h>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A second compressor class, to see which class is current when.
class TTestCompressor : public TqlxGZipCompressor {
  QLX_CLASS_INFO(TTestCompressor)
public:
  // Handing its own class info to the base constructor makes this class the current one on
  // creation; with that of the base, TqlxGZipCompressor would be registered instead.
  explicit TTestCompressor(TComponent *owner) : TqlxGZipCompressor(owner, StaticClassInfo()) {}
};

const TClassInfo &TTestCompressor::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TTestCompressor, TqlxGZipCompressor>("TTestCompressor");
  return info;
}

const AnsiString kXml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                        "<TqlxReport Name=\"\"><TqlxReportPage Name=\"Page1\"><TqlxMemoView Name=\"Memo1\" "
                        "Text=\"Zdravo, svijete\"/></TqlxReportPage></TqlxReport>";

// Keeps the process-wide class variables as they were before each test.
class TemplateLayers : public testing::Test {
protected:
  // The members read the classes when the fixture is built, before the test body. TearDown runs
  // also after a failed ASSERT, so a change doesn't reach the next test.
  void TearDown() override {
    SetCompressorClass(compressorClass_);
    SetCrypterClass(crypterClass_);
  }

private:
  const TClassInfo *compressorClass_ = CompressorClass();
  const TClassInfo *crypterClass_ = CrypterClass();
};

// The plain text goes into the crypter's own work stream first; Encrypt then writes that stream,
// marked and encrypted, to the one it is given.
AnsiString EncryptedByCrypt(const QString &key) {
  TqlxCrypt writer(nullptr);
  writer.CreateStream();
  writer.Stream()->WriteString(kXml);
  TMemoryStream encrypted;
  writer.Encrypt(encrypted, key);
  return encrypted.TakeBytes();
}

QString CurrentCompressorName() { return CompressorClass() ? CompressorClass()->ClassName() : "none"; }

} // namespace

TEST_F(TemplateLayers, CompressorClassFollowsCreationAndDestruction) {
  // Starting from no class lets the last lines show that the final destruction leads back to none.
  SetCompressorClass(nullptr);
  auto gzip = std::make_unique<TqlxGZipCompressor>(nullptr);
  EXPECT_EQ(CurrentCompressorName(), "TqlxGZipCompressor");
  {
    TComponent owner(nullptr);
    // The owner component holds this object and deletes it at the end of the block, so there is no
    // delete here.
    new TTestCompressor(&owner);
    EXPECT_EQ(CurrentCompressorName(), "TTestCompressor");
    // A working instance of the current class changes nothing once freed.
    auto worker = CreateCurrentCompressor();
    EXPECT_EQ(worker->ClassInfo()->ClassName(), "TTestCompressor");
    worker.reset();
    EXPECT_EQ(CurrentCompressorName(), "TTestCompressor");
  } // the owner frees its compressor
  // Freeing the newer compressor brings back the class that was current before it, not none. Only
  // when gzip goes too is there no class left, and creating a current compressor then gives null.
  EXPECT_EQ(CurrentCompressorName(), "TqlxGZipCompressor");
  gzip.reset();
  EXPECT_EQ(CurrentCompressorName(), "none");
  EXPECT_EQ(CreateCurrentCompressor(), nullptr);
}

// Unlike the compressor, a crypter registers its class on creation and leaves it registered when
// it is freed, so a later worker can still be made.
TEST_F(TemplateLayers, CrypterClassStaysAfterDestruction) {
  SetCrypterClass(nullptr);
  EXPECT_EQ(CreateCurrentCrypter(), nullptr);
  auto crypt = std::make_unique<TqlxCrypt>(nullptr);
  EXPECT_EQ(CrypterClass(), &TqlxCrypt::StaticClassInfo());
  crypt.reset();
  EXPECT_EQ(CrypterClass(), &TqlxCrypt::StaticClassInfo());
  auto worker = CreateCurrentCrypter();
  ASSERT_NE(worker, nullptr);
  EXPECT_EQ(worker->ClassInfo(), &TqlxCrypt::StaticClassInfo());
}

TEST_F(TemplateLayers, WorkStreamIsMemoryOrATemporaryFile) {
  qlx::test::ScratchDir dir;
  struct Case {
    // Template mode wins over the file cache: the first row asks for both and still works in
    // memory. Only the last row creates a file.
    bool templateMode, useFileCache, tempFile;
  } cases[] = {{true, true, false}, {false, false, false}, {false, true, true}};
  for (const Case &c : cases) {
    // The two flags make one number for the trace: the rows show as 3, 0 and 1.
    SCOPED_TRACE(c.templateMode * 2 + c.useFileCache);
    QString fileName;
    {
      TqlxGZipCompressor compressor(nullptr);
      compressor.SetTemplateMode(c.templateMode);
      compressor.SetUseFileCache(c.useFileCache);
      compressor.SetTempDir(dir.Path());
      compressor.CreateStream();
      // The name is kept outside the block, because the file must exist while the compressor lives
      // and be gone after it.
      fileName = compressor.TempFileName();
      EXPECT_EQ(dynamic_cast<TFileStream *>(compressor.Stream()) != nullptr, c.tempFile);
      EXPECT_EQ(!fileName.isEmpty(), c.tempFile);
      compressor.Stream()->WriteString(kXml);
      TMemoryStream packed;
      compressor.Compress(packed);
      // A gzip header has ten fixed bytes, followed here by the stored file name. The length 6
      // takes in the zero byte that ends the name.
      EXPECT_EQ(packed.Bytes().substr(10, 6), AnsiString(c.templateMode ? "1.qx3" : "1.qp3", 6));
      TqlxGZipCompressor reader(nullptr);
      // Compressing left the position at the end of the packed data, so it must go back before
      // reading.
      packed.SetPosition(0);
      ASSERT_TRUE(reader.Decompress(packed));
      EXPECT_EQ(reader.Stream()->Position(), 0);
      EXPECT_EQ(reader.Stream()->ReadRemaining(), kXml);
    }
    if (c.tempFile) {
      EXPECT_EQ(QFileInfo(fileName).absolutePath(), QDir(dir.Path()).absolutePath());
      EXPECT_TRUE(QFileInfo(fileName).fileName().startsWith("qx"));
      EXPECT_FALSE(QFileInfo::exists(fileName)) << "temporary file left behind";
    }
  }
}

TEST_F(TemplateLayers, UnmarkedStreamsAreLeftWhereTheyWere) {
  // An empty stream, half of the two-byte gzip mark, two of the three letters of "rij", and plain
  // XML: too short or without a mark.
  for (const AnsiString &data : {AnsiString(), AnsiString("\x1F"), AnsiString("ri"), kXml}) {
    SCOPED_TRACE(data.size());
    // The two bytes in front make the start position 2, so a method that simply rewinds to 0 would
    // be noticed.
    TMemoryStream source("xx" + data);
    source.SetPosition(2);
    TqlxGZipCompressor compressor(nullptr);
    EXPECT_FALSE(compressor.Decompress(source));
    EXPECT_EQ(source.Position(), 2);
    TqlxCrypt crypt(nullptr);
    EXPECT_FALSE(crypt.Decrypt(source, "pw"));
    EXPECT_EQ(source.Position(), 2);
    EXPECT_EQ(crypt.Stream()->Size(), 0);
  }
}

TEST_F(TemplateLayers, FailedLayersRaiseAndKeepNoPartialData) {
  TMemoryStream plain(kXml), packed;
  GZipCompressStream(plain, packed, 9, "1.qx3");
  // The last eight bytes of a gzip member hold the checksum and the size. Cutting three leaves the
  // deflate data whole, so the error comes only after everything is unpacked, and that output must
  // still be thrown away.
  AnsiString cut = packed.Bytes().substr(0, packed.Bytes().size() - 3);
  TMemoryStream truncated(cut);
  TqlxGZipCompressor compressor(nullptr);
  EXPECT_THROW(compressor.Decompress(truncated), EZDecompressionError);
  EXPECT_EQ(compressor.Stream()->Size(), 0);

  // After the mark come 20 bytes, which is not a multiple of the 16-byte cipher block.
  TMemoryStream odd("rij" + AnsiString(20, 'x'));
  TqlxCrypt crypt(nullptr);
  EXPECT_THROW(crypt.Decrypt(odd, "pw"), Exception);
  EXPECT_EQ(crypt.Stream()->Size(), 0);
}

// A gzip member whose deflate data unpacks to count MiB of blanks and one
// more: one flushed block of a MiB repeated (it refers back to blanks only),
// then a final block. Checksums and size are left zero: unpacking past a limit
// stops before they are read.
AnsiString BlankMember(int count) {
  auto deflated = [](const AnsiString &data, int flush) {
    z_stream z{};
    // Negative window bits give raw deflate data without a zlib header, since the gzip header is
    // written by hand below.
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // There is only one call to deflate, so the buffer must hold the whole result; the 16 bytes
    // leave room for the flush marker.
    AnsiString out(deflateBound(&z, uLong(data.size())) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, flush);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
  };
  // A sync flush ends on a byte boundary and does not mark the block as final, which is what
  // allows copies of it to be joined.
  const AnsiString block = deflated(AnsiString(1 << 20, ' '), Z_SYNC_FLUSH);
  // Ten header bytes, with the flag 8 for a stored name, and six for the name make 16. The length
  // is given because the text contains zero bytes, and the literal is split because "\01" would be
  // read as one octal escape.
  AnsiString member("\x1F\x8B\x08\x08\0\0\0\0\0\0" "1.qx3\0", 16);
  for (int i = 0; i < count; ++i)
    member += block;
  return member + deflated(" ", Z_FINISH) + AnsiString(8, '\0');
}

// A template a few hundred kilobytes small that unpacks past the limit.
TEST_F(TemplateLayers, TemplatesUnpackingPastTheLimitAreRefused) {
  // Shifting by 20 bits gives the limit in MiB; the one extra blank then takes the data past a
  // limit of whole MiB.
  TMemoryStream packed(BlankMember(int(kMaxTemplateSize >> 20)));
  ASSERT_LT(packed.Size(), 1 << 20);
  TqlxGZipCompressor compressor(nullptr);
  compressor.SetTemplateMode(true);
  // Blanks pack so tightly that the bound by the packed size comes first.
  const Int64 bound = UnpackedSizeBound(packed.Size(), kMaxTemplateSize);
  EXPECT_LT(bound, kMaxTemplateSize);
  try {
    compressor.Decompress(packed);
    ADD_FAILURE() << "no error";
  } catch (const EZDecompressionError &e) {
    EXPECT_TRUE(e.Message().contains(QString("more than %1 bytes").arg(bound))) << e.Message().toStdString();
  }
  EXPECT_EQ(compressor.Stream()->Size(), 0);
}

TEST_F(TemplateLayers, EmptyKeyAsksForThePassword) {
  TMemoryStream encrypted(EncryptedByCrypt("Tajna"));

  TScopedHeadlessUI ui;
  // The second answer carries the right password but is cancelled, so it must not be used. The
  // loop below follows the order of this queue.
  ui->passwordAnswers = {{true, "Tajna"}, {false, "Tajna"}};
  for (bool accepted : {true, false}) {
    SCOPED_TRACE(accepted);
    TqlxCrypt reader(nullptr);
    encrypted.SetPosition(0);
    // Decrypt returns true also after a cancel, because it reports that the mark was found and not
    // that the password was right. Only the bytes show the difference.
    ASSERT_TRUE(reader.Decrypt(encrypted, ""));
    const AnsiString result = reader.Stream()->ReadRemaining();
    // Cancelling decrypts with an empty password: bytes the template reader rejects.
    EXPECT_EQ(result == kXml, accepted);
  }
  ASSERT_EQ(ui->passwordRequests.size(), 2u);
  EXPECT_EQ(ui->passwordRequests[0].prompt, qlxResources().ResourceText(5001));
  // A given key is used without asking.
  EXPECT_EQ(AskPassword("given"), "given");
  EXPECT_EQ(ui->passwordRequests.size(), 2u);
}

TEST_F(TemplateLayers, PasswordBytesAreInTheSystemCodePage) {
  TMemoryStream encrypted(EncryptedByCrypt(QString::fromUtf8("Lozinka€ö")));
  TMemoryStream plain;
  // The euro sign is 80 and the o with two dots F6, so the password has nine bytes; in UTF-8 it
  // would have twelve.
  DecryptStream(encrypted, plain, "Lozinka\x80\xF6"); // Windows-1252 bytes
  EXPECT_EQ(plain.Bytes(), kXml);
}

// Each row: the password a template is encrypted with, one that must open it
// and one that must not.
TEST_F(TemplateLayers, PasswordsOutsideCodePage1252KeepTheirOwnKeys) {
  // The question-mark rows make sure that characters without a place in the code page are not all
  // replaced by "?", which would give different passwords one key. The last two rows show that
  // only the first sixteen characters count: X and Y are the nineteenth and make no difference,
  // while a password of fifteen characters, or one with another sixteenth, does not open the
  // template.
  struct Case {
    const char *password, *opens, *refused; // UTF-8
  } cases[] = {
      {"Пароль", "Пароль", "абвгде"},
      {"Пароль", "Пароль", "??????"},
      {"??????", "??????", "Пароль"},
      {"パスワード", "パスワード", "?????"},
      {"Lozinka€ö", "Lozinka€ö", "Lozinka€?"},
      {"ПарольПарольПарольX", "ПарольПарольПарольY", "ПарольПарольПар"},
      {"0123456789abcdefП", "0123456789abcdef", "0123456789abcde?"},
  };
  auto opens = [](const AnsiString &encrypted, const char *password) {
    TMemoryStream source(encrypted);
    TqlxCrypt reader(nullptr);
    EXPECT_TRUE(reader.Decrypt(source, QString::fromUtf8(password)));
    return reader.Stream()->ReadRemaining() == kXml;
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.password);
    const AnsiString encrypted = EncryptedByCrypt(QString::fromUtf8(c.password));
    EXPECT_TRUE(opens(encrypted, c.opens)) << c.opens;
    EXPECT_FALSE(opens(encrypted, c.refused)) << c.refused;
  }
}

// gzip outside, "rij" inside, as a compressed template with a password is stored.
TEST_F(TemplateLayers, CompressedEncryptedTemplateIsGzipOfRij) {
  const QString password = "Tajna lozinka";
  TqlxGZipCompressor compressor(nullptr);
  compressor.SetTemplateMode(true);
  compressor.CreateStream();
  TqlxCrypt crypt(nullptr);
  crypt.CreateStream();
  crypt.Stream()->WriteString(kXml);
  // Encrypting straight into the compressor's work stream sets the order of the layers; Compress
  // then packs the marked, encrypted bytes.
  crypt.Encrypt(*compressor.Stream(), password);
  TMemoryStream file;
  compressor.Compress(file);
  EXPECT_EQ(file.Bytes().substr(0, 2), "\x1F\x8B");

  // Read back the way a load does it.
  file.SetPosition(0);
  TqlxGZipCompressor unpacker(nullptr);
  ASSERT_TRUE(unpacker.Decompress(file));
  EXPECT_EQ(unpacker.Stream()->ReadRemaining().substr(0, 3), "rij");
  // Reading the mark went through to the end of the stream, and Decrypt looks for it at the
  // current position.
  unpacker.Stream()->SetPosition(0);
  TqlxCrypt decrypter(nullptr);
  ASSERT_TRUE(decrypter.Decrypt(*unpacker.Stream(), password));
  EXPECT_EQ(decrypter.Stream()->ReadRemaining(), kXml);

  if (!qlx::test::HaveTool("gzip") || !qlx::test::HaveTool("openssl"))
    GTEST_SKIP() << "gzip or openssl is not installed";
  auto unpacked = qlx::test::RunTool("gzip", {"-dc"}, file.Bytes());
  ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
  ASSERT_EQ(unpacked.out.substr(0, 3), "rij");
  // The 13 bytes of the password are filled with three zero bytes to the 16 that an AES-128 key
  // needs.
  const QString keyHex = QByteArray("Tajna lozinka").append(3, '\0').toHex();
  const QString ivHex = "3d2c1f0e79685b4ab5a49786f1e0d3c2";
  // The -nopad option is needed because the last block is filled with blanks and not with the
  // padding openssl would check and remove. The three letters of the mark are cut off first, as
  // they are not encrypted.
  auto decrypted = qlx::test::RunTool("openssl", {"enc", "-d", "-aes-128-cbc", "-nopad", "-K", keyHex, "-iv", ivHex},
                                      unpacked.out.substr(3));
  ASSERT_EQ(decrypted.exitCode, 0) << decrypted.err;
  // Blanks fill the text up to a multiple of 16: 180 bytes would get 12, while 192 would get none,
  // thanks to the outer remainder.
  EXPECT_EQ(decrypted.out, kXml + AnsiString((16 - kXml.size() % 16) % 16, ' '));
}
