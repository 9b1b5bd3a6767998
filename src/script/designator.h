// Designators: the compiled form of a name with what follows it (members,
// indexes, arguments), a chain of steps (TvnDesignatorItem) that evaluation
// walks. Plain variables, indexed string variables, indexed array variables and
// calls of script procedures have specialised designators that skip the walk.
#pragma once

#include "script/variables.h"

#include <memory>
#include <vector>

class TvnCustomExpression;
class TvnCustomHelper;
class TvnIntegerFunction;
class TvnProcVariable;
class TvnScript;
class TvnXMLItem;
class TvnDesignator;
class TvnExpressionNode;

// A base of expressions, so that designator arguments and set elements can hold
// any expression; TvnExpression (expression.h) is the one the builder makes.
class TvnCustomExpression : public TvnCustomVariable {
public:
  using TvnCustomVariable::TvnCustomVariable;
  // The expression as written in the script (what a macro function receives).
  const AnsiString &SourceText() const { return sourceText_; }
  void SetSourceText(const AnsiString &text);
  // The source text as the wide text a macro function receives, converted once
  // so that a call passes it on without a copy.
  const Variant &SourceValue() const { return sourceValue_; }

private:
  AnsiString sourceText_;
  Variant sourceValue_;
};

// One step: the item it reaches and its argument expressions, one per parameter.
class TvnDesignatorItem {
public:
  TvnDesignatorItem(TvnCustomVariable *item, const AnsiString &pos);
  ~TvnDesignatorItem();

  // Set when the step's bracketed index arguments belong to it.
  bool Indexed() const { return indexed_; }
  void SetIndexed(bool value) { indexed_ = value; }
  TvnCustomVariable *Item() const { return item_; }
  void SetItem(TvnCustomVariable *item);
  const AnsiString &Pos() const { return pos_; }

  int Count() const { return int(args_.size()); }
  TvnCustomExpression *Args(int index) const { return args_[std::size_t(index)].get(); }
  TvnCustomExpression *AddArg(std::unique_ptr<TvnCustomExpression> argument);

  // What the item is, found once so that evaluation needs no casts.
  TvnDesignator *ItemAsDesignator() const { return asDesignator_; }
  TvnProcVariable *ItemAsProcedure() const { return asProcedure_; }
  TvnCustomHelper *ItemAsHelper() const { return asHelper_; }

private:
  bool indexed_ = false;
  TvnCustomVariable *item_ = nullptr;
  TvnDesignator *asDesignator_ = nullptr;
  TvnProcVariable *asProcedure_ = nullptr;
  TvnCustomHelper *asHelper_ = nullptr;
  AnsiString pos_;
  std::vector<std::unique_ptr<TvnCustomExpression>> args_;
};

// Rebuilds a late-bound designator from its intermediate-program element once
// the values it depends on are known. The program builder installs it.
using TvnDesignatorRebuilder = std::unique_ptr<TvnDesignator> (*)(const TvnXMLItem &element, TvnScript &program);
void SetDesignatorRebuilder(TvnDesignatorRebuilder rebuilder);

enum TvnDesignatorShape { dsGeneral = 0, dsVariable = 1, dsStringIndex = 2, dsArrayIndex = 3, dsProcedureCall = 4 };

class TvnDesignator : public TvnCustomVariable {
public:
  explicit TvnDesignator(TvnScript *program);
  ~TvnDesignator() override;

  // Walks the steps (resolving a late binding first) and gives the last step's value.
  Variant ReadValue() override;
  // Walks the steps and writes value into the last one.
  void WriteValue(const Variant &value) override;

  int Count() const { return int(steps_.size()); }
  TvnDesignatorItem *Items(int index) const { return steps_[std::size_t(index)].get(); }
  TvnDesignatorItem *AddStep(std::unique_ptr<TvnDesignatorItem> step);
  // Removes and frees the last step (the builder's correction of a guess).
  void RemoveLastStep();

  // Kind, type, read-only flag and shape from the steps, after the builder added them.
  void Complete();
  // Takes over other's steps (the lists are exchanged) and its shape, links,
  // kind, type, read-only flag and linked item.
  void TakeOver(TvnDesignator &other);

  TvnDesignatorShape Shape() const { return shape_; }
  TvnScript *HostProgram() const { return program_; }
  // The first main program up the parent chain from the host program, or the
  // host program when there is none.
  TvnScript *MainProgram() const;
  // Shape 2: the index expression; shape 3: the array variable's indexer.
  TvnCustomVariable *IndexSource() const { return indexSource_; }
  // Shape 3: the step with the index arguments.
  TvnDesignatorItem *IndexStep() const { return indexStep_; }
  // The intermediate-program element of a designator bound at its first use.
  const TvnXMLItem *PendingSource() const { return pendingSource_.get(); }
  void SetPendingSource(std::unique_ptr<TvnXMLItem> element);

protected:
  // Walks the steps; written, when given, goes into the last one.
  Variant Evaluate(const Variant *written);
  // Resolves a pending late binding (with the installed rebuilder).
  void ResolvePending() {
    if (pendingSource_)
      BindPending();
  }

private:
  void BindPending();

  TvnDesignatorShape shape_ = dsGeneral;
  TvnScript *program_;
  TvnCustomVariable *indexSource_ = nullptr;
  TvnDesignatorItem *indexStep_ = nullptr;
  std::unique_ptr<TvnXMLItem> pendingSource_;
  std::vector<std::unique_ptr<TvnDesignatorItem>> steps_;
};

// Shape 1: reads and writes go straight to the variable.
class TvnVariableDesignator : public TvnDesignator {
public:
  using TvnDesignator::TvnDesignator;
  Variant ReadValue() override;
  void WriteValue(const Variant &value) override;
};

// Shape 2: one character of a string variable (1-based; ERangeError outside the text).
class TvnStringDesignator : public TvnDesignator {
public:
  using TvnDesignator::TvnDesignator;
  Variant ReadValue() override;
  void WriteValue(const Variant &value) override;
};

// Shape 3: one element of an array variable through its indexer.
class TvnArrayDesignator : public TvnDesignator {
public:
  using TvnDesignator::TvnDesignator;
  Variant ReadValue() override;
  void WriteValue(const Variant &value) override;

private:
  void PrepareIndexer();
};

// Shape 4: a call of a script procedure: the frame, the arguments and the call
// without the walk. A procedure with var parameters takes the general way,
// which hands their results back.
class TvnProcedureCallDesignator : public TvnDesignator {
public:
  using TvnDesignator::TvnDesignator;
  Variant ReadValue() override;

private:
  // Learns once, at the first call (when the procedure's parameters and the
  // arguments are complete), what every call needs of them.
  void Prepare();
  // A call of a function that runs on machine integers (integer_functions.h):
  // the arguments are read once, the native run tried, and the general way
  // taken with the same values when it gives up.
  [[gnu::noinline]] Variant CallIntegerFunction();

  bool prepared_ = false;
  bool byRefParams_ = false;
  // The procedure called, and its parameter when exactly one value is passed.
  TvnProcVariable *procedure_ = nullptr;
  TvnParamItem *singleParam_ = nullptr;
  // The root of the argument expression when exactly one value is passed.
  TvnCustomVariable *singleArgument_ = nullptr;
  // That root when it computes an Integer without a variant (IntegerPure).
  TvnExpressionNode *integerArgument_ = nullptr;
  // The procedure's native form when every call passes it all its arguments.
  const TvnIntegerFunction *integerFunction_ = nullptr;
};

// Completes designator and, for shapes 1 to 4, returns the specialised
// designator that took over its steps; otherwise designator itself.
std::unique_ptr<TvnDesignator> FinalizeDesignator(std::unique_ptr<TvnDesignator> designator);
