// The built-in objects' component editors as the page's context menu and the
// Edit command reach them: the items each offers, what their commands change
// (seen in the saved template), and their dialogs through a stand-in.
#include "designer/commands/designer_dialogs.h"
#include "designer/fake_designer.h"
#include "designer/inspector/editor_dialogs.h"
#include "designer/settings/designer_component.h"
#include "designer/workspace/page_popup.h"
#include "platform/forms/ui_services.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture.h"
#include "report/components/design_registries.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/report_page.h"
#include "report/objects/shape_view.h"
#include "report/objects/subreport.h"
#include "report/text/text_format.h"
#include "support/test_support.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using qlx::test::TFakeDesigner;

// Answers every object dialog with OK and a fixed result, and counts the calls.
class TFakeObjectDialogs : public IqlxEditorDialogs {
public:
  // Only the six Edit methods add to this. The colour and font pickers just answer false, so a
  // changed count means that an object dialog was opened.
  int calls = 0;
  bool PickColor(TColor &) override { return false; }
  bool PickFont(TFont &) override { return false; }
  // Saying yes for every kind of dialog keeps Edit available. The opposite case is tested by
  // installing no dialogs at all.
  bool HasObjectDialog(TqlxObjectDialog) const override { return true; }
  // The comma operators count the call, set the text and return the last operand, so one statement
  // both changes the argument and answers OK.
  bool EditMemoText(TqlxCustomMemoView &, QString &text) override { return ++calls, text = "[Total]", true; }
  bool EditSystemText(TqlxCustomMemoView &, QString &text) override { return ++calls, text = "[PAGE#]", true; }
  bool EditPicture(TPicture &picture) override {
    ++calls;
    // The width of 4 is what the picture test looks for afterwards, so a change here must be made
    // there too.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetImage(image);
    // The local unique_ptr still owns the bitmap and frees it when the method returns.
    picture.SetGraphic(bitmap.get());
    return true;
  }
  bool EditDisplayFormat(TqlxFormat &format) override {
    ++calls;
    format.SetKind(fkNumeric);
    format.SetFormatStr("%2.2n");
    return true;
  }
  bool EditGroup(TqlxGroupHeader &band) override { return ++calls, band.SetCondition("X"), true; }
  bool EditDataBand(TqlxDataBand &band) override { return ++calls, band.SetRowCount(5), true; }
};

// Members are destroyed in reverse order, so the dialogs go first, then the designer, and the
// report it works on after that. The destructor body runs before any of them.
struct BuiltinEditorsFixture : testing::Test {
  TScopedHeadlessUI ui;
  TqlxReport report;
  TFakeDesigner designer{nullptr};
  TqlxReportPage *page = nullptr;
  TqlxMasterData *data = nullptr;
  TFakeObjectDialogs dialogs;

  BuiltinEditorsFixture() {
    page = new TqlxReportPage(&report);
    page->SetName("Page1");
    data = Add<TqlxMasterData>(page, "MasterData1");
    Add<TqlxMemoView>(data, "Memo1");
    Add<TqlxMemoView>(data, "Memo2");
    // Tests select this memo together with others to show that a command passes over an object
    // that must not be modified.
    Add<TqlxMemoView>(data, "Locked")->SetRestrictions(TqlxRestrictions{rfDontModify});
    Add<TqlxShapeView>(data, "Shape1");
    Add<TqlxSysMemoView>(data, "SysMemo1");
    Add<TqlxDMPMemoView>(data, "DMPMemo1");
    Add<TqlxLineView>(data, "Line1");
    Add<TqlxDMPLineView>(data, "DMPLine1");
    Add<TqlxPictureView>(data, "Picture1");
    Add<TqlxMasterData>(page, "Vertical1")->SetVertical(true);
    Add<TqlxHeader>(page, "Header1");
    Add<TqlxPageHeader>(page, "PageHeader1");
    Add<TqlxPageFooter>(page, "PageFooter1");
    Add<TqlxGroupHeader>(page, "GroupHeader1");
    Add<TqlxFooter>(page, "Footer1");
    Add<TqlxColumnHeader>(page, "ColumnHeader1");
    Add<TqlxColumnFooter>(page, "ColumnFooter1");
    Add<TqlxOverlay>(page, "Overlay1");
    // A second page that only the sub-report points to. Its Edit must show this page, and the page
    // itself must have no editor.
    auto *inner = new TqlxReportPage(&report);
    inner->SetName("Inner");
    Add<TqlxSubreport>(data, "Subreport1")->SetPage(inner);
    designer.Setup(&report, false);
    designer.LoadReportIntoDesigner();
    // The dialogs are installed through a free function and not through the designer, so they
    // outlast the fixture unless they are taken out again.
    SetEditorDialogs(&dialogs);
  }
  // Clears the installed pointer while the dialogs member still exists. Without this, later tests
  // would reach a destroyed object.
  ~BuiltinEditorsFixture() override { SetEditorDialogs(nullptr); }

  // Returns the concrete type so that the caller can go on setting properties in the same
  // statement, as for Locked and Vertical1.
  template <class T> T *Add(TqlxComponent *parent, const QString &name) {
    auto *object = new T(parent);
    object->SetName(name);
    return object;
  }
  // Replaces the selection and keeps the order of the names. The order matters, because band
  // commands act on the first selected object.
  void Select(std::initializer_list<const char *> names) {
    designer.SelectedObjects().clear();
    for (const char *name : names)
      designer.SelectedObjects().push_back(report.FindObject(name));
  }
  // Builds the menu state anew on each call and keeps the order of the items, so a comparison also
  // fails on a moved item or a misplaced -1.
  std::vector<int> MenuTags() {
    std::vector<int> tags;
    for (const auto &item : PagePopupState(designer).EditorItems)
      tags.push_back(item.Tag);
    return tags;
  }
  // Saves the report again on each call, so the expression sees the changes made up to then.
  // Callers check for xmllint first. A failing run is reported without stopping the test, and what
  // the tool printed is still returned.
  QString XPath(const QString &expression) {
    qlx::test::ScratchDir dir;
    report.SaveToFile(dir.File("edited.qx3"));
    const auto result = qlx::test::RunTool("xmllint", {"--xpath", expression, dir.File("edited.qx3")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return QString::fromStdString(result.out).trimmed();
  }
};

TEST_F(BuiltinEditorsFixture, EachObjectOffersItsEditorsItems) {
  // The items that views share. They come after an object's own items, so Line1 with {0, 1} is
  // expected to give 0, 1, 50, 51, 52, 53.
  const std::vector<int> view{50, 51, 52, 53};
  auto with = [&](std::vector<int> own) {
    own.insert(own.end(), view.begin(), view.end());
    return own;
  };
  // Rows written without the shared view tags are exact too: bands and the sub-report must not
  // offer 50 to 53.
  const struct {
    std::initializer_list<const char *> selection;
    std::vector<int> tags;
  } cases[] = {
      {{"Memo1"}, with({1, 2, -1, 3, 4, 5, 6, 7, 8, -1, 40, 41})},
      {{"SysMemo1"}, with({1, 2, -1, 3, 4, 5, 6, 7, 8, -1, 40, 41})},
      // No HTML tags on a dot-matrix text.
      {{"DMPMemo1"}, with({1, 2, -1, 3, 4, 5, 6, 7, -1, 40, 41})},
      {{"Line1"}, with({0, 1})},
      {{"DMPLine1"}, with({1})},
      {{"Picture1"}, with({0, 1, 2, 3, -1})},
      {{"Shape1"}, view},
      {{"Subreport1"}, {0}},
      {{"MasterData1"}, {10, 11, 12, 13, 14, 0, 1, 2, 3, 4}},
      // A vertical band has no stretch, split or keep items.
      {{"Vertical1"}, {13, 14, 0, 1}},
      {{"Header1"}, {10, 11, 12, 13, 14, 0}},
      {{"PageHeader1"}, {10, 13, 0}},
      {{"PageFooter1"}, {0, 1}},
      {{"GroupHeader1"}, {10, 11, 12, 13, 14, 0, 1, 2, 3}},
      {{"Footer1"}, {10, 11, 12, 13}},
      {{"ColumnHeader1"}, {10}},
      {{"ColumnFooter1"}, {}},
      {{"Overlay1"}, {}},
      // Two bands selected: no band menu at all.
      {{"MasterData1", "Header1"}, {}},
      {{"PageFooter1", "Header1"}, {}},
  };
  for (const auto &c : cases) {
    Select(c.selection);
    // The number selected tells apart rows that begin with the same object: MasterData1 stands
    // once alone and once with Header1.
    EXPECT_EQ(MenuTags(), c.tags) << *c.selection.begin() << " (" << c.selection.size() << " selected)";
  }
}

TEST_F(BuiltinEditorsFixture, ItemsShowTheObjectsStateInTheirLanguageTexts) {
  auto *memo = static_cast<TqlxMemoView *>(report.FindObject("Memo1"));
  memo->SetStretchMode(smMaxHeight);
  memo->SetShiftMode(smWhenOverlapped);
  Select({"Memo1"});
  const auto items = PagePopupState(designer).EditorItems;
  // Items that share a tag overwrite each other here. That loses only the repeated -1 entries,
  // which are not looked at.
  std::map<int, std::pair<QString, bool>> byTag;
  for (const auto &item : items)
    byTag[item.Tag] = {item.Caption, item.Checked};
  // Within the stretch items and the shift items, the one for the mode set above is checked and
  // its neighbour is not.
  EXPECT_EQ(byTag[40], std::make_pair(QString("Stretch"), false));
  EXPECT_EQ(byTag[41], std::make_pair(QString("Stretch to Max Height"), true));
  EXPECT_EQ(byTag[50], std::make_pair(QString("Shift"), false));
  EXPECT_EQ(byTag[51], std::make_pair(QString("Shift When Overlapped"), true));
  EXPECT_EQ(byTag[52], std::make_pair(QString("Visible"), true));
}

TEST_F(BuiltinEditorsFixture, ViewCommandsChangeEverySelectedViewThatMayBeModified) {
  if (!qlx::test::HaveTool("xmllint"))
    GTEST_SKIP() << "xmllint is not installed";
  // The locked memo stands between the others, so a command that stopped at it would miss Shape1
  // and Memo2.
  Select({"Memo1", "Locked", "Shape1", "Memo2"});
  EXPECT_TRUE(RunEditorMenuItem(designer, 53, false));
  EXPECT_TRUE(RunEditorMenuItem(designer, 41, true));
  EXPECT_TRUE(RunEditorMenuItem(designer, 2, false));
  // The 3 counts Memo1, Shape1 and Memo2 as no longer printable, and False is Shape1's own value.
  // The 2 is the two memos, as the shape does not take the stretch command. The 0 shows that
  // nothing was written for Locked.
  EXPECT_EQ(XPath("concat(count(//*[@Printable='False']), ';', //*[@Name='Shape1']/@Printable, ';',"
                  "count(//*[@StretchMode='smMaxHeight']), ';', count(//*[@Name='Locked']/@Printable))"),
            "3;False;2;0");
  // Only locked objects selected: nothing changes, nothing is reported.
  Select({"Locked"});
  EXPECT_FALSE(RunEditorMenuItem(designer, 52, false));
  EXPECT_TRUE(report.FindObject("Locked")->Visible());
}

TEST_F(BuiltinEditorsFixture, DisplayFormatRunsTheDialogOnceForEverySelectedText) {
  Select({"Memo1", "Memo2", "Locked"});
  EXPECT_TRUE(RunEditorMenuItem(designer, 1, false));
  // Three texts are selected but the dialog runs once, and its one result is then given to both
  // memos that may change.
  EXPECT_EQ(dialogs.calls, 1);
  for (const char *name : {"Memo1", "Memo2"})
    EXPECT_EQ(static_cast<TqlxMemoView *>(report.FindObject(name))->DisplayFormat()->FormatStr(), "%2.2n") << name;
  EXPECT_EQ(static_cast<TqlxMemoView *>(report.FindObject("Locked"))->DisplayFormat()->Kind(), fkText);
}

TEST_F(BuiltinEditorsFixture, BandCommandsChangeTheFirstSelectedBandOnly) {
  if (!qlx::test::HaveTool("xmllint"))
    GTEST_SKIP() << "xmllint is not installed";
  // The group header comes first on purpose. The menu is empty when two bands are selected, yet
  // running an item still works and changes the first one.
  Select({"GroupHeader1", "MasterData1"});
  EXPECT_TRUE(RunEditorMenuItem(designer, 10, true));
  // Reset Page Numbers switches Start New Page on, and leaves it on when switched off.
  EXPECT_TRUE(RunEditorMenuItem(designer, 3, true));
  EXPECT_TRUE(RunEditorMenuItem(designer, 3, false));
  Select({"PageFooter1"});
  EXPECT_TRUE(RunEditorMenuItem(designer, 1, false));
  // The page footer has no band items of its own to run.
  EXPECT_FALSE(RunEditorMenuItem(designer, 10, true));
  // GroupHeader1 is stretched and is the only object in the file that is, so MasterData1 was left
  // alone. StartNewPage stays True while ResetPageNumbers, switched off again, is not written.
  // PageFooter1 has PrintOnLastPage False and no Stretched.
  EXPECT_EQ(XPath("concat(//*[@Name='GroupHeader1']/@Stretched, ';', count(//*[@Stretched]), ';',"
                  "//*[@Name='GroupHeader1']/@StartNewPage, ';', count(//*[@Name='GroupHeader1']/@ResetPageNumbers),"
                  "';', //*[@Name='PageFooter1']/@PrintOnLastPage, ';', count(//*[@Name='PageFooter1']/@Stretched))"),
            "True;1;True;0;False;0");

  // The lock must stop both the header's own item 0 and item 14, which other bands offer as well.
  report.FindObject("Header1")->SetRestrictions(TqlxRestrictions{rfDontModify});
  Select({"Header1"});
  EXPECT_FALSE(RunEditorMenuItem(designer, 0, true));
  EXPECT_FALSE(RunEditorMenuItem(designer, 14, true));
  EXPECT_FALSE(static_cast<TqlxHeader *>(report.FindObject("Header1"))->ReprintOnNewPage());
  Select({"ColumnFooter1"});
  // The column footer offers no items, so running a tag that works on other bands must report no
  // change.
  EXPECT_FALSE(RunEditorMenuItem(designer, 10, true));
}

TEST_F(BuiltinEditorsFixture, EditingATextUnbindsItFromItsField) {
  auto *memo = static_cast<TqlxMemoView *>(report.FindObject("Memo1"));
  // Binds the memo first, so that the empty data field below can only come from the edit.
  memo->SetDataSetName("Orders");
  memo->SetDataField("Amount");
  Select({"Memo1"});
  EXPECT_TRUE(PagePopupState(designer).EditEnabled);
  ASSERT_TRUE(EditSelectedObject(designer));
  EXPECT_EQ(memo->Text().trimmed(), "[Total]");
  EXPECT_EQ(memo->DataField(), "");
  // A system text takes the dialog's text.
  Select({"SysMemo1"});
  ASSERT_TRUE(EditSelectedObject(designer));
  EXPECT_EQ(static_cast<TqlxSysMemoView *>(report.FindObject("SysMemo1"))->Text().trimmed(), "[PAGE#]");
  // A locked text is not even offered to the dialog.
  Select({"Locked"});
  // Comparing the count shows that the dialog was never opened, which the false result alone would
  // not prove.
  const int before = dialogs.calls;
  EXPECT_FALSE(EditSelectedObject(designer));
  EXPECT_EQ(dialogs.calls, before);
}

TEST_F(BuiltinEditorsFixture, WithoutItsDialogAnObjectHasNoEditCommand) {
  // Page1 belongs in the list as well: its editor needs the designer's own dialogs, which this
  // test does not set.
  SetEditorDialogs(nullptr);
  for (const char *name : {"Memo1", "SysMemo1", "Picture1", "GroupHeader1", "MasterData1", "Page1"}) {
    Select({name});
    EXPECT_FALSE(CanEditSelectedObject(designer)) << name;
  }
}

TEST_F(BuiltinEditorsFixture, DialogsOfBandsPicturesAndThePage) {
  Select({"MasterData1"});
  ASSERT_TRUE(EditSelectedObject(designer));
  EXPECT_EQ(data->RowCount(), 5);
  Select({"GroupHeader1"});
  ASSERT_TRUE(EditSelectedObject(designer));
  EXPECT_EQ(static_cast<TqlxGroupHeader *>(report.FindObject("GroupHeader1"))->Condition(), "X");

  // The picture goes into the designer's picture cache under a new index.
  auto *picture = static_cast<TqlxPictureView *>(report.FindObject("Picture1"));
  Select({"Picture1"});
  // Taken before the edit. With an empty cache, for example, the new index must be at least 1 and
  // at most the new count.
  const int cached = designer.PictureCache().Count();
  ASSERT_TRUE(EditSelectedObject(designer));
  EXPECT_EQ(picture->Picture()->Width(), 4);
  // A new entry (the change's snapshot may add its own after it).
  EXPECT_GT(picture->ImageIndex(), cached);
  EXPECT_LE(picture->ImageIndex(), designer.PictureCache().Count());

  // The page opens through the designer's Page Settings hook, never for a sub-report's page.
  TqlxDesignerDialogs windowDialogs;
  int pageRuns = 0;
  windowDialogs.PageSettings = [&](TqlxReportPage &) { return ++pageRuns, true; };
  // The designer outlives these local dialogs, so they are taken out again at the end of the test.
  designer.SetDialogs(&windowDialogs);
  designer.SelectedObjects() = {page};
  EXPECT_TRUE(EditSelectedObject(designer));
  {
    // A designer that may not change page options has no page editor either.
    TqlxDesigner component(nullptr);
    // The component is never handed to the designer, yet its restriction applies while it exists.
    // It ends with the block, before the next check.
    component.SetRestrictions({drDontChangePageOptions});
    EXPECT_FALSE(CanEditSelectedObject(designer));
  }
  designer.SetPage(report.FindObject("Inner"));
  designer.SelectedObjects() = {report.FindObject("Inner")};
  EXPECT_FALSE(CanEditSelectedObject(designer));
  // Still one run, from the first page edit: asking whether an object can be edited does not open
  // the dialog.
  EXPECT_EQ(pageRuns, 1);
  designer.SetDialogs(nullptr);
}

TEST_F(BuiltinEditorsFixture, ASubreportsEditShowsItsPage) {
  Select({"Subreport1"});
  EXPECT_TRUE(CanEditSelectedObject(designer));
  // False means that the report was not changed, not that nothing happened: the designer now shows
  // the inner page.
  EXPECT_FALSE(EditSelectedObject(designer));
  EXPECT_EQ(designer.Page(), report.FindObject("Inner"));
}

TEST(BuiltinObjects, EveryDiagonalLineCarriesItsHint) {
  // Keyed by design flags, so the plain line with 0 and the four diagonal ones are compared in one
  // go. A missing or an extra flag value fails as well.
  std::map<int, QString> hints;
  for (int i = 0; i < ObjectRegistry().Count(); ++i)
    if (const TqlxObjectItem &item = ObjectRegistry().GetItem(i); item.ObjectClass == &TqlxLineView::StaticClassInfo())
      hints[item.DesignFlags] = item.HintKey;
  EXPECT_EQ(hints, (std::map<int, QString>{{0, ""}, {1, "obDiagLine"}, {2, "obDiagLine"}, {3, "obDiagLine"},
                                           {4, "obDiagLine"}}));
}

} // namespace
