// The worker threads that rebuild pages ahead of an export.
#include "engine/prepared/pages_rebuilt_ahead.h"

#include "report/objects/report_page.h"

#include <algorithm>

TqlxPagesRebuiltAhead::TqlxPagesRebuiltAhead(std::vector<int> indexes, int workers, int window, TRebuild rebuild)
    : indexes_(std::move(indexes)), rebuild_(std::move(rebuild)),
      window_(std::size_t(std::max({window, workers, 1}))), wakeBatch_(std::max<std::size_t>(window_ / 4, 1)),
      slots_(std::make_unique<TSlot[]>(window_)) {
  workers = std::max(workers, 1);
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
  stopping_ = true;
  // Room for every position, so that no worker waits for it any more.
  taken_ = indexes_.size() + window_;
  taken_.notify_all();
  for (std::thread &worker : workers_)
    worker.join();
  workers_.clear();
}

int TqlxPagesRebuiltAhead::WorkersFor(int setting) {
  // Not by default: with workers an export takes more processor time than on
  // one thread (a tenth more instructions, and each page's memory taken and
  // freed by threads of their own), so it gains only where cores stand idle,
  // which on the shared machines measured so far they seldom did.
  return std::max(setting, 0);
}

TqlxPagesRebuiltAhead::TRebuilt TqlxPagesRebuiltAhead::TakeNext() {
  const std::size_t position = taken_;
  if (position >= indexes_.size())
    return {};
  TSlot &slot = slots_[position % window_];
  if (!slot.done) {
    // The page's worker may be waiting for room that earlier takes made
    // without waking it.
    taken_.notify_all();
    slot.done.wait(false);
  }
  TRebuilt rebuilt = std::move(slot.rebuilt);
  const std::exception_ptr error = std::move(slot.error);
  slot.rebuilt = {};
  slot.error = nullptr;
  slot.done = false;
  // Room for one more page. Waking the waiting workers costs this thread a
  // system call, so they are woken once a batch of slots is free: each then
  // finds room, and the pages still waiting keep them ahead meanwhile.
  taken_ = position + 1;
  if ((position + 1) % wakeBatch_ == 0)
    taken_.notify_all();
  if (error)
    std::rethrow_exception(error);
  return rebuilt;
}

void TqlxPagesRebuiltAhead::Dispose(TRebuilt rebuilt) {
  if (!rebuilt.page)
    return;
  if (rebuilt.worker < 0 || rebuilt.worker >= int(disposals_.size())) {
    rebuilt.page.reset();
    return;
  }
  // The worker frees it before its next page.
  std::lock_guard<std::mutex> lock(disposalLock_);
  disposals_[std::size_t(rebuilt.worker)].push_back(std::move(rebuilt.page));
}

void TqlxPagesRebuiltAhead::Work(int worker) {
  for (;;) {
    {
      std::vector<std::unique_ptr<TqlxReportPage>> freed;
      {
        std::lock_guard<std::mutex> lock(disposalLock_);
        freed.swap(disposals_[std::size_t(worker)]);
      }
    }
    const std::size_t position = claimed_++;
    if (position >= indexes_.size())
      return;
    // The slot is free once the page window_ positions earlier was taken.
    for (std::size_t taken = taken_; position >= taken + window_; taken = taken_)
      taken_.wait(taken);
    if (stopping_)
      return;
    TSlot &slot = slots_[position % window_];
    try {
      slot.rebuilt = rebuild_(indexes_[std::size_t(position)], worker);
      slot.rebuilt.worker = worker;
    } catch (...) {
      slot.error = std::current_exception();
    }
    slot.done = true;
    slot.done.notify_one();
  }
}
