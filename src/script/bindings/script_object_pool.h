// The objects a script made: each main script (the one holding the binding
// modules) keeps a pool of them, which frees what the script never freed when
// the script goes. Objects that found an owner (a component's owner, a report
// object's parent) are left to it.
#pragma once

#include "platform/rtl/object.h"
#include "script/script.h"

#include <cstdint>
#include <unordered_map>

namespace qlx::bindings {

class TScriptObjectPool : public TvnRTTIModule {
public:
  explicit TScriptObjectPool(TvnScript &script);
  // Frees the objects still in the pool, the newest first.
  ~TScriptObjectPool() override;

  // Records object as made by program (the pool of its main script, or none).
  static void Adopt(TObject *object, TvnScript *program);
  // True when some script made the object and it was not freed since.
  static bool IsScriptMade(TObject *object);
  // The object is being freed by a script.
  static void Forget(TObject *object);

private:
  static TScriptObjectPool *PoolOf(TvnScript *program);

  // Handles with the order they were made in.
  std::unordered_map<TObjectHandle, std::uint64_t> objects_;
};

} // namespace qlx::bindings
