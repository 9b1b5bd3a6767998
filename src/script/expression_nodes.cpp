// Evaluation of expression nodes on variant values.
#include "script/expression_nodes.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "script/classes.h"
#include "script/host_class.h"
#include "script/messages.h"
#include "script/names.h"
#include "script/set_expression.h"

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
  default: return fvtInt;
  }
}

bool IsText(const Variant &value) { return value.VarType() == varOleStr || value.VarType() == varString; }

} // namespace

// --- Base and operands ------------------------------------------------------------

TvnExpressionNode::TvnExpressionNode(TvnVarType kind) : TvnCustomVariable(AnsiString(), AnsiString(), kind) {}

TvnExpressionNode::~TvnExpressionNode() = default;

TvnOperandNode::TvnOperandNode(const Variant &value) : TvnExpressionNode(KindOfValue(value)) {
  SetStoredValue(value);
}

TvnDesignatorNode::TvnDesignatorNode(std::unique_ptr<TvnDesignator> designator)
    : TvnOperandNode(designator->ValueType()), designator_(std::move(designator)) {
  SetDeclType(designator_->DeclType());
  if (designator_->Shape() != dsVariable || !dynamic_cast<TvnVariableDesignator *>(designator_.get()))
    return;
  variable_ = designator_->LinkedItem();
  const std::type_info &type = typeid(*variable_);
  if (type == typeid(TvnVariable) || type == typeid(TvnStringVariable))
    read_ = TRead::Hooked;
  else if (type == typeid(TvnParamItem))
    read_ = TRead::Stored;
  else
    read_ = TRead::Virtual;
}

TvnDesignatorNode::~TvnDesignatorNode() = default;

Variant TvnDesignatorNode::ReadValue() {
  switch (read_) {
  case TRead::Stored: return variable_->StoredValue();
  case TRead::Hooked: return variable_->ValueHook() ? variable_->ReadValue() : variable_->StoredValue();
  case TRead::Virtual: return variable_->ReadValue();
  default: return designator_->ReadValue();
  }
}

TvnSetNode::TvnSetNode(std::unique_ptr<TvnSetExpression> setExpression)
    : TvnOperandNode(fvtVariant), set_(std::move(setExpression)) {}

TvnSetNode::~TvnSetNode() = default;

Variant TvnSetNode::ReadValue() { return set_->ReadValue(); }

// --- Operators ------------------------------------------------------------------------

TvnOperatorNode::TvnOperatorNode(int code, int priority) : TvnExpressionNode(fvtVariant), code_(code), priority_(priority) {}

Variant TvnBinaryNode::ReadValue() {
  const Variant left = Left()->ReadValue();
  const Variant right = Right()->ReadValue();
  return Operate(left, right);
}

Variant TGreatNode::Operate(const Variant &l, const Variant &r) const { return Variant(VarLess(r, l)); }
Variant TLessNode::Operate(const Variant &l, const Variant &r) const { return Variant(VarLess(l, r)); }
Variant TLessEqNode::Operate(const Variant &l, const Variant &r) const { return Variant(VarLessOrEqual(l, r)); }
Variant TGreatEqNode::Operate(const Variant &l, const Variant &r) const { return Variant(VarLessOrEqual(r, l)); }
Variant TNonEqNode::Operate(const Variant &l, const Variant &r) const { return Variant(!VarEquals(l, r)); }
Variant TEqNode::Operate(const Variant &l, const Variant &r) const { return Variant(VarEquals(l, r)); }
Variant TPlusNode::Operate(const Variant &l, const Variant &r) const { return VarAdd(l, r); }
Variant TMinusNode::Operate(const Variant &l, const Variant &r) const { return VarSub(l, r); }
Variant TXorNode::Operate(const Variant &l, const Variant &r) const { return VarXor(l, r); }
Variant TMulNode::Operate(const Variant &l, const Variant &r) const { return VarMul(l, r); }
Variant TDivFloatNode::Operate(const Variant &l, const Variant &r) const { return VarDiv(l, r); }
Variant TDivIntNode::Operate(const Variant &l, const Variant &r) const { return VarIntDiv(l, r); }
Variant TModNode::Operate(const Variant &l, const Variant &r) const { return VarMod(l, r); }
Variant TShlNode::Operate(const Variant &l, const Variant &r) const { return VarShl(l, r); }
Variant TShrNode::Operate(const Variant &l, const Variant &r) const { return VarShr(l, r); }

// Text on the left joins the right value's text; anything else adds. Script
// text is wide throughout, so both text kinds join.
Variant TStrCatNode::Operate(const Variant &l, const Variant &r) const {
  if (IsText(l))
    return Variant(l.ToString() + VarToStr(r));
  return VarAdd(l, r);
}

Variant TNoneNode::ReadValue() { return Left() ? Left()->ReadValue() : Variant::Null(); }

Variant TLeftBracketNode::ReadValue() { return Left() ? Left()->ReadValue() : Variant::Null(); }

Variant TOrNode::ReadValue() {
  Variant left = Left()->ReadValue();
  if (Shortcut())
    return left.ToBool() ? left : Right()->ReadValue();
  return VarOr(left, Right()->ReadValue());
}

Variant TAndNode::ReadValue() {
  Variant left = Left()->ReadValue();
  if (Shortcut())
    return left.ToBool() ? Right()->ReadValue() : left;
  return VarAnd(left, Right()->ReadValue());
}

Variant TNotNode::ReadValue() { return VarNot(Left()->ReadValue()); }

Variant TUnMinusNode::ReadValue() { return VarNeg(Left()->ReadValue()); }

Variant TInNode::ReadValue() {
  const Variant left = Left()->ReadValue();
  if (auto *setNode = dynamic_cast<TvnSetNode *>(Right()))
    return Variant(setNode->SetExpression()->Contains(left));
  return Variant(SetValueContains(Right()->ReadValue(), left));
}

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
  if (op == "UNMINUS") return std::make_unique<TUnMinusNode>();
  if (op == "IN") return std::make_unique<TInNode>();
  if (op == "IS") return std::make_unique<TIsNode>();
  throw Exception(QString("Unknown operator '%1'").arg(SystemToWide(text)));
}
