// The report wizards and their registration.
#include "designer/wizards/std_wizards.h"

#include "designer/commands/new_report_start.h"
#include "designer/designer_controller.h"
#include "designer/wizards/std_wizard_model.h"
#include "designer/wizards/wizard_report_builder.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "report/components/design_registries.h"
#include "report/document/report.h"
#include "report/resources/app_paths.h"
#include "report/resources/resources.h"

namespace {

// Runs the report wizards and registers their classes. TqlxStdWizard lets the installed dialog
// edit a model, then builds from the choices; TqlxStdEmptyWizard builds at once. Both pass a build
// function to Rebuild, which suspends editing, changes the report and shows it again. The
// dot-matrix classes inherit these steps and switch them through DotMatrix(). The dialog is one
// static function object shared by the wizards, so SetStdWizardDialog has to run before a
// TqlxStdWizard can build anything.
TqlxStdWizardDialog &Dialog() {
  static TqlxStdWizardDialog dialog;
  return dialog;
}

// Rebuilds the designer's report through build and shows it again, also when
// building raised, so the designer never stays suspended.
void Rebuild(TqlxCustomWizard &wizard, const std::function<void(TqlxReport &)> &build) {
  auto *designer = dynamic_cast<TqlxDesignerController *>(wizard.Designer());
  // Raised before SuspendEditing, so a failed cast or a null designer leaves nothing to resume.
  if (!designer)
    throw EInvalidOperation("The wizard needs a designer window");
  designer->SuspendEditing();
  try {
    build(*wizard.Report());
  } catch (...) {
    // The report may be half built here; nothing undoes that, but editing resumes before the
    // exception goes on.
    designer->ShowRebuiltReport();
    throw;
  }
  designer->ShowRebuiltReport();
}

} // namespace

void SetStdWizardDialog(TqlxStdWizardDialog dialog) { Dialog() = std::move(dialog); }

const TClassInfo &TqlxStdWizard::StaticClassInfo() {
  // Static, because Registrations() passes on the address of this object.
  static const TClassInfo info = TClassBuilder<TqlxStdWizard, TqlxCustomWizard>("TqlxStdWizard");
  return info;
}
const TClassInfo &TqlxStdEmptyWizard::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxStdEmptyWizard, TqlxCustomWizard>("TqlxStdEmptyWizard");
  return info;
}
const TClassInfo &TqlxDotMatrixWizard::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxDotMatrixWizard, TqlxStdWizard>("TqlxDotMatrixWizard");
  return info;
}
const TClassInfo &TqlxDMPEmptyWizard::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxDMPEmptyWizard, TqlxStdEmptyWizard>("TqlxDMPEmptyWizard");
  return info;
}

QString TqlxStdWizard::WizardDescription() const { return qlxResources().Get("wzStd"); }
QString TqlxStdEmptyWizard::WizardDescription() const { return qlxResources().Get("wzStdEmpty"); }
QString TqlxDotMatrixWizard::WizardDescription() const { return qlxResources().Get("wzDMP"); }
QString TqlxDMPEmptyWizard::WizardDescription() const { return qlxResources().Get("wzDMPEmpty"); }

bool TqlxStdWizard::Execute() {
  auto *designer = dynamic_cast<TqlxDesignerController *>(Designer());
  // An empty std::function tests false; calling it would throw std::bad_function_call instead of
  // returning quietly.
  if (!designer || !Report() || !Dialog())
    return false;
  TqlxStdWizardModel model(*Report(), DotMatrix(), GetAppPath());
  if (!model.StyleSheetError().isEmpty())
    UIServices().MessageBox(model.StyleSheetError(), "Designer", MB_OK | MB_ICONWARNING);
  if (!Dialog()(model, *designer))
    return false;
  // Read only after the dialog answered true, so a cancelled dialog never reaches the report.
  // Measuring and building then use the same style and printer kind.
  const TqlxStdWizardChoices choices = model.Choices();
  Rebuild(*this, [&](TqlxReport &report) {
    BuildWizardReport(report, choices, TextObjectMeasure(choices.Style, choices.DotMatrix));
  });
  return true;
}

bool TqlxStdEmptyWizard::Execute() {
  // A missing designer makes Rebuild raise, so true is returned only after a completed build.
  Rebuild(*this, [&](TqlxReport &report) { StartEmptyReport(report, DotMatrix()); });
  return true;
}

namespace qlx::designer {

namespace {
// The wizards in the new-item list's order with their images: 0 empty report, 1 report wizard.
std::vector<std::pair<const TClassInfo *, int>> Registrations() {
  return {{&TqlxStdWizard::StaticClassInfo(), 1},
          {&TqlxStdEmptyWizard::StaticClassInfo(), 0},
          {&TqlxDotMatrixWizard::StaticClassInfo(), 1},
          {&TqlxDMPEmptyWizard::StaticClassInfo(), 0}};
}
} // namespace

void RegisterReportWizards() {
  for (const auto &[wizardClass, iconIndex] : Registrations())
    WizardRegistry().RegisterWizard(wizardClass, iconIndex);
}

// Walks the same list as registration, so an entry added to Registrations() is also removed here.
void UnregisterReportWizards() {
  for (const auto &[wizardClass, iconIndex] : Registrations())
    WizardRegistry().UnregisterWizard(wizardClass);
}

} // namespace qlx::designer
