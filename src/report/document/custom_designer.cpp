// The designer interface: its base operations and its farewell to the report.
#include "report/document/custom_designer.h"

#include "platform/rtl/property_metadata.h"
#include "report/document/report.h"

// Passes the designer's changes and its end on to the report it was set up for; before Setup there
// is no report and both steps are skipped.
const TClassInfo &TqlxCustomDesigner::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxCustomDesigner, TComponent>("TqlxCustomDesigner").Abstract();
  return info;
}

TqlxCustomDesigner::~TqlxCustomDesigner() {
  if (report_)
    report_->DesignerGone(this);
}

void TqlxCustomDesigner::Setup(TqlxReport *report, bool editingPreparedPage) {
  report_ = report;
  editingPreparedPage_ = editingPreparedPage;
}

void TqlxCustomDesigner::SetModified(bool value) {
  modified_ = value;
  // Passing false leaves the report's own flag as it was.
  if (value && report_)
    report_->SetModified(true);
}
