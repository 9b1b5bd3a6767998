// TvnStatement, the base of compiled statements and itself the plain statement
// block: the main block of a program and the body of every script procedure.
// A block runs its children in order and ends early when a break, continue or
// exit flag of its program is set, or when the program was stopped. The
// statement kinds are in statement_kinds.h.
//
// Invariants kept by the blocks:
// - the block that is a program's main block (the main program or a procedure
//   body) clears the program's break and continue flags when it starts and when
//   it ends, also when an error leaves it, so a stray break or continue never
//   outlives the run that set it;
// - every block checks the room left on the thread's stack first, so runaway
//   recursion in a script is the error "Stack overflow" (EStackOverflow), not
//   a crash; the limit leaves room for the error handlers that run while that
//   error unwinds.
#pragma once

#include "platform/rtl/types.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class TvnScript;

// What the statements of a program test at every step: the pending jumps
// (break, continue, exit; one bit each) and the stop request. The program owns
// them; its statements hold their address.
struct TvnRunFlags {
  enum : std::uint8_t { kBreakJump = 1, kContinueJump = 2, kExitJump = 4 };
  std::uint8_t jumps = 0;
  bool stopRequested = false;
  // How many live programs hold a line hook (TvnScript::SetOnRunLine counts
  // them); while none does, statements report no lines.
  static inline std::atomic<int> hookedPrograms{0};
};

// Raises EStackOverflow when the stack is nearly used up (below).
inline void CheckStackRoom();

class TvnStatement {
public:
  TvnStatement(TvnScript *program, const AnsiString &pos, const AnsiString &sourceUnit);
  TvnStatement(const TvnStatement &) = delete;
  TvnStatement &operator=(const TvnStatement &) = delete;
  virtual ~TvnStatement();

  virtual void Execute();

  // The program whose flags the statement reads and sets.
  TvnScript *HostProgram() const { return program_; }
  // Source position ("line:col") and unit (empty for the main program).
  const AnsiString &Pos() const { return pos_; }
  const AnsiString &SourceUnit() const { return sourceUnit_; }

  // The child statements, owned, run in order.
  int Count() const { return int(children_.size()); }
  TvnStatement *Items(int index) const { return children_[std::size_t(index)].get(); }
  TvnStatement *Add(std::unique_ptr<TvnStatement> statement);
  void Clear() {
    children_.clear();
    onlyChild_ = nullptr;
  }

  // Runs the block as its program's main block (the main program or a
  // procedure body), as Execute does for that block.
  void ExecuteBody();

  // ExecuteBody for a caller that clears the program's break and continue
  // flags itself before the block runs and after it ends, however it ends (a
  // procedure's call).
  void ExecuteClearedBody() {
    CheckStackRoom();
    ExecuteChildren();
  }

  // Runs the children as a block does, without the checks Execute makes first:
  // for blocks that run inside a statement of the same body (branches of a
  // condition), which is never a program's main block and takes no more stack.
  void ExecuteChildren() {
    if (onlyChild_) { // the usual branch or loop body: nothing to test after it
      if (!flags_->stopRequested)
        onlyChild_->Execute();
      return;
    }
    ExecuteChildList();
  }

protected:
  // Reports the line to the debugger hook; false when the program is stopped
  // (also when the hook stopped it), and the statement then does nothing.
  bool ReportLine() {
    if (flags_->stopRequested)
      return false;
    return TvnRunFlags::hookedPrograms.load(std::memory_order_relaxed) == 0 || ReportHookedLine();
  }
  bool Stopped() const { return flags_->stopRequested; }
  // ReportLine's answer when it has nothing to report: the program is not
  // stopped and no program has a line hook.
  bool RunsUnreported() const {
    return !flags_->stopRequested && TvnRunFlags::hookedPrograms.load(std::memory_order_relaxed) == 0;
  }

private:
  bool ReportHookedLine();
  // ExecuteChildren for any number of children but one: out of line, so that
  // the statements that run a block save no registers for the loop.
  [[gnu::noinline]] void ExecuteChildList();

  TvnScript *program_;
  TvnRunFlags *flags_;
  AnsiString pos_;
  AnsiString sourceUnit_;
  std::vector<std::unique_ptr<TvnStatement>> children_;
  TvnStatement *onlyChild_ = nullptr; // the child of a block of one statement
};

namespace qlx::script {
// The lowest address of the calling thread's stack that scripts may reach, as
// a number: kStackLimitUnknown (above every frame, so the first check of a
// thread takes the slow way) until FindStackLimit has looked, 0 (below every
// frame) when the stack cannot be found. One number, so that a block's check
// is one comparison.
inline constexpr std::uintptr_t kStackLimitUnknown = UINTPTR_MAX;
inline thread_local constinit std::uintptr_t stackLimit = kStackLimitUnknown;
void FindStackLimit();
[[noreturn]] void RaiseStackOverflow();

// While it lives, the calling thread's blocks may go deeper than the usual
// limit by a fixed room, measured from where it was made, but never into the
// reserve one statement needs. An error handler (except or finally) makes one
// before it runs: when runaway recursion unwinds, the innermost handler starts
// right at the limit and would otherwise fail its first check and never run.
class TStackRoomForHandler {
public:
  TStackRoomForHandler();
  ~TStackRoomForHandler() { stackLimit = saved_; }
  TStackRoomForHandler(const TStackRoomForHandler &) = delete;
  TStackRoomForHandler &operator=(const TStackRoomForHandler &) = delete;

private:
  std::uintptr_t saved_;
};

// StackRoomRunsOut for a frame below the limit, or with the limit not yet known.
[[gnu::noinline]] bool StackRoomRunsOutBelow(std::uintptr_t frame);
} // namespace qlx::script

// StackRoomRunsOut measured at position, an address on the calling thread's
// stack near its top (a local of the caller): a caller that has such an
// address at hand keeps the frame pointer free.
inline bool StackRoomRunsOutAt(const void *position) {
  const auto frame = reinterpret_cast<std::uintptr_t>(position);
  return frame < qlx::script::stackLimit && qlx::script::StackRoomRunsOutBelow(frame);
}

// True when less room than one statement may need is left on the stack of the
// calling thread.
inline bool StackRoomRunsOut() { return StackRoomRunsOutAt(__builtin_frame_address(0)); }

// Raises EStackOverflow when StackRoomRunsOut.
inline void CheckStackRoom() {
  if (StackRoomRunsOut())
    qlx::script::RaiseStackOverflow();
}
