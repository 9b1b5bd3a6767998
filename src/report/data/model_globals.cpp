// Start-up and shutdown of the report model's process-wide objects.
#include "report/data/model_globals.h"

#include "platform/forms/control_host.h"
#include "report/data/model_cursors.h"
#include "report/data/variables.h"

namespace {

// Brings up and tears down the model's shared objects and keeps two values here, the connections
// key and the designer class. The key is built on first use, so ConnectionsRegistryKey can hand
// out a reference before start-up, and shutdown empties the string in place, which leaves such
// references valid.
QString &ConnectionsKey() {
  static QString key;
  return key;
}

const TClassInfo *designerFormClass = nullptr;

} // namespace

void StartupModelGlobals() {
  CreateGlobalVariables();
  ControlHostForm();
  RegisterModelCursors();
  ConnectionsKey() = QStringLiteral("\\Software\\Brennick\\Connections");
}

void ShutdownModelGlobals() {
  FreeGlobalVariables();
  FreeControlHostForm();
  ConnectionsKey().clear();
}

const QString &ConnectionsRegistryKey() { return ConnectionsKey(); }

const TClassInfo *DesignerFormClass() { return designerFormClass; }

void SetDesignerFormClass(const TClassInfo *value) { designerFormClass = value; }
