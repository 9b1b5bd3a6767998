// TqlxStyleEditorForm: the style editor (Report > Styles...): the report's
// named styles on a private copy, their colour, font and frame, a sample, and
// style sets loaded from and saved to .qs3 files.
#pragma once

#include "designer/dialogs/style_editor_model.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace qlx::designer_ui {

class TStyleEditorDialog : public QDialog {
public:
  TStyleEditorDialog(TqlxStyleEditorModel &model, QWidget *parent);

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  void RefreshStyleTree();
  void UpdateStyleButtons();
  void Rename(QTreeWidgetItem *item);
  void Load();
  void Save();

  TqlxStyleEditorModel &model_;
  QTreeWidget *tree_ = nullptr;
  QPushButton *colorB_ = nullptr, *fontB_ = nullptr, *frameB_ = nullptr;
  QWidget *sample_ = nullptr;
  bool refreshing_ = false;
};

// Edits the report's styles modally; true on OK (the report's styles then changed).
bool ShowStyleEditor(TqlxReport &report, QWidget *parent);

} // namespace qlx::designer_ui
