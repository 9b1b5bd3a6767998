// Band layout: objects that grow and the objects they shift, bands split
// across pages with no line lost or printed twice, objects that fit a part
// whole printed as they stand, and a split that always moves on.
#include "engine_fixture.h"

#include "report/objects/memo_view.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {

using qlx::test::EngineTest;
using qlx::test::TRecordingPages;

// Top and height of an object as the band was stored.
struct TBox {
  double top = -1, height = -1;
};

TBox BoxOf(const TRecordingPages::TEntry &entry, const QString &name) {
  for (const QString &line : entry.objects) {
    const QStringList parts = line.split(' ');
    if (parts[0] == name)
      return {parts[1].toDouble(), parts[2].toDouble()};
  }
  return {};
}

class BandLayout : public EngineTest {
protected:
  // The first stored band of that name.
  const TRecordingPages::TEntry &Band(const QString &name) {
    for (int page = 0; page < Pages().PageCount(); ++page)
      for (const TRecordingPages::TEntry &entry : Pages().Entries(page))
        if (entry.name == name)
          return entry;
    throw std::runtime_error("no band " + name.toStdString());
  }
};

TEST_F(BandLayout, GrowingObjectsShiftTheObjectsBelowThemByTheirShiftMode) {
  Load("stretch_shift.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  const TRecordingPages::TEntry &band = Band("MasterData1");
  const TBox grow = BoxOf(band, "Grow");
  const double growth = grow.height - 20;
  ASSERT_GT(grow.height, 70) << "eight lines of text";
  EXPECT_DOUBLE_EQ(BoxOf(band, "Always").top, 30 + growth);
  EXPECT_DOUBLE_EQ(BoxOf(band, "Overlapped").top, grow.height) << "moved below the grown object";
  EXPECT_DOUBLE_EQ(BoxOf(band, "NotReached").top, 300);
  EXPECT_DOUBLE_EQ(BoxOf(band, "DontShift").top, 30);
  EXPECT_DOUBLE_EQ(BoxOf(band, "BelowDontShift").top, 50 + growth) << "the shift passes through";
  EXPECT_DOUBLE_EQ(band.height, 300 + 10) << "a stretched band ends at its lowest object";
}

TEST_F(BandLayout, AnObjectBelowTwoGrowingObjectsMovesOnceByTheLargerGrowth) {
  Load("stretch_shift.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  const TRecordingPages::TEntry &band = Band("MasterData2");
  const double tall = BoxOf(band, "Tall").height - 20, shorter = BoxOf(band, "Short").height - 20;
  ASSERT_GT(tall, shorter);
  ASSERT_GT(shorter, 0);
  EXPECT_DOUBLE_EQ(BoxOf(band, "Under").top, 30 + tall);
}

// Every piece of a split text has gaps of its own above and below its
// lines; the last piece still takes every line that is left.
TEST_F(BandLayout, ASplitBandLosesAndRepeatsNoLine) {
  const struct {
    double gapY, lineSpacing;
  } cases[] = {{1, 2}, {5, 2}, {10, 2}, {5, 11}, {0, -1}};
  QStringList source;
  for (int i = 1; i <= 60; ++i)
    source << "line " + QString::number(i);
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "gap " << c.gapY << ", line spacing " << c.lineSpacing);
    Load("split.qx3");
    Find<TqlxMemoView>("Long")->SetGapY(c.gapY);
    Find<TqlxMemoView>("Long")->SetLineSpacing(c.lineSpacing);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    ASSERT_GE(Pages().PageCount(), 3);
    QStringList printed;
    int afters = 0;
    for (int page = 0; page < Pages().PageCount(); ++page)
      for (const TRecordingPages::TEntry &entry : Pages().Entries(page)) {
        if (entry.name != "MasterData1")
          continue;
        EXPECT_LE(entry.top + entry.height, 377.96) << "page " << page;
        for (const QString &text : entry.texts)
          text == "after" ? ++afters : (printed << text.split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts), 0);
      }
    EXPECT_EQ(printed, source);
    EXPECT_EQ(afters, 1);
    const TRecordingPages::TEntry &lastPart = Pages().Entries(Pages().PageCount() - 1).back();
    EXPECT_EQ(lastPart.texts.last(), "after");
  }
}

TEST_F(BandLayout, ASplitThatCannotPlaceALineStillEnds) {
  Load("split_huge_line.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  EXPECT_LE(Pages().PageCount(), 4);
  QStringList texts;
  for (int page = 0; page < Pages().PageCount(); ++page)
    texts << Pages().Texts(page);
  EXPECT_TRUE(texts.join('\n').contains('X')) << texts.join('|').toStdString();
}

// Lines taller than a page: each is cut at the bottom of a page of its own
// and the split goes on with the lines after it, with no page left empty,
// also when the object starts below the top of its band.
TEST_F(BandLayout, EachLineTallerThanAPageIsCutOnAPageOfItsOwn) {
  const struct {
    const char *text;
    double top;
    QStringList pages;
  } cases[] = {{"X", 0, {"X"}},
               {"X\r\nY", 0, {"X", "Y"}},
               {"X\r\nY\r\nZ", 0, {"X", "Y", "Z"}},
               {"X\r\nY", 10, {"X", "Y"}}};
  for (const auto &c : cases) {
    Load("split_huge_line.qx3");
    Find<TqlxMemoView>("Huge")->SetText(c.text);
    Find<TqlxMemoView>("Huge")->SetTop(c.top);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    QStringList pages;
    for (int page = 0; page < Pages().PageCount(); ++page) {
      const TRecordingPages::TEntry &part = Pages().Entries(page).at(0);
      EXPECT_LE(part.top + part.height, 377.96) << c.text << " page " << page;
      pages << Pages().Texts(page).join('|').trimmed();
    }
    EXPECT_EQ(pages, c.pages) << c.text;
  }
}

// A line that fits a page but not the room left under another object moves
// on whole to the next page rather than being cut there.
TEST_F(BandLayout, ALineThatFitsAPageMovesOnWholeFromUnderAnotherObject) {
  Load("split_line_below_object.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 2);
  EXPECT_EQ(Pages().Texts(0).join('|').trimmed(), "above");
  EXPECT_EQ(Pages().Texts(1).join('|').split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts), QStringList({"X", "Y"}));
}

// A stack of one-line texts split where less than a line is left: the text
// cut there goes whole to the next part and the ones under it follow at
// their distance, none printed over another.
TEST_F(BandLayout, TextsUnderOneThatMovesToTheNextPartKeepTheirDistance) {
  Load("split_stacked_lines.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 2);
  QStringList texts;
  for (int page = 0; page < 2; ++page) {
    const TRecordingPages::TEntry &part = Pages().Entries(page).back();
    ASSERT_EQ(part.name, "MasterData1");
    texts << part.texts;
    double bottom = 0;
    for (const QString &line : part.objects) {
      const QStringList box = line.split(' ');
      EXPECT_GE(box[1].toDouble() + 0.001, bottom) << box[0].toStdString() << " on page " << page + 1;
      bottom = box[1].toDouble() + box[2].toDouble();
    }
  }
  QStringList expected;
  for (int i = 1; i <= 21; ++i)
    expected << "r" + QString::number(i);
  EXPECT_EQ(texts.join('|').split(QRegularExpression("[|\r\n]+"), Qt::SkipEmptyParts), expected);
}

// Objects that fit the first part whole print as in a band that is not split:
// a label lower than one line and a box of fixed size keep all their text.
TEST_F(BandLayout, ObjectsThatFitAPartWholeKeepTheirWholeText) {
  Load("split_whole_objects.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 2) << "the long text goes on on the second page";
  const TRecordingPages::TEntry &firstPart = Band("MasterData1");
  ASSERT_EQ(firstPart.texts.size(), 3);
  auto lines = [](const QString &text) { return text.split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts); };
  EXPECT_EQ(lines(firstPart.texts[0]), QStringList{"label"});
  EXPECT_EQ(lines(firstPart.texts[1]), QStringList({"first", "second", "third"}));
}

// A stretched text object with a damaged height would be split into pages
// without end; it is cut after its text, with an error line.
TEST_F(BandLayout, AStretchedObjectOfEndlessHeightIsCutAfterItsText) {
  for (double height : {1.7976931348623157e308, 1e12}) {
    Load("stretch_shift.qx3");
    Find<TqlxReportComponent>("Grow")->SetHeight(height);
    EXPECT_FALSE(Prepare());
    EXPECT_TRUE(Errors().startsWith("Object \"Grow\" is taller than 1000 pages (")) << Errors().toStdString();
    EXPECT_LE(Pages().PageCount(), 3);
    QStringList texts;
    for (int page = 0; page < Pages().PageCount(); ++page)
      texts << Pages().Texts(page);
    EXPECT_TRUE(texts.join('\n').contains("l8")) << texts.join('|').toStdString();
  }
}

} // namespace

// Two texts split side by side over pages, each piece with gaps of its own:
// the object under both starts under the end of the longer one, whichever
// of the two it is.
TEST_F(BandLayout, AnObjectUnderTwoSplitTextsStartsUnderTheLongerOne) {
  auto text = [](const QString &word, int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
      lines << word + " " + QString::number(i);
    return lines;
  };
  const struct {
    int left, right; // lines of each text
  } cases[] = {{50, 70}, {70, 50}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << " and " << c.right << " lines");
    Load("split_side_by_side.qx3");
    Find<TqlxMemoView>("Left")->SetText(text("left", c.left).join("\r\n"));
    Find<TqlxMemoView>("Right")->SetText(text("right", c.right).join("\r\n"));
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    QStringList printed;
    for (int page = 0; page < Pages().PageCount(); ++page)
      for (const TRecordingPages::TEntry &entry : Pages().Entries(page))
        for (const QString &piece : entry.texts)
          printed << piece.split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts);
    EXPECT_EQ(printed.filter("left"), text("left", c.left));
    EXPECT_EQ(printed.filter("right"), text("right", c.right));
    const TRecordingPages::TEntry &last = Pages().Entries(Pages().PageCount() - 1).back();
    const double below = BoxOf(last, "Below").top;
    ASSERT_GE(below, 0);
    for (const char *name : {"Left", "Right"}) {
      if (const TBox box = BoxOf(last, name); box.top >= 0) {
        EXPECT_GE(below + 0.001, box.top + box.height) << name;
      }
    }
  }
}
