// Registration of the built-in report object classes.
#include "report/report_object_classes.h"

#include "report/bands.h"
#include "report/line_view.h"
#include "report/picture_view.h"
#include "report/report.h"
#include "report/report_classes.h"
#include "report/report_page.h"
#include "report/shape_view.h"
#include "report/subreport.h"

namespace qlx::report {

// Hands the class metadata of the built-in report objects to RegisterReportClasses group by group:
// first the line, shape and picture views with the subreport, then the bands that BandKindClasses
// returns, then the null band on its own, and last the pages and the report.
void RegisterReportObjectClasses() {
  RegisterReportClasses({&TqlxCustomLineView::StaticClassInfo(), &TqlxLineView::StaticClassInfo(), &TqlxShapeView::StaticClassInfo(),
                         &TqlxPictureView::StaticClassInfo(), &TqlxSubreport::StaticClassInfo()});
  RegisterReportClasses(BandKindClasses());
  RegisterReportClasses({&TqlxNullBand::StaticClassInfo()});
  RegisterReportClasses({&TqlxReportPage::StaticClassInfo(), &TqlxDataPage::StaticClassInfo(),
                         &TqlxReport::StaticClassInfo()});
}

} // namespace qlx::report
