// The page's context menu as a model: which items it offers for the
// selection, and the selected object's editor run from it.
#include "designer/workspace/page_popup.h"

#include "designer/fake_designer.h"
#include "platform/forms/ui_services.h"
#include "report/dialogs/dialog_page.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <gtest/gtest.h>

namespace {

using qlx::test::TFakeDesigner;

// A text editor with a dialog that changes the text, and two menu commands.
class TTextEditor : public TqlxComponentEditor {
public:
  static constexpr const char *kClassName = "TTextEditor";
  using TqlxComponentEditor::TqlxComponentEditor;
  // Static, because the tests register only the class and never hold an editor instance to read
  // from. The values therefore outlive a test, and the fixture resets them.
  static inline int edits = 0;
  static inline std::vector<std::pair<int, bool>> executed;
  bool HasEditor() const override { return true; }
  bool Edit() override {
    ++edits;
    // The cast relies on this class being registered for TqlxMemoView only; registering it for
    // another type would make it invalid.
    static_cast<TqlxMemoView *>(Component())->SetText("edited");
    return true;
  }
  void BuildMenuItems() override {
    AddMenuItem("Stretch", 1, false);
    AddMenuItem("-", -1, false);
    // The only item added with its check state set. It comes third, after the separator, which
    // takes a place of its own in the list.
    AddMenuItem("Word wrap", 2, true);
  }
  bool ExecuteMenuItem(int tag, bool checked) override {
    executed.emplace_back(tag, checked);
    // The result says whether the command changed anything: tag 1 stands for a command that is
    // refused, tag 2 for one that must be recorded.
    return tag == 2;
  }
};

// A band editor with commands only.
class TBandEditor : public TqlxComponentEditor {
public:
  static constexpr const char *kClassName = "TBandEditor";
  using TqlxComponentEditor::TqlxComponentEditor;
  // HasEditor is not overridden here, so bands get menu commands but the tests expect no dialog
  // for them.
  void BuildMenuItems() override { AddMenuItem("Start new page", 7, false); }
};

// Builds one page with a data band holding a text, plus a column footer, so that each test can
// pick an object with a different mix of permitted commands.
struct PagePopupFixture : testing::Test {
  TScopedHeadlessUI ui;
  TqlxReport report;
  TFakeDesigner designer{nullptr};
  TqlxComponentEditorCollection editors;
  TqlxReportPage *page = nullptr;
  TqlxMemoView *memo = nullptr;

  PagePopupFixture() {
    page = new TqlxReportPage(&report);
    page->SetName("Page1");
    auto *band = new TqlxMasterData(page);
    band->SetName("MasterData1");
    band->SetBounds(0, 40, 700, 40);
    memo = new TqlxMemoView(band);
    memo->SetName("Memo1");
    memo->SetBounds(10, 10, 50, 20);
    auto *footer = new TqlxColumnFooter(page);
    footer->SetName("ColumnFooter1");
    footer->SetBounds(0, 300, 700, 40);
    editors.RegisterComponentEditor(&TqlxMemoView::StaticClassInfo(), ComponentEditorClass<TTextEditor>());
    // Registered for the base class: the tests expect tag 7 on both the master data band and the
    // column footer.
    editors.RegisterComponentEditor(&TqlxBand::StaticClassInfo(), ComponentEditorClass<TBandEditor>());
    designer.Setup(&report, false);
    designer.LoadReportIntoDesigner();
    // Without this reset, counts left by an earlier test in the same process would break the exact
    // comparisons below.
    TTextEditor::edits = 0;
    TTextEditor::executed.clear();
  }
  // Replaces the whole selection with the one object of that name.
  void Select(const QString &name) { designer.SelectedObjects() = {report.FindObject(name)}; }
};

TEST_F(PagePopupFixture, TheMenuOffersWhatTheSelectedObjectAndThePageAllow) {
  struct Case {
    QString selected;
    bool edit, addChild;
    std::vector<int> editorTags;
  };
  // The text has a dialog but takes no child band; the master data band is the reverse. The column
  // footer is a band that still may not get a child, and the page has no editor registered, so its
  // list of items is empty.
  for (const Case &c : {Case{"Memo1", true, false, {1, -1, 2}}, {"MasterData1", false, true, {7}},
                        {"ColumnFooter1", false, false, {7}}, {"Page1", false, false, {}}}) {
    Select(c.selected);
    const TqlxPagePopupState state = PagePopupState(designer, editors);
    EXPECT_EQ(state.EditEnabled, c.edit) << c.selected.toStdString();
    EXPECT_EQ(state.AddChildBand, c.addChild) << c.selected.toStdString();
    std::vector<int> tags;
    for (const TqlxEditorMenu::Item &item : state.EditorItems)
      tags.push_back(item.Tag);
    EXPECT_EQ(tags, c.editorTags) << c.selected.toStdString();
    EXPECT_FALSE(state.TabOrder);
  }
  Select("Memo1");
  // Index 2 is "Word wrap", counted with the separator at index 1.
  EXPECT_TRUE(PagePopupState(designer, editors).EditorItems[2].Checked);

  auto *dialog = new TqlxDialogPage(&report);
  dialog->SetName("Dialog1");
  // The tab order command depends on the page shown, not on the selection: it was off for every
  // object of the report page above.
  designer.SetPage(dialog);
  EXPECT_TRUE(PagePopupState(designer, editors).TabOrder);
}

TEST_F(PagePopupFixture, EditorCommandsAndTheDialogAreOneChangeEachUnlessRefused) {
  Select("Memo1");
  EXPECT_FALSE(designer.CanUndo());
  // The item's new check state goes to the command; only a change is recorded.
  EXPECT_FALSE(RunEditorMenuItem(designer, 1, true, editors));
  EXPECT_FALSE(designer.Modified());
  EXPECT_TRUE(RunEditorMenuItem(designer, 2, false, editors));
  // Both commands reached the editor, the refused one too, each with the check state it was given.
  EXPECT_EQ(TTextEditor::executed, (std::vector<std::pair<int, bool>>{{1, true}, {2, false}}));
  EXPECT_TRUE(designer.Modified());
  // One accepted change gives 2 and the next gives 3, so what matters here is the step between the
  // counts.
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), 2);

  Select("Memo1");
  EXPECT_TRUE(EditSelectedObject(designer, editors));
  // The editor set "edited"; the text reads back with a line end added.
  EXPECT_EQ(memo->Text(), "edited\r\n");
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), 3);

  // Protected against editing, or without a dialog: nothing opens.
  memo->SetRestrictions({rfDontEdit});
  EXPECT_FALSE(EditSelectedObject(designer, editors));
  Select("MasterData1");
  EXPECT_FALSE(EditSelectedObject(designer, editors));
  // Still the single run from the successful call, so neither refused call reached the dialog.
  EXPECT_EQ(TTextEditor::edits, 1);
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), 3);
}

TEST_F(PagePopupFixture, ADoubleClickOpensTheEditorOrEditsATextInPlace) {
  int inPlace = 0;
  designer.Workspace().OnInplaceEdit = [&] { ++inPlace; };
  Select("Memo1");
  EditSelection(designer, editors);
  EXPECT_EQ(TTextEditor::edits, 1);
  EXPECT_EQ(inPlace, 0);
  // Without an editor that has a dialog, the text is edited where it is.
  TqlxComponentEditorCollection none;
  // An empty collection stands for a text whose class has no editor, which leaves in-place editing
  // as the fallback.
  Select("Memo1");
  EditSelection(designer, none);
  EXPECT_EQ(inPlace, 1);
  EXPECT_EQ(designer.Workspace().InplaceObject(), memo);
  // Neither for an object protected against editing or changes, nor for a band.
  for (TqlxRestrictionFlag flag : {rfDontEdit, rfDontModify}) {
    memo->SetRestrictions({flag});
    Select("Memo1");
    EditSelection(designer, none);
  }
  Select("MasterData1");
  EditSelection(designer, none);
  // Still 1 from the unprotected text: the two protected tries and the band added nothing.
  EXPECT_EQ(inPlace, 1);
  EXPECT_EQ(TTextEditor::edits, 1);
}

} // namespace
