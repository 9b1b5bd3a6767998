// Kind tests and absolute rectangles of the objects the workspace shows.
#include "designer/workspace/workspace_objects.h"

#include "report/components/report_component.h"
#include "report/document/report.h"
#include "report/dialogs/dialog_page.h"
#include "report/objects/bands.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/report_page.h"

#include <algorithm>

// Tells by dynamic_cast what kind of object or page a pointer refers to, so derived classes count
// as well and a null object gives false, and turns an object's position and size into an ordered
// rectangle.
bool IsPrintable(const TqlxComponent *object) { return dynamic_cast<const TqlxReportComponent *>(object); }

bool IsReportObject(const TqlxComponent *object) { return dynamic_cast<const TqlxReport *>(object); }

bool IsBand(const TqlxComponent *object) { return dynamic_cast<const TqlxBand *>(object); }

bool IsHorizontalBand(const TqlxComponent *object) {
  auto *band = dynamic_cast<const TqlxBand *>(object);
  return band && !band->Vertical();
}

FloatRect AbsoluteBounds(const TqlxComponent *object) {
  const double l = object->AbsLeft(), t = object->AbsTop();
  const double r = l + object->Width(), b = t + object->Height();
  // Lines and half-finished drags may have negative sizes: left 100 with width -30 gives 70 to
  // 100.
  return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

TqlxPageKind PageKindOf(TqlxComponent *page) {
  if (dynamic_cast<TqlxDataPage *>(page))
    return pkData;
  if (dynamic_cast<TqlxDialogPage *>(page))
    return pkDialog;
  if (dynamic_cast<TqlxDMPPage *>(page))
    return pkDotMatrix;
  // Also the answer for null and for a page of any other class.
  return pkReport;
}
