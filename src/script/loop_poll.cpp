#include "script/loop_poll.h"

namespace qlx::script {

namespace {

thread_local std::function<void()> pollHandler;
thread_local bool polling = false;

} // namespace

void PollFromLoop() {
  loopRoundsToPoll = kLoopRoundsPerPoll;
  if (!pollHandler || polling)
    return;
  polling = true;
  struct TEndOfPoll {
    ~TEndOfPoll() { polling = false; }
  } endOfPoll;
  // A copy: the handler may install another (a run it starts) while it runs.
  const std::function<void()> handler = pollHandler;
  handler();
}

TLoopPollScope::TLoopPollScope(std::function<void()> handler) : previous_(std::move(pollHandler)) {
  pollHandler = std::move(handler);
}

TLoopPollScope::~TLoopPollScope() { pollHandler = std::move(previous_); }

} // namespace qlx::script
