// TComponentLinks: free-notification partners in link order, indexed when many.
#include "platform/rtl/component_links.h"

#include <algorithm>

// An empty index means the list has no holes and a plain scan is exact; otherwise the index alone
// answers.
bool TComponentLinks::Contains(const TComponent *component) const {
  if (!positions_.empty())
    return positions_.count(component) > 0;
  return std::find(items_.begin(), items_.end(), component) != items_.end();
}

void TComponentLinks::Add(TComponent *component) {
  if (!component || Contains(component))
    return;
  items_.push_back(component);
  ++count_;
  // The 17th partner makes Compact build the index; later ones add their own position.
  if (!positions_.empty())
    positions_.emplace(component, items_.size() - 1);
  else if (items_.size() > kIndexFrom)
    Compact();
}

void TComponentLinks::Remove(const TComponent *component) {
  if (!component)
    return;
  if (positions_.empty()) {
    const auto found = std::find(items_.begin(), items_.end(), component);
    if (found == items_.end())
      return;
    items_.erase(found);
    --count_;
    return;
  }
  const auto found = positions_.find(component);
  if (found == positions_.end())
    return;
  // Erasing the slot instead would shift later partners and make their indexed positions wrong.
  items_[found->second] = nullptr;
  positions_.erase(found);
  --count_;
  DropTrailingHoles();
  // With 17 partners, unlinking the first nine leaves 9 holes against 8 partners, so the list
  // shrinks to 8 and is scanned again.
  if (items_.size() - count_ > count_)
    Compact();
}

TComponent *TComponentLinks::TakeLast() {
  DropTrailingHoles();
  if (items_.empty())
    return nullptr;
  TComponent *last = items_.back();
  Remove(last);
  return last;
}

void TComponentLinks::DropTrailingHoles() {
  while (!items_.empty() && !items_.back())
    items_.pop_back();
}

void TComponentLinks::Compact() {
  items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
  // Squeezing moved the entries, so old positions are void; at 16 or fewer the index stays empty,
  // which selects scanning.
  positions_.clear();
  if (items_.size() <= kIndexFrom)
    return;
  positions_.reserve(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i)
    positions_.emplace(items_[i], i);
}
