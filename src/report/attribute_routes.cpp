// The per-class table of attribute routes.
#include "report/attribute_routes.h"

#include <cstdint>
#include <cstring>

namespace {

// A multiplicative hash over 8-byte words: attribute names are short ASCII.
size_t NameHash(std::string_view name) {
  constexpr std::uint64_t kFactor = 0x9E3779B97F4A7C15ull;
  std::uint64_t hash = std::uint64_t(name.size()) * kFactor;
  size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, name.data() + i, 8);
    hash = (hash ^ word) * kFactor;
    hash ^= hash >> 29;
  }
  // Up to seven bytes are left, packed with the first one highest: "ab" gives 0x6162.
  std::uint64_t tail = 0;
  for (; i < name.size(); ++i)
    tail = tail << 8 | static_cast<unsigned char>(name[i]);
  hash = (hash ^ tail) * kFactor;
  // Multiplying carries bits only upwards, so the high half is folded into the low bits that
  // SlotOf keeps.
  return size_t(hash ^ (hash >> 32));
}

} // namespace

// Gives the slot that holds name, or the empty one where it belongs, so that Add can store through
// the reference. The probe ends because Add fills at most half the slots.
TqlxAttributeRoutes::TEntry *&TqlxAttributeRoutes::SlotOf(std::string_view name) {
  const size_t mask = slots_.size() - 1;
  size_t slot = NameHash(name) & mask;
  while (slots_[slot] && !SameAttributeText(slots_[slot]->name, name))
    slot = (slot + 1) & mask;
  return slots_[slot];
}

TqlxAttributeRoute &TqlxAttributeRoutes::Add(std::string_view name, TqlxAttributeRoute route) {
  if (2 * (entries_.size() + 1) > slots_.size()) {
    std::vector<TEntry *> old(slots_.size() * 2);
    old.swap(slots_);
    for (TEntry *entry : old)
      if (entry)
        SlotOf(entry->name) = entry;
  }
  // Slots and links keep this entry's address, so entries_ must not move its elements.
  TEntry &entry = entries_.emplace_back(TEntry{std::string(name), std::move(route)});
  SlotOf(name) = &entry;
  if (last_)
    last_->next = &entry;
  last_ = &entry;
  return entry.route;
}
