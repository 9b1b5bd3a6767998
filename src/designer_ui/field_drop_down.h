// The field drop-down of a text object in a data band: a popup list of its
// band's fields under the object's drop-down button; a click on a field binds
// the object to it.
#pragma once

#include <QListWidget>

class TqlxDesignerWorkspace;

namespace qlx::designer_ui {

class TSheetWidget;

class TFieldDropDown : public QListWidget {
public:
  // Opens at once under the workspace's drop-down button; the popup frees itself when it closes.
  static TFieldDropDown *Open(TqlxDesignerWorkspace &workspace, TSheetWidget &sheet);

private:
  TFieldDropDown(TqlxDesignerWorkspace &workspace, TSheetWidget &sheet, QWidget *popup);
  void Choose(QListWidgetItem *item);
  TqlxDesignerWorkspace &workspace_;
  TSheetWidget &sheet_;
  bool chosen_ = false;
};

} // namespace qlx::designer_ui
