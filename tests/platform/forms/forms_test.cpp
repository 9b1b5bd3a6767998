// Forms and controls over real widgets: the modal run under the Qt services
// (clicks, Escape, the close button, a refusing close query) and the headless
// one, controls placed in parents and on the host, and teardown in any order.
#include "platform/forms/application.h"
#include "platform/forms/ext_controls.h"
#include "platform/forms/forms.h"
#include "platform/forms/std_controls.h"
#include "platform/forms/ui_services.h"
#include "platform/forms_ui/qt_control_host.h"
#include "platform/forms_ui/qt_ui_services.h"
#include "platform/graphics/geometry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/string_lists.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// A form with OK (default) and Cancel (cancel) buttons.
struct TOkCancelForm {
  TOkCancelForm() {
    ok->SetParent(&form);
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    ok->SetBounds(10, 10, 75, 25);
    cancel->SetParent(&form);
    cancel->SetCaption("Cancel");
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    cancel->SetBounds(90, 10, 75, 25);
    form.SetClientWidth(200);
    form.SetClientHeight(60);
  }
  TForm form{nullptr};
  TButton *ok = new TButton(&form);
  TButton *cancel = new TButton(&form);
};

// Runs the form modally under the Qt services; user acts once the window is up.
int RunWithQt(TForm &form, std::function<void()> user) {
  TQtUIServices qt;
  IUIServices *previous = &UIServices();
  SetUIServices(&qt);
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form.Widget()));
    user();
  });
  const int result = form.ShowModal();
  SetUIServices(previous == &qt ? nullptr : previous);
  return result;
}

TEST(FormModalRun, QtLoopEndsWithTheResultOfWhatTheUserDid) {
  struct TCase {
    const char *name;
    std::function<void(TOkCancelForm &)> act;
    int result;
  };
  const TCase cases[] = {
      {"click OK", [](TOkCancelForm &f) { QTest::mouseClick(&f.ok->Widget(), Qt::LeftButton); }, mrOk},
      {"click Cancel", [](TOkCancelForm &f) { QTest::mouseClick(&f.cancel->Widget(), Qt::LeftButton); }, mrCancel},
      {"Escape", [](TOkCancelForm &f) { QTest::keyClick(&f.form.Widget(), Qt::Key_Escape); }, mrCancel},
      {"close button", [](TOkCancelForm &f) { f.form.Widget().close(); }, mrCancel},
      {"script result", [](TOkCancelForm &f) { f.form.SetModalResult(mrYes); }, mrYes},
  };
  for (const TCase &c : cases) {
    TOkCancelForm f;
    EXPECT_EQ(RunWithQt(f.form, [&] { c.act(f); }), c.result) << c.name;
    EXPECT_FALSE(f.form.Widget().isVisible()) << c.name;
    EXPECT_FALSE(f.form.InModalRun()) << c.name;
  }
}

TEST(FormModalRun, RefusedCloseQueryKeepsTheFormOpenUntilItAgrees) {
  TOkCancelForm f;
  int asked = 0;
  f.form.SetOnCloseQuery([&](TObject *, bool &canClose) { canClose = ++asked > 1; });
  const int result = RunWithQt(f.form, [&] {
    QTest::mouseClick(&f.ok->Widget(), Qt::LeftButton);
    EXPECT_TRUE(f.form.Widget().isVisible()) << "the first close was refused";
    EXPECT_EQ(f.form.ModalResult(), mrNone);
    QTest::mouseClick(&f.cancel->Widget(), Qt::LeftButton);
  });
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(asked, 2);
}

TEST(FormModalRun, AButtonsHandlerCanTakeBackOrChangeItsResult) {
  TOkCancelForm f;
  int clicks = 0;
  f.ok->SetOnClick([&](TObject *) {
    ++clicks;
    EXPECT_EQ(f.form.ModalResult(), mrOk) << "the form holds the button's result while the handler runs";
    // As a dialog's OK handler refuses an empty field, then accepts with a result of its own.
    f.form.SetModalResult(clicks == 1 ? mrNone : mrYes);
  });
  const int result = RunWithQt(f.form, [&] {
    QTest::mouseClick(&f.ok->Widget(), Qt::LeftButton);
    EXPECT_TRUE(f.form.Widget().isVisible()) << "the handler took the result back";
    EXPECT_EQ(f.form.ModalResult(), mrNone);
    QTest::mouseClick(&f.ok->Widget(), Qt::LeftButton);
  });
  EXPECT_EQ(result, mrYes);
  EXPECT_EQ(clicks, 2);
}

TEST(FormModalRun, HeadlessServicesAnswerInTurnAndRaiseWhenEveryAnswerIsRefused) {
  TScopedHeadlessUI ui;
  TOkCancelForm f;
  QStringList events;
  f.form.SetName("Form1");
  f.form.SetOnShow([&](TObject *) { events << "show"; });
  f.form.SetOnActivate([&](TObject *) { events << "activate"; });
  f.form.SetOnHide([&](TObject *) { events << "hide"; });
  bool allow = false;
  f.form.SetOnCloseQuery([&](TObject *, bool &canClose) {
    events << "query";
    canClose = allow;
  });

  ui->onShowModal = [&](TForm &form) {
    EXPECT_EQ(&form, &f.form);
    allow = true;
    f.ok->Click();
  };
  EXPECT_EQ(f.form.ShowModal(), mrOk) << "the user's click comes first";
  EXPECT_EQ(events, (QStringList{"show", "activate", "query", "hide"}));

  ui->onShowModal = nullptr;
  allow = false;
  ui->modalAnswers = {mrOk, mrYes};
  ui->defaultModalResult = mrAbort;
  EXPECT_THROW(f.form.ShowModal(), EInvalidOperation);
  EXPECT_TRUE(ui->modalAnswers.empty()) << "each answer was offered";
  EXPECT_FALSE(f.form.InModalRun());
  EXPECT_EQ(ui->modalForms, (QStringList{"Form1", "Form1"}));
}

TEST(FormModalRun, AFormAlreadyInItsModalRunCannotStartAnother) {
  TScopedHeadlessUI ui;
  TForm form(nullptr);
  bool raised = false;
  ui->onShowModal = [&](TForm &shown) {
    try {
      shown.ShowModal();
    } catch (const EInvalidOperation &) {
      raised = true;
    }
  };
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_TRUE(raised);
}

// Each button keeps the flag its template gave it: a second default button on
// a form must not take the flag from the first, or saving loses it.
TEST(Controls, EveryButtonKeepsItsOwnDefaultFlag) {
  TOkCancelForm buttons;
  auto *other = new TButton(&buttons.form);
  other->SetParent(&buttons.form);
  other->SetDefault(true);
  EXPECT_TRUE(buttons.ok->Default());
  EXPECT_TRUE(other->Default());
  other->SetDefault(false);
  EXPECT_FALSE(other->Default());
  EXPECT_TRUE(buttons.ok->Default());
}

// MaxLength limits what the user types, not the text the template or the
// program gives the edit: a save must not cut a longer text.
TEST(Controls, MaxLengthLimitsTypingButKeepsAGivenText) {
  TEdit edit(nullptr);
  edit.SetMaxLength(3);
  edit.SetText("abcdef");
  QTest::keyClicks(&edit.Widget(), "g");
  EXPECT_EQ(edit.Text(), "abcdef");
  edit.SetText("a");
  QTest::keyClicks(&edit.Widget(), "bcde");
  EXPECT_EQ(edit.Text(), "abc");
  EXPECT_EQ(edit.MaxLength(), 3);
  edit.SetMaxLength(0);
  QTest::keyClicks(&edit.Widget(), "de");
  EXPECT_EQ(edit.Text(), "abcde");
  EXPECT_EQ(edit.MaxLength(), 0);
}

// A widget belongs to its control alone: a parent, host or form that goes
// first takes its controls off instead of freeing their widgets.
TEST(Controls, EveryTeardownOrderLeavesEachWidgetToItsControl) {
  auto form = std::make_unique<TForm>(nullptr);
  auto group = std::make_unique<TGroupBox>(nullptr);
  auto edit = std::make_unique<TEdit>(nullptr);
  group->SetParent(form.get());
  edit->SetParent(group.get());
  edit->SetText("kept");
  EXPECT_EQ(edit->Widget().parentWidget(), &group->Widget());

  form.reset();
  EXPECT_EQ(group->Parent(), nullptr);
  EXPECT_EQ(group->Widget().parentWidget(), nullptr);
  group.reset();
  EXPECT_EQ(edit->Parent(), nullptr);
  EXPECT_EQ(edit->Text(), "kept");

  auto host = std::make_unique<TQtParentForm>();
  edit->SetHostParent(host.get());
  EXPECT_EQ(edit->Widget().parentWidget(), &host->Window());
  EXPECT_EQ(host->ControlCount(), 1);
  host.reset();
  EXPECT_EQ(edit->HostParent(), nullptr);
  EXPECT_EQ(edit->Text(), "kept");
}

// A control going away hears nothing more of its widget, not even the focus
// it loses on the way out: its owner is half destroyed by then.
TEST(Controls, ADestroyedControlDeliversNoMoreEvents) {
  TForm form(nullptr);
  form.SetClientWidth(200);
  form.SetClientHeight(100);
  auto edit = std::make_unique<TEdit>(nullptr);
  edit->SetParent(&form);
  int exits = 0;
  edit->SetOnExit([&](TObject *) { ++exits; });
  form.Show();
  form.Widget().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form.Widget()));
  edit->SetFocus();
  ASSERT_TRUE(edit->Focused());
  edit.reset();
  EXPECT_EQ(exits, 0);
  form.Hide();
}

TEST(Controls, ChildrenFollowTheirParentsFontUntilTheyGetTheirOwn) {
  TForm form(nullptr);
  TLabel label(nullptr);
  label.SetParent(&form);
  form.Font()->SetName("Courier New");
  EXPECT_EQ(label.Font()->Name(), "Courier New");
  EXPECT_TRUE(label.ParentFont());
  label.Font()->SetSize(14);
  EXPECT_FALSE(label.ParentFont());
  form.Font()->SetName("Arial");
  EXPECT_EQ(label.Font()->Name(), "Courier New");
}

// The font's colour is the text's: taken from the parent like the rest of the
// font, kept through a change of the background, greyed only while disabled.
TEST(Controls, TextDrawsInTheFontsColour) {
  TForm form(nullptr);
  TLabel label(nullptr);
  TEdit edit(nullptr);
  TButton button(nullptr);
  TCheckBox own(nullptr);
  for (TControl *control : std::initializer_list<TControl *>{&label, &edit, &button, &own})
    control->SetParent(&form);
  own.Font()->SetColor(clGreen);
  form.Font()->SetColor(clRed);
  const std::pair<TControl *, QPalette::ColorRole> texts[] = {
      {&label, QPalette::WindowText}, {&edit, QPalette::Text}, {&button, QPalette::ButtonText}};
  for (const auto &[control, role] : texts)
    EXPECT_EQ(control->Widget().palette().color(QPalette::Active, role), QColor(Qt::red)) << control->ClassName().toStdString();
  EXPECT_EQ(own.Widget().palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 0x80, 0));
  EXPECT_NE(label.Widget().palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::red));
  own.Font()->SetColor(clWindowText);
  EXPECT_EQ(own.Widget().palette().color(QPalette::Active, QPalette::WindowText),
            QApplication::palette(&own.Widget()).color(QPalette::Active, QPalette::WindowText))
      << "the system's text colour is the platform's";

  label.SetColor(clYellow);
  label.SetColor(clBtnFace);
  label.SetCaption("WWWW");
  label.Font()->SetSize(20);
  label.SetBounds(0, 0, 80, 40);
  const QImage image = label.PaintToImage();
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      red += image.pixelColor(x, y) == QColor(Qt::red);
  EXPECT_GT(red, 10) << "the caption is drawn in red";
}

// A template's dialog page may give its form and controls any bounds; those
// past any screen are held where the rectangle's arithmetic cannot overflow.
TEST(Controls, BoundsAtTheIntegerLimitsAreHeld) {
  TForm form(nullptr);
  TButton button(nullptr);
  button.SetParent(&form);
  const int max = std::numeric_limits<int>::max(), min = std::numeric_limits<int>::min();
  for (TControl *control : std::initializer_list<TControl *>{&form, &button}) {
    SCOPED_TRACE(control->ClassName().toStdString());
    control->SetBounds(max, max, max, max);
    EXPECT_EQ(control->Left(), MaxDeviceCoordinate);
    EXPECT_EQ(control->Top(), MaxDeviceCoordinate);
    control->SetLeft(min);
    control->SetTop(min);
    EXPECT_EQ(control->Left(), -MaxDeviceCoordinate);
    EXPECT_EQ(control->Top(), -MaxDeviceCoordinate);
    EXPECT_GE(control->Width(), 0);
    EXPECT_LE(control->Width(), QWIDGETSIZE_MAX);
  }
  button.SetBounds(10, 10, 75, 25);
  EXPECT_EQ(std::vector<int>({button.Left(), button.Top(), button.Width(), button.Height()}),
            std::vector<int>({10, 10, 75, 25}));
}

// A list-only combo box selects nothing until told to, however it got its
// items and style; the item it shows stays when its items are set again.
TEST(Controls, AListOnlyComboBoxSelectsNoItemOfItsOwn) {
  for (const bool styleFirst : {false, true}) {
    TComboBox combo(nullptr);
    if (styleFirst)
      combo.SetStyle(csDropDownList);
    combo.Items()->SetText("Europe\nAsia");
    combo.SetStyle(csDropDownList);
    EXPECT_EQ(combo.ItemIndex(), -1) << styleFirst;
    EXPECT_EQ(combo.Text(), "") << styleFirst;
    combo.SetItemIndex(1);
    combo.Items()->SetText("America\nAsia\nEurope");
    EXPECT_EQ(combo.Text(), "Asia");
    EXPECT_EQ(combo.ItemIndex(), 1);
  }
}

// Tab leaves a date edit for the next control whichever part of the date the
// caret is in, and leaves a memo without typing a tab into its lines; Shift+Tab
// goes back.
TEST(Controls, TabMovesFromAnEditingControlToTheNextControl) {
  struct TCase {
    const char *name;
    std::function<std::unique_ptr<TWinControl>()> make;
  };
  const std::vector<TCase> cases = {
      {"date edit", [] { return std::make_unique<TDateTimePicker>(nullptr); }},
      {"memo", [] { return std::make_unique<TMemo>(nullptr); }},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.name);
    TForm form(nullptr);
    TEdit first(nullptr), last(nullptr);
    std::unique_ptr<TWinControl> middle = c.make();
    for (TWinControl *control : std::initializer_list<TWinControl *>{&first, middle.get(), &last}) {
      control->SetParent(&form);
      control->SetVisible(true);
    }
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form.Widget()));
    const QString before = middle->Caption();
    middle->Widget().setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &last.Widget());
    middle->Widget().setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &first.Widget());
    EXPECT_EQ(middle->Caption(), before);
    form.Hide();
  }
}

// A short date shows as the program writes dates, whatever the locale's own
// short format spells, and a date typed in that form, separators and all,
// gives the date.
TEST(Controls, ADateEditShowsAndTakesTheProgramsShortDate) {
  struct TCase {
    const char *format, *shown, *typed;
    double date;
  };
  const TCase cases[] = {
      {"M/d/yyyy", "3/15/2023", "11/25/2024", 45621},
      {"M/d/yyyy", "3/15/2023", "1/5/2024", 45296},
      {"dd.mm.yyyy", "15.03.2023", "25.11.2024", 45621},
      {"d/m/yyyy", "15/3/2023", "5/1/2024", 45296},
      {"yyyy-mm-dd", "2023-03-15", "2024-11-25", 45621},
  };
  const TFormatSettings saved = FormatSettings();
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.format);
    FormatSettings().ShortDateFormat = c.format;
    TForm form(nullptr);
    TDateTimePicker date(nullptr);
    TEdit next(nullptr);
    for (TWinControl *control : std::initializer_list<TWinControl *>{&date, &next}) {
      control->SetParent(&form);
      control->SetVisible(true);
    }
    date.SetDate(45000); // 2023-03-15
    auto &edit = static_cast<QDateTimeEdit &>(date.Widget());
    EXPECT_EQ(edit.text(), c.shown);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form.Widget()));
    edit.setFocus();
    edit.setSelectedSection(edit.sectionAt(0));
    // Each key goes where the focus is then: a separator moves on to the
    // next part of the date, not out of the date edit.
    for (const char *key = c.typed; *key; ++key)
      QTest::keyClick(QApplication::focusWidget(), *key);
    EXPECT_EQ(QApplication::focusWidget(), &edit);
    EXPECT_EQ(edit.text(), c.typed);
    EXPECT_EQ(date.Date(), c.date);
    form.Hide();
  }
  FormatSettings() = saved;
}

TEST(Controls, TheTooltipShowsTheShortPartOfTheHint) {
  TButton button(nullptr);
  button.SetHint("Cancel|Leaves the filter");
  EXPECT_EQ(button.Widget().toolTip(), "") << "only with ShowHint";
  button.SetShowHint(true);
  EXPECT_EQ(button.Widget().toolTip(), "Cancel");
  EXPECT_EQ(button.Hint(), "Cancel|Leaves the filter");
  button.SetHint("Plain");
  EXPECT_EQ(button.Widget().toolTip(), "Plain");
}

// Widgets draw with the same metric-compatible faces as the canvas, so a
// caption measured for a Windows font fits its control.
TEST(Controls, WidgetsDrawWithTheSubstitutedFaces) {
  TLabel label(nullptr);
  for (const auto &[name, family] : {std::pair{"Tahoma", "Tahoma"}, std::pair{"Arial", "Liberation Sans"},
                                     std::pair{"MS Sans Serif", "Tahoma"}}) {
    label.Font()->SetName(name);
    EXPECT_EQ(QFontInfo(label.Widget().font()).family().toStdString(), family) << name;
  }
}

TEST(Controls, ListsShowTheirItemsAndMemoLinesFollowTheText) {
  TListBox list(nullptr);
  list.Items()->SetText("a\nb\nc");
  list.SetItemIndex(1);
  EXPECT_EQ(list.ItemIndex(), 1);
  list.SetItemIndex(7);
  EXPECT_EQ(list.ItemIndex(), -1);

  TComboBox combo(nullptr);
  combo.Items()->SetText("x\ny");
  combo.SetText("typed");
  EXPECT_EQ(combo.ItemIndex(), -1) << "typed text is no item";
  combo.SetItemIndex(1);
  EXPECT_EQ(combo.Text(), "y");
  combo.SetStyle(csDropDownList);
  combo.SetText("x");
  EXPECT_EQ(combo.ItemIndex(), 0);

  TMemo memo(nullptr);
  memo.Lines()->SetText("one\ntwo");
  EXPECT_EQ(memo.Caption(), "one\ntwo");
  memo.SetCaption("three");
  EXPECT_EQ(memo.Lines()->Count(), 1);
  EXPECT_EQ(memo.Lines()->Strings(0), "three");
}

} // namespace

namespace {

TEST(Application, MinimizesAndRestoresTheShownWindows) {
  TForm shown(nullptr), hidden(nullptr);
  shown.Show();
  TApplication application(nullptr);
  application.Minimize();
  EXPECT_TRUE(shown.Widget().isMinimized());
  EXPECT_FALSE(hidden.Widget().isMinimized());
  application.Restore();
  EXPECT_FALSE(shown.Widget().isMinimized());
  EXPECT_EQ(application.ExeName(), QCoreApplication::applicationFilePath());
}

} // namespace
