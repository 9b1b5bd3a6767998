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

TvnProcFrame::TvnProcFrame(TvnProcVariable *procedure) {
  if (!procedure || !procedure->Running())
    return;
  saving_ = true;
  TvnScript *program = procedure->LocalProgram();
  saved_.reserve(std::size_t(program->Count()));
  for (int i = 0; i < program->Count(); ++i)
    if (auto *item = dynamic_cast<TvnCustomVariable *>(program->Items(i)))
      saved_.push_back({item, item->StoredValue()});
}

void TvnProcFrame::Restore() {
  if (!saving_)
    return;
  saving_ = false;
  for (Saved &entry : saved_)
    entry.item->SetStoredValue(entry.value);
}
