// TqlxFormatEditorForm: the display-format dialog (category, preset, format
// string, decimal separator). Shown on its own or embedded into a tab of the
// memo dialog, which then commits it itself.
#pragma once

#include "designer/dialogs/format_editor_model.h"

#include <QDialog>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class TqlxReport;

namespace qlx::designer_ui {

class TqlxFormatEditorForm : public QDialog {
public:
  TqlxFormatEditorForm(TqlxReport *report, const TqlxFormat &format, QWidget *parent);
  // The controls move into sheet (loaded as on showing).
  void EmbedInto(QWidget *sheet);
  // The controls into Format (as on hiding).
  void Commit();
  // The edited format; the caller uses it after OK.
  const TqlxFormat &Format() const { return format_; }
  QListWidget *CategoryList() const { return categories_; }
  QListWidget *PresetList() const { return presets_; }
  QLineEdit *FormatEdit() const { return formatEdit_; }
  QLineEdit *SeparatorEdit() const { return separator_; }

protected:
  void hideEvent(QHideEvent *event) override;

private:
  void ShowPresets();

  TqlxFormat format_;
  TqlxFormatEditorModel model_;
  QWidget *body_ = nullptr;
  QListWidget *categories_ = nullptr, *presets_ = nullptr;
  QLineEdit *formatEdit_ = nullptr, *separator_ = nullptr;
  QLabel *separatorLabel_ = nullptr;
  bool filling_ = false;
};

// Edits format modally; true after OK, when format has taken the result.
bool EditDisplayFormat(TqlxReport *report, TqlxFormat &format, QWidget *parent);

} // namespace qlx::designer_ui
