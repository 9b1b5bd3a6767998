// TqlxReportDataForm: the designer's "Data..." dialog, a check list of the
// data sets the report may use, or in a stand-alone designer of the stored
// connections, one of which the report uses.
#pragma once

#include "designer/commands/report_data_choice.h"

#include <QDialog>

class QListWidget;
class TqlxReport;

namespace qlx::designer_ui {

class TReportDataDialog : public QDialog {
public:
  TReportDataDialog(TqlxReport &report, QWidget *parent);
  // The choices as the list's check marks leave them.
  std::vector<TqlxDataSetChoice> Choices() const;
  bool Standalone() const { return standalone_; }

protected:
  void hideEvent(QHideEvent *event) override;

private:
  bool standalone_;
  std::vector<TqlxDataSetChoice> choices_;
  QListWidget *list_ = nullptr;
};

// Shows the dialog modally; on OK the report uses the checked data sets and
// the result is true.
bool ShowReportDataDialog(TqlxReport &report, QWidget *parent);

} // namespace qlx::designer_ui
