// The designer's report wizards of the new-item list: two start an empty
// report (standard or dot-matrix), two build a list report through the report
// wizard's form (standard or dot-matrix). They are registered at start-up in
// that list's order and removed at shutdown.
#pragma once

#include "report/document/custom_wizard.h"

#include <functional>

class TqlxStdWizardModel;
class TqlxDesignerController;

// The report wizard's form: shows the model modally for the designer's window
// and answers whether it closed with Finish. The designer's windows install it;
// without one the report wizards change nothing.
using TqlxStdWizardDialog = std::function<bool(TqlxStdWizardModel &model, TqlxDesignerController &designer)>;
void SetStdWizardDialog(TqlxStdWizardDialog dialog);

class TqlxStdWizard : public TqlxCustomWizard {
  QLX_CLASS_INFO(TqlxStdWizard)
public:
  using TqlxCustomWizard::TqlxCustomWizard;
  QString WizardDescription() const override;
  // Builds the report on Finish; Cancel leaves report, file name and history alone.
  bool Execute() override;

protected:
  virtual bool DotMatrix() const { return false; }
};

class TqlxStdEmptyWizard : public TqlxCustomWizard {
  QLX_CLASS_INFO(TqlxStdEmptyWizard)
public:
  using TqlxCustomWizard::TqlxCustomWizard;
  QString WizardDescription() const override;
  // An empty unnamed report with the pages "Data" and "Page1"; always true.
  bool Execute() override;

protected:
  virtual bool DotMatrix() const { return false; }
};

class TqlxDotMatrixWizard : public TqlxStdWizard {
  QLX_CLASS_INFO(TqlxDotMatrixWizard)
public:
  using TqlxStdWizard::TqlxStdWizard;
  QString WizardDescription() const override;

protected:
  bool DotMatrix() const override { return true; }
};

class TqlxDMPEmptyWizard : public TqlxStdEmptyWizard {
  QLX_CLASS_INFO(TqlxDMPEmptyWizard)
public:
  using TqlxStdEmptyWizard::TqlxStdEmptyWizard;
  QString WizardDescription() const override;

protected:
  bool DotMatrix() const override { return true; }
};

namespace qlx::designer {
void RegisterReportWizards();
void UnregisterReportWizards();
} // namespace qlx::designer
