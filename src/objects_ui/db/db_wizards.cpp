/*
 * Runs one shared dialog for three wizard classes, which differ in the page they open on, their
 * description and, for a connection, the object being edited. Execute builds the model from the
 * virtual Page() and EditedDatabase() and hands it to the dialog. Registering and unregistering
 * walk the same Wizards() list, so a class added there is covered by both.
 */
#include "objects_ui/db/db_wizards.h"

#include "objects_ui/db/connection_wizard_form.h"
#include "platform/rtl/property_metadata.h"
#include "report/components/design_registries.h"
#include "report/resources/resources.h"

#include <QApplication>
#include <vector>

namespace qlx::objects_ui {

const TClassInfo &TqlxDBWizard::StaticClassInfo() {
  // Built on the first call and kept for the whole run, so the address is stable; the connection's
  // component editor finds its wizard by comparing such addresses.
  static const TClassInfo info = TClassBuilder<TqlxDBWizard, TqlxCustomWizard>("TqlxDBWizard").Abstract();
  return info;
}
const TClassInfo &TqlxDBConnWizard::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxDBConnWizard, TqlxDBWizard>("TqlxDBConnWizard");
  return info;
}
const TClassInfo &TqlxDBTableWizard::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxDBTableWizard, TqlxDBWizard>("TqlxDBTableWizard");
  return info;
}
const TClassInfo &TqlxDBQueryWizard::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxDBQueryWizard, TqlxDBWizard>("TqlxDBQueryWizard");
  return info;
}

QString TqlxDBConnWizard::WizardDescription() const { return qlxResources().Get("wzDBConn"); }
QString TqlxDBTableWizard::WizardDescription() const { return qlxResources().Get("wzDBTable"); }
QString TqlxDBQueryWizard::WizardDescription() const { return qlxResources().Get("wzDBQuery"); }

bool TqlxDBWizard::Execute() {
  // The model takes the report by reference, so a wizard without one stops here.
  if (!Report())
    return false;
  TqlxConnectionWizardModel model(*Report(), Designer(), Page(), EditedDatabase());
  return RunConnectionWizard(model, Designer(), QApplication::activeWindow());
}

namespace {
struct Registration {
  const TClassInfo *WizardClass;
  // Handed to the registry with the class; unregistering needs the class alone.
  int Image;
};
std::vector<Registration> Wizards() {
  return {{&TqlxDBConnWizard::StaticClassInfo(), 2},
          {&TqlxDBTableWizard::StaticClassInfo(), 3},
          {&TqlxDBQueryWizard::StaticClassInfo(), 4}};
}
} // namespace

void RegisterDatabaseWizards() {
  for (const Registration &wizard : Wizards())
    WizardRegistry().RegisterWizard(wizard.WizardClass, wizard.Image);
}

void UnregisterDatabaseWizards() {
  for (const Registration &wizard : Wizards())
    WizardRegistry().UnregisterWizard(wizard.WizardClass);
}

} // namespace qlx::objects_ui
