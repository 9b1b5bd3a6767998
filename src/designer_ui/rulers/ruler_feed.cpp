/*
 * Translates the sheet's place in the scroll box into ruler settings, once for each direction.
 * ConnectRulers repeats this on scrolling; other changes, such as zoom or units, need a call of
 * FeedRulers.
 */
#include "designer_ui/rulers/ruler_feed.h"

#include "designer_ui/designer_form.h"
#include "designer_ui/designer_window.h"
#include "designer_ui/rulers/ruler.h"
#include "designer_ui/rulers/scroll_box.h"

#include <QScrollBar>
#include <algorithm>

namespace qlx::designer_ui {

void FeedRulers(TqlxDesignerForm &form, TqlxScrollBoxPanel &panel, const TSheetWidget &sheet) {
  panel.SetRulersVisible(form.ShowRulers() && form.Page());
  if (!form.ShowRulers())
    return;
  const TqlxDesignerWorkspace &workspace = form.Workspace();
  TqlxScrollBox &box = *panel.ScrollBox();
  // Where the printable area starts in the rulers, and where the view begins.
  const QPoint view = box.viewport()->geometry().topLeft();
  // Scrolling moves the origin back: with the view at 0, an origin of 30 and a scroll value of 100
  // it lies at -70.
  const QPoint origin = view + sheet.WorkspaceOrigin() -
                        QPoint(box.horizontalScrollBar()->value(), box.verticalScrollBar()->value());
  // Clamped before the cast, so a number outside 0 to 3 takes the nearest unit.
  const auto units = TqlxRulerUnits(std::clamp(form.Units(), 0, 3));
  const TqlxFloatBounds &marked = form.NotifiedBounds();
  struct Along {
    TqlxRuler *ruler;
    int view, origin, size;
    double position;
  };
  for (const Along &a : {Along{panel.TopRuler(), view.x(), origin.x(), workspace.WorkspaceWidth(), marked.Left},
                         Along{panel.LeftRuler(), view.y(), origin.y(), workspace.WorkspaceHeight(), marked.Top}}) {
    a.ruler->SetScale(workspace.Scale());
    a.ruler->SetUnits(units);
    // Scrolled past its start, the page runs from the view's edge to the ruler's end.
    const bool scrolledPast = a.origin < a.view;
    // With the view at 0 and the origin at -70, Offset is 0, Start 70 and Size 0; with the origin
    // at 30, Offset is 30, Start 0 and Size the full length.
    a.ruler->SetOffset(scrolledPast ? a.view : a.origin);
    a.ruler->SetStart(scrolledPast ? a.view - a.origin : 0);
    a.ruler->SetSize(scrolledPast ? 0 : a.size);
    a.ruler->SetPosition(RulerPosition(units, a.position, a.ruler->Vertical()));
  }
}

void ConnectRulers(TqlxDesignerForm &form, TqlxScrollBoxPanel &panel, const TSheetWidget &sheet) {
  // Holds references, so the form and the sheet must live as long as the panel, whose destruction
  // ends the connections.
  auto feed = [&form, &panel, &sheet] { FeedRulers(form, panel, sheet); };
  QObject::connect(panel.ScrollBox()->horizontalScrollBar(), &QScrollBar::valueChanged, &panel, feed);
  QObject::connect(panel.ScrollBox()->verticalScrollBar(), &QScrollBar::valueChanged, &panel, feed);
}

} // namespace qlx::designer_ui
