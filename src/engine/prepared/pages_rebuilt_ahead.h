// Page objects rebuilt ahead of an export on worker threads: the workers take
// the pages in the order given, each with a rebuild function of its own (its
// own rebuild context), while the exporting thread takes the finished pages in
// that same order. At most a window of pages is rebuilt and not yet taken,
// which bounds the memory they take.
#pragma once

#include "report/document/export_filter.h"

#include <QStringList>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TqlxReportPage;

class TqlxPagesRebuiltAhead {
public:
  // A rebuilt page with the error lines its rebuilding gave; page is nullptr
  // when the worker leaves the page to the exporting thread, or when it wrote
  // the page for the export filter itself (written) and freed it.
  struct TRebuilt {
    std::unique_ptr<TqlxReportPage> page;
    std::unique_ptr<TqlxPageWrittenAside> written;
    QStringList errors;
    int worker = -1; // the worker that rebuilt the page
    // The worker also prepared the page's text objects for export.
    bool textsPrepared = false;
  };
  // Rebuilds page index on the worker that calls it (0 .. workers - 1).
  using TRebuild = std::function<TRebuilt(int index, int worker)>;

  // workers: at least one; window: how many pages may wait (at least workers).
  TqlxPagesRebuiltAhead(std::vector<int> indexes, int workers, int window, TRebuild rebuild);
  // Waits for the pages being rebuilt; what was not taken is dropped.
  ~TqlxPagesRebuiltAhead();
  TqlxPagesRebuiltAhead(const TqlxPagesRebuiltAhead &) = delete;
  TqlxPagesRebuiltAhead &operator=(const TqlxPagesRebuiltAhead &) = delete;

  // The workers for setting (an export's thread count; -1, the default, for none).
  static int WorkersFor(int setting);

  // The page of the next index in the order given, once it is rebuilt; a
  // rebuild that failed raises its error here. Past the last index: nothing.
  TRebuilt TakeNext();
  // Hands a page taken back to the worker that rebuilt it, to be freed there
  // (by the thread whose memory it took) while this thread goes on.
  void Dispose(TRebuilt rebuilt);

private:
  struct TSlot {
    std::atomic<bool> done = false;
    TRebuilt rebuilt;
    std::exception_ptr error;
  };
  void Work(int worker);
  void Stop();

  std::vector<int> indexes_;
  TRebuild rebuild_;
  // Position i of indexes_ lands in slots_[i % window_]. The workers and the
  // exporting thread meet through atomics alone: a condition variable's
  // signal may wait for descheduled waiters, which on a busy machine costs
  // more than the page.
  std::size_t window_;
  // Waiting workers are woken each time this many more pages were taken.
  std::size_t wakeBatch_;
  std::unique_ptr<TSlot[]> slots_;
  std::atomic<std::size_t> claimed_ = 0; // the next position a worker takes
  std::atomic<std::size_t> taken_ = 0;   // the next position TakeNext hands out
  std::atomic<bool> stopping_ = false;
  // Pages to free, by the worker that rebuilt them.
  std::mutex disposalLock_;
  std::vector<std::vector<std::unique_ptr<TqlxReportPage>>> disposals_;
  std::vector<std::thread> workers_;
};
