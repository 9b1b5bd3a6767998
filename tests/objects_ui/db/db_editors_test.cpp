// The database components' editors on a real SQLite shop: field aliases,
// master-detail links, query parameters, the SQL editor's Cancel, the
// inspector rows of data sets, tables and queries, and which dialog a double
// click opens.
#include "designer/dialogs/db/connection_wizard_model.h"
#include "designer/dialogs/db/field_aliases_model.h"
#include "designer/fake_designer.h"
#include "designer/dialogs/db/master_detail_model.h"
#include "designer/dialogs/db/query_params_model.h"
#include "designer/inspector/component_editor.h"
#include "designer/inspector/editor_registries.h"
#include "designer/inspector/property_list.h"
#include "designer_ui/code/syntax_memo.h"
#include "objects/db/ado_components.h"
#include "objects_ui/db/db_component_editors.h"
#include "objects_ui/db/db_property_editors.h"
#include "objects_ui/db/shop_database.h"
#include "objects_ui/db/sql_editor_form.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "report/data/report_data_sets.h"
#include "report/data/data_set.h"
#include "report/document/report.h"
#include "report/objects/report_page.h"
#include "support/qt_print.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

// One text per row, the field's name, ">" and the name shown for it, with "-" in front of a hidden
// field. So "-cust>cust" is a hidden field that was not renamed.
QStringList Rows(const TqlxFieldAliasesModel &model) {
  QStringList rows;
  for (const TqlxAliasRow &row : model.Rows)
    rows << (row.Checked ? "" : "-") + row.FieldName + ">" + row.UserName;
  return rows;
}

QStringList Lines(const TStrings &strings) {
  QStringList lines;
  for (int i = 0; i < strings.Count(); ++i)
    lines << strings.Get(i);
  return lines;
}

// Two tables and a query share one connection. All three are entered in the report's data sets,
// which is where the Master row finds its choices.
struct DatabaseEditors : testing::Test {
  TScopedHeadlessUI ui;
  TShopDatabase shop;
  TqlxReport report;
  TqlxADOTable *customers = nullptr, *orders = nullptr;
  TqlxADOQuery *query = nullptr;

  void SetUp() override {
    std::string why;
    if (!shop.Create(why))
      GTEST_SKIP() << why;
    TqlxDataPage *page = AddDataPage(report);
    TqlxADODatabase *database = AddShopDatabase(*page, shop);
    customers = AddTable(*page, database, "Customers", "customer");
    orders = AddTable(*page, database, "Orders", "orders");
    query = new TqlxADOQuery(page);
    query->SetName("Query1");
    // Differs from the object name, so a test can tell which of the two a list shows.
    query->SetUserName("Big");
    query->SetDatabase(database);
    report.DataSets().AddDataSet(query);
  }
  TqlxADOTable *AddTable(TqlxDataPage &page, TqlxADODatabase *database, const QString &name, const QString &table) {
    auto *made = new TqlxADOTable(&page);
    // The object name gets a suffix to keep it apart from the user name, as in CustomersTable and
    // Customers.
    made->SetName(name + "Table");
    made->SetUserName(name);
    made->SetDatabase(database);
    made->SetTableName(table);
    report.DataSets().AddDataSet(made);
    return made;
  }
  // The inspector's row of the object's property.
  static TqlxPropertyEditor *Row(TqlxPropertyList &list, TObject *object, const QString &name) {
    // The editor returned stays owned by the list, so it must not be used after the list is gone.
    // Null means that the inspector does not show the property.
    list.SetComponent(object);
    for (int i = 0; i < list.Count(); ++i)
      if (list.GetItem(i).Editor->GetPropZozo()->Name() == name)
        return list.GetItem(i).Editor.get();
    return nullptr;
  }
};

// The model works on its own rows, and the table changes only on Apply. The test runs one model
// through Apply, then reads the result back with a second one.
TEST_F(DatabaseEditors, AliasesResetHideRenameAndUpdate) {
  // Without aliases every field is listed under its own name, shown.
  TqlxFieldAliasesModel model(*orders);
  EXPECT_EQ(Rows(model), QStringList({"no>no", "cust>cust", "item>item", "amount>amount"}));
  // The rows follow the table's columns, so 1 is cust, 2 is item and 3 is amount.
  model.Rows[1].Checked = false;
  model.RenameRow(2, "Article");
  model.RenameRow(3, ""); // an emptied name is the field's again
  model.DataSetAlias = "Sales";
  model.Apply();
  EXPECT_EQ(orders->UserName(), "Sales");
  // Apply writes every field, even an unchanged one, as field=alias. A leading "-" marks a hidden
  // field.
  EXPECT_EQ(Lines(*orders->FieldAliases()),
            QStringList({"no=no", "-cust=cust", "item=Article", "amount=amount"}));

  // Read back; Update keeps the given names, and a hidden field comes back shown.
  TqlxFieldAliasesModel again(*orders);
  EXPECT_EQ(Rows(again), QStringList({"no>no", "-cust>cust", "item>Article", "amount>amount"}));
  again.Update();
  EXPECT_EQ(Rows(again), QStringList({"no>no", "cust>cust", "item>Article", "amount>amount"}));
  // Unlike Update, Reset also drops the given name, so Article becomes item again.
  again.Reset();
  EXPECT_EQ(Rows(again), QStringList({"no>no", "cust>cust", "item>item", "amount>amount"}));

  // An empty data-set name is refused; a table that cannot list its fields says so and keeps its aliases.
  again.DataSetAlias = "";
  EXPECT_THROW(again.Apply(), Exception);
  // From here the field list cannot be read. Update has to fail before it touches the rows, or the
  // names the user has typed would be lost with them.
  orders->SetTableName("missing");
  try {
    again.Update();
    ADD_FAILURE() << "no error";
  } catch (const Exception &e) {
    EXPECT_TRUE(e.Message().contains("no such table: missing")) << e.Message().toStdString();
  }
  EXPECT_EQ(again.Rows.size(), 4u);
  // These are the four aliases stored by the first model's Apply. The refused Apply and the failed
  // Update left them alone.
  EXPECT_EQ(orders->FieldAliases()->Count(), 4);
}

TEST_F(DatabaseEditors, MasterDetailLinksEachFieldOnce) {
  TqlxPropertyList list(nullptr);
  // Without a master there is nothing to link.
  EXPECT_FALSE(Row(list, orders, "MasterFields")->Edit());

  orders->SetMaster(customers);
  TqlxMasterDetailModel model(*orders);
  EXPECT_EQ(model.DetailFields(), QStringList({"no", "cust", "item", "amount"}));
  EXPECT_EQ(model.MasterFields(), QStringList({"id", "name"}));
  // A link needs a field on both sides. The refused call takes nothing out of either list, so cust
  // can still be linked on the next line.
  EXPECT_FALSE(model.Add("cust", ""));
  EXPECT_TRUE(model.Add("cust", "id"));
  // A linked field leaves its list, which is what keeps it from being linked twice.
  EXPECT_EQ(model.DetailFields(), QStringList({"no", "item", "amount"}));
  EXPECT_EQ(model.MasterFields(), QStringList({"name"}));
  EXPECT_TRUE(model.Add("item", "name"));
  EXPECT_EQ(model.Links(), QStringList({"cust=id", "item=name"}));
  EXPECT_EQ(orders->MasterFields(), "") << "only OK changes the table";
  model.Apply();
  // Links are stored as detail=master pairs joined by semicolons.
  EXPECT_EQ(orders->MasterFields(), "cust=id;item=name");

  TqlxMasterDetailModel reopened(*orders);
  // The stored links already use both master fields, id and name, so none is left to offer.
  EXPECT_EQ(reopened.MasterFields(), QStringList());
  // Clear gives the fields back within the model only. The table keeps its links, since Apply is
  // not called.
  reopened.Clear();
  EXPECT_EQ(reopened.MasterFields(), QStringList({"id", "name"}));
  EXPECT_TRUE(reopened.Links().isEmpty());
}

TEST_F(DatabaseEditors, ParametersTakeTypesAndExpressions) {
  TqlxPropertyList list(nullptr);
  EXPECT_FALSE(Row(list, query, "Params")->Edit()) << "no parameters, no dialog";

  // Setting the text creates the parameters, in the order they appear. The ParamByName call below
  // relies on that, and so do the row numbers, with cust at 0 and least at 1.
  query->SQL()->SetText("SELECT * FROM orders WHERE cust = :cust AND amount > :least");
  query->ParamByName("least")->SetDataType(ftFloat);
  TqlxQueryParamsModel model(*query->Params());
  EXPECT_EQ(TqlxQueryParamsModel::TypeNames().size(), 42);
  ASSERT_EQ(model.Rows.size(), 2u);
  EXPECT_EQ(model.Rows[0].TypeName, "Unknown");
  EXPECT_EQ(model.Rows[1].TypeName, "Float");
  // A row holds the parameter's name, the name of its type and its expression.
  model.Rows[0] = {"cust", "Integer", "<Customers.\"id\">"};
  // The type name is not in the list, so least stays a Float, but its expression is still taken
  // over.
  model.Rows[1] = {"least", "no such type", "3"};
  model.Apply();
  EXPECT_EQ(query->ParamByName("cust")->DataType(), ftInteger);
  EXPECT_EQ(query->ParamByName("cust")->Expression(), "<Customers.\"id\">");
  EXPECT_EQ(query->ParamByName("least")->DataType(), ftFloat) << "an unknown type name keeps the type";
  EXPECT_EQ(query->ParamByName("least")->Expression(), "3");
}

// The form writes to the query while it is open, so Cancel has to restore the text, the parameters
// and the schema.
TEST_F(DatabaseEditors, SQLEditorCancelPutsTextParametersAndSchemaBack) {
  query->SQL()->SetText("SELECT * FROM orders WHERE cust = :cust");
  // The edited text has no cust parameter, so this expression survives a Cancel only if the form
  // puts the old parameters back as well.
  query->ParamByName("cust")->SetExpression("1");
  query->SetSQLSchema("schema");
  // Cancel runs first. The second pass then opens on the original text, which the check on the
  // memo's lines confirms, and OK is tried from the same start.
  for (const bool ok : {false, true}) {
    qlx::objects_ui::TqlxSQLEditorForm form(*query, nullptr, nullptr);
    EXPECT_EQ(form.Memo()->Model().Lines(), QStringList({"SELECT * FROM orders WHERE cust = :cust"}));
    form.show();
    form.Memo()->AssignLines({"SELECT * FROM orders", "WHERE amount > :least"});
    // The parameters button gives the query the text so far and shows its parameters.
    QString shown;
    // EditParams does not return until its dialog is closed, so the answer is queued beforehand
    // and runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
      QWidget *dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      shown = dialog->objectName();
      // The type list shows a whole name ("Unknown") in its row.
      auto *types = dialog->findChild<QComboBox *>("TypeCB");
      ASSERT_NE(types, nullptr);
      EXPECT_EQ(types->currentText(), "Unknown");
      EXPECT_GE(types->width(), types->sizeHint().width());
      // Gives the dialog time to lay itself out and paint before the picture is taken.
      QTest::qWait(100);
      EXPECT_TRUE(dialog->grab().save(qlx::test::ArtifactPath("params_editor.png")));
      static_cast<QDialog *>(dialog)->accept();
    });
    form.EditParams();
    EXPECT_EQ(shown, "TqlxParamsEditorForm");
    // The query already has the memo's text here, before OK or Cancel: cust is gone and least is
    // the one parameter.
    EXPECT_EQ(query->Params()->Count(), 1);
    ok ? form.accept() : form.reject();
    if (!ok) {
      EXPECT_EQ(Lines(*query->SQL()), QStringList({"SELECT * FROM orders WHERE cust = :cust"}));
      EXPECT_EQ(query->ParamByName("cust")->Expression(), "1");
      EXPECT_EQ(query->SQLSchema(), "schema");
    }
  }
  EXPECT_EQ(Lines(*query->SQL()), QStringList({"SELECT * FROM orders", "WHERE amount > :least"}));
  EXPECT_NE(query->Params()->Find("least"), nullptr);
}

TEST_F(DatabaseEditors, InspectorRowsOfDataSetsAndTables) {
  // This data set does not come from a database, so it must be missing from the choices for Master
  // below.
  report.DataSets().AddDataSet(new TqlxUserDataSet(&report));
  TqlxPropertyList list(nullptr);
  // A master is one of the report's database data sets, never the data set itself.
  TqlxPropertyEditor *master = Row(list, orders, "Master");
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(master->GetValueText(), "(Not assigned)");
  master->FillValueList();
  // The choices are user names. Orders itself and the user data set are left out.
  EXPECT_EQ(master->Values, QStringList({"Customers", "Big"}));
  // Lower case on purpose, since the name is matched without regard to case.
  master->SetValueText("customers");
  EXPECT_EQ(orders->Master(), customers);
  try {
    master->SetValueText("Nowhere");
    ADD_FAILURE();
  } catch (const Exception &e) {
    EXPECT_EQ(e.Message(), "Invalid property value");
  }
  // A refused name leaves the master set before it in place.
  EXPECT_EQ(orders->Master(), customers);

  for (const char *hidden : {"DataSource", "Enabled", "OpenDataSource", "Tag"})
    EXPECT_EQ(Row(list, orders, hidden), nullptr) << hidden;
  EXPECT_EQ(Row(list, query, "SQLSchema"), nullptr);

  TqlxPropertyEditor *tableName = Row(list, orders, "TableName");
  tableName->FillValueList();
  EXPECT_EQ(tableName->Values, QStringList({"customer", "orders"}));
  TqlxPropertyEditor *indexName = Row(list, orders, "IndexName");
  indexName->FillValueList();
  // The one index that the shop's script creates on orders.
  EXPECT_EQ(indexName->Values, QStringList({"orders_cust"}));
  // A table whose indexes cannot be listed offers none, without an error.
  orders->SetTableName("missing");
  // The row is fetched again because the table's name has changed.
  indexName = Row(list, orders, "IndexName");
  indexName->FillValueList();
  EXPECT_TRUE(indexName->Values.isEmpty());

  // Has neither a parent nor a database, so its rows must work without a connection. Nothing owns
  // it, hence the delete below.
  auto *lonely = new TqlxADOTable(nullptr);
  TqlxPropertyEditor *database = Row(list, lonely, "Database");
  EXPECT_EQ(database->GetValueText(), "(Not assigned)");
  EXPECT_TRUE((Row(list, lonely, "TableName")->GetEditorFlags() & efSortedList) != 0);
  delete lonely;
}

TEST_F(DatabaseEditors, ADoubleClickOpensTheDialogOfTheNearestKind) {
  using namespace qlx::objects_ui;
  // The editor is handed back by value, so a test that uses one for more than a single expression
  // has to keep it, as the database's is kept below.
  auto editorOf = [](TqlxComponent *object) {
    return ComponentEditorRegistry().FindComponentEditor(object, nullptr, nullptr);
  };
  EXPECT_NE(dynamic_cast<TqlxCustomQueryEditor *>(editorOf(query).get()), nullptr);
  EXPECT_NE(dynamic_cast<TqlxCustomDataSetEditor *>(editorOf(orders).get()), nullptr);
  auto database = editorOf(orders->Database());
  ASSERT_NE(dynamic_cast<TqlxCustomDatabaseEditor *>(database.get()), nullptr);
  EXPECT_FALSE(database->Edit()) << "no designer, no wizard";
}

// Runs action while answer acts on the first modal dialog it shows; the dialog's object name.
QString AnswerModal(const std::function<void()> &action, const std::function<void(QDialog &)> &answer) {
  QString shown;
  // The timer is started before the action, because the action blocks in the dialog's event loop
  // and the timer fires there.
  QTimer::singleShot(0, [&] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    // With no dialog open the name stays empty, and a caller that compares it fails on that.
    if (!dialog)
      return;
    // Read before the answer, which closes the dialog.
    shown = dialog->objectName();
    answer(*dialog);
  });
  action();
  return shown;
}

// The row closes an open connection while its string is edited and opens it again afterwards. The
// test follows this through OK and then through Cancel.
TEST_F(DatabaseEditors, DatabaseNameRowEditsTheStringAndReconnects) {
  TqlxADODatabase *database = orders->Database();
  database->ApplyConnected(true);
  const QString other = shop.Dir().File("other.db");
  // A full copy of the shop, so that the connection can really be opened again under the new
  // string.
  ASSERT_TRUE(QFile::copy(shop.File(), other));
  TqlxPropertyList list(nullptr);
  TqlxPropertyEditor *row = Row(list, database, "DatabaseName");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetEditorFlags(), efDialog);
  bool edited = false;
  const QString shown = AnswerModal([&] { edited = row->Edit(); }, [&](QDialog &dialog) {
    EXPECT_FALSE(database->Connected()) << "closed while its string is edited";
    auto *file = dialog.findChild<QLineEdit *>("DatabaseE");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->text(), shop.File());
    file->setText(other);
    dialog.accept();
  });
  EXPECT_EQ(shown, "TqlxConnectionStringDialog");
  EXPECT_TRUE(edited);
  EXPECT_EQ(database->DatabaseName(), "Provider=SQLite;Data Source=" + other);
  EXPECT_TRUE(database->Connected()) << "open again, as it was";

  // Cancel gives no string: nothing changes.
  EXPECT_EQ(AnswerModal([&] { edited = row->Edit(); }, [](QDialog &dialog) { dialog.reject(); }),
            "TqlxConnectionStringDialog");
  // The flag was still true from the first edit, so false can only come from the cancelled one.
  EXPECT_FALSE(edited);
  EXPECT_EQ(database->DatabaseName(), "Provider=SQLite;Data Source=" + other);
}

// The wizard keeps the login in fields of its own next to the string. If these were not read again
// after the string dialog, Confirm would write the old login back over the new one.
TEST_F(DatabaseEditors, TheWizardsLoginFollowsAStringEditedThroughItsButton) {
  TqlxADODatabase *database = orders->Database();
  database->ApplyDatabaseName(shop.ConnectionString() + ";User ID=old;Password=old");
  TqlxConnectionWizardModel wizard(report, nullptr, TqlxWizardPage::Connection, database);
  wizard.Show();
  // A string that carries a login turns the prompt off, and the wizard takes the login from it.
  ASSERT_FALSE(wizard.PromptLogin);
  EXPECT_EQ(wizard.Login, "old");
  AnswerModal([&] { EXPECT_TRUE(wizard.EditDatabaseName()); }, [](QDialog &dialog) {
    dialog.findChild<QLineEdit *>("UserE")->setText("ana");
    dialog.findChild<QLineEdit *>("PasswordE")->setText("n;ew");
    dialog.accept();
  });
  EXPECT_EQ(wizard.Login, "ana");
  EXPECT_EQ(wizard.Password, "n;ew");
  EXPECT_TRUE(wizard.Confirm());
  // The new password holds a semicolon and is therefore quoted, while the plain user name is not.
  EXPECT_EQ(database->DatabaseName(), shop.ConnectionString() + ";User ID=ana;Password=\"n;ew\"");
}

TEST_F(DatabaseEditors, ADoubleClickOnAConnectionEditsItInTheWizard) {
  qlx::test::TFakeDesigner designer{nullptr};
  // The editor needs a designer with a report to open the wizard. Without one, Edit only returns
  // false.
  designer.Setup(&report, false);
  TqlxADODatabase *database = orders->Database();
  auto editor = ComponentEditorRegistry().FindComponentEditor(database, &designer, nullptr);
  // Counted before the wizard opens, so that a connection made by it and left behind would show.
  const int objects = int(database->Parent()->Objects().size());
  // Starts as true, so that false must come from the cancelled Edit.
  bool changed = true;
  const QString shown = AnswerModal([&] { changed = editor->Edit(); }, [](QDialog &dialog) {
    auto *tabs = dialog.findChild<QTabWidget *>("PageControl");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // The wizard was opened for a connection, so the second tab is hidden. The type box is
    // disabled because an existing connection keeps its type.
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_FALSE(dialog.findChild<QComboBox *>("ConnTypeCB")->isEnabled());
    dialog.reject();
  });
  EXPECT_EQ(shown, "TqlxConnectionWizardForm");
  EXPECT_FALSE(changed);
  EXPECT_EQ(database->Name(), "ShopDB");
  EXPECT_EQ(int(database->Parent()->Objects().size()), objects);
}

} // namespace
