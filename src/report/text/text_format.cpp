// Display formats, highlights and the formatting of values by a display format.
#include "report/text/text_format.h"

#include "platform/rtl/conversions.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format.h"
#include "platform/rtl/property_metadata.h"

// The unnamed parameter only selects this overload by its type.
const TEnumInfo &GetEnumInfo(TqlxFormatKind) {
  static const TEnumInfo info("TqlxFormatKind", {"fkText", "fkNumeric", "fkDateTime", "fkBoolean"});
  return info;
}

// --- TqlxFormat -------------------------------------------------------------------

const TClassInfo &TqlxFormat::StaticClassInfo() {
  using T = TqlxFormat;
  // A Default belongs to the Property written just before it, so a new property must not be put
  // between the two.
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TqlxFormat")
                                     .Property("DecimalSeparator", &T::DecimalSeparator, &T::SetDecimalSeparator)
                                     .Property("ThousandSeparator", &T::ThousandSeparator, &T::SetThousandSeparator)
                                     .Property("FormatStr", &T::FormatStr, &T::SetFormatStr)
                                     .Property("Kind", &T::Kind, &T::SetKind)
                                     .Default(fkText);
  return info;
}

// A source of another class, or a null one, fails the cast and is left to the base class.
void TqlxFormat::Assign(TPersistent *source) {
  auto *other = dynamic_cast<TqlxFormat *>(source);
  if (!other)
    return TPersistent::Assign(source);
  decimalSeparator_ = other->decimalSeparator_;
  thousandSeparator_ = other->thousandSeparator_;
  formatStr_ = other->formatStr_;
  kind_ = other->kind_;
}

// --- TqlxHighlight ----------------------------------------------------------------

const TClassInfo &TqlxHighlight::StaticClassInfo() {
  using T = TqlxHighlight;
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TqlxHighlight")
                                     .Property("Active", &T::Active, &T::SetActive)
                                     .Default(false)
                                     .Property("Font", &T::Font, &T::SetFont)
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .TypeName("TColor")
                                     .Default(clTransparent)
                                     .Property("Condition", &T::Condition, &T::SetCondition);
  return info;
}

TqlxHighlight::TqlxHighlight() {
  font_.SetName(QStringLiteral("Arial"));
  font_.SetSize(10);
  font_.SetColor(clRed);
}

TqlxHighlight::~TqlxHighlight() = default;

// Copies the font's contents through its own Assign, so the two highlights do not share a font.
// Active is not copied: the target keeps its own state.
void TqlxHighlight::Assign(TPersistent *source) {
  auto *other = dynamic_cast<TqlxHighlight *>(source);
  if (!other)
    return TPersistent::Assign(source);
  font_.Assign(&other->font_);
  color_ = other->color_;
  condition_ = other->condition_;
}

// --- Formatting ---------------------------------------------------------------------

QChar FormatDirectiveType(const QString &picture) {
  // Finds the letter of the first real directive: in "100%% %2.2f" the "%%" is skipped as a
  // literal percent sign, then "2.2" is passed over and "f" is returned. A picture without a
  // directive, or one that ends before the letter, gives a null QChar.
  qsizetype i = 0;
  const qsizetype length = picture.size();
  while ((i = picture.indexOf('%', i)) >= 0) {
    ++i;
    if (i < length && picture[i] == '%') {
      ++i;
      continue;
    }
    // [index:] [-] [width] [.precision], each number possibly "*".
    while (i < length && (picture[i].isDigit() || picture[i] == '*' || picture[i] == ':' || picture[i] == '-' ||
                          picture[i] == '.'))
      ++i;
    return i < length ? picture[i].toLower() : QChar();
  }
  return QChar();
}

namespace {

// Chooses the conversion by the picture and the value's type, so that a value passes through a
// double only where no exact route applies, then puts in the format's own decimal separator.
QString FormatNumber(const Variant &value, const TqlxFormat &format) {
  const QString &picture = format.FormatStr();
  // A currency amount (a decimal field's value) keeps its exact decimals: as a
  // double, 2.675 would lie below its half and print 2.67.
  const bool currency = value.VarType() == varCurrency;
  // A 64-bit integer past a double's 2^53 keeps its last digits.
  constexpr Int64 exactInDouble = Int64(1) << 53;
  // The limit is 9007199254740992; one more than that has no double of its own and would print
  // with a changed last digit.
  const bool wideInteger =
      value.VarType() == varInt64 && (value.ToInt64() > exactInDouble || value.ToInt64() < -exactInDouble);
  QString text;
  // A "#" marks a digit picture such as "#,##0.00"; any other picture is treated as a Format
  // string with a "%" directive.
  if (picture.contains('#')) {
    text = currency      ? FormatCurr(picture, Currency{value.ToCurrency()})
           : wideInteger ? FormatInteger(picture, value.ToInt64())
                         : FormatFloat(picture, value.ToDouble());
  } else {
    const QChar type = FormatDirectiveType(picture);
    // Integer directives need an integer argument, so this test comes before the currency and
    // double cases.
    if (type == 'd' || type == 'u')
      text = Format(picture, {TVarRec(value.ToInt64())});
    else if (currency)
      text = Format(picture, {TVarRec(Currency{value.ToCurrency()})});
    else if (wideInteger)
      text = Format(picture, {TVarRec::ExtendedInteger(value.ToInt64())});
    else
      text = Format(picture, {TVarRec(value.ToDouble())});
  }
  // The replacement runs on the finished text because the calls above format with the system
  // separator. An empty or longer DecimalSeparator leaves the text as it is.
  const QString &separator = format.DecimalSeparator();
  const QChar systemSeparator = FormatSettings().DecimalSeparator;
  if (separator.size() == 1 && separator[0] != systemSeparator)
    text.replace(systemSeparator, separator[0]);
  return text;
}

// The picture holds the false text, a comma and the true text: "No,Yes" gives "Yes" for true and
// "No" for false. Without a comma, indexOf returns -1, so true shows the whole picture and false
// shows nothing.
QString FormatBoolean(const Variant &value, const QString &picture) {
  const qsizetype comma = picture.indexOf(',');
  return value.ToBool() ? picture.mid(comma + 1) : picture.left(std::max<qsizetype>(comma, 0));
}

} // namespace

// Null gives an empty text whatever the kind. Otherwise valueText, the caller's ready text, is the
// result for fkText and the fallback when a conversion throws.
QString FormatByDisplayFormat(const Variant &value, const TqlxFormat &format, const QString &valueText) {
  if (value.IsNull())
    return QString();
  try {
    switch (format.Kind()) {
    case fkNumeric:
      return FormatNumber(value, format);
    case fkDateTime:
      return FormatDateTime(format.FormatStr(), value.ToDate());
    case fkBoolean:
      return FormatBoolean(value, format.FormatStr());
    case fkText:
      break;
    }
  } catch (const std::exception &) {
    // A value the picture cannot take is shown as it is.
  }
  return valueText;
}

// Cuts a format written after an expression: "Total #n%2,2f" leaves "Total" in expression and sets
// fkNumeric, the separator "," and the picture "%2.2f". When false is returned, neither argument
// has been changed.
bool SplitInlineFormat(QString &expression, TqlxFormat &format) {
  const qsizetype at = expression.indexOf(QLatin1String(" #"));
  if (at < 0)
    return false;
  QString picture = expression.mid(at + 2);
  // A ")" after the mark means that " #" stands inside parentheses, as in "Fmt(x #n)", so it is
  // not a trailing format.
  if (picture.contains(')'))
    return false;
  expression.truncate(at);
  const QChar kind = picture.isEmpty() ? QChar() : picture[0].toLower();
  if (kind == 'n') {
    format.SetKind(fkNumeric);
    // The character written becomes the output separator, while the picture itself gets "." in its
    // place, the form Format expects before a precision. If several occur, the last one sets the
    // separator.
    for (QChar &c : picture) {
      if (c == ',' || c == '-' || c == '.') {
        format.SetDecimalSeparator(QString(c));
        c = '.';
      }
    }
  } else if (kind == 'd' || kind == 't') {
    format.SetKind(fkDateTime);
  } else if (kind == 'b') {
    format.SetKind(fkBoolean);
  }
  // Drops the kind letter, so "ddd.mm" is stored as "dd.mm", and keeps at most 255 characters. An
  // unknown first letter is dropped too, with Kind left as it was.
  format.SetFormatStr(picture.mid(1, 255));
  return true;
}
