// The table editor window under the offscreen platform, used with the mouse
// and keyboard: choosing a table, adding a field through the type combo box,
// editing and appending records (a new row posted when left), deleting a
// table with the toolbar.
#include "shell_ui/tablice_window.h"

#include "platform/db/client_data_set.h"
#include "platform/forms/ui_services.h"
#include "support/test_support.h"
#include "support/qt_print.h"
#include "shell_ui/next_dialog.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using qlx::test::OnNextDialog;

using qlx::test::FixturePath;

// Goes to the cell with a click, opens its editor with F2 and types text into it, then Enter.
void TypeInto(QTableView *grid, int row, int column, const QString &text) {
  const QModelIndex index = grid->model()->index(row, column);
  grid->scrollTo(index);
  const QPoint at = grid->visualRect(index).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
  QTest::keyClick(grid, Qt::Key_F2);
  QWidget *editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  // A combo box takes the keys itself and passes the typing to its line.
  auto *combo = qobject_cast<QComboBox *>(editor);
  if (!combo)
    combo = qobject_cast<QComboBox *>(editor->parentWidget());
  QWidget *target = combo ? static_cast<QWidget *>(combo) : editor;
  auto *line = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(editor);
  ASSERT_NE(line, nullptr) << editor->metaObject()->className();
  line->selectAll();
  QTest::keyClicks(target, text);
  QTest::keyClick(target, Qt::Key_Return);
  QApplication::processEvents(); // the view commits the editor's text in a queued call
}

void ClickRow(QTableView *grid, int row) {
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
  QApplication::processEvents();
}

QStringList TabliceColumn(const QAbstractItemModel *model, int column) {
  QStringList texts;
  for (int row = 0; row < model->rowCount(); ++row)
    texts << model->index(row, column).data().toString();
  return texts;
}

// Runs act on the modal dialog that opens next, once it shows.
class TabliceWindow : public testing::Test {
protected:
  void SetUp() override {
    QFile::copy(FixturePath("data/orders_changes.xml"), dir_.File("Orders.xml"));
    tables_.push_back(TqlxTablica::CreateFromFile(dir_.File("Orders.xml")));
    tables_.push_back(TqlxTablica::Create());
    tables_.back()->SetName("Prazna");
  }
  TScopedHeadlessUI ui_;
  qlx::test::ScratchDir dir_;
  TQXTabliceController::TTables tables_;
};

TEST_F(TabliceWindow, ATitleClickSortsTheTableTheReportReads) {
  TfmTablice window(nullptr, tables_, "Quillax Designer");
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto *tree = window.findChild<QTreeWidget *>("treeView");
  auto *records = window.findChild<QTableView *>("zrDBGrid2");
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(0)).center());
  QHeaderView *header = records->horizontalHeader();
  const QPoint title(header->sectionViewportPosition(1) + 10, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
  EXPECT_EQ(TabliceColumn(records->model(), 1),
            QStringList({"Unisco & Co", "Tom Sawyer", "Kauai Dive Shoppe", "Cayman Divers", ""}));
  if (const QByteArray folder = qgetenv("QLX_GRID_SHOTS"); !folder.isEmpty())
    window.grab().save(QString::fromLocal8Bit(folder) + "/table_editor.png");

  // The report walks the table through its adapter in the same order.
  TqlxDBDataset &adapter = *tables_[0]->DBDataset();
  adapter.Initialize();
  QStringList customers;
  for (adapter.First(); !adapter.Eof(); adapter.Next())
    customers << adapter.FieldDisplayText("Customer");
  adapter.Finalize();
  EXPECT_EQ(customers, QStringList({"Unisco & Co", "Tom Sawyer", "Kauai Dive Shoppe", "Cayman Divers"}));
  window.close();
}

// Numbers stand right-aligned in both grids, texts and dates left; a field
// renamed in its row goes to the end of the table, and the rows show it there.
TEST_F(TabliceWindow, NumbersStandRightAndARenamedFieldsRowFollowsIt) {
  TfmTablice window(nullptr, tables_, "Quillax Designer");
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto *tree = window.findChild<QTreeWidget *>("treeView");
  auto *fields = window.findChild<QTableView *>("zrDBGrid1");
  auto *records = window.findChild<QTableView *>("zrDBGrid2");
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(0)).center());
  auto horizontal = [](const QTableView *grid, int row, int column) {
    return Qt::Alignment(grid->model()->index(row, column).data(Qt::TextAlignmentRole).toInt()) &
           Qt::AlignHorizontal_Mask;
  };
  const struct {
    const QTableView *grid;
    int column;
    Qt::Alignment expected;
  } cells[] = {
      {records, 0, Qt::AlignRight}, // OrderNo, an integer
      {records, 1, Qt::AlignLeft},  // Customer
      {records, 2, Qt::AlignRight}, // Amount, a float
      {records, 3, Qt::AlignLeft},  // SaleDate
      {fields, 0, Qt::AlignLeft},   // Name
      {fields, 3, Qt::AlignRight},  // Size
  };
  for (const auto &cell : cells) {
    EXPECT_EQ(horizontal(cell.grid, 0, cell.column), cell.expected) << cell.grid->objectName().toStdString() << cell.column;
    EXPECT_EQ(horizontal(cell.grid, cell.grid->model()->rowCount() - 1, cell.column), cell.expected)
        << "the row that appends, " << cell.grid->objectName().toStdString() << cell.column;
  }

  TypeInto(fields, 1, 0, "Kupac");
  EXPECT_EQ(TabliceColumn(fields->model(), 0), QStringList({"OrderNo", "Amount", "SaleDate", "Notes", "Kupac", ""}));
  EXPECT_EQ(records->model()->headerData(4, Qt::Horizontal).toString(), "Kupac");
  EXPECT_EQ(records->model()->index(0, 4).data().toString(), "Kauai Dive Shoppe");
  EXPECT_TRUE(ui_->messages.empty());
  window.close();
}

TEST_F(TabliceWindow, EditsTheStructureAndRecordsOfTheChosenTable) {
  TfmTablice window(nullptr, tables_, "Quillax Designer");
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.windowTitle(), "Tablice");
  auto *tree = window.findChild<QTreeWidget *>("treeView");
  auto *fields = window.findChild<QTableView *>("zrDBGrid1");
  auto *records = window.findChild<QTableView *>("zrDBGrid2");
  ASSERT_TRUE(tree && fields && records);
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(1)->text(0), "Prazna");

  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(0)).center());
  EXPECT_EQ(TabliceColumn(fields->model(), 0), QStringList({"OrderNo", "Customer", "Amount", "SaleDate", "Notes", ""}));
  EXPECT_EQ(TabliceColumn(records->model(), 1),
            QStringList({"Kauai Dive Shoppe", "Unisco & Co", "Cayman Divers", "Tom Sawyer", ""}));

  // A record edited in place, and one typed in the last row, posted once the cursor leaves that row.
  TypeInto(records, 1, 1, "Unisco d.o.o.");
  TypeInto(records, 4, 1, "Novi kupac");
  TClientDataSet &cds = *tables_[0]->CDS();
  EXPECT_EQ(cds.RecordCount(), 4);
  EXPECT_EQ(records->model()->index(4, 1).data().toString(), "Novi kupac");
  window.findChild<QAction *>("DataSetFirst")->trigger(); // the new record is posted before the move
  EXPECT_EQ(cds.RecordCount(), 5);
  // A value the field cannot take is refused with a message; the record keeps its value.
  TypeInto(records, 0, 0, "nije broj");
  EXPECT_EQ(TabliceColumn(records->model(), 1),
            QStringList({"Kauai Dive Shoppe", "Unisco d.o.o.", "Cayman Divers", "Tom Sawyer", "Novi kupac", ""}));
  ASSERT_EQ(ui_->messages.size(), 1u);
  EXPECT_EQ(records->model()->index(0, 0).data().toString(), "1001");

  // A new field: its size, name and type (chosen in the combo box) typed in
  // the last row, posted when the cursor leaves the row.
  TypeInto(fields, 5, 3, "12");
  TypeInto(fields, 5, 0, "Grad");
  TypeInto(fields, 5, 1, "ftStr"); // completed to ftString
  EXPECT_EQ(cds.Fields().Count(), 5);
  ClickRow(fields, 0);
  ASSERT_EQ(cds.Fields().Count(), 6);
  EXPECT_EQ(cds.FieldByName("Grad")->DataType(), ftString);
  EXPECT_EQ(cds.FieldByName("Grad")->Size(), 12);
  EXPECT_EQ(cds.RecordCount(), 5); // the records stay
  EXPECT_EQ(records->model()->columnCount(), 6);

  // A row without a type is refused when left: the message, and the cursor
  // back on the row as typed; Escape drops it.
  TypeInto(fields, 6, 0, "Bez tipa");
  ClickRow(fields, 0);
  ASSERT_EQ(ui_->messages.size(), 2u);
  EXPECT_EQ(fields->currentIndex().row(), 6);
  EXPECT_EQ(fields->model()->index(6, 0).data().toString(), "Bez tipa");
  QTest::keyClick(fields, Qt::Key_Escape);
  EXPECT_EQ(fields->model()->index(6, 0).data().toString(), "");
  EXPECT_EQ(cds.Fields().Count(), 6);

  // Ctrl+Delete on a field row, agreed to, drops the field.
  ui_->messageAnswers = {IDOK};
  fields->setCurrentIndex(fields->model()->index(0, 0));
  QTest::keyClick(fields, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(TabliceColumn(fields->model(), 0), QStringList({"Customer", "Amount", "SaleDate", "Notes", "Grad", ""}));
  EXPECT_EQ(cds.Fields().Count(), 5);
  EXPECT_EQ(cds.RecordCount(), 5);

  // "Modify All" sets one field in every record, the one being typed too.
  TypeInto(records, 5, 0, "Zadnji");
  auto *modifyAll = window.findChild<QAction *>("DataSetModifyAll");
  ASSERT_TRUE(modifyAll->isEnabled());
  OnNextDialog([](QDialog *dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Modify All");
    dialog->findChild<QComboBox *>("cbField")->setCurrentText("Customer");
    dialog->findChild<QLineEdit *>("edValue")->setText("Isti");
    if (const QByteArray folder = qgetenv("QLX_GRID_SHOTS"); !folder.isEmpty())
      dialog->grab().save(QString::fromLocal8Bit(folder) + "/modify_all.png");
    dialog->accept();
  });
  modifyAll->trigger();
  EXPECT_EQ(TabliceColumn(records->model(), 0), QStringList({"Isti", "Isti", "Isti", "Isti", "Isti", "Isti", ""}));
  EXPECT_EQ(cds.RecordCount(), 6);

  // The toolbar's delete asks, then frees the table; the tree follows.
  ui_->messageAnswers = {IDOK};
  window.findChild<QToolBar *>("tlbMain")->findChild<QAction *>("aiIzbrisiTablicu")->trigger();
  ASSERT_EQ(tables_.size(), 1u);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "Prazna");
  EXPECT_EQ(records->model()->rowCount(), 0);
  window.close();
}

} // namespace
