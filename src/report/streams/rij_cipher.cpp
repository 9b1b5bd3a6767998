// The "rij" layer as stages: AES-128-CBC without padding over libcrypto, a
// blank-padding writer and a sink that trims the decrypted text.
#include "report/streams/rij_cipher.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/system_library.h"
#include "report/streams/flate_stage.h"
#include "report/streams/layer_streams.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <openssl/evp.h>

namespace {

// Encrypts and decrypts streams with AES-128-CBC through libcrypto functions loaded at run time.
// Encryption writes an unencrypted marker and then the cipher text of the source, filled up with
// blanks to whole 16-byte blocks. Decryption copies input without the marker unchanged, and sends
// marked input through the cipher into a sink that strips blanks and control characters from both
// ends. That removes the padding, but also such bytes that the source itself began or ended with.
#define QLX_CRYPTO_FUNCTIONS(F)                                                                                     \
  F(EVP_CIPHER_CTX_free) F(EVP_CIPHER_CTX_new) F(EVP_CIPHER_CTX_set_padding) F(EVP_CipherFinal_ex)                  \
  F(EVP_CipherInit_ex) F(EVP_CipherUpdate) F(EVP_Digest) F(EVP_aes_128_cbc) F(EVP_sha256)

QLX_SYSTEM_FUNCTION_TABLE(TCryptoFunctions, QLX_CRYPTO_FUNCTIONS);

// libcrypto, loaded by the first encrypted template or password.
const TCryptoFunctions &Crypto() {
  return LoadedFunctions<TCryptoFunctions>("the OpenSSL crypto library", {"libcrypto.so.3"});
}

constexpr std::size_t kBlock = 16;

const QString kKeyError = QStringLiteral("Key error.");
const QString kEncryptError = QStringLiteral("EnCrypt error.");
const QString kDecryptError = QStringLiteral("DeCrypt error.");
const QString kWrongLength = QStringLiteral("Wrong message length.");

// Frees the context through the loaded function table, the same way it was created.
struct TCipherContextFree {
  void operator()(EVP_CIPHER_CTX *ctx) const { Crypto().EVP_CIPHER_CTX_free(ctx); }
};

// AES-128-CBC over whole blocks: bytes written in, cipher (or plain) text
// passed on to sink; Finish() checks that exactly the expected count came out.
class TAesCbcStage {
public:
  TAesCbcStage(TStream &sink, const TRijBlock &key, bool encrypt)
      : sink_(sink), ctx_(Crypto().EVP_CIPHER_CTX_new()), encrypt_(encrypt) {
    const TRijBlock iv = RijInitVector();
    // With OpenSSL's own padding switched off, the input must add up to whole blocks; a partial
    // block left at the end makes Finish fail.
    if (!ctx_ ||
        Crypto().EVP_CipherInit_ex(ctx_.get(), Crypto().EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt) !=
            1 ||
        Crypto().EVP_CIPHER_CTX_set_padding(ctx_.get(), 0) != 1)
      throw Exception(kKeyError);
  }

  void Write(const void *data, std::size_t count) {
    auto *in = static_cast<const unsigned char *>(data);
    while (count > 0) {
      // EVP_CipherUpdate may put out up to a block more than it is given, so a piece stays 16
      // bytes below the buffer size, at 65520 bytes or less.
      int piece = int(std::min(count, sizeof out_ - kBlock));
      int produced = 0;
      if (Crypto().EVP_CipherUpdate(ctx_.get(), out_, &produced, in, piece) != 1)
        Fail();
      Emit(produced);
      in += piece;
      count -= std::size_t(piece);
      consumed_ += std::uint64_t(piece);
    }
  }

  void Finish() {
    int produced = 0;
    if (Crypto().EVP_CipherFinal_ex(ctx_.get(), out_, &produced) != 1)
      Fail();
    Emit(produced);
    // Without padding the output is as long as the input, so a difference in the totals counts as
    // a failed run.
    if (produced_ != consumed_)
      Fail();
  }

private:
  [[noreturn]] void Fail() const { throw Exception(encrypt_ ? kEncryptError : kDecryptError); }
  void Emit(int count) {
    sink_.WriteBuffer(out_, count);
    produced_ += std::uint64_t(count);
  }

  TStream &sink_;
  std::unique_ptr<EVP_CIPHER_CTX, TCipherContextFree> ctx_;
  bool encrypt_;
  std::uint64_t consumed_ = 0, produced_ = 0;
  unsigned char out_[65536];
};

// Covers the byte values 0 to 32, so zero bytes are trimmed as well.
inline bool IsBlankOrControl(unsigned char b) { return b <= ' '; }

// Passes bytes on without the blanks and control characters at either end:
// leading ones are dropped, a trailing run is held back until something
// else follows it.
class TTrimSink : public TStream {
public:
  explicit TTrimSink(TStream &target) : target_(target) {}
  Int64 Read(void *, Int64) override { return 0; }
  Int64 Seek(Int64, TSeekOrigin) override { return 0; }
  Int64 Write(const void *buffer, Int64 count) override {
    auto *begin = static_cast<const unsigned char *>(buffer);
    auto *end = begin + count;
    // Until the first byte worth keeping turns up, whole chunks may be dropped here; begin then
    // equals end and nothing is held back either.
    if (!started_) {
      begin = std::find_if_not(begin, end, IsBlankOrControl);
      started_ = begin != end;
    }
    // The backward search gives the position just behind the last byte to keep. For "ab" followed
    // by two blanks that is behind the b, and the two blanks go to held_.
    auto lastKept = std::find_if_not(std::make_reverse_iterator(end), std::make_reverse_iterator(begin),
                                     IsBlankOrControl)
                        .base();
    // Something to keep has followed, so the blanks held from earlier writes lie inside the text
    // and must go out first.
    if (lastKept != begin) {
      target_.WriteString(held_);
      held_.clear();
      target_.WriteBuffer(begin, lastKept - begin);
    }
    // A chunk of nothing but blanks just lengthens the held run. What is still held when the
    // writing stops never reaches the target, which is how the trailing blanks disappear.
    held_.append(reinterpret_cast<const char *>(lastKept), std::size_t(end - lastKept));
    return count;
  }

private:
  TStream &target_;
  bool started_ = false;
  AnsiString held_;
};

} // namespace

TRijBlock RijKey(const AnsiString &password) {
  // Starts out as zeros, which fill the key behind a shorter password; password bytes beyond the
  // key's size are ignored.
  TRijBlock key{};
  std::memcpy(key.data(), password.data(), std::min(password.size(), key.size()));
  return key;
}

AnsiString RijPasswordBytes(const QString &password) {
  constexpr int kCodePage = 1252;
  // The first 16 characters; a surrogate pair is one.
  qsizetype end = 0;
  // Steps over two code units for a complete surrogate pair and one otherwise, so the cut never
  // falls inside a pair.
  for (std::size_t n = 0; n < kBlock && end < password.size(); ++n)
    end += password[end].isHighSurrogate() && end + 1 < password.size() && password[end + 1].isLowSurrogate() ? 2 : 1;
  const QString counted = password.left(end);
  AnsiString bytes = WideToAnsiCP(counted, kCodePage);
  // The round trip shows whether the code page can hold each character. If it can, the bytes are
  // used as they are; if not, the password is hashed instead, so that characters the code page
  // lacks still count towards the key.
  if (AnsiToWideCP(bytes, kCodePage) == counted)
    return bytes;
  // The code units are laid out low byte first whatever the machine's byte order, so a password
  // gives the same digest everywhere.
  QByteArray text;
  for (QChar c : counted)
    text.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (Crypto().EVP_Digest(text.constData(), std::size_t(text.size()), digest, &length, Crypto().EVP_sha256(),
                          nullptr) != 1 ||
      length < kBlock)
    throw Exception(kKeyError);
  // Of the 32 bytes of the SHA-256 digest the first 16 are used.
  return AnsiString(reinterpret_cast<const char *>(digest), kBlock);
}

TRijBlock RijInitVector() {
  // Built rather than stored, so the bytes never sit together in the program image.
  TRijBlock iv;
  for (std::size_t i = 0; i < iv.size(); ++i)
    iv[i] = static_cast<unsigned char>(0x3D ^ (i * 0x11));
  return iv;
}

void EncryptStream(TStream &source, TStream &destination, const AnsiString &password) {
  // The cipher is set up before the marker is written, so a key error leaves the destination
  // untouched.
  TAesCbcStage cipher(destination, RijKey(password), true);
  destination.WriteBuffer(kRijMagic, kRijMagicLength);
  source.SetPosition(0);
  std::uint64_t size = 0;
  ForEachChunk(source, [&](const char *data, std::size_t n) {
    cipher.Write(data, n);
    size += n;
  });
  // The outer remainder turns a full block of padding into none: 20 bytes get 12 blanks, 32 bytes
  // get 0.
  const AnsiString padding((kBlock - size % kBlock) % kBlock, ' ');
  cipher.Write(padding.data(), padding.size());
  cipher.Finish();
}

void DecryptStream(TStream &source, TStream &destination, const AnsiString &password) {
  // Input without the marker is taken as not encrypted: it is copied from the current position on,
  // and the password plays no part.
  if (!PeekMagic(source, kRijMagic, kRijMagicLength)) {
    ForEachChunk(source, [&](const char *data, std::size_t n) { destination.WriteBuffer(data, Int64(n)); });
    return;
  }
  // PeekMagic has put the position back, so the marker still has to be skipped.
  source.Seek(kRijMagicLength, soCurrent);
  const Int64 length = source.Size() - source.Position();
  // The cipher text must be at least one block and a whole number of blocks; this is checked
  // before anything is written.
  if (length <= 0 || length % Int64(kBlock) != 0)
    throw Exception(kWrongLength);
  TTrimSink trimmed(destination);
  TAesCbcStage cipher(trimmed, RijKey(password), false);
  ForEachChunk(source, [&](const char *data, std::size_t n) { cipher.Write(data, n); });
  // The text is passed on while it is decrypted, so the destination may already hold part of it
  // when this raises.
  cipher.Finish();
}
