/*
 * Turns passwords, permissions and a document identifier into the entries and key of an encrypted
 * PDF, then encrypts objects and strings with that key. PreparePdfEncryption comes first: the
 * padded passwords give the owner entry, that entry feeds the document key, and the key produces
 * the user entry. PdfObjectKey then mixes an object's number into the document key for
 * EncryptPdfObject and the string functions. No mutable state is shared, so the caller carries the
 * key from one call to the next.
 */
#include "export/pdf/pdf_security.h"

#include "export/pdf/pdf_md5.h"
#include "export/pdf/pdf_rc4.h"

#include "platform/rtl/property_metadata.h"

#include <QUuid>

namespace {

// The padding string of the standard security handler.
const unsigned char Padding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                   0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                   0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

QByteArray Md5(const QByteArray &data) {
  const auto digest = MD5Digest(data);
  return QByteArray(reinterpret_cast<const char *>(digest.data()), 16);
}

QByteArray Rc4(const QByteArray &key, const QByteArray &data) {
  TqlxRC4 rc4;
  rc4.SetKey(key.constData(), std::size_t(key.size()));
  QByteArray out(data.size(), '\0');
  rc4.Process(data.constData(), out.data(), std::size_t(data.size()));
  return out;
}

QByteArray Md5Rounds(QByteArray digest, int rounds) {
  for (int i = 0; i < rounds; ++i)
    digest = Md5(digest);
  return digest;
}

// RC4 with the key, then 19 more passes with every key byte XOR the pass number.
QByteArray Rc4Rounds(const QByteArray &key, QByteArray data) {
  data = Rc4(key, data);
  for (int pass = 1; pass <= 19; ++pass) {
    // Each pass starts from the original key, so the XORs do not accumulate.
    QByteArray passKey = key;
    for (char &byte : passKey)
      byte = char(byte ^ pass);
    data = Rc4(passKey, data);
  }
  return data;
}

// PDFDocEncoding's codes that differ from Latin-1: 0x18..0x1F and 0x80..0xA0.
constexpr char16_t LowSpecials[8] = {0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};
// The zero at index 31 marks code 0x9F, which has no character.
constexpr char16_t HighSpecials[33] = {0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039,
                                       0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A,
                                       0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160, 0x0178, 0x017D, 0x0131,
                                       0x0142, 0x0153, 0x0161, 0x017E, 0x0000, 0x20AC};

char PdfDocByte(char16_t c) {
  for (int i = 0; i < 8; ++i)
    if (LowSpecials[i] == c)
      return char(0x18 + i);
  // The index gives the code: the euro sign at index 32 becomes 0xA0. Excluding zero keeps a NUL
  // from matching the empty slot, so it passes through below as byte 0.
  for (int i = 0; i < 33; ++i)
    if (HighSpecials[i] == c && c != 0)
      return char(0x80 + i);
  if (c < 0x18 || (c >= 0x20 && c < 0x7F) || (c >= 0xA1 && c <= 0xFF))
    return char(c);
  return '?';
}

} // namespace

int PdfPermissionValue(TqlxPDFEncBits flags) {
  // Each flag counts as 0 or 1: print and copy alone give -64 + 4 + 16 = -44.
  return -64 + 4 * flags.Contains(ePrint) + 8 * flags.Contains(eModify) + 16 * flags.Contains(eCopy) +
         32 * flags.Contains(eAnnot);
}

QString NewPdfDocumentID() {
  return MD5Hex(QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toLatin1());
}

QByteArray PdfPasswordBytes(const QString &password) {
  QByteArray bytes;
  for (QChar c : password)
    bytes.append(PdfDocByte(c.unicode()));
  return bytes;
}

QString PdfPasswordOutsider(const QString &password) {
  for (qsizetype i = 0; i < password.size(); ++i) {
    const QChar c = password[i];
    // A real question mark is accepted first, because PdfDocByte returns the same byte for it as
    // for a character it cannot encode.
    if (c == u'?' || PdfDocByte(c.unicode()) != '?')
      continue;
    const bool pair = c.isHighSurrogate() && i + 1 < password.size() && password[i + 1].isLowSurrogate();
    return password.mid(i, pair ? 2 : 1);
  }
  return {};
}

QByteArray PadPassword(const QByteArray &password) {
  // Cutting to 32 bytes keeps the padding count from going negative: a 5-byte password takes the
  // first 27 padding bytes, a 32-byte one takes none.
  QByteArray padded = password.left(32);
  padded.append(reinterpret_cast<const char *>(Padding), 32 - padded.size());
  return padded;
}

TqlxPDFEncryption PreparePdfEncryption(const QString &ownerPassword, const QString &userPassword, int permissions,
                                       const QString &documentID) {
  const QByteArray user = PadPassword(PdfPasswordBytes(userPassword));
  const QByteArray owner = PadPassword(PdfPasswordBytes(ownerPassword.isEmpty() ? userPassword : ownerPassword));
  const QByteArray id = QByteArray::fromHex(documentID.toLatin1());

  TqlxPDFEncryption result;
  // The owner password supplies the key and the padded user password is the data, so the owner
  // entry holds the user password in encrypted form.
  result.Owner = Rc4Rounds(Md5Rounds(Md5(owner), 50), user);

  QByteArray keyInput = user + result.Owner;
  // The permissions go in low byte first: -44 is 0xFFFFFFD4 and adds D4 FF FF FF. They must equal
  // the value written to the document, or a reader derives another key.
  for (int i = 0; i < 4; ++i)
    keyInput.append(char((quint32(permissions) >> (8 * i)) & 0xFF));
  keyInput.append(id);
  result.Key = Md5Rounds(Md5(keyInput), 50);

  result.User = Rc4Rounds(result.Key, Md5(QByteArray(reinterpret_cast<const char *>(Padding), 32) + id));
  // The encrypted digest is 16 bytes long; the zeros fill the entry to 32.
  result.User.append(QByteArray(16, '\0'));
  return result;
}

QByteArray PdfObjectKey(const QByteArray &documentKey, int objectNumber) {
  QByteArray input = documentKey;
  // Three bytes of the number, low first, are followed by two zero bytes for the generation:
  // object 258 adds 02 01 00 00 00. Bits above the lowest 24 are dropped.
  for (int i = 0; i < 3; ++i)
    input.append(char((quint32(objectNumber) >> (8 * i)) & 0xFF));
  input.append(2, '\0');
  return Md5(input);
}

QByteArray EncryptPdfObject(const QByteArray &data, const QByteArray &documentKey, int objectNumber) {
  return Rc4(PdfObjectKey(documentKey, objectNumber), data);
}

QByteArray EscapePdfString(const QByteArray &bytes) {
  QByteArray out;
  out.reserve(bytes.size() + 8);
  for (char c : bytes) {
    switch (c) {
    case '\n': out.append("\\n"); break;
    case '\r': out.append("\\r"); break;
    case '(': out.append("\\("); break;
    case ')': out.append("\\)"); break;
    case '\\': out.append("\\\\"); break;
    default: out.append(c);
    }
  }
  return out;
}

QByteArray EncryptPdfString(const QByteArray &bytes, const QByteArray &documentKey, bool isProtected,
                            int objectNumber) {
  // Escaping follows encryption because encrypted bytes can themselves be parentheses, backslashes
  // or line ends, which would break the literal string.
  return EscapePdfString(isProtected ? EncryptPdfObject(bytes, documentKey, objectNumber) : bytes);
}

QByteArray PdfTextString(const QString &text, const QByteArray &documentKey, bool isProtected, int objectNumber) {
  // Each UTF-16 unit is written high byte first, and a surrogate pair as its two units.
  // Unprotected, "A" becomes <FEFF0041>.
  QByteArray utf16 = "\xFE\xFF";
  for (QChar c : text) {
    utf16.append(char(c.unicode() >> 8));
    utf16.append(char(c.unicode() & 0xFF));
  }
  if (isProtected)
    return "(" + EncryptPdfString(utf16, documentKey, true, objectNumber) + ")";
  return "<" + utf16.toHex().toUpper() + ">";
}

const TEnumInfo &GetEnumInfo(TqlxPDFEncBit) {
  static const TEnumInfo info("TqlxPDFEncBit", {"ePrint", "eModify", "eCopy", "eAnnot"});
  return info;
}
