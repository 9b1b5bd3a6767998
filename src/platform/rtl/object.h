// TObject, the root of every class that scripts or the serializer can see, and
// the handle table through which objects cross into scripts and variants:
// a 32-bit id stands for a live object, never its address.
#pragma once

#include <QString>
#include <cstdint>

class TClassInfo;

class TObject {
public:
  TObject() = default;
  TObject(const TObject &) = delete;
  TObject &operator=(const TObject &) = delete;
  // Invalidates the object's handle, so later lookups report a stale handle.
  virtual ~TObject();

  // Published metadata of the object's class; nullptr for a class without any.
  virtual const TClassInfo *ClassInfo() const { return nullptr; }

private:
  friend class TObjectHandles;
  std::uint32_t handle_ = 0;
};

using TObjectHandle = std::uint32_t; // 0 stands for no object

class TObjectHandles {
public:
  // The handle of obj, issued on first use and kept for the object's lifetime;
  // 0 for nullptr.
  static TObjectHandle HandleOf(TObject *obj);
  // The live object of a handle; nullptr for 0. A handle that was never issued
  // or whose object is gone raises EInvalidPointer ("Stale object handle ...").
  static TObject *ObjectOf(TObjectHandle handle);
  // True when the handle names a live object.
  static bool IsLive(TObjectHandle handle);
  // True when obj is a live object that has a handle: an address kept in a
  // list can be checked this way without touching the object.
  static bool IsLiveObject(const TObject *obj);
  // Number of live handles (for leak checks in tests).
  static std::size_t LiveCount();

private:
  friend class TObject;
  static void Release(TObject *obj);
};
