// The code editor's model: editing keys, undo steps and their limit, markers
// that follow their lines, find, clipboard and the completion expression.
#include "designer/code/syntax_memo_model.h"

#include "platform/forms/ui_services.h"

#include <gtest/gtest.h>

using namespace qlx::designer;

namespace {

using TModel = TqlxSyntaxMemoModel;

// A model on a 60 x 20 character window.
struct TEditor {
  TModel model;
  explicit TEditor(const QStringList &lines) {
    model.SetCellSize(8, 16);
    model.SetGutterWidth(30);
    model.SetClientSize(30 + 60 * 8, 20 * 16);
    model.AssignLines(lines);
  }
  void Type(const QString &text) {
    for (QChar c : text)
      model.KeyPress(c, false);
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { model.KeyDown(key, modifiers); }
};

QStringList Numbered(int count) {
  QStringList lines;
  for (int i = 1; i <= count; ++i)
    lines << QString("line%1").arg(i);
  return lines;
}

TEST(SyntaxMemoModel, EditingKeys) {
  struct TCase {
    const char *name;
    QStringList lines;
    TqlxTextPos caret;
    std::function<void(TEditor &)> act;
    QStringList expectedLines;
    TqlxTextPos expectedCaret;
  };
  const auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) { return [=](TEditor &e) { e.Key(k, m); }; };
  const TCase cases[] = {
      {"Tab at column 1", {""}, {1, 1}, key(Qt::Key_Tab), {"       "}, {8, 1}},
      {"Tab at column 8", {"abcdefg"}, {8, 1}, key(Qt::Key_Tab), {"abcdefg        "}, {16, 1}},
      {"Enter keeps the indentation", {"  abc"}, {6, 1}, key(Qt::Key_Return), {"  abc", "  "}, {3, 2}},
      {"Enter splits the line", {"  abcd"}, {5, 1}, key(Qt::Key_Return), {"  ab", "  cd"}, {3, 2}},
      {"Enter on a blank line", {"", "x"}, {4, 1}, key(Qt::Key_Return), {"", "   ", "x"}, {4, 2}},
      {"Backspace unindents to the line above",
       {"  a", "    b"}, {5, 2}, key(Qt::Key_Backspace), {"  a", "  b"}, {3, 2}},
      {"Backspace without a line above deletes one blank", {"    b"}, {5, 1}, key(Qt::Key_Backspace), {"   b"}, {4, 1}},
      {"Backspace inside a word", {"abc"}, {3, 1}, key(Qt::Key_Backspace), {"ac"}, {2, 1}},
      {"Backspace at column 1 joins", {"ab", "cd"}, {1, 2}, key(Qt::Key_Backspace), {"abcd"}, {3, 1}},
      {"Delete beyond the end pads and joins",
       {"abcd", "next"}, {10, 1}, key(Qt::Key_Delete), {"abcd     next"}, {10, 1}},
      {"Delete on the last line's end does nothing", {"ab"}, {3, 1}, key(Qt::Key_Delete), {"ab"}, {3, 1}},
      {"Control+Y on the last line empties it", {"a", "bc"}, {2, 2}, key(Qt::Key_Y, Qt::ControlModifier), {"a", ""},
       {1, 2}},
      {"Control+Delete deletes the word", {"one two"}, {5, 1}, key(Qt::Key_Delete, Qt::ControlModifier), {"one "},
       {5, 1}},
      {"Control+Backspace deletes the word before", {"one two"}, {4, 1},
       key(Qt::Key_Backspace, Qt::ControlModifier), {" two"}, {1, 1}},
      {"Control+Right stops before trailing blanks", {"ab cd  "}, {4, 1}, key(Qt::Key_Right, Qt::ControlModifier),
       {"ab cd  "}, {6, 1}},
      {"Control+Right from a text's end goes on to the next line", {"ab cd  ", "ef"}, {6, 1},
       key(Qt::Key_Right, Qt::ControlModifier), {"ab cd  ", "ef"}, {1, 2}},
      {"Control+Right leaves a blank line", {"    ", "ef"}, {1, 1}, key(Qt::Key_Right, Qt::ControlModifier),
       {"    ", "ef"}, {1, 2}},
      {"Control+Left over national letters", {"x = čćž_1"}, {10, 1}, key(Qt::Key_Left, Qt::ControlModifier),
       {"x = čćž_1"}, {5, 1}},
      {"End ignores trailing blanks", {"ab   "}, {1, 1}, key(Qt::Key_End), {"ab   "}, {3, 1}},
      {"Down keeps the column beyond the end", {"abcdef", "a"}, {6, 1}, key(Qt::Key_Down), {"abcdef", "a"}, {6, 2}},
      {"SetCaret clamps", Numbered(20), {1, 1}, [](TEditor &e) { e.model.SetCaret(5000, 5000); }, Numbered(20),
       {1024, 20}},
      {"Typing beyond the end pads", {"ab"}, {5, 1}, [](TEditor &e) { e.Type("x"); }, {"ab  x"}, {6, 1}},
      {"Block indent leaves the line the selection ends at column 1 of", {"a", "", "b", "c"}, {1, 1},
       [](TEditor &e) {
         e.model.SetSelection({1, 1}, {1, 4});
         e.Key(Qt::Key_I, Qt::ControlModifier);
       },
       {"  a", "  ", "  b", "c"}, {1, 1}},
      {"Block unindent by the smallest indentation", {"   a", " b", ""}, {1, 1},
       [](TEditor &e) {
         e.model.SetSelection({1, 1}, {2, 3});
         e.Key(Qt::Key_U, Qt::ControlModifier);
       },
       {"  a", "b", ""}, {1, 1}},
      {"Multi-line paste", {"ab"}, {2, 1},
       [](TEditor &e) {
         UIServices().SetClipboardText("1\r\n2\n3");
         e.Key(Qt::Key_V, Qt::ControlModifier);
       },
       {"a1", "2", "3b"}, {2, 3}},
      {"Tabs stay characters of their lines", {"\tx", "ab\ty"}, {2, 1},
       [](TEditor &e) { e.model.PasteText("'\t'"); }, {"\t'\t'x", "ab\ty"}, {5, 1}},
      {"Enter after a tab indentation", {"\tx"}, {3, 1}, key(Qt::Key_Return), {"\tx", "\t"}, {2, 2}},
      {"Enter on a blank line of a tab", {"\t", "x"}, {3, 1}, key(Qt::Key_Return), {"\t", "\t ", "x"}, {3, 2}},
      // A character beyond the first plane is two UTF-16 units: the caret
      // never stands between them, and they go together.
      {"Backspace takes a wide character whole", {"a\U0001F600b"}, {4, 1}, key(Qt::Key_Backspace), {"ab"}, {2, 1}},
      {"Delete takes a wide character whole", {"a\U0001F600b"}, {2, 1}, key(Qt::Key_Delete), {"ab"}, {2, 1}},
      {"Control+Backspace takes a wide character whole", {"a \U0001F600"}, {5, 1},
       key(Qt::Key_Backspace, Qt::ControlModifier), {"a "}, {3, 1}},
      {"Left steps over a wide character", {"a\U0001F600b"}, {4, 1}, key(Qt::Key_Left), {"a\U0001F600b"}, {2, 1}},
      {"Right steps over a wide character", {"a\U0001F600b"}, {2, 1}, key(Qt::Key_Right), {"a\U0001F600b"}, {4, 1}},
      {"Down does not land inside a wide character", {"abc", "a\U0001F600b"}, {3, 1},
       [](TEditor &e) {
         e.Key(Qt::Key_Down);
         e.Type("x");
       },
       {"abc", "a\U0001F600xb"}, {5, 2}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.name);
    TEditor editor(c.lines);
    editor.model.SetCaret(c.caret.column, c.caret.line);
    c.act(editor);
    EXPECT_EQ(editor.model.Lines(), c.expectedLines);
    EXPECT_EQ(editor.model.CaretPos(), c.expectedCaret);
  }
}

TEST(SyntaxMemoModel, UndoStepsAndLimit) {
  TEditor editor({""});
  int changes = 0;
  editor.model.OnChangeText = [&] { ++changes; };
  editor.Type("abc");
  EXPECT_EQ(changes, 3);
  editor.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor.model.Lines(), QStringList{""});
  // A caret move between two characters makes two steps.
  editor.Type("a");
  editor.Key(Qt::Key_Left);
  editor.Key(Qt::Key_Right);
  editor.Type("b");
  editor.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor.model.Lines(), QStringList{"a"});
  EXPECT_EQ(editor.model.CaretPos(), (TqlxTextPos{2, 1}));
  editor.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor.model.Lines(), QStringList{""});
  // 33 separate edits: only the last 32 come back.
  for (int i = 0; i < 33; ++i)
    editor.Key(Qt::Key_Return);
  EXPECT_EQ(editor.model.UndoCount(), 32);
  for (int i = 0; i < 40; ++i)
    editor.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor.model.LineCount(), 2);
}

// Typing over a selection that was made without a caret key or a click still
// starts an undo step of its own, so Undo brings back the text as it was
// right before, with the characters typed just earlier.
TEST(SyntaxMemoModel, TypingOverASelectionIsAnUndoStepOfItsOwn) {
  struct TCase {
    const char *name;
    std::function<void(TEditor &)> select;
  };
  const TCase cases[] = {
      {"Select All", [](TEditor &e) { e.Key(Qt::Key_A, Qt::ControlModifier); }},
      {"a found match",
       [](TEditor &e) {
         int offset = 0;
         e.model.FindText("one", false, offset);
       }},
      {"a selection set from outside", [](TEditor &e) { e.model.SetSelection({1, 1}, {4, 1}); }},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.name);
    TEditor editor({"one"});
    editor.model.SetCaret(4, 1);
    editor.Type("!");
    c.select(editor);
    editor.Type("x");
    ASSERT_NE(editor.model.Lines(), QStringList{"one!"});
    editor.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.model.Lines(), QStringList{"one!"});
    editor.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.model.Lines(), QStringList{"one"});
  }
}

TEST(SyntaxMemoModel, MarkersFollowTheirLinesAndComeBackWithUndo) {
  TEditor editor(Numbered(12));
  editor.model.AddBreakPoint(10, {});
  editor.model.SetCaret(1, 4);
  editor.Key(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(editor.model.Bookmark(3), 3);
  // Enter in the middle of line 5 moves what lies below.
  editor.model.SetCaret(3, 5);
  editor.Key(Qt::Key_Return);
  EXPECT_TRUE(editor.model.IsBreakPoint(11));
  EXPECT_EQ(editor.model.Bookmark(3), 3);
  // Enter at column 1 of the bookmarked line takes the bookmark down with it.
  editor.model.SetCaret(1, 4);
  editor.Key(Qt::Key_Return);
  EXPECT_EQ(editor.model.Bookmark(3), 4);
  EXPECT_TRUE(editor.model.IsBreakPoint(12));
  // Control+Y above it moves it up; a breakpoint on the deleted line goes.
  editor.model.AddBreakPoint(8, "x");
  editor.model.SetCaret(1, 8);
  editor.Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(editor.model.IsBreakPoint(11));
  EXPECT_FALSE(editor.model.IsBreakPoint(8));
  // Undo brings the line, its breakpoint and the moved markers back.
  editor.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(editor.model.IsBreakPoint(12));
  EXPECT_EQ(editor.model.GetBreakPointCondition(8), "x");
  editor.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor.model.Bookmark(3), 3);
  // Bookmarks: pressing the set key again removes it; going to it then does nothing.
  editor.model.SetCaret(1, 4);
  editor.Key(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(editor.model.Bookmark(3), -1);
  editor.model.SetCaret(2, 9);
  editor.Key(Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(editor.model.CaretPos(), (TqlxTextPos{2, 9}));
  // Another bookmark on a line that holds one is refused.
  editor.Key(Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
  editor.Key(Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(editor.model.Bookmark(2), -1);
  editor.model.SetCaret(1, 1);
  editor.Key(Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(editor.model.CaretPos(), (TqlxTextPos{1, 9}));
  // Run-to-cursor breakpoints go together.
  editor.model.AddBreakPoint(2, TModel::RunToCursorCondition);
  editor.model.DeleteRunToCursorBreakPoints();
  EXPECT_FALSE(editor.model.IsBreakPoint(2));
  EXPECT_TRUE(editor.model.IsBreakPoint(11));
}

// New lines for the whole text (a handler written into the script) change
// only what differs: markers on the lines that stay follow them, one Undo
// brings the old text and its markers back.
TEST(SyntaxMemoModel, ReplacedLinesKeepTheMarkersOfTheLinesThatStay) {
  struct TCase {
    const char *name;
    QStringList lines;
    std::map<int, QString> breakPoints; // of the 12 numbered lines 2, 7 and 12
    int bookmark;                       // 0-based line of bookmark 1 (was line 7)
  };
  const QStringList old = Numbered(12);
  auto with = [&](int at, int remove, const QStringList &inserted) {
    QStringList lines = old;
    lines.remove(at, remove);
    for (int i = 0; i < inserted.size(); ++i)
      lines.insert(at + i, inserted[i]);
    return lines;
  };
  const std::vector<TCase> cases{
      {"three lines in the middle", with(4, 0, {"a", "b", "c"}), {{2, ""}, {10, "x"}, {15, ""}}, 9},
      {"two lines gone", with(2, 2, {}), {{2, ""}, {5, "x"}, {10, ""}}, 4},
      {"a line replaced by two", with(9, 1, {"a", "b"}), {{2, ""}, {7, "x"}, {13, ""}}, 6},
      {"lines before the first", with(0, 0, {"a", "b"}), {{4, ""}, {9, "x"}, {14, ""}}, 8},
      {"the first two replaced", with(0, 2, {"a"}), {{6, "x"}, {11, ""}}, 5},
      {"lines after the last", old + QStringList{"a"}, {{2, ""}, {7, "x"}, {12, ""}}, 6},
      {"the last line gone", old.mid(0, 11), {{2, ""}, {7, "x"}}, 6},
  };
  for (const TCase &c : cases) {
    TEditor editor(old);
    editor.model.AddBreakPoint(2, {});
    editor.model.AddBreakPoint(7, "x");
    editor.model.AddBreakPoint(12, {});
    editor.model.SetCaret(1, 7);
    editor.Key(Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    editor.model.SetCaret(1, 5);
    editor.Type("z");
    const QStringList typed = editor.model.Lines();
    QStringList wanted = c.lines;
    wanted[wanted.indexOf("line5")] = "zline5";
    int changes = 0;
    editor.model.OnChangeText = [&] { ++changes; };
    editor.model.ReplaceLines(wanted);
    EXPECT_EQ(editor.model.Lines(), wanted) << c.name;
    EXPECT_EQ(editor.model.BreakPoints(), c.breakPoints) << c.name;
    EXPECT_EQ(editor.model.Bookmark(1), c.bookmark) << c.name;
    EXPECT_EQ(changes, 1) << c.name;
    editor.model.UndoEdit();
    EXPECT_EQ(editor.model.Lines(), typed) << c.name;
    EXPECT_EQ(editor.model.BreakPoints(), (std::map<int, QString>{{2, ""}, {7, "x"}, {12, ""}})) << c.name;
    // The typing before is a step of its own.
    editor.model.UndoEdit();
    EXPECT_EQ(editor.model.Lines(), old) << c.name;
  }
}

TEST(SyntaxMemoModel, FindReturnsSuccessiveMatches) {
  TEditor oneLine({"abab"});
  int offset = 0;
  ASSERT_TRUE(oneLine.model.FindText("AB", false, offset));
  EXPECT_EQ(oneLine.model.SelectedText(), "ab");
  EXPECT_EQ(oneLine.model.CaretPos(), (TqlxTextPos{1, 1}));
  ASSERT_TRUE(oneLine.model.FindText("AB", false, offset));
  EXPECT_EQ(oneLine.model.CaretPos(), (TqlxTextPos{3, 1}));
  EXPECT_FALSE(oneLine.model.FindText("AB", false, offset));
  EXPECT_FALSE(oneLine.model.FindText("AB", true, offset = 0));

  TEditor lines({"x", "yab", "ab"});
  offset = 0;
  ASSERT_TRUE(lines.model.FindText("ab", true, offset));
  EXPECT_EQ(lines.model.CaretPos(), (TqlxTextPos{2, 2}));
  EXPECT_EQ(lines.model.CaretTextOffset(), 5);
  ASSERT_TRUE(lines.model.FindText("ab", true, offset));
  EXPECT_EQ(lines.model.CaretPos(), (TqlxTextPos{1, 3}));
}

TEST(SyntaxMemoModel, MouseClicksPlaceTheCaretAndTheGutterTogglesBreakpoints) {
  TEditor editor({"alpha beta", "gamma"});
  editor.model.MouseDown(30 + 8 * 6 + 3, 2, false);
  EXPECT_EQ(editor.model.CaretPos(), (TqlxTextPos{7, 1}));
  editor.model.MouseMove(30 + 8 * 2, 16 + 2);
  editor.model.MouseUp(30 + 8 * 2, 16 + 2);
  EXPECT_EQ(editor.model.SelectedText(), "beta\r\nga");
  editor.model.DoubleClick(30 + 8 * 7, 2);
  EXPECT_EQ(editor.model.SelectedText(), "beta");
  editor.model.MouseDown(5, 16 + 2, false);
  editor.model.MouseDown(5, 16 + 2, false);
  editor.model.MouseUp(5, 16 + 2);
  EXPECT_TRUE(editor.model.IsBreakPoint(2));
}

// The press of a double click comes before it, so the next press is a click
// of its own: it places the caret, and what is typed then goes there instead
// of over the word the double click selected.
TEST(SyntaxMemoModel, AClickAfterADoubleClickPlacesTheCaret) {
  TEditor editor({"var s: Integer;", "begin"});
  editor.model.MouseDown(30 + 8 * 9, 2, false);
  editor.model.MouseUp(30 + 8 * 9, 2);
  editor.model.DoubleClick(30 + 8 * 9, 2);
  ASSERT_EQ(editor.model.SelectedText(), "Integer");
  editor.model.MouseDown(30 + 8 * 5, 16 + 2, false);
  editor.model.MouseUp(30 + 8 * 5, 16 + 2);
  EXPECT_FALSE(editor.model.HasSelection());
  EXPECT_EQ(editor.model.CaretPos(), (TqlxTextPos{6, 2}));
  editor.Type("Z");
  EXPECT_EQ(editor.model.Lines(), (QStringList{"var s: Integer;", "beginZ"}));
}

// The text keeps its tabs; a click lands on the character drawn under it and
// the window scrolls by the cells the caret stands at.
TEST(SyntaxMemoModel, ClicksAndScrollingMeetTheCellsOfTabs) {
  TEditor editor({"\tx := 1;", "\t\ty := 'a\tb';"});
  editor.model.MouseDown(30 + 8 * 8 + 3, 2, false); // on "x", in cell 9
  EXPECT_EQ(editor.model.CaretPos(), (TqlxTextPos{2, 1}));
  editor.model.MouseDown(30 + 8 * 2, 2, false); // the left half of the tab
  EXPECT_EQ(editor.model.CaretPos(), (TqlxTextPos{1, 1}));
  editor.model.MouseDown(30 + 8 * 16 + 3, 16 + 2, false);
  editor.model.MouseMove(30 + 8 * 20 + 3, 16 + 2);
  EXPECT_EQ(editor.model.SelectedText(), "y :=");
  editor.model.DoubleClick(30 + 8 * 23 + 3, 16 + 2); // on "a" inside the string
  EXPECT_EQ(editor.model.SelectedText(), "a");
  EXPECT_EQ(editor.model.Lines(), (QStringList{"\tx := 1;", "\t\ty := 'a\tb';"}));

  // Column 60 of a line of tabs stands at cell 8 * 59 + 1: the window (60
  // cells wide) scrolls that far, not by columns.
  TEditor wide({QString(70, u'\t')});
  wide.model.SetCaret(60, 1);
  EXPECT_EQ(wide.model.ScrollColumn(), 8 * 59 + 1 - 60);
  wide.model.SetCaret(2, 1);
  EXPECT_EQ(wide.model.ScrollColumn(), 8);
}

TEST(SyntaxMemoModel, CompletionExpression) {
  const struct {
    const char *line;
    const char *expression;
  } cases[] = {
      {"  Memo1.", "Memo1"},
      {"x := Memo1.Font.", "Memo1.Font"},
      {"", ""},
      {"ShowMessage(Report.", "Report"},
      {"s := Copy('a.b', 1, 2) + Items[Get(1)].Font.", "Items[Get(1)].Font"},
      {"a := \"q(\".Length + Memo1.Lines.", "Memo1.Lines"},
      {"Memo1.  ", "Memo1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    TEditor editor({c.line});
    editor.model.SetCaret(int(QString(c.line).size()) + 1, 1);
    EXPECT_EQ(editor.model.CompletionExpression(), c.expression);
  }
}

} // namespace
