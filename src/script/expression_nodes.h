// The nodes of expression trees: operands (constants, designators, sets) and
// the operators, each with its code, its priority (a lower number binds
// tighter) and its evaluation on variant values.
#pragma once

#include "script/designator.h"

#include <cstdint>
#include <memory>

class TvnSetExpression;

class TvnExpressionNode : public TvnCustomVariable {
public:
  explicit TvnExpressionNode(TvnVarType kind);
  ~TvnExpressionNode() override;

  // 0 for operands, 1 to 4 for operators, 5 and 6 for brackets, 7 for the root.
  virtual int Priority() const = 0;

  // ReadValue().ToBool(), with the same effects and errors; conditions use it
  // so that comparisons give their answer without making a variant of it.
  virtual bool ReadBool() { return ReadValue().ToBool(); }

  TvnExpressionNode *Left() const { return left_.get(); }
  TvnExpressionNode *Right() const { return right_.get(); }
  TvnExpressionNode *Parent() const { return parent_; }

  // The node's value where it lives, when reading it runs nothing and changes
  // nothing (a constant, a parameter, a variable without value hook); nullptr
  // when the value must be computed with ReadValue.
  const Variant *ValueInPlace() const {
    if (placeHook_ && *placeHook_)
      return nullptr;
    return placeValue_;
  }

  // A constant: its value in place never changes while an expression runs.
  bool IsConstant() const { return place_ == TPlace::Constant; }
  // A constant Integer: its value, which nothing changes once the node is made.
  bool IsIntegerConstant(int &value) const {
    if (!IsConstant() || placeValue_->VarType() != varInteger)
      return false;
    value = placeValue_->RawInt();
    return true;
  }

  // The node's value when it is an Integer that can be had without making a
  // variant: an operand read in place, or an integer operator over such
  // operands (IntegerPure), whose reading runs nothing and changes nothing.
  // False, having run nothing, for any other value, for one that would not
  // fit an Integer and for an operation that would fail: ReadValue then gives
  // the value, or the error.
  bool ReadInteger(int &value) {
    if (const Variant *inPlace = ValueInPlace()) {
      if (inPlace->VarType() != varInteger)
        return false;
      value = inPlace->RawInt();
      return true;
    }
    return integerPure_ && ComputeInteger(value);
  }
  // ReadInteger of an IntegerPure node, which has no value in place to look for.
  bool ReadPureInteger(int &value) { return ComputeInteger(value); }
  // Where ValueInPlace looks: the value, and the hook that must be empty for
  // it (nullptr when no hook can answer); no value for a computed node.
  const Variant *PlaceValue() const { return placeValue_; }
  const TvnGetVariableValueEvent *PlaceHook() const { return placeHook_; }
  // Whether ReadInteger may give the value (it never runs anything).
  bool MayReadInteger() const { return place_ != TPlace::None || integerPure_; }
  bool IntegerPure() const { return integerPure_; }

protected:
  // ReadInteger of an IntegerPure node.
  virtual bool ComputeInteger(int &) { return false; }
  // Whether ComputeInteger works out the node's operation on two Integers.
  virtual bool ComputesIntegers() const { return false; }

  // What ValueInPlace gives: source's stored value (Constant, Stored), the
  // same unless source has a value hook (UnlessHooked), or nothing (None).
  enum class TPlace : std::uint8_t { None, Constant, Stored, UnlessHooked };
  void SetPlace(TPlace place, const TvnCustomVariable *source) {
    place_ = place;
    placeValue_ = place == TPlace::None ? nullptr : &source->StoredValue();
    placeHook_ = place == TPlace::UnlessHooked ? &source->ValueHook() : nullptr;
  }

private:
  friend class TvnExpression;
  std::unique_ptr<TvnExpressionNode> left_;
  std::unique_ptr<TvnExpressionNode> right_;
  TvnExpressionNode *parent_ = nullptr;
  TPlace place_ = TPlace::None;
  // Set by TvnExpression::Infer: an operator ComputeInteger handles, not of
  // two sets, whose operands MayReadInteger.
  bool integerPure_ = false;
  // Where ValueInPlace finds the value, and the hook that must be empty for it.
  const Variant *placeValue_ = nullptr;
  const TvnGetVariableValueEvent *placeHook_ = nullptr;
};

// A constant; its kind follows the value: Boolean, Float (single, double,
// currency), String (any text), Integer for everything else.
class TvnOperandNode : public TvnExpressionNode {
public:
  explicit TvnOperandNode(const Variant &value);
  int Priority() const override { return 0; }

protected:
  explicit TvnOperandNode(TvnVarType kind) : TvnExpressionNode(kind) {}
};

class TvnDesignatorNode : public TvnOperandNode {
public:
  explicit TvnDesignatorNode(std::unique_ptr<TvnDesignator> designator);
  ~TvnDesignatorNode() override;
  Variant ReadValue() override;
  TvnDesignator *Designator() const { return designator_.get(); }

private:
  std::unique_ptr<TvnDesignator> designator_;
  TvnCustomVariable *variable_ = nullptr; // a plain variable designator's variable, read directly
};

class TvnSetNode : public TvnOperandNode {
public:
  explicit TvnSetNode(std::unique_ptr<TvnSetExpression> setExpression);
  ~TvnSetNode() override;
  Variant ReadValue() override;
  TvnSetExpression *SetExpression() const { return set_.get(); }

private:
  std::unique_ptr<TvnSetExpression> set_;
};

class TvnOperatorNode : public TvnExpressionNode {
public:
  TvnOperatorNode(int code, int priority);
  int Priority() const override { return priority_; }
  // 0 to 23; "+" and string concatenation share 7.
  int Code() const { return code_; }
  // Both operands are Boolean: "and" and "or" skip their right side when the left decides.
  bool Shortcut() const { return shortcut_; }
  void SetShortcut(bool value) { shortcut_ = value; }
  // Whether the operands can be sets, from their kinds: Always when both are
  // of enumeration kind (enumerations have no arithmetic, so "+", "-" and "*"
  // on them are set operations), Possible when either may hold a set (an
  // enumeration or a variant, such as a set constructor).
  enum class TSetOperands : std::uint8_t { None, Possible, Always };
  TSetOperands SetOperands() const { return setOperands_; }
  void SetSetOperands(TSetOperands value) { setOperands_ = value; }
  // Both operands MayReadInteger: a comparison tries them as Integers first.
  bool IntegerOperands() const { return integerOperands_; }
  void SetIntegerOperands(bool value) { integerOperands_ = value; }
  // Notes what the operands are once the tree's kinds are known: a right
  // operand that is a constant Integer is read without a visit, an IntegerPure
  // operand without looking for a value in place.
  void NoteOperands() {
    leftPure_ = Left() && Left()->IntegerPure();
    rightPure_ = Right() && Right()->IntegerPure();
    rightConstant_ = Right() && Right()->IsIntegerConstant(rightValue_);
    leftPlace_ = Left() ? Left()->PlaceValue() : nullptr;
    leftHook_ = Left() ? Left()->PlaceHook() : nullptr;
    placedLeftConstantRight_ = leftPlace_ && rightConstant_;
  }

protected:
  // The left operand has a place and the right one is a constant Integer
  // (a variable and a constant, the commonest operands): both are read
  // without a visit, by ReadPlacedLeftInteger and RightConstant.
  bool PlacedLeftConstantRight() const { return placedLeftConstantRight_; }
  bool ReadPlacedLeftInteger(int &value) const { return ReadPlacedInteger(leftPlace_, leftHook_, value); }
  int RightConstant() const { return rightValue_; }

  // Left()->ReadInteger(value) and Right()->ReadInteger(value), by what NoteOperands learnt.
  bool ReadLeftInteger(int &value) {
    if (leftPlace_)
      return ReadPlacedInteger(leftPlace_, leftHook_, value);
    return leftPure_ ? Left()->ReadPureInteger(value) : Left()->ReadInteger(value);
  }
  bool ReadRightInteger(int &value) {
    if (rightConstant_) {
      value = rightValue_;
      return true;
    }
    return rightPure_ ? Right()->ReadPureInteger(value) : Right()->ReadInteger(value);
  }

private:
  // An operand with a place (a variable, parameter or constant) read there,
  // without a visit, as its ReadInteger would read it. Only the left operand
  // takes this way: a right one is mostly a constant, read before it, and
  // testing its place too made the commonest operators slower.
  static bool ReadPlacedInteger(const Variant *place, const TvnGetVariableValueEvent *hook, int &value) {
    if ((hook && *hook) || place->VarType() != varInteger)
      return false;
    value = place->RawInt();
    return true;
  }

  int code_;
  int priority_;
  bool shortcut_ = false;
  bool integerOperands_ = false;
  bool leftPure_ = false;
  bool rightPure_ = false;
  bool rightConstant_ = false;
  bool placedLeftConstantRight_ = false;
  int rightValue_ = 0;
  // The left operand's place and hook (PlaceValue, PlaceHook).
  const Variant *leftPlace_ = nullptr;
  const TvnGetVariableValueEvent *leftHook_ = nullptr;
  TSetOperands setOperands_ = TSetOperands::None;
};

// Operators that evaluate the left child, then the right one, and combine them
// with the variant operator of their code.
class TvnBinaryNode : public TvnOperatorNode {
public:
  using TvnOperatorNode::TvnOperatorNode;

protected:
  // Calls operate(left, right) with the operands' values, read in place where
  // that is safe.
  template <class TOperate> auto WithOperands(TOperate operate);
};

// One binary operator, its code known when compiled, so that evaluation goes
// straight to its variant operator. JoinsTexts: "+" of texts, which joins a
// text on the left with the right value's text and adds anything else.
template <int OpCode, int OpPriority, bool JoinsTexts = false>
class TvnBinaryOperatorNode final : public TvnBinaryNode {
public:
  TvnBinaryOperatorNode() : TvnBinaryNode(OpCode, OpPriority) {}
  Variant ReadValue() override;
  bool ReadBool() override;

protected:
  bool ComputeInteger(int &value) override;
  bool ComputesIntegers() const override;

private:
  // ReadValue and ReadBool on the operands' variants: out of line, so that
  // the Integer way saves no registers for them.
  [[gnu::noinline]] Variant ReadVariants();
  [[gnu::noinline]] bool ReadVariantsAsBool();
  // ComputeInteger's work, inline in ReadValue.
  bool IntegerResult(int &value);
  // IntegerResult for the operands PlacedLeftConstantRight does not cover:
  // out of line, so that IntegerResult saves no registers for its calls.
  [[gnu::noinline]] bool VisitedIntegerResult(int &value);
  // "+", "-" and "*" of sets, or "=" and "<>" of a set constructor and a mask.
  bool IsSetOperationOn(const Variant &l, const Variant &r) const;
  // Kept out of line, so that the common operators carry none of its cost.
  [[gnu::noinline, gnu::cold]] static Variant CombineAsSets(const Variant &l, const Variant &r);
};

using TGreatNode = TvnBinaryOperatorNode<1, 4>;
using TLessNode = TvnBinaryOperatorNode<2, 4>;
using TLessEqNode = TvnBinaryOperatorNode<3, 4>;
using TGreatEqNode = TvnBinaryOperatorNode<4, 4>;
using TNonEqNode = TvnBinaryOperatorNode<5, 4>;
using TEqNode = TvnBinaryOperatorNode<6, 4>;
using TPlusNode = TvnBinaryOperatorNode<7, 3>;
using TStrCatNode = TvnBinaryOperatorNode<7, 3, true>;
using TMinusNode = TvnBinaryOperatorNode<8, 3>;
using TXorNode = TvnBinaryOperatorNode<10, 3>;
using TMulNode = TvnBinaryOperatorNode<11, 2>;
using TDivFloatNode = TvnBinaryOperatorNode<12, 2>;
using TDivIntNode = TvnBinaryOperatorNode<13, 2>;
using TModNode = TvnBinaryOperatorNode<14, 2>;
using TShlNode = TvnBinaryOperatorNode<16, 2>;
using TShrNode = TvnBinaryOperatorNode<17, 2>;

// The placeholder root while the tree is built: the value of its left child.
class TNoneNode : public TvnOperatorNode {
public:
  TNoneNode() : TvnOperatorNode(0, 7) {}
  Variant ReadValue() override;
  bool ReadBool() override;
};

class TOrNode : public TvnOperatorNode {
public:
  TOrNode() : TvnOperatorNode(9, 3) {}
  Variant ReadValue() override;
};

class TAndNode : public TvnOperatorNode {
public:
  TAndNode() : TvnOperatorNode(15, 2) {}
  Variant ReadValue() override;
};

// Brackets exist only while the tree is built; a "(" left behind reads as its contents.
class TLeftBracketNode : public TvnOperatorNode {
public:
  TLeftBracketNode() : TvnOperatorNode(18, 6) {}
  Variant ReadValue() override;
  bool ReadBool() override;
};

class TRightBracketNode : public TvnOperatorNode {
public:
  TRightBracketNode() : TvnOperatorNode(19, 5) {}
};

// The unary operators apply to their only (left) child.
class TNotNode : public TvnOperatorNode {
public:
  TNotNode() : TvnOperatorNode(20, 1) {}
  Variant ReadValue() override;
};

class TUnMinusNode : public TvnOperatorNode {
public:
  TUnMinusNode() : TvnOperatorNode(21, 1) {}
  Variant ReadValue() override;
};

class TInNode : public TvnOperatorNode {
public:
  TInNode() : TvnOperatorNode(22, 4) {}
  Variant ReadValue() override;
};

// Whether the left value is an object of the registered class named by the
// right designator (or of a descendant); false for nil.
class TIsNode : public TvnOperatorNode {
public:
  TIsNode() : TvnOperatorNode(23, 4) {}
  Variant ReadValue() override;
};

// The operator node for an operator text of the intermediate program (compared
// without case: "div", "unminus", "strcat" ...); Exception for an unknown text.
std::unique_ptr<TvnOperatorNode> CreateOperatorNode(const AnsiString &text);
