// The code page in the designer window as a person uses it: typing a script
// with completion and a breakpoint, then debugging a run in the real preview
// while the designer keeps taking input: F9 stops at the breakpoint, F7 steps,
// a watch shows the variable, Control+F2 ends the run, and both windows close.
#include "designer/code/event_handler_jump.h"
#include "designer_ui/code/code_page.h"
#include "designer_ui/code/completion_popup.h"
#include "designer_ui/code/syntax_memo.h"
#include "designer_ui/code/watch_form.h"
#include "designer_ui/designer_form.h"
#include "designer_ui/designer_window.h"
#include "designer_ui/designer_ui_steps.h"
#include "designer_ui/inspector/object_inspector.h"

#include "platform/forms/ui_services.h"
#include "objects/dialog_controls.h"
#include "platform/forms/std_controls.h"
#include "report/dialogs/dialog_page.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "script/script.h"
#include "support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <deque>
#include <QListWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qlx::designer;
using qlx::designer_ui::TDesignerWindow;

namespace {

// Waits for a condition while the test's own steps run from timers.
struct TScriptedUser {
  struct TStep {
    std::function<bool()> when;
    std::function<void()> act;
  };
  std::deque<TStep> steps;
  QTimer timer;
  TScriptedUser() {
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      if (steps.empty() || !steps.front().when())
        return;
      TStep step = std::move(steps.front());
      steps.pop_front();
      step.act();
    });
    timer.start();
  }
};

// Counts the events of one type that reach a widget.
struct TEventCounter : QObject {
  TEventCounter(QWidget &widget, QEvent::Type type, int &count) : type_(type), count_(count) {
    widget.installEventFilter(this);
  }
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == type_)
      ++count_;
    return false;
  }
  QEvent::Type type_;
  int &count_;
};

// The run's preview window while it shows.
QWidget *ShownPreview() {
  for (QWidget *widget : QApplication::topLevelWidgets())
    if (widget->objectName() == "TqlxPreviewForm" && widget->isVisible())
      return widget;
  return nullptr;
}

// A new report in the designer window, its code page shown.
struct CodePageWindow : testing::Test {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;
  TqlxReport report;
  TqlxDesignerForm form{nullptr};
  TDesignerWindow *window = nullptr;
  TqlxSyntaxMemo *code = nullptr;

  void SetUp() override {
    report.SetIniFile(dir.File("designer.ini"));
    form.Setup(&report, false);
    ASSERT_TRUE(form.Commands().NewReport());
    window = static_cast<TDesignerWindow *>(form.Window());
    window->setWindowState(Qt::WindowNoState);
    window->resize(1200, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->Tabs()->setCurrentIndex(0);
    code = window->findChild<TqlxSyntaxMemo *>("CodePage");
    ASSERT_NE(code, nullptr);
  }
  void TearDown() override { ui->messageAnswers = {IDNO}; }
};

// The dialog itself gives a bare name the dialect's extension, so that it
// asks before replacing the file the script is saved to.
TEST_F(CodePageWindow, SavingTheScriptGivesABareNameTheDialectsExtensionInTheDialog) {
  const struct {
    const char *language;
    const char *extension;
  } cases[] = {{"PascalScript", "pas"}, {"BasicScript", "vb"}};
  for (const auto &c : cases) {
    report.SetScriptLanguage(c.language);
    ui->fileRequests.clear();
    ui->fileAnswers = {dir.File("script")};
    window->CodeHost()->SaveScriptFile();
    ASSERT_EQ(ui->fileRequests.size(), 1u) << c.language;
    EXPECT_EQ(ui->fileRequests[0].defaultSuffix, c.extension) << c.language;
    EXPECT_TRUE(QFileInfo::exists(dir.File(QString("script.") + c.extension))) << c.language;
  }
}

TEST_F(CodePageWindow, TheWatchListAndTheCaretsPlaceShowWithTheCodePageOnly) {
  TqlxWatchForm *watches = window->CodeHost()->WatchForm();
  // Watches can be set up before the first run, right under the script.
  ASSERT_TRUE(watches->isVisible());
  const QRect editor(code->mapTo(window, QPoint()), code->size());
  const QRect list(watches->mapTo(window, QPoint()), watches->size());
  EXPECT_GE(list.top(), editor.bottom());
  EXPECT_EQ(list.left(), editor.left());
  EXPECT_EQ(list.width(), editor.width());
  EXPECT_GE(list.height(), 60);
  // The status bar shows the caret, not the coordinates of the page left.
  qlx::designer_ui::TCoordinatesPanel *status = nullptr;
  for (QWidget *child : window->findChildren<QWidget *>())
    if (!status)
      status = dynamic_cast<qlx::designer_ui::TCoordinatesPanel *>(child);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->Texts(), (QStringList{"1; 1", "", ""}));
  // A report page has no use for them.
  window->Tabs()->setCurrentIndex(2);
  ASSERT_TRUE(form.Page());
  EXPECT_FALSE(watches->isVisible());
  EXPECT_NE(status->Texts().front(), "1; 1");
}

TEST_F(CodePageWindow, DebugsARunInThePreviewWhileTheDesignerTakesInput) {
  ASSERT_TRUE(code->isVisible());
  code->setFocus();

  // Typing: the new report's empty script is replaced line by line; Enter
  // keeps the indentation and Backspace takes it back.
  QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(code, Qt::Key_Delete);
  QTest::keyClicks(code, "var n: Integer;");
  QTest::keyClick(code, Qt::Key_Return);
  QTest::keyClicks(code, "begin");
  QTest::keyClick(code, Qt::Key_Return);
  QTest::keyClicks(code, "  n := 1;");
  QTest::keyClick(code, Qt::Key_Return);
  QTest::keyClicks(code, "n := n + 1;");
  QTest::keyClick(code, Qt::Key_Return);
  QTest::keyClicks(code, "Memo1.");
  // Control+Space lists Memo1's members; Enter inserts the chosen one.
  QTest::keyClick(code, Qt::Key_Space, Qt::ControlModifier);
  TqlxCompletionPopup *popup = code->CompletionPopup();
  ASSERT_NE(popup, nullptr);
  const QList<QListWidgetItem *> found = popup->List()->findItems("Visible: Boolean", Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  popup->List()->setCurrentItem(found.front());
  QTest::keyClick(popup->List(), Qt::Key_Return);
  QTest::keyClicks(code, " := True;");
  QTest::keyClick(code, Qt::Key_Return);
  QTest::keyClick(code, Qt::Key_Backspace);
  QTest::keyClicks(code, "end.");
  const QStringList script{"var n: Integer;", "begin", "  n := 1;", "  n := n + 1;", "  Memo1.Visible := True;",
                           "end."};
  EXPECT_EQ(code->Model().Lines(), script);
  EXPECT_EQ(form.ScriptLines(), script);
  // F5 on line 3 sets a breakpoint.
  code->Model().SetCaret(1, 3);
  QTest::keyClick(code, Qt::Key_F5);
  EXPECT_TRUE(code->Model().IsBreakPoint(3));

  TqlxCodePage &page = *window->CodeHost();
  TqlxScriptDebugger &debugger = page.Debugger();
  debugger.Watches().Add("n");
  std::vector<int> pausedAt;
  bool tookInput = false;
  TScriptedUser user;
  user.steps.push_back({[&] { return debugger.Paused(); },
                        [&] {
                          pausedAt.push_back(debugger.PausedLine());
                          // The designer, active again, takes input while the script waits.
                          EXPECT_TRUE(QTest::qWaitForWindowActive(window));
                          EXPECT_TRUE(code->hasFocus());
                          const int column = code->Model().CaretPos().column;
                          QTest::keyClick(code, Qt::Key_Right);
                          tookInput = code->Model().CaretPos().column == column + 1;
                          QTest::keyClick(code, Qt::Key_F7);
                        }});
  user.steps.push_back({[&] { return debugger.Paused(); },
                        [&] {
                          pausedAt.push_back(debugger.PausedLine());
                          EXPECT_TRUE(QTest::qWaitForWindowActive(window));
                          EXPECT_EQ(page.WatchForm()->List()->item(0)->text(), "n: 1");
                          window->grab().save(qlx::test::ArtifactPath("code_page_paused.png"));
                          QTest::keyClick(code, Qt::Key_F2, Qt::ControlModifier);
                        }});
  // The preview stays open after the run has ended; the user closes it.
  user.steps.push_back({[&] { return !debugger.Paused() && ShownPreview(); }, [&] { ShownPreview()->close(); }});
  QTest::keyClick(code, Qt::Key_F9);
  EXPECT_EQ(pausedAt, (std::vector<int>{3, 4}));
  EXPECT_TRUE(tookInput);
  EXPECT_FALSE(debugger.Active());
  EXPECT_FALSE(form.DebuggerActive());
  EXPECT_FALSE(report.Script().OnRunLine());
  EXPECT_EQ(code->Model().ActiveLine(), -1);
  EXPECT_TRUE(code->Model().IsBreakPoint(3));
  EXPECT_EQ(page.WatchForm()->List()->item(0)->text(), "n: not accessible");

  ui->messageAnswers = {IDNO};
  window->close();
  EXPECT_FALSE(window->isVisible());
}

// The language combo and the script file button replace the script the
// editor shows, so what the user edits and runs next is the new script.
TEST_F(CodePageWindow, TheEditorShowsTheScriptOfANewLanguageOrALoadedFile) {
  code->Model().SelectAll();
  code->Model().InsertText("var n: Integer;\nbegin\n  n := 1;\nend.");
  auto *language = window->CodeHost()->findChild<QComboBox *>("LangCB");
  ASSERT_NE(language, nullptr);
  ui->messageAnswers = {IDYES};
  language->setCurrentIndex(language->findText("C++Script"));
  emit language->activated(language->currentIndex());
  EXPECT_EQ(report.ScriptLanguage(), "C++Script");
  EXPECT_EQ(form.ScriptLines(), (QStringList{"{", "", "}"}));
  EXPECT_EQ(code->Model().Lines(), form.ScriptLines());

  const QStringList file{"int n;", "{", "  n = 2;", "}"};
  QFile script(dir.File("loaded.cpp"));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write(file.join("\r\n").toLatin1());
  script.close();
  ui->fileAnswers = {script.fileName()};
  window->CodeHost()->OpenScriptFile();
  EXPECT_EQ(form.ScriptLines(), file);
  EXPECT_EQ(code->Model().Lines(), file);
  // Typing goes on from the script shown.
  code->Model().SetCaret(1, 1);
  code->Model().TypeChar(u' ');
  EXPECT_EQ(form.ScriptLines().front(), " int n;");
}

// F9 runs the report and Control+F2 stops it from any page of the designer,
// whatever has the focus; a breakpoint brings the code page.
TEST_F(CodePageWindow, RunAndTerminateKeysWorkOnEveryPage) {
  code->Model().SelectAll();
  code->Model().InsertText("var n: Integer;\nbegin\n  n := 1;\n  n := 2;\nend.");
  code->Model().AddBreakPoint(4, {});
  TqlxScriptDebugger &debugger = window->CodeHost()->Debugger();
  auto *tree = window->findChild<QWidget *>("qlxReportTreeForm");
  ASSERT_NE(tree, nullptr);
  window->Tabs()->setCurrentIndex(2);
  ASSERT_TRUE(form.Page());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  std::vector<int> pausedAt;
  bool stoppedByKey = false;
  TScriptedUser user;
  user.steps.push_back({[&] { return debugger.Paused(); },
                        [&] {
                          pausedAt.push_back(debugger.PausedLine());
                          EXPECT_TRUE(code->isVisible());
                          EXPECT_TRUE(QTest::qWaitForWindowActive(window));
                          tree->setFocus();
                          QTest::keyClick(tree, Qt::Key_F2, Qt::ControlModifier);
                          stoppedByKey = !debugger.Paused();
                          debugger.Terminate(); // so a failure does not leave the run waiting
                        }});
  user.steps.push_back({[&] { return !debugger.Paused() && ShownPreview(); }, [&] { ShownPreview()->close(); }});
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_F9);
  EXPECT_EQ(pausedAt, std::vector<int>{4});
  EXPECT_TRUE(stoppedByKey);
  EXPECT_FALSE(debugger.Active());
  user.steps.clear();
}

// F9 pressed while a value is being typed in the inspector runs the report
// with that value, as Preview does.
TEST_F(CodePageWindow, RunTakesTheValueBeingTypedInTheInspector) {
  code->Model().SelectAll();
  code->Model().InsertText("var t: Integer;\nbegin\n  t := Memo1.Tag;\n  t := t + 1;\nend.");
  code->Model().AddBreakPoint(4, {});
  TqlxScriptDebugger &debugger = window->CodeHost()->Debugger();
  window->Tabs()->setCurrentIndex(2);
  TqlxComponent *memo = report.FindObject("Memo1");
  ASSERT_NE(memo, nullptr);
  form.SelectedObjects() = {memo};
  form.SelectionChanged(TqlxDesignerController::lmWindow);
  TqlxObjectInspector *inspector = window->Inspector();
  const int row = qlx::test::RowOf(inspector, "Tag");
  ASSERT_GE(row, 0);
  inspector->SetItemIndex(row);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  inspector->Edit()->setFocus();
  inspector->Edit()->selectAll();
  QTest::keyClicks(inspector->Edit(), "7");
  QString seen;
  TScriptedUser user;
  user.steps.push_back({[&] { return debugger.Paused(); },
                        [&] {
                          seen = debugger.Evaluate("t");
                          debugger.Terminate();
                        }});
  user.steps.push_back({[&] { return !debugger.Paused() && ShownPreview(); }, [&] { ShownPreview()->close(); }});
  QTest::keyClick(inspector->Edit(), Qt::Key_F9);
  EXPECT_EQ(seen.toStdString(), "7");
  // The run puts the report back from its snapshot: the memo is a new object.
  memo = report.FindObject("Memo1");
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->Tag(), 7);
  EXPECT_FALSE(debugger.Active());
  user.steps.clear();
}

// The pause brings the designer forward; when the script goes on, its run's
// preview comes back in front, so the finished report is not left behind it.
// Closing it returns to the code page the run was started from.
TEST_F(CodePageWindow, TheRunsPreviewComesBackInFrontWhenThePausedScriptGoesOn) {
  code->Model().SelectAll();
  code->Model().InsertText("var n: Integer;\nbegin\n  n := 1;\n  n := 2;\nend.");
  code->Model().SetCaret(1, 3);
  QTest::keyClick(code, Qt::Key_F5);
  TqlxScriptDebugger &debugger = window->CodeHost()->Debugger();
  bool paused = false;
  QString activeAfterRun;
  // Raising a window is seen by the window itself as a change of its stacking.
  int designerRaised = 0;
  TEventCounter raises(*window, QEvent::ZOrderChange, designerRaised);
  TScriptedUser user;
  user.steps.push_back({[&] { return debugger.Paused(); },
                        [&] {
                          paused = true;
                          EXPECT_GE(designerRaised, 1) << "the pause brings the designer above the preview";
                          EXPECT_TRUE(QTest::qWaitForWindowActive(window));
                          QTest::keyClick(code, Qt::Key_F9);
                        }});
  user.steps.push_back({[&] { return paused && !debugger.Paused() && ShownPreview(); },
                        [&] {
                          EXPECT_TRUE(QTest::qWaitForWindowActive(ShownPreview()));
                          if (QWidget *active = QApplication::activeWindow())
                            activeAfterRun = active->objectName();
                          ShownPreview()->close();
                        }});
  QTest::keyClick(code, Qt::Key_F9);
  EXPECT_TRUE(paused);
  EXPECT_EQ(activeAfterRun.toStdString(), "TqlxPreviewForm");
  EXPECT_FALSE(debugger.Active());
  // The run started on the code page and leaves the designer there.
  EXPECT_EQ(form.Page(), nullptr);
  EXPECT_EQ(window->Tabs()->currentIndex(), 0);
  EXPECT_TRUE(code->isVisible());
}

// A script indented with tabs, holding one in a string: the editor keeps every
// tab, so a match found in the script is the text selected in the editor, a
// compile error puts the caret on its place, and nothing else of the script
// changes when it is edited.
TEST_F(CodePageWindow, TabsStayInTheScriptAndPlacesInItMeetTheirText) {
  const QStringList script{"var x: Integer;", "begin", "\tShowMessage('a\tb');", "\tx := 1;", "end."};
  form.ScriptEdited(script);
  window->Tabs()->setCurrentIndex(1);
  window->Tabs()->setCurrentIndex(0);
  EXPECT_EQ(code->Model().Lines(), script);

  code->Model().SetCaret(1, 5);
  code->Model().InsertText("\tx := ;\r\n");
  EXPECT_EQ(form.ScriptLines(),
            (QStringList{"var x: Integer;", "begin", "\tShowMessage('a\tb');", "\tx := 1;", "\tx := ;", "end."}));
  form.Finder().Start("x := 1", "", false, false);
  EXPECT_EQ(code->Model().SelectedText(), "x := 1");

  EXPECT_FALSE(form.Commands().PreviewReport());
  EXPECT_EQ(window->Tabs()->currentIndex(), 0);
  const QStringList place = form.Commands().ScriptErrorPos().split(':');
  ASSERT_EQ(place.size(), 2);
  EXPECT_EQ(code->Model().CaretPos(), (TqlxTextPos{place[1].toInt(), place[0].toInt()}));
  EXPECT_EQ(code->Model().CaretPos().line, 5);
  EXPECT_EQ(code->Model().MessageText(), form.Commands().ScriptError());
  EXPECT_FALSE(code->Model().MessageText().isEmpty());
}

// Replace with All changes the script in one edit: one Undo of the editor
// takes every replacement back.
TEST_F(CodePageWindow, OneUndoTakesAReplaceAllBack) {
  const QStringList script{"begin", "  a := 1;", "  a := a + 1;", "  a := a * 2;", "end."};
  form.ScriptEdited(script);
  window->Tabs()->setCurrentIndex(1);
  window->Tabs()->setCurrentIndex(0);
  ui->messageAnswers = {IDYES};
  form.Finder().Start("a", "b", true, true);
  ui->messageAnswers = {IDALL};
  form.Finder().FindNext();
  EXPECT_EQ(form.ScriptLines(), (QStringList{"begin", "  b := 1;", "  b := b + 1;", "  b := b * 2;", "end."}));
  const int steps = code->Model().UndoCount();
  code->Model().UndoEdit();
  EXPECT_EQ(code->Model().UndoCount(), steps - 1);
  // The first replacement, agreed to on its own, is a step of its own.
  EXPECT_EQ(code->Model().Lines(), (QStringList{"begin", "  b := 1;", "  a := a + 1;", "  a := a * 2;", "end."}));
  code->Model().UndoEdit();
  EXPECT_EQ(code->Model().Lines(), script);
}

// Writing a handler from an event row while breakpoints are set: the editor
// takes the handler as an edit, so the breakpoints stay on their statements,
// and Undo takes the handler back before the typing that came first.
TEST_F(CodePageWindow, AWrittenHandlerKeepsTheBreakpointsAndTheUndoSteps) {
  code->Model().SelectAll();
  code->Model().InsertText("var n: Integer;\nbegin\n  n := 1;\nend.");
  code->Model().SetCaret(1, 3);
  QTest::keyClick(code, Qt::Key_F5);
  code->Model().SetCaret(10, 3);
  QTest::keyClicks(code, " n := 2;");
  ASSERT_EQ(code->Model().Lines()[2], "  n := 1; n := 2;");
  const QStringList typed = code->Model().Lines();
  window->Tabs()->setCurrentIndex(2);
  auto *memo = dynamic_cast<TqlxMemoView *>(report.FindObject("Memo1"));
  ASSERT_NE(memo, nullptr);
  EXPECT_TRUE(OpenEventHandler(form, {"TqlxNotifyEvent", "", "Memo1OnBeforePrint", [&](const QString &name) {
                                        memo->SetOnBeforePrint(name);
                                        return true;
                                      }}));
  ASSERT_EQ(form.Page(), nullptr);
  const QStringList written = code->Model().Lines();
  EXPECT_EQ(form.ScriptLines(), written);
  const int moved = int(written.indexOf("  n := 1; n := 2;")) + 1;
  ASSERT_GT(moved, 3);
  EXPECT_EQ(code->Model().BreakPoints(), (std::map<int, QString>{{moved, ""}}));
  code->Model().UndoEdit();
  EXPECT_EQ(code->Model().Text(), typed.join("\r\n"));
  EXPECT_TRUE(code->Model().IsBreakPoint(3));
  code->Model().UndoEdit();
  EXPECT_EQ(code->Model().Text(), "var n: Integer;\r\nbegin\r\n  n := 1;\r\nend.");
}

// Notes whether a window is kept from input by a modal one.
struct TBlockedWatch : QObject {
  bool blocked = false;
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::WindowBlocked)
      blocked = true;
    else if (event->type() == QEvent::WindowUnblocked)
      blocked = false;
    return false;
  }
};

// A breakpoint in the OnClick handler of a dialog page's button: the dialog
// is modal, yet while the handler waits the designer takes input, and once
// the run goes on the dialog is modal again until it closes.
TEST_F(CodePageWindow, AButtonHandlerOfAModalDialogPausesWithTheDesignerTakingInput) {
  auto *page = new TqlxDialogPage(&report);
  page->SetName("DialogPage1");
  auto *button = new TqlxButtonControl(page);
  button->SetName("Button1");
  button->SetModalResult(mrOk);
  button->SetOnClick("Button1OnClick");
  code->Model().SelectAll();
  code->Model().InsertText("var n: Integer;\nprocedure Button1OnClick(Sender: TqlxComponent);\nbegin\n  n := 1;\nend;\n"
                           "begin\nend.");
  code->Model().SetCaret(1, 4);
  QTest::keyClick(code, Qt::Key_F5);
  TBlockedWatch watch;
  window->installEventFilter(&watch);
  // The dialog shows as the program's services show a modal form; the user
  // clicks its button.
  ui->onShowModal = [&](TForm &dialog) {
    dialog.Widget().setWindowModality(Qt::ApplicationModal);
    dialog.Widget().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog.Widget()));
    EXPECT_TRUE(watch.blocked);
    button->Button()->Click();
    EXPECT_TRUE(watch.blocked) << "the dialog is modal again after the pause";
    dialog.Widget().hide();
  };
  TqlxScriptDebugger &debugger = window->CodeHost()->Debugger();
  bool pausedWithInput = false;
  TScriptedUser user;
  user.steps.push_back({[&] { return debugger.Paused(); },
                        [&] {
                          EXPECT_EQ(debugger.PausedLine(), 4);
                          pausedWithInput = !watch.blocked && QTest::qWaitForWindowActive(window);
                          QTest::keyClick(code, Qt::Key_F9);
                          // A key the designer did not take must not leave the run waiting.
                          if (debugger.Paused())
                            debugger.Run();
                        }});
  user.steps.push_back({[&] { return !debugger.Paused() && ShownPreview(); }, [&] { ShownPreview()->close(); }});
  QTest::keyClick(code, Qt::Key_F9);
  EXPECT_TRUE(pausedWithInput);
  EXPECT_FALSE(debugger.Active());
}

} // namespace
