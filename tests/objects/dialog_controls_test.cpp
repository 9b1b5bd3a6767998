// The dialog-page controls on real widgets: a template with a dialog page of
// several controls loads, saves back to the same XML and runs modally under
// the offscreen platform; control events reach script procedures with their
// arguments and take back var parameters; names, captions, sizes and teardown.
#include "objects/db_lookup_combo_box.h"
#include "objects/dialog_controls.h"
#include "platform/forms/ui_services.h"
#include "platform/forms_ui/qt_ui_services.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"
#include "report/components/design_registries.h"
#include "report/data/report_options.h"
#include "report/dialogs/dialog_form.h"
#include "report/dialogs/dialog_page.h"
#include "report/document/report.h"
#include "report/document/run_machinery_support.h"
#include "support/script_event_log.h"
#include "support/test_support.h"
#include "support/qt_print.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QListWidget>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using qlx::test::CompileEventScript;
using qlx::test::FixturePath;
using qlx::test::NotedCalls;
using qlx::test::ReadFile;
using qlx::test::RunLog;
using qlx::test::TRunMachinery;

// Serves twice: the tests load this file, and the first one compares what the report saves with
// the same file byte by byte.
const QString kTemplate = FixturePath("report/templates/dialog_page.qx3");

// Holds one report under headless services. Tests that need the template call LoadTemplate first,
// and the others build their own page and leave the member page null.
class DialogControls : public testing::Test {
protected:
  // The controls run their events also outside a build: the forms are kept.
  void LoadTemplate() {
    report.EngineOptions().SetDestroyForms(false);
    ASSERT_TRUE(report.LoadFromFile(kTemplate));
    ASSERT_EQ(report.Errors().Count(), 0) << report.Errors().Text().toStdString();
    page = dynamic_cast<TqlxDialogPage *>(report.FindObject("DialogPage1"));
    ASSERT_NE(page, nullptr);
  }
  // Finds an object by name and checks its type as well. EXPECT is used because gtest's ASSERT
  // macros need a function that returns nothing.
  template <class T> T &Object(const char *name) {
    auto *object = dynamic_cast<T *>(report.FindObject(name));
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }
  // Reaches the Qt widget of a control through the common base class, so a test needs no exact
  // type to send it input.
  QWidget &WidgetOf(const char *name) { return Object<TqlxDialogControl>(name).Control()->Widget(); }
  void CompileProcedures(const char *procedures) {
    ASSERT_TRUE(CompileEventScript(report, procedures, page ? page->Form() : nullptr))
        << report.Errors().Text().toStdString();
  }

  // Declared first and so destroyed last: the report takes its forms and widgets down while the UI
  // services are still there.
  TScopedHeadlessUI ui;
  TqlxReport report;
  TqlxDialogPage *page = nullptr;
};

TEST_F(DialogControls, TemplateLoadsIntoWidgetsAndSavesBackTheSameXml) {
  LoadTemplate();
  EXPECT_EQ(Object<TqlxEditControl>("Edit1").Text(), "Smith");
  EXPECT_TRUE(Object<TqlxCheckBoxControl>("CheckBox1").Checked());
  EXPECT_EQ(Object<TqlxComboBoxControl>("ComboBox1").Text(), "Asia");
  EXPECT_EQ(Object<TqlxMemoControl>("Memo1").Lines()->Count(), 2);
  EXPECT_EQ(Object<TqlxListBoxControl>("ListBox1").Items()->Strings(1), "2025");
  // Each widget sits in its container's, the rest in the page's form.
  EXPECT_EQ(WidgetOf("RadioButton2").parentWidget(), &WidgetOf("GroupBox1"));
  EXPECT_EQ(WidgetOf("Memo1").parentWidget(), &WidgetOf("Panel1"));
  EXPECT_EQ(WidgetOf("Edit1").parentWidget(), &page->Form()->Widget());
  EXPECT_EQ(WidgetOf("OkButton").geometry(), QRect(148, 194, 75, 25));
  EXPECT_EQ(page->Form()->ClientWidth(), 320);
  EXPECT_EQ(page->Caption(), "Order filter");

  TMemoryStream stream;
  // The page's form and widgets exist by now, so this also shows that building them changed none
  // of the values the template gave.
  report.SaveToStream(stream);
  EXPECT_EQ(stream.TakeBytes(), ReadFile(kTemplate));
}

// The real modal loop: typing into the edit and clicking OK with the mouse.
TEST_F(DialogControls, PageRunsModallyWithTypingAndClicksOnRealWidgets) {
  LoadTemplate();
  page->SetPosition(poDesigned);
  // The key press procedure swallows "x" (Key := '') and turns "y" into "Y".
  CompileProcedures("procedure Edit1OnKeyPress(Sender: Variant; var Key: String);\n"
                    "begin\n"
                    "  Note('Edit1OnKeyPress(' + Who(Sender) + ', ' + Key + ')');\n"
                    "  if Key = 'x' then Key := '' else Key := Uppercase(Key)\n"
                    "end;\n"
                    "procedure Edit1OnChange(Sender: Variant);\nbegin Note('Edit1OnChange(' + Who(Sender) + ')') end;\n"
                    "procedure OkButtonOnClick(Sender: Variant);\n"
                    "begin Note('OkButtonOnClick(' + Who(Sender) + ')') end;\n"
                    "procedure DialogPage1OnCloseQuery(Sender: Variant; var CanClose: Boolean);\n"
                    "begin Note('DialogPage1OnCloseQuery(' + Who(Sender) + ', ' + VarToStr(CanClose) + ')') end;");
  // Replaces the headless services for this run, so that ShowModal enters a real event loop.
  TQtUIServices qt;
  SetUIServices(&qt);
  // ShowModal does not return until the dialog ends, so the input is queued beforehand and runs
  // inside its loop. The first step waits until the window is on screen, as typing and clicks need
  // it there.
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page->Form()->Widget()));
    auto &edit = static_cast<QLineEdit &>(WidgetOf("Edit1"));
    edit.setFocus();
    // Five is the end of "Smith", so typed letters are added behind it.
    edit.setCursorPosition(5);
    // "x" is swallowed and changes nothing, "y" arrives as "Y". The text becomes "SmithY", with
    // two key press notes but a single change.
    QTest::keyClicks(&edit, "xy");
    QTest::mouseClick(&WidgetOf("OkButton"), Qt::LeftButton);
  });
  const int result = page->ShowModal();
  // The headless services go back in before the local qt object leaves its scope, so that nothing
  // is left pointing at it.
  SetUIServices(&*ui);
  EXPECT_EQ(result, mrOk);
  // The edit is read after the dialog has closed, which works because the forms are kept.
  EXPECT_EQ(Object<TqlxEditControl>("Edit1").Text(), "SmithY");
  // The notes also fix the order: the key press comes before the change it causes, and the
  // button's click before the question whether the form may close. The page's events give the form
  // as sender, not the page.
  EXPECT_EQ(NotedCalls(report),
            (QStringList{"Edit1OnKeyPress(Edit1, x)", "Edit1OnKeyPress(Edit1, y)", "Edit1OnChange(Edit1)",
                         "OkButtonOnClick(OkButton)", "DialogPage1OnCloseQuery(TqlxDialogForm, True)"}));
  EXPECT_FALSE(page->Form()->Widget().isVisible());
}

TEST_F(DialogControls, EventsPassTheirArgumentsAndTakeBackTheKey) {
  LoadTemplate();
  auto &edit = Object<TqlxEditControl>("Edit1");
  // The template names procedures for the edit's change and key press that this test's script does
  // not have, so both are emptied. The notes then hold key-down events and no others from the
  // edit.
  edit.SetOnChange("");
  edit.SetOnKeyDown("EditKeyDown");
  edit.SetOnKeyPress("");
  auto &list = Object<TqlxListBoxControl>("ListBox1");
  list.SetOnMouseDown("ListMouseDown");
  list.SetOnMouseUp("ListMouseUp");
  auto &label = Object<TqlxLabelControl>("Label1");
  label.SetOnDblClick("LabelDblClick");
  auto &button = Object<TqlxButtonControl>("CancelButton");
  button.SetOnMouseMove("ButtonMouseMove");
  // The part before the bar is the short hint, the part behind it the long one that goes to the
  // status line.
  button.SetHint("Cancel|Leaves the filter");
  button.SetShowHint(true);
  // Home becomes End: the typed letter lands at the end, not in front.
  CompileProcedures("procedure EditKeyDown(Sender: Variant; var Key: Integer; Shift: Integer);\n"
                    "begin\n"
                    "  Note(Format('EditKeyDown(%s, %d, %d)', [Who(Sender), Key, Shift]));\n"
                    "  if Key = 36 then Key := 35\n"
                    "end;\n"
                    "procedure ListMouseDown(Sender: Variant; Button, Shift, X, Y: Integer);\n"
                    "begin Note(Format('ListMouseDown(%s, %d, %d, %d, %d)', [Who(Sender), Button, Shift, X, Y])) end;\n"
                    "procedure ListMouseUp(Sender: Variant; Button, Shift, X, Y: Integer);\n"
                    "begin Note(Format('ListMouseUp(%s, %d, %d, %d, %d)', [Who(Sender), Button, Shift, X, Y])) end;\n"
                    "procedure LabelDblClick(Sender: Variant);\nbegin Note('LabelDblClick(' + Who(Sender) + ')') end;\n"
                    "procedure ButtonMouseMove(Sender: Variant; Shift, X, Y: Integer);\n"
                    "begin Note(Format('ButtonMouseMove(%s, %d, %d, %d)', [Who(Sender), Shift, X, Y])) end;\n"
                    "procedure Clicked(Sender: Variant);\nbegin Note('Clicked(' + Who(Sender) + ')') end;");
  // Hints go to the status line of the preview window.
  TRunMachinery machinery;
  // A modal preview would hold the test in ShowPrepared; this way it returns and the dialog can be
  // shown next to the preview.
  report.PreviewOptions()->SetModal(false);
  report.ShowPrepared();
  // Shown without a modal loop, so the test sends its input directly and needs no timer.
  page->Form()->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page->Form()->Widget()));

  // The procedure notes the key before it changes it, so the note says 36 (Home) while the edit
  // acts on 35 (End). The "z" that follows therefore gives "Smithz" and not "zSmith".
  QTest::keyClick(&WidgetOf("Edit1"), Qt::Key_Home);
  QTest::keyClick(&WidgetOf("Edit1"), Qt::Key_Z);
  QTest::mouseMove(&WidgetOf("CancelButton"), QPoint(7, 8));
  // Shift is a sum of bits. While the button is down, Ctrl (4) and the left button (8) make 12; on
  // release the left button is up again and 4 remains.
  QTest::mouseClick(&WidgetOf("ListBox1"), Qt::LeftButton, Qt::ControlModifier, QPoint(5, 6));
  QTest::mouseDClick(&WidgetOf("Label1"), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  page->Form()->Hide();

  EXPECT_EQ(edit.Text(), "Smithz");
  const QStringList expected = {"EditKeyDown(Edit1, 36, 0)",           "EditKeyDown(Edit1, 90, 0)",
                                "ButtonMouseMove(CancelButton, 0, 7, 8)", "ListMouseDown(ListBox1, 0, 12, 5, 6)",
                                "ListMouseUp(ListBox1, 0, 4, 5, 6)",    "LabelDblClick(Label1)"};
  EXPECT_EQ(NotedCalls(report), expected);
  // Moving onto the button shows its long hint once. The controls without a hint, which the mouse
  // reaches later, add no status line.
  EXPECT_EQ(RunLog().filter("status"), QStringList{"status Leaves the filter hint=1"});

  // With DestroyForms the events wait for a build (no engine runs here).
  report.EngineOptions().SetDestroyForms(true);
  page->ShowModal();
  // "Clicked" is compiled and assigned, so the list would grow if the event ran. It stays as it
  // was, because with this option and no build under way the click does not reach the script.
  Object<TqlxButtonControl>("OkButton").SetOnClick("Clicked");
  Object<TqlxButtonControl>("OkButton").Button()->Click();
  EXPECT_EQ(NotedCalls(report), expected);
}

// The page's form previews the keys: its key procedures see what is typed into
// any of its controls before the control does, and a key they swallow never
// reaches the control; Enter, which the edit leaves to the form, is seen once.
TEST_F(DialogControls, ThePagesKeyProceduresSeeKeysTypedIntoItsControlsFirst) {
  LoadTemplate();
  page->SetPosition(poDesigned);
  page->SetOnKeyDown("PageKeyDown");
  page->SetOnKeyPress("PageKeyPress");
  // The typed "q" would fire the template's change event, for which this script has no procedure.
  Object<TqlxEditControl>("Edit1").SetOnChange("");
  // The page's key press procedure swallows "x" and lets all other keys through. The last two
  // procedures are empty because the template's button and page call them when the dialog ends,
  // and the notes are meant to hold keys alone.
  CompileProcedures("procedure PageKeyDown(Sender: Variant; var Key: Integer; Shift: Integer);\n"
                    "begin Note(Format('PageKeyDown(%s, %d)', [Who(Sender), Key])) end;\n"
                    "procedure PageKeyPress(Sender: Variant; var Key: String);\n"
                    "begin\n"
                    "  Note('PageKeyPress(' + Who(Sender) + ', ' + Key + ')');\n"
                    "  if Key = 'x' then Key := ''\n"
                    "end;\n"
                    "procedure Edit1OnKeyPress(Sender: Variant; var Key: String);\n"
                    "begin Note('Edit1OnKeyPress(' + Who(Sender) + ', ' + Key + ')') end;\n"
                    "procedure OkButtonOnClick(Sender: Variant);\nbegin end;\n"
                    "procedure DialogPage1OnCloseQuery(Sender: Variant; var CanClose: Boolean);\nbegin end;");
  TQtUIServices qt;
  SetUIServices(&qt);
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page->Form()->Widget()));
    auto &edit = static_cast<QLineEdit &>(WidgetOf("Edit1"));
    edit.setFocus();
    edit.setCursorPosition(5);
    // "x" is noted by the page and goes no further, so the edit's procedure has no line for it.
    // "q" passes both and is added to the text, giving "Smithq".
    QTest::keyClicks(&edit, "xq");
    // Enter ends the dialog through the default button.
    QTest::keyClick(&edit, Qt::Key_Return);
  });
  const int result = page->ShowModal();
  SetUIServices(&*ui);
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(Object<TqlxEditControl>("Edit1").Text(), "Smithq");
  // For each key the page's key-down comes first, then its key press, then the edit's. Enter makes
  // the round once, though both the edit and the form handle it: a form that handled it again
  // would add a second set of lines.
  EXPECT_EQ(NotedCalls(report),
            (QStringList{"PageKeyDown(TqlxDialogForm, 88)", "PageKeyPress(TqlxDialogForm, x)",
                         "PageKeyDown(TqlxDialogForm, 81)", "PageKeyPress(TqlxDialogForm, q)",
                         "Edit1OnKeyPress(Edit1, q)", "PageKeyDown(TqlxDialogForm, 13)",
                         "PageKeyPress(TqlxDialogForm, \r)", "Edit1OnKeyPress(Edit1, \r)"}));
}

// Mouse input is the control's under the pointer alone: moving onto a button
// shows its hint in the preview's status line and the form under it does not
// clear it again; clicking a label clicks the label, not the form.
TEST_F(DialogControls, TheMouseReachesOnlyTheControlUnderIt) {
  LoadTemplate();
  page->SetPosition(poDesigned);
  // The form gets a click procedure of its own so that a click passing through the label would
  // leave a note.
  page->SetOnClick("PageClick");
  Object<TqlxLabelControl>("Label1").SetOnClick("LabelClick");
  auto &button = Object<TqlxButtonControl>("CancelButton");
  button.SetHint("Cancel|Leaves the filter");
  button.SetShowHint(true);
  CompileProcedures("procedure PageClick(Sender: Variant);\nbegin Note('PageClick(' + Who(Sender) + ')') end;\n"
                    "procedure LabelClick(Sender: Variant);\nbegin Note('LabelClick(' + Who(Sender) + ')') end;\n"
                    "procedure OkButtonOnClick(Sender: Variant);\nbegin end;");
  // Gives the report a preview to show hints in and a log to read them from.
  TRunMachinery machinery;
  report.PreviewOptions()->SetModal(false);
  report.ShowPrepared();
  TQtUIServices qt;
  SetUIServices(&qt);
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page->Form()->Widget()));
    QTest::mouseMove(&WidgetOf("CancelButton"), QPoint(7, 8));
    // The second move stays on the button. If the form under it took part in mouse moves, it would
    // replace the hint with its own empty one here or at the first move.
    QTest::mouseMove(&WidgetOf("CancelButton"), QPoint(9, 8));
    QTest::mouseClick(&WidgetOf("Label1"), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // Ends the modal loop; its script procedure is empty, so the click leaves no note.
    QTest::mouseClick(&WidgetOf("OkButton"), Qt::LeftButton);
  });
  const int result = page->ShowModal();
  SetUIServices(&*ui);
  EXPECT_EQ(result, mrOk);
  const QStringList status = RunLog().filter("status");
  ASSERT_FALSE(status.isEmpty());
  // The last status line is what remains visible to the user, so lines before it do not matter.
  EXPECT_EQ(status.last(), "status Leaves the filter hint=1") << status.join(" / ").toStdString();
  // One note for the label and none for the form, neither from the label's click nor from the one
  // on the OK button.
  EXPECT_EQ(NotedCalls(report), QStringList{"LabelClick(Label1)"});
}

// A click on an item of a list or on the text of a memo lands on the widget's
// viewport; it is a click on the control all the same, at the control's point.
TEST_F(DialogControls, ClicksOnListItemsAndMemoTextAreTheControlsClicks) {
  LoadTemplate();
  page->SetPosition(poDesigned);
  auto &list = Object<TqlxListBoxControl>("ListBox1");
  list.SetOnClick("Clicked");
  list.SetOnDblClick("DoubleClicked");
  list.SetOnMouseDown("ListMouseDown");
  // The list and the memo share the procedure; the sender in the note tells them apart.
  Object<TqlxMemoControl>("Memo1").SetOnClick("Clicked");
  Object<TqlxMemoControl>("Memo1").SetOnChange("");
  CompileProcedures("procedure Clicked(Sender: Variant);\nbegin Note('Clicked(' + Who(Sender) + ')') end;\n"
                    "procedure DoubleClicked(Sender: Variant);\n"
                    "begin Note('DoubleClicked(' + Who(Sender) + ')') end;\n"
                    "procedure ListMouseDown(Sender: Variant; Button, Shift, X, Y: Integer);\n"
                    "begin Note(Format('ListMouseDown(%d, %d)', [X, Y])) end;\n"
                    "procedure OkButtonOnClick(Sender: Variant);\nbegin end;");
  TQtUIServices qt;
  SetUIServices(&qt);
  // Set inside the modal loop and read after it, so it has to live outside the lambda.
  QPoint viewportAt;
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page->Form()->Widget()));
    auto &listWidget = static_cast<QListWidget &>(WidgetOf("ListBox1"));
    const QPoint second = listWidget.visualItemRect(listWidget.item(1)).center();
    // The item's rectangle is in the viewport's coordinates, while the script should get a point
    // in the control's. The mapping adds the viewport's offset, such as a frame around it, and the
    // expected line is built from the result.
    viewportAt = listWidget.viewport()->mapTo(&listWidget, second);
    QTest::mouseClick(listWidget.viewport(), Qt::LeftButton, Qt::NoModifier, second);
    QTest::mouseDClick(listWidget.viewport(), Qt::LeftButton, Qt::NoModifier, second);
    auto &memo = static_cast<QAbstractScrollArea &>(WidgetOf("Memo1"));
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseClick(&WidgetOf("OkButton"), Qt::LeftButton);
  });
  EXPECT_EQ(page->ShowModal(), mrOk);
  SetUIServices(&*ui);
  // The click still does its normal work in the widget: the second item is selected.
  EXPECT_EQ(list.ItemIndex(), 1);
  const QString down = QString("ListMouseDown(%1, %2)").arg(viewportAt.x()).arg(viewportAt.y());
  // The single click gives a mouse-down and a click. The double click gives another mouse-down and
  // the double click, but no second "Clicked" note.
  EXPECT_EQ(NotedCalls(report),
            (QStringList{down, "Clicked(ListBox1)", down, "DoubleClicked(ListBox1)", "Clicked(Memo1)"}));
}

TEST_F(DialogControls, NewControlsTakeTheirDefaultsAndAreOfferedForDialogPages) {
  struct TCase {
    const TClassInfo &cls;
    int width, height;
    const char *description;
  };
  const TCase cases[] = {
      {TqlxEditControl::StaticClassInfo(), 121, 21, "Edit control"},
      {TqlxMemoControl::StaticClassInfo(), 185, 89, "Memo control"},
      {TqlxButtonControl::StaticClassInfo(), 75, 25, "Button control"},
      {TqlxCheckBoxControl::StaticClassInfo(), 97, 17, "CheckBox control"},
      {TqlxRadioButtonControl::StaticClassInfo(), 113, 17, "RadioButton control"},
      {TqlxListBoxControl::StaticClassInfo(), 121, 97, "ListBox control"},
      {TqlxComboBoxControl::StaticClassInfo(), 145, 21, "ComboBox control"},
      {TqlxPanelControl::StaticClassInfo(), 185, 41, "Panel control"},
      {TqlxGroupBoxControl::StaticClassInfo(), 185, 105, "GroupBox control"},
      {TqlxDateEditControl::StaticClassInfo(), 145, 21, "DateEdit control"},
      {TqlxImageControl::StaticClassInfo(), 100, 100, "Image control"},
      {TqlxBevelControl::StaticClassInfo(), 50, 50, "Bevel object"},
      {TqlxBitBtnControl::StaticClassInfo(), 75, 25, "BitBtn control"},
      {TqlxSpeedButtonControl::StaticClassInfo(), 22, 22, "SpeedButton control"},
      {TqlxMaskEditControl::StaticClassInfo(), 121, 21, "MaskEdit control"},
      {TqlxCheckListBoxControl::StaticClassInfo(), 121, 97, "CheckListBox control"},
      {TqlxDBLookupComboBox::StaticClassInfo(), 145, 21, "DBLookupComboBox control"},
  };
  for (const TCase &c : cases) {
    // The class object creates the control, so one loop covers all classes. With no owner, the
    // unique_ptr is what destroys it.
    std::unique_ptr<TqlxComponent> object(static_cast<TqlxComponent *>(c.cls.Create(nullptr)));
    auto *control = dynamic_cast<TqlxDialogControl *>(object.get());
    ASSERT_NE(control, nullptr) << c.description;
    EXPECT_EQ(control->Width(), c.width) << c.description;
    // The size is kept twice, in the report object and in the platform control inside it; the new
    // object has to give its default to both.
    EXPECT_EQ(control->Control()->Width(), c.width) << c.description;
    EXPECT_EQ(control->Height(), c.height) << c.description;
    EXPECT_EQ(control->ClassDescription(), c.description);
  }
  EXPECT_EQ(TqlxCheckBoxControl(nullptr).Alignment(), taRightJustify);
  EXPECT_EQ(TqlxRadioButtonControl(nullptr).Alignment(), taRightJustify);
  // The base name is the class name without its prefix and ending, and generated names start with
  // it.
  EXPECT_EQ(TqlxButtonControl(nullptr).BaseName(), "Button");

  QStringList offered;
  for (int i = 0; i < ObjectRegistry().Count(); ++i) {
    const TqlxObjectItem &item = ObjectRegistry().GetItem(i);
    // An entry of the registry lists the kinds of page it may be placed on. Taking those for
    // dialog pages, with their icon numbers, pins down both the set and its order.
    if (item.PageKinds.Contains(pkDialog))
      offered << item.ObjectClass->ClassName() + ":" + QString::number(item.IconIndex);
  }
  EXPECT_EQ(offered, (QStringList{"TqlxLabelControl:12", "TqlxEditControl:13", "TqlxMemoControl:14",
                                  "TqlxButtonControl:15", "TqlxCheckBoxControl:16", "TqlxRadioButtonControl:17",
                                  "TqlxListBoxControl:18", "TqlxComboBoxControl:19", "TqlxPanelControl:44",
                                  "TqlxGroupBoxControl:43", "TqlxDateEditControl:20", "TqlxImageControl:3",
                                  "TqlxBevelControl:33", "TqlxBitBtnControl:45", "TqlxSpeedButtonControl:46",
                                  "TqlxMaskEditControl:47", "TqlxCheckListBoxControl:48",
                                  "TqlxDBLookupComboBox:41"}));
}

TEST_F(DialogControls, DateEditBevelMaskEditAndCheckListKeepTheirValuesThroughATemplate) {
  auto *dialog = new TqlxDialogPage(&report);
  dialog->SetName("D");
  auto *date = new TqlxDateEditControl(dialog);
  date->SetName("Date1");
  // A date-time counts whole days, and the part after the point is the time of day: 0.75 of 24
  // hours is 18:00. Date and time are set one after the other, so neither may wipe out what the
  // other has stored.
  date->SetDate(45300);       // 2024-01-08
  date->SetTime(0.75);        // 18:00
  date->SetDateFormat(dfLong);
  auto *bevel = new TqlxBevelControl(dialog);
  bevel->SetName("Bevel1");
  bevel->SetShape(bsTopLine);
  auto *checks = new TqlxCheckListBoxControl(dialog);
  checks->SetName("Checks1");
  checks->Items()->SetText("a\nb");
  checks->SetChecked(1, true);
  // The two items have the indexes 0 and 1, so 2 is just past the end and is refused with an
  // exception.
  EXPECT_THROW(checks->SetChecked(2, true), EListError);
  auto *phone = new TqlxMaskEditControl(dialog);
  phone->SetName("Phone1");
  // The mask has three parts divided by semicolons: the pattern, a 0 that keeps the pattern's
  // fixed characters out of the value, and the character that marks a blank. So Text holds ten
  // bare digits while the box shows "(555) 123-4567".
  phone->SetEditMask("(000) 000-0000;0;_");
  phone->SetText("5551234567");

  TMemoryStream stream;
  report.SaveToStream(stream);
  TqlxReport loaded;
  // TakeBytes hands the saved report to a second stream that starts at its beginning, ready to be
  // read.
  TMemoryStream reading(stream.TakeBytes());
  loaded.LoadFromStream(reading);
  ASSERT_EQ(loaded.Errors().Count(), 0) << loaded.Errors().Text().toStdString();
  auto *date2 = dynamic_cast<TqlxDateEditControl *>(loaded.FindObject("Date1"));
  ASSERT_NE(date2, nullptr);
  EXPECT_EQ(date2->Date(), 45300);
  EXPECT_DOUBLE_EQ(date2->Time(), 0.75);
  EXPECT_EQ(date2->DateFormat(), dfLong);
  EXPECT_EQ(dynamic_cast<TqlxBevelControl *>(loaded.FindObject("Bevel1"))->Shape(), bsTopLine);
  EXPECT_EQ(dynamic_cast<TqlxCheckListBoxControl *>(loaded.FindObject("Checks1"))->Items()->Count(), 2);
  auto *phone2 = dynamic_cast<TqlxMaskEditControl *>(loaded.FindObject("Phone1"));
  ASSERT_NE(phone2, nullptr);
  EXPECT_EQ(phone2->Text(), "5551234567");
  EXPECT_EQ(phone2->MaskEdit()->EditText(), "(555) 123-4567");

  date2->SetOnChange("DateChanged");
  ASSERT_TRUE(CompileEventScript(loaded, "procedure DateChanged(Sender: Variant);\n"
                                         "begin Note('DateChanged(' + Who(Sender) + ')') end;"));
  // This report is not being built and, unlike the fixture's, was not told to keep its forms.
  // Without this setting the change would not reach the script.
  date2->SetAlwaysRunEvents(true);
  // Setting a new date from code counts as a change, just as picking one does, and gives one
  // event.
  date2->SetDate(45301);
  EXPECT_EQ(NotedCalls(loaded), QStringList{"DateChanged(Date1)"});
}

TEST_F(DialogControls, BitmapButtonKindsAndSpeedButtonGroups) {
  TqlxBitBtnControl ok(nullptr);
  // One kind fills in several properties at once: the caption, the modal result and whether Enter
  // presses the button.
  ok.SetKind(bkOK);
  EXPECT_EQ(ok.Caption(), "OK");
  EXPECT_EQ(ok.ModalResult(), mrOk);
  EXPECT_TRUE(ok.BitBtn()->Default());
  // Switching the kind also takes back what the earlier one had set: the button now answers to
  // Escape and no longer to Enter.
  ok.SetKind(bkNo);
  EXPECT_TRUE(ok.BitBtn()->Cancel());
  EXPECT_FALSE(ok.BitBtn()->Default());

  auto *dialog = new TqlxDialogPage(&report);
  TqlxSpeedButtonControl *buttons[3];
  for (auto *&button : buttons) {
    button = new TqlxSpeedButtonControl(dialog);
    // Buttons on the same page with the same group number work as one group, in which pressing one
    // releases the others. The number reads back through GroupIndex, as the last check shows.
    button->SetButtonGroupIndex(1);
  }
  buttons[0]->SetDown(true);
  // Clicks go through the widget, so the release of the first button has to travel back from the
  // Qt side to the report object.
  static_cast<QAbstractButton &>(buttons[1]->SpeedButton()->Widget()).click();
  EXPECT_FALSE(buttons[0]->Down()) << "one button of a group is down";
  EXPECT_TRUE(buttons[1]->Down());
  static_cast<QAbstractButton &>(buttons[1]->SpeedButton()->Widget()).click();
  EXPECT_TRUE(buttons[1]->Down()) << "without AllowAllUp the down button stays down";
  // Set on one button after it is already down, it takes effect at the next click, which then
  // leaves the whole group up.
  buttons[1]->SetAllowAllUp(true);
  static_cast<QAbstractButton &>(buttons[1]->SpeedButton()->Widget()).click();
  EXPECT_FALSE(buttons[1]->Down());
  EXPECT_EQ(buttons[2]->GroupIndex(), 1);
}

TEST_F(DialogControls, CaptionFollowsTheNameUntilItIsChangedByHand) {
  auto *dialog = new TqlxDialogPage(&report);
  for (const TClassInfo *cls : {&TqlxButtonControl::StaticClassInfo(), &TqlxLabelControl::StaticClassInfo(),
                                &TqlxCheckBoxControl::StaticClassInfo(), &TqlxGroupBoxControl::StaticClassInfo()}) {
    auto *control = static_cast<TqlxDialogControl *>(cls->Create(dialog));
    // Naming is what sets the caption: a control fresh from its class has neither until now.
    control->MakeUniqueName();
    const QString first = control->Name();
    EXPECT_EQ(control->Caption(), first) << first.toStdString();
    // The caption still equals the old name, which marks it as not edited, so it moves along with
    // the new one.
    control->SetName("Renamed" + first);
    EXPECT_EQ(control->Caption(), "Renamed" + first);
    control->SetCaption("By hand");
    // "By hand" differs from the name, so from here on renaming leaves the caption alone.
    control->SetName("Again" + first);
    EXPECT_EQ(control->Caption(), "By hand");
  }
  auto *edit = new TqlxEditControl(dialog);
  edit->SetName("Edit9");
  EXPECT_EQ(edit->Text(), "Edit9") << "an edit shows its name as text too";
}

TEST_F(DialogControls, LabelSizeFollowsItsTextOnlyWithAutoSize) {
  TqlxLabelControl label(nullptr);
  label.SetCaption("A caption much longer than the label was");
  // Far too narrow for the text. Auto-size is on in a new label, so this width does not last
  // beyond the next drawing.
  label.SetWidth(10);
  TBitmap bitmap;
  // The bitmap supplies a canvas to draw on; its own size plays no part in the checks.
  bitmap.SetSize(400, 100);
  // Drawing is where the two sizes meet: with auto-size the object takes the width the label
  // needs, without it the label takes the object's, as the second call shows.
  label.Draw(bitmap.Canvas(), 1, 1, 0, 0);
  EXPECT_GT(label.Width(), 100) << "the object took the label's size";
  label.SetAutoSize(false);
  label.SetWidth(30);
  label.Draw(bitmap.Canvas(), 1, 1, 0, 0);
  EXPECT_EQ(label.Width(), 30);
  EXPECT_EQ(label.Label()->Width(), 30) << "the label took the object's size";
}

// A control's widget belongs to the control alone, whatever goes first: the
// page's form, a container, or the page while an inherited control lives on.
TEST_F(DialogControls, PagesAndControlsGoInAnyOrderWithoutCrashing) {
  LoadTemplate();
  auto &group = Object<TqlxGroupBoxControl>("GroupBox1");
  auto &radio = Object<TqlxRadioButtonControl>("RadioButton1");
  auto &edit = Object<TqlxEditControl>("Edit1");
  edit.SetAncestorFlag(true); // inherited: it survives its page's destruction
  // Moved to a report page before its group is deleted, so it does not go down with the group. A
  // report page has no form to sit in, so the widget goes to the shared host form.
  radio.SetParent(report.FindObject("Page1"));
  EXPECT_EQ(radio.Control()->HostParent(), &ControlHostForm()) << "off a dialog page: on the control host";
  delete &group;
  // Takes the page's form with it. The edit outlives both, so its widget has to leave the form
  // first and ends up without a parent, still holding and taking text.
  delete page;
  EXPECT_EQ(edit.Control()->Widget().parentWidget(), nullptr);
  edit.SetText("still here");
  EXPECT_EQ(edit.Text(), "still here");
  // Its page is gone, so the test deletes it itself. Clear then removes what is left, the moved
  // radio button among it.
  delete &edit;
  report.Clear();
}

TEST_F(DialogControls, StrayControlsAndReferencesLoadWithErrorLinesNotCrashes) {
  struct TCase {
    const char *body;
    const char *error;
  };
  // The first three put controls in odd places: outside a page, inside a label or a nested dialog
  // page, on a band of a report page. They load without a word. The last two hold a subreport that
  // points at a dialog page and two unreadable numbers, and give one line for each.
  const TCase cases[] = {
      {R"(<TqlxButtonControl Name="B1"/><TqlxDialogPage Name="D"/>)", ""},
      {R"(<TqlxDialogPage Name="D"><TqlxLabelControl Name="L"><TqlxButtonControl Name="B"/></TqlxLabelControl>)"
       R"(<TqlxDialogPage Name="D2"><TqlxEditControl Name="E"/></TqlxDialogPage></TqlxDialogPage>)",
       ""},
      {R"(<TqlxReportPage Name="P"><TqlxMasterData Name="M"><TqlxButtonControl Name="B"/></TqlxMasterData>)"
       R"(</TqlxReportPage>)",
       ""},
      {R"(<TqlxDialogPage Name="D"><TqlxGroupBoxControl Name="G"><TqlxRadioButtonControl Name="R"/>)"
       R"(</TqlxGroupBoxControl></TqlxDialogPage><TqlxReportPage Name="P"><TqlxSubreport Name="S" Page="D"/>)"
       R"(</TqlxReportPage>)",
       "Page: D is no report page"},
      {R"(<TqlxDialogPage Name="D"><TqlxEditControl Name="E" PasswordChar="" MaxLength="x"/></TqlxDialogPage>)",
       "'' is not a valid integer value\n'x' is not a valid integer value"},
  };
  for (const TCase &c : cases) {
    TqlxReport loaded;
    // The cases hold just the inside of a report; the header and the root element are added here.
    const std::string xml = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TqlxReport>") + c.body +
                            "</TqlxReport>";
    TMemoryStream stream{AnsiString(xml)};
    loaded.LoadFromStream(stream);
    // An unsuitable object or value costs an error line at most: the rest of the report still
    // loads.
    EXPECT_FALSE(loaded.LoadFailed()) << c.body;
    EXPECT_EQ(loaded.Errors().Text().trimmed().replace("\r\n", "\n"), c.error) << c.body;
    for (int i = 0; i < loaded.PagesCount(); ++i) {
      if (auto *dialog = dynamic_cast<TqlxDialogPage *>(loaded.Pages(i))) {
        // Shows each dialog page that was loaded, so the odd structures also get as far as real
        // widgets. No onShowModal is set, so nobody gives a result and it ends as cancelled.
        EXPECT_EQ(dialog->ShowModal(), mrCancel);
      }
    }
  }
}

// What a template gives a control comes back from every later save, not only
// from the first: each case is loaded and saved twice and must still hold its
// attribute as often as the template did.
TEST_F(DialogControls, ControlValuesSurviveRepeatedSaves) {
  struct TCase {
    const char *controls;
    // The attribute exactly as it stands in the template; it is searched for as plain text in the
    // saved XML.
    const char *kept;
  };
  // In each case one value could push out another while loading: the item index -1 the typed text,
  // a MaxLength of 3 the six letters, and the second default button the first one's setting.
  const TCase cases[] = {
      {R"(<TqlxComboBoxControl Name="C" Items.Text="a&#13;&#10;b" Text="typed" ItemIndex="-1"/>)", R"(Text="typed")"},
      {R"(<TqlxEditControl Name="E" MaxLength="3" Text="abcdef"/>)", R"(Text="abcdef")"},
      {R"(<TqlxButtonControl Name="B1" Default="True"/><TqlxButtonControl Name="B2" Default="True"/>)",
       R"(Default="True")"},
  };
  // Loads into a fresh report each time, so the second pass knows nothing but what the first one
  // wrote.
  auto resaved = [](const std::string &xml) {
    TqlxReport loaded;
    TMemoryStream in{AnsiString(xml)};
    loaded.LoadFromStream(in);
    TMemoryStream out;
    loaded.SaveToStream(out);
    return std::string(out.TakeBytes());
  };
  // Counts matches by moving one character on after each, so a text that ends where the next
  // begins is counted as well.
  auto count = [](const std::string &text, const std::string &part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++n;
    return n;
  };
  for (const TCase &c : cases) {
    const std::string xml = std::string(R"(<?xml version="1.0" encoding="utf-8"?>)") +
                            "\n<TqlxReport><TqlxDialogPage Name=\"D\">" + c.controls + "</TqlxDialogPage></TqlxReport>";
    // The expected number comes from the case itself: 1 for the combo box and the edit, 2 for the
    // pair of default buttons.
    EXPECT_EQ(count(resaved(resaved(xml)), c.kept), count(c.controls, c.kept)) << c.controls;
  }
}

} // namespace
