// The handle table: ids are never reused within a run, so a stale id can be told apart.
#include "platform/rtl/object.h"

#include "platform/rtl/exceptions.h"

#include <unordered_map>

namespace {
struct HandleTable {
  std::unordered_map<TObjectHandle, TObject *> objects;
  std::unordered_map<const TObject *, TObjectHandle> addresses;
  TObjectHandle next = 1;
};

HandleTable &Table() {
  static HandleTable table;
  return table;
}
} // namespace

TObject::~TObject() {
  // Most objects never had a handle, and objects are freed by the thousand.
  if (handle_ != 0)
    TObjectHandles::Release(this);
}

TObjectHandle TObjectHandles::HandleOf(TObject *obj) {
  if (!obj)
    return 0;
  if (obj->handle_ == 0) {
    HandleTable &table = Table();
    if (table.next == 0) // 2^32 handles issued: wrapping would make stale ids live again
      throw EInvalidPointer("Out of object handles");
    obj->handle_ = table.next++;
    table.objects.emplace(obj->handle_, obj);
    table.addresses.emplace(obj, obj->handle_);
  }
  return obj->handle_;
}

TObject *TObjectHandles::ObjectOf(TObjectHandle handle) {
  if (handle == 0)
    return nullptr;
  auto &objects = Table().objects;
  auto found = objects.find(handle);
  if (found == objects.end())
    throw EInvalidPointer(QString("Stale object handle %1").arg(handle));
  return found->second;
}

bool TObjectHandles::IsLive(TObjectHandle handle) { return handle != 0 && Table().objects.count(handle) != 0; }

bool TObjectHandles::IsLiveObject(const TObject *obj) { return obj && Table().addresses.count(obj) != 0; }

std::size_t TObjectHandles::LiveCount() { return Table().objects.size(); }

void TObjectHandles::Release(TObject *obj) {
  if (obj->handle_ != 0) {
    Table().objects.erase(obj->handle_);
    Table().addresses.erase(obj);
  }
  obj->handle_ = 0;
}
