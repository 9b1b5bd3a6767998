// The worker threads that rebuild pages ahead of an export.
#include "engine/prepared/pages_rebuilt_ahead.h"

#include "report/objects/report_page.h"

#include <algorithm>

namespace {

// More rebuilding threads than this gain nothing: the exporting thread, which
// lays out and writes each page, is then the slower side.
constexpr int kMostRebuildWorkers = 4;

} // namespace

TqlxPagesRebuiltAhead::TqlxPagesRebuiltAhead(std::vector<int> indexes, int workers, int window, TRebuild rebuild)
    : indexes_(std::move(indexes)), rebuild_(std::move(rebuild)) {
  workers = std::max(workers, 1);
  slots_.resize(std::size_t(std::max(window, workers)));
  disposals_.resize(std::size_t(workers));
  workers_.reserve(std::size_t(workers));
  try {
    for (int i = 0; i < workers; ++i)
      workers_.emplace_back([this, i] { Work(i); });
  } catch (...) {
    Stop();
    throw;
  }
}

TqlxPagesRebuiltAhead::~TqlxPagesRebuiltAhead() { Stop(); }

void TqlxPagesRebuiltAhead::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  roomMade_.notify_all();
  for (std::thread &worker : workers_)
    worker.join();
  workers_.clear();
}

int TqlxPagesRebuiltAhead::WorkersFor(int setting) {
  if (setting >= 0)
    return setting;
  const int cores = int(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 0, kMostRebuildWorkers);
}

TqlxPagesRebuiltAhead::TRebuilt TqlxPagesRebuiltAhead::TakeNext() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (taken_ >= indexes_.size())
    return {};
  TSlot &slot = slots_[taken_ % slots_.size()];
  slotDone_.wait(lock, [&] { return slot.done; });
  TSlot finished = std::move(slot);
  slot = TSlot();
  ++taken_;
  lock.unlock();
  // Room for one more page: one worker is enough to take it.
  roomMade_.notify_one();
  if (finished.error)
    std::rethrow_exception(finished.error);
  return std::move(finished.rebuilt);
}

void TqlxPagesRebuiltAhead::Dispose(TRebuilt rebuilt) {
  if (!rebuilt.page)
    return;
  if (rebuilt.worker < 0 || rebuilt.worker >= int(disposals_.size())) {
    rebuilt.page.reset();
    return;
  }
  // The worker frees it when it wakes for its next page: waking it for this
  // alone would cost more than the freeing.
  std::lock_guard<std::mutex> lock(mutex_);
  disposals_[std::size_t(rebuilt.worker)].push_back(std::move(rebuilt.page));
}

void TqlxPagesRebuiltAhead::Work(int worker) {
  std::vector<std::unique_ptr<TqlxReportPage>> &disposals = disposals_[std::size_t(worker)];
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    roomMade_.wait(lock, [&] {
      return stopping_ || !disposals.empty() || (claimed_ < indexes_.size() && claimed_ < taken_ + slots_.size());
    });
    if (!disposals.empty() && !stopping_) {
      std::vector<std::unique_ptr<TqlxReportPage>> freed;
      freed.swap(disposals);
      lock.unlock();
      freed.clear();
      lock.lock();
      continue;
    }
    if (stopping_)
      return;
    const std::size_t position = claimed_++;
    lock.unlock();
    TSlot result;
    try {
      result.rebuilt = rebuild_(indexes_[position], worker);
      result.rebuilt.worker = worker;
    } catch (...) {
      result.error = std::current_exception();
    }
    result.done = true;
    lock.lock();
    // The slot is free: a position is claimed only within the window after
    // the last one taken, so the slot's earlier page was taken already.
    slots_[position % slots_.size()] = std::move(result);
    // Only the exporting thread waits for pages.
    slotDone_.notify_one();
  }
}
