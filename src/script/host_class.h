// TvnHostClass, the class reference by which scripts know a host class: its
// name, whether an object belongs to it, its published-property metadata and
// how to make a new instance of it.
//
// Binding modules obtain one with HostClass<T>() and register it with
// TvnScript::AddClass; call-backs dispatch on it by address:
//
//   if (classType == &HostClass<TStringList>() && name == "ADD") ...
//
// A class is named by its C++ class name (the system's classes live in the
// global namespace and carry the platform's names); the metadata's name, when
// the class declares metadata of its own, is the same by convention.
#pragma once

#include "platform/rtl/classes.h"
#include "platform/rtl/types.h"

#include <type_traits>
#include <typeinfo>

class TClassInfo;

class TvnHostClass {
public:
  using TInstanceTest = bool (*)(const TObject &object);
  using TFactory = TObject *(*)(TComponent *owner);
  // Gives the metadata, which is built on its first use: most registered
  // classes are never looked into in a run.
  using TMetadataSource = const TClassInfo *(*)();

  TvnHostClass(AnsiString className, TMetadataSource metadata, TInstanceTest isInstance, TFactory factory);
  // A class known only from a live object: its instances are objects of exactly
  // that C++ type; it cannot be made.
  TvnHostClass(AnsiString className, const TClassInfo *metadata, const std::type_info &exactType);
  TvnHostClass(const TvnHostClass &) = delete;
  TvnHostClass &operator=(const TvnHostClass &) = delete;

  const AnsiString &ClassName() const { return className_; }
  // The class's published properties; nullptr for a class without metadata.
  const TClassInfo *Metadata() const { return metadataSource_ ? metadataSource_() : metadata_; }
  // True when object is of this class or of a descendant; false for nullptr.
  bool IsInstance(const TObject *object) const {
    return object && (isInstance_ ? isInstance_(*object) : typeid(*object) == *exactType_);
  }
  // False for abstract classes and classes without a usable constructor.
  bool CanCreate() const { return factory_ != nullptr; }
  // A new object of this class. A component is made with owner (which then
  // owns it); any other object belongs to whoever frees it (a script's Free).
  // EInvalidOperation for a class that cannot be made.
  TObject *CreateInstance(TComponent *owner) const;

private:
  AnsiString className_;
  const TClassInfo *metadata_ = nullptr;
  TMetadataSource metadataSource_ = nullptr;
  TInstanceTest isInstance_;
  const std::type_info *exactType_ = nullptr;
  TFactory factory_;
};

// The name of a C++ class as scripts know it: the demangled type name without
// namespace qualifiers.
AnsiString HostClassName(const std::type_info &type);
// The class name of a live object (its most derived class).
AnsiString ObjectClassName(const TObject &object);

namespace qlx::script {

template <class T> bool IsInstanceOf(const TObject &object) {
  if constexpr (std::is_same_v<T, TObject>)
    return true;
  else
    return dynamic_cast<const T *>(&object) != nullptr;
}

// Components are made with their owner; other classes with their default constructor.
template <class T> TvnHostClass::TFactory FactoryOf() {
  if constexpr (std::is_abstract_v<T>)
    return nullptr;
  else if constexpr (std::is_base_of_v<TComponent, T> && std::is_constructible_v<T, TComponent *>)
    return [](TComponent *owner) -> TObject * { return new T(owner); };
  else if constexpr (std::is_default_constructible_v<T>)
    return [](TComponent *) -> TObject * { return new T(); };
  else
    return nullptr;
}

template <class T> const TClassInfo *MetadataOf() {
  if constexpr (requires { typename T::TClassInfoHolder; }) {
    if constexpr (std::is_same_v<typename T::TClassInfoHolder, T>)
      return &T::StaticClassInfo();
    else
      return &T::TClassInfoHolder::StaticClassInfo(); // the nearest ancestor's
  } else {
    return nullptr;
  }
}

} // namespace qlx::script

// The one class reference of T, made on first use and kept for the whole run.
template <class T> const TvnHostClass &HostClass() {
  static_assert(std::is_base_of_v<TObject, T>, "scripts see classes derived from TObject");
  static const TvnHostClass info(HostClassName(typeid(T)), &qlx::script::MetadataOf<T>,
                                 &qlx::script::IsInstanceOf<T>, qlx::script::FactoryOf<T>());
  return info;
}
