// The new-item dialog's model: its lists, and what its choice runs once the
// dialog has closed (wizards, templates copied or inherited, failures).
#include "designer/commands/report_commands.h"
#include "designer/fake_designer.h"
#include "designer/settings/designer_component.h"
#include "designer/wizards/new_item.h"
#include "designer/wizards/sample_customers.h"
#include "designer/wizards/std_wizard_model.h"
#include "designer/wizards/std_wizards.h"
#include "platform/graphics/bitmap.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/report_page.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using qlx::test::TFakeDesigner;

// Remembers the data sets the data tree was last built from.
class TTreeDesigner : public TFakeDesigner {
public:
  using TFakeDesigner::TFakeDesigner;
  // User names in the report's order as of the latest refresh. Each refresh clears the list first,
  // so a test sees one whole build and not the sum of several.
  QStringList dataTree;
  void RefreshDataTree() override {
    dataTree.clear();
    for (int i = 0; i < Report()->DataSets().Count(); ++i)
      dataTree << Report()->DataSets().Items(i)->DataSet()->UserName();
  }
};

// The members are built in the order they stand and destroyed in reverse. So commands, which is
// given a reference to designer, is made after it, and the report outlives the designer that shows
// it.
struct NewItem : testing::Test {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;
  TqlxDesigner component{nullptr};
  TqlxReport report;
  TTreeDesigner designer{nullptr};
  TqlxReportCommands commands{designer};
  // Read while the fixture is constructed, before SetUp changes the current folder, so that
  // TearDown can go back to it.
  QString previousFolder = QDir::currentPath();

  // Leaves three templates for the list: a.qx3 at index 0, b.QX3 with the same content at 1 and
  // the damaged d.qx3 at 2. The tests below choose them by these indexes.
  void SetUp() override {
    // The templates lie in the program's folder, where relative parents start.
    QDir::setCurrent(dir.Path());
    // The template has one report page with a single title band and no data page. Tests rely on
    // both facts: the page name shows which content was loaded, and the one band shows that
    // nothing else is left on the page.
    TqlxReport templ;
    auto *page = new TqlxReportPage(&templ);
    page->SetName("FromTemplate");
    new TqlxReportTitle(page);
    templ.SaveToFile(dir.File("a.qx3"));
    // The upper-case extension checks that templates are found whatever the case of their
    // extension.
    templ.SaveToFile(dir.File("b.QX3"));
    qlx::test::WriteFile(dir.File("c.txt"), "no template");
    // Cut off in the middle of a tag. It is still listed, because only loading it shows the
    // damage.
    qlx::test::WriteFile(dir.File("d.qx3"), "<TqlxReport><Cut");
    designer.Setup(&report, false);
    designer.LoadReportIntoDesigner();
    // The name gives the tests something to watch: a run that starts a new report empties it, and
    // a run that does nothing leaves it.
    report.SetFileName(dir.File("mine.qx3"));
  }
  // The current folder belongs to the whole process, so without this later tests would run in this
  // test's scratch folder.
  void TearDown() override { QDir::setCurrent(previousFolder); }
  // Builds a new model on each call, as each opening of the dialog would. The choice passed to Run
  // holds whether a template is meant, its index in that list and whether to inherit it: {true, 0,
  // true} inherits a.qx3, while {false, 1} runs the second registered wizard.
  TqlxNewItems Items(TqlxWizardCollection &registry = WizardRegistry()) {
    return TqlxNewItems(designer, registry, {}, dir.Path());
  }
  // The data page is counted too. It comes first, which is why the tests find the report page at
  // Pages(1).
  QStringList PageNames() {
    QStringList names;
    for (TqlxComponent *page : report.Objects())
      names << page->Name();
    return names;
  }
};

// Uses a registry of its own, so the positions and icon indexes do not depend on what is
// registered at start-up.
TEST_F(NewItem, ListsWizardsInRegistryOrderAndTheFoldersTemplates) {
  TqlxWizardCollection registry;
  registry.RegisterWizard(&TqlxDMPEmptyWizard::StaticClassInfo(), 0);
  registry.RegisterWizard(&TqlxStdWizard::StaticClassInfo(), -1);
  TBitmap bitmap;
  // Only this item has a bitmap and the icon index -1, so it alone needs an image added. The other
  // keeps its registered index 0.
  registry.GetItem(1).Bitmap = &bitmap;
  int added = 0;
  // Gives 6 for the first image and would give 7 for a second, so the index shows which call it
  // came from.
  auto addImage = [&](TBitmap *) { return 6 + added++; };
  TqlxNewItems items(designer, registry, addImage, dir.Path());
  ASSERT_EQ(items.Items().size(), 2u);
  EXPECT_EQ(items.Items()[0].Hint, "Dot-Matrix Report");
  EXPECT_EQ(items.Items()[0].ImageIndex, 0);
  EXPECT_EQ(items.Items()[1].Hint, "Standard Report Wizard");
  EXPECT_EQ(items.Items()[1].ImageIndex, 6);
  // A second model over the same registry adds no image again: the count stays at 1.
  TqlxNewItems(designer, registry, addImage, dir.Path());
  EXPECT_EQ(added, 1);
  // The text file is left out, and the damaged template is in.
  EXPECT_EQ(items.TemplateFiles(), QStringList({dir.File("a.qx3"), dir.File("b.QX3"), dir.File("d.qx3")}));

  // The start-up registrations, in the order the new-item list shows them.
  QStringList hints;
  // The model gets a name so that it lives as long as the loop. A temporary in the range
  // expression could be destroyed before the first pass.
  const TqlxNewItems registered = Items();
  for (const TqlxWizardButton &item : registered.Items())
    hints << item.Hint;
  // Only the first four are compared, as further wizards may be registered after them. Their
  // positions are the indexes the other tests pass to Run: 1 is the empty standard report and 3
  // the empty dot-matrix one.
  EXPECT_EQ(hints.mid(0, 4), QStringList({"Standard Report Wizard", "Standard Report", "Dot-Matrix Report Wizard",
                                          "Dot-Matrix Report"}));
}

TEST_F(NewItem, NoChoiceOrACancelledSaveDoesNothing) {
  const int undo = designer.UndoBuffer().UndoCount();
  // Index -1 stands for no selection, and 7 in the next line lies past the three templates.
  // Neither may ask a question or touch the report.
  Items().Run(commands, {false, -1});
  Items().Run(commands, {true, 7});
  // Marking the report modified brings up the save question and also records one undo step, which
  // is the + 1 expected below.
  designer.SetModified(true);
  ui->messageAnswers = {IDCANCEL};
  Items().Run(commands, {false, 1});
  // The single message is the save question of the last run, so the first two runs asked nothing.
  EXPECT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(report.FileName(), dir.File("mine.qx3"));
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), undo + 1);
  EXPECT_EQ(report.Pages(1)->Name(), "Page1");
  EXPECT_EQ(PageNames(), QStringList({"Data", "Page1"}));
}

TEST_F(NewItem, TemplatesAreCopiedOrInheritedIntoAnUnnamedReport) {
  // Copies b.QX3. The result has a data page although the template file holds none, and the undo
  // history starts over with one step.
  Items().Run(commands, {true, 1, false});
  EXPECT_EQ(PageNames(), QStringList({"Data", "FromTemplate"}));
  EXPECT_EQ(report.FileName(), "");
  EXPECT_EQ(report.ParentReport(), "");
  EXPECT_FALSE(designer.Modified());
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), 1);

  Items().Run(commands, {true, 0, true});
  // The parent is kept as a bare file name without its folder, which is found because SetUp made
  // the scratch folder the current one.
  EXPECT_EQ(report.ParentReport(), "a.qx3");
  EXPECT_EQ(PageNames(), QStringList({"Data", "FromTemplate"}));
  EXPECT_TRUE(report.Pages(1)->IsAncestor());
  EXPECT_EQ(report.FileName(), "");
  const QString saved = dir.File("child.qx3");
  report.SaveToFile(saved);
  // Reads the attribute from the root element of the saved file, if the tool is installed. The
  // line break in the expected text is added by xmllint.
  if (qlx::test::HaveTool("xmllint")) {
    EXPECT_EQ(qlx::test::RunTool("xmllint", {"--xpath", "string(/*/@ParentReport)", saved}).out, "a.qx3\n");
  }
  EXPECT_TRUE(ui->messages.empty());
}

TEST_F(NewItem, AReportThatInheritsStartsAnewWithoutItsParentsObjects) {
  struct Case {
    const char *what;
    TqlxNewItemChoice choice;
    QStringList pages;
    QString parent;
  } cases[] = {
      {"empty standard report", {false, 1}, {"Data", "Page1"}, ""},
      {"empty dot-matrix report", {false, 3}, {"Data", "Page1"}, ""},
      {"template copied", {true, 1, false}, {"Data", "FromTemplate"}, ""},
      {"template inherited", {true, 1, true}, {"Data", "FromTemplate"}, "b.QX3"},
  };
  for (const Case &c : cases) {
    // Every case starts from an inherited report, so objects of a.qx3 that outlive the second run
    // would show up in the checks.
    Items().Run(commands, {true, 0, true}); // now a child of a.qx3
    ASSERT_TRUE(report.Pages(1)->IsAncestor()) << c.what;
    ui->messages.clear();
    ui->messageAnswers = {IDNO};
    Items().Run(commands, c.choice);
    EXPECT_EQ(PageNames(), c.pages) << c.what;
    EXPECT_EQ(report.ParentReport(), c.parent) << c.what;
    EXPECT_EQ(report.Pages(1)->IsAncestor(), !c.parent.isEmpty()) << c.what;
    // An empty report has no band and a template brings its one title. A title left from the
    // former parent would raise either count.
    EXPECT_EQ(report.Pages(1)->Objects().size(), c.pages[1] == "Page1" ? 0u : 1u) << c.what;
    EXPECT_TRUE(designer.Page() != nullptr) << c.what;
    for (const auto &message : ui->messages)
      EXPECT_TRUE(message.text.startsWith("Save changes")) << c.what << ": " << message.text.toStdString();
  }
}

TEST_F(NewItem, ATemplateThatFailsLeavesAnEmptyUnnamedReport) {
  for (bool inherit : {false, true}) {
    ui->messages.clear();
    // Index 2 is the cut-off d.qx3. Copying and inheriting it must end the same way, with one
    // message and an empty report.
    Items().Run(commands, {true, 2, inherit});
    EXPECT_EQ(PageNames(), QStringList({"Data", "Page1"})) << inherit;
    EXPECT_EQ(report.FileName(), "");
    EXPECT_EQ(report.ParentReport(), "");
    EXPECT_EQ(designer.UndoBuffer().UndoCount(), 1);
    ASSERT_EQ(ui->messages.size(), 1u) << inherit;
    EXPECT_TRUE(ui->messages[0].text.startsWith("Couldn't load file\n")) << ui->messages[0].text.toStdString();
    EXPECT_TRUE(ui->messages[0].text.contains("Invalid file format"))
        << ui->messages[0].text.toStdString();
  }
}

TEST_F(NewItem, EmptyReportWizardsStartAnUnnamedStandardOrDotMatrixReport) {
  component.SetDefaultLeftMargin(25);
  // The dot-matrix report comes first, so the second run also has to switch the report back to
  // standard. It leaves a standard page for the margin check after the loop.
  for (int item : {3, 1}) {
    report.SetFileName(dir.File("mine.qx3"));
    ui->messageAnswers = {IDNO}; // the second run is asked to save the first's report
    Items().Run(commands, {false, item});
    EXPECT_EQ(PageNames(), QStringList({"Data", "Page1"}));
    EXPECT_EQ(report.FileName(), "");
    EXPECT_EQ(report.DotMatrixReport(), item == 3);
    EXPECT_EQ(dynamic_cast<TqlxDMPPage *>(report.Pages(1)) != nullptr, item == 3);
    EXPECT_TRUE(report.Pages(1)->Objects().empty());
    EXPECT_TRUE(designer.Modified());
  }
  EXPECT_EQ(dynamic_cast<TqlxReportPage *>(report.Pages(1))->LeftMargin(), 25);
}

TEST_F(NewItem, TheWizardBuildsOnFinishOnlyAndOneUndoTakesItBack) {
  qlx::test::TSampleCustomers sample;
  // Captured by reference, so changing it later changes the answer of the dialog already
  // installed.
  bool finish = false;
  int shown = 0;
  SetStdWizardDialog([&](TqlxStdWizardModel &model, TqlxDesignerController &) {
    ++shown;
    // The report is untouched while the wizard is open.
    EXPECT_EQ(report.FileName(), dir.File("mine.qx3"));
    // Fields are chosen in the cancelled run too, which shows that choices in the model alone do
    // not reach the report.
    model.AddAllFields();
    return finish;
  });
  const int undo = designer.UndoBuffer().UndoCount();
  Items().Run(commands, {false, 0});
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(report.FileName(), dir.File("mine.qx3"));
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), undo);
  EXPECT_FALSE(designer.Modified());
  EXPECT_EQ(PageNames(), QStringList({"Data", "Page1"}));
  EXPECT_TRUE(report.Pages(1)->Objects().empty());

  finish = true;
  Items().Run(commands, {false, 0});
  // The installed function refers to locals of this test, so it is taken out before they go out of
  // scope.
  SetStdWizardDialog({});
  EXPECT_EQ(report.FileName(), "");
  EXPECT_TRUE(designer.Modified());
  EXPECT_EQ(report.DataSets().Count(), 1);
  EXPECT_EQ(designer.TabTexts().size(), 3);
  ASSERT_FALSE(report.Pages(1)->Objects().empty());
  // A single step takes back the bands and the data set list together.
  designer.Undo();
  EXPECT_TRUE(report.Pages(1)->Objects().empty());
  EXPECT_EQ(report.DataSets().Count(), 0);
}

} // namespace

namespace {

// Stands in for the database components' table wizard: it adds the zones
// table to the report's data sets.
class TTableWizard : public TqlxCustomWizard {
  QLX_CLASS_INFO(TTableWizard)
public:
  using TqlxCustomWizard::TqlxCustomWizard;
  // Static because the model is given only a class name and creates the wizard itself, so the test
  // has no instance to set up. Null plays a cancelled wizard.
  static inline TqlxDataSet *adds = nullptr;
  bool Execute() override {
    // The report's list must be empty while the wizard runs, so that whatever is in it afterwards
    // is what the wizard added.
    EXPECT_EQ(Report()->DataSets().Count(), 0);
    if (adds)
      Report()->DataSets().AddDataSet(adds);
    // As the real one, it shows the report again with what it made.
    Designer()->RefreshDataTree();
    return adds != nullptr;
  }
};

} // namespace

// Registers under the name the model looks for and not under the C++ name of the class.
const TClassInfo &TTableWizard::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TTableWizard, TqlxCustomWizard>("TqlxDBTableWizard");
  return info;
}

namespace {

TEST_F(NewItem, TheTableWizardOfTheDataStepChoosesWhatItAdded) {
  qlx::test::TSampleCustomers sample;
  report.DataSets().AddDataSet(sample.customers.get());
  TqlxStdWizardModel model(report, false, dir.Path());
  // The add-on objects' own database wizards stand aside for the test's.
  std::vector<std::pair<const TClassInfo *, int>> realWizards;
  // Runs backwards because unregistering shortens the registry; going forwards would skip the item
  // after each one removed.
  for (int i = WizardRegistry().Count() - 1; i >= 0; --i)
    if (const TqlxWizardItem &item = WizardRegistry().GetItem(i);
        item.WizardClass && item.WizardClass->ClassName().startsWith("TqlxDB")) {
      // Class and icon index are copied before the item is unregistered, since the reference may
      // not be valid afterwards.
      realWizards.emplace_back(item.WizardClass, item.IconIndex);
      WizardRegistry().UnregisterWizard(item.WizardClass);
    }
  EXPECT_FALSE(TqlxStdWizardModel::DatabaseWizardRegistered("TqlxDBTableWizard"));
  EXPECT_FALSE(model.RunDatabaseWizard(designer, "TqlxDBTableWizard"));
  WizardRegistry().RegisterWizard(&TTableWizard::StaticClassInfo(), 3);
  EXPECT_TRUE(TqlxStdWizardModel::DatabaseWizardRegistered("TqlxDBTableWizard"));
  EXPECT_FALSE(TqlxStdWizardModel::DatabaseWizardRegistered("TqlxDBQueryWizard"));
  const int undo = designer.UndoBuffer().UndoCount();
  // The first pass is the cancelled wizard and the second adds the zones table. The casts give
  // both list elements the same type.
  for (TqlxDataSet *adds : {static_cast<TqlxDataSet *>(nullptr), static_cast<TqlxDataSet *>(sample.zones.get())}) {
    TTableWizard::adds = adds;
    EXPECT_EQ(model.RunDatabaseWizard(designer, "TqlxDBTableWizard"), adds != nullptr);
    EXPECT_EQ(model.DataSetNames()[model.DataSetIndex()], adds ? "Zones" : "Customers");
    // After either pass the report holds only its own data set. The added one can be chosen in the
    // model without having joined the report.
    ASSERT_EQ(report.DataSets().Count(), 1);
    EXPECT_EQ(report.DataSets().Items(0)->DataSet(), sample.customers.get());
    // The data tree shows the report's own list again, not the wizard's.
    EXPECT_EQ(designer.dataTree, QStringList({"Customers"}));
  }
  EXPECT_EQ(model.AvailableFields(), QStringList({"Zone"}));
  // The two runs together record one step.
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), undo + 1);
  // The step recorded holds the report's own list: a later change taken back
  // returns to it, not to the list emptied while the wizard ran.
  new TqlxReportTitle(report.Pages(1));
  // Records a second step, so the undo that follows returns to the one recorded around the wizard.
  designer.SetModified(true);
  designer.Undo();
  EXPECT_TRUE(report.Pages(1)->Objects().empty());
  ASSERT_EQ(report.DataSets().Count(), 1);
  EXPECT_EQ(report.DataSets().Items(0)->DataSet(), sample.customers.get());
  WizardRegistry().UnregisterWizard(&TTableWizard::StaticClassInfo());
  // The wizards were collected from last to first, so walking the list in reverse registers them
  // in their former order.
  for (auto it = realWizards.rbegin(); it != realWizards.rend(); ++it)
    WizardRegistry().RegisterWizard(it->first, it->second);
}

} // namespace
