// The PDF standard security handler, revision 3 (128-bit RC4 key, MD5), and the
// string forms that depend on it: permissions, the document identifier, the
// owner and user entries, the document key, object keys, and the encrypted or
// plain literal and text strings of the writer.
#pragma once

#include "platform/rtl/sets.h"

#include <QByteArray>
#include <QString>

enum TqlxPDFEncBit { ePrint, eModify, eCopy, eAnnot };
using TqlxPDFEncBits = TSet<TqlxPDFEncBit>;

inline TqlxPDFEncBits AllPdfPermissions() { return TqlxPDFEncBits{ePrint, eModify, eCopy, eAnnot}; }

// The permission value P: bits 3 to 6 follow the set, bits 1, 2 are 0 and the
// rest 1 (all four give -4, none gives -64).
int PdfPermissionValue(TqlxPDFEncBits flags);

// A new identifier: the MD5 of a new GUID's 38-character text, as 32 lower-case
// hexadecimal characters.
QString NewPdfDocumentID();

// A password in the encoding the standard handler reads (PDFDocEncoding);
// characters it lacks become "?".
QByteArray PdfPasswordBytes(const QString &password);
// The first character of password that PDFDocEncoding lacks (a surrogate pair
// whole); empty when it has them all. A password holding one cannot be typed
// to open the document: readers never turn the character into that "?".
QString PdfPasswordOutsider(const QString &password);
// The first 32 bytes of a password filled up from the handler's padding string.
QByteArray PadPassword(const QByteArray &password);

// The owner (O) and user (U) entries and the 16-byte document key.
struct TqlxPDFEncryption {
  QByteArray Owner;
  QByteArray User;
  QByteArray Key;
};
// documentID: the 32 hexadecimal characters of the identifier. An empty owner
// password takes the user password.
TqlxPDFEncryption PreparePdfEncryption(const QString &ownerPassword, const QString &userPassword, int permissions,
                                       const QString &documentID);

// The RC4 key of object number (generation 0).
QByteArray PdfObjectKey(const QByteArray &documentKey, int objectNumber);
// data encrypted (or decrypted) with the key of object number.
QByteArray EncryptPdfObject(const QByteArray &data, const QByteArray &documentKey, int objectNumber);

// The body of a literal string: LF, CR, "(", ")" and "\" escaped.
QByteArray EscapePdfString(const QByteArray &bytes);
// The escaped body of bytes, encrypted first with the object's key when protected.
QByteArray EncryptPdfString(const QByteArray &bytes, const QByteArray &documentKey, bool isProtected,
                            int objectNumber);
// A text string for the information entries and outline titles: UTF-16BE with
// its byte-order mark, as "<FEFF...>" in hexadecimal, or, when protected, that
// same text encrypted as an escaped literal string in parentheses.
QByteArray PdfTextString(const QString &text, const QByteArray &documentKey, bool isProtected, int objectNumber);

class TEnumInfo;
const TEnumInfo &GetEnumInfo(TqlxPDFEncBit);
