// Running the statement kinds: assignments, calls, conditions, loops, try blocks, jumps and with.
#include "script/statement_kinds.h"

#include "platform/rtl/exceptions.h"
#include "script/designator.h"
#include "script/expression.h"
#include "script/host_class.h"
#include "script/loop_poll.h"
#include "script/script.h"
#include "script/set_expression.h"
#include "script/variables.h"

#include <exception>
#include <typeinfo>

namespace {

// The flags of one loop run: after the body, whether to go on (clearing a
// continue; now and then the host polls first, see loop_poll.h); when the
// loop ends, normally or by an error, break and continue are cleared so that
// neither reaches the statements after the loop.
class TLoopFlags {
public:
  explicit TLoopFlags(TvnScript *program) : program_(program) {}
  // Runs on every way out of the loop, error unwinding included. The exit flag is left alone on
  // purpose: an exit inside nested loops has to end each of them and the blocks around them too.
  ~TLoopFlags() {
    program_->SetBreakRequested(false);
    program_->SetContinueRequested(false);
  }
  TLoopFlags(const TLoopFlags &) = delete;
  TLoopFlags &operator=(const TLoopFlags &) = delete;

  // Asked after each round of the body. With no jump pending the round normally costs two tests;
  // the host is polled only when LoopRoundEndsCount says so, and the flags are then read again
  // because the host may have changed them.
  bool GoOn() {
    if (!program_->JumpRequested()) {
      if (!qlx::script::LoopRoundEndsCount()) [[likely]]
        return true;
      // The host may stop the program while it handles its events.
      qlx::script::PollFromLoop();
      if (!program_->JumpRequested())
        return true;
    }
    // Break and exit are tested before continue, so a round that leaves both break and continue
    // set ends the loop.
    if (program_->BreakRequested() || program_->ExitRequested())
      return false;
    // Has to be cleared before the next round, or the blocks of the body would end early again at
    // once.
    program_->SetContinueRequested(false);
    return true;
  }

private:
  TvnScript *program_;
};

bool IsTrue(TvnExpression &condition) { return condition.ReadBool(); }

// A folded assignment's result, stored when it stays an Integer.
[[gnu::always_inline]] inline bool StoreIntegerInPlace(Variant &place, Int64 result) {
  // The operands are 32-bit values widened to 64 bits, so the sum, difference or product itself
  // cannot overflow; only the result has to be checked. 2147483647 + 1 gives 2147483648, which is
  // refused with place untouched, so the caller can compute again with variants from the same
  // values.
  if (result < INT32_MIN || result > INT32_MAX)
    return false;
  place.SetInteger(static_cast<int>(result));
  return true;
}

std::unique_ptr<TvnStatement> NewBlock(TvnScript *program, const AnsiString &pos, const AnsiString &unit) {
  return std::make_unique<TvnStatement>(program, pos, unit);
}

} // namespace

// --- Assignments --------------------------------------------------------------------------

TvnAssignmentStmt::~TvnAssignmentStmt() = default;

// The pointers PrepareOperands picks may lead into the designator, so it has to run again after
// the designator is replaced; the same holds for the expression.
void TvnAssignmentStmt::SetDesignator(std::unique_ptr<TvnDesignator> designator) {
  designator_ = std::move(designator);
}

void TvnAssignmentStmt::SetExpression(std::unique_ptr<TvnExpression> expression) {
  expression_ = std::move(expression);
}

// Does the choices that depend only on the compiled shape once, so that a run tests ready flags
// and pointers. Needs both the designator and the expression. What can change between runs, such
// as the type of the stored value or the read-only state, is tested by each run instead.
void TvnAssignmentStmt::PrepareOperands() {
  target_ = designator_->Shape() == dsVariable ? designator_->LinkedItem() : designator_.get();
  TvnCustomVariable *direct = expression_->DirectItem();
  // The root node gives the expression's value without the expression's own call.
  TvnCustomVariable *root = expression_->Root();
  source_ = direct ? direct : root ? root : expression_.get();
  // Only TvnVariable itself: its WriteValue stores an Integer unchanged for an
  // Integer or untyped variable (the other kinds convert it).
  TvnExpressionNode *rootNode = expression_->Root();
  // The constant and pure flags below both build on this pointer: when it is null they are false,
  // and ReadSourceInteger must not be called.
  integerSource_ = rootNode && rootNode->MayReadInteger() ? rootNode : nullptr;
  constantSource_ = integerSource_ && integerSource_->IsIntegerConstant(constantValue_);
  pureSource_ = integerSource_ && integerSource_->IntegerPure();
  setTyped_ = target_ && source_ && target_->ValueType() == fvtEnum && source_->ValueType() == fvtEnum;
  plainTarget_ = nullptr;
  // typeid compares the exact class, so an object of a class derived from TvnVariable, which may
  // write differently, does not count as plain. The null test comes first because typeid of a
  // dereferenced null pointer throws.
  if (target_ && typeid(*target_) == typeid(TvnVariable)) {
    const TvnVarType kind = target_->ValueType();
    if (kind != fvtBool && kind != fvtFloat && kind != fvtString)
      plainTarget_ = static_cast<TvnVariable *>(target_);
  }
  integerUpdate_ = plainTarget_ && integerSource_ && !setTyped_;
}

// Needs a plainTarget_. The stored type is looked at in every run, since the same variable may
// hold an Integer now and a text later. The pointer leads into the variable itself, so storing
// through it changes the target.
inline Variant *TvnAssignmentStmt::PlainTargetInteger() const {
  if (plainTarget_->ValueHook() || plainTarget_->ReadOnly())
    return nullptr;
  Variant &stored = plainTarget_->StoredValueRef();
  return stored.VarType() == varInteger ? &stored : nullptr;
}

// Needs an integerSource_. On false, value holds nothing usable and the caller has to read source_
// as a variant.
inline bool TvnAssignmentStmt::ReadSourceInteger(int &value) {
  if (constantSource_) {
    value = constantValue_;
    return true;
  }
  return pureSource_ ? integerSource_->ReadPureInteger(value) : integerSource_->ReadInteger(value);
}

// Picks the cheapest way that gives the right result. With the target at 10, "+= 5" finds the
// place and a constant and stores 15 directly. With the target at 2147483647, "+= 1" does not fit,
// nothing is stored, and the variant way starts over from the unchanged target.
template <typename IntegerOp, typename VariantOp>
inline void TvnAssignmentStmt::UpdateTarget(TSetOperation setOperation, IntegerOp integerOp, VariantOp variantOp) {
  // A set held as a mask is no number to add to.
  Variant *place = integerUpdate_ ? PlainTargetInteger() : nullptr;
  if (!place) {
    UpdateTargetWithVariants(setOperation, integerOp, variantOp);
  } else if (!constantSource_) {
    UpdateTargetFromSource(*place, setOperation, integerOp, variantOp);
  } else if (!StoreIntegerInPlace(*place, integerOp(Int64(place->RawInt()), Int64(constantValue_)))) {
    UpdateTargetWithVariants(setOperation, integerOp, variantOp);
  }
}

template <typename IntegerOp, typename VariantOp>
void TvnAssignmentStmt::UpdateTargetFromSource(Variant &place, TSetOperation setOperation, IntegerOp integerOp,
                                               VariantOp variantOp) {
  // A source that gives an Integer without a variant runs nothing: the
  // general way may read it again.
  int operand;
  // The operand must be read successfully before integerOp may use it; the order of the &&
  // guarantees that.
  if (ReadSourceInteger(operand) && StoreIntegerInPlace(place, integerOp(Int64(place.RawInt()), Int64(operand))))
    return;
  UpdateTargetWithVariants(setOperation, integerOp, variantOp);
}

template <typename Update> inline void TvnAssignmentStmt::RunReporting(Update update) {
  if (RunsUnreported()) [[likely]]
    update();
  else
    RunAfterReport(update);
}

// ReportLine tests from the start again, since the hook may stop the program; the update then does
// not run at all.
template <typename Update> void TvnAssignmentStmt::RunAfterReport(Update update) {
  if (ReportLine())
    update();
}

// The general way, used for sets, texts, fractions, hooked or read-only targets and results beyond
// 32 bits. It still tries to store an Integer in place, because a source that has to be run may
// turn out to give one.
template <typename IntegerOp, typename VariantOp>
void TvnAssignmentStmt::UpdateTargetWithVariants(TSetOperation setOperation, IntegerOp integerOp,
                                                 VariantOp variantOp) {
  auto combine = [&](const Variant &current, const Variant &operand) {
    return IsSetOperation(setTyped_, current, operand) ? CombineSets(setOperation, current, operand)
                                                       : variantOp(current, operand);
  };
  Variant *place = setTyped_ ? nullptr : IntegerInPlace();
  if (!place) {
    // The target is read before the source runs, as in the unfolded expression.
    const Variant current = target_->ReadValue();
    // CombineSets or variantOp gets the target's value as the left operand; for a difference the
    // order matters.
    target_->WriteValue(combine(current, source_->ReadValue()));
    return;
  }
  // Read before the source runs, as the general way reads it.
  const int current = place->RawInt();
  const Variant operand = source_->ReadValue();
  // ReadOnly is asked again here because the source has run since IntegerInPlace looked.
  if (operand.VarType() == varInteger && !plainTarget_->ReadOnly() &&
      StoreIntegerInPlace(*place, integerOp(Int64(current), Int64(operand.RawInt()))))
    return;
  // Reached with, for example, an operand of 0.5 or a sum that is too large; the value read before
  // the source ran is used, not the target's present one.
  target_->WriteValue(combine(Variant(current), operand));
}

// Tries three ways in turn: an Integer read and stored without any variant, an Integer variant
// copied into the plain target, and WriteValue for everything else. A read-only target always ends
// in WriteValue, which decides what happens.
void TvnAssignmentStmt::Execute() {
  if (!ReportLine())
    return;
  // A source that gives an Integer without a variant runs nothing, so when it
  // gives none the general way below reads it as if for the first time.
  int integer;
  if (plainTarget_ && integerSource_ && !plainTarget_->ReadOnly() && ReadSourceInteger(integer)) {
    plainTarget_->StoredValueRef().SetInteger(integer);
    return;
  }
  Variant value = source_->ReadValue();
  // What TvnVariable::WriteValue does with an Integer for this target, without the call.
  if (plainTarget_ && value.VarType() == varInteger && !plainTarget_->ReadOnly()) {
    plainTarget_->StoredValueRef() = value;
    return;
  }
  target_->WriteValue(value);
}

void TvnAssignPlusStmt::Execute() {
  RunReporting([this] { UpdateTarget(TSetOperation::Union, [](Int64 a, Int64 b) { return a + b; }, VarAdd); });
}

void TvnAssignMinusStmt::Execute() {
  RunReporting([this] { UpdateTarget(TSetOperation::Difference, [](Int64 a, Int64 b) { return a - b; }, VarSub); });
}

// 100000 * 100000 is 10000000000, too large for an Integer, so such a product comes from VarMul
// instead.
void TvnAssignMulStmt::Execute() {
  RunReporting(
      [this] { UpdateTarget(TSetOperation::Intersection, [](Int64 a, Int64 b) { return a * b; }, VarMul); });
}

// Has no Integer way, because the quotient of two Integers is a real number: 7 / 2 gives 3.5. The
// target is read before the source, as in the other combined assignments.
void TvnAssignDivStmt::Execute() {
  if (!ReportLine())
    return;
  const Variant current = target_->ReadValue();
  target_->WriteValue(VarDiv(current, source_->ReadValue()));
}

// --- Calls ---------------------------------------------------------------------------------

TvnCallStmt::~TvnCallStmt() = default;

void TvnCallStmt::SetDesignator(std::unique_ptr<TvnDesignator> designator) { designator_ = std::move(designator); }

void TvnCallStmt::Execute() {
  if (!ReportLine())
    return;
  if (modifier_.empty()) {
    // Has to come before the read, which is what acts on it.
    designator_->SetResultWanted(false);
    designator_->ReadValue();
    return;
  }
  const Variant value = designator_->ReadValue();
  // Only "-" subtracts; any other modifier that is not empty adds 1.
  designator_->WriteValue(modifier_ == "-" ? VarSub(value, Variant(1)) : VarAdd(value, Variant(1)));
}

// --- Conditions ------------------------------------------------------------------------------

TvnIfStmt::TvnIfStmt(TvnScript *program, const AnsiString &pos, const AnsiString &sourceUnit)
    : TvnStatement(program, pos, sourceUnit), elseBlock_(NewBlock(program, pos, sourceUnit)) {}

// Defined here and not in the header, which only forward-declares TvnExpression: a unique_ptr
// needs the complete type to delete its object.
TvnIfStmt::~TvnIfStmt() = default;

void TvnIfStmt::SetCondition(std::unique_ptr<TvnExpression> condition) { condition_ = std::move(condition); }

void TvnIfStmt::Execute() {
  if (!ReportLine())
    return;
  if (IsTrue(*condition_))
    ExecuteChildren();
  else
    elseBlock_->ExecuteChildren();
}

TvnCaseSelector::~TvnCaseSelector() = default;

void TvnCaseSelector::SetLabels(std::unique_ptr<TvnSetExpression> labels) { labels_ = std::move(labels); }

bool TvnCaseSelector::Matches(const Variant &value) { return labels_->Contains(value); }

TvnCaseStmt::TvnCaseStmt(TvnScript *program, const AnsiString &pos, const AnsiString &sourceUnit)
    : TvnStatement(program, pos, sourceUnit), elseBlock_(NewBlock(program, pos, sourceUnit)) {}

TvnCaseStmt::~TvnCaseStmt() = default;

void TvnCaseStmt::SetSelector(std::unique_ptr<TvnExpression> selector) { selector_ = std::move(selector); }

// The pointer is taken before the move, which empties branch. The children own the branch and
// branches_ only borrows it, so an entry is valid only as long as the child lives. The order of
// the calls is the order in which labels are tested.
TvnCaseSelector *TvnCaseStmt::AddBranch(std::unique_ptr<TvnCaseSelector> branch) {
  TvnCaseSelector *added = branch.get();
  Add(std::move(branch));
  branches_.push_back(added);
  return added;
}

// The selector is evaluated once, before the line is reported, and all branches are compared with
// that one value.
void TvnCaseStmt::Execute() {
  const Variant value = selector_->ReadValue();
  if (!ReportLine())
    return;
  RunBranch(value);
  // Only break ends here. A continue or an exit raised in the branch stays pending for the loop or
  // body around the case.
  if (endsBreak_)
    HostProgram()->SetBreakRequested(false);
}

// The first match wins and there is no fall-through: if two branches both list 3, only the earlier
// one runs for 3.
void TvnCaseStmt::RunBranch(const Variant &value) {
  for (TvnCaseSelector *branch : branches_)
    if (branch->Matches(value)) {
      branch->Execute();
      return;
    }
  elseBlock_->Execute();
}

// --- Loops -------------------------------------------------------------------------------------

TvnRepeatStmt::~TvnRepeatStmt() = default;

void TvnRepeatStmt::SetCondition(std::unique_ptr<TvnExpression> condition) { condition_ = std::move(condition); }

// The body runs at least once. A continue leads to the condition, not past it, while a break or
// exit leaves without evaluating the condition again.
void TvnRepeatStmt::Execute() {
  if (!ReportLine())
    return;
  TLoopFlags loop(HostProgram());
  for (;;) {
    ExecuteChildren();
    if (!loop.GoOn())
      return;
    // For repeat-until loopWhileTrue_ is false, so a true condition differs from it and ends the
    // loop; for do-while it is true, so a false condition ends the loop.
    if (IsTrue(*condition_) != loopWhileTrue_)
      return;
  }
}

TvnWhileStmt::~TvnWhileStmt() = default;

void TvnWhileStmt::SetCondition(std::unique_ptr<TvnExpression> condition) { condition_ = std::move(condition); }

void TvnWhileStmt::Execute() {
  if (!ReportLine())
    return;
  TLoopFlags loop(HostProgram());
  while (IsTrue(*condition_)) {
    ExecuteChildren();
    if (!loop.GoOn())
      return;
  }
}

TvnForStmt::~TvnForStmt() = default;

void TvnForStmt::SetStartValue(std::unique_ptr<TvnExpression> value) { startValue_ = std::move(value); }

void TvnForStmt::SetFinalValue(std::unique_ptr<TvnExpression> value) { finalValue_ = std::move(value); }

namespace {

// The loop of a for statement, its direction fixed when compiled so that an
// iteration tests nothing else. The counter runs in 64 bits, so a loop up to
// the last 32-bit value ends.
template <int Step> void CountForLoop(TvnForStmt &loop, TLoopFlags &flags, Int64 start, Int64 final) {
  // The reference is taken once and written in every round, past WriteValue, so the counter's
  // stored value must stay where it is while the loop runs.
  Variant &counter = loop.Counter()->StoredValueRef();
  // The loop counts in i, not in the script's variable, so a body that assigns the counter does
  // not change the number of rounds. From 1 to 3 the counter is left at 3, not 4; from 5 to 1
  // upward no round runs and the counter keeps its old value.
  for (Int64 i = start; Step > 0 ? i <= final : i >= final; i += Step) {
    counter.SetInteger(static_cast<int>(i));
    loop.ExecuteChildren();
    if (!flags.GoOn())
      return;
  }
}

} // namespace

void TvnForStmt::Execute() {
  // Both bounds are fixed before the first round, so a body that changes what they were computed
  // from does not move the end.
  const int start = startValue_->ReadValue().ToInt();
  const int final = finalValue_->ReadValue().ToInt();
  if (!ReportLine())
    return;
  TLoopFlags flags(HostProgram());
  if (downward_)
    CountForLoop<-1>(*this, flags, start, final);
  else
    CountForLoop<1>(*this, flags, start, final);
}

TvnVbForStmt::~TvnVbForStmt() = default;

void TvnVbForStmt::SetStartValue(std::unique_ptr<TvnExpression> value) { startValue_ = std::move(value); }

void TvnVbForStmt::SetFinalValue(std::unique_ptr<TvnExpression> value) { finalValue_ = std::move(value); }

void TvnVbForStmt::SetStepValue(std::unique_ptr<TvnExpression> value) { stepValue_ = std::move(value); }

void TvnVbForStmt::Execute() {
  const Variant start = startValue_->ReadValue();
  const Variant final = finalValue_->ReadValue();
  const Variant step = stepValue_ ? stepValue_->ReadValue() : Variant(1);
  // The sign of the step is tested once and picks the comparison for the whole loop. A step of 0
  // counts as upward, so it runs no round when the start lies above the final value.
  const bool downward = VarLess(step, Variant(0));
  if (!ReportLine())
    return;
  TLoopFlags loop(HostProgram());
  // From 1 to 2 with step 0.5 the body sees 1, 1.5 and 2, and the loop ends at 2.5, which the
  // counter never receives. As in the other for loop, assigning the counter in the body does not
  // change the count.
  for (Variant i = start; downward ? VarLessOrEqual(final, i) : VarLessOrEqual(i, final); i = VarAdd(i, step)) {
    counter_->StoredValueRef() = i;
    ExecuteChildren();
    if (!loop.GoOn())
      return;
  }
}

TvnCppForStmt::TvnCppForStmt(TvnScript *program, const AnsiString &pos, const AnsiString &sourceUnit)
    : TvnStatement(program, pos, sourceUnit), initBlock_(NewBlock(program, pos, sourceUnit)),
      stepBlock_(NewBlock(program, pos, sourceUnit)) {}

TvnCppForStmt::~TvnCppForStmt() = default;

void TvnCppForStmt::SetCondition(std::unique_ptr<TvnExpression> condition) { condition_ = std::move(condition); }

void TvnCppForStmt::Execute() {
  if (!ReportLine())
    return;
  initBlock_->Execute();
  // Without this test a program stopped during the init part would still evaluate the condition.
  if (Stopped())
    return;
  TLoopFlags loop(HostProgram());
  while (IsTrue(*condition_)) {
    ExecuteChildren();
    if (!loop.GoOn())
      return;
    // Reached after a normal round and after a continue, as in C++; a break or exit returns above
    // and skips the step.
    stepBlock_->Execute();
  }
}

// --- Exceptions ----------------------------------------------------------------------------------

TvnTryStmt::TvnTryStmt(TvnScript *program, const AnsiString &pos, const AnsiString &sourceUnit)
    : TvnStatement(program, pos, sourceUnit), handlerBlock_(NewBlock(program, pos, sourceUnit)) {}

TvnTryStmt::~TvnTryStmt() = default;

void TvnTryStmt::Execute() {
  if (!ReportLine())
    return;
  if (catchesErrors_)
    ExecuteExcept();
  else
    ExecuteFinally();
}

// Only errors derived from Exception are caught; any other C++ exception passes through and the
// handler does not run. Without an error the function returns from inside the try.
void TvnTryStmt::ExecuteExcept() {
  AnsiString className;
  QString message;
  try {
    ExecuteChildren();
    return;
  } catch (const Exception &e) {
    // Name and message are copied because e ends with the catch block. typeid of the reference
    // gives the class actually thrown, not the base named in the catch.
    className = HostClassName(typeid(e));
    message = e.Message();
  }
  // The handler runs after the error object is gone; an error it raises replaces the handled one.
  TvnScript *program = HostProgram();
  // Set before the handler runs, so that its statements can read them. A later error caught in the
  // same program overwrites both.
  program->SetVariable("ExceptionClassName", Variant(className));
  program->SetVariable("ExceptionMessage", Variant(message));
  const qlx::script::TStackRoomForHandler room;
  handlerBlock_->Execute();
}

// Takes errors of every type, holds them while the handler runs and throws them on unchanged. A
// stop request is not put aside like the jumps, so in a stopped program the handler's statements
// that report their line still do nothing.
void TvnTryStmt::ExecuteFinally() {
  std::exception_ptr error;
  try {
    ExecuteChildren();
  } catch (...) {
    error = std::current_exception();
  }
  // The finally block runs whole: the jumps the protected part asked for wait
  // until it has run, and an error it raises replaces the pending one.
  TvnScript *program = HostProgram();
  // If the protected part did a break, breakSet is true and the flag is cleared; the handler then
  // runs all its statements instead of ending after the first, and the break is set again for the
  // loop outside.
  const bool exitSet = program->ExitRequested();
  const bool breakSet = program->BreakRequested();
  const bool continueSet = program->ContinueRequested();
  program->SetExitRequested(false);
  program->SetBreakRequested(false);
  program->SetContinueRequested(false);
  {
    // The inner scope gives the extra stack room back before the pending error is thrown on.
    const qlx::script::TStackRoomForHandler room;
    handlerBlock_->Execute();
  }
  // Done before the rethrow, which leaves the function. A jump from either side counts: one the
  // handler asked for is kept even if the protected part asked for none.
  program->SetExitRequested(exitSet || program->ExitRequested());
  program->SetBreakRequested(breakSet || program->BreakRequested());
  program->SetContinueRequested(continueSet || program->ContinueRequested());
  if (error)
    std::rethrow_exception(error);
}

// --- Jumps and with --------------------------------------------------------------------------------

void TvnBreakStmt::Execute() { HostProgram()->SetBreakRequested(true); }

// Only sets the flag, without reporting a line. The blocks on the way up see it and end, and the
// loop's GoOn clears it.
void TvnContinueStmt::Execute() { HostProgram()->SetContinueRequested(true); }

// Unlike break and continue it reports its line first, so a line hook can stop the program before
// the flag is set.
void TvnExitStmt::Execute() {
  if (!ReportLine())
    return;
  HostProgram()->SetExitRequested(true);
}

TvnWithStmt::~TvnWithStmt() = default;

void TvnWithStmt::SetDesignator(std::unique_ptr<TvnDesignator> designator) { designator_ = std::move(designator); }

// The children run first, so the designator is read with their effects in place. The holder is not
// owned and starts as null, so SetHolder has to be called before the first run.
void TvnWithStmt::Execute() {
  ExecuteChildren();
  holder_->WriteValue(designator_->ReadValue());
}
