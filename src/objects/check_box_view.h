// TqlxCheckBoxView, the report object that prints a mark for a Boolean taken
// from a data field, an expression or its own Checked property. The cross and
// the check mark are drawn as shapes at the height of a character filling the
// rectangle, so they look alike on every device and in every export.
#pragma once

#include "platform/graphics/geometry.h"
#include "report/objects/view.h"

enum TqlxCheckStyle { csCross, csCheck, csLineCross, csPlus };
enum TqlxUncheckStyle { usEmpty, usCross, usLineCross, usMinus };
const TEnumInfo &GetEnumInfo(TqlxCheckStyle);
const TEnumInfo &GetEnumInfo(TqlxUncheckStyle);

class TqlxCheckBoxView : public TqlxView {
  QLX_CLASS_INFO(TqlxCheckBoxView)
public:
  explicit TqlxCheckBoxView(TComponent *owner);

  void Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  // Checked := the data field's value (Null is False), else the expression's
  // value; a value that is no Boolean raises the variant conversion error.
  void FetchData() override;
  QString ClassDescription() const override;
  // The mark of the current state, clipped to rect, on the canvas of the last PrepareCanvasRect.
  void DrawMark(const TRect &rect);

  TColor CheckColor() const { return checkColor_; }
  void SetCheckColor(TColor value) { checkColor_ = value; }
  bool Checked() const { return checked_; }
  void SetChecked(bool value) { checked_ = value; }
  TqlxCheckStyle CheckStyle() const { return checkStyle_; }
  void SetCheckStyle(TqlxCheckStyle value) { checkStyle_ = value; }
  TqlxUncheckStyle UncheckStyle() const { return uncheckStyle_; }
  void SetUncheckStyle(TqlxUncheckStyle value) { uncheckStyle_ = value; }
  const QString &Expression() const { return expression_; }
  void SetExpression(const QString &value) { expression_ = value; }

private:
  enum TMark { mNone, mCross, mCheck, mLineCross, mPlus, mMinus };
  TMark MarkOfState() const;
  void DrawGlyph(const TRect &rect, bool check);

  TColor checkColor_ = clBlack;
  bool checked_ = true;
  TqlxCheckStyle checkStyle_ = csCross;
  TqlxUncheckStyle uncheckStyle_ = usEmpty;
  QString expression_;
};
