// Property members of registered classes (TvnPropertyHelper): served by host
// call-backs (TvnClassVariable::AddProperty) or straight from the published
// property metadata of the object's class (TvnClassVariable::AddPublishedProperties).
#pragma once

#include "script/helpers.h"

#include <functional>

class TPropInfo;
class TClassInfo;

// Property call-backs; instance and classType as for methods (methods.h).
using TvnPropertyGetter =
    std::function<Variant(TObject *instance, const TvnHostClass *classType, const AnsiString &propName)>;
using TvnPropertySetter = std::function<void(TObject *instance, const TvnHostClass *classType,
                                             const AnsiString &propName, const Variant &value)>;

class TvnPropertyHelper : public TvnCustomHelper {
public:
  TvnPropertyHelper(const AnsiString &name, const AnsiString &declType, TvnVarType valueType,
                    const TvnHostClass *hostClass);

  // From metadata: the published property of that name of the object's own
  // class (Null for nil); otherwise the getter's answer (Null without getter).
  // A Boolean member turns the answer into True when it is not 0.
  Variant ReadValue() override;
  // Ignored when read-only. From metadata: the value converted to the
  // property's kind (EPropertyError for nil or an object without such a
  // property); otherwise the setter.
  void WriteValue(const Variant &value) override;

  const TvnHostClass *HostClass() const { return hostClass_; }
  bool FromMetadata() const { return fromMetadata_; }
  void SetFromMetadata(bool value) { fromMetadata_ = value; }
  const TvnPropertyGetter &Getter() const { return getter_; }
  void SetGetter(TvnPropertyGetter value) { getter_ = std::move(value); }
  const TvnPropertySetter &Setter() const { return setter_; }
  void SetSetter(TvnPropertySetter value) { setter_ = std::move(value); }

private:
  // The property of the object's class; the last answer is kept, since a
  // designator usually meets objects of one class.
  const TPropInfo &PublishedProperty(const TObject &object);

  const TvnHostClass *hostClass_;
  bool fromMetadata_ = false;
  TvnPropertyGetter getter_;
  TvnPropertySetter setter_;
  const TClassInfo *cachedClass_ = nullptr;
  const TPropInfo *cachedProp_ = nullptr;
};
