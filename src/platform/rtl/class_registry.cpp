// The process-wide table of registered classes, keyed by upper-case class name.
#include "platform/rtl/class_registry.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_utils.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// Registrations waiting for the first use. Export threads look classes up
// while pages are rebuilt: a use checks one flag, and runs the waiting ones
// under a lock that a second thread waits on until they are done.
struct TWaitingRegistrations {
  std::atomic<bool> any{false};
  std::recursive_mutex mutex;
  bool running = false;
  std::vector<void (*)()> list;
};

TWaitingRegistrations &Waiting() {
  static TWaitingRegistrations waiting;
  return waiting;
}

QHash<TNameKey, const TClassInfo *> &Registry() {
  static QHash<TNameKey, const TClassInfo *> registry;
  return registry;
}

// The same classes in the order they were registered.
std::vector<const TClassInfo *> &RegistrationOrder() {
  static std::vector<const TClassInfo *> order;
  return order;
}

} // namespace

void RegisterClassesOnFirstUse(void (*registration)()) {
  TWaitingRegistrations &waiting = Waiting();
  std::lock_guard<std::recursive_mutex> lock(waiting.mutex);
  waiting.list.push_back(registration);
  waiting.any.store(true, std::memory_order_release);
}

void RunWaitingClassRegistrations() {
  TWaitingRegistrations &waiting = Waiting();
  if (!waiting.any.load(std::memory_order_acquire))
    return;
  std::lock_guard<std::recursive_mutex> lock(waiting.mutex);
  // The registrations' own uses of the registry, on this thread, see what
  // they registered so far.
  if (waiting.running)
    return;
  struct Running {
    TWaitingRegistrations &waiting;
    ~Running() { waiting.running = false; }
  } running{waiting};
  waiting.running = true;
  while (!waiting.list.empty()) {
    void (*registration)() = waiting.list.front();
    waiting.list.erase(waiting.list.begin());
    registration();
  }
  waiting.any.store(false, std::memory_order_release);
}

void DropWaitingClassRegistrations() {
  TWaitingRegistrations &waiting = Waiting();
  std::lock_guard<std::recursive_mutex> lock(waiting.mutex);
  waiting.list.clear();
  waiting.any.store(false, std::memory_order_release);
}

void RegisterClass(const TClassInfo &info) {
  RunWaitingClassRegistrations();
  const TNameKey key{info.ClassName()};
  const TClassInfo *existing = Registry().value(key, nullptr);
  if (existing == &info)
    return;
  if (existing)
    throw EFilerError(QString("A class named %1 already exists").arg(info.ClassName()));
  Registry().insert(key, &info);
  RegistrationOrder().push_back(&info);
}

void RegisterClasses(std::initializer_list<const TClassInfo *> infos) {
  for (const TClassInfo *info : infos)
    RegisterClass(*info);
}

void UnRegisterClass(const TClassInfo &info) {
  RunWaitingClassRegistrations();
  const TNameKey key{info.ClassName()};
  if (Registry().value(key, nullptr) != &info)
    return;
  Registry().remove(key);
  auto &order = RegistrationOrder();
  order.erase(std::remove(order.begin(), order.end(), &info), order.end());
}

void UnRegisterClasses(std::initializer_list<const TClassInfo *> infos) {
  for (const TClassInfo *info : infos)
    UnRegisterClass(*info);
}

const TClassInfo &FindClass(const QString &className) {
  const TClassInfo *info = GetClass(className);
  if (!info)
    throw EClassNotFound(QString("Class %1 not found").arg(className));
  return *info;
}

const TClassInfo *GetClass(const QString &className) {
  RunWaitingClassRegistrations();
  return Registry().value(TNameKey::Borrowed(className), nullptr);
}

std::vector<const TClassInfo *> RegisteredClasses() {
  RunWaitingClassRegistrations();
  return RegistrationOrder();
}
