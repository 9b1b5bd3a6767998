// Drawing of wrapped text on a recording canvas, against fixed advances: the
// text-out calls for each alignment, angle and scale, the Wysiwyg distribution
// of the layout's widths and heights on the device, and style runs.
#include "platform/graphics/canvas.h"
#include "platform/graphics/recording_surface.h"
#include "report/text/text_layout_support.h"

#include <gtest/gtest.h>

namespace {

struct TDrawFixture : TLayoutFixture {
  explicit TDrawFixture(TDeviceCaps caps = {}) {
    auto surface = std::make_unique<TRecordingSurface>(caps);
    recording = surface.get();
    canvas.SetSurface(std::move(surface));
  }

  QStringList Draw(const QString &text, const TLayoutCase &c = {}, int hAlign = haLeft, int vAlign = vaTop) {
    Layout(text, c);
    recording->Clear();
    renderer->DrawLines(canvas, hAlign, vAlign);
    return recording->Lines();
  }

  TCanvas canvas;
  TRecordingSurface *recording = nullptr;
};

const QString Plain = QStringLiteral("font(\"Arial\" -16 [] clBlack)");

QString Out(int x, int y, const QString &text, const QString &dx, const QString &font = Plain,
            const QString &tail = {}) {
  QString line = QStringLiteral("TextOut %1,%2 \"%3\" %4").arg(x).arg(y).arg(text, font);
  if (!dx.isEmpty())
    line += " dx=" + dx;
  return line + tail;
}

struct TDrawRow {
  const char *name;
  TLayoutCase settings;
  int hAlign;
  int vAlign;
  QStringList calls;
};

TLayoutCase Scaled(double horz, double vert, bool wysiwyg = true) {
  TLayoutCase c;
  c.horzScale = horz;
  c.vertScale = vert;
  c.wysiwyg = wysiwyg;
  return c;
}

// "aaa bbb ccc" wraps as "aaa bbb" (56 pixels) and "ccc" (24) in an 80 by 100 rectangle.
TEST(TextDrawingTest, AlignmentAndScaling) {
  TLayoutCase gap;
  gap.paragraphGap = 4;
  TLayoutCase rtl;
  rtl.rtl = true;
  TLayoutCase clipped;
  clipped.clipped = true;
  const TDrawRow rows[] = {
      {"left, top", {}, haLeft, vaTop, {Out(0, 0, "aaa bbb", "8,8,8,8,8,8,8"), Out(0, 16, "ccc", "8,8,8")}},
      {"right", {}, haRight, vaTop, {Out(24, 0, "aaa bbb", "8,8,8,8,8,8,8"), Out(56, 16, "ccc", "8,8,8")}},
      {"centre", {}, haCenter, vaTop, {Out(12, 0, "aaa bbb", "8,8,8,8,8,8,8"), Out(28, 16, "ccc", "8,8,8")}},
      {"justified: blanks take the free width, the last line stays left", {}, haBlock, vaTop,
       {Out(0, 0, "aaa bbb", "8,8,8,32,8,8,8"), Out(0, 16, "ccc", "8,8,8")}},
      {"justified right to left: the last line goes right", rtl, haBlock, vaTop,
       {Out(0, 0, "aaa bbb", "8,8,8,32,8,8,8", Plain, " options=rtl"),
        Out(56, 16, "ccc", "8,8,8", Plain, " options=rtl")}},
      {"bottom", {}, haLeft, vaBottom, {Out(0, 68, "aaa bbb", "8,8,8,8,8,8,8"), Out(0, 84, "ccc", "8,8,8")}},
      {"vertical centre", {}, haLeft, vaCenter,
       {Out(0, 34, "aaa bbb", "8,8,8,8,8,8,8"), Out(0, 50, "ccc", "8,8,8")}},
      {"first-line indent", gap, haLeft, vaTop, {Out(4, 0, "aaa bbb", "8,8,8,8,8,8,8"), Out(0, 16, "ccc", "8,8,8")}},
      {"clipped to the draw rectangle", clipped, haLeft, vaTop,
       {Out(0, 0, "aaa bbb", "8,8,8,8,8,8,8", Plain, " options=clipped rect=0,0,80,100"),
        Out(0, 16, "ccc", "8,8,8", Plain, " options=clipped rect=0,0,80,100")}},
      // Zoomed 1.1 across: the layout's 56 pixels become 62 on the device, six
      // surplus pixels spread evenly over seven characters; a device that can
      // place glyphs between pixels puts each at its laid-out 8.8.
      {"Wysiwyg widths", Scaled(1.1, 1), haLeft, vaTop,
       {Out(0, 0, "aaa bbb", "9,9,9,9,8,9,9", Plain, " exact=0.00,0.00:8.80,8.80,8.80,8.80,8.80,8.80,8.80"),
        Out(0, 16, "ccc", "9,9,8", Plain, " exact=0.00,16.00:8.80,8.80,8.80")}},
      {"without Wysiwyg the font's own advances", Scaled(1.1, 1, false), haLeft, vaTop,
       {Out(0, 0, "aaa bbb", ""), Out(0, 16, "ccc", "")}},
      // Zoomed 1.1 down: an 18-pixel font, but the two lines take 35 pixels, not 36;
      // across, the layout's 56 pixels hold characters of 9.
      {"Wysiwyg heights", Scaled(1, 1.1), haLeft, vaTop,
       {Out(0, 0, "aaa bbb", "8,8,8,8,8,8,8", "font(\"Arial\" -18 [] clBlack)"),
        Out(0, 17, "ccc", "8,8,8", "font(\"Arial\" -18 [] clBlack)")}},
  };
  for (const TDrawRow &row : rows) {
    SCOPED_TRACE(row.name);
    TDrawFixture f;
    EXPECT_EQ(f.Draw("aaa bbb ccc", row.settings, row.hAlign, row.vAlign), row.calls);
  }
}

TEST(TextDrawingTest, Rotation) {
  struct Row {
    int angle;
    QStringList calls;
  } rows[] = {
      {90, {Out(0, 80, "aaa bbb", "8,8,8,8,8,8,8", "font(\"Arial\" -16 [] clBlack angle=900)"),
            Out(16, 80, "ccc", "8,8,8", "font(\"Arial\" -16 [] clBlack angle=900)")}},
      {180, {Out(80, 80, "aaa bbb", "8,8,8,8,8,8,8", "font(\"Arial\" -16 [] clBlack angle=1800)"),
             Out(80, 64, "ccc", "8,8,8", "font(\"Arial\" -16 [] clBlack angle=1800)")}},
      {270, {Out(80, 0, "aaa bbb", "8,8,8,8,8,8,8", "font(\"Arial\" -16 [] clBlack angle=2700)"),
             Out(64, 0, "ccc", "8,8,8", "font(\"Arial\" -16 [] clBlack angle=2700)")}},
      // The line runs up to the right corner: it starts round(sin 45 x 81) below the top.
      {45, {Out(0, 57, "aaa bbb", "8,8,8,8,8,8,8", "font(\"Arial\" -16 [] clBlack angle=450)"),
            Out(11, 68, "ccc", "8,8,8", "font(\"Arial\" -16 [] clBlack angle=450)")}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.angle);
    TDrawFixture f;
    TLayoutCase c;
    c.rotation = row.angle;
    c.layoutRect = c.drawRect = Rect(0, 0, 80, 80);
    EXPECT_EQ(f.Draw("aaa bbb ccc", c), row.calls);
    EXPECT_EQ(f.canvas.Font()->Orientation(), 0);
  }
}

TEST(TextDrawingTest, StyleRunsEachInTheirLook) {
  TDrawFixture f;
  TLayoutCase c;
  c.tags = true;
  QStringList calls = f.Draw("<b>ab</b><font color=red>cd</font><sub>e</sub>", c);
  EXPECT_EQ(calls, QStringList({
                       // Each run starts where the layout's advances end, between pixels.
                       Out(0, 0, "ab", "10,9", "font(\"Arial\" -16 [fsBold] clBlack)", " exact=0.00,0.00:9.60,9.60"),
                       Out(19, 0, "cd", "8,8", "font(\"Arial\" -16 [] clRed)", " exact=19.20,0.00:8.00,8.00"),
                       // 8 points, 8 pixels lower.
                       Out(35, 8, "e", "5", "font(\"Arial\" -11 [] clBlack)", " exact=35.20,8.00:5.28"),
                   }));
}

// Right-to-left words keep their reading order across style runs, and the
// blanks between them stay where the line's order puts them.
TEST(TextDrawingTest, StyleRunsInBidirectionalOrder) {
  struct TRow {
    const char *name;
    bool rtl;
    const char16_t *text;
    // Left to right, separated by "|"; the bold one in brackets, "<" after one read right to left.
    const char16_t *pieces;
  } rows[] = {
      {"right to left", true, u"\u05D0\u05D1 <b>\u05D2\u05D3</b> 12", u"12| <|[\u05D2\u05D3]<|\u05D0\u05D1 <"},
      {"left to right with a right-to-left pair", false, u"ab <b>\u05D2\u05D3</b> \u05D0",
       u"ab | \u05D0<|[\u05D2\u05D3]<"},
      {"left to right stays in order", false, u"ab <b>cd</b> ef", u"ab |[cd]| ef"},
      {"latin read right to left stays in order", true, u"ab <b>cd</b> ef", u"ab |[cd]| ef"},
  };
  for (const TRow &row : rows) {
    SCOPED_TRACE(row.name);
    TDrawFixture f;
    TLayoutCase c;
    c.tags = true;
    c.rtl = row.rtl;
    c.layoutRect = c.drawRect = Rect(0, 0, 200, 100);
    QStringList pieces;
    int previousX = -1;
    for (const QString &call : f.Draw(QString::fromUtf16(row.text), c)) {
      const QString text = call.section('"', 1, 1);
      pieces << (call.contains("[fsBold]") ? '[' + text + ']' : text) + (call.contains("rtl") ? "<" : "");
      const int x = call.section(' ', 1, 1).section(',', 0, 0).toInt();
      EXPECT_GT(x, previousX) << call.toStdString();
      previousX = x;
    }
    EXPECT_EQ(pieces.join('|'), QString::fromUtf16(row.pieces));
  }
}

TEST(TextDrawingTest, StyleOfAWrappedLineStartsWithItsFirstCharacter) {
  TDrawFixture f;
  TLayoutCase c;
  c.tags = true;
  QStringList calls = f.Draw("<b>aaaa</b> bbbbbb", c);
  ASSERT_EQ(calls.size(), 2);
  EXPECT_TRUE(calls[0].contains("[fsBold]"));
  EXPECT_TRUE(calls[1].contains("\"bbbbbb\" font(\"Arial\" -16 []"));
}

TEST(TextDrawingTest, PrinterDrawsAtItsResolution) {
  TDeviceCaps printer;
  printer.dpiX = printer.dpiY = 600;
  printer.isPrinter = true;
  TDrawFixture f(printer);
  EXPECT_TRUE(TqlxDrawText::IsPrinterCanvas(f.canvas));
  const QString big = QStringLiteral("font(\"Arial\" -100 [] clBlack)");
  EXPECT_EQ(f.Draw("aaa bbb ccc"), QStringList({Out(0, 0, "aaa bbb", "50,50,50,50,50,50,50", big),
                                                Out(0, 100, "ccc", "50,50,50", big)}));
}

TEST(TextDrawingTest, NothingToDraw) {
  TDrawFixture f;
  EXPECT_TRUE(f.Draw(QString()).isEmpty());
  TLayoutCase one = Scaled(1, 1.1);
  // One line has no gap to take the height surplus.
  EXPECT_EQ(f.Draw("abc", one), QStringList({Out(0, 0, "abc", "8,8,8", "font(\"Arial\" -18 [] clBlack)")}));
}

TEST(TextDrawingTest, ZeroResolutionCountsAsScreen) {
  TDeviceCaps caps;
  caps.dpiX = caps.dpiY = 0;
  TDrawFixture f(caps);
  EXPECT_EQ(f.Draw("abc"), QStringList({Out(0, 0, "abc", "8,8,8")}));
}

} // namespace
