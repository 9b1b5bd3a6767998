// Property members: host getters and setters, or the object's published metadata.
#include "script/properties.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "script/host_class.h"
#include "script/set_values.h"

// Serves one property member by either of two routes: the object's published metadata when
// fromMetadata_ is set, otherwise the getter and setter call-backs. Both directions ask for the
// instance anew at each access, so one helper can meet different objects; only the metadata lookup
// is kept between accesses, in cachedClass_ and cachedProp_.
TvnPropertyHelper::TvnPropertyHelper(const AnsiString &name, const AnsiString &declType, TvnVarType valueType,
                                     const TvnHostClass *hostClass)
    : TvnCustomHelper(name, declType, valueType), hostClass_(hostClass) {}

const TPropInfo &TvnPropertyHelper::PublishedProperty(const TObject &object) {
  const TClassInfo *info = object.ClassInfo();
  // The pair is keyed by the class-info pointer: an object of another class searches again and
  // replaces it, while a failed search raises and leaves it untouched.
  if (info && info == cachedClass_)
    return *cachedProp_;
  const TPropInfo *prop = info ? info->FindProperty(SystemToWide(ItemName())) : nullptr;
  if (!prop)
    throw EPropertyError(QString("Class %1 has no published property %2")
                             .arg(SystemToWide(ObjectClassName(object)), SystemToWide(ItemName())));
  cachedClass_ = info;
  cachedProp_ = prop;
  return *prop;
}

Variant TvnPropertyHelper::ReadValue() {
  Variant result = Variant::Null();
  if (fromMetadata_) {
    if (TObject *instance = MemberInstance(hostClass_))
      result = PublishedProperty(*instance).GetValue(instance);
  } else if (getter_) {
    result = getter_(RequiredInstance(hostClass_), hostClass_, UpperName());
  }
  // Applies to both routes. Null passes through, so a missing instance or getter is not reported
  // as False.
  if (ValueType() == fvtBool && !result.IsNull())
    result = Variant(result.ToBool());
  return result;
}

void TvnPropertyHelper::WriteValue(const Variant &given) {
  // Tested before any instance is looked up, so writing a read-only property of a nil object
  // raises nothing.
  if (ReadOnly())
    return;
  // Set properties take masks; a set constructor gives its members.
  const Variant value = ValueType() == fvtEnum && given.IsArray() ? Variant(int(SetMask(given))) : given;
  if (fromMetadata_) {
    TObject *instance = MemberInstance(hostClass_);
    if (!instance)
      throw EPropertyError(QString("Cannot set property %1 of a nil object").arg(SystemToWide(ItemName())));
    PublishedProperty(*instance).SetValue(instance, value);
  } else if (setter_) {
    setter_(RequiredInstance(hostClass_), hostClass_, UpperName(), value);
  }
}
