// Building expression trees by operator priority, inferring their kinds and folding assignments.
#include "script/expression.h"

#include "platform/rtl/exceptions.h"
#include "script/declarations.h"
#include "script/script.h"
#include "script/set_expression.h"

namespace {

// Grows an expression tree from tokens fed in source order, then types it and offers shortcuts for
// assignments. While building, the tree hangs from the left slot of a placeholder root, and
// current_ marks the node added last, the point where the next operand or operator goes in.
// Children are owned through left_ and right_, while parent_ is a plain back pointer that must be
// mended at each move. Complete() has to follow the last token: it drops the placeholder and
// infers kinds from the leaves up. FoldAssignment() and DirectItem() then look at the finished
// root.
bool IsComparison(int code) { return code >= 1 && code <= 6; }

// The plain variable of a node that reads one, else nullptr.
TvnCustomVariable *PlainVariableOf(const TvnExpressionNode *node) {
  // A null node casts to null, so a missing operand gives nullptr and never matches the variable
  // FoldAssignment() compares it with.
  auto *designatorNode = dynamic_cast<const TvnDesignatorNode *>(node);
  if (!designatorNode || designatorNode->Designator()->Shape() != dsVariable)
    return nullptr;
  return designatorNode->Designator()->LinkedItem();
}

} // namespace

// current_ is taken from root_, so root_ must be declared ahead of it: members are initialised in
// declaration order.
TvnExpression::TvnExpression(TvnScript *script)
    : TvnCustomExpression(AnsiString(), AnsiString(), fvtVariant), script_(script),
      root_(std::make_unique<TNoneNode>()), current_(root_.get()) {}

TvnExpression::~TvnExpression() = default;

bool TvnExpression::ReadBoolOfNothing() { return Variant::Null().ToBool(); }

// Only an expression that is a lone designator can be written. For a constant or a computed value
// the write is dropped without an error.
void TvnExpression::WriteValue(const Variant &value) {
  if (ReadOnly())
    return;
  if (auto *node = dynamic_cast<TvnDesignatorNode *>(root_.get()))
    node->Designator()->WriteValue(value);
}

// --- Building --------------------------------------------------------------------------

void TvnExpression::Attach(TvnExpressionNode *parent, std::unique_ptr<TvnExpressionNode> node) {
  // Left fills before right, so a prefix operator or an open bracket keeps its single operand in
  // left_, where CloseBracket() looks for it.
  std::unique_ptr<TvnExpressionNode> &slot = !parent->left_ ? parent->left_ : parent->right_;
  if (slot)
    throw Exception("Invalid expression: an operand without operator");
  node->parent_ = parent;
  slot = std::move(node);
}

void TvnExpression::AddOperandNode(std::unique_ptr<TvnExpressionNode> node) {
  if (!root_)
    throw Exception("Invalid expression: the expression is complete");
  TvnExpressionNode *added = node.get();
  node->SetDeclPos(currentPos_);
  Attach(current_, std::move(node));
  current_ = added;
}

void TvnExpression::AddConstantNode(const Variant &value) { AddOperandNode(std::make_unique<TvnOperandNode>(value)); }

void TvnExpression::AddDesignatorNode(std::unique_ptr<TvnDesignator> designator) {
  AddOperandNode(std::make_unique<TvnDesignatorNode>(std::move(designator)));
}

void TvnExpression::AddSetNode(std::unique_ptr<TvnSetExpression> setExpression) {
  AddOperandNode(std::make_unique<TvnSetNode>(std::move(setExpression)));
}

void TvnExpression::InsertOperator(const AnsiString &text) {
  std::unique_ptr<TvnOperatorNode> op = CreateOperatorNode(text);
  const int code = op->Code();
  if (code == 18 || code == 20 || code == 21) { // "(", "not", "unminus" attach like operands
    AddOperandNode(std::move(op));
  } else if (code == 19) {
    // The ")" node itself never enters the tree; it is freed on return.
    CloseBracket();
  } else {
    op->SetDeclPos(currentPos_);
    InsertBinary(std::move(op));
  }
}

void TvnExpression::CloseBracket() {
  TvnExpressionNode *node = current_;
  // Stops at the nearest ancestor with a priority above 5, which must be the innermost open
  // bracket. Reaching anything else, or a bracket with nothing in it, means the brackets do not
  // balance.
  while (node && node->Priority() <= 5)
    node = node->parent_;
  auto *bracket = dynamic_cast<TLeftBracketNode *>(node);
  if (!bracket || !bracket->left_)
    throw Exception("Invalid expression: unbalanced brackets");
  TvnExpressionNode *parent = bracket->parent_;
  std::unique_ptr<TvnExpressionNode> &slot = parent->left_.get() == bracket ? parent->left_ : parent->right_;
  // The content is taken out first, because filling the slot below destroys the bracket and
  // whatever it still owns.
  std::unique_ptr<TvnExpressionNode> inner = std::move(bracket->left_);
  inner->parent_ = parent;
  // The content now stands as one finished operand, so a following operator goes above it.
  current_ = inner.get();
  slot = std::move(inner); // frees the bracket node
}

void TvnExpression::InsertBinary(std::unique_ptr<TvnOperatorNode> op) {
  if (!root_)
    throw Exception("Invalid expression: the expression is complete");
  TvnExpressionNode *added = op.get();
  // No operand has come yet, so the operator hangs directly under the placeholder with its left
  // side empty.
  if (current_ == root_.get()) {
    Attach(root_.get(), std::move(op));
    current_ = added;
    return;
  }
  // Climb from the left operand while the nodes bind at least as tightly.
  TvnExpressionNode *candidate = dynamic_cast<TLeftBracketNode *>(current_) ? nullptr : current_;
  // The climb starts at the parent, not at current_ itself: in (a + b) * c, current_ is the "+"
  // left by CloseBracket(), and comparing it with "*" would undo the grouping.
  TvnExpressionNode *node = candidate ? candidate->parent_ : current_;
  // Lower numbers bind tighter, and equal ones climb too, which groups to the left: in a - b - c
  // the second "-" passes the first and takes it as its left operand. Nothing checks for null
  // here, so the placeholder and an open bracket must have a higher number than any binary
  // operator.
  while (node->Priority() <= added->Priority()) {
    candidate = node;
    node = node->parent_;
  }
  if (candidate) {
    // The new operator takes over the candidate's slot and adopts the candidate as its left
    // operand; the next operand then lands on its right.
    std::unique_ptr<TvnExpressionNode> &slot = node->left_.get() == candidate ? node->left_ : node->right_;
    std::unique_ptr<TvnExpressionNode> left = std::move(slot);
    op->parent_ = node;
    slot = std::move(op);
    left->parent_ = added;
    added->left_ = std::move(left);
  } else {
    Attach(node, std::move(op));
  }
  current_ = added;
}

// --- Completion and kinds ----------------------------------------------------------------

AnsiString TvnExpression::Complete() {
  // Call this once only: a second call would take the real root for the placeholder and keep just
  // its left operand.
  if (root_) {
    std::unique_ptr<TvnExpressionNode> real = std::move(root_->left_);
    if (real)
      real->parent_ = nullptr;
    root_ = std::move(real);
    current_ = nullptr;
  }
  AnsiString firstError;
  missingOperandPos_.clear();
  if (!root_) {
    SetValueType(fvtVariant);
    SetDeclType(AnsiString());
  } else {
    Infer(root_.get(), firstError);
    SetValueType(root_->ValueType());
    SetDeclType(root_->DeclType());
  }
  // An empty expression has a null root, which casts to null and so counts as read-only.
  auto *node = dynamic_cast<TvnDesignatorNode *>(root_.get());
  SetReadOnly(!node || node->Designator()->ReadOnly());
  return firstError;
}

bool TvnExpression::Compatible(const TvnOperatorNode &op, const TvnExpressionNode *left,
                               const TvnExpressionNode *right) const {
  // A missing operand counts as a Variant without a declared type.
  const TvnVarType leftKind = left ? left->ValueType() : fvtVariant;
  const TvnVarType rightKind = right ? right->ValueType() : fvtVariant;
  const AnsiString leftType = left ? left->DeclType() : AnsiString();
  const AnsiString rightType = right ? right->DeclType() : AnsiString();
  const int code = op.Code();
  if (code == 23 && leftKind == fvtClass && rightKind == fvtClass)
    return true;
  if (!KindAccepts(leftKind, leftType, rightKind, rightType, *script_))
    return false;
  // The left kind alone picks the permitted operators: two strings may be joined with "+" (code
  // 7), but "-" (code 8) is refused.
  switch (leftKind) {
  case fvtBool: return code == 5 || code == 6 || code == 9 || code == 10 || code == 15 || code == 20;
  case fvtChar:
  case fvtString: return IsComparison(code) || code == 7 || code == 22;
  case fvtClass:
  case fvtArray: return code == 5 || code == 6;
  default: return true;
  }
}

// Works from the operands up, since an operator's kind derives from theirs. The position kept is
// therefore that of the first failing operator in that order, an inner one before the one around
// it.
void TvnExpression::Infer(TvnExpressionNode *node, AnsiString &firstError) {
  auto *op = dynamic_cast<TvnOperatorNode *>(node);
  if (!op)
    return; // operands carry their kind from creation
  if (node->left_)
    Infer(node->left_.get(), firstError);
  if (node->right_)
    Infer(node->right_.get(), firstError);
  const TvnExpressionNode *left = node->left_.get();
  const TvnExpressionNode *right = node->right_.get();
  // "not", "unminus" and an unclosed "(" take one operand, the others two.
  const bool oneOperand = op->Code() == 20 || op->Code() == 21 || op->Code() == 18;
  // Kept apart from firstError, as a missing operand is treated as a Variant and need not fail the
  // kind check.
  if ((!left || (!oneOperand && !right)) && missingOperandPos_.empty())
    missingOperandPos_ = node->DeclPos();
  const TvnVarType leftKind = left ? left->ValueType() : fvtVariant;
  const TvnVarType rightKind = right ? right->ValueType() : fvtVariant;
  if (leftKind == fvtBool && rightKind == fvtBool)
    op->SetShortcut(true);
  const auto mayBeSet = [](TvnVarType kind) { return kind == fvtEnum || kind == fvtVariant; };
  op->SetSetOperands(leftKind == fvtEnum && rightKind == fvtEnum ? TvnOperatorNode::TSetOperands::Always
                     : mayBeSet(leftKind) || mayBeSet(rightKind) ? TvnOperatorNode::TSetOperands::Possible
                                                                 : TvnOperatorNode::TSetOperands::None);
  if (!Compatible(*op, left, right)) {
    if (firstError.empty())
      firstError = node->DeclPos();
    // The operator keeps the kind it had, and the operators above it are still inferred from that.
    return;
  }
  const bool integerOperands = left && right && left->MayReadInteger() && right->MayReadInteger();
  op->SetIntegerOperands(integerOperands);
  // Two sets held as masks are Integers too, but their "+", "-" and "*" are no
  // sums; two Integers of any other kinds are never sets.
  node->integerPure_ = integerOperands && node->ComputesIntegers() &&
                       op->SetOperands() != TvnOperatorNode::TSetOperands::Always;
  op->NoteOperands();
  const int code = op->Code();
  TvnVarType kind = leftKind;
  AnsiString type = left ? left->DeclType() : AnsiString();
  // The result normally has the left kind. Int with Float widens to Float, and "/" (code 12) gives
  // Float even for two Ints.
  if ((leftKind == fvtInt && rightKind == fvtFloat) || (leftKind == fvtFloat && rightKind == fvtInt) ||
      (code == 12 && leftKind == fvtInt && rightKind == fvtInt))
    kind = fvtFloat;
  if (IsComparison(code) || code == 22 || code == 23) {
    kind = fvtBool;
    // Cleared here because comparing two Bools leaves the kind equal to the left one, so the test
    // below would not catch it.
    type.clear();
  }
  if (kind != leftKind)
    type.clear();
  node->SetValueType(kind);
  node->SetDeclType(type);
}

// --- Assignment support -------------------------------------------------------------------

AnsiString TvnExpression::FoldAssignment(const TvnDesignator *target) {
  // Turns x := x + 5 into an add-to: "+" is returned and root_ shrinks to 5. A single space means
  // nothing was folded and the tree is unchanged.
  auto *op = dynamic_cast<TvnOperatorNode *>(root_.get());
  // A joining "&" shares the code of "+", but an add-to statement would add a
  // number to the text instead of appending it.
  if (!target || target->Shape() != dsVariable || !op || dynamic_cast<TStrCatNode *>(op))
    return " ";
  const int code = op->Code();
  static const char *const kModificators[] = {"+", "-", nullptr, nullptr, "*", "/"};
  // Also keeps the two null entries of the table, codes 9 and 10, from being turned into text.
  if (code != 7 && code != 8 && code != 11 && code != 12)
    return " ";
  const AnsiString modificator = kModificators[code - 7];
  TvnCustomVariable *variable = target->LinkedItem();
  // Only a direct operand of the root counts: x := x - 3 - 2 stays whole, as its left side is x -
  // 3.
  if (PlainVariableOf(root_->left_.get()) == variable && root_->right_) {
    // The remaining operand is detached before root_ is replaced, which frees the operator and the
    // other operand.
    std::unique_ptr<TvnExpressionNode> rest = std::move(root_->right_);
    rest->parent_ = nullptr;
    root_ = std::move(rest);
    return modificator;
  }
  // With the variable on the right only "+" and "*" can fold, as 5 - x is not x - 5. Strings are
  // left out because 'a' + s would become s + 'a', and a Variant may hold text.
  if ((code == 7 || code == 11) && PlainVariableOf(root_->right_.get()) == variable && root_->left_ &&
      variable->ValueType() != fvtString && variable->ValueType() != fvtVariant) {
    std::unique_ptr<TvnExpressionNode> rest = std::move(root_->left_);
    rest->parent_ = nullptr;
    root_ = std::move(rest);
    return modificator;
  }
  return " ";
}

TvnCustomVariable *TvnExpression::DirectItem() const {
  if (auto *node = dynamic_cast<TvnDesignatorNode *>(root_.get()))
    return node->Designator()->Shape() == dsVariable ? node->Designator()->LinkedItem() : node->Designator();
  // typeid asks for exactly this class, where dynamic_cast would also let derived nodes through.
  // The node returned still belongs to this expression.
  if (root_ && typeid(*root_) == typeid(TvnOperandNode))
    return root_.get();
  return nullptr;
}
