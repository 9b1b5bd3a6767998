// The report tree: every object under its parent in child order, the data
// page with its dialog components only, and a click that selects an object of
// another page by showing that page first.
#include "designer/trees/report_tree_model.h"

#include "designer/commands/report_commands.h"
#include "designer/new_report_fixture.h"
#include "report/data/data_set.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <gtest/gtest.h>

namespace {

struct ReportTreeFixture : qlx::test::NewReportFixture {
  TqlxReportTreeModel tree{designer};
  QStringList Captions() const {
    QStringList captions;
    for (const TqlxReportTreeNode &node : tree.Nodes())
      captions << QString(node.Level, ' ') + node.Caption;
    return captions;
  }
};

TEST_F(ReportTreeFixture, ListsTheReportInChildOrderWithTheDataPagesDialogComponentsOnly) {
  tree.Rebuild();
  const QStringList captions = Captions();
  ASSERT_GE(captions.size(), 6);
  EXPECT_EQ(captions.mid(0, 2), (QStringList{"Report", " Data"}));
  EXPECT_TRUE(captions.contains("  ReportTitle1"));
  EXPECT_TRUE(captions.contains("   Memo1"));
  EXPECT_EQ(tree.Nodes()[0].Image, 34);
  EXPECT_EQ(tree.Nodes()[1].Image, 37);
  EXPECT_EQ(tree.Nodes()[2].Image, 35);
  EXPECT_EQ(tree.Nodes()[3].Image, 40);
}

TEST_F(ReportTreeFixture, AClickOnAnObjectOfAnotherPageShowsThatPageWithTheObjectSelected) {
  TqlxReportCommands(designer).NewPage();
  auto *second = designer.Page();
  auto *memo = new TqlxMemoView(second);
  memo->SetName("OnPage2");
  designer.SelectTab(1);
  ASSERT_NE(designer.Page(), second);
  tree.Rebuild();
  const int node = int(Captions().indexOf("  OnPage2"));
  ASSERT_GE(node, 0);
  ASSERT_TRUE(tree.SelectNode(node));
  EXPECT_EQ(designer.Page(), second);
  EXPECT_EQ(designer.SelectedObjects(), std::vector<TqlxComponent *>{memo});
  EXPECT_EQ(tree.CurrentIndex(), node);
  // A node whose object is gone selects nothing.
  designer.SelectedObjects().clear();
  delete memo;
  designer.ReloadPageObjects();
  EXPECT_EQ(tree.ObjectOf(node), nullptr);
  EXPECT_FALSE(tree.SelectNode(node));
}

} // namespace
