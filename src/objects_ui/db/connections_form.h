// The stored connections window ("Connections"): the named connection strings
// of the machine and of the user, added, edited and deleted; Close (also Enter
// and Esc) saves them, the title bar's close button drops the changes. A save
// that fails keeps the window open with the error shown. The decisions are
// TqlxConnectionsModel's.
#pragma once

#include "designer/dialogs/db/connections_model.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QTreeWidget;
class TqlxReport;

namespace qlx::objects_ui {

// One connection: its name, string ("..." opens the connection-string dialog)
// and scope.
class TqlxConnectionItemEdit : public QDialog {
public:
  explicit TqlxConnectionItemEdit(QWidget *parent);
  TqlxStoredConnection Connection() const;
  void SetConnection(const TqlxStoredConnection &connection);

private:
  QLineEdit *name_ = nullptr, *connection_ = nullptr;
  QRadioButton *system_ = nullptr, *user_ = nullptr;
};

class TqlxConnEditorForm : public QDialog {
public:
  TqlxConnEditorForm(TqlxReport *report, QWidget *parent);
  QTreeWidget *List() const { return list_; }
  TqlxConnectionsModel &Model() { return model_; }
  void New();
  void EditSelected();
  void DeleteSelected();
  // Tests the selected row's string.
  void TestSelected();
  // Saves and closes; a failed save leaves the window open.
  void CloseSaving();

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  void Fill(int selected);
  // The item dialog on connection; true and the edited connection on OK.
  bool EditItem(TqlxStoredConnection &connection);

  TqlxConnectionsModel model_;
  QTreeWidget *list_ = nullptr;
};

// Shows the window; true when it closed saving.
bool ShowConnectionsEditor(TqlxReport &report, QWidget *parent);

} // namespace qlx::objects_ui
