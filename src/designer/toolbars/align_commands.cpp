/*
 * Runs one command of the alignment palette on the designer's selection. RunAlignCommand first
 * asks AlignCommandEnabled, which compares the selected count with AlignCommandNeeds. Spacing then
 * goes to Space as a whole, centring goes object by object to CenterInBand, and the other commands
 * copy an edge, a centre or a size from the first selected object. Protected objects are passed
 * over one by one, so the rest still change, and a single ObjectModified at the end reports the
 * whole command.
 */
#include "designer/toolbars/align_commands.h"

#include "designer/designer_controller.h"
#include "report/objects/bands.h"
#include "report/objects/view.h"

#include <algorithm>
#include <cmath>

namespace {

bool Movable(const TqlxComponent *object) { return !object->Restrictions().Contains(rfDontMove); }
bool Sizable(const TqlxComponent *object) { return !object->Restrictions().Contains(rfDontSize); }

// Objects in order of a position in whole pixels, compared as numbers (negative
// and large positions included); objects at equal positions keep their selection order.
void Space(std::vector<TqlxComponent *> objects, bool horizontally) {
  auto position = [horizontally](const TqlxComponent *o) { return horizontally ? o->Left() : o->Top(); };
  std::stable_sort(objects.begin(), objects.end(), [&](const TqlxComponent *a, const TqlxComponent *b) {
    return std::nearbyint(position(a)) < std::nearbyint(position(b));
  });
  // The gap runs from one left or top edge to the next, not between facing sides: four objects
  // from 10 to 100 get a gap of 30. The first and last object stay in place. The divisor needs at
  // least two objects.
  const double gap = (position(objects.back()) - position(objects.front())) / double(objects.size() - 1);
  for (size_t i = 1; i + 1 < objects.size(); ++i) {
    TqlxComponent *object = objects[i];
    if (!Movable(object))
      continue;
    // Counts from where the previous object now stands, so one that may not move shifts those
    // after it. With positions 0, 40, 50 and 90 the gap is 30; if the second object is fixed at
    // 40, the third goes to 70.
    const double at = position(objects[i - 1]) + gap;
    if (horizontally)
      object->SetLeft(at);
    else
      object->SetTop(at);
  }
}

void CenterInBand(TqlxDesignerController &designer, TqlxComponent *object, bool horizontally) {
  if (!dynamic_cast<TqlxView *>(object) || !Movable(object))
    return;
  const TqlxDesignerWorkspace &workspace = designer.Workspace();
  const auto *band = dynamic_cast<const TqlxBand *>(object->Parent());
  if (horizontally) {
    // Outside a band the object is centred in the workspace, whose size is divided by the scale to
    // match the object's own units: 300 wide at scale 2 leaves 150, and an object 50 wide gets
    // left 50.
    const double room = band ? band->Width() : workspace.WorkspaceWidth() / workspace.Scale();
    object->SetLeft((room - object->Width()) / 2);
  } else {
    const double room = band ? band->Height() : workspace.WorkspaceHeight() / workspace.Scale();
    object->SetTop((room - object->Height()) / 2);
  }
}

} // namespace

int AlignCommandNeeds(TqlxAlignCommand command) {
  switch (command) {
  case acCenterHInBand:
  case acCenterVInBand: return 1;
  case acSpaceHorizontally:
  case acSpaceVertically: return 3;
  default: return 2;
  }
}

bool AlignCommandEnabled(TqlxDesignerController &designer, TqlxAlignCommand command) {
  return designer.Page() && !designer.SelectedObjects().empty() &&
         designer.Workspace().SelectedCount() >= AlignCommandNeeds(command);
}

bool RunAlignCommand(TqlxDesignerController &designer, TqlxAlignCommand command) {
  if (!AlignCommandEnabled(designer, command))
    return false;
  std::vector<TqlxComponent *> selection = designer.SelectedObjects();
  TqlxComponent *reference = selection.front();
  if (command == acSpaceHorizontally || command == acSpaceVertically) {
    Space(selection, command == acSpaceHorizontally);
  } else {
    for (TqlxComponent *object : selection) {
      if (command == acCenterHInBand || command == acCenterVInBand) {
        CenterInBand(designer, object, command == acCenterHInBand);
        continue;
      }
      if (object == reference)
        continue;
      const bool sizing = command == acSameWidth || command == acSameHeight;
      if (sizing ? !Sizable(object) : !Movable(object))
        continue;
      switch (command) {
      case acAlignLefts: object->SetLeft(reference->Left()); break;
      case acAlignRights: object->SetLeft(reference->Left() + reference->Width() - object->Width()); break;
      case acAlignHCenters:
        object->SetLeft(reference->Left() + reference->Width() / 2 - object->Width() / 2);
        break;
      // Tops and bottoms are compared by absolute position, since the objects may have different
      // parents, and the difference is added to the object's own top. With the reference at
      // absolute 200, an object at absolute 150 with top 20 moves to top 70.
      case acAlignTops: object->SetTop(object->Top() + reference->AbsTop() - object->AbsTop()); break;
      case acAlignBottoms:
        object->SetTop(object->Top() + reference->AbsTop() + reference->Height() - object->AbsTop() -
                       object->Height());
        break;
      case acAlignVCenters:
        object->SetTop(reference->Top() + reference->Height() / 2 - object->Height() / 2);
        break;
      case acSameWidth: object->SetWidth(reference->Width()); break;
      case acSameHeight: object->SetHeight(reference->Height()); break;
      default: break;
      }
      // A band keeps room for what it holds, as when its edge is dragged.
      if (auto *band = dynamic_cast<TqlxBand *>(object); band && sizing)
        designer.Workspace().FitBandToChildren(band);
    }
  }
  designer.ObjectModified(TqlxDesignerController::lmWindow);
  return true;
}
