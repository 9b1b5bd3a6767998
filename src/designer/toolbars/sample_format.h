// TSampleFormat: the look of the last formatted text object, which the next
// text object inserted takes: colour, font (not on a dot-matrix text), frame,
// alignments, right-to-left reading and the parent-font flag.
#pragma once

#include <memory>

class TqlxCustomMemoView;
class TqlxMemoView;

class TSampleFormat {
public:
  // The sample starts as a new text object in the designer component's
  // default font, reading right to left and following its parent's font as
  // the component says.
  TSampleFormat();
  ~TSampleFormat();
  void ApplyTo(TqlxCustomMemoView &memo) const;
  void TakeFrom(const TqlxCustomMemoView &memo);
  const TqlxMemoView &Sample() const { return *sample_; }

private:
  static void Copy(const TqlxCustomMemoView &from, TqlxCustomMemoView &to);
  std::unique_ptr<TqlxMemoView> sample_;
};
