// The group and data-band dialogs' decisions: what they show of a band, and
// what OK writes back (a group run over a packet by qx-report included).
#include "designer/dialogs/band_dialog_models.h"

#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "support/test_support.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks the models behind the group and data-band dialogs against a real report. The fixture
// lists two data sets and puts a group header and a data band on one page. Each test builds a
// model from a band, changes the model's public fields, and after Apply reads the band again,
// since the model writes nothing to it before that. The last two tests go further: they save the
// report through DumpLines, run the report driver on it and look for the printed rows in the dump.
struct BandDialogsFixture : testing::Test {
  TqlxReport report;
  TqlxUserDataSet orders{nullptr}, customers{nullptr};
  TqlxReportPage *page = nullptr;
  TqlxGroupHeader *group = nullptr;
  TqlxMasterData *data = nullptr;

  // Orders is added before Customers. An empty group condition opens on Orders, while the
  // data-band entries put Customers at index 1, so both tests lean on these names and this order.
  BandDialogsFixture() {
    orders.SetUserName("Orders");
    orders.Fields()->Add("Customer");
    orders.Fields()->Add("Amount");
    customers.SetUserName("Customers");
    customers.Fields()->Add("City");
    report.DataSets().AddDataSet(&orders);
    report.DataSets().AddDataSet(&customers);
    page = new TqlxReportPage(&report);
    page->SetName("Page1");
    group = new TqlxGroupHeader(page);
    group->SetName("GroupHeader1");
    data = new TqlxMasterData(page);
    data->SetName("MasterData1");
  }
};

TEST_F(BandDialogsFixture, AConditionShowsAsADataFieldOnlyWhenItNamesOne) {
  // Each row gives a condition and the four values the model must derive from it. In field mode
  // Expression stays empty, and in expression mode DataSet and Field do. The third row also shows
  // the name normalised: "orders" typed in lower case comes back as the listed "Orders".
  const struct {
    const char *condition;
    bool byField;
    const char *dataSet, *field, *expression;
  } cases[] = {
      {"", true, "Orders", "", ""},
      {"Orders.\"Customer\"", true, "Orders", "Customer", ""},
      // Typed as an expression, shown as the data field it names.
      {"orders.\"Amount\"", true, "Orders", "Amount", ""},
      {"Copy(Orders.\"Customer\", 1, 1)", false, "", "", "Copy(Orders.\"Customer\", 1, 1)"},
      {"Unknown.\"Customer\"", false, "", "", "Unknown.\"Customer\""},
      // A field reference inside a longer expression: the expression, kept whole.
      {"Orders.\"Amount\" + 1", false, "", "", "Orders.\"Amount\" + 1"},
      {"Orders.\"Customer\" + Orders.\"Amount\"", false, "", "", "Orders.\"Customer\" + Orders.\"Amount\""},
      {"[Year]", false, "", "", "[Year]"},
  };
  for (const auto &c : cases) {
    // One group serves all the rows, so the condition has to be set before the model is built from
    // it.
    group->SetCondition(c.condition);
    TqlxGroupEditorModel model(*group);
    EXPECT_EQ(model.ByField, c.byField) << c.condition;
    EXPECT_EQ(model.DataSet, c.dataSet) << c.condition;
    EXPECT_EQ(model.Field, c.field) << c.condition;
    EXPECT_EQ(model.Expression, c.expression) << c.condition;
  }
  // The group still holds "[Year]" from the last row, which shows that Fields answers for the name
  // passed in and not for the current condition. An unknown name gives an empty list.
  TqlxGroupEditorModel model(*group);
  EXPECT_EQ(model.Fields("Orders"), QStringList({"Customer", "Amount"}));
  EXPECT_TRUE(model.Fields("Nothing").isEmpty());
}

TEST_F(BandDialogsFixture, OkWritesTheConditionAndTheOutlineFollowsIt) {
  // The old outline text differs from the condition on purpose. Being non-empty, it ticks
  // ShowInOutline, and Apply must then replace it with the new condition rather than keep it.
  group->SetOutlineText("old");
  group->SetCondition("Orders.\"Customer\"");
  TqlxGroupEditorModel model(*group);
  EXPECT_TRUE(model.ShowInOutline);
  // DataSet keeps the "Orders" parsed from the condition, so changing the field alone makes Apply
  // write Orders."Amount".
  model.Field = "Amount";
  model.ResetPageNumbers = true;
  // An empty InputError means the input is acceptable. It is asked before Apply, the order in
  // which the dialog's OK has to work.
  ASSERT_EQ(model.InputError(), "");
  model.Apply();
  EXPECT_EQ(group->Condition(), "Orders.\"Amount\"");
  EXPECT_EQ(group->OutlineText(), "Orders.\"Amount\"");
  EXPECT_TRUE(group->ResetPageNumbers());

  // Built after the first Apply, this model starts in field mode on Orders."Amount". ByField is
  // switched off so that Expression becomes the condition, and clearing ShowInOutline empties the
  // outline text.
  TqlxGroupEditorModel second(*group);
  second.ByField = false;
  second.Expression = "[Year]";
  second.ShowInOutline = false;
  second.Apply();
  EXPECT_EQ(group->Condition(), "[Year]");
  EXPECT_EQ(group->OutlineText(), "");
}

TEST_F(BandDialogsFixture, ADataFieldWithoutDataSetOrFieldIsRefused) {
  group->SetCondition("Orders.\"Customer\"");
  // Either half missing is enough for a refusal, and the last pair shows that a blank counts as
  // missing. Every pair gets a fresh model, so no earlier edit can cause the error.
  for (const auto &[dataSet, field] : {std::pair{"", "Customer"}, std::pair{"Orders", ""}, std::pair{" ", " "}}) {
    TqlxGroupEditorModel model(*group);
    model.DataSet = dataSet;
    model.Field = field;
    EXPECT_NE(model.InputError(), "") << dataSet << "/" << field;
  }
  // The refusal is the dialog's: the band is untouched until Apply.
  EXPECT_EQ(group->Condition(), "Orders.\"Customer\"");
}

TEST_F(BandDialogsFixture, DataBandEntriesAndTheNumberOfRecords) {
  data->SetDataSet(&orders);
  TqlxDataBandEditorModel model(*data);
  // The placeholder and the fixture's two data sets make three entries. An ASSERT is used because
  // the lines below index into the list.
  ASSERT_GE(model.Entries().size(), 3u);
  EXPECT_EQ(model.Entries()[0].Caption, "[not assigned]");
  EXPECT_EQ(model.Entries()[0].DataSet, nullptr);
  EXPECT_EQ(model.Entries()[1].Caption, "Customers");
  // The bound data set is found through Selected and compared by pointer, so this check does not
  // depend on where Orders is sorted.
  EXPECT_EQ(model.Entries()[model.Selected].DataSet, &orders);

  // A number typed, then a data set chosen: the number goes back to 0.
  model.RowCount = 7;
  model.Choose(1);
  EXPECT_EQ(model.RowCount, 0);
  // The count is typed after the choice: choosing a data set resets it, as the step above shows.
  // Apply must then store both the missing data set and the 5.
  model.Choose(0);
  model.RowCount = 5;
  model.Apply();
  EXPECT_EQ(data->DataSet(), nullptr);
  EXPECT_EQ(data->RowCount(), 5);
}

// A band bound to a data set the report no longer lists shows no entry, and OK
// without a choice leaves it bound; choosing "[not assigned]" still unbinds it.
TEST_F(BandDialogsFixture, ABandsUnlistedDataSetIsKeptUnlessAnotherIsChosen) {
  // Never passed to AddDataSet, so the band points to a data set the report's list lacks. It is
  // destroyed before the fixture's band, and the last Apply has unbound it by then.
  TqlxUserDataSet unlisted{nullptr};
  unlisted.SetUserName("Dropped");
  data->SetDataSet(&unlisted);
  {
    // With Selected at -1, Apply has to leave the binding alone. Treating -1 like entry 0 would
    // unbind the band when the user merely pressed OK.
    TqlxDataBandEditorModel model(*data);
    EXPECT_EQ(model.Selected, -1);
    model.Apply();
    EXPECT_EQ(data->DataSet(), &unlisted);
  }
  TqlxDataBandEditorModel model(*data);
  model.Choose(0);
  model.Apply();
  EXPECT_EQ(data->DataSet(), nullptr);
}

// A band naming a data set the designer cannot find (the host attaches it when
// the report runs) keeps that name through OK without another choice.
TEST_F(BandDialogsFixture, ABandsUnresolvedDataSetNameIsKeptUnlessAnotherIsChosen) {
  // Neither listed data set has this name, so the band keeps a bare name with no object behind it.
  // Selected is -1 here too, and entry 0 must clear the name itself.
  data->SetDataSetName("Invoices");
  {
    TqlxDataBandEditorModel model(*data);
    EXPECT_EQ(model.Selected, -1);
    model.Apply();
    EXPECT_EQ(data->DataSetName(), "Invoices");
  }
  TqlxDataBandEditorModel model(*data);
  model.Choose(0);
  model.Apply();
  EXPECT_EQ(data->DataSetName(), "");
}

// Runs a template through qx-report with packets bound by name; the dump's lines.
QStringList DumpLines(TqlxReport &report, const QStringList &dataArguments) {
  // The template goes to a scratch file because the driver is a separate program that reads it
  // from disk.
  qlx::test::ScratchDir dir;
  report.SaveToFile(dir.File("band.qx3"));
  QStringList arguments{dir.File("band.qx3"), "--dump"};
  arguments << dataArguments;
  const auto result = qlx::test::RunTool(qlx::test::ReportDriverPath(), arguments);
  // EXPECT is needed here, as ASSERT works only in functions returning void. After a failure the
  // output is still split and returned, so the caller's own checks run as well.
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return QString::fromStdString(result.out).split('\n');
}

TEST_F(BandDialogsFixture, ABandWithoutDataSetPrintsItsNumberOfRecords) {
  auto *memo = new TqlxMemoView(data);
  memo->SetName("Row");
  memo->SetBounds(0, 0, 100, 18);
  memo->SetText("row [Line#]");
  data->SetBounds(0, 20, 700, 20);
  // The band is to be tested without a group, so the header is taken off its page and deleted. The
  // fixture's group pointer must not be used after this.
  group->SetParent(nullptr);
  delete group;
  // Bound first, so that choosing entry 0 below really removes a data set instead of confirming an
  // empty one.
  data->SetDataSet(&orders);
  TqlxDataBandEditorModel model(*data);
  model.Choose(0);
  model.RowCount = 5;
  model.Apply();
  // No packet is passed to the driver, so the template is saved with an empty data set list and
  // the rows come from RowCount alone.
  report.DataSets().Clear();
  int rows = 0;
  // Each line holding the memo's fixed text adds one, whatever number [Line#] printed after it.
  for (const QString &line : DumpLines(report, {}))
    rows += line.contains("row ");
  EXPECT_EQ(rows, 5);
}

TEST_F(BandDialogsFixture, AGroupMadeInTheDialogBreaksWhereTheFieldChanges) {
  qlx::test::ScratchDir dir;
  QFile packet(dir.File("items.xml"));
  ASSERT_TRUE(packet.open(QIODevice::WriteOnly));
  // The rows are already ordered by Kind: fruit twice, nut once, root twice. A group breaks where
  // the value changes, so three headings are expected for five rows.
  packet.write(R"(<?xml version="1.0" standalone="yes"?><DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="Kind" fieldtype="string" WIDTH="10"/><FIELD attrname="Item" fieldtype="string" WIDTH="10"/>
</FIELDS><PARAMS/></METADATA><ROWDATA><ROW Kind="fruit" Item="apple"/><ROW Kind="fruit" Item="pear"/>
<ROW Kind="nut" Item="almond"/><ROW Kind="root" Item="carrot"/><ROW Kind="root" Item="beet"/></ROWDATA></DATAPACKET>)");
  // Closed before the driver starts, so that buffered bytes have reached the file it reads.
  packet.close();
  TqlxUserDataSet items{nullptr};
  items.SetUserName("Items");
  items.Fields()->Add("Kind");
  items.Fields()->Add("Item");
  report.DataSets().AddDataSet(&items);
  group->SetBounds(0, 20, 700, 20);
  auto *heading = new TqlxMemoView(group);
  heading->SetName("Heading");
  heading->SetBounds(0, 0, 200, 18);
  heading->SetText("== [Items.\"Kind\"]");
  data->SetBounds(0, 60, 700, 20);
  data->SetDataSet(&items);
  auto *line = new TqlxMemoView(data);
  line->SetName("Line");
  line->SetBounds(0, 0, 200, 18);
  line->SetText("- [Items.\"Item\"]");

  // An empty condition opens the model in field mode, so setting DataSet and Field is enough to
  // make a condition.
  group->SetCondition("");
  TqlxGroupEditorModel model(*group);
  model.DataSet = "Items";
  model.Field = "Kind";
  ASSERT_EQ(model.InputError(), "");
  model.Apply();
  EXPECT_EQ(group->Condition(), "Items.\"Kind\"");
  // Orders and Customers get no packet in this run, so the list is rebuilt with Items alone. Its
  // user name must match the name before "=" in the --data argument.
  report.DataSets().Clear();
  report.DataSets().AddDataSet(&items);

  QStringList texts;
  // A line is kept from its mark onwards, then stripped of quotes, of the two characters backslash
  // and n, and of outer spaces. A dumped text ending in == fruit\n" thus becomes "== fruit", and
  // lines without a mark are dropped.
  for (const QString &dumped : DumpLines(report, {"--data", "Items=" + dir.File("items.xml")}))
    for (const char *mark : {"== ", "- "})
      if (const qsizetype at = dumped.indexOf(mark); at >= 0)
        texts << dumped.mid(at).remove('"').remove("\\n").trimmed();
  // The whole list is compared, so a heading that is repeated, missing or printed after its rows
  // fails the test.
  EXPECT_EQ(texts, QStringList({"== fruit", "- apple", "- pear", "== nut", "- almond", "== root", "- carrot",
                                "- beet"}));
}

} // namespace
