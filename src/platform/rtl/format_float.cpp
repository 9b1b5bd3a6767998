// FormatFloat: the platform's picture format for floats (digit placeholders,
// separators, exponents, quoted text and positive;negative;zero sections).
#include "platform/rtl/conversions.h"

#include "platform/rtl/float_digits.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using qlx::rtl::DecimalDigits;

bool IsQuote(QChar c) { return c == '"' || c == '\''; }

// Quoted text in a picture: either quote character opens it and the same one
// closes it; the quote characters themselves are never output.
class QuoteTracker {
public:
  // True when c is a quote character (consumed by the tracker).
  bool Consume(QChar c) {
    if (!IsQuote(c))
      return false;
    if (inQuote_)
      inQuote_ = c != quote_;
    else {
      inQuote_ = true;
      quote_ = c;
    }
    return true;
  }
  bool InQuote() const { return inQuote_; }

private:
  bool inQuote_ = false;
  QChar quote_;
};

// Splits the picture at ';' outside quotes; at most three sections count.
std::vector<QString> SplitSections(const QString &format) {
  std::vector<QString> sections(1);
  QuoteTracker quotes;
  for (QChar c : format) {
    if (!quotes.Consume(c) && c == ';' && !quotes.InQuote()) {
      if (sections.size() == 3)
        break;
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

// Renders one section; positions are 1-based like the placeholder arithmetic
// they come from (DecimalPos is the placeholder count before the point plus one).
class PictureWriter {
public:
  PictureWriter(const QString &section, const TFormatSettings &settings)
      : section_(section), settings_(settings) {
    Analyze();
  }

  bool IsScientific() const { return isScientific_; }
  int RequestedDigits() const { return requestedDigits_; }
  int DecimalPos() const { return decimalPos_; }

  QString Write(const DecimalDigits &digits, bool valueIsZero, bool writeMinus) {
    digits_ = digits;
    available_ = static_cast<int>(digits_.digits.size()) - 1;
    current_ = 0;
    distToDecimal_ = decimalPos_ - 1;
    padZeroes_ = 0;
    if (!isScientific_) {
      padZeroes_ = digits_.exponent - (decimalPos_ - 1);
      if (padZeroes_ >= 0)
        distToDecimal_ = digits_.exponent;
    }
    out_.clear();
    if (writeMinus)
      out_ += '-';
    int length = section_.size();
    QuoteTracker quotes;
    for (int i = 1; i <= length; ++i) {
      QChar c = At(i);
      if (quotes.Consume(c)) {
        // Quote characters are not output.
      } else if (quotes.InQuote()) {
        out_ += c;
      } else if (c == '0' || c == '#') {
        CopyDigit();
      } else if (c == '.' || c == ',') {
        // Written by the digit placeholders around them.
      } else if (c == 'e' || c == 'E') {
        out_ += c;
        if (isScientific_) {
          ++i;
          if (i <= length && (At(i) == '+' || At(i) == '-')) {
            out_ += ExponentText(At(i), valueIsZero ? 0 : digits_.exponent - decimalPos_ + 1);
            while (i < length && At(i + 1) == '0')
              ++i;
          }
        } else if (i < length) {
          ++i;
          out_ += At(i);
        }
      } else {
        out_ += c;
      }
    }
    return out_;
  }

private:
  QChar At(int position) const { return section_[position - 1]; }

  void Analyze() {
    int length = section_.size();
    QuoteTracker quotes;
    int lastDigit = 0;
    int firstDigit = INT_MAX;
    for (int i = 1; i <= length; ++i) {
      QChar c = At(i);
      if (!quotes.Consume(c) && !quotes.InQuote()) {
        if (c == '.') {
          if (decimalPos_ == 0)
            decimalPos_ = requestedDigits_ + 1;
        } else if (c == ',') {
          thousandSep_ = !settings_.ThousandSeparator.isNull();
        } else if (c == 'e' || c == 'E') {
          ++i;
          if (i < length) {
            isScientific_ = At(i) == '-' || At(i) == '+';
            if (isScientific_) {
              while (i < length && At(i + 1) == '0') {
                ++expSize_;
                ++i;
              }
            }
            if (expSize_ > 4)
              expSize_ = 4;
          }
        } else if (c == '#') {
          ++requestedDigits_;
        } else if (c == '0') {
          if (requestedDigits_ < firstDigit)
            firstDigit = requestedDigits_ + 1;
          ++requestedDigits_;
          lastDigit = requestedDigits_ + 1;
        }
      }
    }
    if (decimalPos_ == 0)
      decimalPos_ = requestedDigits_ + 1;
    lastDigit_ = std::min(0, decimalPos_ - lastDigit);
    firstDigit_ = firstDigit == INT_MAX ? 0 : std::max(0, decimalPos_ - firstDigit);
  }

  QString ExponentText(QChar sign, int exponent) const {
    QString number = QString::number(std::abs(exponent));
    number = QString(std::max(0, expSize_ - static_cast<int>(number.size())), '0') + number;
    if (exponent < 0)
      return '-' + number;
    return sign == '+' ? '+' + number : number;
  }

  // The next digit of the value, '0' past its digits while the picture still
  // asks for one, or nothing (a null char) past the last required placeholder.
  QChar GetDigit() {
    if (current_ <= available_)
      return QLatin1Char(digits_.digits[current_++]);
    if (distToDecimal_ <= lastDigit_) {
      --distToDecimal_;
      return {};
    }
    return '0';
  }

  void WriteDigit(QChar digit) {
    if (digit.isNull())
      return;
    --distToDecimal_;
    if (distToDecimal_ == -1) {
      out_ += settings_.DecimalSeparator;
      out_ += digit;
    } else {
      out_ += digit;
      if (thousandSep_ && distToDecimal_ % 3 == 0 && distToDecimal_ > 1)
        out_ += settings_.ThousandSeparator;
    }
  }

  void CopyDigit() {
    if (padZeroes_ == 0) {
      WriteDigit(GetDigit());
    } else if (padZeroes_ < 0) {
      // More integer placeholders than integer digits: '0' where required.
      ++padZeroes_;
      if (distToDecimal_ <= firstDigit_)
        WriteDigit('0');
      else
        --distToDecimal_;
    } else {
      // More integer digits than placeholders: all of them at the first one.
      while (padZeroes_ > 0) {
        WriteDigit(GetDigit());
        --padZeroes_;
      }
      WriteDigit(GetDigit());
    }
  }

  const QString &section_;
  const TFormatSettings &settings_;
  bool thousandSep_ = false;
  bool isScientific_ = false;
  int decimalPos_ = 0;
  int firstDigit_ = 0;
  int lastDigit_ = 0;
  int requestedDigits_ = 0;
  int expSize_ = 0;

  DecimalDigits digits_;
  int available_ = -1;
  int current_ = 0;
  int padZeroes_ = 0;
  int distToDecimal_ = 0;
  QString out_;
};

// The value's digits rounded half up to the placeholders after the point (or
// to the placeholder count in scientific pictures); a value that rounds to
// nothing is a zero at the point.
DecimalDigits PictureDigits(DecimalDigits d, bool valueIsZero, const PictureWriter &writer) {
  int keep = writer.IsScientific()
                 ? writer.RequestedDigits()
                 : std::min(writer.RequestedDigits() - writer.DecimalPos() + 1 + d.exponent, 18);
  qlx::rtl::RoundDigits(d, keep, false);
  if (valueIsZero) {
    d.negative = false;
    d.exponent = 0;
  }
  return d;
}

// The picture applied to a value of that sign (-1, 0 or 1) and those digits;
// general gives the text of a value the picture cannot show.
template <typename General>
QString FormatPicture(const QString &format, int sign, const DecimalDigits &digits, const TFormatSettings &settings,
                      General general) {
  std::vector<QString> sections = SplitSections(format);
  size_t index = sign > 0 ? 0 : sign < 0 ? 1 : 2;
  if (index >= sections.size() || sections[index].isEmpty())
    index = 0;
  const QString &section = sections[index];
  if (section.isEmpty())
    return general();
  PictureWriter writer(section, settings);
  DecimalDigits d = PictureDigits(digits, sign == 0, writer);
  if (d.exponent >= 18 && !writer.IsScientific())
    return general();
  return writer.Write(d, sign == 0, d.negative && index == 0);
}

} // namespace

QString FormatFloat(const QString &format, double value) {
  return FormatFloat(format, value, FormatSettings());
}

QString FormatFloat(const QString &format, double value, const TFormatSettings &settings) {
  auto general = [&] {
    return qlx::rtl::FloatToTextCore(value, ffGeneral, 15, 0, qlx::rtl::FloatSource::Extended, settings);
  };
  if (!std::isfinite(value))
    return general();
  // 17 significant digits first, so that the binary tail of a decimal half
  // rounds as that half.
  DecimalDigits d = qlx::rtl::DigitsOf(value, qlx::rtl::FloatSource::Extended);
  qlx::rtl::RoundDigits(d, 17, true);
  return FormatPicture(format, value > 0 ? 1 : value < 0 ? -1 : 0, d, settings, general);
}

QString FormatInteger(const QString &format, Int64 value) { return FormatInteger(format, value, FormatSettings()); }

QString FormatInteger(const QString &format, Int64 value, const TFormatSettings &settings) {
  auto general = [&] { return qlx::rtl::IntegerToTextCore(value, ffGeneral, 15, 0, settings); };
  const int sign = value > 0 ? 1 : value < 0 ? -1 : 0;
  return FormatPicture(format, sign, qlx::rtl::DigitsOfScaled(value, 0), settings, general);
}

QString FormatCurr(const QString &format, Currency value) { return FormatCurr(format, value, FormatSettings()); }

QString FormatCurr(const QString &format, Currency value, const TFormatSettings &settings) {
  auto general = [&] { return qlx::rtl::CurrencyToTextCore(value.scaled, ffGeneral, 15, 0, settings); };
  const int sign = value.scaled > 0 ? 1 : value.scaled < 0 ? -1 : 0;
  return FormatPicture(format, sign, qlx::rtl::DigitsOfCurrency(value.scaled), settings, general);
}
