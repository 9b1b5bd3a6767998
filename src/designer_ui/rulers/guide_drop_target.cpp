/*
 * Filters the sheet's drag events and passes guide drags to the workspace in its own coordinates.
 * Moves update the preview, a drop places the guide, and leaving ends the preview; the sheet is
 * repainted after each.
 */
#include "designer_ui/rulers/guide_drop_target.h"

#include "designer/workspace/designer_workspace.h"
#include "designer_ui/designer_window.h"
#include "designer_ui/rulers/ruler.h"
#include "designer_ui/ui_guard.h"

#include <QDropEvent>
#include <QMimeData>

namespace qlx::designer_ui {

namespace {

class TGuideDropFilter : public QObject {
public:
  TGuideDropFilter(TqlxDesignerWorkspace &workspace, TSheetWidget &sheet)
      : QObject(&sheet), workspace_(workspace), sheet_(sheet) {}

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      // The drag enter and drag move events derive from QDropEvent, so one cast serves all three.
      auto *drop = static_cast<QDropEvent *>(event);
      if (!drop->mimeData()->hasFormat(TqlxRuler::GuideMimeType))
        return false;
      const bool vertical = drop->mimeData()->data(TqlxRuler::GuideMimeType) == "V";
      // Measured from the workspace's origin: with the cursor at x 150 and the origin at x 40, a
      // vertical guide stands at 110.
      const QPoint at = drop->position().toPoint() - sheet_.WorkspaceOrigin();
      const int position = vertical ? at.x() : at.y();
      // Stays false unless the workspace takes the guide, so the drag is refused by default.
      bool taken = false;
      Guarded(&sheet_, [&] {
        if (event->type() == QEvent::Drop)
          taken = workspace_.RulerGuideDrop(vertical, position);
        else if ((taken = workspace_.AcceptsRulerGuide()))
          workspace_.RulerGuideOver(vertical, position);
      });
      if (taken)
        drop->acceptProposedAction();
      else
        drop->ignore();
      sheet_.update();
      return true;
    }
    case QEvent::DragLeave:
      workspace_.RulerGuideLeft();
      sheet_.update();
      return false;
    default: return false;
    }
  }

private:
  TqlxDesignerWorkspace &workspace_;
  TSheetWidget &sheet_;
};

} // namespace

void AcceptGuideDrops(TqlxDesignerWorkspace &workspace, TSheetWidget &sheet) {
  sheet.setAcceptDrops(true);
  // The filter is a child of the sheet and is deleted with it.
  sheet.installEventFilter(new TGuideDropFilter(workspace, sheet));
}

} // namespace qlx::designer_ui
