// The encoders of the 23 symbologies: each turns the text into pattern
// characters and sets the text as encoded.
#include "objects/barcode/barcode.h"

#include "objects/barcode/barcode_tables.h"
#include "platform/rtl/exceptions.h"

namespace {

using namespace qlx::barcode;

int Digit(QChar c) { return c.unicode() - u'0'; }
bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Run lengths "1" to "4" as elements of width W0 to W3, alternating from a bar
// or a space.
QString Runs(const char *runs, bool barFirst = true) {
  QString pattern;
  bool bar = barFirst;
  for (const char *p = runs; *p; ++p, bar = !bar)
    pattern += QChar((bar ? '5' : '0') + (*p - '1'));
  return pattern;
}

// Flags "1" (wide, W1) and "0" (narrow, W0), alternating from a bar.
QString Flags(const char *flags) {
  QString pattern;
  bool bar = true;
  for (const char *p = flags; *p; ++p, bar = !bar)
    pattern += QChar((bar ? '5' : '0') + (*p == '1' ? 1 : 0));
  return pattern;
}

// Every flag of every digit's table entry as the element pair for "1" or for "0".
QString FlagPairs(const QString &digits, const char *const table[10], const char *one, const char *zero) {
  QString pattern;
  for (QChar c : digits)
    for (const char *flag = table[Digit(c)]; *flag; ++flag)
      pattern += *flag == '1' ? one : zero;
  return pattern;
}

// The UPC-A digits that a six-digit UPC-E text stands for, zero-suppressed
// by the rule of its last digit, behind the number system.
QString UpcEExpansion(const QString &six, int numberSystem) {
  const QString d = six;
  QString body;
  switch (Digit(d[5])) {
  case 0:
  case 1:
  case 2:
    body = d.mid(0, 2) + d[5] + "0000" + d.mid(2, 3);
    break;
  case 3:
    body = d.mid(0, 3) + "00000" + d.mid(3, 2);
    break;
  case 4:
    body = d.mid(0, 4) + "00000" + d[4];
    break;
  default:
    body = d.mid(0, 5) + "0000" + d[5];
    break;
  }
  return QString::number(numberSystem) + body;
}

// An EAN/UPC digit of the left half: "A" (or "o") parity from set A, else set B.
QString LeftDigit(QChar digit, bool setA) { return Runs((setA ? EanSetA : EanSetB)[Digit(digit)], false); }
QString RightDigit(QChar digit) { return Runs(EanSetA[Digit(digit)], true); }

} // namespace

QString TqlxBarcode::Encode2of5Interleaved() {
  if (checksum_ && text_.size() % 2 == 1)
    text_ = ApplyCheckSum(text_);
  // Digits go in pairs: an odd last one would be left out of the symbol
  // while the text shows it, so a "0" is put in front, as scanners expect.
  if (text_.size() % 2 == 1)
    text_ = "0" + text_;
  QString pattern = "5050";
  for (qsizetype i = 0; i + 1 < text_.size(); i += 2) {
    const char *bars = TwoOfFiveFlags[Digit(text_[i])];
    const char *spaces = TwoOfFiveFlags[Digit(text_[i + 1])];
    for (int k = 0; k < 5; ++k) {
      pattern += bars[k] == '1' ? u'6' : u'5';
      pattern += spaces[k] == '1' ? u'1' : u'0';
    }
  }
  return pattern + "605";
}

QString TqlxBarcode::Encode2of5Industrial() const {
  return "55055050" + FlagPairs(text_, TwoOfFiveFlags, "60", "50") + "55050550";
}

QString TqlxBarcode::Encode2of5Matrix() const {
  QString pattern = "705050";
  for (QChar c : text_)
    pattern += Flags(TwoOfFiveFlags[Digit(c)]) + "0";
  return pattern + "70505";
}

QString TqlxBarcode::EncodeCode39(const QString &data) const {
  const QString star = Flags(FindCode39(u'*')->flags);
  QString pattern = star + "0";
  int sum = 0;
  for (QChar c : data) {
    // A character outside the table would be left out, and "*" would end the
    // symbol early: either way it would scan as other data.
    const TCode39Char *entry = FindCode39(c);
    if (!entry || c == u'*')
      throw BarcodeBadData("Code39", source_);
    pattern += Flags(entry->flags) + "0";
    sum += entry->checkValue;
  }
  if (checksum_) {
    // The table from "0" on: "*" shares the check value 0.
    for (int i = 1; i < 44; ++i)
      if (Code39Table[i].checkValue == sum % 43)
        pattern += Flags(Code39Table[i].flags) + "0";
  }
  return pattern + star;
}

QString TqlxBarcode::EncodeCode128() {
  const bool ean = typ_ == bcCodeEAN128A || typ_ == bcCodeEAN128B || typ_ == bcCodeEAN128C;
  const int set = ean ? typ_ - bcCodeEAN128A : typ_ - bcCode128A; // 0 A, 1 B, 2 C
  static const char *const starts[3] = {"211412", "211214", "211232"};
  QString runs = starts[set];
  int sum = 103 + set;
  int weight = 1;
  if (ean) {
    runs += Code128Runs[102]; // FNC1
    sum += 102;
    weight = 2;
    if (checksum_)
      text_ = ApplyCheckSum(text_);
  }
  const auto add = [&](int value) {
    runs += Code128Runs[value];
    sum += value * weight++;
  };
  // A character the set lacks would scan as another one: the text is refused.
  if (set == 2) {
    if (text_.size() % 2 == 1)
      text_ = "0" + text_;
    for (qsizetype i = 0; i < text_.size(); i += 2) {
      const QChar a = text_[i], b = text_[i + 1];
      if (!IsAsciiDigit(a) || !IsAsciiDigit(b))
        throw BarcodeBadData("Code128", source_);
      add(Digit(a) * 10 + Digit(b));
    }
  } else {
    for (QChar c : text_) {
      int value = -1;
      for (int v = 0; v < 96 && value < 0; ++v)
        if ((set == 0 ? Code128SetA(v) : Code128SetB(v)) == c.unicode())
          value = v;
      if (value < 0)
        throw BarcodeBadData("Code128", source_);
      add(value);
    }
  }
  runs += Code128Runs[sum % 103];
  runs += "2331112";
  return Runs(runs.toLatin1().constData());
}

QString TqlxBarcode::EncodeCode93(const QString &data) const {
  QList<int> values;
  QString runs = "111141";
  for (QChar c : data) {
    const int index = Code93Index(c);
    // The four shift characters stand in the table only for the full-ASCII
    // pairs: typed in plain Code 93 they would scan as other characters.
    if (index < 0 || (index >= kCode93Shifts && typ_ == bcCode93))
      throw BarcodeBadData("Code93", text_);
    values << index;
    runs += Code93Table[index].runs;
  }
  const qsizetype n = values.size();
  int c = 0, k = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const qsizetype fromRight = n - 1 - i;
    c += values[i] * int(fromRight % 20 + 1);
    k += values[i] * int((fromRight + 1) % 15 + 1);
  }
  c %= 47;
  k = (k + c) % 47;
  runs += Code93Table[c].runs;
  runs += Code93Table[k].runs;
  runs += "1111411";
  return Runs(runs.toLatin1().constData());
}

QString TqlxBarcode::EncodeMSI() const {
  const auto bits = [](int digit) {
    QString pattern;
    for (int bit = 3; bit >= 0; --bit)
      pattern += MsiBit((digit >> bit) & 1);
    return pattern;
  };
  QString pattern = "60";
  // The check digit: twice the number of every second digit from the
  // rightmost, digit by digit, plus the other digits.
  int sum = 0;
  for (qsizetype i = 0; i < text_.size(); ++i) {
    const int d = Digit(text_[i]);
    pattern += bits(d);
    if ((text_.size() - 1 - i) % 2 == 0)
      sum += 2 * d / 10 + 2 * d % 10;
    else
      sum += d;
  }
  pattern += bits((10 - sum % 10) % 10);
  return pattern + "515";
}

QString TqlxBarcode::EncodePostNet() const {
  return "51" + FlagPairs(text_, PostNetFlags, "51", "A1") + "5";
}

QString TqlxBarcode::EncodeCodabar() const {
  QString pattern = Flags(FindCodabar(u'A')->flags) + "0";
  for (QChar c : text_) {
    const TCodabarChar *entry = FindCodabar(c);
    if (!entry)
      throw BarcodeBadData("Codabar", text_);
    pattern += Flags(entry->flags) + "0";
  }
  return pattern + Flags(FindCodabar(u'B')->flags);
}

QString TqlxBarcode::EncodeEAN8() {
  if (text_.size() > 8)
    RaiseLength();
  text_ = checksum_ && text_.size() < 8 ? ApplyCheckSum(ZeroPad(7)) : ZeroPad(8);
  if (text_.size() != 8)
    RaiseLength();
  QString pattern = "505";
  for (int i = 0; i < 4; ++i)
    pattern += LeftDigit(text_[i], true);
  pattern += "05050";
  for (int i = 4; i < 8; ++i)
    pattern += RightDigit(text_[i]);
  return pattern + "505";
}

QString TqlxBarcode::EncodeEAN13() {
  if (text_.size() > 13)
    RaiseLength();
  if (text_.size() < 13) {
    text_ = ZeroPad(13);
    if (checksum_)
      text_ = ApplyCheckSum(text_.mid(1));
  }
  if (text_.size() != 13)
    RaiseLength();
  const char *parity = Ean13Parity[Digit(text_[0])];
  QString pattern = "505";
  for (int i = 1; i < 7; ++i)
    pattern += LeftDigit(text_[i], parity[i - 1] == 'A');
  pattern += "05050";
  for (int i = 7; i < 13; ++i)
    pattern += RightDigit(text_[i]);
  return pattern + "505";
}

QString TqlxBarcode::EncodeUPC_A() {
  if (text_.size() > 12)
    RaiseLength();
  // A twelfth digit is the check digit as given; a made one is appended.
  if (checksum_ && checkSumMethod_ == csmModulo10 && text_.size() < 12)
    text_ = AppendMod10Digit(ZeroPad(11));
  else
    text_ = ZeroPad(12);
  QString pattern = "505";
  for (int i = 0; i < 6; ++i)
    pattern += LeftDigit(text_[i], true);
  pattern += "05050";
  for (int i = 6; i < 12; ++i)
    pattern += RightDigit(text_[i]);
  return pattern + "505";
}

// Six data digits (a seventh, the check digit, is made again); the parity
// comes from the check digit of the UPC-A number they stand for, with number
// system 0 for UPC-E0 and 1 for UPC-E1, as scanners compute it.
QString TqlxBarcode::EncodeUPC_E() {
  if (text_.size() > 7)
    RaiseLength();
  const QString data = text_.size() <= 6 ? ZeroPad(6) : text_.left(6);
  const bool e1 = typ_ == bcCodeUPC_E1;
  const QChar check = AppendMod10Digit(UpcEExpansion(data, e1 ? 1 : 0)).back();
  text_ = checksum_ ? data + check : data;
  const char *row = UpcEParity[Digit(check)];
  QString pattern = "505";
  for (int i = 0; i < 6; ++i) {
    const bool even = (row[i] == 'E') != e1;
    pattern += LeftDigit(data[i], !even);
  }
  return pattern + "050505";
}

QString TqlxBarcode::EncodeUPC_Supp5() {
  if (text_.size() > 5)
    RaiseLength();
  text_ = ZeroPad(5);
  int sum = 0;
  for (int i = 0; i < 5; ++i)
    sum += Digit(text_[i]) * (i % 2 == 0 ? 3 : 9);
  const int check = sum % 10;
  const char *row = UpcEParity[check] + 1;
  QString pattern = "506";
  for (int i = 0; i < 5; ++i) {
    if (i > 0)
      pattern += "05";
    pattern += LeftDigit(text_[i], row[i] != 'E');
  }
  if (checksum_)
    text_ += QChar(u'0' + check);
  return pattern;
}

QString TqlxBarcode::EncodeUPC_Supp2() {
  if (text_.size() > 2)
    RaiseLength();
  text_ = ZeroPad(2);
  static const char *const parities[4] = {"oo", "oE", "Eo", "EE"};
  const char *parity = parities[(Digit(text_[0]) * 10 + Digit(text_[1])) % 4];
  const int check = (Digit(text_[0]) * 9 + Digit(text_[1]) * 3) % 10;
  const QString pattern = "506" + LeftDigit(text_[0], parity[0] == 'o') + "05" + LeftDigit(text_[1], parity[1] == 'o');
  if (checksum_)
    text_ += QChar(u'0' + check);
  return pattern;
}
