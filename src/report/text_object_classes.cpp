// Registration of the text object classes.
#include "report/text_object_classes.h"

#include "report/memo_view.h"
#include "report/report_classes.h"

namespace qlx::report {

void RegisterTextObjectClasses() {
  RegisterReportClasses({&TqlxFormat::StaticClassInfo(), &TqlxHighlight::StaticClassInfo(),
                         &TqlxMemoView::StaticClassInfo(), &TqlxSysMemoView::StaticClassInfo()});
}

} // namespace qlx::report
