// The "rij" encryption layer of templates: the magic "rij" followed by the
// data padded with blanks to whole 16-byte blocks and encrypted with AES-128
// in CBC mode under a fixed initialisation vector; there is no length field.
#pragma once

#include "platform/rtl/streams.h"

#include <QString>

#include <array>

using TRijBlock = std::array<unsigned char, 16>;

// The magic that starts an encrypted stream.
inline constexpr char kRijMagic[] = "rij";
inline constexpr int kRijMagicLength = 3;

// The cipher key: the first 16 bytes of the password, zero-padded.
TRijBlock RijKey(const AnsiString &password);
// The password bytes a typed password is keyed with. Only its first 16
// characters count. When code page 1252 holds them all, they are its bytes
// there, as every encrypted template so far was keyed; otherwise the first 16
// bytes of the SHA-256 digest of their UTF-16LE text, so that passwords in other
// scripts differ from each other and from every 1252 password.
AnsiString RijPasswordBytes(const QString &password);
// The initialisation vector, the same for every stream.
TRijBlock RijInitVector();

// Writes "rij" and the encrypted whole of source (from its start) at
// destination's current position. Raises "Key error." when the cipher cannot
// be set up with the key and "EnCrypt error." when it fails.
void EncryptStream(TStream &source, TStream &destination, const AnsiString &password);

// Reads source from its current position to its end. When it starts with
// "rij", the rest is decrypted, blanks and control characters are trimmed
// from both ends, and the plain text is written to destination; otherwise
// the bytes are copied as they are. Raises "Wrong message length." when the
// encrypted part is empty or not whole blocks (before anything is written),
// "Key error." and "DeCrypt error." when the cipher fails. A wrong password is
// not detected: the output is then meaningless bytes.
void DecryptStream(TStream &source, TStream &destination, const AnsiString &password);
