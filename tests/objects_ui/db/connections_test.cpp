// Stored connections: both scopes listed machine first, the save that replaces
// only the scopes that changed (and keeps the old set when a store cannot be
// written), duplicate names refused before anything is written, the window's
// Close and title-bar close.
#include "objects_ui/db/connections_form.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/settings_store.h"
#include "support/test_support.h"
#include "support/qt_print.h"

#include <QFile>
#include <QKeyEvent>
#include <QApplication>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

using Scope = TqlxConnectionScope;

struct StoredConnections : testing::Test {
  ScratchDir dir;
  TScopedHeadlessUI ui;

  void SetUp() override {
    SetSettingsFolder(dir.File("user"));
    SetMachineSettingsFolder(dir.File("machine"));
    Write(Scope::System, "Sales", "Provider=SQLite;Data Source=/srv/sales.db");
    Write(Scope::System, "Stock", "DSN=stock");
    Write(Scope::User, "Sales", "Provider=SQLite;Data Source=/home/me/sales.db");
  }
  void TearDown() override {
    SetSettingsFolder(QString());
    SetMachineSettingsFolder(QString());
  }
  static void Write(Scope scope, const QString &name, const QString &text) {
    TqlxConnectionStore store = OpenConnectionStore(scope);
    store.Registry->WriteString(store.Section, name, text);
  }
  static QStringList Listed() {
    QStringList rows;
    for (const TqlxStoredConnection &row : ReadStoredConnections())
      rows << ConnectionScopeName(row.Scope) + ":" + row.Name + "=" + row.ConnectionString;
    return rows;
  }
};

TEST_F(StoredConnections, ListBothScopesAndSaveWhatChanged) {
  TqlxConnectionsModel model;
  // A name kept in both scopes is listed twice, the machine's first.
  ASSERT_EQ(model.Rows().size(), 3u);
  EXPECT_EQ(model.Rows()[0], (TqlxStoredConnection{"Sales", Scope::System, "Provider=SQLite;Data Source=/srv/sales.db"}));
  EXPECT_EQ(model.Rows()[2].Scope, Scope::User);
  EXPECT_EQ(model.DeleteQuestion(1), "Delete connection Stock?");

  model.Delete(1);
  model.Replace(1, {"Sales", Scope::User, "value;with \"quotes\"=and more"});
  model.Add({"Orders", Scope::User, "Provider=PostgreSQL;Data Source=db"});
  model.Save();
  EXPECT_EQ(Listed(), QStringList({"System:Sales=Provider=SQLite;Data Source=/srv/sales.db",
                                   "User:Sales=value;with \"quotes\"=and more",
                                   "User:Orders=Provider=PostgreSQL;Data Source=db"}));

  // Two rows of one name in one scope are refused before anything is written.
  model.Add({"ORDERS", Scope::User, "x"});
  EXPECT_EQ(model.SaveProblem().toStdString(), "The name \"ORDERS\" is used by two User connections");
  EXPECT_THROW(model.Save(), EInvalidOperation);
  model.Replace(3, {"", Scope::User, "x"});
  EXPECT_EQ(model.SaveProblem(), "A connection needs a name");
  EXPECT_EQ(Listed().size(), 3);
}

TEST_F(StoredConnections, AStoreThatCannotBeWrittenKeepsItsOldSet) {
  TqlxConnectionsModel model;
  // The machine's folder cannot be made: a file stands in its way.
  QFile blocker(dir.File("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QFile::copy(MachineRegistryFileName(), dir.File("machine.ini"));
  SetMachineSettingsFolder(dir.File("blocker/Quillax"));
  const QStringList before = Listed();

  // Unchanged, the machine's scope is not written at all.
  model.Add({"Mine", Scope::User, "DSN=mine"});
  model.Save();
  EXPECT_EQ(Listed(), before + QStringList({"User:Mine=DSN=mine"}));

  model.Add({"Shared", Scope::System, "DSN=shared"});
  model.Add({"Also", Scope::User, "DSN=also"});
  try {
    model.Save();
    ADD_FAILURE() << "the machine's store cannot be written";
  } catch (const Exception &e) {
    EXPECT_TRUE(e.Message().startsWith("The System connections were not saved: ")) << e.Message().toStdString();
  }
  // The user's scope was saved all the same; the machine's keeps what it had.
  EXPECT_EQ(Listed(), before + QStringList({"User:Mine=DSN=mine", "User:Also=DSN=also"}));
}

TEST_F(StoredConnections, CloseSavesAndTheTitleBarCloseDiscards) {
  {
    qlx::objects_ui::TqlxConnEditorForm form(nullptr, nullptr);
    form.Model().Delete(0);
    form.show();
    form.close(); // the title bar's close button
  }
  EXPECT_EQ(Listed().size(), 3);
  for (const int key : {Qt::Key_Escape, Qt::Key_Return}) {
    qlx::objects_ui::TqlxConnEditorForm form(nullptr, nullptr);
    ASSERT_EQ(form.List()->topLevelItemCount(), int(form.Model().Rows().size()));
    form.Model().Delete(0);
    form.show();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&form, &press);
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Listed(), QStringList({"User:Sales=Provider=SQLite;Data Source=/home/me/sales.db"}));
  EXPECT_TRUE(ui->messages.empty());
}

} // namespace
