/*
 * Shows a frameless list of field names in a popup and hands the picked one to the workspace. Open
 * creates popup and list and sizes them from the workspace's bounds; the constructor fills the
 * rows and connects two pick signals to Choose. Choose closes the popup first, then has the
 * workspace bind the field and repaints the sheet.
 */
#include "designer_ui/field_drop_down.h"

#include "designer/workspace/designer_workspace.h"
#include "designer_ui/designer_window.h"
#include "designer_ui/ui_guard.h"
#include "engine_ui/controls/popup_form.h"
#include "export_ui/export_dialog_parts.h"
#include "platform/graphics/image_list.h"
#include "report/resources/resources.h"

#include <QVBoxLayout>

namespace qlx::designer_ui {

namespace {

// The designer's picture of a data field.
constexpr int kFieldImage = 54;

} // namespace

TFieldDropDown *TFieldDropDown::Open(TqlxDesignerWorkspace &workspace, TSheetWidget &sheet) {
  // The list is a child of the popup and dies with it, so the returned pointer must not be kept
  // past the close.
  auto *popup = new TqlxPopupForm(&sheet);
  popup->setAttribute(Qt::WA_DeleteOnClose);
  auto *list = new TFieldDropDown(workspace, sheet, popup);
  const TRect r = workspace.DropDownListBounds();
  popup->setFixedSize(r.Width(), r.Height());
  popup->move(sheet.mapToGlobal(sheet.WorkspaceOrigin() + QPoint(r.Left, r.Top)));
  popup->show();
  list->setFocus();
  return list;
}

TFieldDropDown::TFieldDropDown(TqlxDesignerWorkspace &workspace, TSheetWidget &sheet, QWidget *popup)
    : QListWidget(popup), workspace_(workspace), sheet_(sheet) {
  setObjectName("FieldDropDown");
  setFrameShape(QFrame::NoFrame);
  auto *layout = new QVBoxLayout(popup);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(this);
  const QIcon icon = ImageListIcon(qlxResources().DesgnButtonsList(), kFieldImage);
  const QString current = workspace.DropDownCurrentField();
  for (const QString &field : workspace.DropDownFields()) {
    auto *item = new QListWidgetItem(icon, field, this);
    item->setSizeHint(QSize(0, 16));
    if (field == current)
      setCurrentItem(item);
  }
  connect(this, &QListWidget::itemClicked, this, &TFieldDropDown::Choose);
  connect(this, &QListWidget::itemActivated, this, &TFieldDropDown::Choose);
}

void TFieldDropDown::Choose(QListWidgetItem *item) {
  // A click may also count as activation: the field is taken once.
  if (chosen_)
    return;
  chosen_ = true;
  // The name is copied before the close, which schedules popup, list and item for deletion. That
  // deletion waits for the event loop, so the members can still be used below.
  const QString field = item->text();
  parentWidget()->close();
  Guarded(&sheet_, [&] { workspace_.ChooseDropDownField(field); });
  sheet_.update();
}

} // namespace qlx::designer_ui
