// The frame editor's decisions: a working copy of the frame being edited, the
// line the colour, style and width buttons act on, and the toolbar buttons by
// their tags. The caller copies the frame in, and back only after OK, so
// Cancel leaves its frame as it was.
#pragma once

#include "report/objects/frame.h"

#include <QString>
#include <QStringList>

// The buttons' tags; the selectors answer with the chosen tags.
enum TqlxFrameEditorTag {
  feTopLine = 1,
  feBottomLine = 2,
  feLeftLine = 3,
  feRightLine = 4,
  feAllLines = 5,
  feNoFrame = 6,
  feFrameColor = 7,
  feFrameStyle = 8,
  feFrameWidth = 9,
  feShadow = 10,
  feShadowColor = 11,
  feShadowWidth = 12,
  feFrameColorChosen = 70,
  feFrameStyleChosen = 80,
  feShadowColorChosen = 110,
};

// The entries of the frame-line list, in its order.
enum TqlxFrameLineItem { fliAll, fliLeft, fliRight, fliTop, fliBottom };

class TqlxFrameEditorModel {
public:
  explicit TqlxFrameEditorModel(const TqlxFrame &frame);

  TqlxFrame &Frame() { return frame_; }
  const TqlxFrame &Frame() const { return frame_; }

  // The frame-line list's selection; Left Line at first.
  TqlxFrameLineItem CurrentItem() const { return current_; }
  void SetCurrentItem(int item);
  // The line the colour, style and width act on (the left line stands for all four).
  TqlxFrameLine *CurrentLine() const;

  // A side's toggle; All and No Frame set every side or none.
  void SetSide(TqlxFrameType side, bool on);
  void SetAllSides(bool on);
  void SetColor(TColor color);
  void SetStyle(TqlxFrameStyle style);
  // The width list's text, taken once it is a number; any other text (one
  // typed half-way) changes nothing and answers false.
  bool SetWidthText(const QString &text);
  void SetShadow(bool on) { frame_.SetDropShadow(on); }
  void SetShadowColor(TColor color) { frame_.SetShadowColor(color); }
  bool SetShadowWidthText(const QString &text);

  // What the width lists show.
  QString WidthText() const;
  QString ShadowWidthText() const;
  // The width lists' entries.
  static QStringList WidthChoices();
  static QStringList ShadowWidthChoices();

private:
  // With All current, the frame's own style, colour and width follow the
  // left line, which gives all four lines its look.
  void Unify();

  TqlxFrame frame_;
  TqlxFrameLineItem current_ = fliLeft;
};
