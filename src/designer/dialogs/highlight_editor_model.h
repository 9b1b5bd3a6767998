// The highlight dialog's decisions: the controls loaded from a text object's
// highlight, the transparent or chosen background, and what OK stores: the
// condition, a copy of the object's own font with the checked style and the
// chosen colour, and the background.
#pragma once

#include "platform/graphics/colors.h"

#include <QString>

class TqlxCustomMemoView;

class TqlxHighlightEditorModel {
public:
  explicit TqlxHighlightEditorModel(const TqlxCustomMemoView &memo);

  QString Condition;
  bool Bold = false, Italic = false, Underline = false;
  TColor FontColor = clBlack;
  TColor Background = clTransparent;

  // "Transparent" is checked while the background is transparent; the
  // background's colour button takes clicks only with "Other".
  bool Transparent() const { return !other_; }
  void ChooseTransparent();
  void ChooseOther() { other_ = true; }
  bool BackgroundButtonEnabled() const { return other_; }

  // OK: the text object's highlight takes the controls.
  void Store(TqlxCustomMemoView &memo) const;

private:
  bool other_ = false;
};
