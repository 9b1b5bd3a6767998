// What every binding module shares: member call-backs written as lambdas on
// the typed instance, argument conversion, and the rules of which objects a
// script may create and free.
//
//   c->AddMethod("procedure Clear", Method<TStrings>([](TStrings &s, TvnMethodHelper &) {
//     s.Clear();
//     return Variant(0);
//   }));
#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/variant.h"
#include "script/host_class.h"
#include "script/methods.h"
#include "script/properties.h"
#include "script/script.h"

#include <typeinfo>

class TqlxComponent;

namespace qlx::bindings {

// What a procedure (a method without a result) returns.
inline Variant None() { return Variant(0); }

// The instance as T; EInvalidCast when it is none (a call-back reached through
// a class whose objects are not T).
template <class T> T &Self(TObject *instance) {
  auto *typed = dynamic_cast<T *>(instance);
  if (!typed)
    throw EInvalidCast(QString("The object is no %1").arg(QString::fromStdString(HostClassName(typeid(T)))));
  return *typed;
}

template <class T, class F> TvnMethodCallBack Method(F body) {
  return [body](TObject *instance, const TvnHostClass *, const AnsiString &, TvnMethodHelper &caller) -> Variant {
    return body(Self<T>(instance), caller);
  };
}

template <class T, class F> TvnPropertyGetter Getter(F body) {
  return [body](TObject *instance, const TvnHostClass *, const AnsiString &) -> Variant {
    return body(Self<T>(instance));
  };
}

template <class T, class F> TvnPropertySetter Setter(F body) {
  return [body](TObject *instance, const TvnHostClass *, const AnsiString &, const Variant &value) {
    body(Self<T>(instance), value);
  };
}

// A global function (no instance).
template <class F> TvnMethodCallBack Function(F body) {
  return [body](TObject *, const TvnHostClass *, const AnsiString &, TvnMethodHelper &caller) -> Variant {
    return body(caller);
  };
}

// Registers cls under ancestor and lets members add its members when the class
// is first asked for one (so members must capture nothing that dies with the
// registering call); a class the script knows already keeps its first registration.
template <class F> void RegisterClass(TvnScript &script, const TvnHostClass &cls, const AnsiString &ancestor,
                                      F members) {
  if (TvnClassVariable *entry = script.AddClass(cls, ancestor))
    entry->AddMembersLater(std::move(members));
}
inline void RegisterClass(TvnScript &script, const TvnHostClass &cls, const AnsiString &ancestor) {
  script.AddClass(cls, ancestor);
}
// Registers an enumeration under its type name, its members valued by their ordinals.
void AddEnumType(TvnScript &script, const TEnumInfo &info);

inline Variant ObjectValue(TObject *object) { return Variant(object); }
inline QString StrArg(const TvnMethodHelper &caller, int index) { return VarToStr(caller.ParamValue(index)); }
inline int IntArg(const TvnMethodHelper &caller, int index) { return caller.ParamValue(index).ToInt(); }
inline bool BoolArg(const TvnMethodHelper &caller, int index) { return caller.ParamValue(index).ToBool(); }
inline double FloatArg(const TvnMethodHelper &caller, int index) { return caller.ParamValue(index).ToDouble(); }
// A set argument as its bit mask: a set constructor arrives as the array of its
// members' bits, a set variable as the mask itself.
unsigned SetArg(const TvnMethodHelper &caller, int index);
// Argument index as an object that must be given (nil raises EInvalidPointer).
template <class T> T &RequiredArg(const TvnMethodHelper &caller, int index) {
  T *object = caller.ParamObject<T>(index);
  if (!object)
    throw EInvalidPointer(QString("Parameter %1 is nil").arg(index + 1));
  return *object;
}

// An object address kept in a list (a TList item, a string list's object): the
// object when it is live and known to scripts, nil for nullptr. A list can
// outlive what it points to, so an address that no live object has raises
// EInvalidPointer instead of being followed.
Variant ListedObject(const void *address);

// True when object belongs to a report whose engine is building it: its tree
// must not change under the engine.
bool IsInRunningReport(const TqlxComponent &object);

// --- Creating and freeing -----------------------------------------------------------
// A new object of the class the script named in a constructor call (a
// component made with owner), recorded as the script's own. Abstract classes
// raise EInvalidOperation.
TObject *ConstructForScript(const TvnMethodHelper &caller, TComponent *owner = nullptr);
// Records object as made by the calling script, so that the script may free
// it; what the script leaves is freed with the script (script_object_pool.h).
TObject *AdoptByScript(TObject *object, const TvnMethodHelper &caller);
// What a script's Free does: frees object when the script may (what it made,
// and report objects of a report whose engine is not running); anything else
// (the report, the engine, the outline, the application, sub-objects such as
// fonts and lists that their holder owns) raises EInvalidOperation. A memory
// ini file with changes writes its file first, so its data is not lost.
void FreeFromScript(TObject *object);

} // namespace qlx::bindings
