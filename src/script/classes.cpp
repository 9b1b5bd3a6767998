// Registered host classes: casts, member registration and member lookup.
#include "script/classes.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "script/host_class.h"
#include "script/names.h"
#include "script/script.h"

#include <algorithm>

namespace {

// Keeps what a script knows about one host class: a type cast, a member list built on first use,
// and name lookup along the ancestor chain. Registration calls turn a declaration or type name
// into a helper object and hand it to AddMember, which first makes waiting members so that
// registration order holds. Ancestors are stored as names and looked up in the host program during
// each search. Adding methods or typed properties needs that program, because their types are
// resolved against it.
bool SameAsciiName(const AnsiString &a, const AnsiString &b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// Folds case as QString does, so beyond A to Z, unlike SameAsciiName. Names that differ only in
// case count as equal here, and the stable sort then keeps them in metadata order.
bool LessAsciiName(const TPropInfo *a, const TPropInfo *b) {
  return QString::compare(a->Name(), b->Name(), Qt::CaseInsensitive) < 0;
}

// Kind and declared type of a published property as scripts see it.
std::pair<TvnVarType, AnsiString> KindOfProperty(const TPropInfo &prop) {
  switch (prop.Kind()) {
  case pkChar: return {fvtChar, {}};
  case pkBoolean: return {fvtBool, "Boolean"};
  // Boolean types can also arrive as enumerations. They are picked out by type name, so that a
  // property of type "bool" becomes fvtBool while one of type "TAlign" becomes fvtEnum with its
  // type name kept.
  case pkEnumeration: {
    const QString type = prop.TypeName();
    if (type.compare("Boolean", Qt::CaseInsensitive) == 0 || type.compare("bool", Qt::CaseInsensitive) == 0)
      return {fvtBool, WideToSystem(type)};
    return {fvtEnum, WideToSystem(type)};
  }
  case pkFloat: return {fvtFloat, {}};
  case pkString: return {fvtString, {}};
  // Sets share the enumeration kind, so under KindAccepts such a property takes an integer or a
  // value of the same type name.
  case pkSet: return {fvtEnum, WideToSystem(prop.TypeName())};
  case pkObject:
  case pkReference: return {fvtClass, WideToSystem(prop.TypeName())};
  case pkVariant: return {fvtVariant, {}};
  default: return {fvtInt, {}};
  }
}

// Ancestor chains are registration data, but a cycle must not hang a lookup.
constexpr int kMaxAncestors = 256;

} // namespace

// Only pointers to classRef and ancestor are kept. The ancestor entry is first read when the
// members are made, so it must still exist then.
TvnClassVariable::TvnClassVariable(const TvnHostClass &classRef, const AnsiString &ancestorName, TvnScript *program,
                                   const TvnClassVariable *ancestor)
    : TvnCustomVariable(classRef.ClassName(), classRef.ClassName(), fvtClass), ancestorName_(ancestorName),
      hostClass_(&classRef), program_(program), defaultSource_(ancestor) {
  // ReadValue takes Params(0) without a check, so this parameter has to exist from construction
  // on.
  auto operand = std::make_unique<TvnParamItem>("Operand", false, true, "Variant", fvtVariant);
  AddParam(std::move(operand));
}

TvnClassVariable::~TvnClassVariable() = default;

Variant TvnClassVariable::ReadValue() {
  TvnParamItem *operand = Params(0);
  Variant value = operand->StoredValue();
  // Cleared before the checks, so a cast that throws leaves no operand behind for the next bare
  // reference to the class to pick up.
  operand->SetStoredValue(Variant::Null());
  if (value.IsNull() || value.IsEmpty())
    return Variant::Null();
  // A nil object skips the instance test and the value is returned as it came.
  if (TObject *object = value.ToObject(); object && !hostClass_->IsInstance(object))
    throw EInvalidCast(QString("Invalid class typecast: %1 is not a %2")
                           .arg(SystemToWide(ObjectClassName(*object)), SystemToWide(hostClass_->ClassName())));
  return value;
}

void TvnClassVariable::AddMembersLater(std::function<void(TvnClassVariable &)> registrar) {
  if (membersPending_)
    registrars_.push_back(std::move(registrar));
  else
    registrar(*this);
}

void TvnClassVariable::AddPendingMembers() {
  // Must come first: AddMember calls EnsureMembers, which would enter this method again without
  // end while the flag is still set.
  membersPending_ = false;
  AddPublishedProperties();
  // Asking the ancestor makes its waiting members too, and so on up the sources. The pointer stays
  // owned by the ancestor. Registrars run afterwards, so a default property of this class replaces
  // the inherited one.
  if (defaultSource_)
    defaultMember_ = defaultSource_->DefaultMember();
  // Registrars that a registrar adds run at once, as members are no longer pending.
  const std::vector<std::function<void(TvnClassVariable &)>> registrars = std::move(registrars_);
  registrars_.clear();
  for (const auto &registrar : registrars)
    registrar(*this);
}

// Waiting members go in before the new one, so published properties keep the front of the list and
// win in FindMember over a later member of the same name. Duplicates are not rejected. The
// returned pointer survives growth of the list, since the vector holds owning pointers and not the
// objects.
TvnCustomVariable *TvnClassVariable::AddMember(std::unique_ptr<TvnCustomVariable> member) {
  EnsureMembers();
  members_.push_back(std::move(member));
  return members_.back().get();
}

// A class's own members are searched before its ancestors', so a redeclared name hides the
// inherited one. Each class visited makes its waiting members first.
TvnCustomVariable *TvnClassVariable::FindMember(const AnsiString &name) const {
  const TvnClassVariable *entry = this;
  for (int depth = 0; entry && depth < kMaxAncestors; ++depth) {
    entry->EnsureMembers();
    for (const auto &member : entry->members_)
      if (SameAsciiName(member->ItemName(), name))
        return member.get();
    // Looked up by name on each step, so an ancestor may be registered after its descendants. An
    // entry without a program or ancestor name ends the search.
    entry = entry->program_ && !entry->ancestorName_.empty() ? entry->program_->FindClass(entry->ancestorName_)
                                                              : nullptr;
  }
  return nullptr;
}

// Compares names only and makes no members. The first step tests the class itself, so that answer
// needs no host program.
bool TvnClassVariable::InheritsFrom(const AnsiString &className) const {
  const TvnClassVariable *entry = this;
  for (int depth = 0; entry && depth < kMaxAncestors; ++depth) {
    if (SameName(entry->ItemName(), className))
      return true;
    entry = entry->program_ && !entry->ancestorName_.empty() ? entry->program_->FindClass(entry->ancestorName_)
                                                              : nullptr;
  }
  return false;
}

const TvnTypeResolver &TvnClassVariable::Resolver() const {
  if (!program_)
    throw EInvalidOperation(QString("Class %1 is not registered on a script").arg(SystemToWide(ItemName())));
  return *program_;
}

// The helper is complete before AddMember sees it, so a missing program or a declaration that
// throws adds no method. The cast back is sound because AddMember returns the very object it was
// given.
TvnMethodHelper *TvnClassVariable::AddMethod(const AnsiString &syntax, TvnMethodCallBack callBack) {
  auto method = std::make_unique<TvnMethodHelper>(syntax, Resolver());
  method->SetHostClass(hostClass_);
  method->SetCallBack(std::move(callBack));
  return static_cast<TvnMethodHelper *>(AddMember(std::move(method)));
}

TvnMethodHelper *TvnClassVariable::AddConstructor(const AnsiString &syntax, TvnMethodCallBack callBack) {
  // Swaps the first word and appends a result type, as the parser reads one only after "function":
  // "constructor Create(AOwner: TComponent)" becomes "function Create(AOwner: TComponent):
  // Constructor".
  const std::size_t blank = syntax.find(' ');
  const AnsiString rest = blank == AnsiString::npos ? AnsiString() : syntax.substr(blank);
  TvnMethodHelper *method = AddMethod("function" + rest + ": Constructor", std::move(callBack));
  // Constructors are recognised by their kind, whether or not "Constructor" is a registered type.
  method->SetValueType(fvtConstructor);
  return method;
}

TvnEventHelper *TvnClassVariable::AddEvent(const AnsiString &name, TvnEventAdapterClass adapterClass) {
  return static_cast<TvnEventHelper *>(
      AddMember(std::make_unique<TvnEventHelper>(name, std::move(adapterClass), hostClass_)));
}

TvnPropertyHelper *TvnClassVariable::AddProperty(const AnsiString &name, const AnsiString &typeName,
                                                 TvnPropertyGetter getter, TvnPropertySetter setter) {
  // The kind is fixed now from the type name. A name the program does not know counts as a class,
  // so enumerations and other types must be registered before properties that use them.
  auto prop = std::make_unique<TvnPropertyHelper>(name, typeName, Resolver().KindOfTypeName(typeName), hostClass_);
  // Tested before the setter is moved from, after which its state is unspecified.
  prop->SetReadOnly(!setter);
  prop->SetGetter(std::move(getter));
  prop->SetSetter(std::move(setter));
  return static_cast<TvnPropertyHelper *>(AddMember(std::move(prop)));
}

TvnMethodHelper *TvnClassVariable::AddIndexProperty(const AnsiString &name, const AnsiString &paramTypes,
                                                    const AnsiString &resultType, TvnMethodCallBack callBack,
                                                    bool readOnly) {
  AnsiString params;
  std::size_t start = 0;
  // With "Integer, String" (15 characters) the first pass takes "Integer" and sets start to 8; the
  // second takes "String" and sets it to 16, which ends the loop. The result is "p0: Integer; p1:
  // String". An empty list still makes one pass and yields a parameter without a type.
  for (int i = 0; start <= paramTypes.size(); ++i) {
    std::size_t comma = paramTypes.find(',', start);
    if (comma == AnsiString::npos)
      comma = paramTypes.size();
    AnsiString type = paramTypes.substr(start, comma - start);
    type.erase(0, type.find_first_not_of(' '));
    // For a piece of blanks only, the line above has erased everything; npos + 1 then wraps to 0,
    // which is valid on an empty string.
    type.erase(type.find_last_not_of(' ') + 1);
    if (i > 0)
      params += "; ";
    params += "p" + std::to_string(i) + ": " + type;
    start = comma + 1;
  }
  TvnMethodHelper *method = AddMethod("function " + name + "(" + params + "): " + resultType, std::move(callBack));
  method->SetIsIndexer(true);
  method->SetReadOnly(readOnly);
  return method;
}

TvnMethodHelper *TvnClassVariable::AddDefaultProperty(const AnsiString &name, const AnsiString &paramTypes,
                                                      const AnsiString &resultType, TvnMethodCallBack callBack,
                                                      bool readOnly) {
  TvnMethodHelper *method = AddIndexProperty(name, paramTypes, resultType, std::move(callBack), readOnly);
  // Set after the member is added, because adding may first make the waiting members, and that
  // step assigns the inherited default.
  defaultMember_ = method;
  return method;
}

TvnComponentHelper *TvnClassVariable::AddComponent(const TComponent &component) {
  return static_cast<TvnComponentHelper *>(AddMember(std::make_unique<TvnComponentHelper>(component)));
}

void TvnClassVariable::AddPublishedProperties() {
  const TClassInfo *metadata = hostClass_->Metadata();
  if (!metadata)
    return;
  std::vector<const TPropInfo *> props;
  for (const TPropInfo *prop : metadata->Properties())
    if (prop->Kind() != pkEvent)
      props.push_back(prop);
  // Sorting fixes the order of the published members, whatever order the metadata lists them in.
  std::stable_sort(props.begin(), props.end(), LessAsciiName);
  for (const TPropInfo *prop : props) {
    const auto [kind, declType] = KindOfProperty(*prop);
    auto member = std::make_unique<TvnPropertyHelper>(WideToSystem(prop->Name()), declType, kind, hostClass_);
    // No getter or setter is installed here; the flag tells these members from those made by
    // AddProperty.
    member->SetFromMetadata(true);
    member->SetReadOnly(prop->IsReadOnly());
    AddMember(std::move(member));
  }
}
