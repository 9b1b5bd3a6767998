// TNameIndex: linear probing, removal by shifting the following entries back.
#include "platform/rtl/name_index.h"

#include "platform/rtl/classes.h"
#include "platform/rtl/string_utils.h"

namespace {

// Room for count entries at three quarters' load at most.
size_t CapacityFor(qsizetype count) {
  size_t capacity = 16;
  while (capacity / 4 * 3 < size_t(count))
    capacity *= 2;
  return capacity;
}

} // namespace

size_t TNameIndex::SlotOf(const QString &name, size_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot &slot = slots_[i];
    if (!slot.component || (slot.hash == hash && SameText(slot.component->Name(), name)))
      return i;
  }
}

size_t TNameIndex::Locate(const QString &name, size_t &hash) const {
  if (Remembers(name)) {
    hash = last_->hash;
    return last_->slot;
  }
  hash = FoldedHash(name);
  const size_t slot = SlotOf(name, hash);
  if (last_ && name.data_ptr().isMutable())
    *last_ = {name, hash, slot, true};
  return slot;
}

TComponent *TNameIndex::FindAnew(const QString &name) const {
  if (size_ == 0)
    return nullptr;
  size_t hash;
  return slots_[Locate(name, hash)].component;
}

TComponent *TNameIndex::Insert(TComponent *component) {
  Reserve(size_ + 1);
  const QString &name = component->Name();
  size_t hash;
  const size_t at = Locate(name, hash);
  Slot &slot = slots_[at];
  if (slot.component)
    return slot.component;
  slot = {hash, component};
  ++size_;
  // Another name remembered as ending its probe here now ends it elsewhere.
  if (last_->slot == at && !Remembers(name))
    last_->valid = false;
  return nullptr;
}

TComponent *TNameIndex::Erase(const QString &name, const TComponent *component) {
  if (size_ == 0)
    return nullptr;
  size_t hash;
  size_t hole = Locate(name, hash);
  TComponent *held = slots_[hole].component;
  if (held != component)
    return held;
  // Each following entry of the run moves into the hole when the hole lies
  // between its home slot and where it is, so no probe sequence is broken.
  const size_t mask = slots_.size() - 1;
  for (size_t i = (hole + 1) & mask; slots_[i].component; i = (i + 1) & mask) {
    const size_t home = slots_[i].hash & mask;
    if (((i - home) & mask) >= ((i - hole) & mask)) {
      slots_[hole] = slots_[i];
      hole = i;
    }
  }
  slots_[hole] = {};
  --size_;
  last_->valid = false;
  return held;
}

void TNameIndex::Reserve(qsizetype count) {
  if (size_t(count) > slots_.size() / 4 * 3)
    Rehash(CapacityFor(count));
}

void TNameIndex::Rehash(size_t capacity) {
  if (!last_)
    last_ = std::make_unique<Memo>();
  last_->valid = false;
  std::vector<Slot> old(capacity);
  old.swap(slots_);
  const size_t mask = capacity - 1;
  for (const Slot &slot : old)
    if (slot.component) {
      size_t i = slot.hash & mask;
      while (slots_[i].component)
        i = (i + 1) & mask;
      slots_[i] = slot;
    }
}
