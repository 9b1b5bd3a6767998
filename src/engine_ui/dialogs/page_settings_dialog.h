// TqlxPageSettingsForm: the preview's dialog for the paper size, orientation
// and margins of one page, and whether the change applies to the current
// prepared page or to all pages of the template. It shows a
// TqlxPageSettingsModel; OK refuses fields that are not numbers.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class TqlxPageSettingsModel;
class TqlxReport;
class TqlxReportPage;

class TqlxPageSettingsForm : public QDialog {
public:
  TqlxPageSettingsForm(TqlxPageSettingsModel &model, QWidget *parent = nullptr);

private:
  QWidget *CreateSizeGroup();
  QWidget *CreateOrientationGroup();
  QWidget *CreateMarginsGroup();
  QWidget *CreateOtherGroup();
  QLineEdit *NumberEdit(QWidget *parent, const char *name, const QString &text);
  QLabel *UnitLabel(QWidget *parent, const char *name);
  void ShowSize();
  void Confirm();

  TqlxPageSettingsModel &model_;
  // Set while the dialog writes the size fields, so that only typing chooses
  // the custom paper.
  bool filling_ = false;
  QComboBox *papers_ = nullptr;
  QLineEdit *width_ = nullptr;
  QLineEdit *height_ = nullptr;
  QLabel *picture_ = nullptr;
};

// Edits page in place over the active window; false when cancelled.
// applyToAll tells whether the user chose all pages of the template over the
// current prepared page. The units are those of the report's designer settings.
bool ShowPageSettings(TqlxReportPage &page, const TqlxReport &report, bool &applyToAll);
