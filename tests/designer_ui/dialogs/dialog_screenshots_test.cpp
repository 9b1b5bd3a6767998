// The designer's editor dialogs as a person sees them, on the orders list
// template: each picture is kept beside the tests (tests/artifacts in the build
// folder) for whoever changes a dialog to look at.
#include "designer_ui/dialogs/expression_editor.h"
#include "designer_ui/dialogs/frame_editor.h"
#include "designer_ui/dialogs/memo_editor.h"
#include "designer_ui/controls/unicode_memo.h"
#include "report/objects/memo_view.h"
#include "designer_ui/dialogs/picture_editor.h"
#include "designer_ui/orders_window_fixture.h"
#include "designer_ui/trees/data_tree_form.h"

#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "support/test_support.h"

#include <QDir>
#include <QStatusBar>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

struct DialogScreenshots : qlx::test::OrdersWindowFixture {
  TqlxUserDataSet orders{nullptr};

  void BeforeDesigning() override {
    orders.SetUserName("Orders");
    for (const char *field : {"OrderNo", "Customer", "Amount", "Date"})
      orders.Fields()->Add(field);
    report.DataSets().AddDataSet(&orders);
  }
  // Shows the dialog, takes its picture and closes it.
  static void Keep(QDialog &dialog, const char *file) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.grab().save(qlx::test::ArtifactPath(file)));
    dialog.reject();
  }
};

TEST_F(DialogScreenshots, ExpressionEditor) {
  qlx::designer_ui::TqlxExprEditorForm dialog(&report, window);
  dialog.ExprMemo()->setPlainText("<Orders.\"Amount\"> * 1.25");
  Keep(dialog, "expression_editor.png");
  // The data set with its fields is what the picture shows above the box.
  EXPECT_EQ(dialog.DataTree()->Tree(dtTabData)->topLevelItem(0)->child(0)->text(0), "Orders");
}

TEST_F(DialogScreenshots, FrameEditor) {
  TqlxFrame frame;
  frame.SetTyp({ftLeft, ftBottom});
  frame.SetDropShadow(true);
  qlx::designer_ui::TqlxFrameEditorForm dialog(&report, frame, window);
  Keep(dialog, "frame_editor.png");
  EXPECT_TRUE(dialog.Button(feLeftLine)->isChecked());
  EXPECT_FALSE(dialog.Button(feTopLine)->isChecked());
}

TEST_F(DialogScreenshots, PictureEditor) {
  qlx::designer_ui::TqlxPictureEditorForm dialog(&report, window);
  dialog.Picture().LoadFromFile(qlx::test::FixturePath("designer/photo.jpg"));
  dialog.ShowPicture();
  Keep(dialog, "picture_editor.png");
  EXPECT_EQ(dialog.findChild<QStatusBar *>()->currentMessage(), "320 x 240");
}

TEST_F(DialogScreenshots, MemoEditor) {
  auto *memo = dynamic_cast<TqlxMemoView *>(report.FindObject("Cust"));
  ASSERT_TRUE(memo);
  memo->SetText("Customer: [Orders.\"Customer\"]\r\nTotal: [SUM(<Orders.\"Amount\">,MasterData1)]");
  qlx::designer_ui::TqlxMemoEditorForm dialog(form, *memo, window);
  Keep(dialog, "memo_editor.png");
  EXPECT_TRUE(dialog.Memo()->toPlainText().startsWith("Customer: "));
}

} // namespace
