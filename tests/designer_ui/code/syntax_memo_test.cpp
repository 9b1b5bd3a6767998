// The code editor control: real key events, composed input, Tab kept from the
// focus chain, bookmarks by key code, the completion popup inserting a member,
// and the gutter and colours it paints.
#include "designer_ui/code/completion_popup.h"
#include "designer_ui/code/syntax_memo.h"
#include "support/test_support.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace qlx::designer;

namespace {

struct SyntaxMemoWidget : testing::Test {
  QWidget window;
  TqlxSyntaxMemo *memo = new TqlxSyntaxMemo(&window);
  QLineEdit *next = new QLineEdit(&window);

  void SetUp() override {
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(memo);
    layout->addWidget(next);
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    memo->setFocus();
  }
};

TEST_F(SyntaxMemoWidget, KeysAndComposedInputEdit) {
  memo->SetSyntaxLanguage("PascalScript");
  QTest::keyClicks(memo, "begin");
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClick(memo, Qt::Key_Tab);
  EXPECT_TRUE(memo->hasFocus());
  QInputMethodEvent composed;
  composed.setCommitString(QString::fromUtf8("ž"));
  QApplication::sendEvent(memo, &composed);
  EXPECT_EQ(memo->Model().Lines(), (QStringList{"begin", QString::fromUtf8("       ž")}));
  // Control+Space types no blank; Control+Shift+digit sets a bookmark by key code.
  QTest::keyClick(memo, Qt::Key_Space, Qt::ControlModifier);
  QTest::keyClick(memo, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(memo->Model().Bookmark(3), 1);
  EXPECT_EQ(memo->Model().Lines()[1], QString::fromUtf8("       ž"));
  // Undo takes the composed character back, then the Tab.
  QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo->Model().Lines(), (QStringList{"begin", "       "}));
  QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo->Model().Lines(), (QStringList{"begin", ""}));
}

TEST_F(SyntaxMemoWidget, CompletionInsertsTheChosenMember) {
  memo->AssignLines({"  Memo1"});
  memo->Model().SetCaret(8, 1);
  QTest::keyClick(memo, Qt::Key_Period);
  QString asked;
  memo->OnCodeCompletion = [&](const QString &expression) {
    asked = expression;
    return std::vector<TqlxCompletionItem>{{"Font: TFont", ckProperty}, {"SetBounds(X: Extended)", ckProcedure}};
  };
  QTest::keyClick(memo, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(asked, "Memo1");
  TqlxCompletionPopup *popup = memo->CompletionPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->List()->count(), 2);
  popup->List()->setCurrentRow(1);
  QTest::keyClick(popup->List(), Qt::Key_Return);
  EXPECT_EQ(memo->Model().Lines(), QStringList{"  Memo1.SetBounds()"});
  EXPECT_EQ(memo->Model().CaretPos(), (TqlxTextPos{19, 1}));
  // Escape closes a popup without inserting.
  QTest::keyClick(memo, Qt::Key_Space, Qt::ControlModifier);
  ASSERT_NE(memo->CompletionPopup(), nullptr);
  QTest::keyClick(memo->CompletionPopup()->List(), Qt::Key_Escape);
  EXPECT_EQ(memo->Model().Lines(), QStringList{"  Memo1.SetBounds()"});
  // The chosen entry is an undo step of its own, apart from the typed dot.
  memo->Model().UndoEdit();
  EXPECT_EQ(memo->Model().Lines(), QStringList{"  Memo1."});
}

// A drop right after typing is an undo step of its own: Undo takes the
// dropped text back and leaves the typing.
TEST_F(SyntaxMemoWidget, DropsTextItAcceptsAtTheCaret) {
  memo->AssignLines({"b"});
  memo->Model().SetCaret(1, 1);
  QTest::keyClick(memo, Qt::Key_A);
  memo->AcceptsDrop = [](const QMimeData &data) { return data.hasFormat("application/x-test"); };
  QMimeData plain;
  plain.setText("no");
  QMimeData accepted;
  accepted.setText("Field");
  accepted.setData("application/x-test", "1");
  EXPECT_FALSE(memo->DropText(plain));
  EXPECT_TRUE(memo->DropText(accepted));
  EXPECT_EQ(memo->Model().Lines(), QStringList{"aFieldb"});
  EXPECT_EQ(memo->Model().CaretPos(), (TqlxTextPos{7, 1}));
  memo->Model().UndoEdit();
  EXPECT_EQ(memo->Model().Lines(), QStringList{"ab"});
}

TEST_F(SyntaxMemoWidget, PaintsGutterMarksAndColours) {
  memo->SetSyntaxLanguage("PascalScript");
  memo->AssignLines({"begin", "  x := 'text';", "end."});
  memo->Model().AddBreakPoint(2, {});
  memo->Model().SetActiveLine(3);
  memo->Model().SetExecutableLine(2, true);
  memo->Model().SetCaret(4, 2);
  memo->Model().KeyDown(Qt::Key_4, Qt::ControlModifier | Qt::ShiftModifier);
  memo->Model().SetMessageText("Message");
  const QImage image = memo->viewport()->grab().toImage();
  image.save(qlx::test::ArtifactPath("syntax_memo.png"));
  const int cell = memo->Model().CellHeight();
  // The breakpoint's red disc in the gutter of line 2.
  EXPECT_EQ(image.pixelColor(7, cell + 9), QColor(Qt::red));
  // The debugger's line is filled with the highlight colour to the right edge.
  EXPECT_EQ(image.pixelColor(image.width() - 5, 2 * cell + 3), memo->palette().color(QPalette::Highlight));
  // Hiding the gutter moves the text to the left edge.
  memo->SetShowGutter(false);
  EXPECT_EQ(memo->Model().GutterWidth(), 0);
}

// A tab is drawn up to its stop of eight cells while the text keeps it: the
// caret, a click, a selected tab and a found match all stand on the cells of
// their characters.
TEST_F(SyntaxMemoWidget, TabsReachTheirStopOnTheGrid) {
  const QStringList script{"\tx := 'ab\tc';", "end."};
  memo->AssignLines(script); // cells: tab 1-8, "x" 9, "b" 16, tab 17-24, "c" 25
  const int cell = memo->Model().CellWidth();
  const int gutter = memo->Model().GutterWidth();
  auto left = [&](int n) { return gutter + (n - 1) * cell; };
  memo->Model().SetCaret(2, 1);
  EXPECT_EQ(static_cast<QWidget *>(memo)->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), left(9));
  QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(left(25) + 1, 2));
  EXPECT_EQ(memo->Model().CaretPos(), (TqlxTextPos{11, 1}));

  const QColor highlight = memo->palette().color(QPalette::Highlight);
  memo->Model().SetSelection({10, 1}, {11, 1});
  QImage image = memo->viewport()->grab().toImage();
  image.save(qlx::test::ArtifactPath("syntax_memo_tab_selected.png"));
  for (int n : {17, 20, 24})
    EXPECT_EQ(image.pixelColor(left(n) + 3, 1), highlight) << "cell " << n;
  EXPECT_NE(image.pixelColor(left(25) + 3, 1), highlight);
  EXPECT_NE(image.pixelColor(left(11) + 3, 1), highlight);

  int offset = 0;
  ASSERT_TRUE(memo->Model().FindText("c", true, offset));
  image = memo->viewport()->grab().toImage();
  EXPECT_EQ(image.pixelColor(left(25) + 3, 1), highlight);
  EXPECT_NE(image.pixelColor(left(11) + 3, 1), highlight);
  EXPECT_EQ(memo->Model().Lines(), script);
}

} // namespace
