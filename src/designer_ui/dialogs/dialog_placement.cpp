#include "designer_ui/dialogs/dialog_placement.h"

#include "engine_ui/docking/layout_persistence.h"
#include "platform/rtl/ini_files.h"
#include "report/document/report.h"

#include <QDialog>

namespace qlx::designer_ui {

int ExecKeepingPlace(QDialog &dialog, const TqlxReport *report) {
  std::unique_ptr<TCustomIniFile> store = report ? report->OpenSettingsStore() : nullptr;
  if (store)
    RestoreFormLayout(*store, dialog, true);
  const int result = dialog.exec();
  if (store) {
    SaveFormLayout(*store, dialog);
    store->UpdateFile();
  }
  return result;
}

} // namespace qlx::designer_ui
