// Script functions of Integers run on machine integers (TvnIntegerFunction).
//
// A function qualifies when its parameters (by value, required, writable) and
// its result are Integers, its local program holds nothing else (no local
// variables, constants or nested procedures, so nothing outside its body can
// name them), and its body only assigns Result or a parameter (":=", "+=",
// "-=", "*="), tests in if statements and exits, on Integer arithmetic ("+",
// "-", "*", div, mod, unary minus) and comparisons, "and", "or" and "not" of
// those comparisons, constants, its parameters, Result and calls of
// qualifying functions (itself included; two functions that call each other do
// not qualify). Such a call changes nothing outside its own parameters and
// Result, reads nothing outside them and calls no host code, so it can run on
// a frame of machine integers on the native stack, without the variants, the
// items' stored values and the frames that keep them.
//
// What the variant operators would do differently is never done here: a
// result that leaves the Integer range (which they widen), a division by 0 or
// by -1, and a native stack running short make the run give up having
// changed nothing, and the caller runs the same call the general way, which
// then gives the widened value or raises the error as always. A call runs the
// general way as well while any program reports its lines to a debugger.
#pragma once

#include <array>
#include <memory>
#include <vector>

class TvnProcVariable;

class TvnIntegerFunction {
public:
  // The most parameters a qualifying function has.
  static constexpr int kMaxParams = 7;

  // The native form of procedure, made at the first ask; nullptr when the
  // procedure does not qualify. The procedure keeps the answer.
  static TvnIntegerFunction *Of(TvnProcVariable &procedure);

  ~TvnIntegerFunction();
  TvnIntegerFunction(const TvnIntegerFunction &) = delete;
  TvnIntegerFunction &operator=(const TvnIntegerFunction &) = delete;

  int ParamCount() const { return paramCount_; }
  // The parameters, then Result.
  using TFrame = std::array<int, kMaxParams + 1>;
  // Runs the function with the arguments in frame's first ParamCount slots
  // (frame a local of the caller: where it lies measures the stack's depth),
  // leaving the parameters and Result (the slot after them) as the run left
  // them; false when the run gave up (the call must then run the general way,
  // and nothing outside frame has changed).
  bool Run(TFrame &frame) const;
  // Run, inline where the calls of compiled bodies are made.
  bool RunFrame(int *frame) const;

  // Statements and expressions of a compiled body (integer_functions.cpp).
  class TStatement;
  class TIntegerExpression;
  class TBoolExpression;

private:
  friend class TvnIntegerFunctionCompiler;
  TvnIntegerFunction();

  int paramCount_ = 0;
  int resultStart_ = 0;
  std::unique_ptr<TStatement> body_;
};
