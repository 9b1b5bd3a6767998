// The preview window on a report the engine builds: paging, zoom, search,
// outline, links, files and closing.
#include "engine/preview/page_search.h"
#include "engine/preview/preview_dialogs.h"
#include "engine/preview/preview_zoom.h"
#include "engine_ui/controls/combo_box.h"
#include "engine_ui/preview/preview.h"
#include "engine_ui/preview/preview_form.h"
#include "engine_ui/preview/preview_workspace.h"
#include "platform/rtl/exceptions.h"
#include "preview_fixture.h"
#include "report/data/report_options.h"
#include "report/document/custom_engine.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/export_filter.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/resources/resources.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <utility>
#include <gtest/gtest.h>
#include <vector>

namespace {

using qlx::test::TPreviewFixture;

class PreviewWindow : public ::testing::Test, public TPreviewFixture {
protected:
  // The tests put their own answers in place of the program's modal dialogs.
  PreviewWindow() : programDialogs_(PreviewDialogs()) { SetPreviewDialogs({}); }
  ~PreviewWindow() override { SetPreviewDialogs(programDialogs_); }

  // Saves the pages preview shows into the test's folder; the file's path.
  QString SaveShownPages(TqlxPreview *preview) {
    const QString saved = folder.filePath("report.qp3");
    preview->SaveToFile(saved);
    return saved;
  }

  QTemporaryDir folder;

private:
  TqlxPreviewDialogs programDialogs_;
};

TEST_F(PreviewWindow, RefusesToCloseWhileBuildingThenPagesThroughTheReport) {
  int closeTries = 0;
  ui->onProcessMessages = [&] {
    auto *form = dynamic_cast<TqlxPreviewForm *>(report.PreviewForm());
    if (form && form->PreviewControl()->Building() && closeTries++ == 0) {
      form->close();
      EXPECT_TRUE(form->isVisible()) << "a running build keeps the window open";
      EXPECT_FALSE(form->Action("PrintB")->isEnabled());
    }
  };
  TqlxPreviewForm *form = ShowReport();
  ui->onProcessMessages = nullptr;
  ASSERT_NE(form, nullptr);
  EXPECT_GT(closeTries, 0);
  TqlxPreview *preview = form->PreviewControl();
  ASSERT_EQ(preview->PageCount(), 3);
  EXPECT_TRUE(form->Action("PrintB")->isEnabled());
  EXPECT_EQ(form->StatusPanel(0)->text(), "Page 1 of 3");

  form->Action("NextB")->trigger();
  EXPECT_EQ(preview->CurrentPage(), 2);
  EXPECT_EQ(form->PageEdit()->text(), "2");
  form->Action("LastB")->trigger();
  EXPECT_EQ(form->StatusPanel(0)->text(), "Page 3 of 3");
  form->PageEdit()->setText("1");
  QTest::keyClick(form->PageEdit(), Qt::Key_Return);
  EXPECT_EQ(preview->CurrentPage(), 1);
  ui->messages.clear();
  form->PageEdit()->setText("");
  QTest::keyClick(form->PageEdit(), Qt::Key_Return);
  EXPECT_EQ(preview->CurrentPage(), 1);
  ASSERT_EQ(ui->messages.size(), 1u) << "an empty page box confirmed says why nothing happened";
  EXPECT_EQ(ui->messages[0].text, "'' is not a valid integer value");

  // The page shown follows the scroll position.
  preview->Workspace()->SetVScrollPos(preview->Workspace()->Layout().Items(1).Top);
  EXPECT_EQ(preview->CurrentPage(), 2);

  // Progress messages go to the second panel, hints to the third.
  report.SetProgressMessage("Fetching data", false);
  report.SetProgressMessage("Totals", true);
  EXPECT_EQ(form->StatusPanel(1)->text(), "Fetching data");
  EXPECT_EQ(form->StatusPanel(2)->text(), "Totals");
  report.SetProgressMessage("", true);
  EXPECT_EQ(form->StatusPanel(2)->text(), "");

  // Escape closes the idle window, which the report then forgets.
  QTest::keyClick(form, Qt::Key_Escape);
  Pump();
  EXPECT_EQ(report.PreviewForm(), nullptr);
  EXPECT_EQ(report.Preview(), nullptr);
}

// A page number or zoom typed while the report is still being built stays in
// its box while the build reports its progress; once confirmed, the box reads
// what it led to, also where the number lay beyond the pages.
TEST_F(PreviewWindow, ThePageAndZoomBoxesKeepWhatIsTypedDuringTheBuild) {
  bool typed = false;
  ui->onProcessMessages = [&] {
    auto *form = dynamic_cast<TqlxPreviewForm *>(report.PreviewForm());
    if (!form || !form->PreviewControl()->Building())
      return;
    // Selected once the first page shows and typed over after the second: the
    // progress in between and after keeps the selection and then the typing.
    const int built = form->PreviewControl()->PageCount();
    if (built == 1) {
      form->PageEdit()->selectAll();
      form->ZoomBox()->lineEdit()->selectAll();
    } else if (built == 2 && !typed) {
      typed = true;
      QTest::keyClicks(form->PageEdit(), "3");
      QTest::keyClicks(form->ZoomBox()->lineEdit(), "50");
    }
  };
  TqlxPreviewForm *form = ShowReport();
  ui->onProcessMessages = nullptr;
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(typed);
  TqlxPreview *preview = form->PreviewControl();
  ASSERT_EQ(preview->CurrentPage(), 1);
  EXPECT_EQ(form->PageEdit()->text(), "3");
  EXPECT_EQ(form->ZoomBox()->lineEdit()->text(), "50");
  QTest::keyClick(form->ZoomBox()->lineEdit(), Qt::Key_Return);
  Pump();
  EXPECT_DOUBLE_EQ(preview->Zoom(), 0.5);
  EXPECT_EQ(form->ZoomBox()->lineEdit()->text(), "50%");
  QTest::keyClick(form->PageEdit(), Qt::Key_Return);
  EXPECT_EQ(preview->CurrentPage(), 3);
  const std::pair<const char *, int> entries[] = {{"0", 1}, {"0", 1}, {"9", 3}};
  for (const auto &[number, page] : entries) {
    form->PageEdit()->selectAll();
    QTest::keyClicks(form->PageEdit(), number);
    QTest::keyClick(form->PageEdit(), Qt::Key_Return);
    EXPECT_EQ(preview->CurrentPage(), page) << number;
    EXPECT_EQ(form->PageEdit()->text(), QString::number(page)) << number;
  }
}

// A page gone to during the build may lie beyond the pages laid out so far,
// and the thumbnail strip is laid out only once the build ends: the view and
// the strip show that page once they can, as the page box says.
TEST_F(PreviewWindow, APageGoneToDuringTheBuildIsShownOnceLaidOut) {
  auto *band = dynamic_cast<TqlxMasterData *>(report.FindObject("MasterData1"));
  ASSERT_NE(band, nullptr);
  band->SetRowCount(300);
  bool went = false;
  ui->onProcessMessages = [&] {
    auto *form = dynamic_cast<TqlxPreviewForm *>(report.PreviewForm());
    if (!form || !form->PreviewControl()->Building() || went || form->PreviewControl()->PageCount() < 25)
      return;
    went = true;
    form->PreviewControl()->GoToPage(25);
  };
  TqlxPreviewForm *form = ShowReport();
  ui->onProcessMessages = nullptr;
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(went);
  TqlxPreview *preview = form->PreviewControl();
  ASSERT_EQ(preview->PageCount(), 30);
  EXPECT_EQ(preview->CurrentPage(), 25);
  EXPECT_EQ(form->PageEdit()->text(), "25");
  form->Action("ThumbB")->trigger();
  Pump();
  for (TqlxPreviewWorkspace *workspace : {preview->Workspace(), preview->Thumbnails()}) {
    SCOPED_TRACE(workspace == preview->Thumbnails() ? "thumbnail strip" : "main view");
    ASSERT_EQ(workspace->Layout().Count(), 30);
    const TqlxPageItem &current = workspace->Layout().Items(24);
    EXPECT_GE(current.Top, workspace->VScrollPos());
    EXPECT_LT(current.Top, workspace->VScrollPos() + workspace->viewport()->height());
  }
}

// A double-pass build that fails in its first pass leaves no page: the
// window says so, as it does once its pages are cleared.
TEST_F(PreviewWindow, ABuildThatLeavesNoPageShowsNoPageNumber) {
  report.EngineOptions().SetDoublePass(true);
  report.OnBeforePrint = [this](TqlxComponent *object) {
    if (object->Name() == "RowMemo" && !report.Engine()->FinalPass() && report.PreviewPages()->PageCount() == 2)
      throw Exception("the first pass broke");
  };
  TqlxPreviewForm *form = ShowReport();
  report.OnBeforePrint = nullptr;
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  ASSERT_EQ(preview->PageCount(), 0);
  EXPECT_EQ(preview->CurrentPage(), 0);
  EXPECT_EQ(form->StatusPanel(0)->text(), "Page 0 of 0");
  EXPECT_EQ(form->PageEdit()->text(), "0");
  EXPECT_FALSE(form->Action("SaveB")->isEnabled());
}

// A language file's page text whose directives do not fit the two page
// numbers must not keep the window from opening; the numbers still show.
TEST_F(PreviewWindow, APageTextThatDoesNotFitItsNumbersStillShowsThePages) {
  const QString english = qlxResources().Get("clPageOf");
  for (const QString &translated : {QStringLiteral("Seite %s von %s"), QStringLiteral("Seite %d von %d, %d"),
                                    QStringLiteral("Seite %d von %d")}) {
    qlxResources().Add("clPageOf", translated);
    TqlxPreviewForm *form = ShowReport();
    qlxResources().Add("clPageOf", english);
    ASSERT_NE(form, nullptr) << translated.toStdString();
    ASSERT_EQ(form->PreviewControl()->PageCount(), 3) << translated.toStdString();
    const QString shown = form->StatusPanel(0)->text();
    EXPECT_TRUE(shown.contains("1") && shown.contains("3")) << translated.toStdString() << " " << shown.toStdString();
    delete form;
    Pump();
  }
}

TEST_F(PreviewWindow, AModalWindowRunsUntilClosedAndIsFreed) {
  report.PreviewOptions()->SetModal(true);
  int pagesSeen = 0;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    TqlxPreview *preview = Preview();
    if (!preview || preview->Building() || report.TimerActive() || preview->PageCount() == 0)
      return;
    pagesSeen = preview->PageCount();
    QTest::keyClick(dynamic_cast<TqlxPreviewForm *>(report.PreviewForm()), Qt::Key_Escape);
  });
  closer.start(10);
  report.ShowReport();
  EXPECT_EQ(pagesSeen, 3);
  EXPECT_EQ(report.PreviewForm(), nullptr);
  EXPECT_EQ(report.Preview(), nullptr);
}

TEST_F(PreviewWindow, ZoomBoxButtonsAndWheelSetTheZoom) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  QLineEdit *zoomEdit = form->ZoomBox()->lineEdit();
  zoomEdit->setText("150 %");
  QTest::keyClick(zoomEdit, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(preview->Zoom(), 1.5);
  Pump();
  EXPECT_EQ(form->ZoomBox()->currentText(), "150%");
  EXPECT_EQ(preview->Workspace()->Layout().Items(0).Width, 1191); // 794 x 1.5
  // A zoom wider than the box shows from its first digit.
  zoomEdit->setText("25000");
  QTest::keyClick(zoomEdit, Qt::Key_Return);
  Pump();
  EXPECT_EQ(zoomEdit->text(), "25000%");
  ASSERT_GT(zoomEdit->fontMetrics().horizontalAdvance(zoomEdit->text()), zoomEdit->width());
  EXPECT_EQ(zoomEdit->cursorPosition(), 0);
  preview->SetZoom(1.5);

  form->ApplyZoomText(form->ZoomBox()->itemText(7), 7);
  EXPECT_EQ(preview->ZoomMode(), zmWholePage);
  const int viewHeight = preview->Workspace()->height();
  EXPECT_LE(preview->Workspace()->Layout().Items(0).Height, viewHeight - 26 + 1);
  EXPECT_GT(preview->Zoom(), 0);

  preview->SetZoom(0.5);
  for (double expected : {0.4, 0.3, 0.3}) {
    preview->MouseWheelScroll(-120, false, true);
    EXPECT_DOUBLE_EQ(preview->Zoom(), expected);
  }
  form->Action("ZoomMinusB")->trigger();
  EXPECT_DOUBLE_EQ(preview->Zoom(), 0.25);
  form->Action("ZoomPlusB")->trigger();
  EXPECT_DOUBLE_EQ(preview->Zoom(), 0.5);

  // Every page shows at a small zoom: all three are laid out and painted.
  preview->SetZoom(0.25);
  const TqlxPageRange visible =
      preview->Workspace()->Layout().VisibleRange(0, preview->Workspace()->viewport()->height());
  EXPECT_EQ(visible.First, 0);
  EXPECT_EQ(visible.Last, 2);
}

// A zoom typed far beyond any use stops where the layout's pixels still count:
// every page keeps a size and a place below the one before, and the page shows.
TEST_F(PreviewWindow, AHugeTypedZoomStillLaysOutAndShowsThePages) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  QLineEdit *zoomEdit = form->ZoomBox()->lineEdit();
  for (const char *typed : {"1000000000", "1e12"}) {
    zoomEdit->setText(typed);
    QTest::keyClick(zoomEdit, Qt::Key_Return);
    Pump();
    const TqlxPageList &layout = preview->Workspace()->Layout();
    ASSERT_EQ(layout.Count(), 3) << typed;
    for (int i = 0; i < layout.Count(); ++i) {
      EXPECT_GT(layout.Items(i).Width, 0) << typed << " page " << i + 1;
      EXPECT_GT(layout.Items(i).Height, 0) << typed << " page " << i + 1;
      if (i > 0) {
        EXPECT_GT(layout.Items(i).Top, layout.Items(i - 1).Top + layout.Items(i - 1).Height) << typed;
      }
    }
    EXPECT_EQ(zoomEdit->text(), ZoomText(preview->Zoom())) << typed;
    const TqlxPageRange visible =
        layout.VisibleRange(preview->Workspace()->VScrollPos(), preview->Workspace()->viewport()->height());
    EXPECT_FALSE(visible.Empty()) << typed;
  }
}

TEST_F(PreviewWindow, ZoomingKeepsThePageAndThePlaceOnIt) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  TqlxPreviewWorkspace &workspace = *preview->Workspace();
  ASSERT_DOUBLE_EQ(preview->Zoom(), 1.0);
  preview->GoToPage(2);
  // A third of the way down page 2.
  const int depth = workspace.Layout().Items(1).Height / 3;
  workspace.SetVScrollPos(workspace.Layout().Items(1).Top + depth);
  ASSERT_EQ(preview->CurrentPage(), 2);
  for (const char *button : {"ZoomMinusB", "ZoomMinusB", "ZoomPlusB"}) {
    const double before = preview->Zoom();
    form->Action(button)->trigger();
    EXPECT_EQ(preview->CurrentPage(), 2) << button;
    const TqlxPageItem &page = workspace.Layout().Items(1);
    EXPECT_NEAR(workspace.VScrollPos(), page.Top + depth * preview->Zoom(), 2) << button << " from " << before;
    EXPECT_EQ(workspace.Layout().PageAtPoint(workspace.VScrollPos(), 0), 1) << button;
  }
}

// A page wider than the window: zooming keeps the column the user scrolled to.
TEST_F(PreviewWindow, ZoomingKeepsThePlaceAcrossAWidePage) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  TqlxPreviewWorkspace &workspace = *preview->Workspace();
  preview->SetZoom(2.5);
  preview->GoToPage(2);
  const int across = 400;
  workspace.SetHScrollPos(workspace.Layout().Items(1).Left + across);
  for (const char *button : {"ZoomPlusB", "ZoomMinusB", "ZoomMinusB"}) {
    const double before = preview->Zoom();
    const int from = workspace.HScrollPos() - workspace.Layout().Items(1).Left;
    form->Action(button)->trigger();
    EXPECT_NEAR(workspace.HScrollPos() - workspace.Layout().Items(1).Left, from * preview->Zoom() / before, 2)
        << button << " from " << before;
    EXPECT_EQ(preview->CurrentPage(), 2) << button;
  }
}

// Zooming out, or a taller window, shortens the scroll range below the
// position of a later page: the view moves back, but the page the user was on
// stays the current one.
TEST_F(PreviewWindow, ZoomingOutOrGrowingNearTheEndKeepsTheCurrentPage) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  const QSize size = form->size();
  for (const int page : {2, 3}) {
    preview->SetZoom(1.0);
    preview->GoToPage(page);
    ASSERT_EQ(preview->CurrentPage(), page);
    preview->SetZoom(0.25);
    EXPECT_EQ(preview->CurrentPage(), page);
    EXPECT_EQ(form->StatusPanel(0)->text(), QString("Page %1 of 3").arg(page));
  }
  preview->SetZoom(1.0);
  preview->Last();
  form->resize(size.width(), 2000);
  EXPECT_EQ(preview->CurrentPage(), 3) << "after the window grew";
  form->resize(size);
}

// Two pages to a row: going to the next page scrolls to its row, and the page
// beside it in that row must not become the current one instead.
TEST_F(PreviewWindow, NextAndPriorVisitEveryPageWhenPagesShareARow) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  TqlxPreviewWorkspace &workspace = *preview->Workspace();
  preview->InsertPage();
  ASSERT_EQ(preview->PageCount(), 4);
  const double pageWidth = workspace.Layout().Items(0).Width / preview->Zoom();
  preview->SetZoom((workspace.LayoutWidth() - 30) / (2 * pageWidth));
  const TqlxPageList &layout = workspace.Layout();
  ASSERT_EQ(layout.Items(1).Top, layout.Items(0).Top);
  ASSERT_GT(layout.Items(2).Top, layout.Items(1).Top);
  ASSERT_EQ(layout.Items(3).Top, layout.Items(2).Top);
  preview->First();
  std::vector<int> visited{preview->CurrentPage()};
  for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_PageUp,
                            Qt::Key_PageUp}) {
    QTest::keyClick(preview, key, Qt::ControlModifier);
    visited.push_back(preview->CurrentPage());
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 3, 2, 1}));
}

// A wide window shows whole pages two to a row: choosing the whole-page zoom,
// or an outline entry, makes the page it is about the current one, not the
// last page of its row.
TEST_F(PreviewWindow, WholePagesSideBySideKeepTheirPageCurrent) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  preview->InsertPage();
  ASSERT_EQ(preview->PageCount(), 4);
  const TqlxPageList &layout = preview->Workspace()->Layout();
  const QSize size = form->size();
  form->resize(1100, 700);
  preview->GoToPage(3);
  preview->SetZoomMode(zmWholePage);
  ASSERT_EQ(layout.Items(1).Top, layout.Items(0).Top) << "two pages to a row";
  ASSERT_EQ(layout.Items(3).Top, layout.Items(2).Top);
  ASSERT_GT(layout.Items(2).Top, layout.Items(1).Top);
  EXPECT_EQ(preview->CurrentPage(), 3);
  preview->ScrollToPage(1, 0);
  EXPECT_EQ(preview->CurrentPage(), 1) << "an outline entry on the first page";
  form->resize(size);
}

TEST_F(PreviewWindow, F1OpensTheHelpFile) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  QTemporaryDir folder;
  const QString helpFile = folder.filePath("help.chm");
  QFile file(helpFile);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString previous = qlxResources().HelpFileName();
  qlxResources().SetHelpFileName(QDir(qlxResources().AppFolder()).relativeFilePath(helpFile));
  QTest::keyClick(form, Qt::Key_F1);
  qlxResources().SetHelpFileName(previous);
  ASSERT_EQ((*ui).openedDocuments.size(), 1);
  EXPECT_EQ(QFileInfo((*ui).openedDocuments.front()).canonicalFilePath(), QFileInfo(helpFile).canonicalFilePath());
}

TEST_F(PreviewWindow, FindOutlineThumbnailsAndPageLinksMoveToTheirPage) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  EXPECT_FALSE(form->Action("FindB")->isEnabled()) << "no search dialog plugged in";

  QString wanted = "row 25";
  SetPreviewDialogs({[&](TqlxSearchChoice &choice) {
                       if (wanted.isEmpty())
                         return false;
                       choice.text = wanted;
                       choice.fromBeginning = true;
                       return true;
                     },
                     nullptr});
  form->UpdateControls();
  ASSERT_TRUE(form->Action("FindB")->isEnabled());
  TqlxPreviewWorkspace *workspace = preview->Workspace();
  form->Action("FindB")->trigger();
  EXPECT_TRUE(SharedSearchState().found);
  EXPECT_EQ(workspace->Search().SearchPage(), 2);
  // The match is scrolled into view.
  const TqlxPageItem &third = workspace->Layout().Items(2);
  const int matchBottom = third.Top + SharedSearchState().matchRect.Bottom;
  EXPECT_GE(matchBottom, workspace->VScrollPos());
  EXPECT_LE(matchBottom, workspace->VScrollPos() + workspace->viewport()->height());
  const int scrolled = workspace->VScrollPos();

  wanted = "row 99";
  form->Action("FindB")->trigger();
  EXPECT_FALSE(SharedSearchState().found);
  EXPECT_EQ(workspace->VScrollPos(), scrolled) << "a failed search leaves the view";
  // A cancelled dialog still lets F3 repeat the last search.
  wanted.clear();
  form->Action("FindB")->trigger();
  EXPECT_FALSE(preview->FindNext());

  QTreeWidget *outline = preview->OutlineTree();
  ASSERT_EQ(outline->topLevelItemCount(), 30);
  EXPECT_EQ(outline->topLevelItem(14)->text(0), "15");
  preview->OutlineClick(outline->topLevelItem(14));
  EXPECT_EQ(preview->CurrentPage(), 2);

  // A click on a thumbnail shows that page in the main view.
  form->Action("ThumbB")->trigger();
  EXPECT_TRUE(preview->ThumbnailVisible());
  EXPECT_FALSE(preview->OutlineVisible());
  TqlxPreviewWorkspace *thumbnails = preview->Thumbnails();
  ASSERT_EQ(thumbnails->Layout().Count(), 3);
  const TqlxPageItem &thumb = thumbnails->Layout().Items(2);
  thumbnails->SetVScrollPos(thumb.Top - 10);
  QTest::mouseClick(thumbnails->viewport(), Qt::LeftButton, {},
                    QPoint(thumb.Left + thumb.Width / 2, thumb.Top - thumbnails->VScrollPos() + thumb.Height / 2));
  EXPECT_EQ(preview->CurrentPage(), 3);
  EXPECT_EQ(workspace->VScrollPos(), workspace->Layout().Items(2).Top - 10);

  // A click on the "@3" link of the first row, found where the page draws it.
  preview->SetZoom(1);
  preview->GoToPage(1);
  workspace->SetHScrollPos(0);
  ASSERT_TRUE(preview->FindText("to page 3", true, true));
  ASSERT_EQ(workspace->Search().SearchPage(), 0);
  workspace->SetVScrollPos(0);
  const TqlxPageItem &first = workspace->Layout().Items(0);
  const TRect link = SharedSearchState().matchRect;
  const QPoint at(first.Left + link.Left + 5, first.Top + (link.Top + link.Bottom) / 2);
  QTest::mouseClick(workspace->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(preview->CurrentPage(), 3);
}

TEST_F(PreviewWindow, TheThumbnailStripMarksTheMatchOnItsOwnPage) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  preview->SetThumbnailVisible(true);
  TqlxPreviewWorkspace *thumbnails = preview->Thumbnails();
  ASSERT_EQ(thumbnails->Layout().Count(), 3);
  thumbnails->SetVScrollPos(0);
  SharedSearchState().found = false;
  preview->GoToPage(3); // the page the match is on, so that only the mark changes the strip
  const auto strip = [&] {
    Pump();
    return thumbnails->viewport()->grab().toImage();
  };
  const QImage unmarked = strip();
  ASSERT_TRUE(preview->FindText("row 25", false, true));
  ASSERT_EQ(preview->Workspace()->Search().SearchPage(), 2);
  thumbnails->viewport()->update();
  const QImage marked = strip();
  ASSERT_EQ(marked.size(), unmarked.size());

  // Every pixel the mark changed lies on the third page's thumbnail.
  const TqlxPageItem &third = thumbnails->Layout().Items(2);
  const QRect thirdOnScreen(third.Left, third.Top - thumbnails->VScrollPos(), third.Width, third.Height);
  int changed = 0, elsewhere = 0;
  for (int y = 0; y < marked.height(); ++y)
    for (int x = 0; x < marked.width(); ++x)
      if (marked.pixel(x, y) != unmarked.pixel(x, y)) {
        ++changed;
        elsewhere += thirdOnScreen.contains(x, y) ? 0 : 1;
      }
  EXPECT_GT(changed, 0) << "the match is marked";
  EXPECT_EQ(elsewhere, 0) << "no other page is marked";
}

// A match marks text of the pages it was found on: pages loaded from a file,
// or built again, show no mark where the old match was.
// Pages loaded, cleared, rebuilt, inserted, deleted or given new margins hold
// other text where the last match was marked.
TEST_F(PreviewWindow, ChangedPagesShowNoEarlierMatch) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  const QString saved = SaveShownPages(preview);
  const std::pair<const char *, std::function<void()>> changes[] = {
      {"rebuild", [&] { preview->Rebuild(); }},
      {"insert", [&] { preview->GoToPage(1); preview->InsertPage(); }},
      {"delete", [&] { preview->GoToPage(1); preview->DeletePage(); }},
      {"page settings",
       [&] {
         SetPreviewDialogs({{}, [](TqlxReportPage *page, TqlxReport *) {
                              page->SetLeftMargin(page->LeftMargin() + 30);
                              return psCurrentPage;
                            }});
         preview->ShowPageSettings();
       }},
      {"load", [&] { preview->LoadFromFile(saved); }},
      {"clear", [&] { preview->Clear(); }}};
  for (const auto &[name, change] : changes) {
    ASSERT_TRUE(preview->FindText("row 25", false, true)) << name;
    ASSERT_TRUE(SharedSearchState().found) << name;
    change();
    EXPECT_FALSE(SharedSearchState().found) << name;
  }
  preview->LoadFromFile(saved);
  ASSERT_EQ(preview->PageCount(), 3);
  EXPECT_TRUE(preview->FindText("row 25", false, false)) << "a new search still finds it";
}

// A file that fails to load shows its error and leaves the report on screen
// as it was: its pages, the page shown and the outline.
TEST_F(PreviewWindow, SavedPagesLoadBackAndAFailedLoadKeepsThePagesShown) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  const QString saved = SaveShownPages(preview);
  preview->Clear();
  EXPECT_EQ(preview->PageCount(), 0);
  preview->LoadFromFile(saved);
  EXPECT_EQ(preview->PageCount(), 3);
  EXPECT_FALSE(preview->MessagePanel()->isVisible());
  preview->GoToPage(2);
  const auto savedBytes = [&](const QString &name) {
    const QString path = folder.filePath(name);
    preview->SaveToFile(path);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  const QByteArray shownBytes = savedBytes("shown.qp3");
  ASSERT_FALSE(shownBytes.isEmpty());
  QFile good(saved);
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  const QByteArray goodBytes = good.readAll();
  good.close();

  QTreeWidget *outline = preview->OutlineTree();
  const auto outlineTexts = [&] {
    QStringList texts;
    for (int i = 0; i < outline->topLevelItemCount(); ++i)
      texts << outline->topLevelItem(i)->text(0);
    return texts;
  };
  const QStringList outlineBefore = outlineTexts();
  ASSERT_EQ(outlineBefore.size(), 30);
  QByteArray garbage;
  for (int i = 0; i < 600; ++i)
    garbage += char((i * 37 + 11) % 256);
  const std::pair<const char *, QByteArray> files[] = {
      {"truncated.qp3", goodBytes.left(goodBytes.size() / 2)},
      {"garbage.qp3", garbage},
      {"cut in a tag.qp3", "<?xml version=\"1.0\"?><preparedreport><page"},
  };
  for (const auto &[name, bytes] : files) {
    SCOPED_TRACE(name);
    const QString broken = folder.filePath(name);
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ui->messages.clear();
    preview->LoadFromFile(broken);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].text.contains("Invalid file format")) << ui->messages[0].text.toStdString();
    EXPECT_EQ(preview->PageCount(), 3);
    EXPECT_EQ(preview->CurrentPage(), 2);
    EXPECT_EQ(form->StatusPanel(0)->text(), "Page 2 of 3");
    EXPECT_EQ(outlineTexts(), outlineBefore);
    EXPECT_TRUE(form->Action("PrintB")->isEnabled());
    EXPECT_TRUE(form->Action("SaveB")->isEnabled());
  }
  // What is still shown is the report that was loaded: it saves as it did.
  EXPECT_EQ(savedBytes("again.qp3"), shownBytes);
}

// Page width fits the workspace that a shown or hidden side pane leaves.
TEST_F(PreviewWindow, PageWidthFitsAgainWhenTheSidePaneComesOrGoes) {
  report.PreviewOptions()->SetOutlineVisible(true);
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  preview->SetZoomMode(zmPageWidth);
  const double pageWidth = preview->PreviewPages()->PageSizeAt(0).width();
  const int scrollBar = preview->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const auto fitted = [&] { return preview->Workspace()->width() - scrollBar - PreviewFitMargin; };
  const std::vector<std::pair<const char *, std::function<void()>>> steps = {
      {"outline hidden", [&] { preview->SetOutlineVisible(false); }},
      {"thumbnails shown", [&] { preview->SetThumbnailVisible(true); }},
      {"thumbnails hidden", [&] { preview->SetThumbnailVisible(false); }},
      {"outline shown", [&] { preview->SetOutlineVisible(true); }},
  };
  int lastWidth = fitted();
  for (const auto &[name, step] : steps) {
    SCOPED_TRACE(name);
    step();
    Pump();
    EXPECT_NE(fitted(), lastWidth) << "the pane changed the room";
    lastWidth = fitted();
    EXPECT_NEAR(pageWidth * preview->Zoom(), lastWidth, 1);
  }
}

// A prepared file opened without its template cannot be prepared again:
// settings for all pages go onto its pages, which stay.
TEST_F(PreviewWindow, PageSettingsForAllPagesOfAFileWithoutItsTemplateKeepThePages) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  const QString saved = SaveShownPages(preview);
  link = nullptr;
  while (report.PagesCount() > 0)
    delete report.Pages(0);
  preview->LoadFromFile(saved);
  ASSERT_EQ(preview->PageCount(), 3);
  const QSizeF portrait = preview->PreviewPages()->PageSizeAt(2);
  ASSERT_LT(portrait.width(), portrait.height());
  SetPreviewDialogs({{}, [](TqlxReportPage *page, TqlxReport *) {
                       page->SetOrientation(poLandscape);
                       return psAllPages;
                     }});
  preview->GoToPage(2);
  preview->ShowPageSettings();
  ASSERT_EQ(preview->PageCount(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const QSizeF size = preview->PreviewPages()->PageSizeAt(i);
    EXPECT_NEAR(size.width(), portrait.height(), 1);
    EXPECT_NEAR(size.height(), portrait.width(), 1);
  }
  EXPECT_EQ(form->StatusPanel(0)->text(), "Page 2 of 3");
}

// Print, save and export need pages: cleared pages, and a file that failed
// to load into the emptied preview, leave them off, and a file with pages
// brings them back.
TEST_F(PreviewWindow, CommandsThatNeedPagesFollowALoadedFile) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  const QString saved = SaveShownPages(preview);
  const QString broken = folder.filePath("broken.qp3");
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<?xml version=\"1.0\"?><preparedreport><page");
  file.close();
  const std::function<void()> emptying[] = {[&] {
                                              preview->Clear();
                                              preview->LoadFromFile(broken);
                                            },
                                            [&] { preview->Clear(); }};
  for (const auto &empty : emptying) {
    empty();
    ASSERT_EQ(preview->PageCount(), 0);
    for (const char *name : {"PrintB", "SaveB", "ExportB"})
      EXPECT_FALSE(form->Action(name)->isEnabled()) << name;
    // Their keys do nothing either: no print dialog, no save dialog.
    ui->messages.clear();
    QTest::keyClick(preview, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(preview, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_TRUE(ui->fileRequests.empty());
    preview->LoadFromFile(saved);
    ASSERT_EQ(preview->PageCount(), 3);
    EXPECT_TRUE(form->Action("PrintB")->isEnabled());
    EXPECT_TRUE(form->Action("SaveB")->isEnabled());
  }
}

// The dialog itself gives a bare name the extension, so that it asks before
// replacing the file the pages are saved to.
TEST_F(PreviewWindow, SaveGivesABareNameThePreparedFilesExtensionInTheDialog) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  QTemporaryDir dir;
  ui->fileAnswers = {dir.filePath("pages")};
  form->PreviewControl()->Save();
  ASSERT_EQ(ui->fileRequests.size(), 1u);
  EXPECT_TRUE(ui->fileRequests[0].save);
  EXPECT_EQ(ui->fileRequests[0].defaultSuffix, "qp3");
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("pages.qp3")));
}

TEST_F(PreviewWindow, DeletingAPageShowsTheOneThatTookItsPlace) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  preview->GoToPage(2);
  preview->DeletePage();
  EXPECT_EQ(preview->PageCount(), 2);
  EXPECT_EQ(preview->CurrentPage(), 2);
  preview->DeletePage();
  EXPECT_EQ(preview->CurrentPage(), 1) << "past the end it moves back";
  preview->InsertPage();
  EXPECT_EQ(preview->PageCount(), 2);
  EXPECT_EQ(preview->CurrentPage(), 1);
  EXPECT_EQ(preview->Workspace()->Layout().Count(), 2);
}

// A click handler of the report's script that fails while its pages are shown
// says why in an error box; the window stays and the next click works again.
TEST_F(PreviewWindow, AScriptThatFailsOnAClickShowsItsErrorAndTheWindowStays) {
  report.ScriptText()->SetText("procedure Fail(Sender: Variant; Button, Shift: Integer; var Modified: Boolean);\n"
                               "begin\n  RaiseException('the click broke');\nend;\n\nbegin\nend.");
  const struct {
    const char *handler;
    std::function<void(TqlxMemoView &, const QString &)> set;
  } cases[] = {
      {"OnPreviewClick", [](TqlxMemoView &memo, const QString &name) { memo.SetOnPreviewClick(name); }},
      {"OnPreviewDblClick", [](TqlxMemoView &memo, const QString &name) { memo.SetOnPreviewDblClick(name); }},
  };
  for (const auto &c : cases) {
    auto *memo = dynamic_cast<TqlxMemoView *>(report.FindObject("RowMemo"));
    ASSERT_NE(memo, nullptr);
    memo->SetOnPreviewClick(QString());
    memo->SetOnPreviewDblClick(QString());
    c.set(*memo, "Fail");
    TqlxPreviewForm *form = ShowReport();
    ASSERT_NE(form, nullptr) << c.handler;
    TqlxPreview *preview = form->PreviewControl();
    TqlxPreviewWorkspace *workspace = preview->Workspace();
    preview->SetZoom(1);
    workspace->SetHScrollPos(0);
    ASSERT_TRUE(preview->FindText("Row 2", true, true)) << c.handler << report.Errors().Text().toStdString();
    workspace->SetVScrollPos(0);
    const TqlxPageItem &first = workspace->Layout().Items(0);
    const TRect row = SharedSearchState().matchRect;
    const QPoint at(first.Left + row.Left + 5, first.Top + (row.Top + row.Bottom) / 2);
    ui->messages.clear();
    QTest::mouseClick(workspace->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(workspace->viewport(), Qt::LeftButton, {}, at);
    ASSERT_FALSE(ui->messages.empty()) << c.handler;
    EXPECT_TRUE(ui->messages[0].text.contains("the click broke")) << c.handler << ": " << ui->messages[0].text.toStdString();
    EXPECT_TRUE(form->isVisible()) << c.handler;
    EXPECT_FALSE(workspace->Frozen()) << c.handler;
    form->close();
    Pump();
  }
}

// Row 15 is on the second page. A page inserted or deleted before it moves it,
// and its outline entry must lead to where it now is.
TEST_F(PreviewWindow, OutlineEntriesFollowTheirRowsWhenAPageIsInsertedOrDeleted) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  const QString saved = SaveShownPages(preview);
  const struct {
    const char *change;
    std::function<void()> apply;
    int pageOfRow15;
  } cases[] = {
      {"insert before it", [&] { preview->GoToPage(1); preview->InsertPage(); }, 3},
      {"delete before it", [&] { preview->GoToPage(1); preview->DeletePage(); }, 1},
      {"delete after it", [&] { preview->GoToPage(3); preview->DeletePage(); }, 2},
  };
  QTreeWidget *outline = preview->OutlineTree();
  for (const auto &c : cases) {
    preview->LoadFromFile(saved);
    c.apply();
    ASSERT_EQ(outline->topLevelItemCount(), 30) << c.change;
    ASSERT_EQ(outline->topLevelItem(14)->text(0), "15") << c.change;
    preview->GoToPage(preview->PageCount());
    preview->OutlineClick(outline->topLevelItem(14));
    EXPECT_EQ(preview->CurrentPage(), c.pageOfRow15) << c.change;
  }
}

TEST_F(PreviewWindow, RebuildKeepsThePageWhileItExists) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  auto *band = dynamic_cast<TqlxMasterData *>(report.FindObject("MasterData1"));
  ASSERT_NE(band, nullptr);
  preview->GoToPage(3);
  band->SetRowCount(25);
  preview->Rebuild();
  EXPECT_EQ(preview->PageCount(), 3);
  EXPECT_EQ(preview->CurrentPage(), 3);
  EXPECT_FALSE(preview->Workspace()->Frozen());

  // A run puts the template back as it was saved before it, with new objects.
  band = dynamic_cast<TqlxMasterData *>(report.FindObject("MasterData1"));
  ASSERT_NE(band, nullptr);
  band->SetRowCount(15);
  preview->Rebuild();
  EXPECT_EQ(preview->PageCount(), 2);
  EXPECT_EQ(preview->CurrentPage(), 1);
  EXPECT_EQ(preview->Workspace()->Layout().Count(), 2);
  EXPECT_EQ(form->StatusPanel(0)->text(), "Page 1 of 2");
}

class TCountingFilter : public TqlxCustomExportFilter {
public:
  TCountingFilter(const QString &description) : TqlxCustomExportFilter(nullptr), description_(description) {
    SetShowDialog(false);
  }
  QString FilterDescription() const override { return description_; }
  void ExportView(TqlxComponent *) override {}
  void BeginPage(TqlxComponent *, int) override { ++pages; }
  int pages = 0;

private:
  QString description_;
};

TEST_F(PreviewWindow, ExportMenuListsTheRegisteredFiltersButTheDotMatrixExport) {
  TCountingFilter dotMatrix("Dot matrix");
  SetDotMatrixExport(&dotMatrix);
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->Action("ExportB")->isVisible());

  TCountingFilter csv("Comma separated");
  form->ApplyOptions();
  ASSERT_EQ(form->ExportMenu()->actions().size(), 1);
  EXPECT_EQ(form->ExportMenu()->actions()[0]->text(), "Comma separated...");
  form->ExportMenu()->actions()[0]->trigger();
  EXPECT_EQ(csv.pages, 3);
  EXPECT_EQ(dotMatrix.pages, 0);
  SetDotMatrixExport(nullptr);
}

TEST(PreviewControl, AHostsControlShowsTheReportWithAPositiveZoom) {
  TPreviewFixture f;
  ASSERT_TRUE(f.report.Prepare());
  f.report.PreviewOptions()->SetZoom(0);
  TqlxPreview preview;
  preview.resize(600, 400);
  f.report.SetPreview(&preview);
  EXPECT_EQ(preview.PageCount(), 3);
  EXPECT_DOUBLE_EQ(preview.Zoom(), 1.0);
  EXPECT_EQ(preview.Workspace()->Layout().Items(0).Width, 794);
  f.report.SetPreview(nullptr);
}

// Prepared pages are laid out for the width the workspace has once the control
// shows, not for the size it had while it was being made: narrow pages sit
// centred, and a page-width zoom fits.
TEST(PreviewControl, PagesAreLaidOutForTheShownWorkspace) {
  const std::pair<TqlxZoomMode, double> starts[] = {{zmDefault, 0.5}, {zmPageWidth, 1.0}};
  for (const auto &[mode, zoom] : starts) {
    TPreviewFixture f;
    ASSERT_TRUE(f.report.Prepare());
    f.report.PreviewOptions()->SetZoomMode(mode);
    f.report.PreviewOptions()->SetZoom(zoom);
    TqlxPreview preview;
    preview.resize(900, 700);
    f.report.SetPreview(&preview);
    preview.show();
    TPreviewFixture::Pump();
    TqlxPreviewWorkspace &workspace = *preview.Workspace();
    ASSERT_GT(workspace.LayoutWidth(), 800);
    TqlxPageList expected = workspace.Layout();
    expected.LayoutPages(workspace.LayoutWidth());
    EXPECT_EQ(workspace.Layout().Items(0).Left, expected.Items(0).Left) << "zoom mode " << int(mode);
    if (mode == zmPageWidth) {
      EXPECT_EQ(workspace.Layout().Items(0).Width, workspace.LayoutWidth()) << "page width";
    }
    f.report.SetPreview(nullptr);
  }
}

// The search text is shared by every preview, but a match lies on the pages of
// the preview that found it: another report's page of that number is not marked.
TEST(PreviewControl, AMatchIsMarkedOnlyInThePreviewThatFoundIt) {
  TPreviewFixture first, second;
  ASSERT_TRUE(first.report.Prepare());
  ASSERT_TRUE(second.report.Prepare());
  TqlxPreview finder, other;
  for (TqlxPreview *preview : {&finder, &other}) {
    preview->resize(600, 1000); // tall enough to show the matched row with the page's top
    preview->show();
  }
  first.report.SetPreview(&finder);
  second.report.SetPreview(&other);
  TPreviewFixture::Pump();
  const auto shown = [](TqlxPreview &preview) {
    preview.GoToPage(3);
    TPreviewFixture::Pump();
    return preview.Workspace()->viewport()->grab().toImage();
  };
  const QImage before = shown(other);
  ASSERT_FALSE(before.isNull());
  ASSERT_TRUE(finder.FindText("row 25", false, true));
  ASSERT_EQ(SharedSearchState().matchPage, 2);
  EXPECT_EQ(shown(other), before) << "the other preview shows no mark";
  EXPECT_NE(shown(finder), before) << "the finder marks its match";
  first.report.SetPreview(nullptr);
  second.report.SetPreview(nullptr);
}

TEST(PreviewControl, GoToPageClampsAndAnEmptyPreviewStaysAtZero) {
  TqlxPreview preview;
  preview.GoToPage(5);
  EXPECT_EQ(preview.CurrentPage(), 0);
  preview.SetZoom(0.1);
  EXPECT_DOUBLE_EQ(preview.Zoom(), 0.25);
}

} // namespace
