// The display format and the highlight of text objects, and the formatting of
// values by a display format: numbers through a float picture or a %-directive,
// dates through a date-time picture, Booleans through a pair of texts.
#pragma once

#include "platform/graphics/colors.h"
#include "platform/graphics/graphics_objects.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/variant.h"

#include <QString>
#include <memory>

enum TqlxFormatKind { fkText, fkNumeric, fkDateTime, fkBoolean };
const TEnumInfo &GetEnumInfo(TqlxFormatKind);

class TqlxFormat : public TPersistent {
  QLX_CLASS_INFO(TqlxFormat)
public:
  // Copies the four properties of another format.
  void Assign(TPersistent *source) override;

  const QString &DecimalSeparator() const { return decimalSeparator_; }
  void SetDecimalSeparator(const QString &value) { decimalSeparator_ = value; }
  // Kept and copied; formatting does not use it.
  const QString &ThousandSeparator() const { return thousandSeparator_; }
  void SetThousandSeparator(const QString &value) { thousandSeparator_ = value; }
  const QString &FormatStr() const { return formatStr_; }
  void SetFormatStr(const QString &value) { formatStr_ = value; }
  TqlxFormatKind Kind() const { return kind_; }
  void SetKind(TqlxFormatKind value) { kind_ = value; }

private:
  QString decimalSeparator_, thousandSeparator_, formatStr_;
  TqlxFormatKind kind_ = fkText;
};

// A condition under which a text object takes another font and fill.
class TqlxHighlight : public TPersistent {
  QLX_CLASS_INFO(TqlxHighlight)
public:
  // Font "Arial", 10 points, red; no fill; no condition.
  TqlxHighlight();
  ~TqlxHighlight() override;

  // Copies Font, Color and Condition of another highlight (not Active).
  void Assign(TPersistent *source) override;

  // Set at run time from Condition.
  bool Active() const { return active_; }
  void SetActive(bool value) { active_ = value; }
  TFont *Font() const { return const_cast<TFont *>(&font_); }
  void SetFont(TFont *value) { font_.Assign(value); }
  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }
  const QString &Condition() const { return condition_; }
  void SetCondition(const QString &value) { condition_ = value; }

private:
  bool active_ = false;
  TFont font_;
  TColor color_ = clTransparent;
  QString condition_;
};

// The conversion character of the first %-directive of a picture ("%%" is no
// directive); a null character when the picture has none.
QChar FormatDirectiveType(const QString &picture);

// value formatted by format: Null gives empty text; fkText and every value the
// format cannot take give valueText (the value's own text, as the caller shows
// it). Numeric pictures with "#" are float pictures; otherwise the picture is
// a %-directive, given the value as an integer when its conversion character
// is d or u and as a float otherwise (a currency amount with its exact
// decimals, so that a half in them rounds up). A one-character DecimalSeparator other
// than the settings' replaces the settings' separator in numeric results.
QString FormatByDisplayFormat(const Variant &value, const TqlxFormat &format, const QString &valueText);

// Splits an expression of a text "expression #fpicture" into the expression
// and its inline format: f is "N"/"n" numeric (its ",", "-" and "." become "."
// and the last of them the decimal separator), "D"/"d"/"T"/"t" date-time,
// "B"/"b" Boolean, anything else text. No inline format when there is no " #"
// or a ")" follows it (the " #" is then part of the expression). Answers
// whether an inline format was found.
bool SplitInlineFormat(QString &expression, TqlxFormat &format);
