/*
 * Ends the process when one test outlasts the limit. The googletest callbacks record the running
 * test and its deadline under mutex_ and signal changed_; a second thread in Watch sleeps until
 * that signal or the deadline.
 */
#include "support/test_watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace qlx::test {

// thread_ is declared last, so the fields Watch uses are constructed before it starts.
TestWatchdog::TestWatchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { Watch(); }) {}

TestWatchdog::~TestWatchdog() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_one();
  thread_.join();
}

void TestWatchdog::OnTestStart(const testing::TestInfo &test) {
  {
    std::lock_guard lock(mutex_);
    current_ = std::string(test.test_suite_name()) + "." + test.name();
    deadline_ = std::chrono::steady_clock::now() + limit_;
    ++started_;
  }
  changed_.notify_one();
}

void TestWatchdog::OnTestEnd(const testing::TestInfo &) {
  {
    std::lock_guard lock(mutex_);
    current_.clear();
  }
  changed_.notify_one();
}

void TestWatchdog::Watch() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (current_.empty()) {
      changed_.wait(lock);
      continue;
    }
    // The count tells a new test from the watched one even if the thread slept through the change
    // between them.
    const unsigned watched = started_;
    const auto deadline = deadline_;
    if (changed_.wait_until(lock, deadline, [&] { return stopping_ || current_.empty() || started_ != watched; }))
      continue;
    std::fprintf(stderr, "\n%s is still running after %lld s: stopping the test binary\n", current_.c_str(),
                 static_cast<long long>(limit_.count()));
    std::fflush(stderr);
    // Skips destructors and exit handlers, which could block on the stuck test.
    std::_Exit(EXIT_FAILURE);
  }
}

} // namespace qlx::test
