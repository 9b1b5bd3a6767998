// The element pool: fixed-size places carved from 2 MB blocks, freed places
// chained into a list that later elements take first.
#include "report/xml/xml_item_pool.h"

#include "report/xml/xml_item.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace qlx::xml {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false; // the sanitizer watches each element on its own
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

struct TFreePlace {
  TFreePlace *next;
};

constexpr std::size_t kPlace = (sizeof(TqlxXMLItem) + alignof(std::max_align_t) - 1) /
                               alignof(std::max_align_t) * alignof(std::max_align_t);
// Blocks of one huge page: a prepared report holds millions of elements, and
// memory touched a 4 KB page at a time costs a fault per page.
constexpr std::size_t kBlockSize = std::size_t(2) << 20;
constexpr std::size_t kPlacesPerBlock = kBlockSize / kPlace;

struct TBlockFree {
  void operator()(std::byte *block) const { std::free(block); }
};
using TBlock = std::unique_ptr<std::byte[], TBlockFree>;

TBlock NewBlock() {
  void *block = std::aligned_alloc(kBlockSize, kBlockSize);
  if (!block)
    throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  madvise(block, kBlockSize, MADV_HUGEPAGE); // a hint; without huge pages the block works the same
#endif
  return TBlock(static_cast<std::byte *>(block));
}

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
      blocks_.push_back(NewBlock());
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
  std::vector<TBlock> blocks_;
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
