// Start-up and shutdown of the report model's process-wide objects.
#include "report/model_globals.h"

#include "report/live_data_sets.h"
#include "report/variables.h"

namespace {

QString &ConnectionsKey() {
  static QString key;
  return key;
}

} // namespace

void StartupModelGlobals() {
  CreateLiveDataSets();
  CreateGlobalVariables();
  ConnectionsKey() = QStringLiteral("\\Software\\Brennick\\Connections");
}

void ShutdownModelGlobals() {
  FreeGlobalVariables();
  FreeLiveDataSets();
  ConnectionsKey().clear();
}

const QString &ConnectionsRegistryKey() { return ConnectionsKey(); }
