// The per-class table of attribute routes.
#include "report/components/attribute_routes.h"

#include <cstdint>
#include <cstring>

namespace {

// A multiplicative hash over 8-byte words, the last one overlapping: attribute
// names are short ASCII.
size_t NameHash(std::string_view name) {
  constexpr std::uint64_t kFactor = 0x9E3779B97F4A7C15ull;
  const size_t n = name.size();
  const char *p = name.data();
  std::uint64_t hash = std::uint64_t(n) * kFactor;
  auto mix = [&](std::uint64_t word) {
    hash = (hash ^ word) * kFactor;
    hash ^= hash >> 29;
  };
  auto load = [](const char *from, auto word) {
    std::memcpy(&word, from, sizeof word);
    return std::uint64_t(word);
  };
  if (n >= 8) {
    // Stops short of the last eight bytes, which are mixed after the loop: a 12-byte name mixes
    // the words at 0 and 4, a 16-byte one those at 0 and 8.
    for (size_t i = 0; i + 8 < n; i += 8)
      mix(load(p + i, std::uint64_t()));
    mix(load(p + n - 8, std::uint64_t()));
  } else if (n >= 4) {
    // Four to seven bytes fit one word without a loop: "Width" combines "Widt" and "idth".
    mix(load(p, std::uint32_t()) << 32 | load(p + n - 4, std::uint32_t()));
  } else {
    std::uint64_t word = 0;
    for (size_t i = 0; i < n; ++i)
      word = word << 8 | static_cast<unsigned char>(p[i]);
    mix(word);
  }
  return size_t(hash ^ (hash >> 32));
}

} // namespace

TqlxAttributeRoutes::TEntry *&TqlxAttributeRoutes::SlotOf(std::string_view name) {
  const size_t mask = slots_.size() - 1;
  size_t slot = NameHash(name) & mask;
  while (slots_[slot] && !SameAttributeText(slots_[slot]->name, name))
    slot = (slot + 1) & mask;
  return slots_[slot];
}

// name must not be in the table yet, or its slot would be redirected to a second entry.
TqlxAttributeRoute &TqlxAttributeRoutes::Add(std::string_view name, TqlxAttributeRoute route) {
  // Counts the name being added: 32 slots hold 16 names, and the 17th doubles the table to 64. The
  // mask in SlotOf needs a power of two, which doubling keeps.
  if (2 * (entries_.size() + 1) > slots_.size()) {
    std::vector<TEntry *> old(slots_.size() * 2);
    old.swap(slots_);
    for (TEntry *entry : old)
      if (entry)
        SlotOf(entry->name) = entry;
  }
  TEntry &entry = entries_.emplace_back(TEntry{std::string(name), std::move(route)});
  SlotOf(name) = &entry;
  // Find tries this link first the next time the same name precedes.
  if (last_)
    last_->next = &entry;
  last_ = &entry;
  return entry.route;
}
