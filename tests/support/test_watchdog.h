// Stops a test binary whose current test runs longer than a limit.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace qlx::test {

// The tests of a binary share one process, so a test left waiting (in a modal
// window, say) would otherwise hold up every test after it until the whole
// run times out; this names the test and ends the process with a failure.
class TestWatchdog : public testing::EmptyTestEventListener {
public:
  explicit TestWatchdog(std::chrono::seconds limit);
  ~TestWatchdog() override;
  TestWatchdog(const TestWatchdog &) = delete;
  TestWatchdog &operator=(const TestWatchdog &) = delete;

  void OnTestStart(const testing::TestInfo &test) override;
  void OnTestEnd(const testing::TestInfo &test) override;

private:
  void Watch();

  const std::chrono::seconds limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string current_;  // empty between tests
  std::chrono::steady_clock::time_point deadline_;
  unsigned started_ = 0;  // tests started so far
  bool stopping_ = false;
  std::thread thread_;
};

} // namespace qlx::test
