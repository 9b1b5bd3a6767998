// The symbol tables of the linear symbologies, typed from their published
// definitions. Run lengths use the digits 1 to 4 for elements of width W0 to
// W3; flags use "1" for a wide element and "0" for a narrow one.
#pragma once

#include <QChar>

namespace qlx::barcode {

// EAN/UPC digits as four run lengths: set A (odd parity) and set B (even
// parity) start with a space; set C (the right half) has the runs of set A
// starting with a bar.
extern const char *const EanSetA[10];
extern const char *const EanSetB[10];
// The parity of EAN-13 digits 2 to 7 by the first digit ("A" odd, "B" even).
extern const char *const Ean13Parity[10];
// The parity of UPC-E digits by the check digit, number system 0 ("E" even, "o" odd).
extern const char *const UpcEParity[10];

// 2 of 5: five flags per digit.
extern const char *const TwoOfFiveFlags[10];

struct TCode39Char {
  char character;
  const char *flags; // nine elements, bar first
  int checkValue;
};
extern const TCode39Char Code39Table[44];
const TCode39Char *FindCode39(QChar c);
// The replacement of each character below 128 in the full-ASCII form.
extern const char *const Code39FullAscii[128];

// Code 93: the four shift characters are written "[" ($), "]" (%), "{" (/) and "}" (+).
struct TCode93Char {
  char character;
  const char *runs; // six run lengths, bar first
};
extern const TCode93Char Code93Table[47];
// The index of the first shift character; the four stand last in the table.
inline constexpr int kCode93Shifts = 43;
// The index (the check value) of a Code 93 character; -1 when the table lacks it.
int Code93Index(QChar c);
// The Code 39 replacement with the Code 93 shift characters.
QString Code93FullAscii(char16_t c);

// Code 128: the six run lengths of values 0 to 102.
extern const char *const Code128Runs[103];
// The character of a value in set A (a blank for 64 to 95) and set B;
// no character (0) for the values that have none.
char16_t Code128SetA(int value);
char16_t Code128SetB(int value);

// MSI: a bit 0 is "51", a bit 1 "60"; four bits per digit, most significant first.
const char *MsiBit(bool set);

// PostNet: five flags per digit, "1" a full bar.
extern const char *const PostNetFlags[10];

// Codabar: seven flags per character, bar first.
struct TCodabarChar {
  char character;
  const char *flags;
};
extern const TCodabarChar CodabarTable[20];
const TCodabarChar *FindCodabar(QChar c);

} // namespace qlx::barcode
