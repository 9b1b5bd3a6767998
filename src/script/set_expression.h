// TvnSetExpression, the set constructor of case labels and of the "in"
// operator: element expressions, where an empty entry between two elements
// makes them a range.
#pragma once

#include "script/designator.h"

#include <memory>
#include <vector>

class TvnSetExpression : public TvnCustomVariable {
public:
  TvnSetExpression();
  ~TvnSetExpression() override;

  // A variant array of the element values, Null for each range marker.
  Variant ReadValue() override;

  // An element expression, or nullptr for a range marker.
  void AddElement(std::unique_ptr<TvnCustomExpression> element);
  void AddRangeMarker() { AddElement(nullptr); }
  int Count() const { return int(elements_.size()); }

  // True when value equals an element or lies within a range (low <= value <= high).
  bool Contains(const Variant &value);

private:
  std::vector<std::unique_ptr<TvnCustomExpression>> elements_;
};
