// The inspector rows that open the designer's dialogs, over a fake of the
// dialogs: the frame goes to every selected object, the display format to
// every selected text object, the memo and picture to the first, and no
// dialog-based editor touches an object that must not be modified.
#include "designer/fake_designer.h"
#include "designer/inspector/dialog_editors.h"
#include "designer/inspector/editor_dialogs.h"
#include "designer/inspector/editor_registries.h"
#include "designer/inspector/editor_rows.h"
#include "designer/inspector/property_list.h"
#include "designer/inspector/type_editors.h"
#include "designer/inspector/unit_editors.h"

#include "platform/graphics/bitmap.h"
#include "objects/dialog_controls.h"
#include "platform/graphics/picture.h"
#include "report/dialogs/dialog_page.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/report_page.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// Answers every dialog with OK and a fixed result, counting the calls.
class TFakeDialogs : public IqlxEditorDialogs {
public:
  bool PickColor(TColor &) override { return false; }
  bool PickFont(TFont &) override { return false; }
  // Changes the memo it is given directly, unlike the lines and picture dialogs, whose result
  // counts only after OK.
  bool EditMemo(TqlxCustomDesigner *, TqlxCustomMemoView &memo) override {
    ++calls;
    memo.SetText("edited");
    return true;
  }
  bool EditFrame(TqlxCustomDesigner *, TqlxFrame &frame) override {
    ++calls;
    frame.SetTyp({ftTop});
    frame.SetColor(clRed);
    return true;
  }
  bool EditPicture(TPicture &picture) override {
    ++calls;
    // Empties the picture before looking at confirm, so a cancelled dialog has already damaged
    // what it was given.
    picture.Assign(nullptr);
    if (!confirm)
      return false;
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(3, 2);
    picture.SetGraphic(std::move(bitmap));
    return true;
  }
  bool EditLines(TqlxCustomDesigner *, QStringList &lines) override {
    ++calls;
    // The line is added even when the answer is Cancel, which exposes an editor that passes its
    // object's own lines.
    lines << "added";
    return confirm;
  }
  bool EditDisplayFormat(TqlxFormat &format) override {
    ++calls;
    format.SetKind(fkNumeric);
    format.SetFormatStr("%2.2f");
    return true;
  }
  int calls = 0;
  // Cancel leaves what the lines and picture dialogs were given changed:
  // the editors must have handed them copies.
  bool confirm = true;
};

struct DialogEditors : testing::Test {
  TScopedHeadlessUI ui;
  TqlxReport report;
  qlx::test::TFakeDesigner designer{nullptr};
  TFakeDialogs dialogs;
  // Read while the fixture is constructed, before SetUp installs the fake, so TearDown can put
  // back whatever was there.
  IqlxEditorDialogs *installed = EditorDialogs();
  TqlxMemoView *a = nullptr, *b = nullptr, *locked = nullptr;
  TqlxPictureView *picture = nullptr;

  static void StartUpEditors() { qlx::test::RegisterStartUpEditors(); }
  void SetUp() override {
    StartUpEditors();
    SetEditorDialogs(&dialogs);
    auto *page = new TqlxReportPage(&report);
    auto *band = new TqlxMasterData(page);
    // Loops over the addresses of the three fields, so that each field is filled with its own
    // memo.
    for (TqlxMemoView **memo : {&a, &b, &locked}) {
      *memo = new TqlxMemoView(band);
      (*memo)->MakeUniqueName();
      (*memo)->SetText("old");
    }
    locked->SetRestrictions({rfDontModify});
    picture = new TqlxPictureView(band);
    picture->MakeUniqueName();
    designer.Setup(&report, false);
  }
  void TearDown() override {
    // Must happen before the fixture's members go, or the installed pointer would be left on a
    // destroyed fake.
    SetEditorDialogs(installed);
    StartUpEditors();
  }
  // The row of a merged selection, as the inspector holds it.
  TqlxPropertyEditor &Row(std::unique_ptr<TqlxPropertyList> &list, std::vector<TObject *> objects, const char *name) {
    // The caller's list owns the row, and the returned editor belongs to it. The next call with
    // the same list replaces it, so an editor from an earlier call must not be used after that.
    list = MergePropertyLists(objects, &designer);
    TqlxPropertyItem *row = list ? list->FindItem(name) : nullptr;
    if (!row)
      throw std::runtime_error(std::string("no row ") + name);
    return *row->Editor;
  }
};

TEST_F(DialogEditors, TheFrameGoesToEverySelectedObjectThatMayChange) {
  std::unique_ptr<TqlxPropertyList> list;
  // The locked memo is part of the merged row, so the editor itself has to leave it out when it
  // hands on the frame.
  TqlxPropertyEditor &frame = Row(list, {a, b, locked}, "Frame");
  ASSERT_NE(dynamic_cast<TqlxFrameProperty *>(&frame), nullptr);
  EXPECT_TRUE(frame.Edit());
  for (TqlxMemoView *memo : {a, b}) {
    EXPECT_EQ(memo->Frame()->Typ(), TqlxFrameTypes{ftTop});
    EXPECT_EQ(memo->Frame()->TopLine()->Color(), clRed);
  }
  EXPECT_EQ(locked->Frame()->Typ(), TqlxFrameTypes{});
}

TEST_F(DialogEditors, TheDisplayFormatGoesToEveryTextObjectSelectedInTheDesigner) {
  // The row below is built for memo a alone. That b changes too shows that the editor takes its
  // targets from the designer's selection, where it passes over the picture and the locked memo.
  designer.SelectedObjects() = {a, b, locked, picture};
  std::unique_ptr<TqlxPropertyList> list;
  TqlxPropertyEditor &format = Row(list, {a}, "DisplayFormat");
  ASSERT_NE(dynamic_cast<TqlxDisplayFormatProperty *>(&format), nullptr);
  EXPECT_EQ(format.GetValueText(), "");
  EXPECT_TRUE(format.Edit());
  EXPECT_EQ(a->DisplayFormat()->FormatStr(), "%2.2f");
  EXPECT_EQ(b->DisplayFormat()->Kind(), fkNumeric);
  EXPECT_EQ(locked->DisplayFormat()->Kind(), fkText);
}

TEST_F(DialogEditors, MemoAndPictureEditTheFirstObjectUnlessItMustNotChange) {
  std::unique_ptr<TqlxPropertyList> list;
  EXPECT_TRUE(Row(list, {a}, "Memo").Edit());
  EXPECT_EQ(a->Text().trimmed(), "edited");
  // The two refused edits that follow add one call between them, from the frame dialog.
  const int before = dialogs.calls;
  EXPECT_FALSE(Row(list, {locked}, "Memo").Edit());
  EXPECT_FALSE(Row(list, {locked}, "Frame").Edit());
  EXPECT_EQ(locked->Text().trimmed(), "old");
  // The memo dialog is not even opened on it; the frame's answer is dropped.
  EXPECT_EQ(dialogs.calls, before + 1);

  TqlxPropertyEditor &pictureRow = Row(list, {picture}, "Picture");
  EXPECT_EQ(pictureRow.GetValueText(), "(Not assigned)");
  EXPECT_TRUE(pictureRow.Edit());
  EXPECT_EQ(picture->Picture()->Width(), 3);
  EXPECT_EQ(pictureRow.GetValueText(), "(Picture)");
}

TEST_F(DialogEditors, LinesAndBitmapRowsEditCopiesTakenBackOnlyOnOk) {
  TqlxDialogPage dialog(nullptr);
  auto *memoControl = new TqlxMemoControl(&dialog);
  memoControl->Lines()->Add("first");
  auto *button = new TqlxBitBtnControl(&dialog);
  button->Glyph()->SetSize(5, 5);
  std::unique_ptr<TqlxPropertyList> list;

  TqlxPropertyEditor &lines = Row(list, {memoControl}, "Lines");
  ASSERT_NE(dynamic_cast<TqlxStringsProperty *>(&lines), nullptr);
  dialogs.confirm = false;
  EXPECT_FALSE(lines.Edit());
  // The fake has added its line by now, so a count of 1 shows that it worked on a copy.
  EXPECT_EQ(memoControl->Lines()->Count(), 1);
  dialogs.confirm = true;
  EXPECT_TRUE(lines.Edit());
  // Two lines, not three: the line from the cancelled run was not kept anywhere.
  ASSERT_EQ(memoControl->Lines()->Count(), 2);
  EXPECT_EQ(memoControl->Lines()->Strings(1), "added");

  // Reuses the list, which ends the life of the lines editor above.
  TqlxPropertyEditor &glyph = Row(list, {button}, "Glyph");
  ASSERT_NE(dynamic_cast<TqlxBitmapProperty *>(&glyph), nullptr);
  EXPECT_EQ(glyph.GetValueText(), "(Picture)");
  dialogs.confirm = false;
  EXPECT_FALSE(glyph.Edit());
  // The cancelled dialog emptied its picture, yet the button keeps its glyph of 5 by 5. After OK
  // it takes the fake's 3 by 2.
  EXPECT_EQ(button->Glyph()->Width(), 5);
  dialogs.confirm = true;
  EXPECT_TRUE(glyph.Edit());
  EXPECT_EQ(button->Glyph()->Width(), 3);
  EXPECT_EQ(button->Glyph()->Height(), 2);
}

} // namespace
