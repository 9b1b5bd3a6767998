// The cross-tab editor on a data-set cross-tab: fields dragged into rows,
// columns and cells go into the object at once with their captions, a style
// colours the memos, a switch sets its property, and Cancel puts everything
// back as it was.
#include "designer/fake_designer.h"
#include "objects/cross/cross_view.h"
#include "objects_ui/cross/cross_editor.h"
#include "objects_ui/cross/cross_editor_form.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/streams.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using qlx::designer::TqlxCrossEditorModel;
using qlx::objects_ui::TCrossLevelList;
using qlx::objects_ui::TqlxCrossEditorForm;

struct CrossEditorFixture : testing::Test {
  TScopedHeadlessUI ui;
  TqlxReport report;
  TqlxUserDataSet sales{nullptr};
  TqlxDBCrossView *cross = nullptr;
  qlx::test::TFakeDesigner designer{nullptr};

  void SetUp() override {
    sales.SetUserName("Sales");
    for (const char *field : {"Year", "Month", "Region", "Amount"})
      sales.Fields()->Add(field);
    report.DataSets().AddDataSet(&sales);
    auto *page = new TqlxReportPage(&report);
    page->SetName("Page1");
    auto *band = new TqlxMasterData(page);
    band->SetName("MasterData1");
    cross = new TqlxDBCrossView(band);
    cross->SetName("DBCross1");
    designer.Setup(&report, false);
  }
  // The object as stored: its fields, switches and the memos' document.
  std::string Stored() {
    TMemoryStream memos;
    cross->WriteMemos(memos);
    return (cross->RowFields()->Text() + "|" + cross->ColumnFields()->Text() + "|" + cross->CellFields()->Text() +
            "|" + QString::number(cross->ShowTitle()))
               .toStdString() +
           memos.TakeBytes();
  }
  bool EditWith(const std::function<void(TqlxCrossEditorForm &)> &answer) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto *dialog = dynamic_cast<TqlxCrossEditorForm *>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      seen = true;
      answer(*dialog);
    });
    TqlxCrossEditor editor(cross, &designer, nullptr);
    EXPECT_TRUE(editor.HasEditor());
    const bool changed = editor.Edit();
    EXPECT_TRUE(seen);
    return changed;
  }
  static TCrossLevelList &List(TqlxCrossEditorForm &form, const char *name) {
    return *dynamic_cast<TCrossLevelList *>(form.findChild<QListWidget *>(name));
  }
  // Drags item `row` of the list named from onto the end of the list named to.
  static void Drag(TqlxCrossEditorForm &form, const char *from, int row, const char *to) {
    List(form, from).setCurrentRow(row);
    form.Drop(List(form, from), List(form, to), -1);
  }
};

TEST_F(CrossEditorFixture, DraggedFieldsGoIntoTheObjectAndCancelPutsItBack) {
  const std::string before = Stored();
  EXPECT_FALSE(EditWith([&](TqlxCrossEditorForm &form) {
    EXPECT_EQ(form.findChild<QComboBox *>("DatasetCB")->currentText(), "Sales");
    EXPECT_EQ(List(form, "FieldsLB").count(), 4);
    Drag(form, "FieldsLB", 2, "RowsLB");    // Region
    Drag(form, "FieldsLB", 0, "ColumnsLB"); // Year
    Drag(form, "FieldsLB", 1, "ColumnsLB"); // Month
    Drag(form, "FieldsLB", 3, "CellsLB");   // Amount
    EXPECT_EQ(cross->ColumnFields()->CommaText(), "Year,Month");
    EXPECT_EQ(cross->RowLevels(), 1);
    EXPECT_EQ(CrossMemoAt(cross->CornerMemos(), 1)->Text().trimmed().toStdString(), "Year, Month");
    EXPECT_EQ(CrossMemoAt(cross->CornerMemos(), 0)->Text().trimmed().toStdString(), "Amount");
    // A row item dropped back on the field list leaves the rows.
    Drag(form, "RowsLB", 0, "FieldsLB");
    EXPECT_EQ(cross->RowLevels(), 0);
    EXPECT_EQ(List(form, "FieldsLB").count(), 4);
    form.ApplyStyleNamed("Orange");
    EXPECT_EQ(CrossMemoAt(cross->CellMemos(), 0)->Color(), TColor(10218495));
    form.findChild<QCheckBox *>("TitleCB")->setChecked(!cross->ShowTitle());
    EXPECT_TRUE(form.grab().save(qlx::test::ArtifactPath("cross_editor.png")));
    form.reject();
  }));
  EXPECT_EQ(Stored(), before);

  EXPECT_TRUE(EditWith([&](TqlxCrossEditorForm &form) {
    Drag(form, "FieldsLB", 0, "RowsLB");
    Drag(form, "FieldsLB", 0, "RowsLB");
    form.findChild<QCheckBox *>("TitleCB")->setChecked(false);
    form.accept();
  }));
  EXPECT_EQ(cross->RowFields()->CommaText(), "Year,Year") << "a field dragged twice gives two levels";
  EXPECT_FALSE(cross->ShowTitle());
}

// The sort and function menus open from the arrow box of an item, show the
// level's current choice checked, and the chosen entry goes into the object.
TEST_F(CrossEditorFixture, ArrowBoxesOpenTheSortAndFunctionMenus) {
  EXPECT_TRUE(EditWith([&](TqlxCrossEditorForm &form) {
    Drag(form, "FieldsLB", 2, "RowsLB");  // Region
    Drag(form, "FieldsLB", 3, "CellsLB"); // Amount
    struct {
      const char *list, *menu;
      int current, chosen;
    } cases[] = {{"RowsLB", "SortPopup", csoAscending, csoDescending}, {"CellsLB", "FuncPopup", cfSum, cfMax}};
    for (const auto &c : cases) {
      bool answered = false;
      QTimer::singleShot(0, [&] {
        auto *menu = dynamic_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << c.menu;
        EXPECT_EQ(menu->objectName(), c.menu);
        const QList<QAction *> items = menu->actions();
        ASSERT_GT(items.size(), c.chosen);
        EXPECT_TRUE(items[c.current]->isChecked()) << c.menu;
        menu->setActiveAction(items[c.chosen]);
        QTest::keyClick(menu, Qt::Key_Return);
        answered = true;
      });
      TCrossLevelList &list = List(form, c.list);
      const QPoint arrow(190, list.visualItemRect(list.item(0)).center().y());
      QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, arrow);
      EXPECT_TRUE(answered) << c.menu;
    }
    form.accept();
  }));
  EXPECT_EQ(cross->RowSort(0), csoDescending);
  EXPECT_EQ(cross->CellFunctions(0), cfMax);
}

// A field name too long for its room in a level list ends in an ellipsis a
// little before the subtotal box, instead of running under it.
TEST_F(CrossEditorFixture, ALongFieldNameEndsBeforeTheSubtotalBox) {
  const QString wide(40, QChar('W')); // wide letters leave no gap to hide a cut
  sales.Fields()->Add(wide);
  EXPECT_TRUE(EditWith([&](TqlxCrossEditorForm &form) {
    Drag(form, "FieldsLB", 4, "RowsLB");
    Drag(form, "FieldsLB", 0, "RowsLB");
    Drag(form, "FieldsLB", 4, "CellsLB");
    EXPECT_TRUE(form.grab().save(qlx::test::ArtifactPath("cross_editor_long_name.png")));
    const TqlxCrossEditorModel::TLevelColumns &at = form.Model().Columns();
    for (const char *name : {"RowsLB", "CellsLB"}) {
      TCrossLevelList &list = List(form, name);
      list.setCurrentRow(-1);
      ASSERT_EQ(list.item(0)->text(), wide) << "the item keeps the whole name";
      const QRect item = list.visualItemRect(list.item(0));
      const QImage painted = list.viewport()->grab().toImage();
      const auto darkBetween = [&](int from, int to) {
        for (int x = item.left() + from; x < item.left() + to; ++x)
          for (int y = item.top(); y <= item.bottom(); ++y)
            if (qGray(painted.pixel(x, y)) < 128)
              return true;
        return false;
      };
      EXPECT_TRUE(darkBetween(2, at.TextRoom() + 2)) << name << ": the name is shown";
      EXPECT_TRUE(darkBetween(at.TextRoom() - 10, at.TextRoom() + 2)) << name << ": up to its ellipsis";
      EXPECT_FALSE(darkBetween(at.TextRoom() + 2, at.SubtotalBox)) << name << ": not up to the box";
    }
    form.accept();
  }));
  EXPECT_EQ(cross->RowFields()->Strings(0), wide);
}

// With a large font "Subtotal" is read whole before the arrow box, which is
// drawn where a click opens the sort menu.
TEST_F(CrossEditorFixture, ALargeFontKeepsSubtotalWholeAndTheArrowWhereItIsClicked) {
  const QFont before = QApplication::font();
  QFont large = before;
  large.setPixelSize(20);
  QApplication::setFont(large);
  EXPECT_TRUE(EditWith([&](TqlxCrossEditorForm &form) {
    Drag(form, "FieldsLB", 0, "RowsLB"); // Year
    Drag(form, "FieldsLB", 1, "RowsLB"); // Month
    TCrossLevelList &rows = List(form, "RowsLB");
    const TqlxCrossEditorModel::TLevelColumns &at = form.Model().Columns();
    const int caption = rows.fontMetrics().horizontalAdvance("Subtotal");
    EXPECT_GT(caption, 50) << "the font is large enough to matter";
    EXPECT_LE(at.SubtotalCaption() + caption, at.ArrowBox);
    EXPECT_GE(rows.minimumWidth(), at.Setting() + 60);
    EXPECT_TRUE(form.grab().save(qlx::test::ArtifactPath("cross_editor_large_font.png")));
    // The arrow is painted where the model puts it: its frame's dark left edge.
    const QRect item = rows.visualItemRect(rows.item(0));
    const QImage painted = rows.viewport()->grab().toImage();
    const int middle = item.center().y();
    EXPECT_LT(qGray(painted.pixel(item.left() + at.ArrowBox, middle)), 128);
    EXPECT_GT(qGray(painted.pixel(item.left() + at.ArrowBox - 2, middle)), 128);
    bool opened = false;
    QTimer::singleShot(0, [&] {
      auto *menu = dynamic_cast<QMenu *>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      EXPECT_EQ(menu->objectName(), "SortPopup");
      opened = true;
      menu->close();
    });
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, QPoint(item.left() + at.ArrowBox + 5, middle));
    EXPECT_TRUE(opened);
    form.accept();
  }));
  QApplication::setFont(before);
}

} // namespace
