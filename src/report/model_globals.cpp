// Start-up and shutdown of the report model's process-wide objects.
#include "report/model_globals.h"

#include "report/variables.h"

namespace {

QString &ConnectionsKey() {
  static QString key;
  return key;
}

} // namespace

void StartupModelGlobals() {
  CreateGlobalVariables();
  ConnectionsKey() = QStringLiteral("\\Software\\Brennick\\Connections");
}

void ShutdownModelGlobals() {
  FreeGlobalVariables();
  ConnectionsKey().clear();
}

const QString &ConnectionsRegistryKey() { return ConnectionsKey(); }
