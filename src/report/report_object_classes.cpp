// Registration of the built-in report object classes.
#include "report/report_object_classes.h"

#include "report/line_view.h"
#include "report/picture_view.h"
#include "report/report_classes.h"
#include "report/shape_view.h"

namespace qlx::report {

void RegisterReportObjectClasses() {
  RegisterReportClasses({&TqlxLineView::StaticClassInfo(), &TqlxShapeView::StaticClassInfo(),
                         &TqlxPictureView::StaticClassInfo()});
}

} // namespace qlx::report
