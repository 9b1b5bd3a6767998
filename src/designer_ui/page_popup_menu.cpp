#include "designer_ui/page_popup_menu.h"

#include "designer/commands/command_table.h"
#include "designer/workspace/page_popup.h"
#include "designer_ui/designer_form.h"
#include "designer_ui/designer_window.h"
#include "designer_ui/dialogs/tab_order_editor.h"
#include "designer_ui/palette/palette_toolbar.h"
#include "designer_ui/ui_guard.h"
#include "export_ui/export_dialog_parts.h"
#include "platform/graphics/image_list.h"
#include "report/resources/resources.h"

#include <QPointer>
#include <QTabBar>
#include <memory>

namespace qlx::designer_ui {

namespace {

// Pictures of the designer's image list.
constexpr int kEditImage = 93, kAddChildImage = 98, kTabOrderImage = 67;

// A command the window does not offer in its menus has nothing behind it yet:
// its popup entry stays disabled rather than doing nothing.
bool OfferedByWindow(QAction *action, const QMenu *popup) {
  for (QObject *object : action->associatedObjects())
    if (auto *menu = qobject_cast<QMenu *>(object); menu && menu != popup)
      return true;
  return false;
}

// Adds the window's action for a command, or a disabled stand-in.
void AddWindowCommand(QMenu &menu, TDesignerWindow &window, TqlxDesignerCommandId id) {
  QAction *action = window.Action(id);
  if (action && OfferedByWindow(action, &menu)) {
    menu.addAction(action);
    return;
  }
  menu.addAction(CommandCaption(id))->setEnabled(false);
}

} // namespace

TPagePopupMenu::TPagePopupMenu(TqlxDesignerForm &form, TDesignerWindow &window)
    : QMenu(&window), form_(form), window_(window) {
  setObjectName("PagePopup");
  const TImageList &images = qlxResources().DesgnButtonsList();
  edit_ = addAction(ImageListIcon(images, kEditImage), CommandCaption(dcEdit));
  edit_->setObjectName("EditMI");
  connect(edit_, &QAction::triggered, this, [this] { Guarded(&window_, [&] { EditSelectedObject(form_); }); });
  addChild_ = addAction(ImageListIcon(images, kAddChildImage), qlxResources().Get("2478"));
  addChild_->setObjectName("AddChildMI");
  connect(addChild_, &QAction::triggered, this,
          [this] { Guarded(&window_, [&] { window_.Palette()->Insertion().AddChildBand(); }); });
  editorSeparator_ = addSeparator();
  addSeparator();
  for (TqlxDesignerCommandId id : {dcCut, dcCopy, dcPaste, dcDelete, dcSelectAll})
    AddWindowCommand(*this, window_, id);
  addSeparator();
  for (TqlxDesignerCommandId id : {dcBringToFront, dcSendToBack})
    AddWindowCommand(*this, window_, id);
  tabOrder_ = addAction(ImageListIcon(images, kTabOrderImage), qlxResources().Get("2405"));
  tabOrder_->setObjectName("TabOrderMI");
  connect(tabOrder_, &QAction::triggered, this, [this] { Guarded(&window_, [&] { RunTabOrder(); }); });
  connect(this, &QMenu::aboutToShow, this, [this] { Refresh(); });
}

void TPagePopupMenu::RunTabOrder() {
  // The first selected object holds the controls; the page when nothing is selected.
  TqlxComponent *container = form_.SelectedObjects().empty() ? form_.Page() : form_.SelectedObjects().front();
  if (!container || !EditTabOrder(form_.Report(), *container, &window_))
    return;
  form_.ReloadPageObjects();
  // Not a change the window has shown itself: Save and Undo follow it.
  form_.DialogConfirmed(TqlxDesignerController::lmNone);
}

void TPagePopupMenu::Refresh() {
  for (QAction *item : editorItems_)
    delete item;
  editorItems_.clear();
  TqlxPagePopupState state;
  Guarded(&window_, [&] { state = PagePopupState(form_); });
  edit_->setEnabled(state.EditEnabled);
  setDefaultAction(state.EditEnabled ? edit_ : nullptr);
  addChild_->setVisible(state.AddChildBand);
  editorSeparator_->setVisible(!state.EditorItems.empty());
  // The editor's commands sit after the first separator, in the editor's order.
  QAction *before = actions().value(actions().indexOf(editorSeparator_) + 1);
  for (const TqlxEditorMenu::Item &item : state.EditorItems) {
    auto *action = new QAction(item.Caption == "-" ? QString() : item.Caption, this);
    action->setSeparator(item.Caption == "-");
    action->setCheckable(item.Checked);
    action->setChecked(item.Checked);
    const int tag = item.Tag;
    const bool checked = item.Checked;
    connect(action, &QAction::triggered, this,
            [this, tag, checked] { Guarded(&window_, [&] { RunEditorMenuItem(form_, tag, !checked); }); });
    insertAction(before, action);
    editorItems_.push_back(action);
  }
  tabOrder_->setVisible(state.TabOrder);
}

TTabPopupMenu::TTabPopupMenu(TqlxDesignerForm &, TDesignerWindow &window) : QMenu(&window) {
  setObjectName("TabPopup");
  for (TqlxDesignerCommandId id : {dcNewPage, dcNewDialog, dcDeletePage, dcPageSettings})
    AddWindowCommand(*this, window, id);
}

void InstallPopupMenus(TqlxDesignerForm &form, TDesignerWindow &window) {
  // The menus are made when first asked for, once the window has all its
  // menus and knows which commands it offers.
  TSheetWidget *sheet = window.Sheet();
  auto pageMenu = std::make_shared<QPointer<TPagePopupMenu>>();
  form.Workspace().OnPopup = [&form, &window, sheet, pageMenu](int x, int y) {
    if (!*pageMenu)
      *pageMenu = new TPagePopupMenu(form, window);
    (*pageMenu)->popup(sheet->mapToGlobal(QPoint(x, y) + sheet->WorkspaceOrigin()));
  };
  QTabBar *tabs = window.Tabs();
  tabs->setContextMenuPolicy(Qt::CustomContextMenu);
  auto tabMenu = std::make_shared<QPointer<TTabPopupMenu>>();
  QObject::connect(tabs, &QTabBar::customContextMenuRequested, &window, [&form, &window, tabs, tabMenu](QPoint point) {
    if (tabs->tabAt(point) < 0)
      return;
    if (!*tabMenu)
      *tabMenu = new TTabPopupMenu(form, window);
    (*tabMenu)->popup(tabs->mapToGlobal(point));
  });
}

} // namespace qlx::designer_ui
