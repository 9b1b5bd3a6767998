// The per-class table of attribute routes.
#include "report/attribute_routes.h"

#include <cstdint>
#include <cstring>

namespace {

std::uint64_t Load8(const char *p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

std::uint32_t Load4(const char *p) {
  std::uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}

// Equal names, compared a word at a time with overlapping last words: cheaper
// than a library call for the few bytes of an attribute name.
bool SameName(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size())
    return false;
  const char *p = a.data(), *q = b.data();
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8)
      if (Load8(p + i) != Load8(q + i))
        return false;
    return Load8(p + n - 8) == Load8(q + n - 8);
  }
  if (n >= 4)
    return Load4(p) == Load4(q) && Load4(p + n - 4) == Load4(q + n - 4);
  for (size_t i = 0; i < n; ++i)
    if (p[i] != q[i])
      return false;
  return true;
}

// A multiplicative hash over 8-byte words: attribute names are short ASCII.
size_t NameHash(std::string_view name) {
  constexpr std::uint64_t kFactor = 0x9E3779B97F4A7C15ull;
  std::uint64_t hash = std::uint64_t(name.size()) * kFactor;
  size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {
    hash = (hash ^ Load8(name.data() + i)) * kFactor;
    hash ^= hash >> 29;
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, name.data() + i, name.size() - i);
  hash = (hash ^ tail) * kFactor;
  return size_t(hash ^ (hash >> 32));
}

} // namespace

TqlxAttributeRoutes::TEntry *&TqlxAttributeRoutes::SlotOf(std::string_view name) {
  const size_t mask = slots_.size() - 1;
  size_t slot = NameHash(name) & mask;
  while (slots_[slot] && !SameName(slots_[slot]->name, name))
    slot = (slot + 1) & mask;
  return slots_[slot];
}

void TqlxAttributeRoutes::Follow(TEntry *entry) {
  if (last_)
    last_->next = entry;
  last_ = entry;
}

TqlxAttributeRoute *TqlxAttributeRoutes::Find(std::string_view name) {
  if (last_ && last_->next && SameName(last_->next->name, name)) {
    last_ = last_->next;
    return &last_->route;
  }
  TEntry *entry = SlotOf(name);
  if (!entry)
    return nullptr;
  Follow(entry);
  return &entry->route;
}

TqlxAttributeRoute &TqlxAttributeRoutes::Add(std::string_view name, TqlxAttributeRoute route) {
  if (2 * (entries_.size() + 1) > slots_.size()) {
    std::vector<TEntry *> old(slots_.size() * 2);
    old.swap(slots_);
    for (TEntry *entry : old)
      if (entry)
        SlotOf(entry->name) = entry;
  }
  TEntry &entry = entries_.emplace_back(TEntry{std::string(name), std::move(route)});
  SlotOf(name) = &entry;
  Follow(&entry);
  return entry.route;
}
