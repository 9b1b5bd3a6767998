// The keys the designer window takes besides the commands' own shortcuts:
// Shift+Delete cuts, Shift+Insert pastes, Ctrl+E shows the code page, and
// Ctrl+arrows nudge the selection.
#include "designer_ui/orders_window_fixture.h"

#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using KeysFixture = qlx::test::OrdersWindowFixture;

TEST_F(KeysFixture, ShiftDeleteCutsShiftInsertPastesAndCtrlEShowsTheCode) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  Select({report.FindObject("Cust")});
  window->Sheet()->setFocus();
  QTest::keyClick(window->Sheet(), Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(report.FindObject("Cust"), nullptr);
  window->RefreshPaste();
  QTest::keyClick(window->Sheet(), Qt::Key_Insert, Qt::ShiftModifier);
  // The cut object comes back from the clipboard under its name.
  EXPECT_NE(report.FindObject("Cust"), nullptr);
  QTest::keyClick(window->Sheet(), Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(form.TabIndex(), 0);
  EXPECT_EQ(form.Page(), nullptr);
}

// The orders list with a vertical band beside its horizontal ones.
struct BandKeysFixture : KeysFixture {
  void BeforeDesigning() override {
    auto *column = new TqlxMasterData(report.FindObject("Page1"));
    column->SetName("Column1");
    column->SetVertical(true);
    column->SetBounds(600, 0, 40, 100);
  }
  // The attribute as the template file stores it; NaN when it is not there.
  double Saved(const QString &band, const QString &attribute) {
    report.SaveToFile(dir.File("nudged.qx3"));
    QFile file(dir.File("nudged.qx3"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QRegularExpression element("<\\w+ Name=\"" + band + "\"[^>]* " + attribute + "=\"([^\"]*)\"");
    const QRegularExpressionMatch match = element.match(QString::fromUtf8(file.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() : std::nan("");
  }
};

TEST_F(BandKeysFixture, ABandNudgedAcrossThePageKeepsThePagesSize) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  auto *page = static_cast<TqlxReportPage *>(report.FindObject("Page1"));
  // The page's printable area in pixels, as the file stores it.
  const double printableWidth = page->PaperWidth() - page->LeftMargin() - page->RightMargin();
  const double printableHeight = page->PaperHeight() - page->TopMargin() - page->BottomMargin();
  const double width = printableWidth * qx01cm, height = printableHeight * qx01cm;
  struct Case {
    const char *band;
    Qt::Key key;
    const char *size;
  };
  for (const Case &c : {Case{"MasterData1", Qt::Key_Left, "Width"}, Case{"MasterData1", Qt::Key_Right, "Width"},
                        Case{"Column1", Qt::Key_Up, "Height"}, Case{"Column1", Qt::Key_Down, "Height"}}) {
    Select({report.FindObject(c.band)});
    window->Sheet()->setFocus();
    // The workspace paints between the key's press and its release, as a held key lets it.
    QTest::keyPress(window->Sheet(), c.key, Qt::ControlModifier);
    QTest::qWait(50);
    QTest::keyRelease(window->Sheet(), c.key, Qt::ControlModifier);
    const bool across = QString(c.size) == "Width";
    EXPECT_NEAR(Saved(c.band, c.size), across ? width : height, 1e-4) << c.band << " " << c.key;
    EXPECT_EQ(Saved(c.band, across ? "Left" : "Top"), 0) << c.band << " " << c.key;
  }
}

} // namespace
