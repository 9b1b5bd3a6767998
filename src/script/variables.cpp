// Reading and writing of the plain script items: variables, constants, type names and parameters.
#include "script/variables.h"

#include "script/names.h"
#include "script/set_values.h"

// Names the value kinds for display and implements how script items store and hand out their
// values. A write to a variable converts the value to the variable's kind and puts it in the
// item's one stored variant; a read passes that variant through an optional hook, which can
// replace the answer but not the stored value. Items also own their parameters and keep an
// upper-case copy of their name.
AnsiString TypeText(TvnVarType kind, const AnsiString &declType) {
  switch (kind) {
  case fvtInt: return "Integer";
  case fvtBool: return "Boolean";
  case fvtFloat: return "Extended";
  case fvtChar: return "Char";
  case fvtString: return "String";
  case fvtClass:
  case fvtEnum: return declType;
  case fvtArray: return "Array";
  default: return "Variant";
  }
}

// --- TvnCustomVariable -------------------------------------------------------

TvnCustomVariable::TvnCustomVariable(const AnsiString &name, const AnsiString &declType, TvnVarType valueType)
    : valueType_(valueType), declType_(declType) {
  SetItemName(name);
}

// Defined here, where TvnParamItem is complete: the class body sees just a forward declaration,
// and unique_ptr needs the full type to delete the parameters.
TvnCustomVariable::~TvnCustomVariable() = default;

void TvnCustomVariable::SetItemName(const AnsiString &name) {
  itemName_ = name;
  // Both spellings are set together so that they cannot drift apart; the :: is needed because the
  // member UpperName hides the function.
  upperName_ = ::UpperName(name);
}

TvnParamItem *TvnCustomVariable::AddParam(std::unique_ptr<TvnParamItem> param) {
  // The list holds pointers, so the address returned stays valid when the vector grows.
  params_.push_back(std::move(param));
  return params_.back().get();
}

int TvnCustomVariable::RequiredParamCount() const {
  int count = 0;
  for (const auto &param : params_)
    if (!param->Optional())
      ++count;
  return count;
}

Variant TvnCustomVariable::HookedValue(const Variant &value) const {
  if (!valueHook_)
    return value;
  Variant answer = valueHook_(itemName_, valueType_, value);
  // Null means no answer, so a hook cannot make a variable that holds a value read as Null.
  return answer.IsNull() ? value : answer;
}

// --- TvnVariable ---------------------------------------------------------------

void TvnVariable::WriteValue(const Variant &value) {
  // The write is dropped silently, without an error; SetStoredValue does not test the flag and can
  // still set the value.
  if (ReadOnly())
    return;
  // Converted before anything is stored, so a failed conversion changes nothing;
  // a value of the variable's own kind is stored as it is.
  Variant &stored = StoredValueRef();
  switch (ValueType()) {
  case fvtInt:
    if (value.VarType() == varInteger)
      stored = value;
    else
      stored = Variant(value.ToInt());
    break;
  case fvtBool:
    if (value.VarType() == varBoolean)
      stored = value;
    else
      stored = Variant(value.ToBool());
    break;
  case fvtFloat:
    if (value.VarType() == varDouble)
      stored = value;
    else
      stored = Variant(value.ToDouble());
    break;
  case fvtString:
    if (value.VarType() == varOleStr)
      stored = value;
    else
      stored = Variant(value.ToString());
    break;
  case fvtEnum:
    // A set variable holds its mask, as set properties do.
    stored = value.IsArray() ? Variant(int(SetMask(value))) : value;
    break;
  // Char lands here too and is stored unconverted; TvnStringVariable overrides the write to turn
  // it into text.
  default: stored = value; break;
  }
}

// --- TvnStringVariable -----------------------------------------------------------

TvnStringVariable::TvnStringVariable(const AnsiString &name, const AnsiString &declType, TvnVarType valueType)
    : TvnVariable(name, declType, valueType) {
  // The base leaves the stored value Null; this makes the variable read as empty text before its
  // first write.
  SetStoredValue(Variant(QString()));
}

void TvnStringVariable::WriteValue(const Variant &value) { StoredValueRef() = Variant(value.ToString()); }

Variant TvnStringVariable::ReadValue() { return ValueHook() ? HookedValue(StoredValue()) : StoredValue(); }

// --- TvnParamItem ------------------------------------------------------------------

TvnParamItem::TvnParamItem(const AnsiString &name, bool byRef, bool optional, const AnsiString &declType,
                           TvnVarType valueType)
    : TvnCustomVariable(name, declType, valueType), optional_(optional), byRef_(byRef) {}
