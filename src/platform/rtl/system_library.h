// A system library opened when a run first needs it instead of at start. The
// database clients and the print spooler's library bring dozens of libraries
// of their own (TLS, Kerberos, LDAP, DNS-SD): loading and relocating them all
// before main() was most of the start-up of a run that never connects to a
// server or prints.
#pragma once

#include "platform/rtl/exceptions.h"

#include <initializer_list>

QLX_DECLARE_EXCEPTION(ESystemLibraryError, Exception)

class TSystemLibrary {
public:
  // Opens the first of fileNames (run-time names, the preferred one first)
  // that loads; what names the library in messages. Raises ESystemLibraryError
  // saying which library could not be loaded and why. The library stays
  // loaded until the process ends, so its functions may be kept anywhere.
  TSystemLibrary(QString what, std::initializer_list<const char *> fileNames);

  // The function's address; ESystemLibraryError when the library has no such
  // function (a version older than the one built against).
  void *Function(const char *name) const;

  template <class TFunction> void Resolve(TFunction &pointer, const char *name) const {
    pointer = reinterpret_cast<TFunction>(Function(name));
  }

private:
  QString what_;
  QString fileName_;
  void *handle_ = nullptr;
};

// A table of a library's functions: QLX_SYSTEM_FUNCTION_TABLE(TZFunctions,
// QLX_Z_FUNCTIONS); with #define QLX_Z_FUNCTIONS(F) F(zlibVersion) F(crc32)
// makes a struct with one member per function, typed by the function's
// declaration in the library's own header, filled from a loaded library.
#define QLX_SYSTEM_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
#define QLX_SYSTEM_FUNCTION_RESOLVE(name) library.Resolve(name, #name);
#define QLX_SYSTEM_FUNCTION_TABLE(Table, FUNCTIONS)                                                                 \
  struct Table {                                                                                                   \
    FUNCTIONS(QLX_SYSTEM_FUNCTION_POINTER)                                                                         \
    explicit Table(const TSystemLibrary &library) { FUNCTIONS(QLX_SYSTEM_FUNCTION_RESOLVE) }                       \
  }

// The table of a library's functions, the library loaded by the first call;
// a failed load raises TError with the loader's message and is tried again by
// the next call.
template <class TTable, class TError = ESystemLibraryError>
const TTable &LoadedFunctions(const char *what, std::initializer_list<const char *> fileNames) {
  try {
    static const TTable table(TSystemLibrary(QString::fromUtf8(what), fileNames));
    return table;
  } catch (const ESystemLibraryError &e) {
    throw TError(e.Message());
  }
}
