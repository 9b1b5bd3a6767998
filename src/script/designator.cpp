// Designator evaluation: walking the steps, recursion-safe calls, and the specialised shapes.
#include "script/designator.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "script/expression.h"
#include "script/helpers.h"
#include "script/integer_functions.h"
#include "script/procedures.h"
#include "script/program_text.h"
#include "script/script.h"
#include "script/xml_document.h"

#include <algorithm>
#include <new>

namespace {

TvnDesignatorRebuilder &Rebuilder() {
  static TvnDesignatorRebuilder rebuilder = nullptr;
  return rebuilder;
}

// Argument values of one step: on the stack for the usual few arguments, so a
// call allocates nothing; a nested evaluation of the same step gets its own.
// Only the values added are ever made.
class ArgumentValues {
public:
  explicit ArgumentValues(int count) {
    if (count > kLocal)
      heap_.reserve(std::size_t(count));
  }
  ~ArgumentValues() {
    for (int i = 0; i < localCount_; ++i)
      local_.values[i].~Variant();
  }
  ArgumentValues(const ArgumentValues &) = delete;
  ArgumentValues &operator=(const ArgumentValues &) = delete;

  // Inline: every call of a host function with several arguments adds them.
  [[gnu::always_inline]] void Add(Variant &&value) {
    if (heap_.capacity() > 0)
      heap_.push_back(std::move(value));
    else
      new (&local_.values[localCount_++]) Variant(std::move(value));
  }
  Variant &operator[](int index) {
    return heap_.capacity() > 0 ? heap_[std::size_t(index)] : local_.values[index];
  }

private:
  static constexpr int kLocal = 8;
  union Storage {
    Storage() {}
    ~Storage() {}
    Variant values[kLocal];
  } local_;
  int localCount_ = 0;
  std::vector<Variant> heap_;
};

inline void WriteArguments(TvnCustomVariable &item, ArgumentValues &values, int count) {
  for (int i = 0; i < count; ++i)
    item.Params(i)->WriteValue(values[i]);
}

[[gnu::noinline]] void PassSeveralArguments(const TvnDesignatorItem &step, TvnCustomVariable &item, int count) {
  ArgumentValues values(count);
  for (int i = 0; i < count; ++i) {
    TvnCustomExpression *arg = step.Args(i);
    values.Add(item.SourceArguments() ? Variant(arg->SourceValue()) : arg->ReadValue());
  }
  WriteArguments(item, values, count);
}

// Evaluates the step's arguments (all of them, before any is written, since an
// argument may call the same procedure) and writes them into the parameters.
inline void PassArguments(const TvnDesignatorItem &step, TvnCustomVariable &item) {
  const int count = std::min(step.Count(), item.ParamCount());
  if (count == 1) { // nothing to keep apart
    TvnCustomExpression *arg = step.Args(0);
    item.Params(0)->WriteValue(item.SourceArguments() ? arg->SourceValue() : arg->ReadValue());
    return;
  }
  if (count > 1)
    PassSeveralArguments(step, item, count);
}

// While a call whose native run gave up runs the general way, the calls
// inside it run the general way too: a run that ran out of native stack
// would otherwise be tried again, and give up again, at every level below.
thread_local constinit int callsAfterGivingUp = 0;

class TGeneralWayAfterGivingUp {
public:
  TGeneralWayAfterGivingUp() { ++callsAfterGivingUp; }
  ~TGeneralWayAfterGivingUp() { --callsAfterGivingUp; }
  TGeneralWayAfterGivingUp(const TGeneralWayAfterGivingUp &) = delete;
  TGeneralWayAfterGivingUp &operator=(const TGeneralWayAfterGivingUp &) = delete;
};

// A call of a script procedure the general way with its arguments' values.
Variant CallWithArguments(TvnProcVariable &procedure, ArgumentValues &values, int count, bool resultWanted) {
  TvnProcFrame frame(&procedure);
  WriteArguments(procedure, values, count);
  procedure.SetResultWanted(resultWanted);
  return procedure.Run();
}

bool HasByRefParams(const TvnCustomVariable &item) {
  for (int i = 0; i < item.ParamCount(); ++i)
    if (item.Params(i)->ByRef())
      return true;
  return false;
}

void PassResultsBack(const TvnDesignatorItem &step, TvnCustomVariable &item, TvnProcFrame &frame) {
  // The results of var parameters are taken before the frame comes back, then
  // written into the arguments: an argument may be a local of the running call.
  const int count = std::min(step.Count(), item.ParamCount());
  ArgumentValues results(count);
  for (int p = 0; p < count; ++p)
    results.Add(item.Params(p)->ByRef() ? Variant(item.Params(p)->StoredValue()) : Variant());
  frame.Restore();
  for (int p = 0; p < count; ++p)
    if (item.Params(p)->ByRef())
      step.Args(p)->WriteValue(results[p]);
}

} // namespace

void SetDesignatorRebuilder(TvnDesignatorRebuilder rebuilder) { Rebuilder() = rebuilder; }

// --- TvnDesignatorItem --------------------------------------------------------------

TvnDesignatorItem::TvnDesignatorItem(TvnCustomVariable *item, const AnsiString &pos) : pos_(pos) { SetItem(item); }

void TvnDesignatorItem::SetItem(TvnCustomVariable *item) {
  item_ = item;
  asDesignator_ = dynamic_cast<TvnDesignator *>(item);
  asProcedure_ = dynamic_cast<TvnProcVariable *>(item);
  asHelper_ = dynamic_cast<TvnCustomHelper *>(item);
}

TvnDesignatorItem::~TvnDesignatorItem() = default;

TvnCustomExpression *TvnDesignatorItem::AddArg(std::unique_ptr<TvnCustomExpression> argument) {
  args_.push_back(std::move(argument));
  return args_.back().get();
}

// --- TvnDesignator -------------------------------------------------------------------

TvnDesignator::TvnDesignator(TvnScript *program)
    : TvnCustomVariable(AnsiString(), AnsiString(), fvtVariant), program_(program) {}

TvnDesignator::~TvnDesignator() = default;

TvnDesignatorItem *TvnDesignator::AddStep(std::unique_ptr<TvnDesignatorItem> step) {
  steps_.push_back(std::move(step));
  return steps_.back().get();
}

void TvnDesignator::RemoveLastStep() {
  if (!steps_.empty()) {
    if (indexStep_ == steps_.back().get())
      indexStep_ = nullptr;
    steps_.pop_back();
  }
}

TvnScript *TvnDesignator::MainProgram() const {
  if (!program_)
    return nullptr;
  TvnScript *main = program_->MainProgram();
  return main ? main : program_;
}

void TvnDesignator::SetPendingSource(std::unique_ptr<TvnXMLItem> element) { pendingSource_ = std::move(element); }

void TvnDesignator::BindPending() {
  if (!Rebuilder() || !program_)
    throw EInvalidOperation("A late-bound designator cannot be resolved: no program builder is installed");
  std::unique_ptr<TvnDesignator> built = Rebuilder()(*pendingSource_, *program_);
  TakeOver(*built);
  pendingSource_.reset();
}

Variant TvnDesignator::ReadValue() { return Evaluate(nullptr); }

void TvnDesignator::WriteValue(const Variant &value) { Evaluate(&value); }

Variant TvnDesignator::Evaluate(const Variant *written) {
  ResolvePending();
  Variant current = Variant::Null();
  TvnCustomVariable *previous = nullptr;
  const std::size_t last = steps_.size() - 1;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    const TvnDesignatorItem &step = *steps_[i];
    TvnCustomVariable *item = step.Item();
    if (TvnDesignator *inner = step.ItemAsDesignator()) {
      current = inner->ReadValue();
      previous = item;
      continue;
    }
    // A call of a procedure that is running keeps the running call's frame.
    TvnProcFrame frame(step.ItemAsProcedure());
    if (item->ParamCount() > 0)
      PassArguments(step, *item);
    if (TvnCustomHelper *helper = step.ItemAsHelper()) {
      helper->SetBaseItem(previous);
      helper->SetBaseValue(current);
      helper->SetHostProgram(program_);
    }
    previous = item;
    const bool byRef = HasByRefParams(*item);
    try {
      if (written && i == last) {
        item->WriteValue(*written);
      } else {
        item->SetResultWanted(i < last || ResultWanted());
        current = item->ReadValue();
      }
    } catch (...) {
      // A script procedure that raises has still changed its var arguments
      // (they stand for the caller's variables); the error goes on unchanged.
      if (byRef && step.ItemAsProcedure())
        try {
          PassResultsBack(step, *item, frame);
        } catch (...) {
        }
      throw;
    }
    if (byRef)
      PassResultsBack(step, *item, frame);
  }
  return current;
}


void TvnDesignator::Complete() {
  if (steps_.empty())
    return;
  TvnCustomVariable *lastItem = steps_.back()->Item();
  SetValueType(lastItem->ValueType());
  SetDeclType(lastItem->DeclType());
  if (lastItem->ValueType() == fvtConstructor) {
    SetValueType(fvtClass);
    SetDeclType(steps_.size() > 1 ? steps_[steps_.size() - 2]->Item()->DeclType() : AnsiString());
  }
  SetReadOnly(lastItem->ReadOnly());
  shape_ = dsGeneral;
  indexSource_ = nullptr;
  indexStep_ = nullptr;
  TvnCustomVariable *first = steps_.front()->Item();
  // Parameters read and write their stored value as plain variables do.
  if (steps_.size() == 1 && (dynamic_cast<TvnVariable *>(first) || dynamic_cast<TvnParamItem *>(first))) {
    shape_ = dsVariable;
    SetLinkedItem(first);
  } else if (steps_.size() == 2 && dynamic_cast<TvnStringVariable *>(first) && steps_[1]->Count() > 0) {
    shape_ = dsStringIndex;
    SetLinkedItem(first);
    indexSource_ = steps_[1]->Args(0);
  } else if (steps_.size() == 2 && dynamic_cast<TvnVariable *>(first) && first->ValueType() == fvtArray &&
             first->LinkedItem()) {
    shape_ = dsArrayIndex;
    SetLinkedItem(first);
    indexSource_ = first->LinkedItem();
    indexStep_ = steps_[1].get();
  } else if (steps_.size() == 1 && steps_[0]->ItemAsProcedure()) {
    shape_ = dsProcedureCall;
  }
}

void TvnDesignator::TakeOver(TvnDesignator &other) {
  steps_.swap(other.steps_);
  shape_ = other.shape_;
  indexSource_ = other.indexSource_;
  indexStep_ = other.indexStep_;
  SetValueType(other.ValueType());
  SetDeclType(other.DeclType());
  SetReadOnly(other.ReadOnly());
  SetLinkedItem(other.LinkedItem());
  other.indexSource_ = nullptr;
  other.indexStep_ = nullptr;
}

// --- Specialised designators ----------------------------------------------------------

Variant TvnVariableDesignator::ReadValue() { return LinkedItem()->ReadValue(); }

void TvnVariableDesignator::WriteValue(const Variant &value) { LinkedItem()->WriteValue(value); }

Variant TvnStringDesignator::ReadValue() {
  // The text before its index, as the source reads, whatever the index's evaluation changes.
  const QString text = LinkedItem()->ReadValue().ToString();
  return Variant(StringCharAt(text, IndexSource()->ReadValue().ToInt()));
}

void TvnStringDesignator::WriteValue(const Variant &value) {
  const int index = IndexSource()->ReadValue().ToInt();
  LinkedItem()->WriteValue(Variant(StringWithCharAt(LinkedItem()->ReadValue().ToString(), index, value)));
}

void TvnArrayDesignator::PrepareIndexer() {
  auto *indexer = static_cast<TvnCustomHelper *>(IndexSource());
  indexer->SetBaseItem(LinkedItem());
  indexer->SetBaseValue(Variant::Null());
  indexer->SetHostProgram(HostProgram());
  PassArguments(*IndexStep(), *indexer);
}

Variant TvnArrayDesignator::ReadValue() {
  PrepareIndexer();
  return IndexSource()->ReadValue();
}

void TvnArrayDesignator::WriteValue(const Variant &value) {
  PrepareIndexer();
  IndexSource()->WriteValue(value);
}

void TvnProcedureCallDesignator::Prepare() {
  const TvnDesignatorItem &step = *Items(0);
  procedure_ = step.ItemAsProcedure();
  byRefParams_ = HasByRefParams(*procedure_);
  if (std::min(step.Count(), procedure_->ParamCount()) == 1 && !procedure_->SourceArguments())
    if (auto *expression = dynamic_cast<TvnExpression *>(step.Args(0))) {
      singleArgument_ = expression->Root();
      singleParam_ = procedure_->Params(0);
      if (singleArgument_ && expression->Root()->IntegerPure())
        integerArgument_ = expression->Root();
    }
  if (!byRefParams_ && step.Count() == procedure_->ParamCount())
    integerFunction_ = TvnIntegerFunction::Of(*procedure_);
  prepared_ = true;
}

Variant TvnProcedureCallDesignator::CallIntegerFunction() {
  const TvnDesignatorItem &step = *Items(0);
  const int count = step.Count();
  ArgumentValues values(count);
  TvnIntegerFunction::TFrame frame;
  bool integers = true;
  for (int i = 0; i < count; ++i) {
    values.Add(step.Args(i)->ReadValue());
    integers = integers && values[i].VarType() == varInteger;
    frame[std::size_t(i)] = integers ? values[i].RawInt() : 0;
  }
  TvnProcVariable *procedure = procedure_;
  if (!integers)
    return CallWithArguments(*procedure, values, count, ResultWanted());
  if (integerFunction_->Run(frame)) {
    // What the general way leaves in the items, unless the call is nested in a
    // running call of the same procedure, whose values its frame brings back.
    if (!procedure->Running()) {
      for (int i = 0; i < count; ++i)
        procedure->Params(i)->StoredValueRef() = Variant(frame[std::size_t(i)]);
      procedure->ResultVariable()->StoredValueRef() = Variant(frame[std::size_t(count)]);
    }
    return Variant(frame[std::size_t(count)]);
  }
  TGeneralWayAfterGivingUp generalWay;
  return CallWithArguments(*procedure, values, count, ResultWanted());
}

Variant TvnProcedureCallDesignator::ReadValue() {
  if (!prepared_)
    Prepare();
  if (byRefParams_)
    return Evaluate(nullptr);
  if (integerFunction_ && TvnRunFlags::hookedPrograms.load(std::memory_order_relaxed) == 0 && callsAfterGivingUp == 0)
    return CallIntegerFunction();
  TvnProcVariable *procedure = procedure_;
  TvnProcFrame frame(procedure);
  if (singleArgument_) {
    // As the parameter's WriteValue stores it, without copying the value.
    TvnParamItem *param = singleParam_;
    int integer;
    if (integerArgument_ && integerArgument_->ReadPureInteger(integer)) {
      const Variant value(integer); // copied: a copy of a number skips the moved-from reset
      if (!param->ReadOnly())
        param->StoredValueRef() = value;
    } else {
      Variant value = singleArgument_->ReadValue();
      if (!param->ReadOnly())
        param->StoredValueRef() = std::move(value);
    }
  } else if (procedure->ParamCount() > 0) {
    PassArguments(*Items(0), *procedure);
  }
  procedure->SetResultWanted(ResultWanted());
  return procedure->Run();
}

std::unique_ptr<TvnDesignator> FinalizeDesignator(std::unique_ptr<TvnDesignator> designator) {
  designator->Complete();
  std::unique_ptr<TvnDesignator> special;
  switch (designator->Shape()) {
  case dsVariable: special = std::make_unique<TvnVariableDesignator>(designator->HostProgram()); break;
  case dsStringIndex: special = std::make_unique<TvnStringDesignator>(designator->HostProgram()); break;
  case dsArrayIndex: special = std::make_unique<TvnArrayDesignator>(designator->HostProgram()); break;
  case dsProcedureCall: special = std::make_unique<TvnProcedureCallDesignator>(designator->HostProgram()); break;
  default: return designator;
  }
  special->TakeOver(*designator);
  return special;
}

void TvnCustomExpression::SetSourceText(const AnsiString &text) {
  sourceText_ = text;
  sourceValue_ = Variant(ProgramTextToWide(text));
}
