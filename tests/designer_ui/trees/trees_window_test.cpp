// The report tree and the data tree docked in the designer window: a click in
// the report tree selects the object, the trees follow a change and are
// emptied while the report is replaced, and a field drags out as its insert
// text with the payload.
#include "designer_ui/dialogs/expression_editor.h"
#include "designer_ui/orders_window_fixture.h"
#include "designer_ui/trees/data_tree_form.h"
#include "designer_ui/trees/report_tree_form.h"

#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_lists.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using qlx::designer_ui::TqlxDataTreeForm;
using qlx::designer_ui::TqlxReportTreeForm;

// Tests the two docked trees against the report they show: clicks and keys go into the report
// tree, while a field of the data tree is taken as drag data and dropped on the sheet, where it
// becomes a bound memo. Most checks look up a row by its text before and after a change, to see
// that the trees follow it. The lookup walks the items at all depths, compares the first column
// exactly and returns the first match, or null if there is none.
QTreeWidgetItem *TreeItemOf(QTreeWidget *tree, const QString &text) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->text(0) == text)
      return *it;
  return nullptr;
}

using TreesWindowFixture = qlx::test::OrdersDataWindowFixture;

TEST_F(TreesWindowFixture, AClickInTheReportTreeSelectsTheObjectAndDeleteRemovesIt) {
  QTreeWidget *tree = window->ReportTree()->Tree();
  QTreeWidgetItem *cust = TreeItemOf(tree, "Cust");
  ASSERT_TRUE(cust);
  // visualItemRect is relative to the viewport, so the row is scrolled into view first; otherwise
  // the click could land outside. The click goes to the viewport because that is the widget in
  // which an item view receives the mouse.
  tree->scrollToItem(cust);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(cust).center());
  ASSERT_EQ(form.SelectedObjects().size(), 1u);
  EXPECT_EQ(form.SelectedObjects().front()->Name(), "Cust");
  QTest::keyClick(tree, Qt::Key_Delete);
  EXPECT_EQ(report.FindObject("Cust"), nullptr);
  // The tree follows the change.
  EXPECT_EQ(TreeItemOf(tree, "Cust"), nullptr);
  // Shows that the tree lost only the deleted object and was not simply emptied.
  EXPECT_TRUE(TreeItemOf(tree, "Amt"));
}

TEST_F(TreesWindowFixture, EveryTabFitsTheDockedTreeAndOnlyTheDesignersTreeOffersTheFieldOptions) {
  TqlxDataTreeForm *docked = window->DataTree();
  const QTabBar *tabs = docked->Tabs();
  ASSERT_EQ(tabs->count(), 4);
  // A tab that does not fit has a rectangle reaching past the bar's own, so comparing rectangles
  // finds tabs that could only be reached by scrolling.
  for (int tab = 0; tab < tabs->count(); ++tab)
    EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(tab)))
        << tabs->tabText(tab).toStdString() << " lies outside a tab bar " << tabs->width() << " wide";
  const QList<QCheckBox *> options = docked->findChildren<QCheckBox *>();
  ASSERT_EQ(options.size(), 3);
  for (const QCheckBox *box : options)
    EXPECT_TRUE(box->isVisible()) << box->text().toStdString();
  // Fields are dropped on the page only from the designer's own tree.
  qlx::designer_ui::TqlxExprEditorForm editor(&report, window);
  // The editor must really be on screen: children of a hidden window always report themselves as
  // invisible, and the check below would then pass without proving anything.
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  for (const QCheckBox *box : editor.findChildren<QCheckBox *>())
    EXPECT_FALSE(box->isVisible()) << box->text().toStdString();
  editor.reject();
}

TEST_F(TreesWindowFixture, AFieldDragsOutAsItsInsertTextAndTheTreesEmptyWhileTheReportIsReplaced) {
  TqlxDataTreeForm *data = window->DataTree();
  QTreeWidget *tree = data->Tree(dtTabData);
  QTreeWidgetItem *field = TreeItemOf(tree, "Customer");
  ASSERT_TRUE(field);
  // Asks the model for the data a drag would carry, without moving the mouse. The caller owns the
  // result, hence the unique_ptr.
  std::unique_ptr<QMimeData> dragged(
      tree->model()->mimeData({tree->indexFromItem(field)}));
  ASSERT_TRUE(dragged);
  EXPECT_EQ(dragged->text(), "<Orders.\"Customer\">");
  // The same drag carries two forms: plain text for any target, and an encoded payload under its
  // own MIME type that names the field and the options.
  const TqlxDataTreePayload payload = TqlxDataTreePayload::Decode(dragged->data(TqlxDataTreePayload::MimeType));
  EXPECT_EQ(payload.Field, "Customer");
  EXPECT_TRUE(payload.InsertField);
  // A data set itself drags nothing.
  EXPECT_EQ(tree->model()->mimeData({tree->indexFromItem(TreeItemOf(tree, "Orders"))}), nullptr);
  // Suspending empties both trees, so field and every other item pointer taken before this call
  // must not be used after it.
  static_cast<TqlxDesignerController &>(form).SuspendEditing();
  EXPECT_EQ(tree->topLevelItemCount(), 0);
  EXPECT_EQ(window->ReportTree()->Tree()->topLevelItemCount(), 0);
}

TEST_F(TreesWindowFixture, TheShownFunctionsAndClassesStayWhenAnotherReportIsOpened) {
  TqlxDataTreeForm *data = window->DataTree();
  for (const TqlxDataTreeTab tab : {dtTabFunctions, dtTabClasses}) {
    data->SetTab(tab);
    const int shown = data->Tree(tab)->topLevelItemCount();
    // Without this guard an empty tab would pass the comparison below as 0 equal to 0.
    ASSERT_GT(shown, 0);
    // What opening a template does to the designer.
    static_cast<TqlxDesignerController &>(form).SuspendEditing();
    form.LoadReportIntoDesigner();
    EXPECT_EQ(data->Tabs()->currentIndex(), int(tab));
    EXPECT_EQ(data->Tree(tab)->topLevelItemCount(), shown) << "tab " << int(tab);
  }
}

TEST_F(TreesWindowFixture, AFieldDroppedOnTheSheetBecomesABoundTextObject) {
  QTreeWidget *tree = window->DataTree()->Tree(dtTabData);
  std::unique_ptr<QMimeData> dragged(tree->model()->mimeData({tree->indexFromItem(TreeItemOf(tree, "Customer"))}));
  ASSERT_TRUE(dragged);
  QWidget *sheet = window->Sheet();
  // Adds the workspace's origin on the sheet, so that the point falls inside the page area and not
  // on whatever surrounds it.
  const QPoint at = window->Sheet()->WorkspaceOrigin() + QPoint(400, 300);
  // The events are sent by hand in the order of a real drag, enter and then drop. Both only point
  // to the mime data, which dragged keeps alive until the end of the test.
  QDragEnterEvent enter(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
  QCoreApplication::sendEvent(sheet, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
  QCoreApplication::sendEvent(sheet, &drop);
  // The new object is found through the selection: dropping must leave exactly the created memo
  // selected.
  ASSERT_EQ(form.SelectedObjects().size(), 1u);
  auto *memo = dynamic_cast<TqlxMemoView *>(form.SelectedObjects().front());
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->DataSet(), &orders);
  EXPECT_EQ(memo->DataField(), "Customer");
  EXPECT_TRUE(TreeItemOf(window->ReportTree()->Tree(), memo->Name()));
}

TEST_F(TreesWindowFixture, ADoubleClickOnTheNoDataTextOpensTheReportDataDialog) {
  int shown = 0;
  // Counts the calls and returns false, as a cancelled dialog would; the comma operator does both
  // in one statement.
  window->Dialogs().ReportData = [&](TqlxReport &) { return ++shown, false; };
  QWidget *noData = window->DataTree()->findChild<QWidget *>("NoDataL");
  ASSERT_TRUE(noData);
  // With data sets the double click does nothing.
  QTest::mouseDClick(noData, Qt::LeftButton);
  EXPECT_EQ(shown, 0);
  report.DataSets().Clear();
  // The data sets were cleared directly in the report, not through a designer command, so the tree
  // is refreshed by hand before the text is expected.
  window->RefreshDataTree();
  EXPECT_TRUE(noData->isVisible());
  QTest::mouseDClick(noData, Qt::LeftButton);
  EXPECT_EQ(shown, 1);
}

TEST_F(TreesWindowFixture, WhyADataSetHasNoFieldsIsShownWholeInTheNarrowTree) {
  struct TFailingDataSet : TqlxUserDataSet {
    using TqlxUserDataSet::TqlxUserDataSet;
    // The exception's message is what the tree has to show in place of the fields.
    void GetFieldList(TStrings &) override {
      throw Exception("Cannot list the fields of Broken: near \"order\": syntax error in the statement");
    }
  } failing{nullptr};
  failing.SetUserName("Broken");
  report.DataSets().AddDataSet(&failing);
  window->RefreshDataTree();
  QTreeWidget *tree = window->DataTree()->Tree(dtTabData);
  const QString why = "Cannot list the fields of Broken: near \"order\": syntax error in the statement";
  QTreeWidgetItem *item = TreeItemOf(tree, why);
  ASSERT_TRUE(item);
  tree->scrollToItem(item);
  EXPECT_EQ(item->toolTip(0).toStdString(), why.toStdString());
  // The row is as high as the whole text wrapped at the tree's width: nothing is cut off.
  const QRect row = tree->visualItemRect(item);
  const int advance = tree->fontMetrics().horizontalAdvance(why);
  ASSERT_GT(advance, row.width()) << "the tree is too wide for the test";
  // Rounds the division up: a text 500 wide in a row of 200 gives (500 + 199) / 200 = 3 lines.
  // Wrapping at words can take more, so the row's height is checked only as a minimum.
  const int lines = (advance + row.width() - 1) / row.width();
  EXPECT_GE(row.height(), lines * tree->fontMetrics().lineSpacing()) << row.width() << " wide";
  // Narrower, it wraps anew.
  tree->resize(tree->width() / 2, tree->height());
  // The rows are laid out again once the events are processed.
  (void)QTest::qWaitFor([&] { return tree->visualItemRect(item).height() > row.height(); }, 1000);
  // The result of the wait is ignored because this check decides; on failure it also prints both
  // heights.
  EXPECT_GT(tree->visualItemRect(item).height(), row.height());
  // The report holds a pointer to the local data set, so it is taken out before failing goes out
  // of scope.
  report.DataSets().Clear();
  window->RefreshDataTree();
}

} // namespace

namespace {

TEST_F(TreesWindowFixture, TheTreesTakeToolsColorFollowADataSetSelectionKeepTheirPlaceAndMoveToAHost) {
  TqlxDesignerSettingsValues values = form.SettingsValues();
  values.ToolsColor = 0xE0F0D0;
  form.ApplySettings(values);
  // A TColor keeps red in its lowest byte, so 0xE0F0D0 is red D0, green F0 and blue E0, the
  // reverse of how the number reads.
  const QColor tools(0xD0, 0xF0, 0xE0);
  EXPECT_EQ(window->ReportTree()->Tree()->palette().color(QPalette::Base), tools);
  for (int tab = dtTabData; tab <= dtTabClasses; ++tab)
    EXPECT_EQ(window->DataTree()->Tree(TqlxDataTreeTab(tab))->palette().color(QPalette::Base), tools);

  QTreeWidget *data = window->DataTree()->Tree(dtTabData);
  Select({&orders});
  window->RefreshControls();
  ASSERT_TRUE(data->currentItem());
  EXPECT_EQ(data->currentItem()->text(0), "Orders");
  EXPECT_TRUE(data->currentItem()->isSelected());
  Select({report.FindObject("Cust")});
  window->RefreshControls();
  EXPECT_TRUE(data->selectedItems().isEmpty());

  // The position: tab and top item, back after another tab was shown.
  window->DataTree()->SetTab(dtTabFunctions);
  // Expanding gives the tree more rows, so that it can scroll far enough for position 3 to be at
  // the top.
  window->DataTree()->Tree(dtTabFunctions)->expandAll();
  window->DataTree()->SetLastPosition(dtTabFunctions, 3);
  const auto [tab, top] = window->DataTree()->GetLastPosition();
  EXPECT_EQ(tab, int(dtTabFunctions));
  EXPECT_EQ(top, 3);
  window->DataTree()->SetTab(dtTabData);
  window->DataTree()->SetLastPosition(tab, top);
  EXPECT_EQ(window->DataTree()->GetLastPosition(), std::make_pair(tab, top));

  // Hosted in another window's panel and given back.
  QWidget host;
  new QVBoxLayout(&host);
  window->DataTree()->SetHost(&host);
  EXPECT_TRUE(host.isAncestorOf(data));
  // The contents must be taken back before host is destroyed at the end of the test, since a
  // QWidget deletes its children with it.
  window->DataTree()->SetHost(nullptr);
  EXPECT_TRUE(window->DataTree()->isAncestorOf(data));
}

} // namespace
