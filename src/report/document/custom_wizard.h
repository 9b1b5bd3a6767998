// TqlxCustomWizard: the base of the designer's wizards, which create or change
// the report of the designer window that owns them.
#pragma once

#include "platform/rtl/classes.h"

#include <QString>

class TqlxCustomDesigner;
class TqlxReport;

class TqlxCustomWizard : public TComponent {
  QLX_CLASS_INFO(TqlxCustomWizard)
public:
  // owner: the designer window; its report becomes the wizard's.
  explicit TqlxCustomWizard(TComponent *owner);

  // The wizard's text in the designer's new-item dialog.
  virtual QString WizardDescription() const { return QString(); }
  // Runs the wizard on the report; true when the report was changed.
  virtual bool Execute() = 0;

  TqlxCustomDesigner *Designer() const { return designer_; }
  TqlxReport *Report() const { return report_; }

private:
  TqlxCustomDesigner *designer_;
  TqlxReport *report_;
};
