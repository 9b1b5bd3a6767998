// dlopen of a system library and dlsym of its functions.
#include "platform/rtl/system_library.h"

#include <dlfcn.h>

TSystemLibrary::TSystemLibrary(QString what, std::initializer_list<const char *> fileNames) : what_(std::move(what)) {
  QStringList reasons;
  for (const char *fileName : fileNames) {
    // RTLD_LOCAL: its symbols serve only the lookups made through this handle.
    handle_ = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (handle_) {
      fileName_ = QString::fromLocal8Bit(fileName);
      return;
    }
    reasons.append(QString::fromLocal8Bit(dlerror()));
  }
  throw ESystemLibraryError(QStringLiteral("Cannot load %1: %2").arg(what_, reasons.join(QStringLiteral("; "))));
}

void *TSystemLibrary::Function(const char *name) const {
  dlerror();
  void *address = dlsym(handle_, name);
  if (!address)
    throw ESystemLibraryError(QStringLiteral("The function %1 is missing from %2 (%3): a newer version is needed")
                                  .arg(QString::fromLatin1(name), what_, fileName_));
  return address;
}
