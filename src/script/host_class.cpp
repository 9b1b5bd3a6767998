// Class references of host classes and the class names scripts see.
#include "script/host_class.h"

#include "platform/rtl/exceptions.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

// Builds the two forms of class reference and derives the class names scripts use. The full form
// works through function pointers for metadata, instance test and factory; the form made from a
// live object leaves these null, and the inline members of the class then fall back on the stored
// metadata and the exact type. Names come from HostClassName, which ObjectClassName calls with the
// dynamic type of an object.
TvnHostClass::TvnHostClass(AnsiString className, TMetadataSource metadata, TInstanceTest isInstance,
                           TFactory factory)
    : className_(std::move(className)), metadataSource_(metadata), isInstance_(isInstance), factory_(factory) {}

TvnHostClass::TvnHostClass(AnsiString className, const TClassInfo *metadata, const std::type_info &exactType)
    : className_(std::move(className)), metadata_(metadata), isInstance_(nullptr), exactType_(&exactType),
      factory_(nullptr) {}

TObject *TvnHostClass::CreateInstance(TComponent *owner) const {
  if (!factory_)
    throw EInvalidOperation(QString("Cannot create an instance of class %1").arg(QString::fromLatin1(className_.c_str())));
  return factory_(owner);
}

AnsiString HostClassName(const std::type_info &type) {
  int status = 0;
  // The demangler allocates its result with malloc, so it must be released with free and not with
  // delete.
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                        &std::free);
  AnsiString name = status == 0 && demangled ? AnsiString(demangled.get()) : AnsiString(type.name());
  // Template arguments may hold "::" too; only the qualifiers before the class name go.
  const std::size_t angle = name.find('<');
  // The search starts at the angle bracket and goes backwards: "a::Box<b::Item>" loses "a::" and
  // keeps "Box<b::Item>".
  const std::size_t colons = name.rfind("::", angle == AnsiString::npos ? AnsiString::npos : angle);
  if (colons != AnsiString::npos)
    name.erase(0, colons + 2);
  return name;
}

AnsiString ObjectClassName(const TObject &object) { return HostClassName(typeid(object)); }
