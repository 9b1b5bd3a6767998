// The shell's data grid with the mouse: a title click sorts the data set and
// the header marks it, Ctrl+click opens the column settings, and records
// copied from one grid paste into another through the mapper. With
// QLX_GRID_SHOTS set to a folder, the sorted grid and both dialogs are saved
// there as pictures.
#include "shell_ui/grid/zr_db_grid.h"

#include "platform/db/client_data_set.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/ini_files.h"
#include "shell_ui/grid/column_settings_dialog.h"
#include "shell_ui/grid/field_mapper_dialog.h"
#include "support/test_support.h"
#include "support/qt_print.h"
#include "shell_ui/next_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

using qlx::test::OnNextDialog;

// Builds the four records the grid tests count on. None of the columns is in order to begin with,
// "ana" in lower case shows that sorting ignores case, and the two Zagreb records give a tie for a
// second sort key or a group. The cursor is left on the first record.
std::unique_ptr<TClientDataSet> Customers() {
  auto table = std::make_unique<TClientDataSet>(nullptr);
  table->FieldDefs().Add("Name", ftString, 20);
  table->FieldDefs().Add("City", ftString, 15);
  table->FieldDefs().Add("Amount", ftFloat);
  table->CreateDataSet();
  const struct {
    const char *name, *city;
    double amount;
  } rows[] = {{"Ivo", "Split", 12.5}, {"ana", "Zagreb", 3}, {"Marko", "Osijek", 40}, {"Ante", "Zagreb", 7}};
  for (const auto &row : rows) {
    table->Append();
    table->FieldByName("Name")->SetAsString(row.name);
    table->FieldByName("City")->SetAsString(row.city);
    table->FieldByName("Amount")->SetAsFloat(row.amount);
    table->Post();
  }
  table->First();
  return table;
}

// Reads the display texts of the first rows of a column. The caller gives the count because the
// grid may have an extra row for new records: with four records, 4 leaves it out and 5 includes
// it.
QStringList Column(const QAbstractItemModel *model, int column, int rows) {
  QStringList values;
  for (int row = 0; row < rows; ++row)
    values << model->index(row, column).data().toString();
  return values;
}

// Takes the logical column, so it finds a title even after columns were moved. It clicks the
// middle of the section because a press near the border would start a resize instead.
void ClickTitle(TzrDBGrid &grid, int logical, Qt::KeyboardModifiers modifiers = {}) {
  QHeaderView *header = grid.horizontalHeader();
  const QPoint at(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
}

// Runs check on the modal dialog that opens next, once it shows.
void Shot(QWidget *widget, const char *name) {
  const QByteArray folder = qgetenv("QLX_GRID_SHOTS");
  if (!folder.isEmpty())
    widget->grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

// Opens the cell's editor with F2, types text and commits it with Enter.
void TypeAt(TzrDBGrid &grid, int row, int column, const QString &text) {
  // A closed editor is deleted later, through the event queue. Until that happens it is still a
  // child of the viewport, and the findChild below could return it instead of the new one.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the editors closed before
  grid.setCurrentIndex(grid.model()->index(row, column));
  QTest::keyClick(&grid, Qt::Key_F2);
  auto *line = grid.viewport()->findChild<QLineEdit *>();
  // A fatal assertion in a helper leaves only the helper; the calling test goes on with nothing
  // typed.
  ASSERT_NE(line, nullptr);
  line->selectAll();
  QTest::keyClicks(line, text);
  QTest::keyClick(line, Qt::Key_Return);
  QApplication::processEvents();
}

// Clicks the centre of the cell's visible rectangle, so the cell has to be scrolled into view.
// Pending events are handled before returning, so callers see the grid settled.
void ClickCell(TzrDBGrid &grid, int row, int column) {
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(row, column)).center());
  QApplication::processEvents();
}

class GridWidgetFixture : public testing::Test {
protected:
  GridWidgetFixture() {
    source_.SetDataSet(table_.get());
    grid_.SetDataSource(&source_);
    grid_.SetEditable(true);
    grid_.resize(460, 200);
    grid_.show();
    QApplication::processEvents();
  }

  // Members are destroyed in reverse order: the grid first, then its data source, the table, and
  // the headless UI last. Reordering them would let the grid or the source outlive what it points
  // to.
  TScopedHeadlessUI ui_;
  std::unique_ptr<TClientDataSet> table_ = Customers();
  TDataSource source_{nullptr};
  TzrDBGrid grid_;
};

TEST_F(GridWidgetFixture, TitleClicksSortTheDataSetAndTheHeaderMarksIt) {
  ClickTitle(grid_, 0);
  EXPECT_EQ(Column(grid_.model(), 0, 4), QStringList({"ana", "Ante", "Ivo", "Marko"}));
  EXPECT_EQ(table_->IndexName(), "ZeroltIndex");
  ClickTitle(grid_, 1);
  ClickTitle(grid_, 1);
  // The column clicked last leads and the earlier keys stay behind it. The first click on City put
  // it in front ascending, the second turned it round. The names below read as before, since both
  // Zagreb records come first, ordered by name, so it is the City column that proves the new
  // order.
  EXPECT_EQ(grid_.Core().SortText(), "[City] DESC,[Name] ASC");
  EXPECT_EQ(Column(grid_.model(), 0, 4), QStringList({"ana", "Ante", "Ivo", "Marko"}));
  EXPECT_EQ(Column(grid_.model(), 1, 4), QStringList({"Zagreb", "Zagreb", "Split", "Osijek"}));
  QHeaderView *header = grid_.horizontalHeader();
  EXPECT_TRUE(header->isSortIndicatorShown());
  EXPECT_EQ(header->sortIndicatorSection(), 1);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder) << "which Qt draws as the down arrow";
  Shot(&grid_, "sorted_grid");
  // Ctrl+Shift+click sorts as a plain click does.
  ClickTitle(grid_, 2, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(grid_.Core().SortText(), "[Amount] ASC,[City] DESC,[Name] ASC");
  EXPECT_EQ(header->sortIndicatorSection(), 2);
}

TEST_F(GridWidgetFixture, TheCornerMenuCountsAndSelects) {
  // The default options allow one selected row at a time, with which the command to select
  // everything could not be checked.
  grid_.SetOptions(grid_.Options() + TzrGridOptions{dgMultiSelect});
  auto *corner = grid_.findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_NE(corner, nullptr);
  // The menu has to open without waiting for a choice, or the lines after this click would not run
  // while it is visible.
  corner->click();
  EXPECT_TRUE(grid_.CornerMenu()->isVisible()) << "the corner button opens the menu";
  EXPECT_TRUE(grid_.selectionModel()->selectedRows().isEmpty()) << "rather than selecting everything";
  QStringList captions;
  for (QAction *action : grid_.CornerMenu()->actions())
    captions << action->text();
  EXPECT_EQ(captions, QStringList({"Broj zapisa: 4", "Odaberi Sve", "Poništi Odabir", "Snimi u Clipboard",
                                   "Očitaj iz Clipboarda"}));
  grid_.CornerMenu()->actions()[1]->trigger();
  // Compared with the model's row count rather than the number of records, because the row for new
  // records is selected too.
  EXPECT_EQ(grid_.selectionModel()->selectedRows().size(), grid_.model()->rowCount());
  grid_.CornerMenu()->actions()[2]->trigger();
  EXPECT_TRUE(grid_.selectionModel()->selectedRows().isEmpty());
  grid_.CornerMenu()->hide();
}

TEST_F(GridWidgetFixture, CtrlClickOpensTheColumnSettingsWhichHideMoveAndSize) {
  bool opened = false;
  // The handler is registered before the click because the dialog is modal: ClickTitle returns
  // only once the dialog has closed.
  OnNextDialog([&](QDialog *dialog) {
    opened = true;
    auto *settings = dynamic_cast<TfmPodesavanjeStupaca *>(dialog);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Podešavanje stupaca");
    // Amount to the top, 9 wide; City hidden.
    settings->List()->setCurrentIndex(settings->Model().index(2));
    dialog->findChild<QPushButton *>("btnNaVrh")->click();
    // The moved entry stays current, so the width goes to Amount. The list now reads Amount, Name,
    // City, which is why index 2 means City in the next step.
    settings->WidthBox()->setValue(9);
    settings->List()->setCurrentIndex(settings->Model().index(2));
    dialog->findChild<QPushButton *>("btnSakrij")->click();
    Shot(dialog, "column_settings");
    // Nothing shown is refused with a message, the dialog stays.
    dialog->findChild<QPushButton *>("btnSakrijSve")->click();
    dialog->findChild<QPushButton *>("btnOK")->click();
    EXPECT_TRUE(dialog->isVisible());
    // Showing everything brings City back as well, so it is hidden a second time. The order and
    // the width of 9 set earlier survive both commands.
    dialog->findChild<QPushButton *>("btnPrikaziSve")->click();
    settings->List()->setCurrentIndex(settings->Model().index(2));
    dialog->findChild<QPushButton *>("btnSakrij")->click();
    dialog->findChild<QPushButton *>("btnOK")->click();
  });
  ClickTitle(grid_, 1, Qt::ControlModifier);
  // Checks made inside the handler count only if it ran. Without this flag, a click that opened no
  // dialog would skip them unnoticed.
  ASSERT_TRUE(opened);
  EXPECT_EQ(ui_->messages.size(), 1u);
  EXPECT_TRUE(grid_.Core().SortText().isEmpty()) << "Ctrl+click does not sort";
  // Only shown columns are listed, in their order on screen, each beginning with the field and its
  // width. City is missing because it is hidden.
  EXPECT_EQ(grid_.Core().Columns(), QStringList({"Amount\t9\tAmount\tF", "Name\t20\tName\tF"}));
  QHeaderView *header = grid_.horizontalHeader();
  EXPECT_TRUE(header->isSectionHidden(1));
  // Moving a column changes the header, not the model: Amount keeps logical index 2 and merely
  // stands at visual position 0.
  EXPECT_EQ(header->logicalIndex(0), 2);
}

TEST_F(GridWidgetFixture, AnEntryClickedWithTheMouseIsTheOneTheCommandsAndWidthTake) {
  OnNextDialog([](QDialog *dialog) {
    auto *settings = dynamic_cast<TfmPodesavanjeStupaca *>(dialog);
    ASSERT_NE(settings, nullptr);
    QListView *list = settings->List();
    // Uses real mouse clicks where the previous test sets the current index in code, so this also
    // covers the list passing a clicked entry on to the buttons and the width box.
    auto clickEntry = [&](int row) {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(settings->Model().index(row)).center());
    };
    clickEntry(1);
    EXPECT_TRUE(settings->WidthBox()->isEnabled());
    EXPECT_EQ(settings->WidthBox()->value(), 15) << "City's width";
    settings->WidthBox()->setValue(6);
    auto *sakrij = dialog->findChild<QPushButton *>("btnSakrij");
    EXPECT_TRUE(sakrij->isEnabled());
    QTest::mouseClick(sakrij, Qt::LeftButton);
    // A hidden entry keeps its place in the list, so Amount is still at row 2 after City was
    // hidden.
    clickEntry(2);
    auto *naVrh = dialog->findChild<QPushButton *>("btnNaVrh");
    EXPECT_TRUE(naVrh->isEnabled());
    QTest::mouseClick(naVrh, Qt::LeftButton);
    dialog->findChild<QPushButton *>("btnOK")->click();
  });
  ShowColumnSettings(grid_);
  // Amount still has its own width of 10, which shows that the 6 typed earlier went to City, the
  // entry clicked at that time.
  EXPECT_EQ(grid_.Core().Columns(), QStringList({"Amount\t10\tAmount\tF", "Name\t20\tName\tF"}));
}

TEST_F(GridWidgetFixture, DoubleClickingAColumnScrollsTheGridToIt) {
  // Makes the grid too narrow for all three columns, so that reaching the second one takes
  // scrolling.
  grid_.resize(90, 200);
  QApplication::processEvents();
  OnNextDialog([](QDialog *dialog) {
    auto *settings = dynamic_cast<TfmPodesavanjeStupaca *>(dialog);
    ASSERT_NE(settings, nullptr);
    QListView *list = settings->List();
    const QPoint second = list->visualRect(settings->Model().index(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    // LeftColumn counts from one, while the header's visual index checked after the dialog counts
    // from zero; 2 here and 1 there are the same column. The double click also closes the dialog,
    // without the OK button.
    EXPECT_EQ(settings->LeftColumn(), 2);
    EXPECT_FALSE(dialog->isVisible());
  });
  ShowColumnSettings(grid_);
  QHeaderView *header = grid_.horizontalHeader();
  EXPECT_EQ(header->visualIndexAt(0), 1) << "the second column is the first one visible";
}

TEST_F(GridWidgetFixture, RecordsCopiedFromOneGridPasteIntoAnother) {
  ClickTitle(grid_, 2); // by amount
  // Nothing was selected, and the records are copied in the grid's sort order. The text starts
  // with a line of quoted titles, parted by tabs and ended by CR LF, and ana comes first with the
  // smallest amount, 3.
  grid_.CopyToClipboard();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("\"Name\"\t\"City\"\t\"Amount\"\r\n\"ana\""));

  TClientDataSet target(nullptr);
  target.FieldDefs().Add("City", ftString, 15);
  // The target has its fields in another order and a Total that the source lacks. Pairing by name
  // can fill City and Name only, so Total is left to be chosen by hand.
  target.FieldDefs().Add("Name", ftString, 20);
  target.FieldDefs().Add("Total", ftFloat);
  target.CreateDataSet();
  TDataSource targetSource(nullptr);
  targetSource.SetDataSet(&target);
  TzrDBGrid other;
  other.SetDataSource(&targetSource);
  OnNextDialog([&](QDialog *dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Import");
    dialog->findChild<QPushButton *>("btnByName")->click();
    // Total takes Amount by a choice in the grid; an unknown title is refused.
    auto *mapper = static_cast<TfmFieldMapper *>(dialog);
    EXPECT_FALSE(mapper->Model().setData(mapper->Model().index(2, 0), "Iznos"));
    // The title is matched without regard to case: "amount" is accepted for the copied "Amount".
    EXPECT_TRUE(mapper->Model().setData(mapper->Model().index(2, 0), "amount"));
    Shot(dialog, "field_mapper");
    dialog->findChild<QPushButton *>("btnOK")->click();
  });
  other.PasteFromClipboard();
  ASSERT_EQ(target.RecordCount(), 4);
  // The target has no sort, so its records stand in the order they were pasted, which is the
  // source's order by amount. Column 1 is Name here, not City.
  EXPECT_EQ(Column(other.model(), 1, 4), QStringList({"ana", "Ante", "Ivo", "Marko"}));
  EXPECT_EQ(Column(other.model(), 2, 4), QStringList({"3", "7", "12.5", "40"}));
}

TEST_F(GridWidgetFixture, TheCursorGoesWithARecordTheSortMoves) {
  ClickTitle(grid_, 0); // ana Ante Ivo Marko, then the new row
  // Reads the name in the cursor's row. After a sort has moved records, the row number alone would
  // not tell which record the cursor is on.
  auto current = [&] { return grid_.model()->index(grid_.currentIndex().row(), 0).data().toString(); };
  // Posted with Down, the new record goes to its place and the cursor with it.
  TypeAt(grid_, 4, 0, "Boris");
  QTest::keyClick(&grid_, Qt::Key_Down);
  EXPECT_EQ(Column(grid_.model(), 0, 6), QStringList({"ana", "Ante", "Boris", "Ivo", "Marko", ""}));
  EXPECT_EQ(grid_.currentIndex().row(), 2);
  // Left for another record by a click, the cursor stays on the clicked record.
  TypeAt(grid_, 5, 0, "Aco");
  ClickCell(grid_, 1, 1); // Ante's row until Aco is posted before it
  EXPECT_EQ(table_->RecordCount(), 6);
  // Posting Aco puts it at the top and pushes Ante from row 1 to row 2. Checking the name proves
  // that the cursor followed the record and did not stay at the clicked position.
  EXPECT_EQ(current(), "Ante");
  // A record whose sort field is changed in place moves, the cursor with it.
  TypeAt(grid_, 0, 0, "Zora");
  EXPECT_EQ(current(), "Zora");
  // Row 0 was Aco. Renamed to Zora it sorts last of six records, which is row 5, just above the
  // row for new records.
  EXPECT_EQ(grid_.currentIndex().row(), 5);
  // Unsorted, Down on a new record goes on to the next new row.
  grid_.Core().RemoveSortField("Name");
  grid_.Refresh();
  // Six records occupy rows 0 to 5, so row 6 is the one for new records. Down posts Vid there as
  // the seventh, and with no sort to move it the cursor goes on to row 7.
  TypeAt(grid_, 6, 0, "Vid");
  QTest::keyClick(&grid_, Qt::Key_Down);
  EXPECT_EQ(table_->RecordCount(), 7);
  EXPECT_EQ(grid_.currentIndex().row(), 7);
}

TEST_F(GridWidgetFixture, DownInACellStillBeingTypedPostsTheNewRecordWithWhatWasTyped) {
  TypeAt(grid_, 4, 0, "Vid");
  // TypeAt's own editor is still waiting to be deleted; it has to go before findChild looks for
  // the one opened next.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  grid_.setCurrentIndex(grid_.model()->index(4, 2));
  QTest::keyClick(&grid_, Qt::Key_F2);
  auto *line = grid_.viewport()->findChild<QLineEdit *>();
  ASSERT_NE(line, nullptr);
  QTest::keyClicks(line, "8.5");
  // The key goes to the open editor, not the grid. That single press has to commit "8.5", post the
  // record and move the cursor down.
  QTest::keyClick(line, Qt::Key_Down);
  QApplication::processEvents();
  ASSERT_EQ(table_->RecordCount(), 5);
  table_->Last();
  EXPECT_EQ(table_->FieldByName("Name")->AsString(), "Vid");
  EXPECT_EQ(table_->FieldByName("Amount")->AsString(), "8.5");
  EXPECT_EQ(grid_.currentIndex().row(), 5) << "on the next new row";
}

TEST_F(GridWidgetFixture, AFirstValueRefusedInTheNewRowBeginsNoRecord) {
  TypeAt(grid_, 4, 2, "abc");
  EXPECT_EQ(ui_->messages.size(), 1u);
  EXPECT_EQ(table_->State(), dsBrowse);
  // Leaving a new row posts a record that was begun, so this click would add an empty fifth record
  // if the refused value had started one.
  ClickCell(grid_, 0, 0);
  EXPECT_EQ(table_->RecordCount(), 4) << "no empty record was posted";
  // A value refused after an accepted one keeps the record begun.
  TypeAt(grid_, 4, 0, "Vid");
  TypeAt(grid_, 4, 2, "abc");
  // The accepted name has begun the record, so refusing the amount only drops that value: the data
  // set stays in insert state and Vid is kept.
  EXPECT_EQ(table_->State(), dsInsert);
  EXPECT_EQ(table_->FieldByName("Name")->AsString(), "Vid");
}

TEST_F(GridWidgetFixture, TheOptionsSayWhatTheGridShowsAndAllows) {
  EXPECT_EQ(grid_.Options(), DefaultGridOptions);
  EXPECT_TRUE(grid_.horizontalHeader()->isVisible());
  EXPECT_TRUE(grid_.verticalHeader()->isVisible());
  EXPECT_TRUE(grid_.showGrid());
  EXPECT_TRUE(grid_.tabKeyNavigation());
  EXPECT_TRUE(grid_.wordWrap());
  EXPECT_EQ(grid_.model()->rowCount(), 5) << "a last row takes new records";
  EXPECT_EQ(grid_.selectionMode(), QAbstractItemView::SingleSelection);
  // A double click on a title border fits the column to its texts.
  QHeaderView *header = grid_.horizontalHeader();
  header->resizeSection(1, 10);
  // Reads the width back instead of assuming 10, so the comparisons rest on what the header really
  // took.
  const int narrow = header->sectionSize(1);
  emit header->sectionHandleDoubleClicked(1);
  EXPECT_GT(header->sectionSize(1), narrow);
  // A cell too narrow for its text shows it whole as a hint.
  auto hintAt = [&](int row, int column) {
    QToolTip::hideText(); // which takes a moment
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    const QPoint at = grid_.visualRect(grid_.model()->index(row, column)).center();
    QHelpEvent help(QEvent::ToolTip, at, grid_.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid_.viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  header->resizeSection(1, 10);
  EXPECT_EQ(hintAt(1, 0), "") << "ana fits";
  EXPECT_EQ(hintAt(1, 1), "Zagreb");

  // Takes away the options checked above and adds multiple selection, so each expectation that
  // follows is the reverse of an earlier one.
  grid_.SetOptions(DefaultGridOptions - TzrGridOptions{dgTitles, dgIndicator, dgEditing, dgTabs, dgColumnResize,
                                                       dgDblClickColSizing, dgRowLines} +
                   TzrGridOptions{dgMultiSelect});
  EXPECT_FALSE(grid_.horizontalHeader()->isVisible());
  EXPECT_FALSE(grid_.verticalHeader()->isVisible());
  EXPECT_FALSE(grid_.showGrid()) << "the grid draws column lines alone itself";
  EXPECT_FALSE(grid_.tabKeyNavigation());
  EXPECT_EQ(grid_.editTriggers(), QAbstractItemView::NoEditTriggers);
  // Without dgEditing the row for new records goes, leaving the four real ones, although the
  // fixture made the grid editable.
  EXPECT_EQ(grid_.model()->rowCount(), 4);
  EXPECT_FALSE(grid_.model()->flags(grid_.model()->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_EQ(grid_.selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Fixed);
  // A fixed section can still be resized from code, only not by the user. The double click signal
  // must now leave the column narrow.
  header->resizeSection(1, 10);
  emit header->sectionHandleDoubleClicked(1);
  EXPECT_EQ(header->sectionSize(1), narrow);
  grid_.SetOptions(grid_.Options() - TzrGridOptions{dgShowCellHint});
  // The column is still too narrow for Zagreb, which gave a hint before, so only the removed
  // option can explain its absence.
  EXPECT_EQ(hintAt(1, 1), "");
}

TEST_F(GridWidgetFixture, AutoGroupingShowsTheGroupValueOncePerGroup) {
  grid_.SetAutoGrouping(true);
  ClickTitle(grid_, 1); // by City: Osijek, Split, Zagreb, Zagreb
  // A value equal to the one in the row above is shown blank, hence the second Zagreb. The last
  // blank is the row for new records.
  EXPECT_EQ(Column(grid_.model(), 1, 5), QStringList({"Osijek", "Split", "Zagreb", "", ""}));
  EXPECT_EQ(grid_.model()->index(3, 1).data(Qt::EditRole).toString(), "Zagreb") << "edited as it is";
  Shot(&grid_, "grouped_grid");
}

// With ini attributes the grid reads its layout from their file when first
// shown and writes it back when it goes.
TEST(GridWidgetLayout, ComesFromTheIniFileWhenShownAndGoesBackWhenTheGridGoes) {
  TScopedHeadlessUI ui;
  auto table = Customers();
  TDataSource source(nullptr);
  source.SetDataSet(table.get());
  qlx::test::ScratchDir dir;
  const QString file = dir.File("grid.ini");
  // An entry holds the column's place and its width, and a width of 0 hides it. City comes first
  // with 9 and Name is hidden. Amount has no entry, so it is shown after City with its usual width
  // of 10.
  TIniFile(file).WriteString("Kupci", "City", "1,9");
  TIniFile(file).WriteString("Kupci", "Name", "2,0");
  {
    TzrDBGrid grid;
    grid.SetDataSource(&source);
    // Has to be set before show, since that is when the layout is read.
    grid.Core().IniAttributes = {true, file, "Kupci"};
    grid.show();
    QApplication::processEvents();
    QStringList shown;
    for (const QString &line : grid.Core().Columns())
      shown << line.section('\t', 0, 1);
    EXPECT_EQ(shown, QStringList({"City\t9", "Amount\t10"}));
    // Leaves Amount as the only column, so the file written when the block ends and the grid is
    // destroyed must differ from the one read: Amount becomes "1,5" and City, no longer shown,
    // "0,0".
    grid.Core().SetColumns({"Amount\t5\tAmount\tF"});
  }
  // Opened only after the block has ended, because the grid writes its layout when it is
  // destroyed.
  TIniFile ini(file);
  EXPECT_EQ(ini.ReadString("Kupci", "Amount", ""), "1,5");
  EXPECT_EQ(ini.ReadString("Kupci", "City", ""), "0,0");
}

} // namespace
