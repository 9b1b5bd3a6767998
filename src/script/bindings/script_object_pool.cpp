// The per-script pools of objects made by scripts.
#include "script/bindings/script_object_pool.h"

#include "platform/rtl/ini_files.h"
#include "report/components/component.h"

#include <algorithm>
#include <vector>

namespace qlx::bindings {

namespace {

struct TPools {
  std::unordered_map<const TvnScript *, TScriptObjectPool *> byScript;
  // Every script-made object with its pool; nullptr when it was made where no
  // pool was (it may be freed by a script, but nobody frees it otherwise).
  std::unordered_map<TObjectHandle, TScriptObjectPool *> byObject;
  std::uint64_t made = 0;
};

TPools &Pools() {
  static TPools pools;
  return pools;
}

// An object that belongs to something else is freed by that.
bool HasKeeper(TObject &object) {
  if (auto *component = dynamic_cast<TComponent *>(&object); component && component->Owner())
    return true;
  auto *reportObject = dynamic_cast<TqlxComponent *>(&object);
  return reportObject && reportObject->Parent();
}

} // namespace

TScriptObjectPool::TScriptObjectPool(TvnScript &script) : TvnRTTIModule(script) {
  Pools().byScript[&script] = this;
}

TScriptObjectPool::~TScriptObjectPool() {
  TPools &pools = Pools();
  pools.byScript.erase(&Script());
  std::vector<std::pair<std::uint64_t, TObjectHandle>> order;
  order.reserve(objects_.size());
  for (const auto &[handle, sequence] : objects_)
    order.emplace_back(sequence, handle);
  std::sort(order.begin(), order.end(), std::greater<>());
  for (const auto &[sequence, handle] : order) {
    pools.byObject.erase(handle);
    // Freeing one object may have freed others (a form its components).
    if (!TObjectHandles::IsLive(handle))
      continue;
    TObject *object = TObjectHandles::ObjectOf(handle);
    if (HasKeeper(*object))
      continue;
    if (auto *ini = dynamic_cast<TMemIniFile *>(object); ini && ini->Modified()) {
      try {
        ini->UpdateFile();
      } catch (const std::exception &) {
        // Nobody is left to hear of it: the script is gone.
      }
    }
    delete object;
  }
}

TScriptObjectPool *TScriptObjectPool::PoolOf(TvnScript *program) {
  const auto &byScript = Pools().byScript;
  for (; program; program = program->ParentScript())
    if (auto found = byScript.find(program); found != byScript.end())
      return found->second;
  return nullptr;
}

void TScriptObjectPool::Adopt(TObject *object, TvnScript *program) {
  if (!object)
    return;
  TPools &pools = Pools();
  const TObjectHandle handle = TObjectHandles::HandleOf(object);
  TScriptObjectPool *pool = PoolOf(program);
  pools.byObject[handle] = pool;
  if (pool)
    pool->objects_[handle] = ++pools.made;
}

bool TScriptObjectPool::IsScriptMade(TObject *object) {
  return object && Pools().byObject.count(TObjectHandles::HandleOf(object)) != 0;
}

void TScriptObjectPool::Forget(TObject *object) {
  TPools &pools = Pools();
  const TObjectHandle handle = TObjectHandles::HandleOf(object);
  const auto found = pools.byObject.find(handle);
  if (found == pools.byObject.end())
    return;
  if (found->second)
    found->second->objects_.erase(handle);
  pools.byObject.erase(found);
}

} // namespace qlx::bindings
