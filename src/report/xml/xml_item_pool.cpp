// The element pool: fixed-size places carved from 64 KB blocks, freed places
// chained into a list that later elements take first.
#include "report/xml/xml_item_pool.h"

#include "platform/rtl/sanitizers.h"
#include "report/xml/xml_item.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace qlx::xml {
namespace {

// A sanitizer watches each element on its own.
constexpr bool kPooled = !kUnderMemorySanitizer;

struct TFreePlace {
  TFreePlace *next;
};

constexpr std::size_t kPlace = (sizeof(TqlxXMLItem) + alignof(std::max_align_t) - 1) /
                               alignof(std::max_align_t) * alignof(std::max_align_t);
constexpr std::size_t kPlacesPerBlock = 65536 / kPlace;

class TElementPool {
public:
  void *Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (free_) {
      TFreePlace *place = free_;
      free_ = place->next;
      return place;
    }
    if (used_ == kPlacesPerBlock || blocks_.empty()) {
      // Left uninitialised: each place is written when an element is made in it.
      blocks_.emplace_back(new std::byte[kPlace * kPlacesPerBlock]);
      used_ = 0;
    }
    return blocks_.back().get() + kPlace * used_++;
  }
  void Give(void *place) noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    free_ = ::new (place) TFreePlace{free_};
  }

private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::size_t used_ = 0;
  TFreePlace *free_ = nullptr;
};

TElementPool &Pool() {
  // Never destroyed: elements held by other static objects may be freed late.
  static TElementPool *pool = new TElementPool;
  return *pool;
}

} // namespace

void *AllocateElement(std::size_t size) {
  if (!kPooled || size != sizeof(TqlxXMLItem))
    return ::operator new(size);
  return Pool().Take();
}

void FreeElement(void *place, std::size_t size) noexcept {
  if (!place)
    return;
  if (!kPooled || size != sizeof(TqlxXMLItem)) {
    ::operator delete(place);
    return;
  }
  Pool().Give(place);
}

} // namespace qlx::xml
