/*
 * Lets the sheet take items dragged from the data tree. An event filter on the sheet decodes each
 * drag into a field drop, previews it while the mouse moves and places it on release. The preview
 * and the placing both run under Guarded, so a std::exception ends in a message box and the event
 * is still answered.
 */
#include "designer_ui/trees/field_drop_target.h"

#include "designer/trees/data_tree_model.h"
#include "designer/trees/field_drop.h"
#include "designer_ui/designer_form.h"
#include "designer_ui/designer_window.h"
#include "designer_ui/ui_guard.h"
#include "designer/workspace/designer_workspace.h"
#include "report/objects/report_page.h"

#include <QDropEvent>
#include <QMimeData>

namespace qlx::designer_ui {

namespace {

class TFieldDropFilter : public QObject {
public:
  // The sheet is the filter's parent and deletes it; form_ is only borrowed and must live as long
  // as events reach the sheet.
  TFieldDropFilter(TqlxDesignerForm &form, TSheetWidget &sheet) : QObject(&sheet), form_(form), sheet_(sheet) {}

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // The text object to be made follows the mouse.
      auto *drag = static_cast<QDropEvent *>(event);
      // Stays false when the data is refused or the preview throws, so the drag is then ignored.
      bool shown = false;
      if (Accepts(*drag->mimeData()))
        Guarded(&sheet_, [&] { shown = PreviewFieldDrop(form_, DropOf(*drag)); });
      if (shown)
        drag->acceptProposedAction();
      else
        drag->ignore();
      sheet_.update();
      return true;
    }
    case QEvent::DragLeave:
      form_.Workspace().MouseLeft();
      sheet_.update();
      // Unlike the other cases, the leave event still goes on to the sheet.
      return false;
    case QEvent::Drop: {
      auto *drop = static_cast<QDropEvent *>(event);
      if (!Accepts(*drop->mimeData()))
        return true;
      Guarded(&sheet_, [&] { DropFieldOnPage(form_, DropOf(*drop)); });
      drop->acceptProposedAction();
      sheet_.update();
      return true;
    }
    default: return false;
    }
  }

private:
  TqlxFieldDrop DropOf(const QDropEvent &event) const {
    const TqlxDataTreePayload payload =
        TqlxDataTreePayload::Decode(event.mimeData()->data(TqlxDataTreePayload::MimeType));
    TqlxFieldDrop field;
    field.InsertText = event.mimeData()->text();
    field.FromDataTab = !payload.Field.isEmpty();
    field.InsertField = payload.InsertField;
    field.InsertCaption = payload.InsertCaption;
    // From widget to workspace coordinates: with the origin at (20, 10), a mouse at (120, 60)
    // gives X 100, Y 50.
    const QPoint at = event.position().toPoint() - sheet_.WorkspaceOrigin();
    field.X = at.x();
    field.Y = at.y();
    return field;
  }
  bool Accepts(const QMimeData &data) const {
    // The cast also refuses a null page and pages of another kind.
    return data.hasFormat(TqlxDataTreePayload::MimeType) && !data.text().isEmpty() &&
           dynamic_cast<TqlxReportPage *>(form_.Page());
  }
  TqlxDesignerForm &form_;
  TSheetWidget &sheet_;
};

} // namespace

void AcceptFieldDrops(TqlxDesignerForm &form, TSheetWidget &sheet) {
  sheet.setAcceptDrops(true);
  sheet.installEventFilter(new TFieldDropFilter(form, sheet));
}

} // namespace qlx::designer_ui
