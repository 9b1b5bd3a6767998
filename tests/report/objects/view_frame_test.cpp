// Views and frames: the pixel rectangle, background and hatch, every frame
// style and side as drawn primitives, shadows, clamped widths, expression
// expansion and the prepared-page attributes.
#include "platform/graphics/canvas.h"
#include "platform/graphics/recording_surface.h"
#include "platform/rtl/exceptions.h"
#include "report/components/xml_serializer.h"
#include "report/data/data_set.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/subreport.h"
#include "run_report_support.h"
#include "view_support.h"

#include <gtest/gtest.h>

using qlx::test::TRunReport;
using qlx::test::TTestView;

namespace {

// The view's bounds of left 10, top 20, width 100 and height 50 give the rectangle 10,20 to 110,70
// that the expected lines below are built on. The canvas takes ownership of the surface; recorder
// is a plain pointer to it, usable only as long as the canvas keeps that surface.
struct ViewDrawing : testing::Test {
  ViewDrawing() {
    auto surface = std::make_unique<TRecordingSurface>();
    recorder = surface.get();
    canvas.SetSurface(std::move(surface));
    view.SetBounds(10, 20, 100, 50);
  }
  // Clears the recorder first, so each call returns the primitives of one drawing only. Properties
  // set on the view stay in force between calls within a test.
  QStringList Draw(double scale = 1) {
    recorder->Clear();
    view.Draw(&canvas, scale, scale, 0, 0);
    return recorder->Lines();
  }

  TCanvas canvas;
  TRecordingSurface *recorder = nullptr;
  TTestView view{nullptr};
};

TEST_F(ViewDrawing, BackgroundFillsTheRectangleInsideTheShadow) {
  EXPECT_TRUE(Draw().isEmpty()) << "transparent, no frame";
  view.SetColor(clRed);
  EXPECT_EQ(Draw(), QStringList({"FillRect 10,20,110,70 brush(clRed bsSolid)"}));
  // The scale applies to both edges: 10 * 2 = 20 on the left and (10 + 100) * 2 = 220 on the
  // right.
  EXPECT_EQ(Draw(2), QStringList({"FillRect 20,40,220,140 brush(clRed bsSolid)"}));
  // The shadow is 4 pixels wide here and is taken out of the view's own rectangle: the fill ends
  // at 110 - 4 = 106 and 70 - 4 = 66. The shadow is four vertical lines at x 106 to 109 and four
  // horizontal ones at y 66 to 69, each starting 4 pixels in, at y 24 or x 14.
  view.Frame()->SetDropShadow(true);
  view.Frame()->SetShadowColor(clGray);
  EXPECT_EQ(Draw().join('\n').toStdString(), QStringList({"FillRect 10,20,106,66 brush(clRed bsSolid)",
                                 "Line 106,24 -> 106,66 pen(clGray 1 psSolid)",
                                 "Line 107,24 -> 107,66 pen(clGray 1 psSolid)",
                                 "Line 108,24 -> 108,66 pen(clGray 1 psSolid)",
                                 "Line 109,24 -> 109,66 pen(clGray 1 psSolid)",
                                 "Line 14,66 -> 110,66 pen(clGray 1 psSolid)",
                                 "Line 14,67 -> 110,67 pen(clGray 1 psSolid)",
                                 "Line 14,68 -> 110,68 pen(clGray 1 psSolid)",
                                 "Line 14,69 -> 110,69 pen(clGray 1 psSolid)"}).join('\n').toStdString())
      << "a shadow without frame sides is still drawn";
}

TEST_F(ViewDrawing, HatchIsOutlinedInTheFrameColour) {
  view.SetBrushStyle(bsDiagCross);
  view.Frame()->SetColor(clBlue);
  QStringList lines = Draw();
  ASSERT_EQ(lines.size(), 1);
  // A hatch is drawn as a rectangle whose right and bottom are one past the view's, 111 and 71.
  // The frame colour goes to the brush, while the pen stays black.
  EXPECT_TRUE(lines[0].startsWith("Rectangle 10,20,111,71 pen(clBlack 1 psSolid) brush(clBlue bsDiagCross)"))
      << lines[0].toStdString();
  view.SetBrushStyle(bsClear);
  EXPECT_TRUE(Draw().isEmpty());
}

// Each of the three conditions alone has to suppress the frame. The steps build on each other, so
// black is put back before the width goes to 0; otherwise the transparent colour would still
// explain the empty result.
TEST_F(ViewDrawing, NothingOfTheFrameWithoutSidesColourOrWidth) {
  view.Frame()->SetTyp(TqlxFrameTypes());
  EXPECT_TRUE(Draw().isEmpty());
  view.Frame()->SetTyp(TqlxFrameTypes{ftLeft});
  view.Frame()->SetColor(clTransparent);
  EXPECT_TRUE(Draw().isEmpty());
  view.Frame()->SetColor(clBlack);
  view.Frame()->SetWidth(0);
  EXPECT_TRUE(Draw().isEmpty());
}

TEST_F(ViewDrawing, FrameStylesAndSides) {
  // A solid side is one thick line, and a free end moves in by half the width: a lone left side of
  // width 4 runs from 20 + 2 = 22 to 70 - 2 = 68. An end that meets a neighbouring side stays at
  // the corner, as the right side does at y 20 when the top is present. Dashed and dotted styles
  // are drawn as several one-pixel lines instead: width 3 at x 110 gives 109, 110 and 111.
  struct Case {
    const char *name;
    TqlxFrameStyle style;
    TqlxFrameTypes sides;
    // Also the spacing of a double frame: width 2 at x 10 gives lines at 8 and 12, with the fill
    // colour between them at 10. With a transparent fill the middle line is left out.
    double width;
    TColor fill;
    // Expected in drawing order: vertical sides come before horizontal ones, whatever order the
    // sides are named in.
    QStringList lines;
  } cases[] = {
      {"solid box", fsSolid, {ftLeft, ftRight, ftTop, ftBottom}, 1, clTransparent,
       {"Line 10,20 -> 10,70 pen(clBlack 1 psSolid cap=square)", "Line 110,20 -> 110,70 pen(clBlack 1 psSolid cap=square)",
        "Line 10,20 -> 110,20 pen(clBlack 1 psSolid cap=square)", "Line 10,70 -> 110,70 pen(clBlack 1 psSolid cap=square)"}},
      {"lone thick side moves in by half its width", fsSolid, {ftLeft}, 4, clTransparent,
       {"Line 10,22 -> 10,68 pen(clBlack 4 psSolid cap=square)"}},
      {"thick side meeting its neighbour", fsSolid, {ftTop, ftRight}, 4, clTransparent,
       {"Line 110,20 -> 110,68 pen(clBlack 4 psSolid cap=square)", "Line 12,20 -> 110,20 pen(clBlack 4 psSolid cap=square)"}},
      {"half a pixel counts as one line", fsSolid, {ftTop}, 0.5, clTransparent,
       {"Line 10,20 -> 110,20 pen(clBlack 0 psSolid cap=square)"}},
      {"dash", fsDash, {ftTop}, 1, clTransparent, {"Line 10,20 -> 110,20 pen(clBlack 1 psDash)"}},
      {"dash-dot, bottom one pixel longer", fsDashDot, {ftBottom}, 1, clTransparent,
       {"Line 10,70 -> 111,70 pen(clBlack 1 psDashDot)"}},
      {"dot width 2: left starts a pixel higher", fsDot, {ftLeft}, 2, clYellow,
       {"Line 9,20 -> 9,70 pen(clBlack 1 psDot) bk=clYellow", "Line 10,20 -> 10,70 pen(clBlack 1 psDot) bk=clYellow"}},
      {"dash-dot-dot on the right, wide", fsDashDotDot, {ftRight}, 3, clTransparent,
       {"Line 109,20 -> 109,70 pen(clBlack 1 psDashDotDot)", "Line 110,20 -> 110,70 pen(clBlack 1 psDashDotDot)",
        "Line 111,20 -> 111,70 pen(clBlack 1 psDashDotDot)"}},
      {"double left alone", fsDouble, {ftLeft}, 1, clTransparent,
       {"Line 9,20 -> 9,70 pen(clBlack 1 psSolid)", "Line 11,20 -> 11,70 pen(clBlack 1 psSolid)"}},
      {"double corner with a fill between; the left side starts a pixel higher", fsDouble, {ftLeft, ftTop}, 2, clWhite,
       {"Line 8,17 -> 8,69 pen(clBlack 2 psSolid)", "Line 10,19 -> 10,69 pen(clWhite 2 psSolid)",
        "Line 12,21 -> 12,69 pen(clBlack 2 psSolid)", "Line 8,18 -> 109,18 pen(clBlack 2 psSolid)",
        "Line 10,20 -> 109,20 pen(clWhite 2 psSolid)", "Line 12,22 -> 109,22 pen(clBlack 2 psSolid)"}},
      {"square dots", fsSquare, {ftTop}, 3, clTransparent, {"Line 10,20 -> 110,20 pen(clBlack 3 psSolid cap=flat dash=3,3)"}},
      {"round dots over the fill", fsAltDot, {ftRight}, 2, clAqua,
       {"Line 109,20 -> 109,70 pen(clAqua 1 psSolid)", "Line 110,20 -> 110,70 pen(clAqua 1 psSolid)",
        "Line 110,20 -> 110,70 pen(clBlack 2 psSolid dash=0,4)"}},
      {"fine dots", fsAltDot, {ftBottom}, 1, clTransparent, {"Line 10,70 -> 111,70 pen(clBlack 1 psSolid cap=flat dash=1,1)"}},
  };
  // All cases share one view, so every property that varies is set each time and nothing carries
  // over from the case before.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.SetColor(c.fill);
    view.Frame()->SetTyp(c.sides);
    view.Frame()->SetStyle(c.style);
    view.Frame()->SetWidth(c.width);
    QStringList lines = Draw();
    // A coloured view records its FillRect before the frame lines, so the first entry is dropped;
    // a transparent view records none, and dropping one there would lose a frame line.
    if (c.fill != clTransparent)
      lines.removeFirst(); // the background
    // Brushes only show where a shape is filled; lines keep what matters.
    EXPECT_EQ(lines.join('\n').toStdString(), c.lines.join('\n').toStdString());
  }
}

// Scaled by 1e6, the shadow width becomes 1e21, more than a 64-bit integer can hold, and the
// dashed frame takes one line per pixel of width. The widths must be clamped before they become a
// loop count.
TEST_F(ViewDrawing, AbsurdWidthsDrawABoundedNumberOfLines) {
  view.Frame()->SetTyp(TqlxFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
  view.Frame()->SetStyle(fsDash);
  view.Frame()->SetWidth(1e12);
  view.Frame()->SetDropShadow(true);
  view.Frame()->SetShadowWidth(1e15);
  QStringList lines = Draw(1e6);
  // The factor 6 stands for four frame sides and two shadow edges, each limited to MaxLinePixels
  // lines.
  EXPECT_LE(lines.size(), 6 * TqlxView::MaxLinePixels);
  // Clamping must not turn a huge width into zero or a negative count, which would draw nothing.
  EXPECT_GT(lines.size(), 0);
}

TEST_F(ViewDrawing, ThickLineOffsets) {
  // DrawThickLine takes neither a canvas nor a scale, so it relies on those of the last Draw call.
  // The recorder is cleared afterwards to leave only the lines of the three calls below.
  view.Draw(&canvas, 1, 1, 0, 0);
  recorder->Clear();
  // Lines start half the width, rounded down, before the given position: width 4 at y 10 starts at
  // 10 - 2 = 8 and ends at 11, and width 3 at x 7 starts at 7 - 1 = 6 and ends at 8. Width 0 still
  // gives one line.
  view.DrawThickLine(0, 10, 100, 10, 4);
  view.DrawThickLine(5, 0, 5, 50, 0);
  view.DrawThickLine(7, 0, 7, 50, 3);
  EXPECT_EQ(recorder->Lines(), QStringList({"Line 0,8 -> 100,8 pen(clBlack 1 psSolid)",
                                            "Line 0,9 -> 100,9 pen(clBlack 1 psSolid)",
                                            "Line 0,10 -> 100,10 pen(clBlack 1 psSolid)",
                                            "Line 0,11 -> 100,11 pen(clBlack 1 psSolid)",
                                            "Line 5,0 -> 5,50 pen(clBlack 1 psSolid)",
                                            "Line 6,0 -> 6,50 pen(clBlack 1 psSolid)",
                                            "Line 7,0 -> 7,50 pen(clBlack 1 psSolid)",
                                            "Line 8,0 -> 8,50 pen(clBlack 1 psSolid)"}));
}

TEST(Frame, FrameValuesReachEverySideAndSidesStoreOnlyTheirOwn) {
  TqlxFrame frame;
  // The side gets its own style first, so that the frame's setter has something to overwrite.
  frame.TopLine()->SetStyle(fsDot);
  EXPECT_TRUE(frame.TopLine()->IsStyleStored());
  frame.SetStyle(fsDash);
  EXPECT_EQ(frame.TopLine()->Style(), fsDash) << "the frame's style overwrites the side's";
  // Whether a side's style is stored depends on its difference from the frame's, not on whether it
  // was ever set: once both are fsDash there is nothing of its own left to write.
  EXPECT_FALSE(frame.TopLine()->IsStyleStored());
  frame.SetWidth(3);
  // Comes after the frame's setters, because a frame value set later would replace the side's own.
  frame.LeftLine()->SetColor(clRed);
  TqlxFrame copy;
  copy.Assign(&frame);
  EXPECT_EQ(copy.RightLine()->Width(), 3);
  EXPECT_EQ(copy.LeftLine()->Color(), clRed);
  // Assign copies the values of the sides but not their link to the frame; each copied side has to
  // keep pointing to the frame it belongs to.
  EXPECT_EQ(copy.LeftLine()->Frame(), &copy);
}

// A frame that differs from the declared default (no side) is written, also
// when the object's constructor or its template set it, and reads back.
TEST(Frame, SidesOtherThanTheDefaultAreWrittenAndReadBack) {
  struct TCase {
    const TClassInfo *cls;
    // Left empty for the subreport, so the sides set by its constructor are the only ones that can
    // appear in the output.
    AnsiString read;     // attributes applied after construction
    AnsiString written;  // the frame attribute then written
  };
  const TCase cases[] = {
      {&TqlxSubreport::StaticClassInfo(), "", " Frame.Typ=\"15\""},
      {&TqlxDMPLineView::StaticClassInfo(), "Frame.Typ=\"4\"", " Frame.Typ=\"4\""},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.cls->ClassName().toStdString() + " " + c.read);
    TRunReport report;
    auto *object = static_cast<TqlxView *>(c.cls->Create(&report));
    TqlxXMLSerializer serializer;
    serializer.SetOwner(&report);
    serializer.XMLToProps(c.read, object);
    const AnsiString text = serializer.PropsToXML(object);
    // The leading space ties the match to the start of an attribute name.
    const size_t at = text.find(" Frame.Typ=");
    // Only as much text as expected is compared, so attributes that follow don't matter. A missing
    // attribute becomes an empty string and shows up as a mismatch, where substr with npos would
    // throw.
    EXPECT_EQ(at == AnsiString::npos ? AnsiString() : text.substr(at, c.written.size()), c.written) << text;

    // The whole written text is read into a new object of the same class, which shows that the
    // sides survive together with all other attributes.
    auto *copy = static_cast<TqlxView *>(c.cls->Create(&report));
    serializer.XMLToProps(text, copy);
    EXPECT_EQ(copy->Frame()->Typ(), object->Frame()->Typ());
  }
}

TEST(ViewDiff, AttributesThatDifferFromTheReference) {
  TTestView view(nullptr), reference(nullptr);
  EXPECT_EQ(view.WriteDiff(&reference), "") << "an unchanged view writes nothing";
  view.SetBounds(0, 5, 0, 0);
  view.SetColor(clRed);
  view.SetAlign(baClient);
  view.SetPrintable(false);
  view.SetTagStr("a<b");
  view.Frame()->SetTyp(TqlxFrameTypes{ftLeft, ftBottom});
  // The frame's width has to be set before the top side's, since the frame's setter passes its
  // value on to every side and would wipe out the 1.
  view.Frame()->SetWidth(2.5);
  view.Frame()->TopLine()->SetWidth(1);
  view.Frame()->LeftLine()->SetColor(clBlue);
  AnsiString text = view.WriteDiff(&reference);
  // Only differences appear: the top is 5, while left, width and height equal the reference's and
  // are missing. Sets are written as a sum of bits, so two sides give 1 + 8 = 9. Colours are
  // numbers with red in the lowest byte, so red is 255 and blue is 255 * 65536 = 16711680.
  const AnsiString expected = " t=\"5\" Align=\"6\" Color=\"255\" Frame.Typ=\"9\" Frame.Width=\"2.5\""
                              " Frame.LeftLine.Color=\"16711680\" Frame.TopLine.Width=\"1\""
                              " Printable=\"0\" TagStr=\"a&#60;b\"";
  EXPECT_EQ(text, expected);

  // Sides compared with the reference's sides when the frame value is the same.
  TTestView sideOnly(nullptr);
  // Changing one side leaves the frame's own style alone, so only the side's attribute may be
  // written.
  sideOnly.Frame()->BottomLine()->SetStyle(fsDot);
  text = sideOnly.WriteDiff(&reference);
  EXPECT_NE(text.find(" Frame.BottomLine.Style=\"2\""), AnsiString::npos) << text;
  EXPECT_EQ(text.find("Frame.Style"), AnsiString::npos) << text;
}

// The order is SaveForPrint, FetchData, RestoreAfterPrint: the first keeps the texts as designed,
// the second expands them in place, and the last puts them back. Without the restore, the next
// output would start from the values of this one.
TEST(ViewPrint, TagAndUrlExpressionsAreExpandedForOneOutput) {
  TRunReport report;
  auto *view = new TTestView(&report);
  view->SetTagStr("sum [1+1] and [2+2] end");
  view->SetURL("http://x/[3+4]?q=[unclosed");
  view->SaveForPrint();
  // The view being output is made known to the report, so that expressions can refer to it.
  EXPECT_EQ(report.self, view);
  view->FetchData();
  EXPECT_EQ(view->TagStr(), "sum 2 and 4 end");
  view->SetTagStr("a[] [1+1]");
  // The URL goes through expansion a second time here. It stays the same, because the first pass
  // left no complete pair of brackets in it.
  view->FetchData();
  EXPECT_EQ(view->TagStr(), "a[] 2") << "an empty pair stays as written";
  EXPECT_EQ(view->URL(), "http://x/7?q=[unclosed");
  view->RestoreAfterPrint();
  // The text set between the save and the restore is dropped as well: what comes back is the text
  // from the time of SaveForPrint.
  EXPECT_EQ(view->TagStr(), "sum [1+1] and [2+2] end");
  EXPECT_EQ(view->URL(), "http://x/[3+4]?q=[unclosed");

  view->SetTagStr("[1+1] [bad] [2+2]");
  view->SaveForPrint();
  EXPECT_THROW(view->FetchData(), Exception);
  // Expansion runs from left to right and takes an expression out before calculating it. When
  // [bad] throws, [1+1] is already 2, the place of [bad] is empty between its two spaces, and
  // [2+2] is untouched.
  EXPECT_EQ(view->TagStr(), "2  [2+2]") << "partly expanded";
  // The restore is needed after a failed expansion too, or the half-expanded text would remain as
  // the design.
  view->RestoreAfterPrint();
  EXPECT_EQ(view->TagStr(), "[1+1] [bad] [2+2]");
}

TEST(ViewData, DataSetReferenceAndName) {
  TRunReport report;
  auto *view = new TTestView(&report);
  auto *dataSet = new TqlxUserDataSet(&report);
  dataSet->SetName("Orders");
  // The lookup ignores case: "orders" finds the data set named "Orders".
  view->SetDataSetName("orders");
  EXPECT_EQ(view->DataSet(), dataSet);
  // A data set alone is not enough; the field name has to be filled in too.
  EXPECT_FALSE(view->HasDataField());
  view->SetDataField("Id");
  EXPECT_TRUE(view->HasDataField());
  dataSet->SetUserName("Sales");
  // While the data set is alive its user name is returned, not the name the view was given.
  EXPECT_EQ(view->DataSetName(), "Sales");
  // The view has to drop its pointer when the data set is destroyed, or the next call to DataSet
  // would return a dangling one. DataSetName then falls back to the name that was set, in its
  // original spelling.
  delete dataSet;
  EXPECT_EQ(view->DataSet(), nullptr) << "a freed data set is forgotten";
  EXPECT_EQ(view->DataSetName(), "orders");
}

} // namespace
