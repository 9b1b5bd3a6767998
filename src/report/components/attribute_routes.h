// What the attribute names of template elements mean on objects of one class,
// worked out once per class and name as written, for a template that repeats
// the same few names on thousands of objects.
#pragma once

#include <QString>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class TClassInfo;
class TPropInfo;

// Equal texts, compared a word at a time with overlapping last words: cheaper
// than a library call for the few bytes of attribute names and values.
inline bool SameAttributeText(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size())
    return false;
  auto load8 = [](const char *p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
  };
  auto load4 = [](const char *p) {
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
  };
  const char *p = a.data(), *q = b.data();
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8)
      if (load8(p + i) != load8(q + i))
        return false;
    return load8(p + n - 8) == load8(q + n - 8);
  }
  if (n >= 4)
    return load4(p) == load4(q) && load4(p + n - 4) == load4(q + n - 4);
  for (size_t i = 0; i < n; ++i)
    if (p[i] != q[i])
      return false;
  return true;
}

struct TqlxAttributeRoute {
  // kPath: a dotted name ("Font.Name"); kText, kPropData, kName: the names the
  // reader treats first ("Name" only on a report); kProperty: any other name.
  enum TKind { kProperty, kPath, kText, kPropData, kName } kind = kProperty;
  // kPath: the owned sub-object before the first dot; otherwise the property
  // the value is set to when the name is not taken first. nullptr when there is
  // none or it cannot be set.
  const TPropInfo *prop = nullptr;
  // kPath: the name after the first dot, and its route on the class the
  // sub-object had the last time (the class may differ from object to object).
  std::string rest;
  const TClassInfo *restClass = nullptr;
  TqlxAttributeRoute *restRoute = nullptr;
  // The last value read through the route, as written, and what it converted
  // to: many objects share sizes, fonts and data set names. A string keeps the
  // format flag it was decoded under. Only short values are kept: long ones are
  // rarely shared, and a short one is kept without an allocation.
  struct TLastValue {
    static constexpr size_t kCapacity = 32;
    bool known = false;
    bool oldFormat = false;
    std::uint8_t size = 0;
    char text[kCapacity] = {};
    std::int64_t ordinal = 0;
    double number = 0;
    QString string;

    bool Is(std::string_view value) const { return known && SameAttributeText({text, size}, value); }
    void Remember(std::string_view value) {
      known = value.size() <= kCapacity;
      if (!known)
        return;
      // Whole words, the last one overlapping, as in SameAttributeText.
      const size_t n = value.size();
      const char *from = value.data();
      if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
          std::memcpy(text + i, from + i, 8);
        std::memcpy(text + n - 8, from + n - 8, 8);
      } else if (n >= 4) {
        std::memcpy(text, from, 4);
        std::memcpy(text + n - 4, from + n - 4, 4);
      } else {
        for (size_t i = 0; i < n; ++i)
          text[i] = from[i];
      }
      size = std::uint8_t(n);
    }
  } last;
};

// The routes of one class by name as written. Open addressing in a power-of-two
// table; before the hash, the name that followed the previous one last time is
// tried, as objects of one class mostly list their attributes in the same order.
class TqlxAttributeRoutes {
public:
  // nullptr when name has no route yet. Inline, as it answers once per
  // attribute: the name that followed the previous one last time is tried first.
  TqlxAttributeRoute *Find(std::string_view name) {
    TEntry *entry = last_ ? last_->next : nullptr;
    if (!entry || !SameAttributeText(entry->name, name)) {
      entry = SlotOf(name);
      if (!entry)
        return nullptr;
      if (last_)
        last_->next = entry;
    }
    last_ = entry;
    return &entry->route;
  }
  // Records the route of a name Find did not know.
  TqlxAttributeRoute &Add(std::string_view name, TqlxAttributeRoute route);

private:
  struct TEntry {
    std::string name;
    TqlxAttributeRoute route;
    TEntry *next = nullptr; // the entry asked for after this one last time
  };
  TEntry *&SlotOf(std::string_view name);

  std::deque<TEntry> entries_; // stable: routes refer to each other
  std::vector<TEntry *> slots_ = std::vector<TEntry *>(32);
  TEntry *last_ = nullptr;
};
