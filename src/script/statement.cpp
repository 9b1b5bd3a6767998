// The plain statement block, line reporting and the stack-room check.
#include "script/statement.h"

#include "platform/rtl/exceptions.h"
#include "script/script.h"

#include <pthread.h>

#include <cstdint>

namespace {

// What one statement may need beyond a block's check: the deepest expression
// and argument evaluation the builder accepts, with room for host call-backs.
constexpr std::size_t kStackReserve = 1536 * 1024;
// What an error handler may use below the limit it started at (a few
// statements and calls of its own); it lies above the statement reserve.
constexpr std::size_t kHandlerRoom = 256 * 1024;

// The lowest address a block's check may pass while handlers run: the usual
// limit less the handlers' room.
thread_local constinit const char *stackFloor = nullptr;

// The lowest stack address of this thread that handlers may reach; nullptr
// when the thread's stack cannot be found.
const char *ComputeStackFloor() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0)
    return nullptr;
  void *low = nullptr;
  std::size_t size = 0;
  const int rc = pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_destroy(&attr);
  if (rc != 0 || !low || size <= (kStackReserve + kHandlerRoom) * 2)
    return nullptr;
  return static_cast<const char *>(low) + kStackReserve;
}

// Clears the break and continue flags of a program when a run of its main
// block begins and ends.
class TBodyFlags {
public:
  explicit TBodyFlags(TvnScript *program) : program_(program) { Reset(); }
  ~TBodyFlags() { Reset(); }
  TBodyFlags(const TBodyFlags &) = delete;
  TBodyFlags &operator=(const TBodyFlags &) = delete;

private:
  void Reset() { program_->RunFlags().jumps &= ~(TvnRunFlags::kBreakJump | TvnRunFlags::kContinueJump); }
  TvnScript *program_;
};

} // namespace

namespace qlx::script {

[[gnu::noinline]] void FindStackLimit() {
  stackFloor = ComputeStackFloor();
  stackLimit = stackFloor ? reinterpret_cast<std::uintptr_t>(stackFloor) + kHandlerRoom : 0;
}

bool StackRoomRunsOutBelow(std::uintptr_t frame) {
  if (stackLimit == kStackLimitUnknown)
    FindStackLimit();
  return frame < stackLimit;
}

TStackRoomForHandler::TStackRoomForHandler() {
  if (stackLimit == kStackLimitUnknown)
    FindStackLimit();
  saved_ = stackLimit;
  if (stackLimit == 0)
    return;
  // Compared as numbers: the room below this frame may lie below the floor.
  const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  const auto floor = reinterpret_cast<std::uintptr_t>(stackFloor);
  const std::uintptr_t wanted = frame > floor + kHandlerRoom ? frame - kHandlerRoom : floor;
  if (wanted < stackLimit)
    stackLimit = wanted;
}

[[gnu::noinline, noreturn]] void RaiseStackOverflow() { throw EStackOverflow(QStringLiteral("Stack overflow")); }

} // namespace qlx::script

TvnStatement::TvnStatement(TvnScript *program, const AnsiString &pos, const AnsiString &sourceUnit)
    : program_(program), flags_(program ? &program->RunFlags() : nullptr), pos_(pos), sourceUnit_(sourceUnit) {}

TvnStatement::~TvnStatement() = default;

void TvnStatement::Execute() {
  if (program_ && &program_->MainBlock() == this) {
    ExecuteBody();
    return;
  }
  CheckStackRoom();
  ExecuteChildren();
}

void TvnStatement::ExecuteBody() {
  CheckStackRoom();
  TBodyFlags flags(program_);
  ExecuteChildren();
}

TvnStatement *TvnStatement::Add(std::unique_ptr<TvnStatement> statement) {
  children_.push_back(std::move(statement));
  onlyChild_ = children_.size() == 1 ? children_.front().get() : nullptr;
  return children_.back().get();
}

void TvnStatement::ExecuteChildList() {
  for (const auto &child : children_) {
    if (flags_->stopRequested)
      return;
    child->Execute();
    if (flags_->jumps != 0)
      return;
  }
}

bool TvnStatement::ReportHookedLine() {
  program_->RunLine(sourceUnit_, pos_);
  return !flags_->stopRequested;
}
