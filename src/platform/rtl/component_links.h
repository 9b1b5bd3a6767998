// The free-notification partners of a component, in the order they linked.
//
// A data set may have the text objects of a whole template as partners, so
// linking, the duplicate check and unlinking must not cost a scan of the list:
// a list beyond a few entries keeps an index of positions, and an unlinked
// partner leaves a hole that is squeezed out once holes outnumber partners.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

class TComponent;

class TComponentLinks {
public:
  bool Empty() const { return count_ == 0; }
  int Count() const { return int(count_); }
  bool Contains(const TComponent *component) const;
  // Appends component; nothing when it is already there.
  void Add(TComponent *component);
  // Nothing when component is not there.
  void Remove(const TComponent *component);
  // Removes and answers the partner that linked last; nullptr when empty.
  TComponent *TakeLast();

private:
  static constexpr std::size_t kIndexFrom = 16;

  void DropTrailingHoles();
  // Squeezes the holes out and rebuilds the index.
  void Compact();

  std::vector<TComponent *> items_; // nullptr: the hole of an unlinked partner
  std::unordered_map<const TComponent *, std::size_t> positions_; // filled beyond kIndexFrom entries
  std::size_t count_ = 0;
};
