// The OLE object's component editor: its "Stretched" switch and its dialog,
// whose Insert and Edit are not available and whose Close keeps the object
// while closing otherwise leaves it unchanged.
#include "designer/editing/undo_buffer.h"
#include "designer/inspector/editor_registries.h"
#include "designer/workspace/page_popup.h"
#include "objects/ole/compound_file_builder.h"
#include "objects/ole/ole_view.h"
#include "objects_ui/ole/ole_editor.h"
#include "objects_ui/view_editor_fixture.h"
#include "report/document/report.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the OLE editor against objects on the fixture's band. The switch is reached through the
// menu functions and the editor registry, the dialog through a TqlxOLEEditor built directly.
// Edit() does not return while its dialog is open, so those tests queue a zero-delay timer first;
// its callback runs inside the dialog's event loop, inspects the widgets and closes the dialog.
struct OleEditorFixture : qlx::test::TViewEditorFixture {
  TqlxOLEView *AddOle(const char *name) { return AddView<TqlxOLEView>(name); }
};

} // namespace

TEST_F(OleEditorFixture, StretchedIsSetOnEverySelectedObjectThatMayChange) {
  TqlxOLEView *first = AddOle("Ole1"), *locked = AddOle("Locked");
  // One object is locked and one free: the menu command still returns true, and the lock shows
  // only in the object that stays unstretched.
  locked->SetRestrictions(TqlxRestrictions{rfDontModify});
  designer.LoadReportIntoDesigner();
  designer.SelectedObjects() = {first, locked};
  const TqlxPagePopupState state = PagePopupState(designer, ComponentEditorRegistry());
  ASSERT_FALSE(state.EditorItems.empty());
  EXPECT_EQ(state.EditorItems.front().Caption, "Stretched");
  EXPECT_TRUE(RunEditorMenuItem(designer, TqlxOLEEditor::StretchedTag, true, ComponentEditorRegistry()));
  EXPECT_TRUE(first->Stretched());
  EXPECT_FALSE(locked->Stretched());
}

TEST_F(OleEditorFixture, TheDialogShowsThePictureAndKeepsTheObjectUnchanged) {
  TqlxOLEView &view = *AddOle("Ole1");
  const QByteArray bytes = qlx::test::BuildCompoundFile(
      {{"\x02" "OlePres000", qlx::test::DibPresentation(8, 4, qRgb(0, 128, 255), 5080, 2540)}});
  view.SetOleBytes(bytes);
  // The first pass leaves by reject(), for which Edit() returns false, the second by CloseB, for
  // which it returns true. The bytes are the same after both, so the result tells how the dialog
  // was left, not whether the object changed.
  for (const bool close : {false, true}) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      // Set only past the assertion, which leaves just this callback when it fails; the check
      // after Edit() then reports it.
      seen = true;
      EXPECT_EQ(dialog->windowTitle(), "OLE object");
      EXPECT_FALSE(dialog->findChild<QPushButton *>("InsertB")->isEnabled());
      EXPECT_FALSE(dialog->findChild<QPushButton *>("EditB")->isEnabled());
      EXPECT_FALSE(dialog->findChild<QLabel *>("OleContainer1")->pixmap().isNull());
      EXPECT_TRUE(dialog->grab().save(qlx::test::ArtifactPath("ole_editor.png")));
      if (close)
        dialog->findChild<QPushButton *>("CloseB")->click();
      else
        dialog->reject();
    });
    TqlxOLEEditor editor(&view, &designer, nullptr);
    EXPECT_EQ(editor.Edit(), close);
    EXPECT_TRUE(seen);
    EXPECT_EQ(view.OleContainer()->Bytes(), bytes);
  }
}

TEST_F(OleEditorFixture, UndoBringsTheObjectsBytesBack) {
  TqlxOLEView &view = *AddOle("Ole1");
  const QByteArray bytes = qlx::test::BuildCompoundFile(
      {{"\x02" "OlePres000", qlx::test::DibPresentation(2, 2, qRgb(1, 2, 3), 100, 100)}});
  view.SetOleBytes(bytes);
  TqlxUndoBuffer undo;
  undo.AddUndo(&report);
  view.SetOleBytes("other bytes");
  // The newest entry holds the current state, so one restore goes back to the entry before it, the
  // compound file.
  undo.AddUndo(&report);
  undo.RestoreUndo(&report);
  // Looked up again by name, so the check does not rely on the old reference after the restore.
  auto *restored = dynamic_cast<TqlxOLEView *>(report.FindObject("Ole1"));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->OleContainer()->Bytes(), bytes);
}

TEST_F(OleEditorFixture, TheDialogPlaysAMetafilePicture) {
  TqlxOLEView &view = *AddOle("Ole1");
  // A plain WMF of 200 x 100 units filled by a red rectangle.
  const QByteArray wmf = QByteArray::fromHex(
      "010009000003280000000100000000000000050000000b0200000000050000000c026400c80007000000fc020000ff00000000"
      "00040000002d010000070000001b046400c80000000000030000000000");
  view.SetOleBytes(qlx::test::BuildCompoundFile({{"\x02" "OlePres000", qlx::test::PresentationStream(3, wmf, 5080, 2540)}}));
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = true;
    const QImage shown = dialog->findChild<QLabel *>("OleContainer1")->pixmap().toImage();
    // The rectangle fills the picture, so its middle is red at whatever size the label shows it.
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
    EXPECT_TRUE(dialog->grab().save(qlx::test::ArtifactPath("ole_editor_metafile.png")));
    dialog->reject();
  });
  TqlxOLEEditor editor(&view, &designer, nullptr);
  EXPECT_FALSE(editor.Edit());
  EXPECT_TRUE(seen);
}
