// TqlxHighlightEditorForm: the highlight dialog of a text object (condition,
// font style and colour, background). Shown on its own or embedded into a tab
// of the memo dialog; the highlight changes only when committed with OK.
#pragma once

#include "designer/dialogs/highlight_editor_model.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TqlxCustomDesigner;
class TqlxReport;

namespace qlx::designer_ui {

class TqlxHighlightEditorForm : public QDialog {
public:
  // designer answers the condition's expression button; it may be null.
  TqlxHighlightEditorForm(TqlxCustomDesigner *designer, TqlxCustomMemoView &memo, QWidget *parent);
  void EmbedInto(QWidget *sheet);
  // With QDialog::Accepted the object's highlight takes the controls.
  void Commit(int result);
  TqlxHighlightEditorModel &Model() { return model_; }

protected:
  void done(int result) override;

private:
  void EditCondition();
  void ChooseColor(TColor &color);
  void ShowColors();

  TqlxCustomDesigner *designer_;
  TqlxCustomMemoView &memo_;
  TqlxHighlightEditorModel model_;
  QWidget *body_ = nullptr;
  QLineEdit *condition_ = nullptr;
  QCheckBox *bold_ = nullptr, *italic_ = nullptr, *underline_ = nullptr;
  QRadioButton *transparent_ = nullptr, *other_ = nullptr;
  QPushButton *fontColor_ = nullptr, *background_ = nullptr;
};

// Edits memo's highlight modally; true after OK (the highlight then changed).
bool EditHighlight(TqlxCustomDesigner *designer, TqlxCustomMemoView &memo, QWidget *parent);

// The glyph of a colour button: a 14 by 15 picture in the button face with a
// grey-framed 14 by 14 square of the colour.
QPixmap ColorButtonGlyph(TColor color, const QColor &face);

} // namespace qlx::designer_ui
