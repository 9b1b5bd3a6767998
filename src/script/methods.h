// Host functions and methods: the call-back types of the registration
// interface, TvnMethodHelper (the item that calls the host for a registered
// function, method, constructor or indexed property) and ParseMethodSyntax.
//
// A call-back receives:
// - instance: the object the member was reached through, already checked to be
//   of classType (or a descendant); nullptr for global functions and for
//   constructors. A class member reached through nil never gets called (the
//   script gets an error instead), so call-backs may static_cast the instance
//   once they have dispatched on classType;
// - classType: the class the member was registered on (&HostClass<T>()),
//   nullptr for global functions;
// - methodName: the member's name in upper case ("INTTOSTR"); an indexed
//   property is read as "NAME.GET" and written as "NAME.SET";
// - caller: the method item, which gives the arguments (ParamValue), writes
//   var arguments back (SetParamValue) and, for constructors, names the class
//   to make (ConstructClass, CreateInstance).
#pragma once

#include "script/helpers.h"

#include <functional>
#include <memory>
#include <typeinfo>

class TvnHostClass;
class TvnMethodHelper;
class TvnScript;
class TvnTypeResolver;

using TvnMethodCallBack = std::function<Variant(TObject *instance, const TvnHostClass *classType,
                                               const AnsiString &methodName, TvnMethodHelper &caller)>;
// The array form: the arguments at 0..n-1 of params (for an indexed-property
// write followed by the value assigned); var parameters receive their element
// of params after the call.
using TvnArrayMethodCallBack = std::function<Variant(TObject *instance, const TvnHostClass *classType,
                                                    const AnsiString &methodName, Variant &params)>;

// A declaration string parsed into an item: name, result type and kind, macro
// flag and one TvnParamItem per parameter. Raises Exception for a text that is
// no declaration.
std::unique_ptr<TvnCustomVariable> ParseMethodSyntax(const AnsiString &declaration, const TvnTypeResolver &script);

class TvnMethodHelper : public TvnCustomHelper {
public:
  // Parsed in program (for type kinds and default values); read-only.
  TvnMethodHelper(const AnsiString &declaration, const TvnTypeResolver &program);

  // Calls the host (see the file comment); a method without call-back yields 0.
  Variant ReadValue() override;
  // Indexed properties only: calls the host with "NAME.SET"; ignored for other
  // methods and for read-only indexers.
  void WriteValue(const Variant &value) override;

  // --- For call-backs ----------------------------------------------------------
  // Argument i (defaults filled in); i == ParamCount() is the value being
  // assigned to an indexed property. EListError outside 0..ParamCount().
  Variant ParamValue(int index) const;
  // Writes argument i back (a var parameter).
  void SetParamValue(int index, const Variant &value);
  // Argument i as an object of class T; nullptr for nil. A stale handle raises
  // EInvalidPointer, an object of another class EInvalidCast.
  template <class T> T *ParamObject(int index) const {
    TObject *object = ParamValue(index).ToObject();
    T *typed = dynamic_cast<T *>(object);
    if (object && !typed)
      RaiseParamClassError(index, *object, typeid(T));
    return typed;
  }
  // During a constructor call: the class the script named, which may descend
  // from the class the constructor was registered on.
  const TvnHostClass *ConstructClass() const { return constructClass_; }
  // A new object of ConstructClass() (a component with owner).
  TObject *CreateInstance(TComponent *owner) const;

  // --- Registration data ---------------------------------------------------------
  const AnsiString &Category() const { return category_; }
  void SetCategory(const AnsiString &value) { category_ = value; }
  const AnsiString &Description() const { return description_; }
  void SetDescription(const AnsiString &value) { description_ = value; }
  const TvnHostClass *HostClass() const { return hostClass_; }
  void SetHostClass(const TvnHostClass *value) { hostClass_ = value; }
  bool IsIndexer() const { return isIndexer_; }
  void SetIsIndexer(bool value);
  // A constructor: reached after a class reference, it makes a new object.
  bool IsConstructor() const { return ValueType() == fvtConstructor; }
  // A method that also runs on a nil object (Free, which then does nothing);
  // every other method raises for a nil object before its call-back runs.
  bool RunsOnNil() const { return runsOnNil_; }
  void SetRunsOnNil(bool value) { runsOnNil_ = value; }
  const TvnMethodCallBack &CallBack() const { return callBack_; }
  void SetCallBack(TvnMethodCallBack value) { callBack_ = std::move(value); }
  const TvnArrayMethodCallBack &ArrayCallBack() const { return arrayCallBack_; }
  void SetArrayCallBack(TvnArrayMethodCallBack value) { arrayCallBack_ = std::move(value); }
  const Variant &AssignedValue() const { return assignedValue_; }
  const AnsiString &Declaration() const { return declaration_; }
  const Variant &ArgArray() const { return argArray_; }

private:
  [[noreturn]] void RaiseParamClassError(int index, const TObject &object, const std::type_info &expected) const;
  // The instance for a call; sets constructClass_ for constructors.
  TObject *PrepareCall();
  Variant CallArrayForm(TObject *instance, const AnsiString &name, Variant &args);

  AnsiString category_;
  const TvnHostClass *hostClass_ = nullptr;
  AnsiString description_;
  bool isIndexer_ = false;
  bool runsOnNil_ = false;
  TvnArrayMethodCallBack arrayCallBack_;
  TvnMethodCallBack callBack_;
  Variant assignedValue_ = Variant::Null();
  AnsiString declaration_;
  Variant argArray_;
  AnsiString getName_; // UpperName, or UpperName + ".GET" for an indexer
  AnsiString setName_; // UpperName + ".SET"
  const TvnHostClass *constructClass_ = nullptr;
  std::vector<int> index_{0}; // reused element index of argArray_
};
