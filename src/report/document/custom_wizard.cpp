// The wizard base: it works on the report of the designer that owns it.
#include "report/document/custom_wizard.h"

#include "platform/rtl/property_metadata.h"
#include "report/document/custom_designer.h"

const TClassInfo &TqlxCustomWizard::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxCustomWizard, TComponent>("TqlxCustomWizard").Abstract();
  return info;
}

TqlxCustomWizard::TqlxCustomWizard(TComponent *owner)
    : TComponent(owner), designer_(dynamic_cast<TqlxCustomDesigner *>(owner)),
      report_(designer_ ? designer_->Report() : nullptr) {}
