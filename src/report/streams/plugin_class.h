// Instances of the pluggable classes that class variables name (the current
// compressor and crypter classes), made through the class's metadata factory.
#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"

#include <memory>

// A new instance of cls, owned by the caller; nullptr when cls is nullptr.
// EInvalidOperation when cls does not make a T.
template <typename T> std::unique_ptr<T> CreatePluginInstance(const TClassInfo *cls) {
  if (!cls)
    return nullptr;
  std::unique_ptr<TPersistent> instance(cls->Create(nullptr));
  if (!dynamic_cast<T *>(instance.get()))
    throw EInvalidOperation(
        QString("%1 is not a descendant of %2").arg(cls->ClassName(), T::StaticClassInfo().ClassName()));
  return std::unique_ptr<T>(static_cast<T *>(instance.release()));
}
