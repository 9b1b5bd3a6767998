// The designator-step helpers: member instances, array and string indexers, owned components and events.
#include "script/helpers.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "script/host_class.h"
#include "script/messages.h"
#include "script/procedures.h"
#include "script/script.h"

namespace {

QString Latin(const AnsiString &text) { return SystemToWide(text); }

} // namespace

// --- TvnCustomHelper -----------------------------------------------------------

TObject *TvnCustomHelper::MemberInstance(const TvnHostClass *hostClass) const {
  // A global member needs no object, so the base value is not even looked at.
  if (!hostClass)
    return nullptr;
  TObject *instance = baseValue_.ToObject();
  if (instance && !hostClass->IsInstance(instance))
    throw EInvalidCast(QString("Invalid class typecast: %1 used as %2 (member %3)")
                           .arg(Latin(ObjectClassName(*instance)), Latin(hostClass->ClassName()), Latin(ItemName())));
  return instance;
}

TObject *TvnCustomHelper::RequiredInstance(const TvnHostClass *hostClass) const {
  TObject *instance = MemberInstance(hostClass);
  // MemberInstance gives nullptr both for a global member and for nil; only the second, where
  // there is a class, is an error.
  if (!instance && hostClass)
    throw EInvalidPointer(QString("Member %1 of class %2 used on a nil object")
                              .arg(Latin(ItemName()), Latin(hostClass->ClassName())));
  return instance;
}

// --- TvnArrayHelper --------------------------------------------------------------

TvnArrayHelper::TvnArrayHelper(const AnsiString &name, const AnsiString &declType, TvnVarType valueType,
                               int paramCount)
    : TvnCustomHelper(name, declType, valueType) {
  // Any negative count selects the shared form: p0 is required, p1 and p2 are optional with 0 as
  // their value. A count of 2 gives p0 and p1, both required.
  const bool shared = paramCount < 0;
  const int count = shared ? 3 : paramCount;
  for (int i = 0; i < count; ++i) {
    const bool optional = shared && i > 0;
    auto param = std::make_unique<TvnParamItem>("p" + std::to_string(i), false, optional, "Integer", fvtInt);
    if (optional) {
      param->SetDefaultValue(Variant(0));
      param->SetStoredValue(Variant(0));
    }
    AddParam(std::move(param));
  }
}

const std::vector<int> &TvnArrayHelper::Indices(const Variant &array) {
  const int dims = VarArrayDimCount(array);
  // Fewer dimensions than parameters are fine: a one-dimensional array under the shared form reads
  // p0 and ignores p1 and p2.
  if (dims > ParamCount())
    throw EVariantBadIndexError(QString("Variant array of %1 dimensions cannot be indexed by %2 indexes")
                                    .arg(dims)
                                    .arg(ParamCount()));
  // The returned vector is the member itself, so its contents last only until the next call.
  indices_.resize(std::size_t(dims));
  for (int i = 0; i < dims; ++i)
    indices_[std::size_t(i)] = Params(i)->ReadValue().ToInt();
  return indices_;
}

Variant TvnArrayHelper::ReadValue() {
  TvnCustomVariable *base = BaseItem();
  // The stored value of the base item is preferred, because it is the same array that WriteValue
  // changes.
  const Variant &array = base && base->StoredValue().IsArray() ? base->StoredValue() : BaseValue();
  return VarArrayGet(array, Indices(array));
}

// Writing needs the item itself: BaseValue is this helper's own copy, and an element put there
// would never reach the script's variable.
Variant &TvnArrayHelper::WritableArray() {
  if (!BaseItem())
    throw EVariantInvalidArgError("No variant array to write an element of");
  return BaseItem()->StoredValueRef();
}

void TvnArrayHelper::WriteValue(const Variant &value) {
  Variant &array = WritableArray();
  const std::vector<int> &indices = Indices(array);
  VarArrayPut(array, value, indices);
}

// --- TvnStringHelper ----------------------------------------------------------------

QString StringCharAt(const QString &text, int index) {
  if (index < 1 || index > text.size())
    throw ERangeError(QString("String index %1 out of range 1..%2").arg(index).arg(text.size()));
  // Script indexes start at 1 and QString's at 0: index 3 of "abc" reads text[2], while 0 and 4
  // have raised above. An empty text has no valid index.
  return QString(text[index - 1]);
}

QString StringWithCharAt(const QString &text, int index, const Variant &value) {
  if (index < 1 || index > text.size())
    throw ERangeError(QString("String index %1 out of range 1..%2").arg(index).arg(text.size()));
  const QString source = value.ToString();
  QString result = text;
  // Only the first character of the source counts and the length stays the same: "abc" with index
  // 2 and value "xyz" becomes "axc".
  result[index - 1] = source.isEmpty() ? QChar() : source[0];
  return result;
}

TvnStringHelper::TvnStringHelper() : TvnCustomHelper("__StringHelper", AnsiString(), fvtChar) {
  AddParam(std::make_unique<TvnParamItem>("p0", false, false, "Integer", fvtInt));
}

Variant TvnStringHelper::ReadValue() {
  return Variant(StringCharAt(BaseValue().ToString(), Params(0)->ReadValue().ToInt()));
}

void TvnStringHelper::WriteValue(const Variant &value) {
  // The new text is built before BaseItem is tested, so a wrong index raises even when there is no
  // item to write to.
  const QString text = StringWithCharAt(BaseValue().ToString(), Params(0)->ReadValue().ToInt(), value);
  if (BaseItem())
    BaseItem()->WriteValue(Variant(text));
}

// --- TvnComponentHelper ------------------------------------------------------------------

TvnComponentHelper::TvnComponentHelper(const TComponent &component)
    : TvnCustomHelper(WideToSystem(component.Name()), ObjectClassName(component), fvtClass) {
  // The value is looked up anew on each read, so there is nothing a script could assign to.
  SetReadOnly(true);
}

Variant TvnComponentHelper::ReadValue() {
  TObject *object = BaseValue().ToObject();
  if (!object)
    throw EInvalidPointer(QString("Component %1 looked up on a nil object").arg(Latin(ItemName())));
  // The base value may hold any TObject, but only a component can be asked for owned components,
  // hence the checked cast.
  auto *owner = dynamic_cast<TComponent *>(object);
  if (!owner)
    throw EInvalidCast(QString("Invalid class typecast: %1 owns no components (looking for %2)")
                           .arg(Latin(ObjectClassName(*object)), Latin(ItemName())));
  TComponent *component = owner->FindComponent(Latin(ItemName()));
  if (!component)
    throw EComponentError(QString("%1 has no component named %2").arg(owner->Name(), Latin(ItemName())));
  // The component is passed as a TObject pointer, the type that ToObject gives back and from which
  // the casts in this file start.
  return Variant(static_cast<TObject *>(component));
}

// --- TvnEventHelper -----------------------------------------------------------------------

TvnEventHelper::TvnEventHelper(const AnsiString &name, TvnEventAdapterClass adapterClass,
                               const TvnHostClass *hostClass)
    : TvnCustomHelper(name, AnsiString(), fvtString), adapterClass_(std::move(adapterClass)), hostClass_(hostClass) {}

Variant TvnEventHelper::ReadValue() { return Variant(QString()); }

void TvnEventHelper::WriteValue(const Variant &value) {
  // For a member without a host class this yields nullptr instead of raising, and the adapter
  // function receives that nullptr.
  TObject *instance = RequiredInstance(hostClass_);
  if (!adapterClass_)
    throw EPropertyError(QString("Event %1 has no adapter").arg(Latin(ItemName())));
  const QString handlerName = value.ToString();
  // This test comes before the procedure lookup, which would report "0" as an unknown handler.
  if (handlerName == "0") {
    adapterClass_(instance, ItemName(), nullptr);
    return;
  }
  TvnScript *program = HostProgram();
  // A missing program, an unknown name and an item that is not a procedure all end as nullptr here
  // and share one error.
  auto *handler = dynamic_cast<TvnProcVariable *>(program ? program->Find(WideToSystem(handlerName)) : nullptr);
  if (!handler)
    throw Exception(ScriptMessage(SEventError));
  // The handler was found through program, so program is not null here. The adapter is added under
  // an empty name and the program takes ownership of it.
  if (std::unique_ptr<TObject> adapter = adapterClass_(instance, ItemName(), handler))
    program->Add(AnsiString(), std::move(adapter));
}
