// The statement kinds of compiled programs: assignments, calls, conditions,
// loops, exception blocks, break, continue, exit and with. The program builder
// makes them; they run on the flags of their program (TvnScript BreakRequested,
// ContinueRequested, ExitRequested, StopRequested):
// - break and continue set their flag; every block on the way up ends; the
//   innermost loop clears ContinueRequested and goes on, or leaves and clears
//   BreakRequested; a loop that an error leaves clears both as well;
// - exit sets ExitRequested, which the end of the program's run clears;
// - a finally block runs whole, whatever flag the protected part set, and the
//   flags the protected part left are set again after it (together with those
//   the finally block set itself);
// - every statement that reports its line does nothing once the program is stopped.
#pragma once

#include "platform/rtl/variant.h"
#include "script/set_values.h"
#include "script/statement.h"

#include <memory>
#include <vector>

class TvnCustomVariable;
class TvnDesignator;
class TvnExpression;
class TvnExpressionNode;
class TvnSetExpression;
class TvnVariable;

// Target := Source. The builder gives the designator and the expression, then
// calls PrepareOperands, which picks what a run reads and writes directly.
class TvnAssignmentStmt : public TvnStatement {
public:
  using TvnStatement::TvnStatement;
  ~TvnAssignmentStmt() override;
  void Execute() override;

  TvnDesignator *Designator() const { return designator_.get(); }
  void SetDesignator(std::unique_ptr<TvnDesignator> designator);
  TvnExpression *Expression() const { return expression_.get(); }
  void SetExpression(std::unique_ptr<TvnExpression> expression);
  // Target: the variable of a plain-variable designator, else the designator;
  // Source: the single operand of a one-operand expression, else the
  // expression's root node (the expression itself when it is empty).
  void PrepareOperands();
  TvnCustomVariable *Target() const { return target_; }
  TvnCustomVariable *Source() const { return source_; }

protected:
  std::unique_ptr<TvnDesignator> designator_;
  std::unique_ptr<TvnExpression> expression_;
  TvnCustomVariable *target_ = nullptr;
  TvnCustomVariable *source_ = nullptr;

  // Target op= Source where the target holds an Integer that reading and
  // writing reach directly: a result that stays an Integer is stored in place,
  // anything else takes the general way with the same values. Sets take
  // setOperation instead.
  template <typename IntegerOp, typename VariantOp>
  void UpdateTarget(TSetOperation setOperation, IntegerOp integerOp, VariantOp variantOp);
  // UpdateTarget's Integer way for a source that is no constant: out of
  // line, so that the way of a constant saves no registers for its call.
  template <typename IntegerOp, typename VariantOp>
  [[gnu::noinline]] void UpdateTargetFromSource(Variant &place, TSetOperation setOperation, IntegerOp integerOp,
                                                VariantOp variantOp);
  // Runs update when ReportLine lets the statement run: an unreported run
  // calls nothing else, so that an update that calls nothing keeps no frame.
  template <typename Update> void RunReporting(Update update);
  template <typename Update> [[gnu::noinline]] void RunAfterReport(Update update);
  // UpdateTarget when the source gives no Integer without a variant: out of
  // line, so that the Integer way saves no registers for it.
  template <typename IntegerOp, typename VariantOp>
  [[gnu::noinline]] void UpdateTargetWithVariants(TSetOperation setOperation, IntegerOp integerOp,
                                                  VariantOp variantOp);

private:
  // The target's stored Integer when ReadValue would return it unchanged and
  // WriteValue would store an Integer as it is; nullptr otherwise.
  Variant *IntegerInPlace() const { return plainTarget_ ? PlainTargetInteger() : nullptr; }
  // IntegerInPlace when there is a plainTarget_.
  Variant *PlainTargetInteger() const;
  // target_ when it is a plain variable whose writes store an Integer as it is.
  TvnVariable *plainTarget_ = nullptr;
  // The expression's root when it may give its value as an Integer without a variant.
  TvnExpressionNode *integerSource_ = nullptr;
  // integerSource_ is IntegerPure: it has no value in place to look for.
  bool pureSource_ = false;
  // An integer source, a plain target and no sets: what UpdateTarget may
  // compute in integers when the target holds an Integer.
  bool integerUpdate_ = false;
  // The root is a constant Integer, its value this (read without visiting it).
  bool constantSource_ = false;
  int constantValue_ = 0;
  // integerSource_->ReadInteger, without the visit for a constant.
  bool ReadSourceInteger(int &value);
  // Target and source are both of set type: "+", "-" and "*" are set operations.
  bool setTyped_ = false;
};

// Target := Target op Source, with variant arithmetic ("/" always divides as
// real numbers, "+" also joins texts).
class TvnAssignPlusStmt : public TvnAssignmentStmt {
public:
  using TvnAssignmentStmt::TvnAssignmentStmt;
  void Execute() override;
};

class TvnAssignMinusStmt : public TvnAssignmentStmt {
public:
  using TvnAssignmentStmt::TvnAssignmentStmt;
  void Execute() override;
};

class TvnAssignMulStmt : public TvnAssignmentStmt {
public:
  using TvnAssignmentStmt::TvnAssignmentStmt;
  void Execute() override;
};

class TvnAssignDivStmt : public TvnAssignmentStmt {
public:
  using TvnAssignmentStmt::TvnAssignmentStmt;
  void Execute() override;
};

// Reads a designator for its effect (the value is not wanted); with the
// modifier "+" or "-" it adds or subtracts 1 and writes the value back.
class TvnCallStmt : public TvnStatement {
public:
  using TvnStatement::TvnStatement;
  ~TvnCallStmt() override;
  void Execute() override;

  TvnDesignator *Designator() const { return designator_.get(); }
  void SetDesignator(std::unique_ptr<TvnDesignator> designator);
  const AnsiString &Modifier() const { return modifier_; }
  void SetModifier(const AnsiString &modifier) { modifier_ = modifier; }

private:
  std::unique_ptr<TvnDesignator> designator_;
  AnsiString modifier_;
};

// The children are the then-part.
class TvnIfStmt : public TvnStatement {
public:
  TvnIfStmt(TvnScript *program, const AnsiString &pos, const AnsiString &sourceUnit);
  ~TvnIfStmt() override;
  void Execute() override;

  TvnExpression *Condition() const { return condition_.get(); }
  void SetCondition(std::unique_ptr<TvnExpression> condition);
  TvnStatement &ElseBlock() { return *elseBlock_; }

private:
  std::unique_ptr<TvnExpression> condition_;
  std::unique_ptr<TvnStatement> elseBlock_;
};

// One branch of a case statement; the children are the branch's statements.
class TvnCaseSelector : public TvnStatement {
public:
  using TvnStatement::TvnStatement;
  ~TvnCaseSelector() override;

  TvnSetExpression *Labels() const { return labels_.get(); }
  void SetLabels(std::unique_ptr<TvnSetExpression> labels);
  bool Matches(const Variant &value);

private:
  std::unique_ptr<TvnSetExpression> labels_;
};

// Runs the first branch whose labels match the selector's value, else the else block.
class TvnCaseStmt : public TvnStatement {
public:
  TvnCaseStmt(TvnScript *program, const AnsiString &pos, const AnsiString &sourceUnit);
  ~TvnCaseStmt() override;
  void Execute() override;

  TvnExpression *Selector() const { return selector_.get(); }
  void SetSelector(std::unique_ptr<TvnExpression> selector);
  TvnCaseSelector *AddBranch(std::unique_ptr<TvnCaseSelector> branch);
  TvnStatement &ElseBlock() { return *elseBlock_; }
  // Whether a break in a branch ends here (a case outside every loop).
  void SetEndsBreak(bool value) { endsBreak_ = value; }

private:
  void RunBranch(const Variant &value);

  bool endsBreak_ = false;
  std::unique_ptr<TvnExpression> selector_;
  std::vector<TvnCaseSelector *> branches_; // the children, typed
  std::unique_ptr<TvnStatement> elseBlock_;
};

// Runs the body, then tests: until the condition holds (repeat-until), or
// while it holds (LoopWhileTrue, do-while).
class TvnRepeatStmt : public TvnStatement {
public:
  using TvnStatement::TvnStatement;
  ~TvnRepeatStmt() override;
  void Execute() override;

  void SetCondition(std::unique_ptr<TvnExpression> condition);
  bool LoopWhileTrue() const { return loopWhileTrue_; }
  void SetLoopWhileTrue(bool value) { loopWhileTrue_ = value; }

private:
  std::unique_ptr<TvnExpression> condition_;
  bool loopWhileTrue_ = false;
};

class TvnWhileStmt : public TvnStatement {
public:
  using TvnStatement::TvnStatement;
  ~TvnWhileStmt() override;
  void Execute() override;
  void SetCondition(std::unique_ptr<TvnExpression> condition);

private:
  std::unique_ptr<TvnExpression> condition_;
};

// Counts a 32-bit counter from the start to the final value (both evaluated
// once) in steps of 1 or -1, writing it straight into the counter's stored value.
class TvnForStmt : public TvnStatement {
public:
  using TvnStatement::TvnStatement;
  ~TvnForStmt() override;
  void Execute() override;

  void SetStartValue(std::unique_ptr<TvnExpression> value);
  void SetFinalValue(std::unique_ptr<TvnExpression> value);
  bool Downward() const { return downward_; }
  void SetDownward(bool value) { downward_ = value; }
  TvnCustomVariable *Counter() const { return counter_; }
  void SetCounter(TvnCustomVariable *counter) { counter_ = counter; }

private:
  std::unique_ptr<TvnExpression> startValue_;
  bool downward_ = false;
  std::unique_ptr<TvnExpression> finalValue_;
  TvnCustomVariable *counter_ = nullptr;
};

// The BasicScript for: a variant counter with a step (1 when absent) that may be
// fractional or negative; a step of 0 loops until a break, an exit or a stop.
class TvnVbForStmt : public TvnStatement {
public:
  using TvnStatement::TvnStatement;
  ~TvnVbForStmt() override;
  void Execute() override;

  void SetStartValue(std::unique_ptr<TvnExpression> value);
  void SetFinalValue(std::unique_ptr<TvnExpression> value);
  void SetStepValue(std::unique_ptr<TvnExpression> value);
  void SetCounter(TvnCustomVariable *counter) { counter_ = counter; }

private:
  std::unique_ptr<TvnExpression> startValue_;
  std::unique_ptr<TvnExpression> finalValue_;
  std::unique_ptr<TvnExpression> stepValue_;
  TvnCustomVariable *counter_ = nullptr;
};

// for (init; condition; step) body.
class TvnCppForStmt : public TvnStatement {
public:
  TvnCppForStmt(TvnScript *program, const AnsiString &pos, const AnsiString &sourceUnit);
  ~TvnCppForStmt() override;
  void Execute() override;

  TvnStatement &InitBlock() { return *initBlock_; }
  void SetCondition(std::unique_ptr<TvnExpression> condition);
  TvnStatement &StepBlock() { return *stepBlock_; }

private:
  std::unique_ptr<TvnStatement> initBlock_;
  std::unique_ptr<TvnExpression> condition_;
  std::unique_ptr<TvnStatement> stepBlock_;
};

// The children are the protected statements. Try/except (CatchesErrors) runs
// the handler block when an error of the platform's exception class leaves
// them, after setting ExceptionClassName and ExceptionMessage; try/finally runs
// it whatever happened and lets an error go on afterwards.
class TvnTryStmt : public TvnStatement {
public:
  TvnTryStmt(TvnScript *program, const AnsiString &pos, const AnsiString &sourceUnit);
  ~TvnTryStmt() override;
  void Execute() override;

  bool CatchesErrors() const { return catchesErrors_; }
  void SetCatchesErrors(bool value) { catchesErrors_ = value; }
  TvnStatement &HandlerBlock() { return *handlerBlock_; }

private:
  void ExecuteExcept();
  void ExecuteFinally();

  bool catchesErrors_ = false;
  std::unique_ptr<TvnStatement> handlerBlock_;
};

class TvnBreakStmt : public TvnStatement {
public:
  using TvnStatement::TvnStatement;
  void Execute() override;
};

class TvnContinueStmt : public TvnStatement {
public:
  using TvnStatement::TvnStatement;
  void Execute() override;
};

class TvnExitStmt : public TvnStatement {
public:
  using TvnStatement::TvnStatement;
  void Execute() override;
};

// Stores the object of one with block into its hidden variable.
class TvnWithStmt : public TvnStatement {
public:
  using TvnStatement::TvnStatement;
  ~TvnWithStmt() override;
  void Execute() override;

  TvnDesignator *Designator() const { return designator_.get(); }
  void SetDesignator(std::unique_ptr<TvnDesignator> designator);
  TvnCustomVariable *Holder() const { return holder_; }
  void SetHolder(TvnCustomVariable *holder) { holder_ = holder; }

private:
  std::unique_ptr<TvnDesignator> designator_;
  TvnCustomVariable *holder_ = nullptr;
};
