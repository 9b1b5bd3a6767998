// TqlxOptionsEditor: the designer options dialog (View > Options...): units
// and grids, fonts, colours and behaviour.
#pragma once

#include "designer/dialogs/designer_options_model.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;
class TqlxReport;

namespace qlx::designer_ui {

class TDesignerOptionsDialog : public QDialog {
public:
  TDesignerOptionsDialog(TqlxDesignerOptionsModel &model, QWidget *parent);
  // "Restore defaults" closed the dialog: the defaults are the result.
  bool DefaultsRestored() const { return defaultsRestored_; }

private:
  QWidget *CreateGridGroup();
  QWidget *CreateFontsGroup();
  QWidget *CreateColorsGroup();
  QWidget *CreateOtherGroup();
  bool Confirm();

  TqlxDesignerOptionsModel &model_;
  bool defaultsRestored_ = false;
  QRadioButton *units_[3] = {};
  QLineEdit *grids_[4] = {};
  QCheckBox *showGrid_ = nullptr, *gridAlign_ = nullptr, *useObjectFont_ = nullptr, *gridLCD_ = nullptr;
  QFontComboBox *scriptFont_ = nullptr, *memoFont_ = nullptr;
  QComboBox *scriptSize_ = nullptr, *memoSize_ = nullptr;
  QLineEdit *gap_ = nullptr;
  QCheckBox *editAfterInsert_ = nullptr, *freeBands_ = nullptr, *bandCaptions_ = nullptr, *dropFields_ = nullptr,
            *startup_ = nullptr;
};

// Edits values modally; true on OK or "Restore defaults" (values then hold the result).
bool ShowDesignerOptions(TqlxDesignerSettingsValues &values, bool unitsEnabled, bool standalone,
                         TqlxReport *report, QWidget *parent);

} // namespace qlx::designer_ui
