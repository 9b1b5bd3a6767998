// The barcode's component editor: its context-menu switches (shown with the
// first selected barcode's state, set on every selected barcode that is not
// locked) and its dialog, which shows the object, writes it back on OK only
// and refuses a zoom that is no number.
#include "designer/inspector/editor_registries.h"
#include "designer/workspace/page_popup.h"
#include "objects/barcode/barcode_view.h"
#include "objects_ui/barcode/barcode_editor.h"
#include "objects_ui/view_editor_fixture.h"
#include "platform/graphics/bitmap.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct BarcodeEditorFixture : qlx::test::TViewEditorFixture {
  TqlxBarCodeView *AddBarcode(const char *name) { return AddView<TqlxBarCodeView>(name); }
  // Runs edit while answer acts on the barcode dialog it shows.
  bool AnswerBarcodeDialog(const std::function<bool()> &edit, const std::function<void(QDialog &)> &answer) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->objectName(), "TqlxBarcodeEditorForm");
      seen = true;
      answer(*dialog);
    });
    const bool changed = edit();
    EXPECT_TRUE(seen);
    return changed;
  }
  // Runs the editor's Edit with answer acting on the dialog it shows.
  bool EditWith(TqlxBarCodeView &barcode, const std::function<void(QDialog &)> &answer) {
    TqlxBarcodeEditor editor(&barcode, &designer, nullptr);
    EXPECT_TRUE(editor.HasEditor());
    return AnswerBarcodeDialog([&] { return editor.Edit(); }, answer);
  }
};

TEST_F(BarcodeEditorFixture, MenuSwitchesSetEverySelectedBarcodeThatMayChange) {
  std::vector<TqlxBarCodeView *> barcodes{AddBarcode("BarCode1"), AddBarcode("BarCode2"), AddBarcode("Locked")};
  barcodes[2]->SetRestrictions(TqlxRestrictions{rfDontModify});
  auto *memo = new TqlxMemoView(band);
  memo->SetName("Memo1");
  designer.LoadReportIntoDesigner();
  designer.SelectedObjects() = {barcodes[0], barcodes[1], barcodes[2], memo};

  const TqlxPagePopupState state = PagePopupState(designer, ComponentEditorRegistry());
  QStringList items;
  for (const auto &item : state.EditorItems)
    items << item.Caption + (item.Checked ? " [x]" : " [ ]");
  // The barcode's own switches, then those of every view.
  EXPECT_EQ(items.join(", ").toStdString(), "Calc Checksum [ ], Show Text [x], Shift [x], Shift When Overlapped [ ], "
                                            "Visible [x], Printable [x]");
  EXPECT_TRUE(state.EditEnabled);

  EXPECT_TRUE(RunEditorMenuItem(designer, TqlxBarcodeEditor::ShowTextTag, false, ComponentEditorRegistry()));
  EXPECT_FALSE(barcodes[0]->ShowText());
  EXPECT_FALSE(barcodes[1]->ShowText());
  EXPECT_TRUE(barcodes[2]->ShowText());
  EXPECT_TRUE(RunEditorMenuItem(designer, TqlxBarcodeEditor::CalcChecksumTag, true, ComponentEditorRegistry()));
  EXPECT_TRUE(barcodes[1]->CalcCheckSum());
  EXPECT_FALSE(barcodes[2]->CalcCheckSum());
  // The view items reach the barcodes and the text alike.
  EXPECT_TRUE(RunEditorMenuItem(designer, TqlxViewEditor::PrintableTag, false, ComponentEditorRegistry()));
  EXPECT_FALSE(barcodes[0]->Printable());
  EXPECT_FALSE(memo->Printable());
  EXPECT_TRUE(barcodes[2]->Printable());

  // Only locked barcodes selected: nothing changes, nothing is reported.
  designer.SelectedObjects() = {barcodes[2]};
  EXPECT_FALSE(RunEditorMenuItem(designer, TqlxBarcodeEditor::ShowTextTag, false, ComponentEditorRegistry()));
}

TEST_F(BarcodeEditorFixture, TheDialogShowsTheBarcodeAndWritesItBackOnOKOnly) {
  TqlxBarCodeView &barcode = *AddBarcode("BarCode1");
  barcode.SetBarType(bcCode128B);
  barcode.SetRotation(90);
  barcode.SetZoom(1.5);

  // Cancel after changing everything: the object stays as it was.
  EXPECT_FALSE(EditWith(barcode, [](QDialog &dialog) {
    EXPECT_EQ(dialog.findChild<QLineEdit *>("CodeE")->text(), "12345678");
    EXPECT_EQ(dialog.findChild<QComboBox *>("TypeCB")->count(), 23);
    EXPECT_EQ(dialog.findChild<QComboBox *>("TypeCB")->currentIndex(), int(bcCode128B));
    EXPECT_TRUE(dialog.findChild<QRadioButton *>("Rotation90RB")->isChecked());
    EXPECT_TRUE(dialog.findChild<QCheckBox *>("ViewTextCB")->isChecked());
    EXPECT_EQ(dialog.findChild<QLineEdit *>("ZoomE")->text(), "1.5");
    // The up-down beside the zoom shows its arrows, not a text box of its own.
    const auto *upDown = dialog.findChild<QSpinBox *>("UpDown1");
    ASSERT_NE(upDown, nullptr);
    EXPECT_FALSE(upDown->findChild<QLineEdit *>()->isVisible());
    // The picture is kept beside the tests (tests/artifacts in the build folder).
    EXPECT_TRUE(dialog.grab().save(qlx::test::ArtifactPath("barcode_editor.png")));
    dialog.findChild<QLineEdit *>("CodeE")->setText("999");
    dialog.findChild<QRadioButton *>("Rotation180RB")->setChecked(true);
    dialog.reject();
  }));
  EXPECT_EQ(barcode.Text(), "12345678");
  EXPECT_EQ(barcode.Rotation(), 90);

  // A zoom that is no number keeps the dialog open with a message; a comma
  // is a decimal separator.
  EXPECT_TRUE(EditWith(barcode, [&](QDialog &dialog) {
    dialog.findChild<QLineEdit *>("CodeE")->setText("4006381333931");
    dialog.findChild<QComboBox *>("TypeCB")->setCurrentIndex(int(bcCodeEAN13));
    dialog.findChild<QCheckBox *>("CalcCheckSumCB")->setChecked(true);
    dialog.findChild<QCheckBox *>("ViewTextCB")->setChecked(false);
    dialog.findChild<QRadioButton *>("Rotation270RB")->setChecked(true);
    dialog.findChild<QLineEdit *>("ZoomE")->setText("two");
    dialog.findChild<QPushButton *>("OkB")->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, "'two' is not a valid floating point value");
    dialog.findChild<QLineEdit *>("ZoomE")->setText("2,5");
    dialog.findChild<QPushButton *>("OkB")->click();
  }));
  EXPECT_EQ(barcode.Text(), "4006381333931");
  EXPECT_EQ(barcode.BarType(), bcCodeEAN13);
  EXPECT_TRUE(barcode.CalcCheckSum());
  EXPECT_FALSE(barcode.ShowText());
  EXPECT_EQ(barcode.Rotation(), 270);
  EXPECT_DOUBLE_EQ(barcode.Zoom(), 2.5);

  // A barcode locked against modification opens no dialog.
  barcode.SetRestrictions(TqlxRestrictions{rfDontModify});
  TqlxBarcodeEditor editor(&barcode, &designer, nullptr);
  EXPECT_FALSE(editor.Edit());
}

// A rotation typed past a full turn or backwards is shown as the quarter turn
// the barcode is drawn at, so that OK keeps it; any other angle shows 0°.
TEST_F(BarcodeEditorFixture, TheDialogShowsTheQuarterTurnARotationNames) {
  const struct {
    int rotation;
    const char *button;
  } cases[] = {{-90, "Rotation270RB"}, {450, "Rotation90RB"}, {360, "Rotation0RB"}, {-180, "Rotation180RB"},
               {45, "Rotation0RB"}};
  TqlxBarCodeView &barcode = *AddBarcode("BarCode1");
  for (const auto &c : cases) {
    barcode.SetRotation(c.rotation);
    EXPECT_FALSE(EditWith(barcode, [&](QDialog &dialog) {
      EXPECT_TRUE(dialog.findChild<QRadioButton *>(c.button)->isChecked()) << c.rotation;
      dialog.reject();
    }));
  }
}

// A barcode takes its size from its symbol: the designer's status bar and the
// change's undo snapshot hold the size the edit gave it, not the one it had.
TEST_F(BarcodeEditorFixture, AnEditedBarcodeShowsItsNewSizeAtOnce) {
  TqlxBarCodeView &barcode = *AddBarcode("BarCode1");
  barcode.SetBounds(10, 10, 100, 40);
  designer.LoadReportIntoDesigner();
  designer.SelectedObjects() = {&barcode};
  const auto drawnBounds = [&] {
    TBitmap sheet;
    sheet.SetSize(400, 400);
    barcode.Draw(sheet.Canvas(), 1, 1, 0, 0);
    return designer.Workspace().SelectionBounds();
  };
  const auto statusText = [](const TqlxStatusTexts &texts) { return (texts.Position + " " + texts.Size).toStdString(); };
  drawnBounds();
  const double heightBefore = barcode.Height();

  ASSERT_TRUE(AnswerBarcodeDialog([&] { return EditSelectedObject(designer, ComponentEditorRegistry()); },
                                  [](QDialog &dialog) {
                                    dialog.findChild<QRadioButton *>("Rotation90RB")->setChecked(true);
                                    dialog.findChild<QPushButton *>("OkB")->click();
                                  }));
  const TqlxStatusTexts shown = designer.CurrentStatusTexts();
  const double editedHeight = barcode.Height();
  const TqlxFloatBounds drawn = drawnBounds();
  EXPECT_NE(drawn.Height, heightBefore) << "turned upright, the symbol's length is its height";
  EXPECT_EQ(statusText(shown), statusText(designer.StatusTexts(drawn)));
  EXPECT_DOUBLE_EQ(editedHeight, drawn.Height);

  // The menu's checksum switch adds a digit: a wider symbol at once too.
  barcode.SetRotation(0);
  drawnBounds();
  ASSERT_TRUE(RunEditorMenuItem(designer, TqlxBarcodeEditor::CalcChecksumTag, true, ComponentEditorRegistry()));
  const TqlxStatusTexts shownAfterMenu = designer.CurrentStatusTexts();
  EXPECT_EQ(statusText(shownAfterMenu), statusText(designer.StatusTexts(drawnBounds())));
}

} // namespace
