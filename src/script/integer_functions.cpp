// Compiling qualifying script functions to machine-integer statements, and
// running them.
#include "script/integer_functions.h"

#include "script/designator.h"
#include "script/expression.h"
#include "script/procedures.h"
#include "script/script.h"
#include "script/statement_kinds.h"

#include <climits>
#include <type_traits>
#include <typeinfo>

namespace {

// What a statement of a compiled body leaves its block to do.
enum class TIntegerFlow { Next, Exit, GiveUp };

// What a condition of a compiled body gives: its truth, or that the run gives
// up. Returned, not written through a reference, so that a statement that
// tests a condition keeps no local in memory and may end in a tail call.
enum class TTruth { False, True, GiveUp };

} // namespace

// --- Expressions
// ------------------------------------------------------------------------

class TvnIntegerFunction::TIntegerExpression {
public:
  // Nodes are owned and deleted through unique_ptr to this base, so the destructor has to be
  // virtual.
  virtual ~TIntegerExpression() = default;
  // The value in the frame; false when the run gives up.
  virtual bool Eval(int *frame, int &value) const = 0;
};

// The condition counterpart of TIntegerExpression. It returns three states, so a give-up inside a
// comparison's operand reaches the statement that tests the condition and is not taken for False.
class TvnIntegerFunction::TBoolExpression {
public:
  virtual ~TBoolExpression() = default;
  virtual TTruth Eval(int *frame) const = 0;
};

namespace {

using TIntegerExpr = TvnIntegerFunction::TIntegerExpression;
using TBoolExpr = TvnIntegerFunction::TBoolExpression;

// Where an operand is: a frame slot or a constant, read without a visit, or
// a computed expression. The nodes are made for their operands' kinds, so
// that reading a slot or a constant costs no test and no call.
enum class TOperandKind : unsigned char { Slot, Constant, Computed };

// One operand in a form the node templates can specialise on. For Slot and Constant, value carries
// the number and computed stays null; for Computed, value is unused and computed owns the subtree.
// That pointer makes the struct move-only. The default, constant 0, is also what the compiler
// hands back for an operand it could not compile.
struct TIntegerOperand {
  TOperandKind kind = TOperandKind::Constant;
  int value = 0; // the slot or the constant
  std::unique_ptr<TIntegerExpr> computed;

  // Kind must equal the operand's own kind, since nothing tests it here: reading a Computed
  // operand as Slot would take frame[0] without running the subtree. Slot and Constant reads
  // cannot fail; a Computed read fails when its subtree gives up.
  template <TOperandKind Kind> [[gnu::always_inline]] bool Read(int *frame, int &out) const {
    if constexpr (Kind == TOperandKind::Slot) {
      out = frame[value];
      return true;
    } else if constexpr (Kind == TOperandKind::Constant) {
      out = value;
      return true;
    } else {
      return computed->Eval(frame, out);
    }
  }
  // The run-time choice, for callers whose node type does not carry the kind, such as a call with
  // several arguments.
  bool Read(int *frame, int &out) const {
    switch (kind) {
    case TOperandKind::Slot: return Read<TOperandKind::Slot>(frame, out);
    case TOperandKind::Constant: return Read<TOperandKind::Constant>(frame, out);
    default: return Read<TOperandKind::Computed>(frame, out);
    }
  }
};

// Node<L, R> for the kinds of the operands left and right.
template <template <TOperandKind, TOperandKind> class Node, class Base, TOperandKind L>
std::unique_ptr<Base> MakeForRightKind(TIntegerOperand &left, TIntegerOperand &right) {
  // Second half of the dispatch begun in MakeForKinds: L is already fixed, and right.kind picks R.
  // The kinds chosen here are what keeps the unchecked Read<Kind> of the node correct.
  switch (right.kind) {
  case TOperandKind::Slot: return std::make_unique<Node<L, TOperandKind::Slot>>(std::move(left), std::move(right));
  case TOperandKind::Constant:
    return std::make_unique<Node<L, TOperandKind::Constant>>(std::move(left), std::move(right));
  default: return std::make_unique<Node<L, TOperandKind::Computed>>(std::move(left), std::move(right));
  }
}

// Turns two run-time kinds into template arguments, left first and then right, which gives nine
// node types per operation. For "n - 1" with n in slot 0, left.kind is Slot and right.kind is
// Constant, so the result is Node<Slot, Constant>, which reads both operands without a virtual
// call.
template <template <TOperandKind, TOperandKind> class Node, class Base>
std::unique_ptr<Base> MakeForKinds(TIntegerOperand left, TIntegerOperand right) {
  switch (left.kind) {
  case TOperandKind::Slot: return MakeForRightKind<Node, Base, TOperandKind::Slot>(left, right);
  case TOperandKind::Constant: return MakeForRightKind<Node, Base, TOperandKind::Constant>(left, right);
  default: return MakeForRightKind<Node, Base, TOperandKind::Computed>(left, right);
  }
}

// The two operands of a binary node, read by their kinds.
template <TOperandKind L, TOperandKind R> class TIntegerOperandPair {
public:
  TIntegerOperandPair(TIntegerOperand left, TIntegerOperand right) : left_(std::move(left)), right_(std::move(right)) {}
  // Reads left before right and stops when the left gives up. After false, l and r may be unset,
  // so callers must return without using them.
  [[gnu::always_inline]] bool Read(int *frame, int &l, int &r) const {
    return left_.Read<L>(frame, l) && right_.Read<R>(frame, r);
  }

private:
  TIntegerOperand left_;
  TIntegerOperand right_;
};

enum class TArithmetic { Add, Subtract, Multiply, Divide, Modulus };

// One class per operator and pair of operand kinds, so Eval has no run-time switch on the
// operator. A result that does not fit an int makes the run give up and does not wrap.
template <TArithmetic Op, TOperandKind L, TOperandKind R> class TIntegerArithmetic final : public TIntegerExpr {
public:
  TIntegerArithmetic(TIntegerOperand left, TIntegerOperand right) : operands_(std::move(left), std::move(right)) {}
  bool Eval(int *frame, int &value) const override {
    int l, r;
    if (!operands_.Read(frame, l, r))
      return false;
    // The overflow builtins return true on overflow, hence the negation: 2147483647 + 1 returns
    // false here. They store the wrapped number even then, so value means nothing after false.
    if constexpr (Op == TArithmetic::Add)
      return !__builtin_add_overflow(l, r, &value);
    else if constexpr (Op == TArithmetic::Subtract)
      return !__builtin_sub_overflow(l, r, &value);
    else if constexpr (Op == TArithmetic::Multiply)
      return !__builtin_mul_overflow(l, r, &value);
    else {
      // The error of 0 and the widening of the lowest Integer by -1 are the
      // general way's.
      if (r == 0 || r == -1)
        return false;
      // With 0 and -1 ruled out, neither operation can overflow. Both truncate toward zero: -7 and
      // 2 give the quotient -3 and the remainder -1.
      value = Op == TArithmetic::Divide ? l / r : l % r;
      return true;
    }
  }

private:
  TIntegerOperandPair<L, R> operands_;
};

// Fixes Op and leaves a template of just the two kinds, which is the shape MakeForKinds takes as
// its Node parameter.
template <TArithmetic Op> struct TArithmeticNodes {
  template <TOperandKind L, TOperandKind R> using Node = TIntegerArithmetic<Op, L, R>;
};

class TIntegerNegation final : public TIntegerExpr {
public:
  explicit TIntegerNegation(TIntegerOperand operand) : operand_(std::move(operand)) {}
  bool Eval(int *frame, int &value) const override {
    int v;
    // The lowest int has no positive counterpart: negating -2147483648 would need 2147483648, so
    // the run gives up.
    if (!operand_.Read(frame, v) || v == INT_MIN)
      return false;
    value = -v;
    return true;
  }

private:
  TIntegerOperand operand_;
};

// A call: the arguments go straight into the callee's frame. Kind is the
// only argument's kind, Computed for any other number of arguments.
template <TOperandKind Kind, bool OneArgument> class TIntegerCall final : public TIntegerExpr {
public:
  // The compiler picks the template arguments to match args: OneArgument needs exactly one
  // element, and Kind must be that element's kind.
  TIntegerCall(const TvnIntegerFunction *callee, std::vector<TIntegerOperand> args)
      : callee_(callee), args_(std::move(args)) {}
  bool Eval(int *frame, int &value) const override {
    // A new frame for this call, so a recursive call cannot disturb the caller's parameters or
    // Result. Slots 0 to ParamCount - 1 take the arguments and slot ParamCount takes Result, which
    // RunFrame fills in.
    TvnIntegerFunction::TFrame calleeFrame;
    if constexpr (OneArgument) {
      if (!args_[0].Read<Kind>(frame, calleeFrame[0]))
        return false;
    } else {
      // Arguments are evaluated left to right in the caller's frame, and the callee starts after
      // the last one. An argument that is itself a call runs to its end first, in a frame of its
      // own.
      for (std::size_t i = 0; i < args_.size(); ++i)
        if (!args_[i].Read(frame, calleeFrame[i]))
          return false;
    }
    // A give-up in the callee ends this expression too, and so travels up through the whole chain
    // of calls to the outermost Run.
    if (!callee_->RunFrame(calleeFrame.data()))
      return false;
    // Result lies just after the parameters: for a callee with two parameters it is read from slot
    // 2, whether the body ended by an exit or ran to its end.
    value = calleeFrame[std::size_t(callee_->ParamCount())];
    return true;
  }

private:
  // Not owned. For a recursive call it points to the very function whose body holds this node; for
  // another callee, to the form its procedure keeps. That form has to outlive this node.
  const TvnIntegerFunction *callee_;
  std::vector<TIntegerOperand> args_;
};

enum class TComparison { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };

// A condition on two Integers, built like TIntegerArithmetic. It gives up just when one of its
// operands does, since comparing cannot overflow.
template <TComparison Op, TOperandKind L, TOperandKind R> class TIntegerComparison final : public TBoolExpr {
public:
  TIntegerComparison(TIntegerOperand left, TIntegerOperand right) : operands_(std::move(left), std::move(right)) {}
  TTruth Eval(int *frame) const override {
    int l, r;
    if (!operands_.Read(frame, l, r))
      return TTruth::GiveUp;
    bool holds;
    if constexpr (Op == TComparison::Less)
      holds = l < r;
    else if constexpr (Op == TComparison::LessEqual)
      holds = l <= r;
    else if constexpr (Op == TComparison::Greater)
      holds = l > r;
    else if constexpr (Op == TComparison::GreaterEqual)
      holds = l >= r;
    else if constexpr (Op == TComparison::Equal)
      holds = l == r;
    else
      holds = l != r;
    return holds ? TTruth::True : TTruth::False;
  }

private:
  TIntegerOperandPair<L, R> operands_;
};

// Does for comparisons what TArithmeticNodes does for arithmetic: leaves a template of the two
// kinds for MakeForKinds.
template <TComparison Op> struct TComparisonNodes {
  template <TOperandKind L, TOperandKind R> using Node = TIntegerComparison<Op, L, R>;
};

// "and" (And true) or "or" of two conditions, the right one read only when the
// left does not decide.
template <bool And> class TBoolShortcut final : public TBoolExpr {
public:
  TBoolShortcut(std::unique_ptr<TBoolExpr> left, std::unique_ptr<TBoolExpr> right)
      : left_(std::move(left)), right_(std::move(right)) {}
  // "and" goes on to the right side after True, "or" after False; a different left value, GiveUp
  // included, is the answer. With n = 0, "(n <> 0) and (10 div n > 1)" gives False from the left
  // side, so the division that would give up is not reached.
  TTruth Eval(int *frame) const override {
    const TTruth left = left_->Eval(frame);
    if (left != (And ? TTruth::True : TTruth::False))
      return left; // decided, or given up
    return right_->Eval(frame);
  }

private:
  std::unique_ptr<TBoolExpr> left_;
  std::unique_ptr<TBoolExpr> right_;
};

class TBoolNegation final : public TBoolExpr {
public:
  explicit TBoolNegation(std::unique_ptr<TBoolExpr> operand) : operand_(std::move(operand)) {}
  // Swaps True and False but passes GiveUp through, so "not" cannot turn an abandoned run into a
  // truth value.
  TTruth Eval(int *frame) const override {
    switch (operand_->Eval(frame)) {
    case TTruth::False: return TTruth::True;
    case TTruth::True: return TTruth::False;
    default: return TTruth::GiveUp;
    }
  }

private:
  std::unique_ptr<TBoolExpr> operand_;
};

} // namespace

// --- Statements
// ---------------------------------------------------------------------------

class TvnIntegerFunction::TStatement {
public:
  virtual ~TStatement() = default;
  // Next lets the enclosing block go on, Exit ends the function with the Result reached so far,
  // and GiveUp abandons the run. Statements write to frame slots and nowhere else, so an abandoned
  // run leaves no trace outside its frames.
  virtual TIntegerFlow Run(int *frame) const = 0;
};

namespace {

using TStmt = TvnIntegerFunction::TStatement;

class TIntegerBlock final : public TStmt {
public:
  explicit TIntegerBlock(std::vector<std::unique_ptr<TStmt>> statements) : statements_(std::move(statements)) {}
  TIntegerFlow Run(int *frame) const override {
    for (const auto &statement : statements_) {
      // The first flow other than Next ends this block and is handed to the enclosing one. That is
      // how an exit deep inside nested ifs leaves the whole function and not just its own block.
      const TIntegerFlow flow = statement->Run(frame);
      if (flow != TIntegerFlow::Next)
        return flow;
    }
    return TIntegerFlow::Next;
  }
  // The only statement of a block of one, which runs in its place.
  std::unique_ptr<TStmt> TakeOnly() && { return statements_.size() == 1 ? std::move(statements_.front()) : nullptr; }

private:
  std::vector<std::unique_ptr<TStmt>> statements_;
};

// slot := value (Op empty), or slot := slot op value for "+=", "-=", "*=".
template <class Op, TOperandKind Kind> class TIntegerAssignment final : public TStmt {
public:
  TIntegerAssignment(int slot, TIntegerOperand value) : slot_(slot), value_(std::move(value)) {}
  // The right side is read in full before the slot is touched, and the slot is written last. When
  // the value or the in-place operation gives up, the slot keeps its old number.
  TIntegerFlow Run(int *frame) const override {
    int value;
    if (!value_.Read<Kind>(frame, value))
      return TIntegerFlow::GiveUp;
    if constexpr (!std::is_void_v<Op>) {
      // value is both operand and output; that works because Op takes the operand by value. With
      // 10 in the slot, "-= 3" calls Op with current 10 and operand 3 and leaves 7 in value.
      if (!Op()(frame[slot_], value, value))
        return TIntegerFlow::GiveUp;
    }
    frame[slot_] = value;
    return TIntegerFlow::Next;
  }

private:
  int slot_;
  TIntegerOperand value_;
};

// The in-place operators return true on success, the reverse of the builtins they wrap. The
// assignment passes the slot's present number as current, which fixes the order for subtraction.
struct TAddInPlace {
  bool operator()(int current, int operand, int &value) const {
    return !__builtin_add_overflow(current, operand, &value);
  }
};
struct TSubtractInPlace {
  bool operator()(int current, int operand, int &value) const {
    return !__builtin_sub_overflow(current, operand, &value);
  }
};
struct TMultiplyInPlace {
  bool operator()(int current, int operand, int &value) const {
    return !__builtin_mul_overflow(current, operand, &value);
  }
};

// Runs one of two parts according to the condition. Either part may be null, which counts as a
// branch with nothing to do and gives Next.
class TIntegerIf final : public TStmt {
public:
  TIntegerIf(std::unique_ptr<TBoolExpr> condition, std::unique_ptr<TStmt> thenPart, std::unique_ptr<TStmt> elsePart)
      : condition_(std::move(condition)), then_(std::move(thenPart)), else_(std::move(elsePart)) {}
  TIntegerFlow Run(int *frame) const override {
    const TTruth truth = condition_->Eval(frame);
    if (truth == TTruth::GiveUp)
      return TIntegerFlow::GiveUp;
    const TStmt *part = truth == TTruth::True ? then_.get() : else_.get();
    // The part's flow is returned as it is, so an Exit or GiveUp inside a branch reaches the
    // enclosing block.
    return part ? part->Run(frame) : TIntegerFlow::Next;
  }

private:
  std::unique_ptr<TBoolExpr> condition_;
  std::unique_ptr<TStmt> then_; // nullptr for an empty part
  std::unique_ptr<TStmt> else_;
};

// Leaves the frame alone: Result is already in its slot, and the enclosing blocks pass Exit up to
// RunFrame.
class TIntegerExit final : public TStmt {
public:
  TIntegerFlow Run(int *) const override { return TIntegerFlow::Exit; }
};

} // namespace

// Runs the body in a frame whose parameter slots the caller has already filled. The stack test
// comes first, on entry to each call, so deep recursion turns into a give-up before another body
// starts.
inline bool TvnIntegerFunction::RunFrame(int *frame) const {
  // The general way raises the stack overflow error at its own depth. The
  // frame lies on the caller's stack, just above this call's own frame.
  if (StackRoomRunsOutAt(frame))
    return false;
  // Result starts from the procedure's start value in each run, so a function that leaves without
  // assigning Result still returns a defined number.
  frame[paramCount_] = resultStart_;
  // A null body is an empty function, which succeeds with the start value. Next and Exit both
  // count as success; GiveUp alone makes the run fail.
  return !body_ || body_->Run(frame) != TIntegerFlow::GiveUp;
}

// --- Compiling
// ------------------------------------------------------------------------------

// Builds the native form of one procedure from its compiled statements; any
// construct outside what qualifies makes it fail (Compile gives nullptr).
class TvnIntegerFunctionCompiler {
public:
  explicit TvnIntegerFunctionCompiler(TvnProcVariable &procedure) : procedure_(procedure) {}

  // Checks the procedure's signature, then compiles its main block into statement nodes. A failure
  // anywhere discards the whole form, so a procedure is never half native.
  std::unique_ptr<TvnIntegerFunction> Compile() {
    if (!Qualifies())
      return nullptr;
    std::unique_ptr<TvnIntegerFunction> function(new TvnIntegerFunction);
    // Has to be set before the body is compiled: Call compares the argument count of a recursive
    // call with ParamCount of this unfinished function.
    function->paramCount_ = procedure_.ParamCount();
    function->resultStart_ = procedure_.ResultStart().RawInt();
    // Calls of the procedure itself find the function being made.
    self_ = function.get();
    std::unique_ptr<TStmt> body = Block(procedure_.LocalProgram()->MainBlock());
    // failed_ decides here and not a null body, because an empty main block also compiles to
    // nullptr and is valid.
    if (failed_)
      return nullptr;
    function->body_ = std::move(body);
    return function;
  }

private:
  // Accepts a function whose Result and parameters can live as plain ints in a frame. Slot writes
  // call no value hook and Assignment makes no read-only test, so variables with either trait are
  // refused here.
  bool Qualifies() const {
    TvnCustomVariable *result = procedure_.ResultVariable();
    const int params = procedure_.ParamCount();
    if (!result || procedure_.ValueType() != fvtInt || result->ValueType() != fvtInt || result->ReadOnly() ||
        result->ValueHook() || procedure_.ResultStart().VarType() != varInteger || procedure_.SourceArguments() ||
        params > TvnIntegerFunction::kMaxParams)
      return false;
    // Each parameter must be a required, writable Integer passed by value. The frame holds copies,
    // so a change to a by-reference parameter would not get back to the caller's variable.
    for (int i = 0; i < params; ++i) {
      const TvnParamItem *param = procedure_.Params(i);
      if (param->ValueType() != fvtInt || param->ByRef() || param->Optional() || param->ReadOnly())
        return false;
    }
    // Parameters and Result only: nothing else in the local program can name
    // them.
    return procedure_.LocalProgram()->Count() == params + 1;
  }

  // Failure is sticky. Methods may go on for a while after it and return null or nodes with null
  // children; that does no harm because Compile drops the tree without running it.
  void Fail() { failed_ = true; }

  // The frame slot of item: a parameter's index, ParamCount for Result; -1 for
  // anything else.
  int SlotOf(const TvnCustomVariable *item) const {
    // Items are matched by identity, not by name. With parameters a and b, a has slot 0, b slot 1
    // and Result slot 2, the same layout that RunFrame and TIntegerCall use.
    if (item == procedure_.ResultVariable())
      return procedure_.ParamCount();
    for (int i = 0; i < procedure_.ParamCount(); ++i)
      if (procedure_.Params(i) == item)
        return i;
    return -1;
  }

  // Returns nullptr both for an empty block and after a failure; callers tell the two apart by
  // failed_. An empty block inside another one goes in as a null statement.
  std::unique_ptr<TStmt> Block(const TvnStatement &block) {
    std::vector<std::unique_ptr<TStmt>> statements;
    for (int i = 0; i < block.Count() && !failed_; ++i)
      statements.push_back(Statement(*block.Items(i)));
    if (failed_ || statements.empty())
      return nullptr;
    // Built on the stack first, so that a lone statement can be taken out and returned without a
    // block around it, which saves a loop and a virtual call per run. With two or more statements
    // TakeOnly moves nothing, and the block goes to the heap intact.
    TIntegerBlock compiled(std::move(statements));
    if (std::unique_ptr<TStmt> only = std::move(compiled).TakeOnly())
      return only;
    return std::make_unique<TIntegerBlock>(std::move(compiled));
  }

  // Compares exact types. The statement kinds share TvnStatement as their base, so a test that
  // also accepted derived classes would take an unsupported kind for a plain block and lose its
  // meaning. A kind not listed here fails the procedure.
  std::unique_ptr<TStmt> Statement(TvnStatement &statement) {
    const std::type_info &type = typeid(statement);
    if (type == typeid(TvnStatement))
      return Block(statement);
    if (type == typeid(TvnExitStmt))
      return std::make_unique<TIntegerExit>();
    if (type == typeid(TvnIfStmt)) {
      auto &ifStatement = static_cast<TvnIfStmt &>(statement);
      std::unique_ptr<TBoolExpr> condition = Condition(Root(ifStatement.Condition()));
      // The if statement is itself the block of its then part, while the else part is a separate
      // block. Both may come back null for an empty part, so failed_ is tested after them.
      std::unique_ptr<TStmt> thenPart = Block(ifStatement);
      std::unique_ptr<TStmt> elsePart = Block(ifStatement.ElseBlock());
      if (failed_)
        return nullptr;
      return std::make_unique<TIntegerIf>(std::move(condition), std::move(thenPart), std::move(elsePart));
    }
    if (type == typeid(TvnAssignmentStmt))
      return Assignment<void>(static_cast<TvnAssignmentStmt &>(statement));
    if (type == typeid(TvnAssignPlusStmt))
      return Assignment<TAddInPlace>(static_cast<TvnAssignmentStmt &>(statement));
    if (type == typeid(TvnAssignMinusStmt))
      return Assignment<TSubtractInPlace>(static_cast<TvnAssignmentStmt &>(statement));
    if (type == typeid(TvnAssignMulStmt))
      return Assignment<TMultiplyInPlace>(static_cast<TvnAssignmentStmt &>(statement));
    Fail();
    return nullptr;
  }

  // Op is void for a plain assignment, or the functor for an in-place one. The target must be a
  // plain variable with a frame slot; assigning to anything else would be an effect outside the
  // frame, which a later give-up could not take back.
  template <class Op> std::unique_ptr<TStmt> Assignment(TvnAssignmentStmt &statement) {
    TvnDesignator *target = statement.Designator();
    const int slot = target && target->Shape() == dsVariable ? SlotOf(target->LinkedItem()) : -1;
    if (slot < 0) {
      Fail();
      return nullptr;
    }
    TIntegerOperand value = Operand(Root(statement.Expression()));
    if (failed_)
      return nullptr;
    // Picks the node type by the kind of the value, so that Run can use the unchecked Read<Kind>.
    switch (value.kind) {
    case TOperandKind::Slot:
      return std::make_unique<TIntegerAssignment<Op, TOperandKind::Slot>>(slot, std::move(value));
    case TOperandKind::Constant:
      return std::make_unique<TIntegerAssignment<Op, TOperandKind::Constant>>(slot, std::move(value));
    default: return std::make_unique<TIntegerAssignment<Op, TOperandKind::Computed>>(slot, std::move(value));
    }
  }

  // A missing expression or an empty tree counts as a failure. The null it returns is accepted by
  // Operand and Condition, which fail on it too.
  TvnExpressionNode *Root(TvnExpression *expression) {
    TvnExpressionNode *root = expression ? expression->Root() : nullptr;
    if (!root)
      Fail();
    return root;
  }

  // Skips the tree's placeholder root and leftover brackets, which read as
  // their contents.
  static TvnExpressionNode *Unwrapped(TvnExpressionNode *node) {
    // Goes down the left children and may end at null, so callers test the result before using it.
    while (node && (typeid(*node) == typeid(TNoneNode) || typeid(*node) == typeid(TLeftBracketNode)))
      node = node->Left();
    return node;
  }

  // An exact type match: a class derived from Node does not count, as it might evaluate
  // differently.
  template <class Node> static bool Is(const TvnExpressionNode &node) { return typeid(node) == typeid(Node); }

  // Tries the cheapest form first: an Integer constant, then a variable in the frame, then a
  // computed subtree. After a failure it returns the default constant 0, a mere filler in a tree
  // that will be dropped.
  TIntegerOperand Operand(TvnExpressionNode *node) {
    TIntegerOperand operand;
    node = Unwrapped(node);
    if (!node || failed_) {
      Fail();
      return operand;
    }
    int constant;
    // A constant of another type does not match here and goes on to Computed, which has no case
    // for it and fails.
    if (Is<TvnOperandNode>(*node) && node->IsIntegerConstant(constant)) {
      operand.value = constant;
      return operand;
    }
    if (Is<TvnDesignatorNode>(*node)) {
      TvnDesignator *designator = static_cast<TvnDesignatorNode &>(*node).Designator();
      // A designator of another shape, or one with a pending source, goes on to Computed and is
      // tried as a call there.
      if (designator->Shape() == dsVariable && !designator->PendingSource()) {
        operand.value = SlotOf(designator->LinkedItem());
        operand.kind = TOperandKind::Slot;
        // A variable that is neither a parameter nor Result, such as one declared outside the
        // function, has no slot and rules the procedure out.
        if (operand.value < 0)
          Fail();
        return operand;
      }
    }
    operand.kind = TOperandKind::Computed;
    operand.computed = Computed(*node);
    return operand;
  }

  // Compiles calls and the Integer operators that have a native node. An operator missing from
  // this list makes the procedure fail, so a new one needs both a node class and a case here.
  std::unique_ptr<TIntegerExpr> Computed(TvnExpressionNode &node) {
    if (Is<TvnDesignatorNode>(node))
      return Call(*static_cast<TvnDesignatorNode &>(node).Designator());
    if (Is<TUnMinusNode>(node))
      return std::make_unique<TIntegerNegation>(Operand(node.Left()));
    if (Is<TPlusNode>(node))
      return Arithmetic<TArithmetic::Add>(node);
    if (Is<TMinusNode>(node))
      return Arithmetic<TArithmetic::Subtract>(node);
    if (Is<TMulNode>(node))
      return Arithmetic<TArithmetic::Multiply>(node);
    if (Is<TDivIntNode>(node))
      return Arithmetic<TArithmetic::Divide>(node);
    if (Is<TModNode>(node))
      return Arithmetic<TArithmetic::Modulus>(node);
    Fail();
    return nullptr;
  }

  // An operator node of two Integer operands, none of them a set.
  template <template <TOperandKind, TOperandKind> class Node, class Base>
  std::unique_ptr<Base> Binary(TvnExpressionNode &node) {
    // The cast relies on the callers, which have matched an operator node type before coming here.
    // After Fail both Operand calls return fillers at once, and the node made of them is dropped
    // with the rest.
    if (static_cast<TvnOperatorNode &>(node).SetOperands() != TvnOperatorNode::TSetOperands::None)
      Fail();
    TIntegerOperand left = Operand(node.Left());
    TIntegerOperand right = Operand(node.Right());
    return MakeForKinds<Node, Base>(std::move(left), std::move(right));
  }

  template <TArithmetic Op> std::unique_ptr<TIntegerExpr> Arithmetic(TvnExpressionNode &node) {
    return Binary<TArithmeticNodes<Op>::template Node, TIntegerExpr>(node);
  }

  // Accepts a designator of one single step that calls a procedure which has a native form itself.
  // One callee without such a form is enough to rule out the calling function.
  std::unique_ptr<TIntegerExpr> Call(TvnDesignator &designator) {
    if (designator.Shape() != dsProcedureCall || designator.PendingSource() || designator.Count() != 1) {
      Fail();
      return nullptr;
    }
    const TvnDesignatorItem &step = *designator.Items(0);
    TvnProcVariable *callee = step.ItemAsProcedure();
    const TvnIntegerFunction *function = nullptr;
    // A recursive call cannot go through Of: the procedure is marked Making by now, so Of would
    // return nullptr. self_ gives the function under construction.
    if (callee == &procedure_)
      function = self_;
    else if (callee)
      function = TvnIntegerFunction::Of(*callee);
    // The counts must match exactly, since TIntegerCall fills just as many slots as there are
    // arguments and RunFrame sets no parameter slot itself.
    if (!function || step.Count() != function->ParamCount()) {
      Fail();
      return nullptr;
    }
    std::vector<TIntegerOperand> args;
    for (int i = 0; i < step.Count() && !failed_; ++i) {
      // An argument that is missing or is no TvnExpression becomes a null node, on which Operand
      // fails.
      auto *argument = dynamic_cast<TvnExpression *>(step.Args(i));
      args.push_back(Operand(argument ? argument->Root() : nullptr));
    }
    // With no argument or several, the node reads each one by its run-time kind. A single argument
    // gets a node made for its kind: "f(n)" uses Slot, "f(5)" Constant and "f(n - 1)" Computed.
    if (args.size() != 1)
      return std::make_unique<TIntegerCall<TOperandKind::Computed, false>>(function, std::move(args));
    switch (args[0].kind) {
    case TOperandKind::Slot: return std::make_unique<TIntegerCall<TOperandKind::Slot, true>>(function, std::move(args));
    case TOperandKind::Constant:
      return std::make_unique<TIntegerCall<TOperandKind::Constant, true>>(function, std::move(args));
    default: return std::make_unique<TIntegerCall<TOperandKind::Computed, true>>(function, std::move(args));
    }
  }

  // Conditions are built from Integer comparisons joined by "not", "and" and "or". A bare Boolean
  // variable, constant or function call matches no case and fails the procedure.
  std::unique_ptr<TBoolExpr> Condition(TvnExpressionNode *node) {
    node = Unwrapped(node);
    if (!node || failed_) {
      Fail();
      return nullptr;
    }
    if (Is<TLessNode>(*node))
      return Comparison<TComparison::Less>(*node);
    if (Is<TLessEqNode>(*node))
      return Comparison<TComparison::LessEqual>(*node);
    if (Is<TGreatNode>(*node))
      return Comparison<TComparison::Greater>(*node);
    if (Is<TGreatEqNode>(*node))
      return Comparison<TComparison::GreaterEqual>(*node);
    if (Is<TEqNode>(*node))
      return Comparison<TComparison::Equal>(*node);
    if (Is<TNonEqNode>(*node))
      return Comparison<TComparison::NotEqual>(*node);
    if (Is<TNotNode>(*node))
      return std::make_unique<TBoolNegation>(Condition(node->Left()));
    // Only the Boolean "and" and "or" (Shortcut): on Integers they are bitwise.
    if (Is<TAndNode>(*node) && static_cast<TAndNode &>(*node).Shortcut())
      return std::make_unique<TBoolShortcut<true>>(Condition(node->Left()), Condition(node->Right()));
    if (Is<TOrNode>(*node) && static_cast<TOrNode &>(*node).Shortcut())
      return std::make_unique<TBoolShortcut<false>>(Condition(node->Left()), Condition(node->Right()));
    Fail();
    return nullptr;
  }

  template <TComparison Op> std::unique_ptr<TBoolExpr> Comparison(TvnExpressionNode &node) {
    return Binary<TComparisonNodes<Op>::template Node, TBoolExpr>(node);
  }

  TvnProcVariable &procedure_;
  // Set by Compile before the body is built; it points to a function that Compile still owns. When
  // compiling fails, that function and the call nodes pointing to it are destroyed together.
  const TvnIntegerFunction *self_ = nullptr;
  bool failed_ = false;
};

// --- The function
// -----------------------------------------------------------------------------

TvnIntegerFunction::TvnIntegerFunction() = default;

// Defined here, where TStatement is a complete type, because deleting body_ needs the full class.
TvnIntegerFunction::~TvnIntegerFunction() = default;

// Gives the native form of procedure, compiling it at the first request and keeping the outcome,
// None included, so that a later call does not try again. The procedure owns the form; callers get
// a plain pointer, or nullptr when it has to run the general way.
TvnIntegerFunction *TvnIntegerFunction::Of(TvnProcVariable &procedure) {
  using TState = TvnProcVariable::TIntegerFormState;
  switch (procedure.integerFormState_) {
  case TState::Made: return procedure.integerForm_.get();
  case TState::None:
  case TState::Making:
    return nullptr; // a function being made calls this one: they call each
                    // other
  case TState::Unknown: break;
  }
  // Must be set before Compile, which may come back here through a callee. If A calls B and B
  // calls A, making A asks for B, making B asks for A, and A, being Making, gives nullptr. B then
  // becomes None, and so does A; without the mark the two would recurse without end.
  procedure.integerFormState_ = TState::Making;
  procedure.integerForm_ = TvnIntegerFunctionCompiler(procedure).Compile();
  procedure.integerFormState_ = procedure.integerForm_ ? TState::Made : TState::None;
  return procedure.integerForm_.get();
}

// The entry point for callers outside this machinery. Parameters go in slots 0 to ParamCount - 1,
// and after true Result is in slot ParamCount. After false the frame holds no usable result, and
// its parameter slots may have been assigned to, so a run the general way must start from the
// original arguments.
bool TvnIntegerFunction::Run(TFrame &frame) const { return RunFrame(frame.data()); }
