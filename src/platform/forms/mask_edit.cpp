/*
 * Lays an edit mask over a Qt line edit and translates between the parsed mask, the text the
 * widget shows and the value the program reads. SetEditMask parses the mask and gives Qt its own
 * form of it; Caption and SetCaption then walk the parsed positions beside the text, index by
 * index. With an empty mask both fall back to the plain edit.
 */
#include "platform/forms/mask_edit.h"

#include "platform/rtl/format_settings.h"
#include "platform/rtl/property_metadata.h"

#include <QLineEdit>

namespace {

// The digit classes swap: in Qt's masks '9' is the required digit and '0' the optional one.
QChar WidgetInputClass(QChar inputClass) {
  switch (inputClass.unicode()) {
  case 'L': return 'A';
  case 'l': return 'a';
  case 'A': return 'N';
  case 'a': return 'n';
  case 'C': return 'X';
  case 'c': return 'x';
  case '0': return '9';
  case '9': return '0';
  default: return '#';
  }
}

bool IsWidgetMaskCharacter(QChar c) {
  return QStringLiteral("AaNnXx90Dd#HhBb<>!\\[]{};").contains(c);
}

} // namespace

QString WidgetInputMask(const TEditMask &mask) {
  if (mask.IsEmpty())
    return {};
  // A literal '(' and three '9' inputs with the blank '_' give "(000;_"; a literal 'A' is escaped
  // to "\A".
  QString result;
  TEditMaskCase letterCase = TEditMaskCase::Keep;
  for (const TEditMaskPosition &position : mask.positions) {
    // A case mark holds for all that follows it, so one is written only where an input's case
    // differs from the last.
    if (position.input && position.letterCase != letterCase) {
      letterCase = position.letterCase;
      result += letterCase == TEditMaskCase::Upper ? '>' : letterCase == TEditMaskCase::Lower ? '<' : '!';
    }
    if (position.input) {
      result += WidgetInputClass(position.character);
    } else {
      if (IsWidgetMaskCharacter(position.character))
        result += '\\';
      result += position.character;
    }
  }
  result += ';';
  result += mask.blank;
  return result;
}

const TClassInfo &TMaskEdit::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TMaskEdit, TEdit>("TMaskEdit");
  return info;
}

TMaskEdit::TMaskEdit(TComponent *owner) : TEdit(owner) {}

QLineEdit &TMaskEdit::Edit() const { return static_cast<QLineEdit &>(Widget()); }

void TMaskEdit::SetEditMask(const QString &value) {
  // Read under the old mask, before the new mask_ changes what Caption() returns.
  const QString text = Caption();
  editMask_ = value;
  mask_ = ParseEditMask(value, FormatSettings());
  Edit().setInputMask(WidgetInputMask(mask_));
  SetCaption(text);
}

QString TMaskEdit::EditText() const { return mask_.IsEmpty() ? TEdit::Caption() : Edit().displayText(); }

QString TMaskEdit::Caption() const {
  if (mask_.IsEmpty())
    return TEdit::Caption();
  const QString shown = Edit().displayText();
  QString value;
  for (size_t i = 0; i < mask_.positions.size() && qsizetype(i) < shown.size(); ++i) {
    const TEditMaskPosition &position = mask_.positions[i];
    if (position.input)
      value += shown[qsizetype(i)] == mask_.blank ? QChar(' ') : shown[qsizetype(i)];
    else if (mask_.valueHasLiterals)
      value += position.character;
  }
  return value;
}

void TMaskEdit::SetCaption(const QString &value) {
  if (mask_.IsEmpty()) {
    TEdit::SetCaption(value);
    return;
  }
  // The widget's own setText packs characters into the next free position, so
  // a value with gaps would shift; each input position is written in place.
  const QString laid = FormatMaskText(editMask_, value, FormatSettings());
  QLineEdit &edit = Edit();
  const QString before = edit.text();
  QSignalBlocker quiet(edit);
  edit.clear();
  for (size_t i = 0; i < mask_.positions.size() && qsizetype(i) < laid.size(); ++i) {
    const QChar c = laid[qsizetype(i)];
    // A skipped space leaves the position blank, and Caption() reads a blank back as a space.
    if (!mask_.positions[i].input || c == ' ')
      continue;
    edit.setSelection(int(i), 1);
    edit.insert(QString(c));
  }
  edit.setCursorPosition(0);
  quiet.unblock();
  // One change event for the whole value, as a plain edit gives.
  if (edit.text() != before)
    emit edit.textChanged(edit.text());
}
