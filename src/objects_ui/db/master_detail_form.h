// The master-detail dialog ("Master-Detail Link"): a detail field and a master
// field are picked and added as a link; Clear removes every link. The
// decisions are TqlxMasterDetailModel's.
#pragma once

#include "designer/dialogs/db/master_detail_model.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class TqlxReport;

namespace qlx::objects_ui {

class TqlxMDEditorForm : public QDialog {
public:
  TqlxMDEditorForm(TqlxCustomTable &table, TqlxReport *report, QWidget *parent);
  QListWidget *DetailList() const { return detail_; }
  QListWidget *MasterList() const { return master_; }
  QListWidget *LinkList() const { return links_; }
  QPushButton *AddButton() const { return add_; }

private:
  void Fill();

  TqlxMasterDetailModel model_;
  QListWidget *detail_ = nullptr, *master_ = nullptr, *links_ = nullptr;
  QPushButton *add_ = nullptr;
};

// True on OK: the table then has the dialog's links as its master fields.
bool EditMasterDetail(TqlxCustomTable &table, TqlxReport *report, QWidget *parent);

} // namespace qlx::objects_ui
