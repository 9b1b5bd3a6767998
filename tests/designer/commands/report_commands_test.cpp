// The designer's file and edit commands with the UI services answered by the
// test: open, save, new report and pages, the preview run, selection, z-order
// and find and replace.
#include "designer/commands/command_table.h"
#include "designer/commands/find_replace.h"
#include "designer/commands/report_commands.h"
#include "designer/designer_controller.h"

#include "platform/forms/ui_services.h"
#include "platform/rtl/string_lists.h"
#include "platform/rtl/streams.h"
#include "report/data/report_options.h"
#include "report/document/compressor.h"
#include "report/document/crypter.h"
#include "report/document/report.h"
#include "script/script.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/resources/resources.h"
#include "support/test_support.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A controller that runs without a window: the methods that would show one do nothing, while the
// save question and the save itself go to the real TqlxReportCommands. A test thus drives the same
// code as the designer's menus and answers its dialogs through the fixture's ui.
class TCommandsDesigner : public TqlxDesignerController {
public:
  using TqlxDesignerController::TqlxDesignerController;
  // The base controller is complete before this member is built, so the commands may take a
  // reference to it; they are also destroyed before it.
  TqlxReportCommands commands{*this};
  void ShowModal() override {}
  void Show(std::unique_ptr<TqlxCustomDesigner>, bool) override {}
  void QueueStartupScreen() override {}

  // The scroll box: showing a page scrolls it to the top, as the window's does.
  QPoint scroll;

protected:
  // With this forwarding, a close or a new report asks through the headless message box, so
  // messageAnswers decides the outcome.
  int AskSave() override { return commands.AskSave(); }
  bool SaveReport() override { return commands.SaveReport(false, false); }
  // The reset matters to the preview test: a run that shows the page again without restoring the
  // position would leave the scroll at (0, 0).
  void PageShown() override { scroll = {}; }
  QPoint ScrollPosition() const override { return scroll; }
  void SetScrollPosition(QPoint position) override { scroll = position; }
};

// Declaration order is lifetime order. The headless UI comes first and outlives the rest, the
// report outlives the designer that points at it, and the commands reference is bound after the
// designer that holds its target.
struct CommandsFixture : testing::Test {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;
  TqlxReport report;
  TCommandsDesigner designer{nullptr};
  TqlxReportCommands &commands = designer.commands;

  // Passing false to Setup opens the report for normal editing, not as a prepared page of the
  // preview. Loading an empty report gives it a data page and Page1, so the tabs are Code, Data
  // and Page1.
  void Open() {
    designer.Setup(&report, false);
    designer.LoadReportIntoDesigner();
  }
  // The whole template as one string, so that comparing two results shows a change in any saved
  // property without naming it.
  std::string Xml() {
    TMemoryStream stream;
    report.SaveTemplateXML(stream);
    return stream.Bytes();
  }
  // Needs the MasterData1 band that NewReport creates, so call that first. The band is the memo's
  // parent and the fixture never deletes the memo. The designer is not told: a test that needs the
  // memo on the shown page calls ReloadPageObjects afterwards.
  TqlxMemoView *AddMemo(const QString &name, const QString &text) {
    auto *band = dynamic_cast<TqlxBand *>(report.FindObject("MasterData1"));
    auto *memo = new TqlxMemoView(band);
    memo->SetName(name);
    memo->SetText(text);
    return memo;
  }
  // Runs the preview, its modal window closed as soon as it shows.
  bool PreviewClosedAtOnce() {
    // PreviewReport does not return while its modal window is open, so the closing has to come
    // from a timer started beforehand and run by the window's own event loop.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
      // The timer repeats, and until the window is up there is no active modal widget, so early
      // ticks do nothing and a later one closes it.
      if (QWidget *window = QApplication::activeModalWidget())
        window->close();
    });
    closer.start(0);
    return commands.PreviewReport();
  }
  // A saved template with a master data band and one memo; the designer shows it modified.
  QString ModifiedTemplate() {
    // The order makes the difference between disk and memory: the file is written before the memo
    // is added, so "Kept" exists in the open report but not in the file. Reloading the file must
    // therefore lose it.
    Open();
    commands.NewReport();
    const QString file = dir.File("kept.qx3");
    report.SaveToFile(file);
    report.SetFileName(file);
    AddMemo("Kept", "edited");
    designer.ReloadPageObjects();
    designer.SetModified(true);
    return file;
  }
};

// Names() runs from oldest to newest, MenuNames() the other way round. Nine names into eight
// places push out r1, which leaves r2 at the front.
TEST(RecentFiles, KeepEightNamesNewestFirstInTheMenu) {
  TqlxRecentFiles files;
  for (int i = 1; i <= 9; ++i)
    files.Add(QString("r%1.qx3").arg(i));
  // An empty name must be ignored. Were it stored, it would take a place, push out r2 and leave r3
  // at the front.
  files.Add({});
  EXPECT_EQ(files.Names().size(), 8);
  EXPECT_EQ(files.Names().front(), "r2.qx3");
  // Adding a listed name moves it to the newest place instead of storing it twice, so the menu
  // starts r4, r9, r8.
  files.Add("r4.qx3");
  EXPECT_EQ(files.MenuNames().mid(0, 3), (QStringList{"r4.qx3", "r9.qx3", "r8.qx3"}));
  EXPECT_EQ(files.Names().count("r4.qx3"), 1);
}

TEST_F(CommandsFixture, ANewReportKeepsNothingOfTheParentItInheritedFrom) {
  Open();
  ASSERT_TRUE(commands.NewReport());
  report.SaveToFile(dir.File("parent.qx3"));
  // The parent is given by its bare name; the child's file name, set first, is what places the
  // report in the same folder.
  report.SetFileName(dir.File("child.qx3"));
  report.SetParentReport("parent.qx3");
  // Proves that the inheritance took hold; without it the checks after NewReport would pass for a
  // report that never had a parent.
  ASSERT_TRUE(report.FindObject("ReportTitle1")->IsAncestor());
  ASSERT_TRUE(commands.NewReport());
  EXPECT_EQ(report.ParentReport(), "");
  // The two children are the data page and Page1; the Code tab has no page object behind it.
  EXPECT_EQ(report.PagesCount(), 2);
  EXPECT_FALSE(report.FindObject("ReportTitle1")->IsAncestor());
  EXPECT_EQ(designer.TabTexts(), (QStringList{"Code", "Data", "Page1"}));
}

// Both texts use the file's name without its folder. The question puts Untitled.qx3 in place of an
// empty file name.
TEST_F(CommandsFixture, TheSaveQuestionNamesTheFileOrAnUntitledTemplate) {
  Open();
  EXPECT_EQ(designer.SaveQuestion(), qlxResources().Get("dsSaveChangesTo") + " Untitled.qx3?");
  report.SetFileName(dir.File("orders.qx3"));
  EXPECT_EQ(designer.SaveQuestion(), qlxResources().Get("dsSaveChangesTo") + " orders.qx3?");
  EXPECT_EQ(commands.Caption(), "Quillax - orders.qx3");
}

TEST_F(CommandsFixture, ANewReportHasItsBandsAtHeightsOfTheUnits) {
  struct Case {
    int units;
    double band;
  };
  // Band heights in pixels for each unit: 6 mm for centimetres, 0.3 inch at 96 pixels per inch
  // (28.8) for inches, 20 for pixels, and one text row of 17 for characters.
  for (const Case &c : {Case{0, 6 * qx01cm}, Case{1, 28.8}, Case{2, 20}, Case{3, 17}}) {
    SCOPED_TRACE(c.units);
    Open();
    // The units must be set before NewReport, which picks the band heights by the units in force
    // when it runs.
    designer.SetUnits(c.units);
    ASSERT_TRUE(commands.NewReport());
    const double caption = designer.Workspace().BandCaptionHeight();
    auto *title = report.FindObject("ReportTitle1");
    auto *master = report.FindObject("MasterData1");
    auto *footer = report.FindObject("PageFooter1");
    ASSERT_TRUE(title && master && footer);
    // The first band starts one caption height down, which leaves room for its own caption above
    // it.
    EXPECT_DOUBLE_EQ(title->Top(), caption);
    EXPECT_DOUBLE_EQ(title->Height(), c.band);
    EXPECT_DOUBLE_EQ(master->Height(), c.band);
    EXPECT_DOUBLE_EQ(footer->Height(), c.band);
    // The workspace stacks the bands below each other's captions.
    EXPECT_GE(master->Top(), title->Top() + title->Height() + caption);
    EXPECT_GE(footer->Top(), master->Top() + master->Height() + caption);
    auto *memo = dynamic_cast<TqlxMemoView *>(report.FindObject("Memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Parent(), footer);
    EXPECT_EQ(memo->Text().trimmed(), "[Page#]");
    EXPECT_EQ(memo->HAlign(), haRight);
    auto *page = dynamic_cast<TqlxReportPage *>(report.FindObject("Page1"));
    // Page sizes are in millimetres and qx01cm is the pixels of one. The memo starts 20 mm before
    // the right margin: on a 210 mm page with margins of 10 mm that is 170 mm, or about 642.5
    // pixels.
    EXPECT_DOUBLE_EQ(memo->Left(), (page->PaperWidth() - page->LeftMargin() - page->RightMargin() - 20) * qx01cm);
    EXPECT_EQ(designer.TabTexts(), (QStringList{"Code", "Data", "Page1"}));
    // The finished new report is the starting point of the history: nothing to save and nothing to
    // undo, although bands and a memo were just added.
    EXPECT_FALSE(designer.Modified());
    EXPECT_FALSE(designer.CanUndo());
  }
}

TEST_F(CommandsFixture, ASaveThatDidNotHappenKeepsTheEditsOfNewAndOpen) {
  const QString file = ModifiedTemplate();
  // Without a file name, answering Yes leads to the save dialog, and with no file answer queued
  // that dialog counts as cancelled.
  report.SetFileName({});
  const std::string before = Xml();
  // Yes, then the save dialog is cancelled: neither New nor Open goes on.
  ui->messageAnswers = {IDYES};
  EXPECT_FALSE(commands.NewReport());
  ui->messageAnswers = {IDYES};
  // This one answer is used up by choosing the file to open, so the save dialog that follows again
  // finds none.
  ui->fileAnswers = {file};
  EXPECT_FALSE(commands.OpenReport({}, true));
  // Cancel leaves the designer as it was, history included.
  const int snapshots = designer.UndoBuffer().UndoCount();
  // Cancel at the question itself: the file to open is already named, so no file dialog is
  // involved and the refusal comes from the answer alone.
  ui->messageAnswers = {IDCANCEL};
  EXPECT_FALSE(commands.OpenReport(file, true));
  EXPECT_EQ(Xml(), before);
  EXPECT_TRUE(designer.Modified());
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), snapshots);
  EXPECT_NE(report.FindObject("Kept"), nullptr);
}

TEST_F(CommandsFixture, OpeningAfterNoLoadsTheFileAndListsIt) {
  const QString file = ModifiedTemplate();
  // No discards the edit. "Kept" was added after the file was written, so its absence shows that
  // the objects really came from disk.
  ui->messageAnswers = {IDNO};
  ASSERT_TRUE(commands.OpenReport(file, true));
  EXPECT_EQ(report.FindObject("Kept"), nullptr);
  EXPECT_NE(report.FindObject("MasterData1"), nullptr);
  EXPECT_FALSE(designer.Modified());
  // ModifiedTemplate saves through the report, not through the commands, so this entry comes from
  // the opening.
  EXPECT_EQ(commands.RecentFiles().Names(), QStringList{file});
}

TEST_F(CommandsFixture, AFileThatCannotBeLoadedLeavesAnEmptyReportWithoutItsName) {
  Open();
  const QString file = dir.File("broken.qx3");
  QFile broken(file);
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // The XML breaks off inside an attribute, so the load fails after the reader has already met the
  // start of a report.
  broken.write("<?xml version=\"1.0\"?><TqlxReport><TqlxReportPage Name=");
  broken.close();
  // The result is true even though the load failed: the old report is gone and an empty one has
  // taken its place, which the message box explains.
  ASSERT_TRUE(commands.OpenReport(file, true));
  ASSERT_FALSE(ui->messages.empty());
  EXPECT_EQ(ui->messages.back().text, qlxResources().Get("dsCantLoad"));
  EXPECT_EQ(designer.TabTexts(), (QStringList{"Code", "Data", "Page1"}));
  // A Save now asks for a name instead of writing over the file the user tried to open.
  EXPECT_TRUE(report.FileName().isEmpty());
  EXPECT_TRUE(commands.RecentFiles().Empty());
}

TEST_F(CommandsFixture, SaveReportsWhatHappened) {
  ModifiedTemplate();
  // The host's hook decides.
  TqlxDesigner component(nullptr);
  // While this component exists its hook takes the place of the built-in save. Its false becomes
  // the command's result, and the report stays modified.
  component.OnSaveReport = [](TqlxReport *, bool) { return false; };
  EXPECT_FALSE(commands.SaveReport(false, true));
  EXPECT_TRUE(designer.Modified());
  // Without this reset the hook would also answer the saves below and no file would be written.
  component.OnSaveReport = nullptr;
  // A file that cannot be written: an error box, the window stays modified.
  report.SetFileName(dir.File("missing/folder/x.qx3"));
  ui->messages.clear();
  EXPECT_FALSE(commands.SaveReport(false, true));
  EXPECT_EQ(ui->messages.size(), 1u);
  EXPECT_TRUE(designer.Modified());
  // A cancelled save dialog leaves the template as it was, its last change included.
  report.ReportOptions()->SetLastChange(1);
  ui->fileAnswers.clear();
  EXPECT_FALSE(commands.SaveReport(true, true));
  EXPECT_EQ(report.ReportOptions()->LastChange(), 1);
  // Save As with a name without extension.
  ui->fileAnswers = {dir.File("copy")};
  EXPECT_TRUE(commands.SaveReport(true, true));
  EXPECT_EQ(report.FileName(), dir.File("copy.qx3"));
  EXPECT_TRUE(QFile::exists(dir.File("copy.qx3")));
  EXPECT_FALSE(designer.Modified());
  // Undo after the save is a change again.
  designer.Undo();
  EXPECT_TRUE(designer.Modified());
}

TEST_F(CommandsFixture, TheChosenFilterDecidesWhetherTheTemplateIsCompressed) {
  if (!qlx::test::HaveTool("gzip") || !qlx::test::HaveTool("xmllint"))
    GTEST_SKIP() << "gzip or xmllint is not installed";
  Open();
  commands.NewReport();
  // The compressor makes itself available by existing, so it has to live through both saves.
  TqlxGZipCompressor compressor(nullptr);
  const QString packed = dir.File("packed.qx3"), plain = dir.File("plain.qx3");
  ui->fileAnswers = {packed};
  // Filter numbers start at 1, and the second filter is the compressed one.
  ui->filterAnswers = {2};
  ASSERT_TRUE(commands.SaveReport(true, true));
  ASSERT_EQ(ui->fileRequests.size(), 1u);
  EXPECT_EQ(ui->fileRequests[0].filterIndex, 1);
  // Three bars separate four parts: a description and a pattern for each of two filters.
  EXPECT_EQ(ui->fileRequests[0].filter.count('|'), 3);
  // The dialog gives a bare name the extension, and so asks before replacing that file.
  EXPECT_EQ(ui->fileRequests[0].defaultSuffix, "qx3");
  EXPECT_TRUE(report.ReportOptions()->Compressed());
  EXPECT_EQ(qlx::test::RunTool("gzip", {"-t", packed}).exitCode, 0);
  const auto unpacked = qlx::test::RunTool("gzip", {"-dc", packed});
  // The unpacked bytes go to xmllint's standard input ("-"). Counting one master data band shows
  // that the content is the template and not merely valid gzip data.
  const auto bands = qlx::test::RunTool("xmllint", {"--xpath", "count(//TqlxMasterData)", "-"}, unpacked.out);
  EXPECT_EQ(bands.exitCode, 0) << bands.err;
  EXPECT_EQ(QString::fromStdString(bands.out).trimmed(), "1");

  // The dialog starts on the compressed filter now; the plain one clears the option.
  ui->fileAnswers = {plain};
  ui->filterAnswers = {1};
  ASSERT_TRUE(commands.SaveReport(true, true));
  EXPECT_EQ(ui->fileRequests[1].filterIndex, 2);
  EXPECT_FALSE(report.ReportOptions()->Compressed());
  EXPECT_EQ(qlx::test::RunTool("xmllint", {"--noout", plain}).exitCode, 0);
}

TEST_F(CommandsFixture, PagesComeAndGoWhereTheRulesAllow) {
  Open();
  // The report's last page cannot be deleted, and neither can the data page, which is checked
  // further down.
  EXPECT_FALSE(CommandEnabled(designer, dcDeletePage, false));
  commands.NewPage();
  EXPECT_EQ(designer.TabTexts(), (QStringList{"Code", "Data", "Page1", "Page2"}));
  EXPECT_EQ(designer.Page()->Name(), "Page2");
  EXPECT_TRUE(designer.Modified());
  EXPECT_TRUE(CommandEnabled(designer, dcDeletePage, false));
  designer.SelectTab(1);
  EXPECT_FALSE(CommandEnabled(designer, dcDeletePage, false));
  designer.SelectTab(3);
  // The dialog page becomes the shown page, so the first DeletePage below removes it, and the
  // second one removes Page1.
  commands.NewDialog();
  EXPECT_EQ(designer.TabTexts().size(), 5);
  EXPECT_DOUBLE_EQ(designer.Page()->Width(), 300);
  commands.DeletePage();
  // The first report page is shown after a deletion.
  commands.DeletePage();
  EXPECT_EQ(designer.TabTexts(), (QStringList{"Code", "Data", "Page2"}));
  // Page2 is now the last page left, so this call changes nothing: the data page and Page2 remain.
  commands.DeletePage();
  EXPECT_EQ(report.Objects().size(), 2u);
}

// Undo takes away the new page that is shown: the designer goes to the last
// page left, not to the data page.
TEST_F(CommandsFixture, UndoingANewPageShowsTheLastPageLeft) {
  Open();
  const std::function<void()> adds[] = {[&] { commands.NewPage(); }, [&] { commands.NewDialog(); }};
  for (const std::function<void()> &add : adds) {
    add();
    ASSERT_EQ(designer.TabTexts().size(), 4);
    designer.Undo();
    EXPECT_EQ(designer.TabTexts(), (QStringList{"Code", "Data", "Page1"}));
    ASSERT_NE(designer.Page(), nullptr);
    EXPECT_EQ(designer.Page()->Name().toStdString(), "Page1");
    // Tabs count from Code at 0 and Data at 1, so 2 is Page1.
    EXPECT_EQ(designer.TabIndex(), 2);
  }
}

TEST_F(CommandsFixture, ThePreviewRunLeavesNoTraceInTheTemplate) {
  Open();
  commands.NewReport();
  AddMemo("Changed", "before");
  // The script changes a memo's text and a band's height while it runs, so anything the preview
  // failed to take back would show in the XML.
  designer.ScriptEdited({"begin", "  Changed.Text := 'after';", "  ReportTitle1.Height := 99;", "end."});
  designer.ReloadPageObjects();
  designer.SetModified(true);
  report.SetFileName(dir.File("kept.qx3"));
  designer.SelectTab(2);
  // The edited lines go into the report before its XML is taken. Otherwise a transfer of the
  // script during the preview would count as a difference.
  report.ScriptText()->SetText(designer.ScriptLines().join("\r\n"));
  const std::string before = Xml();
  const int scriptItems = report.Script().Count();
  // A position other than the origin is needed, because PageShown sets the scroll to (0, 0) and a
  // lost position would go unnoticed there.
  designer.scroll = {30, 400};
  ASSERT_TRUE(PreviewClosedAtOnce()) << commands.ScriptError().toStdString();
  EXPECT_EQ(Xml(), before);
  EXPECT_EQ(report.FileName(), dir.File("kept.qx3"));
  EXPECT_EQ(designer.TabIndex(), 2);
  EXPECT_NE(designer.Page(), nullptr);
  // The script forgot what the run registered, and the page is scrolled as it was.
  EXPECT_EQ(report.Script().Count(), scriptItems);
  EXPECT_EQ(designer.scroll, QPoint(30, 400));
}

TEST_F(CommandsFixture, AnEncryptedCompressedTemplateIsNeverAskedForItsPasswordAgain) {
  TqlxGZipCompressor compressor(nullptr);
  TqlxCrypt crypter(nullptr);
  Open();
  commands.NewReport();
  AddMemo("Kept", "kept");
  report.ReportOptions()->SetPassword("secret");
  report.ReportOptions()->SetCompressed(true);
  const QString file = dir.File("locked.qx3");
  report.SaveToFile(file);
  // Editing is suspended before the load replaces the objects that the designer is showing;
  // LoadReportIntoDesigner takes it up again with the new ones.
  designer.SuspendEditing();
  ui->passwordAnswers = {{true, "secret"}};
  ASSERT_TRUE(report.LoadFromFile(file));
  ASSERT_NE(report.FindObject("Kept"), nullptr);
  designer.LoadReportIntoDesigner();
  designer.SelectTab(2);
  AddMemo("Added", "added");
  designer.ReloadPageObjects();
  designer.SetModified(true);
  const std::string edited = Xml();

  // Whatever is asked now is answered wrong, and cancelled after that.
  ui->passwordRequests.clear();
  // A trap: any password request during undo, redo or preview would get this wrong answer, and the
  // check for no requests would also fail.
  ui->passwordAnswers = {{true, "wrong"}};
  designer.Undo();
  EXPECT_EQ(report.FindObject("Added"), nullptr);
  ASSERT_NE(report.FindObject("Kept"), nullptr);
  designer.Redo();
  ASSERT_NE(report.FindObject("Added"), nullptr);
  ASSERT_TRUE(PreviewClosedAtOnce()) << commands.ScriptError().toStdString();
  EXPECT_TRUE(ui->passwordRequests.empty());
  EXPECT_NE(report.FindObject("Kept"), nullptr);
  EXPECT_NE(report.FindObject("Added"), nullptr);
  EXPECT_EQ(report.ReportOptions()->Password(), "secret");
  EXPECT_TRUE(report.ReportOptions()->Compressed());
  EXPECT_TRUE(report.Errors().Text().isEmpty()) << report.Errors().Text().toStdString();
  // The file written now is the encrypted, compressed template with every object.
  EXPECT_EQ(Xml(), edited);
  report.SaveToFile(file);
  ui->passwordAnswers = {{true, "secret"}};
  // Reading the file back with the right password shows that the save still encrypted and
  // compressed all objects, "Added" included.
  ASSERT_TRUE(report.LoadFromFile(file));
  EXPECT_NE(report.FindObject("Added"), nullptr);
}

TEST_F(CommandsFixture, AScriptThatDoesNotCompileStopsThePreviewOnTheCodePage) {
  Open();
  designer.ScriptEdited({"begin", "  x := ;", "end."});
  EXPECT_FALSE(commands.PreviewReport());
  EXPECT_FALSE(commands.ScriptError().isEmpty());
  // No page is shown while the Code tab is selected, so a null page means that the designer went
  // to the script.
  EXPECT_EQ(designer.Page(), nullptr);
}

TEST_F(CommandsFixture, SelectAllAndZOrderWorkOnTheContainer) {
  Open();
  commands.NewReport();
  TqlxMemoView *a = AddMemo("A", "a");
  TqlxMemoView *b = AddMemo("B", "b");
  designer.ReloadPageObjects();
  TqlxComponent *master = report.FindObject("MasterData1");
  // With a memo selected, Select All takes the objects of the memo's band; with the page selected,
  // it takes the page's own children.
  designer.SelectedObjects() = {a};
  commands.SelectAll();
  EXPECT_EQ(designer.SelectedObjects(), master->Objects());
  designer.SelectedObjects() = {designer.Page()};
  commands.SelectAll();
  EXPECT_EQ(designer.SelectedObjects(), designer.Page()->Objects());

  designer.SelectedObjects() = {a};
  // The order of a container's objects is their stacking, the last one in front. Bringing a to the
  // front turns [a, b] into [b, a].
  commands.BringToFront();
  EXPECT_EQ(master->Objects(), (std::vector<TqlxComponent *>{b, a}));
  EXPECT_TRUE(designer.Modified());
  designer.SelectedObjects() = {a};
  commands.SendToBack();
  EXPECT_EQ(master->Objects(), (std::vector<TqlxComponent *>{a, b}));
}

// Objects brought to the front or sent to the back together keep their
// stacking among themselves, whatever order they were selected in.
TEST_F(CommandsFixture, ObjectsMovedInZOrderTogetherKeepTheirOwnOrder) {
  Open();
  commands.NewReport();
  TqlxMemoView *a = AddMemo("A", "a");
  TqlxMemoView *b = AddMemo("B", "b");
  TqlxMemoView *c = AddMemo("C", "c");
  TqlxComponent *master = report.FindObject("MasterData1");
  struct TCase {
    bool front;
    std::vector<TqlxComponent *> selected, after;
  };
  // Both selections start from [a, b, c]. Moving the objects one by one in the order selected
  // would give [c, b, a] in either case; keeping their own order gives [c, a, b] in front and [b,
  // c, a] at the back.
  for (const TCase &each : {TCase{true, {b, a}, {c, a, b}}, TCase{false, {b, c}, {b, c, a}}}) {
    // Moving a, b and c to the last place in turn brings back [a, b, c], whatever the case before
    // left.
    for (TqlxComponent *memo : {a, b, c})
      master->MoveChild(memo, int(master->Objects().size()) - 1);
    designer.ReloadPageObjects();
    designer.SelectedObjects() = each.selected;
    each.front ? commands.BringToFront() : commands.SendToBack();
    EXPECT_EQ(master->Objects(), each.after) << (each.front ? "front" : "back");
  }
}

TEST_F(CommandsFixture, ReplaceAllAsksOnceAndGoesOnToTheEndOfThePage) {
  Open();
  commands.NewReport();
  AddMemo("A", "cat and Cat");
  AddMemo("B", "no match");
  AddMemo("C", "a CAT");
  designer.ReloadPageObjects();
  designer.SetModified(true); // the page with its texts is the state Undo goes back to
  TqlxFindReplace finder(designer);
  ui->messageAnswers = {IDALL};
  const int steps = designer.UndoBuffer().UndoCount();
  // With false as the last argument "Cat" and "CAT" match as well. The new text goes in as typed,
  // so "Cat" becomes "cats".
  finder.Start("cat", "cats", true, false);
  EXPECT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages.front().text, "Replace this occurrence of 'cat'?");
  // Looks the memo up by name on every call, because Undo reloads the report and pointers taken
  // earlier would no longer be valid. A missing memo gives a readable text instead of a null
  // access.
  auto text = [&](const char *name) {
    auto *memo = dynamic_cast<TqlxMemoView *>(report.FindObject(name));
    return memo ? memo->Text().trimmed() : QString("(no %1)").arg(name);
  };
  EXPECT_EQ(text("A"), "cats and cats");
  EXPECT_EQ(text("B"), "no match");
  EXPECT_EQ(text("C"), "a cats");
  EXPECT_TRUE(designer.Modified());
  EXPECT_TRUE(CommandEnabled(designer, dcFindNext, finder.Armed()));
  // The replacements are one change: one Undo takes them all back.
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), steps + 1);
  designer.Undo();
  EXPECT_EQ(text("A"), "cat and Cat");
  EXPECT_EQ(text("C"), "a CAT");
}

TEST_F(CommandsFixture, ReplaceAllInTheScriptGoesOnAfterTheReplacement) {
  Open();
  designer.ScriptEdited({"a a", "a"});
  designer.SelectTab(0);
  TqlxFindReplace finder(designer);
  ui->messageAnswers = {IDALL};
  const int steps = designer.UndoBuffer().UndoCount();
  // The replacement contains the search text. The search has to go on behind the inserted "aa", or
  // it would find its own result again and never end.
  finder.Start("a", "aa", true, true);
  EXPECT_EQ(designer.ScriptLines(), (QStringList{"aa aa", "aa"}));
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), steps + 1);
  // Nothing more to find from here: the not-found box follows.
  ui->messages.clear();
  EXPECT_FALSE(finder.FindNext());
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages.front().text, "Text 'a' not found");
}

TEST_F(CommandsFixture, AReplacementInTheScriptIsOneUndoStep) {
  Open();
  designer.SelectTab(0);
  designer.ScriptEdited({"a b"});
  designer.SelectTab(2);
  // Leaving the code page and coming back records the typed text as a step of its own, so that the
  // count taken next covers the replacement alone.
  designer.SelectTab(0);
  const int steps = designer.UndoBuffer().UndoCount();
  TqlxFindReplace finder(designer);
  ui->messageAnswers = {IDYES};
  finder.Start("a", "c", true, true);
  // Leaving the code page records nothing more: the replacement is recorded.
  designer.SelectTab(2);
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), steps + 1);
  designer.Undo();
  EXPECT_EQ(designer.ScriptLines(), QStringList{"a b"});
}

TEST_F(CommandsFixture, AScriptEditOffersSaveBeforeTheCodePageIsLeft) {
  Open();
  designer.SelectTab(0);
  ASSERT_FALSE(designer.Modified());
  EXPECT_FALSE(CommandEnabled(designer, dcSave, false));
  const int steps = designer.UndoBuffer().UndoCount();
  designer.ScriptEdited({"begin", "  ShowMessage('saved');", "end."});
  EXPECT_TRUE(designer.Modified());
  EXPECT_TRUE(CommandEnabled(designer, dcSave, false));
  // Typing marks the report as modified but takes no snapshot; that waits until the page is left
  // or the report is saved.
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), steps);
  // Leaving the code page records the edit as one step.
  designer.SelectTab(2);
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), steps + 1);

  // Saved from the code page, the edit is recorded by the save: leaving the
  // page afterwards leaves the report unmodified.
  report.SetFileName(dir.File("saved.qx3"));
  designer.SelectTab(0);
  designer.ScriptEdited({"begin", "end."});
  ASSERT_TRUE(commands.SaveReport(false, true));
  EXPECT_FALSE(designer.Modified());
  designer.SelectTab(2);
  EXPECT_FALSE(designer.Modified());
  // One step for the edit recorded on leaving the page and one for the edit recorded by the save.
  // Leaving after the save adds none.
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), steps + 2);
  designer.Undo();
  EXPECT_EQ(designer.ScriptLines(), (QStringList{"begin", "  ShowMessage('saved');", "end."}));
}

TEST(DesignerCommands, CaptionsShortcutsAndRestrictions) {
  EXPECT_EQ(CommandCaption(dcOpen), "Open...");
  EXPECT_EQ(CommandCaption(dcSaveAs), "Save As...");
  EXPECT_EQ(CommandCaption(dcBringToFront), "Bring to Front");
  EXPECT_STREQ(DesignerCommand(dcFindNext).Shortcut, "F3");
  EXPECT_STREQ(DesignerCommand(dcExit).Shortcut, "Alt+X");
  EXPECT_EQ(DesignerCommand(dcSave).Restriction, drDontSaveReport);
  for (const auto &menu : {FileMenuCommands(), EditMenuCommands()})
    for (const auto &id : menu) {
      // A menu list can hold entries without a command, which have no caption to check.
      if (id) {
        EXPECT_FALSE(CommandCaption(*id).isEmpty()) << DesignerCommand(*id).Name;
      }
    }
}

} // namespace
