// TqlxReportEditorForm: the report settings dialog (Report > Options...):
// printer and copies, inheritance from a base template, the description.
#pragma once

#include "designer/dialogs/report_settings_model.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class TqlxCustomDesigner;

namespace qlx::designer_ui {

class TReportSettingsDialog : public QDialog {
public:
  TReportSettingsDialog(TqlxReportSettingsModel &model, QWidget *parent);

private:
  QWidget *CreateGeneralTab();
  QWidget *CreateInheritanceTab();
  QWidget *CreateDescriptionTab();
  void FillTemplateList();
  void ShowPicture();
  bool Confirm();

  TqlxReportSettingsModel &model_;
  QListWidget *printers_ = nullptr, *templates_ = nullptr;
  QLineEdit *copies_ = nullptr, *password_ = nullptr, *path_ = nullptr;
  QCheckBox *collate_ = nullptr, *doublePass_ = nullptr, *printIfEmpty_ = nullptr;
  QRadioButton *dontChange_ = nullptr, *detach_ = nullptr, *inherit_ = nullptr;
  QLineEdit *name_ = nullptr, *author_ = nullptr, *version_[4] = {};
  QPlainTextEdit *description_ = nullptr;
  QLabel *picture_ = nullptr;
};

// Edits the report's settings modally; true on OK (the report then changed).
bool ShowReportSettings(TqlxReport &report, TqlxCustomDesigner *designer, QWidget *parent);

} // namespace qlx::designer_ui
