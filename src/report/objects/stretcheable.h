// TqlxStretcheable: a view that can grow with its content and be split across
// pages; the engine reads StretchMode and keeps two values of its own here
// while it splits a band.
#pragma once

#include "report/objects/view.h"

enum TqlxStretchMode { smDontStretch, smActualHeight, smMaxHeight };
const TEnumInfo &GetEnumInfo(TqlxStretchMode);

class TqlxStretcheable : public TqlxView {
  QLX_CLASS_INFO(TqlxStretcheable)
public:
  using TqlxView::TqlxView;

  // The height the object needs for its content; the base: Height.
  virtual double CalcHeight() { return Height(); }
  // Lays out the next piece of a split object into the current bounds and
  // returns the height left free at its bottom; the base: 0.
  virtual double DrawPart() { return 0; }
  // As DrawPart, but the piece takes the next line even when that line is
  // taller than the bounds (taller than a whole page): the answer is then
  // below 0, by as much as the line overruns the bounds. The base: DrawPart.
  virtual double DrawPartAtLeastOneLine() { return DrawPart(); }
  // Whether content is left for pieces after the last one drawn; the base:
  // false.
  virtual bool HasPartsLeft() const { return false; }
  // The height in which the next DrawPart lays out all the content left, so
  // that a last piece can be given room for all of it; the base: 0.
  virtual double PartsLeftHeight() { return 0; }
  // Starts splitting; the base does nothing.
  virtual void InitPart() {}

  TqlxStretchMode StretchMode() const { return stretchMode_; }
  void SetStretchMode(TqlxStretchMode value) { stretchMode_ = value; }

  // Run-time values of band splitting, never stored: the height still to be
  // output and the top before the current piece.
  double SavedHeight() const { return savedHeight_; }
  void SetSavedHeight(double value) { savedHeight_ = value; }
  double SavedTop() const { return savedTop_; }
  void SetSavedTop(double value) { savedTop_ = value; }

private:
  TqlxStretchMode stretchMode_ = smDontStretch;
  double savedHeight_ = 0, savedTop_ = 0;
};
