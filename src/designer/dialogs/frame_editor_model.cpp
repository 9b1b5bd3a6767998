/*
 * Edits a private copy of a frame through one current line. The colour, style and width setters
 * write to the line CurrentLine returns and then call Unify, which spreads the left line's look
 * over the frame when all lines are selected and otherwise does nothing. Sides and shadow belong
 * to the frame itself and do not depend on the current line.
 */
#include "designer/dialogs/frame_editor_model.h"

#include "platform/rtl/conversions.h"
#include "report/text/number_text.h"

TqlxFrameEditorModel::TqlxFrameEditorModel(const TqlxFrame &frame) {
  frame_.Assign(const_cast<TqlxFrame *>(&frame));
}

void TqlxFrameEditorModel::SetCurrentItem(int item) {
  current_ = item >= fliAll && item <= fliBottom ? TqlxFrameLineItem(item) : fliLeft;
  // Choosing "all" changes the frame at once: the other lines take the left line's look before any
  // button is pressed.
  Unify();
}

TqlxFrameLine *TqlxFrameEditorModel::CurrentLine() const {
  switch (current_) {
  case fliRight: return frame_.RightLine();
  case fliTop: return frame_.TopLine();
  case fliBottom: return frame_.BottomLine();
  // Covers fliAll as well as fliLeft, which is why Unify can take the left line as its source.
  default: return frame_.LeftLine();
  }
}

void TqlxFrameEditorModel::Unify() {
  if (current_ != fliAll)
    return;
  // The reference points into frame_, so all three values are read before the setters below write
  // to the frame.
  const TqlxFrameLine &left = *frame_.LeftLine();
  const TColor color = left.Color();
  const TqlxFrameStyle style = left.Style();
  const double width = left.Width();
  frame_.SetStyle(style);
  frame_.SetColor(color);
  frame_.SetWidth(width);
}

void TqlxFrameEditorModel::SetSide(TqlxFrameType side, bool on) {
  TqlxFrameTypes typ = frame_.Typ();
  if (on)
    typ.Include(side);
  else
    typ.Exclude(side);
  frame_.SetTyp(typ);
}

void TqlxFrameEditorModel::SetAllSides(bool on) {
  frame_.SetTyp(on ? TqlxFrameTypes{ftLeft, ftRight, ftTop, ftBottom} : TqlxFrameTypes{});
  Unify();
}

void TqlxFrameEditorModel::SetColor(TColor color) {
  CurrentLine()->SetColor(color);
  Unify();
}

void TqlxFrameEditorModel::SetStyle(TqlxFrameStyle style) {
  CurrentLine()->SetStyle(style);
  Unify();
}

bool TqlxFrameEditorModel::SetWidthText(const QString &text) {
  if (!IsFloatText(text))
    return false;
  CurrentLine()->SetWidth(StrToFloatAny(text));
  Unify();
  return true;
}

bool TqlxFrameEditorModel::SetShadowWidthText(const QString &text) {
  if (!IsFloatText(text))
    return false;
  frame_.SetShadowWidth(StrToFloatAny(text));
  return true;
}

QString TqlxFrameEditorModel::WidthText() const { return FloatToStr(CurrentLine()->Width()); }

QString TqlxFrameEditorModel::ShadowWidthText() const { return FloatToStr(frame_.ShadowWidth()); }

QStringList TqlxFrameEditorModel::WidthChoices() {
  // The comma entries rely on SetWidthText parsing with StrToFloatAny, which takes either decimal
  // separator.
  QStringList choices = {"0,1", "0,5", "1", "1,5"};
  for (int width = 2; width <= 10; ++width)
    choices << QString::number(width);
  return choices;
}

QStringList TqlxFrameEditorModel::ShadowWidthChoices() {
  QStringList choices;
  for (int width = 1; width <= 10; ++width)
    choices << QString::number(width);
  return choices;
}
