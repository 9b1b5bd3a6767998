// Script items: TvnCustomVariable, the base of everything a script names or
// evaluates (a value kind, a stored value, read and write), and the plain kinds:
// variables and constants (TvnVariable, TvnStringVariable), type names
// (TvnTypeVariable) and parameters (TvnParamItem).
#pragma once

#include "platform/rtl/object.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"
#include "script/var_type.h"

#include <functional>
#include <memory>
#include <vector>

class TvnParamItem;

// Asked for the value of a variable as it is read: (name, kind, stored value);
// an answer of Null keeps the stored value.
using TvnGetVariableValueEvent =
    std::function<Variant(const AnsiString &varName, TvnVarType varTyp, const Variant &oldValue)>;

// "Integer", "Boolean", "Extended", "Char", "String" for the first five kinds,
// the declared type for classes and enumerations, "Array", and "Variant" for
// every other kind: the type text shown by the designer and in messages.
AnsiString TypeText(TvnVarType kind, const AnsiString &declType);

class TvnCustomVariable : public TObject {
public:
  TvnCustomVariable(const AnsiString &name, const AnsiString &declType, TvnVarType valueType);
  ~TvnCustomVariable() override;

  // The stored value as given, unless the item is read-only.
  virtual void WriteValue(const Variant &value) {
    if (!readOnly_)
      storedValue_ = value;
  }
  // The stored value.
  virtual Variant ReadValue() { return storedValue_; }

  // The object that registered the item (TvnScript::CurrentOwner when it was
  // added), TvnScript::RegistrationMark() for module registrations.
  const void *OwnerTag() const { return ownerTag_; }
  void SetOwnerTag(const void *tag) { ownerTag_ = tag; }
  // A "macro" function: its arguments arrive as their source texts.
  bool SourceArguments() const { return sourceArguments_; }
  void SetSourceArguments(bool value) { sourceArguments_ = value; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  const AnsiString &ItemName() const { return itemName_; }
  void SetItemName(const AnsiString &name);
  // The name in upper case: what call-backs receive as the member name.
  const AnsiString &UpperName() const { return upperName_; }
  // False when the caller discards the value (a call statement).
  bool ResultWanted() const { return resultWanted_; }
  void SetResultWanted(bool value) { resultWanted_ = value; }
  // The item this one stands for: the Result of a function, the indexer of an
  // array variable, the target of a specialised designator.
  TvnCustomVariable *LinkedItem() const { return linkedItem_; }
  void SetLinkedItem(TvnCustomVariable *item) { linkedItem_ = item; }
  // Source position ("line:col") and unit of the declaration.
  const AnsiString &DeclPos() const { return declPos_; }
  void SetDeclPos(const AnsiString &pos) { declPos_ = pos; }
  const AnsiString &DeclUnit() const { return declUnit_; }
  void SetDeclUnit(const AnsiString &unit) { declUnit_ = unit; }
  TvnVarType ValueType() const { return valueType_; }
  void SetValueType(TvnVarType type) { valueType_ = type; }
  const AnsiString &DeclType() const { return declType_; }
  void SetDeclType(const AnsiString &type) { declType_ = type; }
  // The value as stored, bypassing conversion and the value hook.
  const Variant &StoredValue() const { return storedValue_; }
  Variant &StoredValueRef() { return storedValue_; }
  void SetStoredValue(const Variant &value) { storedValue_ = value; }
  const TvnGetVariableValueEvent &ValueHook() const { return valueHook_; }
  void SetValueHook(TvnGetVariableValueEvent hook) { valueHook_ = std::move(hook); }

  // Parameters, owned by the item, in declaration order.
  int ParamCount() const { return int(params_.size()); }
  TvnParamItem *Params(int index) const { return params_[std::size_t(index)].get(); }
  TvnParamItem *AddParam(std::unique_ptr<TvnParamItem> param);
  // The parameters that are not optional.
  int RequiredParamCount() const;

  AnsiString DisplayTypeName() const { return TypeText(valueType_, declType_); }

protected:
  // The hook's answer for a read of value, or value itself.
  Variant HookedValue(const Variant &value) const;

private:
  const void *ownerTag_ = nullptr;
  bool sourceArguments_ = false;
  bool readOnly_ = false;
  AnsiString itemName_;
  bool resultWanted_ = true;
  TvnCustomVariable *linkedItem_ = nullptr;
  AnsiString declPos_;
  AnsiString declUnit_;
  TvnVarType valueType_;
  AnsiString declType_;
  AnsiString upperName_;
  Variant storedValue_ = Variant::Null();
  TvnGetVariableValueEvent valueHook_;
  std::vector<std::unique_ptr<TvnParamItem>> params_;
};

// A variable or constant: writes convert to the kind (Integer to a 32-bit
// integer, Boolean, Float to a double, String to text; other kinds are stored as
// given), a value that does not convert raises the variant conversion error and
// leaves the variable as it was; reads pass through the value hook.
class TvnVariable : public TvnCustomVariable {
public:
  using TvnCustomVariable::TvnCustomVariable;
  void WriteValue(const Variant &value) override;
  Variant ReadValue() override { return ValueHook() ? HookedValue(StoredValue()) : StoredValue(); }
};

// A Char or String variable that keeps its value as text.
class TvnStringVariable : public TvnVariable {
public:
  TvnStringVariable(const AnsiString &name, const AnsiString &declType, TvnVarType valueType);
  void WriteValue(const Variant &value) override;
  Variant ReadValue() override;
};

// A type name registered with TvnScript::AddType; its kind is the type's kind.
class TvnTypeVariable : public TvnCustomVariable {
public:
  using TvnCustomVariable::TvnCustomVariable;
};

// A parameter of a script procedure or a host method; arguments are stored as given.
class TvnParamItem final : public TvnCustomVariable {
public:
  TvnParamItem(const AnsiString &name, bool byRef, bool optional, const AnsiString &declType, TvnVarType valueType);

  const Variant &DefaultValue() const { return defaultValue_; }
  void SetDefaultValue(const Variant &value) { defaultValue_ = value; }
  bool Optional() const { return optional_; }
  void SetOptional(bool value) { optional_ = value; }
  bool ByRef() const { return byRef_; }
  void SetByRef(bool value) { byRef_ = value; }

private:
  Variant defaultValue_ = Variant::Null();
  bool optional_;
  bool byRef_;
};
