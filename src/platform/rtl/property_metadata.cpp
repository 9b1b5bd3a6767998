// Enumeration and set texts, property access with its checks, and class metadata assembly.
#include "platform/rtl/property_metadata.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_utils.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>

// --- TEnumInfo -------------------------------------------------------------

TEnumInfo::TEnumInfo(QString typeName, std::initializer_list<const char *> identifiers, QString setTypeName)
    : typeName_(std::move(typeName)), setTypeName_(std::move(setTypeName)) {
  for (const char *identifier : identifiers)
    names_.append(QString::fromUtf8(identifier));
  // The limit applies only when a set type is named. An enumeration with 40 identifiers and no set
  // type name is accepted, and StringToSet then refuses its ordinals from 32 up.
  if (names_.size() > 32 && !setTypeName_.isEmpty())
    throw std::logic_error("a set type holds at most 32 members: " + typeName_.toStdString());
}

QString TEnumInfo::SetTypeName() const {
  return setTypeName_.isEmpty() ? "set of " + typeName_ : setTypeName_;
}

void TEnumInfo::CheckOrdinal(Int64 ordinal) const {
  if (!IsValid(ordinal))
    throw EConvertError(
        QString("Ordinal %1 is out of range for %2 (0..%3)").arg(ordinal).arg(typeName_).arg(MaxValue()));
}

const QString &TEnumInfo::NameOf(Int64 ordinal) const {
  // The check has to come first, because the ordinal is then used directly as a list index.
  CheckOrdinal(ordinal);
  return names_[qsizetype(ordinal)];
}

int TEnumInfo::OrdinalOf(const QString &name) const {
  // Linear search in ordinal order, so if two identifiers differ only in case the lower ordinal
  // wins.
  for (qsizetype i = 0; i < names_.size(); ++i)
    if (SameText(names_[i], name))
      return int(i);
  return -1;
}

int TEnumInfo::ValueOf(const QString &name) const {
  int ordinal = OrdinalOf(name);
  if (ordinal < 0)
    throw EConvertError(QString("%1 is not a value of %2").arg(name, typeName_));
  return ordinal;
}

std::uint32_t TEnumInfo::FullMask() const {
  // Shifting a 32-bit value by 32 is undefined in C++, so a full type is answered separately. With
  // 3 members the result is (1 << 3) - 1 = 7.
  return Count() >= 32 ? 0xFFFFFFFFu : (std::uint32_t(1) << Count()) - 1;
}

QString TEnumInfo::SetToString(std::uint32_t mask, bool brackets) const {
  // With 3 members the full mask is 7, so mask 9 leaves bit 3 set (value 8) and is refused rather
  // than silently losing an element.
  if ((mask & ~FullMask()) != 0)
    throw EConvertError(QString("Set value %1 has elements outside %2").arg(mask).arg(typeName_));
  QStringList members;
  for (int i = 0; i < Count(); ++i)
    if (mask & (std::uint32_t(1) << i))
      members.append(names_[i]);
  // An empty mask gives "[]", or an empty text without brackets; StringToSet reads both back as 0.
  QString text = members.join(',');
  return brackets ? "[" + text + "]" : text;
}

std::uint32_t TEnumInfo::StringToSet(const QString &text) const {
  // Brackets, commas and blanks all separate members, as the platform reads them.
  static const QRegularExpression separators(QStringLiteral("[\\s\\[\\],]+"));
  std::uint32_t mask = 0;
  // Skipping empty parts drops what the separators leave at the ends and lets an empty text give
  // mask 0. For example, "[a, b]" yields just "a" and "b".
  for (const QString &member : text.split(separators, Qt::SkipEmptyParts)) {
    int ordinal = OrdinalOf(member);
    if (ordinal < 0 || ordinal >= 32)
      throw EConvertError(QString("Invalid property element: %1").arg(member));
    // Members are combined with OR, so naming one twice does no harm and their order in the text
    // does not matter.
    mask |= std::uint32_t(1) << ordinal;
  }
  return mask;
}

const TEnumInfo &BooleanEnumInfo() {
  // The identifiers stand in ordinal order, False = 0 and True = 1. There must be a single
  // instance, because TClassBuilder::Default compares enumeration infos by address.
  static const TEnumInfo info("Boolean", {"False", "True"});
  return info;
}

QString PropKindName(TPropKind kind) {
  switch (kind) {
  case pkInteger: return "Integer";
  case pkInt64: return "Int64";
  case pkFloat: return "Float";
  case pkString: return "String";
  case pkBoolean: return "Boolean";
  case pkChar: return "Char";
  case pkEnumeration: return "Enumeration";
  case pkSet: return "Set";
  case pkObject: return "Object";
  case pkReference: return "Reference";
  case pkEvent: return "Event";
  case pkVariant: return "Variant";
  }
  return "Unknown";
}

// --- Helpers of the declaration templates ----------------------------------

namespace qlx::meta {

void CheckEnumOrdinal(const TEnumInfo &info, Int64 ordinal) { info.CheckOrdinal(ordinal); }

std::uint32_t CheckSetMask(const TEnumInfo &info, Int64 mask) {
  // The range tests must precede the cast to 32 bits: 0x100000001 would shrink to 1 and pass as a
  // valid mask, and -1 would turn into all bits set.
  if (mask < 0 || mask > std::numeric_limits<std::uint32_t>::max() || (std::uint32_t(mask) & ~info.FullMask()) != 0)
    throw EConvertError(QString("Set value %1 has elements outside %2").arg(mask).arg(info.TypeName()));
  return std::uint32_t(mask);
}

void ThrowDeclarationError(const QString &className, const QString &what) {
  throw std::logic_error(QString("metadata of %1: %2").arg(className, what).toStdString());
}

void ThrowObjectClassError(const QString &propName, const TPersistent *value) {
  // Value must not be null, since its class name goes into the message; the setter built by
  // TClassBuilder calls this only for a non-null value.
  throw EPropertyError(QString("Cannot assign a %1 to property %2").arg(value->ClassName(), propName));
}

// The copy keeps the accessors and the isInstance test of the class that first declared them. Only
// the declaring class changes, when the TClassInfo constructor wraps the copy in a new TPropInfo.
TPropDecl CopyPropDecl(const TPropInfo &inherited) { return inherited.d_; }

} // namespace qlx::meta

// --- TPropInfo -------------------------------------------------------------

namespace {

QString ClassNameOf(const TObject &object) {
  const TClassInfo *info = object.ClassInfo();
  return info ? info->ClassName() : QString("TObject");
}

} // namespace

TPropInfo::TPropInfo(qlx::meta::TPropDecl decl, const TClassInfo &declaringClass)
    : d_(std::move(decl)), declaringClass_(&declaringClass) {
  // Reads d_.name because decl has already been moved from. One character from 0x80 up leaves
  // asciiName_ empty.
  if (std::all_of(d_.name.begin(), d_.name.end(), [](QChar c) { return c.unicode() < 0x80; }))
    asciiName_ = d_.name.toStdString();
}

QString TPropInfo::TypeName() const {
  if (!d_.typeName.isEmpty())
    return d_.typeName;
  if (IsObjectKind())
    return PropClass()->ClassName();
  // Sets must be tested before the general enumInfo case: they carry the enumInfo of their
  // elements and would otherwise report the element type's name.
  if (d_.kind == pkSet)
    return d_.enumInfo->SetTypeName();
  if (d_.enumInfo)
    return d_.enumInfo->TypeName();
  return PropKindName(d_.kind);
}

const TClassInfo *TPropInfo::PropClass() const { return d_.propClass ? &d_.propClass() : nullptr; }

bool TPropInfo::IsOrdinal() const {
  switch (d_.kind) {
  case pkInteger:
  case pkInt64:
  case pkBoolean:
  case pkChar:
  case pkEnumeration:
  case pkSet:
    return true;
  default:
    return false;
  }
}

// Object kinds are written through setObject alone and the other kinds through set, so each is
// judged by its own accessor.
bool TPropInfo::IsReadOnly() const { return IsObjectKind() ? !d_.setObject : !d_.set; }

bool TPropInfo::IsDefaultValue(const TObject *instance) const {
  // The hasDefault test comes first so that a property without a default is not read at all;
  // GetOrdValue would raise for a kind that is not ordinal.
  return d_.hasDefault && GetOrdValue(instance) == d_.defaultOrd;
}

bool TPropInfo::IsStored(const TObject *instance) const {
  // Without a stored function the fixed flag answers and instance is not looked at, so even null
  // is accepted on this path.
  if (!d_.storedFunc)
    return d_.stored;
  return d_.storedFunc(Checked(instance));
}

const TObject &TPropInfo::CheckedOtherwise(const TObject *instance) const {
  if (!instance)
    throw EPropertyError(QString("Property %1 cannot be used without an object").arg(d_.name));
  // The cast decides what the class metadata cannot, such as a call from inside a constructor.
  if (!d_.isInstance(*instance))
    throw EPropertyError(QString("Property %1 of %2 does not belong to an object of class %3")
                             .arg(d_.name, declaringClass_->ClassName(), ClassNameOf(*instance)));
  return *instance;
}

void TPropInfo::CheckKind(bool ok, const char *operation) const {
  if (!ok)
    throw EPropertyError(
        QString("%1 does not apply to property %2 of kind %3").arg(operation, d_.name, PropKindName(d_.kind)));
}

Variant TPropInfo::GetValue(const TObject *instance) const { return d_.get(Checked(instance)); }

void TPropInfo::SetValue(TObject *instance, const Variant &value) const { SetVariant(instance, value, false); }

void TPropInfo::SetVariant(TObject *instance, const Variant &value, bool known) const {
  if (IsObjectKind()) {
    TObject *object = value.ToObject();
    auto *persistent = dynamic_cast<TPersistent *>(object);
    // A null object passes this test and goes on to SetObject as a null value, while an object
    // that is not a TPersistent is refused. SetObject checks the instance again whatever known
    // says.
    if (object && !persistent)
      throw EPropertyError(QString("Property %1 takes a TPersistent object").arg(d_.name));
    SetObject(instance, persistent);
    return;
  }
  TObject &target = Target(instance, known);
  if (!d_.set)
    throw EPropertyError(QString("Property %1 is read-only").arg(d_.name));
  d_.set(target, value);
}

void TPropInfo::SetStringValue(TObject *instance, const QString &value) const { SetString(instance, value, false); }

void TPropInfo::SetString(TObject *instance, const QString &value, bool known) const {
  // Only QString properties with a setter have setString. The rest go through SetVariant, which
  // converts the text or raises the read-only error.
  if (!d_.setString)
    return SetVariant(instance, Variant(value), known);
  d_.setString(Target(instance, known), value);
}

void TPropInfo::SetFloatValue(TObject *instance, double value) const { SetFloat(instance, value, false); }

void TPropInfo::SetFloat(TObject *instance, double value, bool known) const {
  // Single properties have no setFloat either; they take the Variant path and are narrowed by
  // ToSingle.
  if (!d_.setFloat)
    return SetVariant(instance, Variant(value), known);
  d_.setFloat(Target(instance, known), value);
}

Int64 TPropInfo::GetOrdValue(const TObject *instance) const {
  CheckKind(IsOrdinal(), "GetOrdValue");
  Variant value = GetValue(instance);
  switch (d_.kind) {
  case pkBoolean:
    return value.ToBool() ? 1 : 0;
  case pkChar: {
    QString text = value.ToString();
    return text.isEmpty() ? 0 : text.front().unicode();
  }
  case pkSet:
    // A set travels in the Variant as a signed int, so a mask with bit 31 arrives negative. The
    // cast restores it: -2147483648 becomes 2147483648.
    return std::uint32_t(value.ToInt64());
  default:
    return value.ToInt64();
  }
}

void TPropInfo::SetOrdValue(TObject *instance, Int64 value) const { SetOrd(instance, value, false); }

Int64 TPropInfo::ValidOrdinal(Int64 value) const {
  switch (d_.kind) {
  case pkInteger:
    // Checked before the typed setter narrows to int, where 4294967297 would quietly become 1.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
      throw EConvertError(QString("%1 is out of range for property %2 (Integer)").arg(value).arg(d_.name));
    return value;
  case pkInt64:
    return value;
  case pkBoolean:
    return value != 0;
  case pkChar:
    if (value < 0 || value > 0xFFFF)
      throw EConvertError(QString("%1 is out of range for property %2 (Char)").arg(value).arg(d_.name));
    return value;
  case pkEnumeration:
    d_.enumInfo->CheckOrdinal(value);
    return value;
  case pkSet:
    return qlx::meta::CheckSetMask(*d_.enumInfo, value);
  default:
    // CheckKind raises here for every kind that is not ordinal, so the return after it is not
    // reached.
    CheckKind(false, "SetOrdValue");
    return value;
  }
}

void TPropInfo::SetOrd(TObject *instance, Int64 value, bool known) const {
  // The value checked against the property's type, written through the typed
  // setter where there is one; the Variant is built only for the others.
  const Int64 ordinal = ValidOrdinal(value);
  // Char has no setOrd, so the code travels as a one-character text: 65 is written as "A". Code 0
  // gives a text holding one #0 character, not an empty text.
  if (d_.kind == pkChar) {
    SetVariant(instance, Variant(QString(QChar(char16_t(ordinal)))), known);
    return;
  }
  if (d_.setOrd) {
    d_.setOrd(Target(instance, known), ordinal);
    return;
  }
  // For properties declared through TClassBuilder, only read-only ones get this far, and
  // SetVariant then raises the read-only error.
  switch (d_.kind) {
  case pkInt64:
    SetVariant(instance, Variant(ordinal), known);
    break;
  case pkBoolean:
    SetVariant(instance, Variant(ordinal != 0), known);
    break;
  default:
    SetVariant(instance, Variant(int(ordinal)), known);
    break;
  }
}

TPersistent *TPropInfo::GetObject(const TObject *instance) const { return ObjectOf(instance, false); }

TPersistent *TPropInfo::ObjectOf(const TObject *instance, bool known) const {
  // Other kinds have no getObject, and calling an empty std::function would raise
  // std::bad_function_call instead of an EPropertyError.
  CheckKind(IsObjectKind(), "GetObject");
  return d_.getObject(known ? *instance : Checked(instance));
}

void TPropInfo::SetObject(TObject *instance, TPersistent *value) const {
  CheckKind(IsObjectKind(), "SetObject");
  TObject &checked = const_cast<TObject &>(Checked(instance));
  if (!d_.setObject)
    throw EPropertyError(QString("Property %1 is read-only").arg(d_.name));
  const TClassInfo *expected = PropClass();
  // A null value skips the class test and is handed to the setter. The setter still casts to the
  // C++ type, so a value has to pass both the metadata and the cast.
  if (value && !value->ClassInfo()->InheritsFrom(*expected))
    throw EPropertyError(QString("Cannot assign a %1 to property %2 of type %3")
                             .arg(value->ClassName(), d_.name, expected->ClassName()));
  d_.setObject(checked, value);
}

// --- TClassInfo ------------------------------------------------------------

TClassInfo::TClassInfo(qlx::meta::TClassDecl decl)
    : name_(std::move(decl.name)), parent_(decl.parent), create_(std::move(decl.create)),
      createItem_(std::move(decl.createItem)) {
  if (parent_)
    lineage_ = parent_->lineage_;
  // The class ends its own lineage, so its depth is the size minus one. With A, B, C as a chain, C
  // holds {A, B, C}, and C.InheritsFrom(B) compares index 1 only. The stored address requires the
  // object to stay where it was built.
  lineage_.push_back(this);
  // These pointers refer to TPropInfo objects owned by the ancestors' own_, so a parent's metadata
  // must outlive that of its descendants.
  if (parent_)
    all_ = parent_->all_;
  QHash<TNameKey, bool> declared;
  for (qlx::meta::TPropDecl &propDecl : decl.properties) {
    TNameKey key(propDecl.name);
    if (declared.contains(key))
      qlx::meta::ThrowDeclarationError(name_, propDecl.name + " is declared twice");
    declared.insert(key, true);
    // A redeclared inherited property takes the inherited one's place (found
    // through the parent's table, which holds exactly the parent's all_).
    const TPropInfo *inherited = parent_ ? parent_->FindProperty(propDecl.name) : nullptr;
    // The name is moved out of propDecl here, so the key and the inherited lookup have to be made
    // beforehand.
    own_.push_back(std::make_unique<TPropInfo>(std::move(propDecl), *this));
    const TPropInfo *prop = own_.back().get();
    declared_.push_back(prop);
    // If the parent has A, B, C, then redeclaring B and adding D gives A, new B, C, D. The search
    // finds its entry because the duplicate check ensures that no earlier declaration of this
    // class has replaced it.
    if (inherited)
      *std::find(all_.begin(), all_.end(), inherited) = prop;
    else
      all_.push_back(prop);
  }
  // Filled only once all_ is final, so a redeclared name leads to the new property and the
  // parent's own table stays as it was.
  for (const TPropInfo *prop : all_)
    byName_.insert(TNameKey{prop->Name()}, prop);
}

const TPropInfo *TClassInfo::FindProperty(const QString &name) const { return byName_.value(TNameKey::Borrowed(name), nullptr); }

TPersistent *TClassInfo::Create(TComponent *owner) const {
  // Asked before create_, because an item class has no create_ and would otherwise be reported as
  // abstract.
  if (createItem_)
    throw EInvalidOperation(QString("%1 is a collection item class: its collection creates its items").arg(name_));
  if (!create_)
    throw EInvalidOperation(QString("Cannot create an instance of the abstract class %1").arg(name_));
  TPersistent *instance = create_(owner);
  CheckCreated(instance);
  return instance;
}

TCollectionItem *TClassInfo::CreateItem(TCollection *collection) const {
  if (!createItem_)
    throw EInvalidOperation(QString("%1 is not a collection item class").arg(name_));
  TCollectionItem *item = createItem_(collection);
  CheckCreated(item);
  return item;
}

void TClassInfo::CheckCreated(TPersistent *instance) const {
  // Identity is required, not mere inheritance: an object answering its parent's metadata would
  // hide the properties this class declares.
  if (instance->ClassInfo() == this)
    return;
  delete instance; // leaves its owner or collection
  throw std::logic_error("class " + name_.toStdString() +
                         " does not answer its own metadata; QLX_CLASS_INFO is missing in its declaration");
}
