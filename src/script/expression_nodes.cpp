// Evaluation of expression nodes on variant values.
#include "script/expression_nodes.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "script/classes.h"
#include "script/host_class.h"
#include "script/messages.h"
#include "script/names.h"
#include "script/set_expression.h"
#include "script/set_values.h"

#include <optional>
#include <typeinfo>

namespace {

TvnVarType KindOfValue(const Variant &value) {
  switch (value.VarType()) {
  case varBoolean: return fvtBool;
  case varSingle:
  case varDouble:
  case varCurrency: return fvtFloat;
  case varOleStr:
  case varString: return fvtString;
  // Everything else lands here, Null included, so an integer kind does not prove that the value is
  // a varInteger. Code that needs a real Integer, such as IsIntegerConstant, tests VarType itself.
  default: return fvtInt;
  }
}

bool IsText(const Variant &value) { return value.VarType() == varOleStr || value.VarType() == varString; }

} // namespace

// --- Base and operands ------------------------------------------------------------

TvnExpressionNode::TvnExpressionNode(TvnVarType kind) : TvnCustomVariable(AnsiString(), AnsiString(), kind) {}

TvnExpressionNode::~TvnExpressionNode() = default;

// The node is its own source: the place points at the value stored in this very node, so it stays
// valid for as long as the node lives.
TvnOperandNode::TvnOperandNode(const Variant &value) : TvnExpressionNode(KindOfValue(value)) {
  SetStoredValue(value);
  SetPlace(TPlace::Constant, this);
}

// The base class is initialized before designator_, so ValueType is still asked of the parameter
// before it is moved from. The body must then use designator_, as the parameter is empty by that
// time.
TvnDesignatorNode::TvnDesignatorNode(std::unique_ptr<TvnDesignator> designator)
    : TvnOperandNode(designator->ValueType()), designator_(std::move(designator)) {
  SetDeclType(designator_->DeclType());
  // Any other designator leaves variable_ null and the node without a place, so ReadValue goes
  // through the designator each time.
  if (designator_->Shape() != dsVariable || !dynamic_cast<TvnVariableDesignator *>(designator_.get()))
    return;
  variable_ = designator_->LinkedItem();
  // The kinds whose reading is known: variables give their stored value unless
  // a value hook answers, parameters always give it.
  const std::type_info &type = typeid(*variable_);
  // typeid matches the exact class, where dynamic_cast would also accept descendants. A descendant
  // may read its value in its own way, so it gets no place and is read through its virtual
  // ReadValue.
  if (type == typeid(TvnVariable) || type == typeid(TvnStringVariable))
    SetPlace(TPlace::UnlessHooked, variable_);
  else if (type == typeid(TvnParamItem))
    SetPlace(TPlace::Stored, variable_);
}

TvnDesignatorNode::~TvnDesignatorNode() = default;

Variant TvnDesignatorNode::ReadValue() {
  // Only a plain variable's value can be in place.
  if (!variable_)
    return designator_->ReadValue();
  // The hook is tested at each read, not once at construction, so a hook set on the variable later
  // is respected from the next read on.
  if (const Variant *value = ValueInPlace())
    return *value;
  // Reached for a variable whose hook is set, and for the kinds that were given no place.
  return variable_->ReadValue();
}

TvnSetNode::TvnSetNode(std::unique_ptr<TvnSetExpression> setExpression)
    : TvnOperandNode(fvtVariant), set_(std::move(setExpression)) {}

TvnSetNode::~TvnSetNode() = default;

Variant TvnSetNode::ReadValue() { return set_->ReadValue(); }

// --- Operators ------------------------------------------------------------------------

TvnOperatorNode::TvnOperatorNode(int code, int priority) : TvnExpressionNode(fvtVariant), code_(code), priority_(priority) {}

template <class TOperate> [[gnu::always_inline]] inline auto TvnBinaryNode::WithOperands(TOperate operate) {
  // Operands are read where they live when nothing can change them before the
  // operator runs: the right one always (it is read last), the left one when
  // it is a constant or when reading the right one runs nothing.
  TvnExpressionNode *left = Left();
  TvnExpressionNode *right = Right();
  // With "a + b" on two unhooked variables neither value is copied: operate gets references to
  // both stored values.
  if (const Variant *leftValue = left->ValueInPlace()) {
    if (const Variant *rightValue = right->ValueInPlace())
      return operate(*leftValue, *rightValue);
    // A left operand that has a place but is not constant must not be used here. In "a + f()" the
    // call may assign a, and a reference would then show the new value; such a case falls through
    // to the copy below.
    if (left->IsConstant())
      return operate(*leftValue, right->ReadValue());
  }
  // The copy fixes the left value before anything on the right runs, which keeps the evaluation
  // order left to right.
  const Variant leftValue = left->ReadValue();
  // The right place is looked up only after the left operand has been read, so in "f() + a" the
  // operator sees the value that f leaves in a.
  if (const Variant *rightValue = right->ValueInPlace())
    return operate(leftValue, *rightValue);
  return operate(leftValue, right->ReadValue());
}

namespace {

// The value of the binary operator Code; comparisons answer as a bool.
template <int Code, bool JoinsTexts> [[gnu::always_inline]] inline auto Combine(const Variant &l, const Variant &r) {
  // Greater and greater-or-equal swap their arguments: 5 > 3 is worked out as VarLess(3, 5). Both
  // operands have been read by now, so the swap does not change the order in which they are
  // evaluated.
  if constexpr (Code == 1)
    return VarLess(r, l);
  else if constexpr (Code == 2)
    return VarLess(l, r);
  else if constexpr (Code == 3)
    return VarLessOrEqual(l, r);
  else if constexpr (Code == 4)
    return VarLessOrEqual(r, l);
  else if constexpr (Code == 5)
    return !VarEquals(l, r);
  else if constexpr (Code == 6)
    return VarEquals(l, r);
  else if constexpr (Code == 7) {
    // Script text is wide throughout, so both text kinds join.
    if (JoinsTexts && IsText(l))
      return Variant(l.ToString() + VarToStr(r));
    return VarAdd(l, r);
  } else if constexpr (Code == 8)
    return VarSub(l, r);
  else if constexpr (Code == 10)
    return VarXor(l, r);
  else if constexpr (Code == 11)
    return VarMul(l, r);
  else if constexpr (Code == 12)
    return VarDiv(l, r);
  else if constexpr (Code == 13)
    return VarIntDiv(l, r);
  else if constexpr (Code == 14)
    return VarMod(l, r);
  else if constexpr (Code == 16)
    return VarShl(l, r);
  else {
    // "or" (9) and "and" (15) are not accepted here because WithOperands reads both sides, while
    // those two may have to skip the right one. They have node classes of their own.
    static_assert(Code == 17, "not a binary operator");
    return VarShr(l, r);
  }
}

} // namespace

namespace {

// The set operation of "+", "-" and "*"; none for the other codes.
template <int Code, bool JoinsTexts> constexpr std::optional<TSetOperation> SetOperationOf() {
  // Joining texts shares code 7 with "+", so JoinsTexts has to be tested as well, or a join could
  // be taken for a union.
  if constexpr (Code == 7 && !JoinsTexts)
    return TSetOperation::Union;
  else if constexpr (Code == 8)
    return TSetOperation::Difference;
  else if constexpr (Code == 11)
    return TSetOperation::Intersection;
  else
    return std::nullopt;
}

} // namespace

// The operator's code picks the test at compile time: "+", "-" and "*" may be set operations, "<>"
// and "=" may be set comparisons, and the rest answer false. The cheap checks on the noted operand
// kinds come before the values are examined.
template <int OpCode, int OpPriority, bool JoinsTexts>
bool TvnBinaryOperatorNode<OpCode, OpPriority, JoinsTexts>::IsSetOperationOn(const Variant &l, const Variant &r) const {
  if constexpr (SetOperationOf<OpCode, JoinsTexts>().has_value())
    return SetOperands() != TSetOperands::None && IsSetOperation(SetOperands() == TSetOperands::Always, l, r);
  else if constexpr (OpCode == 5 || OpCode == 6)
    return !qlx::variants::BothInteger(l, r) && SetOperands() != TSetOperands::None && IsSetComparison(l, r);
  else
    return false;
}

template <int OpCode, int OpPriority, bool JoinsTexts>
Variant TvnBinaryOperatorNode<OpCode, OpPriority, JoinsTexts>::CombineAsSets(const Variant &l, const Variant &r) {
  // Without a set operation only codes 5 and 6 get here, since IsSetOperationOn refuses the
  // others. Comparing with (OpCode == 6) keeps the answer for "=" and inverts it for "<>": equal
  // sets give true == false, that is false, for code 5.
  if constexpr (SetOperationOf<OpCode, JoinsTexts>().has_value())
    return CombineSets(*SetOperationOf<OpCode, JoinsTexts>(), l, r);
  else
    return Variant(SetsEqual(l, r) == (OpCode == 6));
}

namespace {

// The operators ComputeInteger works out on two Integers: "+", "-", "*", div and mod.
template <int Code, bool JoinsTexts> constexpr bool IsIntegerArithmetic() {
  // "/", "xor" and the shifts are left out and always go through their variant operators, as does
  // a join in spite of its code 7.
  return !JoinsTexts && (Code == 7 || Code == 8 || Code == 11 || Code == 13 || Code == 14);
}

// What the comparison Code answers for two Integers.
template <int Code> [[gnu::always_inline]] inline bool CompareIntegers(int l, int r) {
  if constexpr (Code == 1)
    return l > r;
  else if constexpr (Code == 2)
    return l < r;
  else if constexpr (Code == 3)
    return l <= r;
  else if constexpr (Code == 4)
    return l >= r;
  else if constexpr (Code == 5)
    return l != r;
  else
    return l == r;
}

} // namespace

template <int OpCode, int OpPriority, bool JoinsTexts>
bool TvnBinaryOperatorNode<OpCode, OpPriority, JoinsTexts>::ComputesIntegers() const {
  // This speaks for the operator alone; whether its operands also allow the integer way is what
  // IntegerPure tells.
  return IsIntegerArithmetic<OpCode, JoinsTexts>();
}

namespace {

// The integer operator Code of two Integers, as the variant operators compute
// it; false for what they would widen or raise, which is left to them.
template <int Code> [[gnu::always_inline]] inline bool ComputeIntegers(int l, int r, int &value) {
  // Sums, differences and products of two 32-bit values always fit in 64 bits, so the range test
  // below sees the exact result.
  Int64 result;
  if constexpr (Code == 7)
    result = Int64(l) + r;
  else if constexpr (Code == 8)
    result = Int64(l) - r;
  else if constexpr (Code == 11)
    result = Int64(l) * r;
  else {
    // Zero would be undefined behaviour in C++, and so would INT32_MIN / -1, because the division
    // is done in int before it is widened. Every division by -1 is refused for that reason, even a
    // harmless 7 div -1.
    if (r == 0 || r == -1)
      return false;
    // C++ truncates towards zero: -7 div 2 gives -3 and -7 mod 2 gives -1.
    result = Code == 13 ? l / r : l % r;
  }
  // For example, 2147483647 + 1 gives 2147483648, which is refused here, and the variant operator
  // then computes it.
  if (result < INT32_MIN || result > INT32_MAX)
    return false;
  value = int(result);
  return true;
}

} // namespace

template <int OpCode, int OpPriority, bool JoinsTexts>
bool TvnBinaryOperatorNode<OpCode, OpPriority, JoinsTexts>::ComputeInteger(int &value) {
  // The virtual entry, by which a parent operator gets this node's result as a plain int;
  // ReadValue calls IntegerResult directly.
  return IntegerResult(value);
}

template <int OpCode, int OpPriority, bool JoinsTexts>
[[gnu::always_inline]] inline bool TvnBinaryOperatorNode<OpCode, OpPriority, JoinsTexts>::IntegerResult(int &value) {
  if constexpr (IsIntegerArithmetic<OpCode, JoinsTexts>()) {
    // For "x + 1" the left value comes from x's place and the 1 from the copy NoteOperands made.
    // If x is hooked or holds no Integer at this moment, the answer is false at once, with no
    // second attempt by visiting the operands.
    if (PlacedLeftConstantRight()) {
      int l;
      return ReadPlacedLeftInteger(l) && ComputeIntegers<OpCode>(l, RightConstant(), value);
    }
    return VisitedIntegerResult(value);
  } else {
    return false;
  }
}

template <int OpCode, int OpPriority, bool JoinsTexts>
bool TvnBinaryOperatorNode<OpCode, OpPriority, JoinsTexts>::VisitedIntegerResult(int &value) {
  if constexpr (IsIntegerArithmetic<OpCode, JoinsTexts>()) {
    int l, r;
    // Nested operators recurse here without making variants: for (3 + 4) * 2 the left operand
    // yields 7, then the product is 14. The first failure ends the chain, so value is set only
    // when all three steps succeed.
    return ReadLeftInteger(l) && ReadRightInteger(r) && ComputeIntegers<OpCode>(l, r, value);
  } else {
    return false;
  }
}

template <int OpCode, int OpPriority, bool JoinsTexts>
Variant TvnBinaryOperatorNode<OpCode, OpPriority, JoinsTexts>::ReadValue() {
  if constexpr (IsIntegerArithmetic<OpCode, JoinsTexts>()) {
    int value;
    // A failed attempt has run nothing, so ReadVariants can start again from the operands without
    // repeating a side effect. Nested operators then try their own integer way once more as they
    // are read.
    if (IntegerPure() && IntegerResult(value))
      return Variant(value);
  } else if constexpr (OpCode <= 6) {
    int l, r;
    if (IntegerOperands() && ReadLeftInteger(l) && ReadRightInteger(r))
      return Variant(CompareIntegers<OpCode>(l, r));
  }
  return ReadVariants();
}

template <int OpCode, int OpPriority, bool JoinsTexts>
Variant TvnBinaryOperatorNode<OpCode, OpPriority, JoinsTexts>::ReadVariants() {
  return WithOperands([this](const Variant &l, const Variant &r) __attribute__((always_inline)) {
    // The set test must come before Combine, which knows no sets and would hand their values to
    // the ordinary variant operator.
    if (IsSetOperationOn(l, r)) [[unlikely]]
      return CombineAsSets(l, r);
    return Variant(Combine<OpCode, JoinsTexts>(l, r));
  });
}

template <int OpCode, int OpPriority, bool JoinsTexts>
bool TvnBinaryOperatorNode<OpCode, OpPriority, JoinsTexts>::ReadBool() {
  if constexpr (OpCode <= 6) {
    int l, r;
    if (IntegerOperands() && ReadLeftInteger(l) && ReadRightInteger(r))
      return CompareIntegers<OpCode>(l, r);
  }
  return ReadVariantsAsBool();
}

template <int OpCode, int OpPriority, bool JoinsTexts>
bool TvnBinaryOperatorNode<OpCode, OpPriority, JoinsTexts>::ReadVariantsAsBool() {
  return WithOperands([this](const Variant &l, const Variant &r) __attribute__((always_inline)) {
    if (IsSetOperationOn(l, r)) [[unlikely]]
      return CombineAsSets(l, r).ToBool();
    // Combine returns a bool for the comparisons and a Variant for the other codes, so only the
    // latter need converting.
    if constexpr (OpCode <= 6)
      return Combine<OpCode, JoinsTexts>(l, r);
    else
      return Combine<OpCode, JoinsTexts>(l, r).ToBool();
  });
}

Variant TNoneNode::ReadValue() { return Left() ? Left()->ReadValue() : Variant::Null(); }

// Passing ReadBool down lets a comparison below answer without a variant. An empty node converts
// Null, just as ReadValue().ToBool() would.
bool TNoneNode::ReadBool() { return Left() ? Left()->ReadBool() : Variant::Null().ToBool(); }

Variant TLeftBracketNode::ReadValue() { return Left() ? Left()->ReadValue() : Variant::Null(); }

bool TLeftBracketNode::ReadBool() { return Left() ? Left()->ReadBool() : Variant::Null().ToBool(); }

// Left and Right are used unchecked, so both must be present; MissingOperandPos reports a tree
// where they are not. With Shortcut a true left value is itself the result and the right side
// never runs; otherwise both sides are always evaluated.
Variant TOrNode::ReadValue() {
  Variant left = Left()->ReadValue();
  if (Shortcut())
    return left.ToBool() ? left : Right()->ReadValue();
  return VarOr(left, Right()->ReadValue());
}

Variant TAndNode::ReadValue() {
  Variant left = Left()->ReadValue();
  // The mirror of "or": a false left value is returned as it is, and in "p and f()" f is then not
  // called.
  if (Shortcut())
    return left.ToBool() ? Right()->ReadValue() : left;
  return VarAnd(left, Right()->ReadValue());
}

Variant TNotNode::ReadValue() { return VarNot(Left()->ReadValue()); }

Variant TUnMinusNode::ReadValue() { return VarNeg(Left()->ReadValue()); }

Variant TInNode::ReadValue() {
  const Variant left = Left()->ReadValue();
  // A set constructor is asked directly whether it contains the value, so its own ReadValue is not
  // called. Any other right operand is read first, after the left one.
  if (auto *setNode = dynamic_cast<TvnSetNode *>(Right()))
    return Variant(setNode->SetExpression()->Contains(left));
  return Variant(SetValueContains(Right()->ReadValue(), left));
}

// The right operand is never evaluated: only the first item of its designator is inspected, and it
// must be a class entry. That check comes before the left side is read, so a wrong right side
// raises without running the left.
Variant TIsNode::ReadValue() {
  auto *node = dynamic_cast<TvnDesignatorNode *>(Right());
  TvnDesignator *designator = node ? node->Designator() : nullptr;
  auto *classEntry =
      designator && designator->Count() > 0 ? dynamic_cast<TvnClassVariable *>(designator->Items(0)->Item()) : nullptr;
  if (!classEntry)
    throw Exception(ScriptMessage(SClassRequired));
  const Variant left = Left()->ReadValue();
  const TObject *object = left.ToObject();
  return Variant(classEntry->HostClass().IsInstance(object));
}

std::unique_ptr<TvnOperatorNode> CreateOperatorNode(const AnsiString &text) {
  const AnsiString op = UpperName(text);
  // A single blank, not empty text, stands for the placeholder root.
  if (op == " ") return std::make_unique<TNoneNode>();
  if (op == ">") return std::make_unique<TGreatNode>();
  if (op == "<") return std::make_unique<TLessNode>();
  if (op == "<=") return std::make_unique<TLessEqNode>();
  if (op == ">=") return std::make_unique<TGreatEqNode>();
  if (op == "<>") return std::make_unique<TNonEqNode>();
  if (op == "=") return std::make_unique<TEqNode>();
  if (op == "+") return std::make_unique<TPlusNode>();
  if (op == "STRCAT") return std::make_unique<TStrCatNode>();
  if (op == "-") return std::make_unique<TMinusNode>();
  if (op == "OR") return std::make_unique<TOrNode>();
  if (op == "XOR") return std::make_unique<TXorNode>();
  if (op == "*") return std::make_unique<TMulNode>();
  if (op == "/") return std::make_unique<TDivFloatNode>();
  if (op == "DIV") return std::make_unique<TDivIntNode>();
  if (op == "MOD") return std::make_unique<TModNode>();
  if (op == "AND") return std::make_unique<TAndNode>();
  if (op == "SHL") return std::make_unique<TShlNode>();
  if (op == "SHR") return std::make_unique<TShrNode>();
  if (op == "(") return std::make_unique<TLeftBracketNode>();
  if (op == ")") return std::make_unique<TRightBracketNode>();
  if (op == "NOT") return std::make_unique<TNotNode>();
  // Unary minus has a word of its own because "-" always creates the binary node; this function
  // sees only the text and cannot tell the two apart by context.
  if (op == "UNMINUS") return std::make_unique<TUnMinusNode>();
  if (op == "IN") return std::make_unique<TInNode>();
  if (op == "IS") return std::make_unique<TIsNode>();
  // The message quotes the text as it was passed in, not its upper-case form.
  throw Exception(QString("Unknown operator '%1'").arg(SystemToWide(text)));
}
