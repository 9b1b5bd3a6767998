// Page content compressed on worker threads while the next pages are built.
// Contents go in as they are finished and come back compressed in the order
// they went in, so the document is written exactly as by one thread; at most a
// few contents wait at a time, which bounds the memory they take.
#pragma once

#include <QByteArray>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TqlxPDFDeflater;

class TqlxPDFContentCompressor {
public:
  // workers threads (at least one), each compressing at level.
  TqlxPDFContentCompressor(int level, int workers);
  // Waits for the contents being compressed; what was not taken is dropped.
  ~TqlxPDFContentCompressor();
  TqlxPDFContentCompressor(const TqlxPDFContentCompressor &) = delete;
  TqlxPDFContentCompressor &operator=(const TqlxPDFContentCompressor &) = delete;

  // The workers for setting (a thread count, -1 for the machine's choice): what
  // a machine's cores allow beside the thread that builds pages; 0 where there
  // is no spare core (compress in the building thread then).
  static int WorkersFor(int setting);

  void Submit(std::string content);
  // Contents submitted and not yet taken.
  int Waiting() const;
  // The compressed bytes of the oldest content not yet taken, once they are
  // ready; a compression that failed raises its error here.
  QByteArray TakeOldest();

private:
  struct TJob {
    std::string content;
    QByteArray result;
    std::exception_ptr error;
    bool claimed = false;
    bool done = false;
  };
  void Work(TqlxPDFDeflater &deflater);
  // Ends the workers once their current contents are done.
  void Stop();

  mutable std::mutex mutex_;
  std::condition_variable jobAdded_;
  std::condition_variable jobDone_;
  // In submission order; the front is the oldest not yet taken.
  std::deque<TJob> jobs_;
  bool stopping_ = false;
  // One compressor for each worker.
  std::vector<std::unique_ptr<TqlxPDFDeflater>> deflaters_;
  std::vector<std::thread> workers_;
};
