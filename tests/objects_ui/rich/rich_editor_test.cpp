// The rich text object's component editor: its context-menu switches, the
// ruler, expression and file-name rules, and the dialog, which gives the
// object the edited text on OK only.
#include "designer/inspector/editor_registries.h"
#include "designer/workspace/page_popup.h"
#include "objects/rich/rich_view.h"
#include "objects_ui/rich/rich_editor.h"
#include "objects_ui/rich/rich_editor_form.h"
#include "objects_ui/rich/rich_editor_model.h"
#include "objects_ui/view_editor_fixture.h"
#include "report/document/report.h"
#include "support/font_dialog_answer.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeySequence>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace rich = qlx::objects_ui::rich;

// Drives the rich text editor the way a user would and reads the outcome from the view or from the
// edited document. EditWith opens the dialog and hands the form to a callback that runs while
// Edit() is still waiting; the callback does the typing, clicking and checking and has to close
// the form itself. Menu switches go through the editor registry instead, and the ruler, expression
// and file-name rules are called as plain functions without any designer.
struct RichEditorFixture : qlx::test::TViewEditorFixture {
  TqlxRichView *AddRich(const char *name) {
    auto *view = AddView<TqlxRichView>(name);
    view->SetBounds(0, 0, 300, 60);
    return view;
  }
  // Returns what Edit() returned: true after OK, false after reject(). The timer must be queued
  // before Edit(), which blocks until the answer closes the dialog, so an answer has to end in
  // reject() or a click on OkB.
  bool EditWith(TqlxRichView &view, const std::function<void(qlx::objects_ui::TqlxRichEditorForm &)> &answer) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto *dialog = dynamic_cast<qlx::objects_ui::TqlxRichEditorForm *>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      // Set before the answer runs, so a failed check inside the answer is not also reported as a
      // dialog that did not open.
      seen = true;
      answer(*dialog);
    });
    TqlxRichEditor editor(&view, &designer, nullptr);
    const bool changed = editor.Edit();
    EXPECT_TRUE(seen);
    return changed;
  }
};

// "one two three" in 10 pt Arial, of which SelectTwo selects "two".
const char kOneTwoThree[] = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 one two three\\par}";
// Positions lie between characters: 4 is before the "t" and 7 after the "o" of "two". The moved
// cursor is a copy, so it has to be set back to become the editor's selection.
void SelectTwo(QTextEdit &editor) {
  QTextCursor cursor = editor.textCursor();
  cursor.setPosition(4);
  cursor.setPosition(7, QTextCursor::KeepAnchor);
  editor.setTextCursor(cursor);
}

} // namespace

TEST_F(RichEditorFixture, MenuSwitchesSetEverySelectedRichTextThatMayChange) {
  std::vector<TqlxRichView *> views{AddRich("Rich1"), AddRich("Rich2"), AddRich("Locked")};
  views[2]->SetRestrictions(TqlxRestrictions{rfDontModify});
  views[0]->SetStretchMode(smMaxHeight);
  views[1]->SetStretchMode(smMaxHeight);
  designer.LoadReportIntoDesigner();
  designer.SelectedObjects() = {views[0], views[1], views[2]};

  const TqlxPagePopupState state = PagePopupState(designer, ComponentEditorRegistry());
  QStringList items;
  for (const auto &item : state.EditorItems)
    items << item.Caption + (item.Checked ? " [x]" : " [ ]");
  // The separator is an item too, with the caption "-" and no tick. Stretch is unticked while the
  // mode is smMaxHeight, as the two switches stand for different modes.
  EXPECT_EQ(items.join(", ").toStdString(), "Allow Expressions [x], - [ ], Stretch [ ], Stretch to Max Height [x], "
                                            "Shift [x], Shift When Overlapped [ ], Visible [x], Printable [x]");
  EXPECT_TRUE(RunEditorMenuItem(designer, TqlxRichEditor::StretchTag, false, ComponentEditorRegistry()));
  EXPECT_EQ(views[0]->StretchMode(), smDontStretch) << "switching Stretch off also ends Stretch to Max Height";
  EXPECT_EQ(views[1]->StretchMode(), smDontStretch);
  EXPECT_EQ(views[2]->StretchMode(), smDontStretch);
  EXPECT_TRUE(RunEditorMenuItem(designer, TqlxRichEditor::StretchToMaxTag, true, ComponentEditorRegistry()));
  EXPECT_EQ(views[1]->StretchMode(), smMaxHeight);
  EXPECT_TRUE(RunEditorMenuItem(designer, TqlxRichEditor::ExpressionsTag, false, ComponentEditorRegistry()));
  EXPECT_FALSE(views[0]->AllowExpressions());
  // The locked object still allows expressions after the switch went off for the selection, which
  // shows that the command passed it over.
  EXPECT_TRUE(views[2]->AllowExpressions());
}

TEST(RichEditorRules, RulerExpressionAndFileNames) {
  // Indents 30 pt first line, 15 pt more for the others, 6 pt right, on a 400-pixel ruler.
  const rich::TMarkers markers = rich::MarkerPositions({30, 15, 6}, 400);
  // The scale is 4 pixels to 3 points. 30 pt gives 40 pixels and the marker stands at 42; 30 + 15
  // = 45 pt gives 60 and the marker stands at 62. On the right, 6 pt is 8 pixels, and 378 is 400 -
  // 8 - 14.
  EXPECT_EQ(markers.first, 42);
  EXPECT_EQ(markers.left, 62);
  EXPECT_EQ(markers.right, 378);
  // Releasing a marker where it stands gives the indents back.
  EXPECT_EQ(rich::FirstIndentAt(markers.first, 4), 30);
  // The left indent counts from the first line's, so that one (30) is passed in; the right indent
  // needs the ruler's width, 400, as it counts from the far end.
  EXPECT_EQ(rich::LeftIndentAt(markers.left, 4, 30), 15);
  EXPECT_EQ(rich::RightIndentAt(markers.right, 4, 400), 6);

  // The delimiters are an opening and a closing part split by a comma. An empty expression stays
  // empty instead of becoming "[]". A single field loses its angle brackets, but "<a> + <b>" keeps
  // them although it also begins with "<" and ends with ">".
  const std::tuple<const char *, const char *, const char *> expressions[] = {
      {"", "[,]", ""},
      {"<Orders.\"Name\">", "[,]", "[Orders.\"Name\"]"},
      {"<a> + <b>", "[,]", "[<a> + <b>]"},
      {"1+1", "<%,%>", "<%1+1%>"},
  };
  for (const auto &[expression, delimiters, text] : expressions)
    EXPECT_EQ(rich::ExpressionText(expression, delimiters), text) << expression;

  // Another extension is replaced and a missing one added; the dot in the folder "x.y" does not
  // count as an extension.
  const std::pair<const char *, const char *> names[] = {
      {"/tmp/a.rtf", "/tmp/a.rtf"}, {"/tmp/a.txt", "/tmp/a.rtf"}, {"/tmp/a", "/tmp/a.rtf"}, {"/tmp/x.y/a", "/tmp/x.y/a.rtf"}};
  for (const auto &[chosen, written] : names)
    EXPECT_EQ(rich::RtfFileName(chosen), written);
}

TEST_F(RichEditorFixture, CancelLeavesTheObjectAsItWasAndOKGivesItTheText) {
  TqlxRichView &view = *AddRich("Rich1");
  view.LoadContent("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Dear \\b [Name]\\b0 ,\\par\\pard\\qc centred\\par}");
  view.SetExpressionDelimiters("<%,%>");
  const QByteArray before = view.ContentBytes();
  // Lives across both dialogs: the second one opens the file that the first one saved before it
  // was cancelled.
  qlx::test::ScratchDir dir;

  EXPECT_FALSE(EditWith(view, [&](qlx::objects_ui::TqlxRichEditorForm &form) {
    EXPECT_EQ(form.windowTitle(), "Rich Editor");
    EXPECT_EQ(form.Text().PlainText(), view.Text().PlainText());
    form.resize(625, 300);
    EXPECT_TRUE(form.grab().save(qlx::test::ArtifactPath("rich_editor.png")));
    for (const QToolButton *tool : form.findChildren<QToolButton *>()) {
      if (tool->objectName() != "OkB" && tool->objectName() != "CancelB" && tool->parent() == &form) {
        EXPECT_FALSE(tool->icon().isNull()) << tool->objectName().toStdString() << " shows its image";
      }
    }
    // Inserting through a copy of the cursor changes the document at once. The editor's own
    // cursor, at the start, moves along with the text, so the expression lands after "typed ".
    form.Editor()->textCursor().insertText("typed ");
    // The object's own delimiters "<%,%>" are used here, while the "[Name]" already in the text
    // stays as it is.
    form.InsertExpression("<Orders.\"Name\">");
    EXPECT_TRUE(form.Text().PlainText().startsWith("typed <%Orders.\"Name\"%>"));
    ASSERT_TRUE(form.SaveFile(dir.File("saved.txt")));
    EXPECT_TRUE(QFile::exists(dir.File("saved.rtf")));
    EXPECT_TRUE(form.OpenFile(qlx::test::FixturePath("richtext/richedit_cp1250.rtf")));
    form.reject();
  }));
  EXPECT_EQ(view.ContentBytes(), before);

  EXPECT_TRUE(EditWith(view, [&](qlx::objects_ui::TqlxRichEditorForm &form) {
    EXPECT_TRUE(form.OpenFile(dir.File("saved.rtf")));
    form.findChild<QToolButton *>("OkB")->click();
  }));
  EXPECT_TRUE(view.Text().PlainText().startsWith("typed <%Orders.\"Name\"%>Dear [Name],")) << view.Text().PlainText().toStdString();
}

// The keys of a rich edit control format the selection as the tool bar does.
TEST_F(RichEditorFixture, CtrlKeysSetTheSelectionsStyleAndTheParagraphsAlignment) {
  TqlxRichView &view = *AddRich("Rich1");
  view.LoadContent(kOneTwoThree);
  EditWith(view, [&](qlx::objects_ui::TqlxRichEditorForm &form) {
    QTextEdit &editor = *form.Editor();
    SelectTwo(editor);
    const struct {
      Qt::Key key;
      std::function<bool(const QTextCharFormat &)> style;
    } styles[] = {{Qt::Key_B, [](const QTextCharFormat &f) { return f.fontWeight() >= QFont::DemiBold; }},
                  {Qt::Key_I, [](const QTextCharFormat &f) { return f.fontItalic(); }},
                  {Qt::Key_U, [](const QTextCharFormat &f) { return f.fontUnderline(); }}};
    // Each key is pressed twice, so the text is plain again before the next style is tried.
    for (const auto &c : styles) {
      QTest::keyClick(&editor, c.key, Qt::ControlModifier);
      EXPECT_TRUE(c.style(editor.textCursor().charFormat())) << QKeySequence(c.key).toString().toStdString();
      QTextCursor before(editor.document());
      // A cursor reports the format of the character before it, so position 2 reads the "n" of
      // "one", outside the selection.
      before.setPosition(2);
      EXPECT_FALSE(c.style(before.charFormat())) << "only the selection changes";
      QTest::keyClick(&editor, c.key, Qt::ControlModifier);
      EXPECT_FALSE(c.style(editor.textCursor().charFormat())) << "a second press takes the style off";
    }
    const struct {
      Qt::Key key;
      Qt::Alignment alignment;
    } alignments[] = {{Qt::Key_E, Qt::AlignHCenter}, {Qt::Key_R, Qt::AlignRight}, {Qt::Key_J, Qt::AlignJustify},
                      {Qt::Key_L, Qt::AlignLeft}};
    // Left comes last, when the paragraph is justified; tried first, it would pass on a paragraph
    // that was left-aligned anyway.
    for (const auto &c : alignments) {
      QTest::keyClick(&editor, c.key, Qt::ControlModifier);
      EXPECT_EQ(editor.textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask, c.alignment)
          << QKeySequence(c.key).toString().toStdString();
    }
    EXPECT_EQ(editor.document()->firstBlock().text(), "one two three") << "no key typed a character";
    form.reject();
  });
}

// The font dialog shows a Windows family by its installed stand-in; a family
// left as shown keeps the name the text had, another one chosen is taken.
TEST_F(RichEditorFixture, FontDialogKeepsTheTextsFamilyUnlessAnotherIsChosen) {
  const struct {
    const char *chosen; // the family picked in the dialog; nullptr: left as shown
    const char *expected;
  } cases[] = {{nullptr, "Arial"}, {"DejaVu Serif", "DejaVu Serif"}};
  for (const auto &c : cases) {
    TqlxRichView &view = *AddRich(c.chosen ? "Rich2" : "Rich1");
    view.LoadContent(kOneTwoThree);
    EditWith(view, [&](qlx::objects_ui::TqlxRichEditorForm &form) {
      QTextEdit &editor = *form.Editor();
      SelectTwo(editor);
      // Must come before the click, which does not return until the font dialog is closed.
      qlx::test::AcceptFontDialogLater(c.chosen);
      form.findChild<QToolButton *>("FontB")->click();
      const QStringList families = editor.textCursor().charFormat().fontFamilies().toStringList();
      EXPECT_EQ(families.value(0).toStdString(), c.expected);
      // RTF counts font sizes in half points, so \fs20 is 10 pt; accepting the dialog must not
      // change it.
      EXPECT_EQ(editor.textCursor().charFormat().fontPointSize(), 10);
      form.reject();
    });
  }
}

// Typing at a paragraph's start takes the format of the text that follows,
// which the tool bar shows, not the paragraph's own plain one.
TEST_F(RichEditorFixture, TextTypedAtAParagraphsStartTakesTheFollowingFormat) {
  TqlxRichView &view = *AddRich("Rich1");
  view.LoadContent("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\pard\\b\\fs36 big\\b0\\fs20  rest\\par\\pard\\i\\fs28 second\\par}");
  EditWith(view, [&](qlx::objects_ui::TqlxRichEditorForm &form) {
    QTextEdit &editor = *form.Editor();
    // Types an "X" at the position and returns its format, read from at + 1 because a cursor
    // reports the character before it.
    const auto typedFormat = [&](int at) {
      QTextCursor cursor = editor.textCursor();
      cursor.setPosition(at);
      editor.setTextCursor(cursor);
      QTest::keyClicks(&editor, "X");
      QTextCursor typed(editor.document());
      typed.setPosition(at + 1);
      return typed.charFormat();
    };
    EXPECT_TRUE(form.findChild<QToolButton *>("BoldB")->isChecked());
    const QTextCharFormat first = typedFormat(0); // where the dialog opened
    EXPECT_GE(first.fontWeight(), QFont::DemiBold);
    EXPECT_EQ(first.fontPointSize(), 18);
    // The position is looked up after the first "X" went in, which moved the second paragraph from
    // 9 to 10. Its \fs28 is 14 pt.
    const QTextCharFormat second = typedFormat(int(editor.document()->findBlockByNumber(1).position()));
    EXPECT_TRUE(second.fontItalic());
    EXPECT_EQ(second.fontPointSize(), 14);
    // A style switched on there before typing is kept.
    const int start = int(editor.document()->findBlockByNumber(1).position());
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(start);
    editor.setTextCursor(cursor);
    // With nothing selected this changes only the format for the next typed character, so the
    // caret must not move before the "Y" is typed.
    QTest::keyClick(&editor, Qt::Key_U, Qt::ControlModifier);
    QTest::keyClicks(&editor, "Y");
    QTextCursor typed(editor.document());
    typed.setPosition(start + 1);
    EXPECT_TRUE(typed.charFormat().fontUnderline());
    EXPECT_TRUE(typed.charFormat().fontItalic());
    form.reject();
  });
}
