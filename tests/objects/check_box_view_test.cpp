// The check box object: its state from a data field, an expression or its
// own property, and its marks drawn as shapes inside the rectangle.
#include "objects/check_box_view.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/exceptions.h"
#include "report/data/data_set.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/objects/report_page.h"
#include "platform/rtl/streams.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// The two sources are tried in order of precedence: a data field, then an expression once the
// field name is cleared, then neither, which leaves Checked as the last fetch set it.
TEST(CheckBoxView, FetchDataTakesTheFieldThenTheExpression) {
  TqlxReport report;
  report.SetScriptLanguage("PascalScript");
  report.ScriptText()->SetText("begin end.");
  ASSERT_TRUE(report.CompileScript());
  TqlxUserDataSet data(&report);
  Variant value;
  // The handler ignores the field name and captures the variable by reference, so assigning to it
  // decides what the next FetchData reads.
  data.OnGetValue = [&](const QString &, Variant &v) { v = value; };

  struct TCase {
    Variant value;
    bool checked;
  } const cases[] = {
      {Variant::Null(), false}, {Variant(true), true}, {Variant(false), false}, {Variant(QString("True")), true},
      {Variant(QString("false")), false}, {Variant(1), true}, {Variant(0), false},
  };
  auto *view = new TqlxCheckBoxView(&report);
  view->SetDataSet(&data);
  view->SetDataField("Done");
  // This expression is true, so the cases that expect false could not pass if it were consulted.
  view->SetExpression("1 = 1"); // the field wins
  for (const TCase &c : cases) {
    value = c.value;
    // Starting from the opposite state makes a fetch that changes nothing fail, including the null
    // case, which has to clear the box.
    view->SetChecked(!c.checked);
    view->FetchData();
    EXPECT_EQ(view->Checked(), c.checked) << VarToStr(c.value).toStdString();
  }
  // Text that is not a boolean raises an exception instead of counting as unchecked.
  value = Variant(QString("perhaps"));
  EXPECT_THROW(view->FetchData(), Exception);

  view->SetDataField("");
  // Cleared first, so that only the expression can turn it on again.
  view->SetChecked(false);
  view->FetchData();
  EXPECT_TRUE(view->Checked());
  view->SetExpression("");
  view->FetchData();
  EXPECT_TRUE(view->Checked()) << "the stored state stays";
}

// The Checked state of every check box on the prepared pages, in page order.
std::vector<bool> PrintedStates(TqlxCustomPreviewPages &pages) {
  std::vector<bool> states;
  for (int p = 0; p < pages.PageCount(); ++p)
    for (TqlxComponent *object : pages.PageAt(p)->AllObjects())
      if (auto *box = dynamic_cast<TqlxCheckBoxView *>(object))
        states.push_back(box->Checked());
  return states;
}

TEST(CheckBoxView, PrintedStatesComeBackFromASavedPreparedReport) {
  // Stored unchecked, printed checked on the first row only: the checked
  // row's state is the class default, which a reopened report must not
  // take from the template instead.
  qlx::test::ScratchDir dir;
  // The band has no data set and prints three rows through RowCount. The escaped expression reads
  // <Line> = 1, so it is true on row 1 and false on rows 2 and 3.
  const QString file = dir.File("boxes.qx3");
  qlx::test::WriteFile(
      file, "<?xml version=\"1.0\" encoding=\"utf-8\"?><TqlxReport ScriptLanguage=\"PascalScript\" "
            "ScriptText.Text=\"begin end.\"><TqlxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" "
            "PaperSize=\"9\"><TqlxMasterData Name=\"MasterData1\" Left=\"0\" Top=\"20\" Width=\"700\" Height=\"40\" "
            "RowCount=\"3\"><TqlxCheckBoxView Name=\"Box1\" Left=\"0\" Top=\"0\" Width=\"20\" Height=\"20\" "
            "CheckColor=\"0\" CheckStyle=\"csCheck\" Checked=\"False\" Expression=\"&#60;Line&#62; = 1\"/>"
            "</TqlxMasterData></TqlxReportPage></TqlxReport>");
  TqlxReport report;
  ASSERT_TRUE(report.LoadFromFile(file, true));
  ASSERT_TRUE(report.Prepare(true)) << report.Errors().Text().toStdString();
  const std::vector<bool> printed{true, false, false};
  ASSERT_EQ(PrintedStates(*report.PreviewPages()), printed);

  TMemoryStream saved;
  report.PreviewPages()->SaveToStream(saved);
  saved.SetPosition(0);
  // This report never loads the template file; the states it shows can only come from the saved
  // stream.
  TqlxReport reopened;
  reopened.PreviewPages()->LoadFromStream(saved);
  EXPECT_EQ(PrintedStates(*reopened.PreviewPages()), printed);
}

// Draws one box on a white page with a margin of 10 pixels on every side, so the box covers pixels
// 10 to size + 9 both ways and anything drawn past its edge still lands on the image.
QImage DrawBox(TqlxCheckStyle checkStyle, TqlxUncheckStyle uncheckStyle, bool checked, int size) {
  TBitmap page;
  page.SetSize(size + 20, size + 20);
  page.Canvas()->Brush()->SetColor(clWhite);
  page.Canvas()->FillRect(Rect(0, 0, size + 20, size + 20));
  TqlxCheckBoxView view(nullptr);
  view.SetBounds(10, 10, size, size);
  view.SetCheckStyle(checkStyle);
  view.SetUncheckStyle(uncheckStyle);
  view.SetChecked(checked);
  view.Draw(page.Canvas(), 1, 1, 0, 0);
  return page.Image();
}

bool Dark(const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// A box of 10 puts the centre lines at pixel 10 + 5 = 15. The arms cover offsets 3 to 7, pixels 13
// to 17, leaving three pixels free before them and two after.
TEST(CheckBoxView, PlusArmsStartThreePixelsInAndEndTwoBeforeTheEdge) {
  const QImage plus = DrawBox(csPlus, usEmpty, true, 10);
  for (int i = 0; i < 10; ++i) {
    const bool onArm = i >= 3 && i <= 7;
    EXPECT_EQ(Dark(plus, 10 + i, 15), onArm) << "column " << i;
    EXPECT_EQ(Dark(plus, 15, 10 + i), onArm) << "row " << i;
  }
  // Unchecked, so the uncheck style is drawn and csPlus has no effect. Pixel (15, 13) would lie on
  // the upright arm of a plus and must stay light.
  const QImage minus = DrawBox(csPlus, usMinus, false, 10);
  EXPECT_TRUE(Dark(minus, 13, 15));
  EXPECT_FALSE(Dark(minus, 15, 13));
}

TEST(CheckBoxView, MarksStayInsideTheRectangle) {
  struct TCase {
    TqlxCheckStyle check;
    TqlxUncheckStyle uncheck;
    bool checked;
    // Whether a mark is expected at all: of these cases only the unchecked box with usEmpty stays
    // blank, although its check style is a cross.
    bool marked;
  } const cases[] = {
      {csCross, usEmpty, true, true},     {csCheck, usEmpty, true, true},  {csLineCross, usEmpty, true, true},
      {csPlus, usEmpty, true, true},      {csCross, usEmpty, false, false}, {csCross, usCross, false, true},
      {csCross, usLineCross, false, true}, {csCross, usMinus, false, true},
  };
  for (const TCase &c : cases) {
    const QImage image = DrawBox(c.check, c.uncheck, c.checked, 19);
    // A size of 19 fills pixels 10 to 28 of a 39 pixel image. The conditional below picks which
    // counter a dark pixel adds to; the inside count must pass 10 to be a mark, while a single
    // dark pixel outside fails.
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        (x >= 10 && x < 29 && y >= 10 && y < 29 ? inside : outside) += Dark(image, x, y) ? 1 : 0;
    EXPECT_EQ(inside > 10, c.marked) << c.check << " " << c.uncheck << " " << c.checked;
    EXPECT_EQ(outside, 0) << c.check << " " << c.uncheck;
  }
  // The cross reaches the top left corner, the check mark only the top right one.
  const QImage cross = DrawBox(csCross, usEmpty, true, 19), check = DrawBox(csCheck, usEmpty, true, 19);
  // Offsets (5, 5) and (14, 5) from the box corner lie on the falling and the rising diagonal, so
  // both strokes of the cross are tested.
  EXPECT_TRUE(Dark(cross, 15, 15));
  EXPECT_TRUE(Dark(cross, 24, 15));
  EXPECT_FALSE(Dark(check, 15, 15));
  EXPECT_TRUE(Dark(check, 25, 14));
}

} // namespace
