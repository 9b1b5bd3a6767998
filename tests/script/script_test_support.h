// Test helpers for the script program layer: the basic vocabulary a main script
// gets from its built-in library, a small expression and designator builder
// that does what the program builder will do with source text (so tests read as
// script), and statements made of C++ lambdas for procedure bodies.
#pragma once

#include "script/classes.h"
#include "script/designator.h"
#include "script/expression.h"
#include "script/procedures.h"
#include "script/script.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qlx::test {

// The type names, constants (True, False, nil, Null) and the shared string and
// array indexers that every main script has.
void AddCoreVocabulary(TvnScript &script);

// Operator spellings of a dialect mapped to the operator texts of the
// intermediate program ("&&" -> "and"); words are matched without case.
using TOperatorMap = std::map<std::string, std::string>;
const TOperatorMap &PascalOperators();
const TOperatorMap &COperators(); // C++Script and JScript
const TOperatorMap &BasicOperators();

// Builds the expression of text in program as the program builder would:
// names resolve with Find, members through the registered classes, "[" indexes
// strings, arrays and default properties, missing optional arguments get their
// defaults. Raises Exception with the builder's messages ("Incompatible types",
// "Undeclared identifier: 'x'").
std::unique_ptr<TvnExpression> BuildExpression(TvnScript &program, const std::string &text,
                                               const TOperatorMap &operators = PascalOperators());
std::unique_ptr<TvnDesignator> BuildDesignator(TvnScript &program, const std::string &text);
// BuildExpression, then its value.
Variant Eval(TvnScript &program, const std::string &text, const TOperatorMap &operators = PascalOperators());

// A statement that runs a C++ function.
class TLambdaStatement : public TvnStatement {
public:
  TLambdaStatement(TvnScript *program, std::function<void()> body)
      : TvnStatement(program, "1:1", ""), body_(std::move(body)) {}
  void Execute() override { body_(); }

private:
  std::function<void()> body_;
};

void AddStatement(TvnScript &program, std::function<void()> body);
// "target := expression" appended to program's main block.
void AddAssignment(TvnScript &program, const std::string &target, const std::string &expression);
// A call statement: the designator is read with its value discarded.
void AddCall(TvnScript &program, const std::string &designator);

struct TParam {
  std::string name;
  std::string type;
  bool byRef = false;
};
// A script procedure (resultType empty) or function declared in program.
TvnProcVariable *DeclareProcedure(TvnScript &program, const std::string &name, const std::string &resultType,
                                  const std::vector<TParam> &params);
// A local variable of a procedure.
TvnCustomVariable *DeclareLocal(TvnProcVariable &procedure, const std::string &name, const std::string &type);

} // namespace qlx::test
