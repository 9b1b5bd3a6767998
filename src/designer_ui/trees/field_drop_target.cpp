#include "designer_ui/trees/field_drop_target.h"

#include "designer/trees/data_tree_model.h"
#include "designer/trees/field_drop.h"
#include "designer_ui/designer_form.h"
#include "designer_ui/designer_window.h"
#include "designer_ui/ui_guard.h"
#include "report/objects/report_page.h"

#include <QDropEvent>
#include <QMimeData>

namespace qlx::designer_ui {

namespace {

class TFieldDropFilter : public QObject {
public:
  TFieldDropFilter(TqlxDesignerForm &form, TSheetWidget &sheet) : QObject(&sheet), form_(form), sheet_(sheet) {}

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto *drag = static_cast<QDropEvent *>(event);
      if (Accepts(*drag->mimeData()))
        drag->acceptProposedAction();
      else
        drag->ignore();
      return true;
    }
    case QEvent::Drop: {
      auto *drop = static_cast<QDropEvent *>(event);
      if (!Accepts(*drop->mimeData()))
        return true;
      const TqlxDataTreePayload payload =
          TqlxDataTreePayload::Decode(drop->mimeData()->data(TqlxDataTreePayload::MimeType));
      TqlxFieldDrop field;
      field.InsertText = drop->mimeData()->text();
      field.FromDataTab = !payload.Field.isEmpty();
      field.InsertField = payload.InsertField;
      field.InsertCaption = payload.InsertCaption;
      const QPoint at = drop->position().toPoint() - sheet_.WorkspaceOrigin();
      field.X = at.x();
      field.Y = at.y();
      Guarded(&sheet_, [&] { DropFieldOnPage(form_, field); });
      drop->acceptProposedAction();
      sheet_.update();
      return true;
    }
    default: return false;
    }
  }

private:
  bool Accepts(const QMimeData &data) const {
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
