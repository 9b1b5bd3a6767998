// Registration of the text object classes.
#include "report/objects/text_object_classes.h"

#include "report/components/design_registries.h"
#include "report/components/report_classes.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/memo_view.h"

namespace qlx::report {

// Hands the text and dot-matrix classes to the report class registry, then enters the dot-matrix
// objects in the object registry, limited to pages of kind pkDotMatrix.
void RegisterTextObjectClasses() {
  RegisterReportClasses({&TqlxFormat::StaticClassInfo(), &TqlxHighlight::StaticClassInfo(), &TqlxCustomMemoView::StaticClassInfo(),
                         &TqlxMemoView::StaticClassInfo(), &TqlxSysMemoView::StaticClassInfo()});
  // Dot-matrix objects are offered on dot-matrix pages only.
  RegisterReportClasses({&TqlxDMPPage::StaticClassInfo(), &TqlxDMPMemoView::StaticClassInfo(), &TqlxDMPLineView::StaticClassInfo(),
                         &TqlxDMPCommand::StaticClassInfo()});
  // Each class is paired with the icon number it is registered under. TqlxDMPPage is absent
  // because it is a page, not an object placed on one; it is registered as a report class above
  // all the same.
  const std::pair<const TClassInfo *, int> dotMatrix[] = {
      {&TqlxDMPMemoView::StaticClassInfo(), 2}, {&TqlxDMPLineView::StaticClassInfo(), 5},
      {&TqlxDMPCommand::StaticClassInfo(), 21}};
  for (const auto &[cls, icon] : dotMatrix)
    ObjectRegistry().RegisterObject(cls, nullptr, QString(), QString(), 0, icon, TqlxPageKinds{pkDotMatrix});
}

} // namespace qlx::report
