// Locale-independent number text over the platform's conversions.
#include "report/text/number_text.h"

#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_settings.h"

#include <algorithm>
#include <cmath>

namespace {

// Every parser here passes its text through this helper, which drops blanks and maps both "," and
// "." to the current decimal separator. With "," as the separator, "1 234.5" becomes "1234,5".
QString WithLocaleSeparator(const QString &text) {
  const QChar separator = FormatSettings().DecimalSeparator;
  QString result;
  result.reserve(text.size());
  for (QChar c : text) {
    if (c == ' ')
      continue;
    result += (c == ',' || c == '.') ? separator : c;
  }
  return result;
}

} // namespace

double StrToFloatAny(const QString &text) {
  double value = 0;
  if (!TryStrToFloat(WithLocaleSeparator(text), value))
    throw EConvertError(QString("'%1' is not a valid floating point value").arg(text));
  return value;
}

bool IsFloatText(const QString &text) {
  double value = 0;
  return TryStrToFloatAny(text, value);
}

bool TryStrToFloatAny(const QString &text, double &value) { return TryStrToFloat(WithLocaleSeparator(text), value); }

// Comparing with the truncated value picks the form: 2.5 gives two decimals ("2.50" with a point
// as separator), while 3.0 goes to FloatToStr and gives "3".
QString FloatToStrShort(double value) {
  if (value != std::trunc(value))
    return Format("%2.2f", {value});
  return FloatToStr(value);
}

QString FloatToFixedText(int decimals, QChar separator, double value) {
  // The separator is set in a local copy, so the settings other code formats with stay untouched.
  TFormatSettings settings = FormatSettings();
  settings.DecimalSeparator = separator;
  // The "*" takes the precision from the first argument; a negative count is treated as 0.
  return Format("%.*f", {std::max(decimals, 0), value}, settings);
}
