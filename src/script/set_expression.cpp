// Set constructors and the membership test of sets with ranges.
#include "script/set_expression.h"

// Keeps element expressions in source order, with null pointers as range markers. Both ReadValue
// and Contains evaluate them afresh on each call; Contains stops at the first match, leaving later
// elements unevaluated.
TvnSetExpression::TvnSetExpression() : TvnCustomVariable(AnsiString(), AnsiString(), fvtVariant) {}

TvnSetExpression::~TvnSetExpression() = default;

void TvnSetExpression::AddElement(std::unique_ptr<TvnCustomExpression> element) {
  elements_.push_back(std::move(element));
}

Variant TvnSetExpression::ReadValue() {
  std::vector<Variant> values;
  values.reserve(elements_.size());
  for (const auto &element : elements_)
    values.push_back(element ? element->ReadValue() : Variant::Null());
  return VarArrayOf(values);
}

bool TvnSetExpression::Contains(const Variant &value) {
  const std::size_t count = elements_.size();
  std::size_t i = 0;
  while (i < count) {
    if (!elements_[i]) { // a marker without a low element before it
      ++i;
      continue;
    }
    // With 1, marker, 5 at i = 0, this tests 1 <= value <= 5 and moves i to 3. A trailing marker
    // makes no range: its low element is compared alone.
    if (i + 2 < count && !elements_[i + 1] && elements_[i + 2]) {
      const Variant low = elements_[i]->ReadValue();
      const Variant high = elements_[i + 2]->ReadValue();
      if (VarLessOrEqual(low, value) && VarLessOrEqual(value, high))
        return true;
      i += 3;
    } else {
      if (VarEquals(value, elements_[i]->ReadValue()))
        return true;
      ++i;
    }
  }
  return false;
}
