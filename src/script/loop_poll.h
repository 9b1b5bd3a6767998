// A host's chance to handle its own events while a script loops long. Every so
// many rounds of any script loop on a thread, the thread's poll handler runs:
// a host with a window repaints there and takes the user's stop, which ends
// the run. With or without a handler, a round of a loop pays one decrement.
#pragma once

#include <functional>

namespace qlx::script {

// Rounds of loops between two calls of the handler: rare enough that the call
// costs nothing measurable, often enough that a loop whose rounds take
// microseconds still reaches the handler many times a second.
inline constexpr unsigned kLoopRoundsPerPoll = 4096;

// Rounds left on the calling thread until PollFromLoop is due.
inline thread_local constinit unsigned loopRoundsToPoll = kLoopRoundsPerPoll;

// Starts the count again and runs the calling thread's handler, if any and
// unless it is running already (a script it runs loops too).
[[gnu::noinline]] void PollFromLoop();

// Makes handler the calling thread's poll handler while it lives; the one
// before comes back after.
class TLoopPollScope {
public:
  explicit TLoopPollScope(std::function<void()> handler);
  ~TLoopPollScope();
  TLoopPollScope(const TLoopPollScope &) = delete;
  TLoopPollScope &operator=(const TLoopPollScope &) = delete;

private:
  std::function<void()> previous_;
};

// Counts a round of a loop; true when it was the last before a poll.
[[gnu::always_inline]] inline bool LoopRoundEndsCount() { return --loopRoundsToPoll == 0; }

} // namespace qlx::script
