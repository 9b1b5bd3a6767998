// Running script procedures and keeping the frames of running calls.
#include "script/procedures.h"

#include "script/script.h"

TvnProcVariable::TvnProcVariable(const AnsiString &name, bool isFunction, TvnScript *declaringProgram,
                                 const AnsiString &declType, TvnVarType valueType)
    : TvnCustomVariable(name, declType, valueType), isFunction_(isFunction),
      localProgram_(std::make_unique<TvnScript>(nullptr)) {
  SetReadOnly(true);
  localProgram_->SetParentScript(declaringProgram);
  if (isFunction_) {
    auto result = std::make_unique<TvnVariable>("Result", declType, valueType);
    SetLinkedItem(localProgram_->Add("Result", std::move(result)));
  }
}

TvnProcVariable::~TvnProcVariable() {
  // The local program refers to the parameters without owning them: it goes first.
  localProgram_.reset();
}

TvnParamItem *TvnProcVariable::AddProcParam(std::unique_ptr<TvnParamItem> param) {
  TvnParamItem *added = AddParam(std::move(param));
  localProgram_->AddReference(added->ItemName(), added);
  return added;
}

Variant TvnProcVariable::ReadValue() {
  const bool wasRunning = running_;
  running_ = true;
  TvnScript *local = localProgram_.get();
  TvnScript *main = local->MainProgram();
  TvnScript *previousRunning = main ? main->RunningProgram() : nullptr;

  // Flags, the running program and Running come back also when the body raises.
  struct Restore {
    TvnProcVariable &proc;
    TvnScript *local;
    TvnScript *main;
    TvnScript *previousRunning;
    bool wasRunning;
    ~Restore() {
      local->SetExitRequested(false);
      local->SetStopRequested(false);
      local->SetInExecution(false);
      if (main)
        main->SetRunningProgram(previousRunning);
      proc.running_ = wasRunning;
    }
  } restore{*this, local, main, previousRunning, wasRunning};

  if (isFunction_)
    ResultVariable()->WriteValue(Variant());
  if (main)
    main->SetRunningProgram(local);
  local->SetExitRequested(false);
  local->SetStopRequested(false);
  local->SetInExecution(true);
  local->MainBlock().Execute();
  return isFunction_ ? ResultVariable()->ReadValue() : Variant::Null();
}

void TvnProcFrame::Save(TvnProcVariable *procedure) {
  procedure_ = procedure;
  std::vector<TvnProcVariable::SavedValue> &saved = procedure->savedValues_;
  first_ = saved.size();
  const TvnScript &program = *procedure->LocalProgram();
  const int count = program.Count();
  saved.reserve(first_ + std::size_t(count));
  for (int i = 0; i < count; ++i)
    if (TvnCustomVariable *item = program.Variables(i))
      saved.emplace_back(item, item->StoredValue());
}

void TvnProcFrame::WriteBack() {
  std::vector<TvnProcVariable::SavedValue> &saved = procedure_->savedValues_;
  procedure_ = nullptr;
  const auto first = saved.begin() + std::ptrdiff_t(first_);
  for (auto entry = first; entry != saved.end(); ++entry)
    entry->item->StoredValueRef() = std::move(entry->value);
  saved.erase(first, saved.end());
}
