// Host functions and methods: parsing their declarations and calling their call-backs.
#include "script/methods.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "script/classes.h"
#include "script/declarations.h"
#include "script/host_class.h"
#include "script/messages.h"

#include <utility>

namespace {

// Gives item the name, result type, kind, macro flag and parameters of a declaration.
void TakeDeclaration(TvnCustomVariable &item, const AnsiString &declaration, const TvnTypeResolver &script) {
  const TvnMethodDeclaration parsed = ParseMethodDeclaration(declaration, script);
  item.SetItemName(parsed.name);
  item.SetDeclType(parsed.typeName);
  item.SetValueType(parsed.kind);
  item.SetSourceArguments(parsed.isMacro);
  for (const TvnParamDeclaration &p : parsed.params) {
    auto param = std::make_unique<TvnParamItem>(p.name, p.byReference, p.optional, p.typeName, p.kind);
    param->SetDefaultValue(p.defaultValue);
    item.AddParam(std::move(param));
  }
}

// Writes value into an element of a one-dimensional array, reusing index.
void PutElement(Variant &array, int position, const Variant &value, std::vector<int> &index) {
  // index must already hold one element, which both callers provide.
  index[0] = position;
  VarArrayPut(array, value, index);
}

} // namespace

std::unique_ptr<TvnCustomVariable> ParseMethodSyntax(const AnsiString &declaration, const TvnTypeResolver &script) {
  auto item = std::make_unique<TvnCustomVariable>(AnsiString(), AnsiString(), fvtVariant);
  TakeDeclaration(*item, declaration, script);
  return item;
}

TvnMethodHelper::TvnMethodHelper(const AnsiString &declaration, const TvnTypeResolver &program)
    : TvnCustomHelper(AnsiString(), AnsiString(), fvtVariant), declaration_(declaration) {
  TakeDeclaration(*this, declaration, program);
  SetReadOnly(true);
  // Without parameters the bounds would be 0..-1, so no array is made; the loops in ReadValue then
  // have nothing to touch.
  if (ParamCount() > 0)
    argArray_ = VarArrayCreate({0, ParamCount() - 1}, varVariant);
  // Must follow TakeDeclaration, because the call-back names are built from the item name set
  // there.
  SetIsIndexer(false);
}

void TvnMethodHelper::SetIsIndexer(bool value) {
  isIndexer_ = value;
  getName_ = value ? UpperName() + ".GET" : UpperName();
  setName_ = UpperName() + ".SET";
}

Variant TvnMethodHelper::ParamValue(int index) const {
  if (index == ParamCount())
    return assignedValue_;
  if (index < 0 || index > ParamCount())
    throw EListError(QString("List index out of bounds (%1)").arg(index));
  return Params(index)->ReadValue();
}

void TvnMethodHelper::SetParamValue(int index, const Variant &value) {
  // Stricter than ParamValue: ParamCount() itself is refused, as the value being assigned can be
  // read but not written back.
  if (index < 0 || index >= ParamCount())
    throw EListError(QString("List index out of bounds (%1)").arg(index));
  Params(index)->WriteValue(value);
}

void TvnMethodHelper::RaiseParamClassError(int index, const TObject &object, const std::type_info &expected) const {
  // The message counts parameters from 1, so index 0 is reported as parameter 1.
  throw EInvalidCast(QString("Invalid class typecast: %1 given as %2 to parameter %3 of %4")
                         .arg(SystemToWide(ObjectClassName(object)), SystemToWide(HostClassName(expected)))
                         .arg(index + 1)
                         .arg(SystemToWide(ItemName())));
}

TObject *TvnMethodHelper::CreateInstance(TComponent *owner) const {
  // PrepareCall sets the class for a constructor and clears it for other methods, so this raises
  // when any other kind of method asks for an instance.
  if (!constructClass_)
    throw EInvalidOperation(QString("%1 is not being called as a constructor").arg(SystemToWide(ItemName())));
  return constructClass_->CreateInstance(owner);
}

TObject *TvnMethodHelper::PrepareCall() {
  // Cleared first, so a call that fails below does not leave the class of an earlier constructor
  // call behind.
  constructClass_ = nullptr;
  if (!IsConstructor())
    return runsOnNil_ ? MemberInstance(hostClass_) : RequiredInstance(hostClass_);
  // A constructor follows the class reference that names the class to make.
  auto *classEntry = dynamic_cast<TvnClassVariable *>(BaseItem());
  if (!classEntry)
    throw Exception(ScriptMessage(SClassRequired));
  constructClass_ = &classEntry->HostClass();
  return nullptr;
}

Variant TvnMethodHelper::CallArrayForm(TObject *instance, const AnsiString &name, Variant &args) {
  return arrayCallBack_(instance, hostClass_, name, args);
}

Variant TvnMethodHelper::ReadValue() {
  // Decided before PrepareCall, so without a call-back the object is not checked either.
  if (!arrayCallBack_ && !callBack_)
    return Variant(0);
  TObject *instance = PrepareCall();
  // The direct form wins when both are set. It fetches its arguments through ParamValue, so
  // nothing is copied into argArray_.
  if (callBack_)
    return callBack_(instance, hostClass_, getName_, *this);
  // argArray_ is reused between calls and the call-back may change it, so each element is filled
  // again.
  for (int i = 0; i < ParamCount(); ++i)
    PutElement(argArray_, i, Params(i)->ReadValue(), index_);
  Variant result = CallArrayForm(instance, getName_, argArray_);
  // Only var parameters are copied back. With parameters (a; var b), a change to element 0 is
  // dropped and element 1 is written to b.
  for (int i = 0; i < ParamCount(); ++i)
    if (Params(i)->ByRef()) {
      index_[0] = i;
      Params(i)->WriteValue(VarArrayGet(argArray_, index_));
    }
  return result;
}

void TvnMethodHelper::WriteValue(const Variant &value) {
  // The constructor makes the item read-only, so an indexer accepts writes only after
  // SetReadOnly(false).
  if (!isIndexer_ || ReadOnly() || (!arrayCallBack_ && !callBack_))
    return;
  TObject *instance = PrepareCall();
  if (callBack_) {
    // The call-back finds the value at ParamValue(ParamCount()). The guard below sets it to Null
    // again even when the call-back throws, so no value is kept beyond the call.
    assignedValue_ = value;
    struct Reset {
      Variant &value;
      ~Reset() { value = Variant::Null(); }
    } reset{assignedValue_};
    callBack_(instance, hostClass_, setName_, *this);
    return;
  }
  // One element longer than argArray_, for the assigned value: with two parameters the bounds are
  // 0..2 and the value sits at 2. Unlike a read, a write copies nothing back to var parameters.
  Variant args = VarArrayCreate({0, ParamCount()}, varVariant);
  std::vector<int> index{0};
  for (int i = 0; i < ParamCount(); ++i)
    PutElement(args, i, Params(i)->ReadValue(), index);
  PutElement(args, ParamCount(), value, index);
  CallArrayForm(instance, setName_, args);
}
