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
    // What writing Empty stores in a variable of Result's kind.
    TvnVariable empty(AnsiString(), declType, valueType);
    empty.WriteValue(Variant());
    resultStart_ = empty.StoredValue();
    result_ = localProgram_->Add("Result", std::move(result));
    SetLinkedItem(result_);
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

void TvnProcVariable::FindFrameItems() {
  const TvnScript &program = *localProgram_;
  frameItems_.clear();
  for (int i = 0; i < program.Count(); ++i)
    if (TvnCustomVariable *item = program.Variables(i))
      frameItems_.push_back(item);
  frameItemsRevision_ = program.ItemsRevision();
}
