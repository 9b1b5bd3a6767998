// The process-wide table of registered classes, keyed by upper-case class name.
#include "platform/rtl/class_registry.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_utils.h"

#include <QHash>

#include <algorithm>

namespace {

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

void RegisterClass(const TClassInfo &info) {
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

const TClassInfo *GetClass(const QString &className) { return Registry().value(TNameKey::Borrowed(className), nullptr); }

std::vector<const TClassInfo *> RegisteredClasses() { return RegistrationOrder(); }
