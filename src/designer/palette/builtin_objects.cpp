/*
 * Fills the object registry with the built-in report objects and the two palette categories. The
 * palette lists entries in registry order, so moving a call here moves a button or a popup entry.
 * The bitmaps are null and the image indexes are given outright, so the palette adds no images for
 * these entries.
 */
#include "designer/palette/builtin_objects.h"

#include "report/components/design_registries.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/shape_view.h"
#include "report/objects/subreport.h"

namespace qlx::designer {

void RegisterBuiltinObjects() {
  TqlxObjectCollection &registry = ObjectRegistry();
  const TqlxPageKinds dataAndReport{pkData, pkReport};
  registry.RegisterObject(&TqlxMemoView::StaticClassInfo(), nullptr, {}, {}, 0, 2, dataAndReport);
  registry.RegisterObject(&TqlxPictureView::StaticClassInfo(), nullptr, {}, {}, 0, 3);
  registry.RegisterObject(&TqlxSubreport::StaticClassInfo(), nullptr, {}, {}, 0, 4, {pkReport, pkDotMatrix});
  registry.RegisterObject(&TqlxSysMemoView::StaticClassInfo(), nullptr, {}, {}, 0, 32);
  registry.RegisterObjectCategory("Draw", nullptr, "obCatDraw", 6);
  registry.RegisterObjectCategory("Other", nullptr, "obCatOther", 66);
  const TClassInfo *line = &TqlxLineView::StaticClassInfo();
  registry.RegisterObject(line, nullptr, {}, "Draw", 0, 5, dataAndReport);
  const int diagonalIcons[] = {7, 63, 64, 65};
  // The flags pick the variant and, less one, its icon: flags 3 takes icon 64. Flags 0 belongs to
  // the plain line registered above.
  for (int flags = 1; flags <= 4; ++flags)
    registry.RegisterObject(line, nullptr, "obDiagLine", "Draw", std::uint16_t(flags), diagonalIcons[flags - 1]);
  const char *shapes[] = {"obRect", "obRoundRect", "obEllipse", "obTrian", "obDiamond"};
  const int shapeIcons[] = {8, 9, 10, 11, 31};
  // The flags index both arrays, so these must stay in step: flags 2 gives "obEllipse" with icon
  // 10.
  for (int flags = 0; flags < 5; ++flags)
    registry.RegisterObject(&TqlxShapeView::StaticClassInfo(), nullptr, shapes[flags], "Draw", std::uint16_t(flags),
                            shapeIcons[flags]);
}

} // namespace qlx::designer
