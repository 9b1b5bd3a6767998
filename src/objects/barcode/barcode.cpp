// The generator's module widths, pattern building, widths and check digits.
#include "objects/barcode/barcode.h"

#include "objects/barcode/barcode_tables.h"

#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a barcode's source text into a string of element characters and measures that string.
// BuildPattern is the way in: it computes the four element widths, takes a working copy of the
// text, checks it and lets Encode pick the encoder for the type. Width builds the pattern anew and
// adds up ElementWidth for its characters. ElementWidth reads widths_, so ComputeModuleWidths must
// have run since the last change of module, ratio or type.
bool KeepsRatio(TqlxBarcodeType type) {
  switch (type) {
  case bcCode128A:
  case bcCode128B:
  case bcCode128C:
  case bcCode93:
  case bcCode93Extended:
  case bcCodeMSI:
  case bcCodePostNet:
  case bcCodeEAN128A:
  case bcCodeEAN128B:
  case bcCodeEAN128C:
    return true;
  default:
    return false;
  }
}

// The symbologies whose elements are 1, 2, 3 or 4 modules wide: a
// wide-to-narrow ratio has no meaning for them.
bool HasFourWidths(TqlxBarcodeType type) {
  switch (type) {
  case bcCode128A:
  case bcCode128B:
  case bcCode128C:
  case bcCodeEAN128A:
  case bcCodeEAN128B:
  case bcCodeEAN128C:
  case bcCode93:
  case bcCode93Extended:
  case bcCodeEAN8:
  case bcCodeEAN13:
  case bcCodeUPC_A:
  case bcCodeUPC_E0:
  case bcCodeUPC_E1:
  case bcCodeUPC_Supp2:
  case bcCodeUPC_Supp5:
    return true;
  default:
    return false;
  }
}

} // namespace

// Fills widths_ from modul_ and ratio_, writing a clamped ratio back to the field. With module 2,
// a four-width type gets 2, 4, 6, 8; a type using ratio 3 gets 2, 6, 9, 12.
void TqlxBarcode::ComputeModuleWidths() {
  if (typ_ == bcCode_2_5_matrix)
    ratio_ = std::clamp(ratio_, 2.25, 3.0);
  else if (!KeepsRatio(typ_))
    ratio_ = std::clamp(ratio_, 2.0, 3.0);
  // W2 and W3 follow W1 as 3 and 4 modules only when W1 is 2: any other
  // ratio would give the four-width symbologies elements no scanner reads.
  // Every width is kept in a byte: W3 = 2 × W1 must not pass 255.
  const double wide = modul_ * (HasFourWidths(typ_) ? 2.0 : ratio_);
  // The upper limit is 127.5 because 127 doubles to 254, while 128 would give 256. The negated
  // test also rejects a ratio that is not a number, since every comparison with it is false.
  if (modul_ < 1 || modul_ > 255 || !(wide >= 0.5 && wide < 127.5))
    throw Exception(QString("%1: element width out of range (Modul %2, Ratio %3)")
                        .arg(kBarcodeClassName)
                        .arg(modul_)
                        .arg(ratio_));
  const int w1 = int(Round(wide));
  widths_[0] = std::uint8_t(modul_);
  widths_[1] = std::uint8_t(w1);
  // Whole-number division drops the half: 5 gives 7.
  widths_[2] = std::uint8_t(w1 * 3 / 2);
  widths_[3] = std::uint8_t(2 * w1);
}

QString TqlxBarcode::BuildPattern() {
  ComputeModuleWidths();
  // Starts from source_ on every call, so changes made to text_ in an earlier build do not pile
  // up.
  text_ = source_;
  // The type is range-checked before it indexes BCdata; a wrong type skips this block and reaches
  // the exception below.
  if (typ_ >= 0 && typ_ < BarcodeTypeCount && BCdata[typ_].numeric) {
    // Outer spaces are removed for numeric types only; for the others they are part of the data.
    text_ = text_.trimmed();
    for (QChar c : text_)
      if (c < u'0' || c > u'9')
        throw Exception("Barcode must be numeric");
  }
  if (typ_ < 0 || typ_ >= BarcodeTypeCount)
    throw Exception(QString("%1: wrong BarcodeType").arg(kBarcodeClassName));
  return Encode();
}

QString TqlxBarcode::Encode() {
  switch (typ_) {
  case bcCode_2_5_interleaved:
    return Encode2of5Interleaved();
  case bcCode_2_5_industrial:
    return Encode2of5Industrial();
  case bcCode_2_5_matrix:
    return Encode2of5Matrix();
  case bcCode39:
    return EncodeCode39(text_);
  case bcCode39Extended:
  case bcCode93Extended: {
    // Both extended types replace each character by its sequence from a table and then use the
    // plain encoder on the result.
    const bool is39 = typ_ == bcCode39Extended;
    QString data;
    for (QChar c : text_) {
      // Full ASCII ends at 127: a letter beyond it would vanish from the symbol.
      if (c.unicode() >= 128)
        throw BarcodeBadData(is39 ? "Code39" : "Code93", source_);
      data += is39 ? QString::fromLatin1(qlx::barcode::Code39FullAscii[c.unicode()])
                   : qlx::barcode::Code93FullAscii(c.unicode());
    }
    return is39 ? EncodeCode39(data) : EncodeCode93(data);
  }
  case bcCode128A:
  case bcCode128B:
  case bcCode128C:
  case bcCodeEAN128A:
  case bcCodeEAN128B:
  case bcCodeEAN128C:
    return EncodeCode128();
  case bcCode93:
    return EncodeCode93(text_);
  case bcCodeMSI:
    return EncodeMSI();
  case bcCodePostNet:
    return EncodePostNet();
  case bcCodeCodabar:
    return EncodeCodabar();
  case bcCodeEAN8:
    return EncodeEAN8();
  case bcCodeEAN13:
    return EncodeEAN13();
  case bcCodeUPC_A:
    return EncodeUPC_A();
  case bcCodeUPC_E0:
  case bcCodeUPC_E1:
    return EncodeUPC_E();
  case bcCodeUPC_Supp2:
    return EncodeUPC_Supp2();
  case bcCodeUPC_Supp5:
    return EncodeUPC_Supp5();
  }
  throw Exception(QString("%1: wrong BarcodeType").arg(kBarcodeClassName));
}

// Three runs of characters share the same four widths: '0' to '3', '5' to '8' and 'A' to 'D'. '7'
// is 7 - 5 = 2 and so takes widths_[2]; '4' and '9' belong to no run and throw.
int TqlxBarcode::ElementWidth(QChar element) const {
  const char16_t c = element.unicode();
  if (c >= u'0' && c <= u'3')
    return widths_[c - u'0'];
  if (c >= u'5' && c <= u'8')
    return widths_[c - u'5'];
  if (c >= u'A' && c <= u'D')
    return widths_[c - u'A'];
  throw Exception(QString("%1: internal Error").arg(kBarcodeClassName));
}

// Throws for bad text or a wrong type just as BuildPattern does. With widths 1, 2, 3, 4 the
// pattern "061" measures 1 + 2 + 2 = 5.
int TqlxBarcode::Width() {
  const QString pattern = BuildPattern();
  int width = 0;
  for (QChar element : pattern)
    width += ElementWidth(element);
  return width;
}

QString TqlxBarcode::ApplyCheckSum(const QString &digits) const {
  return checkSumMethod_ == csmModulo10 ? AppendMod10Digit(digits) : digits;
}

// Weights run 3, 1, 3 from the last digit backwards. "123" gives 9 + 2 + 3 = 14, so 6 is appended.
QString TqlxBarcode::AppendMod10Digit(const QString &digits) {
  int sum = 0;
  int weight = 3;
  for (qsizetype i = digits.size() - 1; i >= 0; --i) {
    sum += StrToInt(QString(digits[i])) * weight;
    weight = 4 - weight;
  }
  // The outer remainder turns 10 into 0: "1234567" sums to 60 and gets the digit 0.
  return digits + QChar(u'0' + (10 - sum % 10) % 10);
}

// fmod keeps the sign, so negative angles need a full turn added: -90 becomes 270, and 450 becomes
// 90.
double TqlxBarcode::NormalAngle(double degrees) {
  const double turn = std::fmod(degrees, 360.0);
  return turn < 0 ? turn + 360 : turn;
}

// Fills with zeros on the left, "42" to length 5 giving "00042"; longer text is returned whole,
// not cut.
QString TqlxBarcode::Padded(const QString &text, int length) {
  return text.size() >= length ? text : QString(length - text.size(), u'0') + text;
}

// Indexes BCdata without a range check, so call it only once the type is known to be valid, as it
// is inside the encoders that BuildPattern reaches.
void TqlxBarcode::RaiseLength() const {
  throw Exception(QString("Invalid Text len (%1)").arg(QString::fromLatin1(BCdata[typ_].name)));
}
