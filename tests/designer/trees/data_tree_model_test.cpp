// The data tree: data sets with their fields keep their collapsed state across
// rebuilds (by exact name), variables end with the system variables, functions
// come from the script's contents, classes list their members when opened,
// and every node inserts the text an expression needs.
#include "designer/trees/data_tree_model.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_lists.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/data/variables.h"
#include "report/document/report.h"

#include "report/objects/memo_view.h"

#include <gtest/gtest.h>

namespace {

struct DataTreeFixture : testing::Test {
  TqlxReport report;
  TqlxUserDataSet customers{nullptr}, oldCustomers{nullptr};
  TqlxDataTreeModel tree{&report};

  void SetUp() override {
    TqlxDataTreeModel::KeptCollapsedDataSets().clear();
    customers.SetUserName("Cust");
    customers.Fields()->Add("Name");
    customers.Fields()->Add("City");
    oldCustomers.SetUserName("OldCust");
    oldCustomers.Fields()->Add("Id");
    report.DataSets().AddDataSet(&oldCustomers);
    report.DataSets().AddDataSet(&customers);
  }
  void TearDown() override { TqlxDataTreeModel::KeptCollapsedDataSets().clear(); }
  int NodeOf(TqlxDataTreeTab tab, const QString &text) const {
    const auto &nodes = tree.Nodes(tab);
    for (int i = 0; i < int(nodes.size()); ++i)
      if (nodes[i].Text == text)
        return i;
    return -1;
  }
  bool Expanded(const QString &dataSet) const { return tree.Nodes(dtTabData)[NodeOf(dtTabData, dataSet)].Expanded; }
};

TEST_F(DataTreeFixture, ACollapsedDataSetStaysCollapsedAcrossRebuildsAndWindowsByItsExactName) {
  tree.UpdateTrees();
  EXPECT_TRUE(tree.NoDataText().isEmpty());
  ASSERT_GE(NodeOf(dtTabData, "OldCust"), 0);
  tree.SetExpanded(dtTabData, NodeOf(dtTabData, "OldCust"), false);
  tree.SortByName = true;
  tree.UpdateTrees();
  EXPECT_FALSE(Expanded("OldCust"));
  // "Cust" is part of "OldCust," but not a collapsed name itself.
  EXPECT_TRUE(Expanded("Cust"));
  // Sorted: Cust before OldCust, fields by name.
  EXPECT_LT(NodeOf(dtTabData, "Cust"), NodeOf(dtTabData, "OldCust"));
  EXPECT_EQ(tree.Nodes(dtTabData)[NodeOf(dtTabData, "Cust") + 1].Text, "City");
  // The next designer window's tree starts the same way.
  tree.KeepCollapsedDataSets();
  TqlxDataTreeModel next(&report);
  next.UpdateTrees();
  const auto &nodes = next.Nodes(dtTabData);
  for (const TqlxDataTreeNode &node : nodes) {
    if (node.Level == 1) {
      EXPECT_EQ(node.Expanded, node.Text != "OldCust") << node.Text.toStdString();
    }
  }
}

TEST_F(DataTreeFixture, InsertTextsOfFieldsVariablesAndFunctions) {
  report.Variables().SetVariables("Rate", Variant(2));
  tree.UpdateTrees();
  EXPECT_EQ(tree.InsertText(dtTabData, NodeOf(dtTabData, "Name")), "<Cust.\"Name\">");
  // Data sets and the root insert nothing.
  EXPECT_EQ(tree.InsertText(dtTabData, NodeOf(dtTabData, "Cust")), "");
  EXPECT_EQ(tree.InsertText(dtTabVariables, NodeOf(dtTabVariables, "Page#")), "<Page#>");
  EXPECT_EQ(tree.InsertText(dtTabVariables, NodeOf(dtTabVariables, "Rate")), "<Rate>");
  EXPECT_EQ(tree.Nodes(dtTabVariables).back().Text, "CopyName#");
  struct Case {
    const char *declaration, *inserted;
  };
  for (const Case c : {Case{"IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant", "IIF(,,)"},
                       {"Copy(S: String; Index, Count: Integer): String", "Copy(,,)"},
                       {"Date: TDateTime", "Date"},
                       {"Pi", "Pi"}})
    EXPECT_EQ(FunctionInsertText(c.declaration), c.inserted);
  // The drag carries data set and field besides the text.
  tree.InsertCaption = true;
  const TqlxDataTreePayload payload =
      TqlxDataTreePayload::Decode(tree.Payload(dtTabData, NodeOf(dtTabData, "City")).Encode());
  EXPECT_EQ(payload.DataSet, "Cust");
  EXPECT_EQ(payload.Field, "City");
  EXPECT_TRUE(payload.InsertField && payload.InsertCaption);
  EXPECT_TRUE(TqlxDataTreePayload::Decode("garbage").DataSet.isEmpty());
}

// Variables listed before the first category belong to none; they still run,
// so they show under the root, ahead of the categories.
TEST_F(DataTreeFixture, VariablesBeforeTheFirstCategoryHangUnderTheRoot) {
  for (const char *name : {"Rate", " Totals", "Sum"})
    report.Variables().SetVariables(name, Variant(QString()));
  tree.UpdateTrees();
  QStringList shape;
  for (const TqlxDataTreeNode &node : tree.Nodes(dtTabVariables))
    shape << QString::number(node.Level) + node.Text;
  EXPECT_EQ(shape.mid(0, 5), QStringList({"0Variables", "1Rate", "1Totals", "2Sum", "1System variables"}));
  EXPECT_EQ(tree.InsertText(dtTabVariables, NodeOf(dtTabVariables, "Rate")), "<Rate>");
}

// A category without variables is a leaf of the tree, but no value an
// expression could read: it inserts nothing, as a category with variables.
TEST_F(DataTreeFixture, ACategoryInsertsNothingEvenWithoutVariables) {
  for (const char *name : {" Empty", " Totals", "Sum"})
    report.Variables().SetVariables(name, Variant(QString()));
  tree.UpdateTrees();
  for (const char *category : {"Empty", "Totals", "System variables"})
    EXPECT_EQ(tree.InsertText(dtTabVariables, NodeOf(dtTabVariables, category)), "") << category;
  EXPECT_EQ(tree.InsertText(dtTabVariables, NodeOf(dtTabVariables, "Sum")), "<Sum>");
}

TEST_F(DataTreeFixture, FunctionsSkipHiddenOnesAndClassesListMembersWhenOpened) {
  ASSERT_TRUE(tree.SetTab(dtTabFunctions));
  const auto &functions = tree.Nodes(dtTabFunctions);
  ASSERT_GT(functions.size(), 3u);
  const int iif = [&] {
    for (int i = 0; i < int(functions.size()); ++i)
      if (functions[i].Text.startsWith("IIF("))
        return i;
    return -1;
  }();
  ASSERT_GE(iif, 0);
  EXPECT_EQ(tree.InsertText(dtTabFunctions, iif), "IIF(,,)");
  for (const TqlxDataTreeNode &node : functions)
    EXPECT_NE(node.Text.toLower(), "hidden");
  ASSERT_TRUE(tree.SetTab(dtTabClasses));
  const auto &classes = tree.Nodes(dtTabClasses);
  ASSERT_GT(classes.size(), 2u);
  EXPECT_EQ(classes[2].Text, "more...");
  const size_t before = classes.size();
  tree.SetExpanded(dtTabClasses, 1, true);
  EXPECT_NE(tree.Nodes(dtTabClasses)[2].Text, "more...");
  EXPECT_GE(tree.Nodes(dtTabClasses).size(), before);
  EXPECT_FALSE(tree.SetTab(4));
}

TEST_F(DataTreeFixture, ADataSetThatCannotListItsFieldsShowsWhy) {
  struct TFailingDataSet : TqlxUserDataSet {
    using TqlxUserDataSet::TqlxUserDataSet;
    void GetFieldList(TStrings &) override { throw Exception("no such table: orders"); }
  } failing{nullptr};
  failing.SetUserName("Orders");
  report.DataSets().AddDataSet(&failing);
  tree.UpdateTrees();
  const int node = NodeOf(dtTabData, "Orders");
  ASSERT_GE(node, 0);
  EXPECT_EQ(tree.Nodes(dtTabData)[node + 1].Text, "no such table: orders");
  // The message is no field: it inserts nothing, and the other data sets keep their fields.
  EXPECT_EQ(tree.InsertText(dtTabData, node + 1), "");
  EXPECT_EQ(tree.InsertText(dtTabData, NodeOf(dtTabData, "Name")), "<Cust.\"Name\">");
  EXPECT_TRUE(failing.ListedFieldNames().isEmpty());
  report.DataSets().Clear();
}

TEST_F(DataTreeFixture, WithoutDataSetsTheTreeExplainsHowToAddThem) {
  report.DataSets().Clear();
  tree.UpdateTrees();
  EXPECT_TRUE(tree.Nodes(dtTabData).empty());
  EXPECT_FALSE(tree.NoDataText().isEmpty());
}

} // namespace

namespace {

TEST_F(DataTreeFixture, TheDataSetSelectedAloneIsFoundAsItsFirstNode) {
  tree.UpdateTrees();
  TqlxMemoView memo(nullptr);
  struct Case {
    std::vector<TqlxComponent *> selection;
    int node;
  };
  for (const Case &c : {Case{{&customers}, NodeOf(dtTabData, "Cust")}, {{&oldCustomers}, NodeOf(dtTabData, "OldCust")},
                        {{&customers, &oldCustomers}, -1}, {{&memo}, -1}, {{}, -1}})
    EXPECT_EQ(tree.DataSetNode(c.selection), c.node);
  ASSERT_GE(NodeOf(dtTabData, "Cust"), 0);
  // A data set the tree does not show has no node.
  TqlxUserDataSet unlisted(nullptr);
  EXPECT_EQ(tree.DataSetNode({&unlisted}), -1);
}

} // namespace
