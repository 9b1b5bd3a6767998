// TqlxStdWizardForm: the report wizard's window over TqlxStdWizardModel, with
// the tabs Data, Fields, Groups, Layout and Style (no Style for a dot-matrix
// report) and the buttons Back, Next and Finish. Finish closes it accepted;
// building the report is the wizard's business.
#pragma once

#include "designer/wizards/wizard_samples.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TqlxDesignerController;
class TqlxStdWizardModel;

namespace qlx::designer_ui {

class TqlxStdWizardForm : public QDialog {
public:
  TqlxStdWizardForm(TqlxStdWizardModel &model, TqlxDesignerController &designer, QWidget *parent);
  ~TqlxStdWizardForm() override;

  QTabWidget *Pages() const { return pages_; }

private:
  QWidget *DataTab();
  QWidget *FieldsTab();
  QWidget *GroupsTab();
  QWidget *LayoutTab();
  QWidget *StyleTab();
  void ShowFields(int availableRow, int selectedRow);
  void ShowGroups(int candidateRow, int groupRow);
  void UpdateButtons();
  void ShowLayoutSample();

  TqlxStdWizardModel &model_;
  TqlxDesignerController &designer_;
  TqlxWizardSample styleSample_, layoutSample_;
  QTabWidget *pages_ = nullptr;
  QPushButton *back_ = nullptr, *next_ = nullptr;
  QListWidget *available_ = nullptr, *selected_ = nullptr, *candidates_ = nullptr, *groups_ = nullptr;
  QListWidget *styles_ = nullptr;
  QRadioButton *portrait_ = nullptr, *tabular_ = nullptr;
  QCheckBox *fit_ = nullptr;
  QWidget *orientationPicture_ = nullptr, *layoutPreview_ = nullptr, *stylePreview_ = nullptr;
};

// Shows the form modally over the designer's window; true on Finish.
bool ShowStdWizardForm(TqlxStdWizardModel &model, TqlxDesignerController &designer);

} // namespace qlx::designer_ui
