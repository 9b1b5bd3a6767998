// TvnExpression: the compiled form of one expression, a binary tree of operand
// and operator nodes built from the operands and operators in source order.
// Precedence and brackets are resolved while the tree grows; Complete infers
// the kinds and finds incompatible operands; then it is evaluated as often as
// its statement runs.
//
// Building, as the program builder does it:
//   TvnExpression e(&script);
//   e.AddConstantNode(1); e.InsertOperator("+"); e.AddConstantNode(2);
//   e.InsertOperator("*"); e.AddConstantNode(3);
//   if (!e.Complete().empty()) ... // "Incompatible types" at that position
//   if (!e.MissingOperandPos().empty()) ... // an operator without its operand
//   e.ReadValue(); // 7
#pragma once

#include "script/expression_nodes.h"

#include <memory>

class TvnScript;

class TvnExpression final : public TvnCustomExpression {
public:
  explicit TvnExpression(TvnScript *script);
  ~TvnExpression() override;

  // The root node's value; Null for an empty expression.
  Variant ReadValue() override { return root_ ? root_->ReadValue() : Variant::Null(); }
  // ReadValue().ToBool(): what conditions test.
  bool ReadBool() { return root_ ? root_->ReadBool() : ReadBoolOfNothing(); }
  // Writes through the root's designator unless the expression is read-only.
  void WriteValue(const Variant &value) override;

  // Attaches node to the current node (left child when free, else right) and
  // makes it current. Exception when the current node has both children.
  void AddOperandNode(std::unique_ptr<TvnExpressionNode> node);
  void AddConstantNode(const Variant &value);
  void AddDesignatorNode(std::unique_ptr<TvnDesignator> designator);
  void AddSetNode(std::unique_ptr<TvnSetExpression> setExpression);
  // Inserts the operator of an intermediate-program text by its priority.
  void InsertOperator(const AnsiString &text);

  // Finishes the tree and infers the kinds; returns the source position of the
  // first incompatible operator, or empty text.
  AnsiString Complete();
  // After Complete: the source position of the first operator (in source
  // order) that lacks an operand, or empty text. Such a tree cannot run.
  const AnsiString &MissingOperandPos() const { return missingOperandPos_; }

  // For an assignment to target: when the value combines target itself with one
  // more operand by "+", "-", "*" or "/", drops target from the tree and returns
  // the operator ("+", "-", "*", "/"); otherwise returns " " and changes nothing.
  AnsiString FoldAssignment(const TvnDesignator *target);
  // The plain variable (or the designator) of a root designator node, a root
  // constant node, or nullptr: what assignments copy without evaluating the tree.
  TvnCustomVariable *DirectItem() const;

  // The position given to the nodes created next.
  const AnsiString &CurrentPos() const { return currentPos_; }
  void SetCurrentPos(const AnsiString &pos) { currentPos_ = pos; }
  TvnExpressionNode *Root() const { return root_.get(); }
  TvnScript *Script() const { return script_; }

private:
  // ReadBool of an empty expression: out of line, so that conditions make no
  // room for its variant.
  [[gnu::noinline, gnu::cold]] static bool ReadBoolOfNothing();
  void Attach(TvnExpressionNode *parent, std::unique_ptr<TvnExpressionNode> node);
  void InsertBinary(std::unique_ptr<TvnOperatorNode> op);
  void CloseBracket();
  // Infers node's kind and type name; records the first incompatible position
  // and the first operator without its operands.
  void Infer(TvnExpressionNode *node, AnsiString &firstError);
  bool Compatible(const TvnOperatorNode &op, const TvnExpressionNode *left, const TvnExpressionNode *right) const;

  TvnScript *script_;
  std::unique_ptr<TvnExpressionNode> root_;
  TvnExpressionNode *current_;
  AnsiString currentPos_;
  AnsiString missingOperandPos_;
};
