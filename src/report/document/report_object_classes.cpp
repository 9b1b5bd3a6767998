// Registration of the built-in report object classes.
#include "report/document/report_object_classes.h"

#include "report/components/report_classes.h"
#include "report/dialogs/dialog_page.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/line_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/report_page.h"
#include "report/objects/shape_view.h"
#include "report/objects/subreport.h"

namespace qlx::report {

// Hands the class metadata of the built-in report objects to the class registration in groups:
// views and the sub-report, then bands, then pages and the report itself. It creates no objects.
void RegisterReportObjectClasses() {
  RegisterReportClasses({&TqlxCustomLineView::StaticClassInfo(), &TqlxLineView::StaticClassInfo(), &TqlxShapeView::StaticClassInfo(),
                         &TqlxPictureView::StaticClassInfo(), &TqlxSubreport::StaticClassInfo()});
  // The band classes come from a shared list, so a kind added there is registered here without a
  // change.
  RegisterReportClasses(BandKindClasses());
  RegisterReportClasses({&TqlxNullBand::StaticClassInfo()});
  RegisterReportClasses({&TqlxReportPage::StaticClassInfo(), &TqlxDataPage::StaticClassInfo(),
                         &TqlxDialogPage::StaticClassInfo(), &TqlxReport::StaticClassInfo()});
}

} // namespace qlx::report
