// Fast type tests for report objects in the engine's per-row paths and the
// per-object paths of painting and exporting prepared pages: the published
// class metadata answers "is a" with one comparison, where a dynamic_cast
// walks the C++ class hierarchy comparing type names.
#pragma once

#include "platform/rtl/property_metadata.h"
#include "report/components/component.h"

// The object as T when its class is T or derives from it; nullptr otherwise.
// T declares its own metadata (QLX_CLASS_INFO); a C++ subclass without its own
// answers its parent's, which is still a T.
template <typename T> T *ClassAs(TqlxComponent *object) {
  return object && object->ClassInfo()->InheritsFrom(T::StaticClassInfo()) ? static_cast<T *>(object) : nullptr;
}

template <typename T> bool ClassIs(const TqlxComponent *object) {
  return object && object->ClassInfo()->InheritsFrom(T::StaticClassInfo());
}
