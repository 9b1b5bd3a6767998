/*
 * Opens the dialog that belongs to a database component. Each Edit casts Component() to the class
 * it serves and returns false when the cast fails. The data set and query editors also ask
 * MayModify first and pass the dialog's answer through Refreshed, while the connection editor runs
 * a wizard instead and cannot work without a designer.
 */
#include "objects_ui/db/db_component_editors.h"

#include "designer/inspector/dialog_editors.h"
#include "designer/inspector/editor_registries.h"
#include "objects/db/custom_db.h"
#include "objects_ui/db/aliases_editor_form.h"
#include "objects_ui/db/db_wizards.h"
#include "objects_ui/db/sql_editor_form.h"
#include "report/components/design_registries.h"
#include "report/document/custom_designer.h"
#include "report/document/report.h"

#include <QApplication>
#include <memory>

namespace qlx::objects_ui {

namespace {
// Gives the dialog's answer back unchanged, so that an Edit can return this call directly; without
// a designer the refresh is skipped and the answer still counts.
bool Refreshed(TqlxCustomDesigner *designer, bool confirmed) {
  if (confirmed && designer)
    designer->RefreshDataTree();
  return confirmed;
}
} // namespace

bool TqlxCustomDatabaseEditor::Edit() {
  auto *database = dynamic_cast<TqlxCustomDatabase *>(Component());
  const TClassInfo &wizardClass = TqlxDBConnWizard::StaticClassInfo();
  bool registered = false;
  // The wizard runs only while its class is in the registry, so UnregisterDatabaseWizards turns
  // this editor off as well.
  for (int i = 0; i < WizardRegistry().Count(); ++i)
    registered = registered || WizardRegistry().GetItem(i).WizardClass == &wizardClass;
  if (!database || !registered || !Designer())
    return false;
  TqlxDBConnWizard wizard(Designer());
  wizard.Database = database;
  return wizard.Execute();
}

bool TqlxCustomDataSetEditor::Edit() {
  auto *dataSet = dynamic_cast<TqlxCustomDataset *>(Component());
  if (!dataSet || !MayModify(dataSet))
    return false;
  // Without a designer the report is the data set's owner, or null when that owner is not a
  // TqlxReport.
  auto *report = Designer() ? Designer()->Report() : dynamic_cast<TqlxReport *>(dataSet->OwnerReport());
  return Refreshed(Designer(), EditFieldAliases(*dataSet, report, QApplication::activeWindow()));
}

bool TqlxCustomQueryEditor::Edit() {
  auto *query = dynamic_cast<TqlxCustomQuery *>(Component());
  if (!query || !MayModify(query))
    return false;
  return Refreshed(Designer(), EditQuerySQL(*query, Designer(), QApplication::activeWindow()));
}

void RegisterDatabaseComponentEditors() {
  TqlxComponentEditorCollection &editors = ComponentEditorRegistry();
  editors.RegisterComponentEditor(&TqlxCustomDatabase::StaticClassInfo(), ComponentEditorClass<TqlxCustomDatabaseEditor>());
  editors.RegisterComponentEditor(&TqlxCustomDataset::StaticClassInfo(), ComponentEditorClass<TqlxCustomDataSetEditor>());
  editors.RegisterComponentEditor(&TqlxCustomQuery::StaticClassInfo(), ComponentEditorClass<TqlxCustomQueryEditor>());
}

} // namespace qlx::objects_ui
