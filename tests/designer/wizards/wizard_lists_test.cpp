// The report wizard's list moves and the steps they serve: what moves, what is
// selected after a move, and the groups starting over when the fields change.
#include "designer/wizards/std_wizard_model.h"
#include "designer/wizards/wizard_lists.h"
#include "designer/wizards/sample_customers.h"
#include "report/document/report.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace qlx::designer;

// MoveRows changes both lists in place and returns the row to select in the first one. In these
// cases that is the lowest row moved, held to the last row left: moving row 2 of A, B, C gives 1.
// It is -1 when nothing moved or nothing is left.
TEST(WizardLists, MovesAndTheSelectionAfterThem) {
  struct Case {
    const char *what;
    QStringList from, to;
    std::vector<int> rows;
    QStringList fromAfter, toAfter;
    int selected;
  } cases[] = {
      {"one from the middle", {"A", "B", "C"}, {"X"}, {1}, {"A", "C"}, {"X", "B"}, 1},
      {"rows in any order move in list order", {"A", "B", "C", "D"}, {}, {3, 0}, {"B", "C"}, {"A", "D"}, 0},
      {"the last one selects the new last", {"A", "B", "C"}, {}, {2}, {"A", "B"}, {"C"}, 1},
      {"all of them leave nothing to select", {"A", "B"}, {}, {0, 1}, {}, {"A", "B"}, -1},
      {"no row moves nothing", {"A"}, {}, {}, {"A"}, {}, -1},
      {"rows outside the list are ignored", {"A", "B"}, {}, {5, 1}, {"A"}, {"B"}, 0},
  };
  // Taken by non-const reference, because the call rewrites the case's own lists, which are then
  // compared.
  for (Case &c : cases) {
    EXPECT_EQ(MoveRows(c.from, c.to, c.rows), c.selected) << c.what;
    EXPECT_EQ(c.from, c.fromAfter) << c.what;
    EXPECT_EQ(c.to, c.toAfter) << c.what;
  }
}

// ExchangeRow swaps a row with its neighbour in the given direction and returns where the row now
// stands, or its old place if there is no neighbour. Each step works on the list the one before it
// left.
TEST(WizardLists, UpAndDownTakeTheSelectionAlong) {
  QStringList list{"A", "B", "C"};
  EXPECT_EQ(ExchangeRow(list, 2, -1), 1);
  EXPECT_EQ(list, QStringList({"A", "C", "B"}));
  EXPECT_EQ(ExchangeRow(list, 1, -1), 0);
  EXPECT_EQ(list, QStringList({"C", "A", "B"}));
  // No neighbour: nothing moves.
  EXPECT_EQ(ExchangeRow(list, 0, -1), 0);
  EXPECT_EQ(ExchangeRow(list, 2, 1), 2);
  EXPECT_EQ(list, QStringList({"C", "A", "B"}));
  EXPECT_EQ(ExchangeRow(list, 0, 1), 1);
  EXPECT_EQ(list, QStringList({"A", "C", "B"}));
}

TEST(WizardSteps, FieldsAndGroupsFollowTheDataSet) {
  qlx::test::TSampleCustomers sample;
  TqlxReport report;
  TqlxStdWizardModel model(report, false, sample.Folder());
  // The names come sorted although the zones table was set up first, and the user data set "Aaa"
  // is not offered.
  ASSERT_EQ(model.DataSetNames(), QStringList({"Customers", "Zones"}));
  EXPECT_EQ(model.DataSetIndex(), 0);
  const QStringList all{"CustNo", "Company", "City", "Phone"};
  EXPECT_EQ(model.AvailableFields(), all);

  // Rows 1 and 2 are Company and City. CustNo and Phone remain, and row 1, now Phone, is selected.
  EXPECT_EQ(model.AddFields({1, 2}), 1);
  EXPECT_EQ(model.SelectedFields(), QStringList({"Company", "City"}));
  EXPECT_EQ(model.AvailableFields(), QStringList({"CustNo", "Phone"}));
  EXPECT_EQ(model.GroupCandidates(), model.SelectedFields());
  // The index counts in the group candidates, not in the data set's fields: candidate 1 is City.
  EXPECT_EQ(model.AddGroup(1), 0);
  EXPECT_EQ(model.Groups(), QStringList({"City"}));
  EXPECT_EQ(model.GroupCandidates(), QStringList({"Company"}));
  // Any change of the chosen fields starts the groups over.
  EXPECT_EQ(model.MoveField(1, -1), 0);
  EXPECT_EQ(model.SelectedFields(), QStringList({"City", "Company"}));
  EXPECT_TRUE(model.Groups().isEmpty());
  EXPECT_EQ(model.GroupCandidates(), QStringList({"City", "Company"}));
  model.AddGroup(0);
  // Row 0 is City, which was just made a group. It goes back to the end of the available fields
  // and not to its old place.
  EXPECT_EQ(model.RemoveFields({0}), 0);
  EXPECT_TRUE(model.Groups().isEmpty());
  EXPECT_EQ(model.AvailableFields(), QStringList({"CustNo", "Phone", "City"}));

  // Add all takes the data set's order; Remove all gives every field back.
  model.AddAllFields();
  EXPECT_EQ(model.SelectedFields(), all);
  EXPECT_TRUE(model.AvailableFields().isEmpty());
  // A second click finds nothing left to add and must not enter the fields twice.
  model.AddAllFields();
  EXPECT_EQ(model.SelectedFields(), all);
  // Candidate 2 of the full list is City. After it is taken out, candidate 0 is still CustNo.
  model.AddGroup(2);
  model.AddGroup(0);
  EXPECT_EQ(model.Groups(), QStringList({"City", "CustNo"}));
  EXPECT_EQ(model.MoveGroup(1, -1), 0);
  EXPECT_EQ(model.Groups(), QStringList({"CustNo", "City"}));
  // CustNo leaves the groups and joins the end of the candidates, behind Phone.
  EXPECT_EQ(model.RemoveGroup(0), 0);
  EXPECT_EQ(model.GroupCandidates(), QStringList({"Company", "Phone", "CustNo"}));
  const TqlxStdWizardChoices choices = model.Choices();
  // The fields handed to the builder are the remaining candidates in their present order. City is
  // missing because it is printed as a group.
  EXPECT_EQ(choices.Fields, QStringList({"Company", "Phone", "CustNo"}));
  EXPECT_EQ(choices.Groups, QStringList({"City"}));
  EXPECT_EQ(choices.DataSet, sample.customers.get());
  ASSERT_NE(choices.Style, nullptr);
  EXPECT_EQ(choices.Style->Name(), "Quillax");

  model.RemoveAllFields();
  EXPECT_EQ(model.AvailableFields(), all);
  EXPECT_TRUE(model.SelectedFields().isEmpty());
  model.SelectDataSet(1);
  EXPECT_EQ(model.AvailableFields(), QStringList({"Zone"}));
  // With no data set selected there are no fields to offer, and the choices carry a null data set.
  model.SelectDataSet(-1);
  EXPECT_TRUE(model.AvailableFields().isEmpty());
  EXPECT_EQ(model.Choices().DataSet, nullptr);
}

// The groups start over only when the chosen fields really change, not on every click. Each case
// is a click that changes nothing.
TEST(WizardSteps, AClickThatMovesNoFieldKeepsTheGroups) {
  qlx::test::TSampleCustomers sample;
  const QStringList all{"CustNo", "Company", "City", "Phone"};
  struct Case {
    const char *what;
    std::function<void(TqlxStdWizardModel &)> click;
  } cases[] = {
      {"Add with nothing available", [](TqlxStdWizardModel &m) { m.AddFields({}); }},
      {"Remove with nothing selected", [](TqlxStdWizardModel &m) { m.RemoveFields({}); }},
      {"Add all with every field chosen", [](TqlxStdWizardModel &m) { m.AddAllFields(); }},
      {"Up on the first field", [](TqlxStdWizardModel &m) { m.MoveField(0, -1); }},
      {"Down on the last field", [](TqlxStdWizardModel &m) { m.MoveField(3, 1); }},
      {"Up with no field selected", [](TqlxStdWizardModel &m) { m.MoveField(-1, -1); }},
  };
  for (const Case &c : cases) {
    // A new report and model for each case, so one click cannot hide the effect of another.
    TqlxReport report;
    TqlxStdWizardModel model(report, false, sample.Folder());
    model.AddAllFields();
    // City becomes the group that has to survive the click. With four fields chosen, row 3 in the
    // cases above is the last.
    model.AddGroup(2);
    c.click(model);
    EXPECT_EQ(model.SelectedFields(), all) << c.what;
    EXPECT_EQ(model.Groups(), QStringList({"City"})) << c.what;
    EXPECT_EQ(model.GroupCandidates(), QStringList({"CustNo", "Company", "Phone"})) << c.what;
  }
}

} // namespace
