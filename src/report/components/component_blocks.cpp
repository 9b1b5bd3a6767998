// The memory of report objects (component.h): each thread keeps the blocks of
// the objects it frees, by size, and makes its next objects of those sizes in
// them. A rebuilt page frees a few hundred objects of a few classes and the
// next page makes the same ones again, which the general allocator serves far
// more slowly (its small per-size caches overflow at every page). Only memory
// is kept: every object is constructed and destroyed as ever.
#include "report/components/component.h"

#include "platform/rtl/sanitizers.h"

#include <array>
#include <new>
#include <vector>

namespace {

// Sizes are kept in steps of 16 bytes up to the largest report object worth
// keeping; each size keeps at most kKeptBytes, so that a thread that frees
// the objects another made (pages rebuilt ahead of an export) holds little.
constexpr std::size_t kBlockStep = 16;
constexpr std::size_t kLargestKeptBlock = 4096;
constexpr std::size_t kKeptBytes = 512 * 1024;

constexpr std::size_t SizeClassOf(std::size_t size) { return (size + kBlockStep - 1) / kBlockStep; }

struct TKeptBlocks {
  std::array<std::vector<void *>, SizeClassOf(kLargestKeptBlock) + 1> bySize;
  ~TKeptBlocks();
};

// Objects freed during the thread's exit, after its blocks went, go straight back.
thread_local bool keptBlocksGone = false;
thread_local TKeptBlocks keptBlocks;

TKeptBlocks::~TKeptBlocks() {
  keptBlocksGone = true;
  for (std::size_t sizeClass = 0; sizeClass < bySize.size(); ++sizeClass)
    for (void *block : bySize[sizeClass])
      ::operator delete(block, sizeClass * kBlockStep);
}

// The sanitizers see each object's own allocation: a kept block would hide a
// use after free from them.
constexpr bool kKeepBlocks = !kUnderMemorySanitizer;

} // namespace

void *TqlxComponent::operator new(std::size_t size) {
  if (!kKeepBlocks || size > kLargestKeptBlock)
    return ::operator new(size);
  const std::size_t sizeClass = SizeClassOf(size);
  if (!keptBlocksGone) {
    std::vector<void *> &kept = keptBlocks.bySize[sizeClass];
    if (!kept.empty()) {
      void *block = kept.back();
      kept.pop_back();
      return block;
    }
  }
  // Every block of a kept size is of the whole step, so that any object of the size fits it.
  return ::operator new(sizeClass * kBlockStep);
}

void TqlxComponent::operator delete(void *block, std::size_t size) {
  if (!kKeepBlocks || size > kLargestKeptBlock) {
    ::operator delete(block, size);
    return;
  }
  const std::size_t sizeClass = SizeClassOf(size);
  if (!keptBlocksGone) {
    std::vector<void *> &kept = keptBlocks.bySize[sizeClass];
    if (kept.size() * sizeClass * kBlockStep < kKeptBytes) {
      try {
        kept.push_back(block);
        return;
      } catch (const std::bad_alloc &) {
        // Without room to note it, the block goes back as below.
      }
    }
  }
  ::operator delete(block, sizeClass * kBlockStep);
}
