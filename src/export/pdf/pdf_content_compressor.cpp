// The worker threads of page content compression.
#include "export/pdf/pdf_content_compressor.h"

#include "export/pdf/pdf_output.h"

#include <algorithm>

namespace {

// More workers than this gain nothing: compressing a page takes a fraction of
// the time building it does, even where threads rebuild the pages ahead.
constexpr int kMostWorkers = 1;

} // namespace

TqlxPDFContentCompressor::TqlxPDFContentCompressor(int level, int workers) {
  workers = std::max(workers, 1);
  // Made here, so that a compressor that cannot be had fails the export at once.
  for (int i = 0; i < workers; ++i)
    deflaters_.push_back(std::make_unique<TqlxPDFDeflater>(level));
  workers_.reserve(std::size_t(workers));
  try {
    for (int i = 0; i < workers; ++i)
      workers_.emplace_back([this, i] { Work(*deflaters_[std::size_t(i)]); });
  } catch (...) {
    Stop();
    throw;
  }
}

TqlxPDFContentCompressor::~TqlxPDFContentCompressor() { Stop(); }

void TqlxPDFContentCompressor::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  jobAdded_.notify_all();
  for (std::thread &worker : workers_)
    worker.join();
}

int TqlxPDFContentCompressor::WorkersFor(int setting) {
  if (setting >= 0)
    return std::min(setting, kMostWorkers);
  const int cores = int(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 0, kMostWorkers);
}

void TqlxPDFContentCompressor::Submit(std::string content) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.emplace_back().content = std::move(content);
  }
  jobAdded_.notify_one();
}

int TqlxPDFContentCompressor::Waiting() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return int(jobs_.size());
}

QByteArray TqlxPDFContentCompressor::TakeOldest() {
  std::unique_lock<std::mutex> lock(mutex_);
  jobDone_.wait(lock, [this] { return jobs_.empty() || jobs_.front().done; });
  if (jobs_.empty())
    return {};
  TJob job = std::move(jobs_.front());
  jobs_.pop_front();
  lock.unlock();
  if (job.error)
    std::rethrow_exception(job.error);
  return std::move(job.result);
}

void TqlxPDFContentCompressor::Work(TqlxPDFDeflater &deflater) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // The oldest job nobody works on; a deque keeps the addresses of its
    // elements while others are added at the back or taken from the front,
    // and a job is taken only once it is done.
    TJob *job = nullptr;
    jobAdded_.wait(lock, [&] {
      const auto open = std::find_if(jobs_.begin(), jobs_.end(), [](const TJob &j) { return !j.claimed; });
      job = open == jobs_.end() ? nullptr : &*open;
      return job || stopping_;
    });
    if (stopping_)
      return;
    job->claimed = true;
    const std::string content = std::move(job->content);
    lock.unlock();
    QByteArray result;
    std::exception_ptr error;
    try {
      result = deflater.Compress(content.data(), qsizetype(content.size()));
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    job->result = std::move(result);
    job->error = error;
    job->done = true;
    jobDone_.notify_all();
  }
}
