// The designer's dialog commands with fake dialogs: a missing dialog or a
// restriction disables its command, an OK is one change of the report with
// its after-effects, Cancel changes nothing; Delete Guides, grouping and the
// help topic.
#include "designer/commands/dialog_commands.h"
#include "designer/commands/report_commands.h"
#include "designer/commands/report_data_choice.h"

#include "designer/fake_designer.h"
#include "designer/inspector/editor_dialogs.h"
#include "platform/graphics/graphics_objects.h"
#include "platform/rtl/settings_store.h"
#include "platform/rtl/string_lists.h"
#include "report/data/report_options.h"
#include "support/test_support.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/dialogs/dialog_page.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/objects/styles.h"

#include <gtest/gtest.h>

namespace {

// The tests run designer commands against a fake designer whose dialogs are small lambdas that
// note their name and give a preset answer. SetUp opens a fresh report, a test then replaces the
// dialogs or the selection it cares about, and Commands() builds the command object from what is
// set at that moment. CommandEnabled tells whether a command is offered, Run carries it out, and
// the tests then read the report, the undo buffer and the settings. The last tests work without a
// designer: they build a list of data set or connection choices, change its check marks and apply
// it to a report.
class TDialogsDesigner : public qlx::test::TFakeDesigner {
public:
  using TFakeDesigner::TFakeDesigner;
  int dataTreeRefreshed = 0;
  // Only counts the calls. Nothing here sets the count back, so a test that runs several commands
  // zeroes it before each one.
  void RefreshDataTree() override { ++dataTreeRefreshed; }
};

// Editor dialogs offering the memo dialog alone, installed while it lives.
struct TMemoDialogOnly : IqlxEditorDialogs {
  // This initializer runs before the constructor's body, so it holds the dialogs that were
  // installed before this object took their place. The destructor puts them back, which is why
  // such an object has to end before anything installed earlier does.
  IqlxEditorDialogs *installed = EditorDialogs();
  TMemoDialogOnly() { SetEditorDialogs(this); }
  ~TMemoDialogOnly() override { SetEditorDialogs(installed); }
  bool PickColor(TColor &) override { return false; }
  bool PickFont(TFont &) override { return false; }
  bool HasObjectDialog(TqlxObjectDialog dialog) const override { return dialog == odMemo; }
};

// Members are destroyed in reverse order, so the designer goes while the report it was set up with
// still exists. Keep the report declared before the designer.
struct DialogCommandsFixture : testing::Test {
  TScopedHeadlessUI ui;
  TqlxReport report;
  TDialogsDesigner designer{nullptr};
  TqlxDesignerDialogs dialogs;
  // What every fake dialog answers, and the dialogs that were shown.
  bool ok = true;
  QStringList shown;

  // The order matters: the designer gets its report, loads it, and only then does NewReport fill
  // it with the page and the band that the tests look for.
  void SetUp() override {
    designer.Setup(&report, false);
    designer.LoadReportIntoDesigner();
    TqlxReportCommands(designer).NewReport();
    // The inner lambda takes auto &, so one maker fits dialogs with different argument types. The
    // comma first notes the name and then returns ok. It reads ok when the dialog is shown, so a
    // test may change the answer after SetUp.
    auto answer = [this](const char *name) { return [this, name](auto &) { return shown << name, ok; }; };
    dialogs.PageSettings = answer("page");
    dialogs.ReportData = answer("data");
    dialogs.Variables = answer("variables");
    dialogs.Styles = answer("styles");
    dialogs.ReportOptions = answer("report options");
    dialogs.Connections = answer("connections");
    dialogs.DesignerOptions = answer("options");
    dialogs.NewItem = [this] { shown << "new item"; };
    dialogs.About = [this] { shown << "about"; };
  }
  // Builds a new command object for each call, so a dialog replaced in the middle of a test counts
  // from the next Commands() on.
  TqlxDialogCommands Commands() { return TqlxDialogCommands(designer, dialogs); }
  // The memo is placed on the band that SetUp's new report brings. Tests that work with it through
  // the designer call ReloadPageObjects after adding it.
  TqlxMemoView *AddMemo(const QString &name) {
    auto *memo = new TqlxMemoView(report.FindObject("MasterData1"));
    memo->SetName(name);
    return memo;
  }
};

// Each of these needs its dialog to be present. Connections is left out because it also needs a
// stand-alone designer and is checked on its own.
const TqlxDesignerCommandId DialogCommands[] = {dcNewItem,      dcPageSettings,  dcReportData, dcVariables,
                                                dcReportStyles, dcReportOptions, dcOptions,    dcAbout};

TEST_F(DialogCommandsFixture, AMissingDialogOrARestrictionDisablesTheCommand) {
  for (TqlxDesignerCommandId id : DialogCommands) {
    SCOPED_TRACE(DesignerCommand(id).Name);
    EXPECT_TRUE(CommandEnabled(designer, id, false, dialogs));
    // An empty set of dialogs stands for a program that supplies none. Both the enabled state and
    // Run are checked, since Run must refuse by itself even when a caller has not asked first.
    EXPECT_FALSE(CommandEnabled(designer, id, false, {}));
    EXPECT_FALSE(TqlxDialogCommands(designer, {}).Run(id));
  }
  // Connections only for a stand-alone designer.
  EXPECT_FALSE(CommandEnabled(designer, dcConnections, false, dialogs));
  // This component is never passed to CommandEnabled, yet its flag and its restrictions change the
  // answers below, so the commands reach it by another way than their arguments.
  TqlxDesigner component(nullptr);
  component.SetStandalone(true);
  EXPECT_TRUE(CommandEnabled(designer, dcConnections, false, dialogs));
  // Five restrictions switch off the six commands below, so at least one restriction covers more
  // than one command.
  component.SetRestrictions({drDontEditReportData, drDontEditVariables, drDontChangeReportOptions,
                             drDontChangePageOptions, drDontCreateReport});
  for (TqlxDesignerCommandId id : {dcNewItem, dcPageSettings, dcReportData, dcVariables, dcReportStyles, dcReportOptions}) {
    SCOPED_TRACE(DesignerCommand(id).Name);
    EXPECT_FALSE(CommandEnabled(designer, id, false, dialogs));
    EXPECT_FALSE(Commands().Run(id));
  }
  // A refused command must stop before its dialog opens, not merely return false afterwards.
  EXPECT_TRUE(shown.isEmpty());
  // Page settings only for a report page that is no sub-report's.
  component.SetRestrictions({});
  // The restrictions were cleared just before, so the selected tab is the only thing left that can
  // disable the command.
  designer.SelectTab(1);
  EXPECT_FALSE(CommandEnabled(designer, dcPageSettings, false, dialogs));
}

TEST_F(DialogCommandsFixture, AnOkIsOneChangeOfTheReportAndCancelNone) {
  struct Case {
    TqlxDesignerCommandId id;
    const char *dialog;
    bool modifies, refreshesDataTree;
  };
  // Only report data and variables change what the data tree lists. The designer's own options
  // belong to the user, so an OK there leaves the report unmodified.
  const Case cases[] = {{dcPageSettings, "page", true, false},        {dcReportData, "data", true, true},
                        {dcVariables, "variables", true, true},      {dcReportStyles, "styles", true, false},
                        {dcReportOptions, "report options", true, false}, {dcOptions, "options", false, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dialog);
    for (bool answer : {false, true}) {
      // Loading again clears the modified flag and leaves one undo state, so every round starts
      // from the same point whatever the round before did.
      designer.LoadReportIntoDesigner();
      designer.dataTreeRefreshed = 0;
      shown.clear();
      ok = answer;
      EXPECT_EQ(Commands().Run(c.id), answer);
      EXPECT_EQ(shown, QStringList{c.dialog});
      EXPECT_EQ(designer.Modified(), answer && c.modifies);
      // The condition reads as (answer && modifies) ? 2 : 1. For report data, OK gives two undo
      // states and Cancel leaves the loaded one; for the designer's options both answers leave
      // one.
      EXPECT_EQ(designer.UndoBuffer().UndoCount(), answer && c.modifies ? 2 : 1);
      EXPECT_EQ(designer.dataTreeRefreshed, answer && c.refreshesDataTree ? 1 : 0);
    }
  }
}

TEST_F(DialogCommandsFixture, AfterTheStyleEditorEveryTextObjectTakesItsStyleAgain) {
  TqlxStyleItem *style = report.Styles().Add();
  style->SetName("Big");
  TqlxMemoView *memo = AddMemo("Styled");
  memo->SetStyle("Big");
  // The memo took the style before this dialog sets its size to 20, and the dialog touches the
  // style alone. The memo's font can reach 20 only if the command applies the styles again after
  // OK.
  dialogs.Styles = [style](TqlxReport &) { return style->Font()->SetSize(20), true; };
  designer.ReloadPageObjects();
  ASSERT_TRUE(Commands().Run(dcReportStyles));
  EXPECT_EQ(memo->Font()->Size(), 20);
}

TEST_F(DialogCommandsFixture, PageSettingsResizeTheWorkspaceAndCanBeUndone) {
  auto *page = dynamic_cast<TqlxReportPage *>(designer.Page());
  ASSERT_NE(page, nullptr);
  const double width = designer.Workspace().PageWidth();
  dialogs.PageSettings = [](TqlxReportPage &p) { return p.SetOrientation(poLandscape), true; };
  ASSERT_TRUE(Commands().Run(dcPageSettings));
  EXPECT_GT(designer.Workspace().PageWidth(), width);
  designer.Undo();
  // The page is asked for again after the undo instead of using the earlier pointer, because an
  // undo may put another page object in its place.
  EXPECT_EQ(dynamic_cast<TqlxReportPage *>(designer.Page())->Orientation(), poPortrait);
}

TEST_F(DialogCommandsFixture, DesignerOptionsSetTheUsersUnitsAndTheDialogGrid) {
  dialogs.DesignerOptions = [](TqlxDesignerSettingsValues &v) { return v.Units = 1, v.Grid4 = 8, true; };
  ASSERT_TRUE(Commands().Run(dcOptions));
  EXPECT_EQ(designer.Units(), 1);
  EXPECT_EQ(designer.SettingsValues().Units, 1);
  TqlxReportCommands(designer).NewDialog();
  // Grid4 becomes both steps of the dialog page's grid. This dialog leaves Units as it received
  // them, so the 1 checked at the end must have been handed in and stored back unchanged.
  dialogs.DesignerOptions = [](TqlxDesignerSettingsValues &v) { return v.Grid4 = 10, true; };
  ASSERT_TRUE(Commands().Run(dcOptions));
  EXPECT_DOUBLE_EQ(designer.Workspace().GridX(), 10);
  EXPECT_DOUBLE_EQ(designer.Workspace().GridY(), 10);
  // Units a dialog page forces are not the user's.
  EXPECT_EQ(designer.SettingsValues().Units, 1);
}

TEST_F(DialogCommandsFixture, DeleteGuidesClearsTheReportPagesGuides) {
  auto *page = dynamic_cast<TqlxReportPage *>(designer.Page());
  page->HGuides()->Add("10");
  page->VGuides()->Add("20");
  // No dialogs are passed here: the command works on the page directly and must be enabled without
  // them.
  ASSERT_TRUE(CommandEnabled(designer, dcDeleteGuides, false));
  ASSERT_TRUE(Commands().Run(dcDeleteGuides));
  EXPECT_EQ(page->HGuides()->Count() + page->VGuides()->Count(), 0);
  EXPECT_TRUE(designer.Modified());
  designer.SelectTab(1);
  EXPECT_FALSE(CommandEnabled(designer, dcDeleteGuides, false));
}

TEST_F(DialogCommandsFixture, RulersToggleAndAreKeptWithTheSettings) {
  ASSERT_TRUE(CommandEnabled(designer, dcShowRulers, false));
  // The command toggles, so the rulers have to be on at the start for the first run to hide them
  // and the second to show them again.
  ASSERT_TRUE(designer.ShowRulers());
  ASSERT_TRUE(Commands().Run(dcShowRulers));
  EXPECT_FALSE(designer.SettingsValues().ShowRulers);
  // Showing or hiding the rulers changes nothing of the report.
  EXPECT_FALSE(designer.Modified());
  ASSERT_TRUE(Commands().Run(dcShowRulers));
  EXPECT_TRUE(designer.SettingsValues().ShowRulers);
}

TEST_F(DialogCommandsFixture, GroupAndUngroupTheSelection) {
  TqlxMemoView *a = AddMemo("A"), *b = AddMemo("B");
  designer.ReloadPageObjects();
  // SelectedObjects() gives access to the designer's own list, so assigning to it replaces the
  // selection. One ungrouped object is neither enough to group nor anything to ungroup.
  designer.SelectedObjects() = {a};
  EXPECT_FALSE(CommandEnabled(designer, dcGroup, false));
  EXPECT_FALSE(CommandEnabled(designer, dcUngroup, false));
  designer.SelectedObjects() = {a, b};
  ASSERT_TRUE(Commands().Run(dcGroup));
  // Index 0 means no group, so a new group needs another number that its members share.
  EXPECT_NE(a->GroupIndex(), 0);
  EXPECT_EQ(a->GroupIndex(), b->GroupIndex());
  EXPECT_TRUE(designer.Modified());
  ASSERT_TRUE(Commands().Run(dcUngroup));
  EXPECT_EQ(a->GroupIndex() + b->GroupIndex(), 0);
  // A text object's component editor opens the memo dialog where one is installed.
  const TMemoDialogOnly memoDialog;
  designer.SelectedObjects() = {a};
  EXPECT_TRUE(CommandEnabled(designer, dcEdit, false));
  // The dialog is still installed, so it is the object's own restriction that disables the command
  // now.
  a->SetRestrictions({rfDontEdit});
  EXPECT_FALSE(CommandEnabled(designer, dcEdit, false));
}

TEST_F(DialogCommandsFixture, EditOpensTheDialogOfExactlyOneSelectedObject) {
  TqlxMemoView *a = AddMemo("A"), *b = AddMemo("B");
  designer.ReloadPageObjects();
  const TMemoDialogOnly memoDialog;
  // Each memo can be edited alone, so the pair is refused for its number and not for what it
  // holds.
  const struct {
    std::vector<TqlxComponent *> selection;
    bool enabled;
  } cases[] = {{{a}, true}, {{b}, true}, {{a, b}, false}, {{}, false}};
  for (const auto &c : cases) {
    designer.SelectedObjects() = c.selection;
    EXPECT_EQ(CommandEnabled(designer, dcEdit, false), c.enabled) << c.selection.size();
  }
}

TEST_F(DialogCommandsFixture, EditCommandsNeedSomethingBesideThePageToActOn) {
  const TqlxDesignerCommandId onObjects[] = {dcCut, dcCopy, dcDelete, dcBringToFront, dcSendToBack};
  designer.ReloadPageObjects();
  // With nothing else chosen the page itself is the selection. Testing only for an empty selection
  // would therefore enable cutting or deleting the page.
  ASSERT_EQ(designer.SelectedObjects(), std::vector<TqlxComponent *>{designer.Page()});
  for (TqlxDesignerCommandId id : onObjects)
    EXPECT_FALSE(CommandEnabled(designer, id, false)) << int(id);
  EXPECT_TRUE(CommandEnabled(designer, dcSelectAll, false)) << "the page holds a band";
  TqlxMemoView *memo = AddMemo("A");
  designer.ReloadPageObjects();
  designer.SelectedObjects() = {memo};
  for (TqlxDesignerCommandId id : onObjects)
    EXPECT_TRUE(CommandEnabled(designer, id, false)) << int(id);
  // On the code page the editor's text is what is cut, copied and selected.
  designer.SelectTab(0);
  for (TqlxDesignerCommandId id : {dcCut, dcCopy, dcSelectAll})
    EXPECT_TRUE(CommandEnabled(designer, id, false)) << int(id);
  // These act on whole objects, so they stay off on the code page even though a memo was selected
  // just before.
  for (TqlxDesignerCommandId id : {dcDelete, dcBringToFront, dcSendToBack})
    EXPECT_FALSE(CommandEnabled(designer, id, false)) << int(id);
  TqlxReportCommands(designer).NewPage();
  EXPECT_FALSE(CommandEnabled(designer, dcSelectAll, false)) << "an empty page";
}

TEST_F(DialogCommandsFixture, HelpNamesTheTopicOfWhatIsShown) {
  EXPECT_EQ(HelpTopicClass(designer), "TqlxDesignerForm");
  designer.SelectTab(0);
  EXPECT_EQ(HelpTopicClass(designer), "TqlxSyntaxMemo");
  TqlxReportCommands(designer).NewDialog();
  EXPECT_EQ(HelpTopicClass(designer), "TqlxDialogPage");
}

TEST(ReportDataChoice, OffersTheVisibleDataSetsSortedAndMakesTheCheckedOnesTheReports) {
  TqlxReport report, other;
  // The first two data sets have no owner, while the third belongs to the other report; that is
  // what keeps it off the list.
  TqlxUserDataSet orders(nullptr), customers(nullptr), foreign(&other);
  orders.SetUserName("Orders");
  customers.SetUserName("customers");
  foreign.SetUserName("Foreign");
  report.DataSets().AddDataSet(&orders);
  std::vector<TqlxDataSetChoice> choices = ReportDataChoices(report);
  // The process may hold data sets of its own; those of another report are never offered.
  std::vector<QString> captions;
  for (const TqlxDataSetChoice &choice : choices)
    captions.push_back(choice.Caption);
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "Foreign"), 0);
  const auto at = [&](const QString &caption) {
    return std::find(captions.begin(), captions.end(), caption) - captions.begin();
  };
  // The order ignores case: by character codes "Orders" would come before "customers". A caption
  // that is missing gives the list's size as its position, so this check and the next also prove
  // that both positions may be used as indexes below.
  ASSERT_LT(at("customers"), at("Orders"));
  ASSERT_LT(at("Orders"), std::ptrdiff_t(choices.size()));
  EXPECT_TRUE(choices[size_t(at("Orders"))].Checked);
  EXPECT_FALSE(choices[size_t(at("customers"))].Checked);

  choices[size_t(at("Orders"))].Checked = false;
  choices[size_t(at("customers"))].Checked = true;
  ApplyReportDataChoices(report, choices);
  ASSERT_EQ(report.DataSets().Count(), 1);
  EXPECT_EQ(report.DataSets().Items(0)->DataSet(), &customers);
  for (TqlxDataSetChoice &choice : choices)
    choice.Checked = false;
  ApplyReportDataChoices(report, choices);
  EXPECT_EQ(report.DataSets().Count(), 0);

  // A report that names its enabled data sets offers only those.
  report.EnabledDataSets().AddDataSet(&orders);
  // The report's own list is empty by now, so the single entry comes from the enabled data sets
  // and not from what was checked before.
  choices = ReportDataChoices(report);
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].DataSet, &orders);
}

TEST(ReportDataChoice, OkKeepsTheReportsDataSetsTheListDidNotOffer) {
  TqlxReport report, other;
  TqlxUserDataSet orders(nullptr), customers(nullptr), foreign(&other);
  orders.SetUserName("Orders");
  customers.SetUserName("Customers");
  foreign.SetUserName("Foreign");
  // A data set of another report the dialog never lists, yet the report uses it.
  report.DataSets().AddDataSet(&foreign);
  report.DataSets().AddDataSet(&orders);
  std::vector<TqlxDataSetChoice> choices = ReportDataChoices(report);
  for (TqlxDataSetChoice &choice : choices) {
    ASSERT_NE(choice.DataSet, &foreign);
    // Checks customers alone, so orders has to leave the report while the foreign data set, which
    // has no entry to check, has to stay in first place.
    choice.Checked = choice.DataSet == &customers;
  }
  ApplyReportDataChoices(report, choices);
  ASSERT_EQ(report.DataSets().Count(), 2);
  EXPECT_EQ(report.DataSets().Items(0)->DataSet(), &foreign);
  EXPECT_EQ(report.DataSets().Items(1)->DataSet(), &customers);
}

TEST(ReportDataChoice, AStandAloneDesignerChoosesOneStoredConnection) {
  qlx::test::ScratchDir dir;
  // Settings go to a scratch folder, so the test neither reads nor changes the connections stored
  // on the machine.
  SetSettingsFolder(dir.File("settings"));
  {
    TRegistryIniFile store("\\Software\\Brennick");
    store.WriteString("Connections", "Sales", "Provider=a");
    store.WriteString("Connections", "Stock", "Provider=b");
  }
  TqlxReport report;
  // Differs from the stored "Stock" in case only; the entry must still be found and checked.
  report.ReportOptions()->SetConnectionName("STOCK");
  std::vector<TqlxDataSetChoice> choices = ConnectionChoices(report);
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].Caption, "Sales");
  EXPECT_FALSE(choices[0].Checked);
  EXPECT_TRUE(choices[1].Checked);
  // A report has one connection, so checking an entry clears the others. Unchecking it further
  // down leaves none checked, and applying that removes the name from the report.
  CheckOnly(choices, 0, true);
  EXPECT_TRUE(choices[0].Checked);
  EXPECT_FALSE(choices[1].Checked);
  ApplyConnectionChoices(report, choices);
  EXPECT_EQ(report.ReportOptions()->ConnectionName(), "Sales");
  CheckOnly(choices, 0, false);
  ApplyConnectionChoices(report, choices);
  EXPECT_EQ(report.ReportOptions()->ConnectionName(), "");
  SetSettingsFolder(QString());
}

} // namespace
