// The designer's context menus: the page's (a right click on the workspace)
// and the page tabs' (New Page, New Dialog, Delete Page, Page Settings...).
#pragma once

#include <QMenu>
#include <vector>

class TqlxDesignerForm;

namespace qlx::designer_ui {

class TDesignerWindow;

class TPagePopupMenu : public QMenu {
public:
  TPagePopupMenu(TqlxDesignerForm &form, TDesignerWindow &window);
  // Fills the items for the selection as it is now.
  void Refresh();
  // "Tab Order...": the dialog on the selection's container, a change after OK.
  void RunTabOrder();

private:
  void AddCommand(int id);
  TqlxDesignerForm &form_;
  TDesignerWindow &window_;
  QAction *edit_ = nullptr, *addChild_ = nullptr, *editorSeparator_ = nullptr, *tabOrder_ = nullptr;
  std::vector<QAction *> editorItems_;
};

class TTabPopupMenu : public QMenu {
public:
  TTabPopupMenu(TqlxDesignerForm &form, TDesignerWindow &window);
};

// Connects the workspace's right click to the page menu and the tab bar's to
// the tab menu.
void InstallPopupMenus(TqlxDesignerForm &form, TDesignerWindow &window);

} // namespace qlx::designer_ui
