// The sheets of a print run: the page walk, the four print modes and the
// printer settings, sent only when they change from one sheet to the next.
#include "engine/printing/print_run.h"

#include "platform/rtl/conversions.h"

#include <algorithm>
#include <cmath>

namespace {

// A remainder of this many millimetres or more takes a tile of its own; a
// smaller one is rounded away.
constexpr double kTileSlack = 11;
// Split sheets overlap by this many millimetres, so that nothing is lost at the cuts.
constexpr double kOverlap = 3;

// Counts the tiles of length m along n; m must not be zero. For m = 210, n = 300 leaves 90 and
// gives 2 tiles, while n = 215 leaves 5 and rounds to 1.
int Fit(double n, double m) {
  const auto whole = Int64(std::trunc(n / m));
  if (std::fabs(double(whole) * m - n) >= kTileSlack)
    return int(whole + 1);
  return int(Round(n / m));
}

double Pixels(double millimetres, int dpi) { return millimetres * dpi / 25.4; }

} // namespace

TqlxTileCounts CountTiles(double a, double b, double c, double d) { return {Fit(a, c), Fit(b, d), false}; }

// An area of 297 x 420 takes 2 x 2 tiles of 210 x 297, but 1 x 2 once the tile is turned, so the
// turned counts are returned with rotated set.
TqlxTileCounts ChooseOrientation(double a, double b, double c, double d) {
  const TqlxTileCounts upright = CountTiles(a, b, c, d);
  TqlxTileCounts turned = CountTiles(a, b, d, c);
  if (turned.x * turned.y < upright.x * upright.y) {
    turned.rotated = true;
    return turned;
  }
  return upright;
}

TqlxPrintRun::TqlxPrintRun(TqlxPrintTarget &target, TqlxPrintSettings settings)
    : target_(target), s_(std::move(settings)) {}

// Collated runs walk the document once for each copy; otherwise a single walk repeats the sheets
// of each page. The copies share one job: the first sheet starts it, and jobStarted_ stays set
// until the job is ended here or aborted.
void TqlxPrintRun::PrintCopies() {
  s_.copies = std::max(s_.copies, 1);
  pageTotal_ = target_.PageCount();
  jobStarted_ = false;
  previous_.duplex = dmNone;
  auto modeRoutine = [&] {
    if (s_.mode == pmJoin)
      PrintPagesJoin();
    else
      PrintPagesWalk();
  };
  if (s_.collate) {
    for (copyNumber_ = 1; copyNumber_ <= s_.copies; ++copyNumber_) {
      modeRoutine();
      // Two-sided copies start on a new physical sheet; a stopped run has no
      // job left to add one to.
      if (jobStarted_ && (previous_.duplex == dmVertical || previous_.duplex == dmHorizontal) &&
          sheetsInPass_ % 2 == 1) {
        // After three printed sides this blank fourth one makes the next copy begin on a front
        // side.
        target_.StartSheet();
        target_.EndSheet();
      }
      // In join mode another pass after an abort would start a new job.
      if (target_.Terminated())
        break;
    }
  } else {
    copyNumber_ = 1;
    modeRoutine();
  }
  if (jobStarted_)
    target_.EndJob();
}

// The index counts from 0, but the list and the odd or even test count from 1: index 2 is page 3,
// which ppEven drops.
bool IsPageSelected(const TqlxPrintSettings &settings, int index, int pageTotal) {
  if (index >= pageTotal)
    return false;
  if (!settings.pageList.empty() && !settings.pageList.count(index + 1))
    return false;
  if (settings.pages == ppOdd && (index + 1) % 2 == 0)
    return false;
  if (settings.pages == ppEven && (index + 1) % 2 == 1)
    return false;
  return true;
}

bool TqlxPrintRun::Selected(int index) const { return IsPageSelected(s_, index, pageTotal_); }

int TqlxPrintRun::DuplexOf(const TqlxPrintedPage &page) const {
  return s_.chosenDuplex != 0 ? s_.chosenDuplex : page.duplex;
}

void TqlxPrintRun::PrintPagesWalk() {
  sheetsInPass_ = 0;
  for (int step = 0; step < pageTotal_; ++step) {
    const int index = s_.reverse ? pageTotal_ - 1 - step : step;
    if (!Selected(index))
      continue;
    // Checked before each selected page, so a stop takes effect between pages and never inside
    // one.
    if (target_.Terminated()) {
      Abort();
      return;
    }
    const TqlxPrintedPage page = target_.Page(index);
    // Collated copies come from the loop in PrintCopies, so each page is sent once here; otherwise
    // this page carries all its copies.
    const int copies = s_.collate ? 1 : s_.copies;
    const int copy = s_.collate ? copyNumber_ : 1;
    target_.SetCurrentCopy(copy);
    target_.PagePrinting(index, copy);
    // The first bin belongs to the document's first page, even when a reverse run prints that page
    // last.
    const int bin = index == 0 ? page.bin : page.binOtherPages;
    const int duplex = DuplexOf(page);
    if (s_.mode == pmSplit)
      PrintPageSplit(index, page, bin, duplex, copies);
    else
      PrintPageDefault(index, page, bin, duplex, copies);
  }
}

void TqlxPrintRun::PrintPageDefault(int index, const TqlxPrintedPage &page, int bin, int duplex, int copies) {
  const int width = int(Round(page.paperWidth)), height = int(Round(page.paperHeight));
  if (s_.mode == pmScale) {
    // Without a started job the settings are always sent, as previous_ may describe nothing
    // printed yet. They go out before StartJob.
    if (!(jobStarted_ && previous_.bin == bin && previous_.landscape == page.landscape &&
          previous_.duplex == duplex)) {
      target_.ApplyPrintSettings(s_.printOnSheet, page.landscape, s_.sheetWidth, s_.sheetHeight, bin, duplex + 1,
                                 PrinterCopies(copies));
      // The sheet as it lies now, turned with the page. The settings keep
      // naming it upright: a custom sheet would otherwise be turned once more
      // for the next page of the other orientation.
      lyingSheetWidth_ = target_.PaperWidth();
      lyingSheetHeight_ = target_.PaperHeight();
    }
  } else if (!(jobStarted_ && previous_.paper == page.paperSize && previous_.width == width &&
               previous_.height == height && previous_.bin == bin && previous_.landscape == page.landscape &&
               previous_.duplex == duplex)) {
    target_.ApplyPrintSettings(page.paperSize, page.landscape, page.paperWidth, page.paperHeight, bin, duplex + 1,
                               PrinterCopies(copies));
  }
  if (!jobStarted_)
    target_.StartJob();
  double scaleX = 1, scaleY = 1;
  if (s_.mode == pmScale) {
    // A page of 210 x 297 on a sheet of 148 x 210 gives 0.705 across and 0.707 down. Each axis is
    // scaled on its own, while text measuring gets the smaller factor.
    scaleX = lyingSheetWidth_ / page.paperWidth;
    scaleY = lyingSheetHeight_ / page.paperHeight;
    target_.SetSheetScale(std::min(scaleX, scaleY));
  }
  const int dpiX = target_.DpiX(), dpiY = target_.DpiY();
  // Page pixels are 96 to the inch, so 300 dpi scales by 3.125. The negative offset makes up for
  // the unprintable margin: 4 mm at 300 dpi moves the page back by about 47 pixels.
  PrintSheet(index, copies, dpiX / 96.0 * scaleX, dpiY / 96.0 * scaleY, -Pixels(target_.OffsetLeft(), dpiX),
             -Pixels(target_.OffsetTop(), dpiY));
  target_.PageDone(index + 1);
  jobStarted_ = true;
  ++sheetsInPass_;
  previous_ = {page.paperSize, width, height, bin, duplex, page.landscape};
}

void TqlxPrintRun::PrintPageSplit(int index, const TqlxPrintedPage &page, int bin, int duplex, int copies) {
  // Here the page is the area and the sheet is the tile; a turned tile means the sheet is printed
  // landscape.
  const TqlxTileCounts tiles = ChooseOrientation(page.paperWidth, page.paperHeight, s_.sheetWidth, s_.sheetHeight);
  const bool landscape = tiles.rotated;
  if (!(jobStarted_ && previous_.landscape == landscape))
    target_.ApplyPrintSettings(s_.printOnSheet, landscape, s_.sheetWidth, s_.sheetHeight, bin, duplex + 1,
                               PrinterCopies(copies));
  if (!jobStarted_)
    target_.StartJob();
  const int dpiX = target_.DpiX(), dpiY = target_.DpiY();
  const double tileWidth = Pixels(landscape ? s_.sheetHeight : s_.sheetWidth, dpiX);
  const double tileHeight = Pixels(landscape ? s_.sheetWidth : s_.sheetHeight, dpiY);
  const double left = Pixels(target_.OffsetLeft(), dpiX), right = Pixels(target_.OffsetRight(), dpiX);
  const double top = Pixels(target_.OffsetTop(), dpiY), bottom = Pixels(target_.OffsetBottom(), dpiY);
  const double overlapX = Pixels(kOverlap, dpiX), overlapY = Pixels(kOverlap, dpiY);
  double py = 0, usedTop = 0, y0 = -top;
  for (int row = 0; row < tiles.y; ++row) {
    double px = 0, usedLeft = 0, x0 = -left;
    for (int column = 0; column < tiles.x; ++column) {
      PrintSheet(index, copies, dpiX / 96.0, dpiY / 96.0, x0, y0);
      // The first tile loses only its right margin, as it starts at -left; later ones lose both.
      // With 210 mm sheets and 4 mm margins the tiles begin at 4, 203 and 402 mm of the page, each
      // overlapping the one before by 3 mm.
      px += tileWidth - usedLeft - right - overlapX;
      x0 = -px;
      usedLeft = left;
    }
    py += tileHeight - usedTop - bottom - overlapY;
    y0 = -py;
    usedTop = top;
  }
  target_.PageDone(index + 1);
  jobStarted_ = true;
  ++sheetsInPass_;
  previous_.landscape = landscape;
  previous_.duplex = duplex;
}

int TqlxPrintRun::PrinterCopies(int copies) const { return s_.printerCopies ? copies : 1; }

void TqlxPrintRun::PrintSheet(int index, int copies, double scaleX, double scaleY, double offsetX, double offsetY) {
  const int sheets = s_.printerCopies ? 1 : copies;
  for (int sheet = 0; sheet < sheets; ++sheet) {
    target_.StartSheet();
    target_.PaintPage(index, scaleX, scaleY, offsetX, offsetY);
    target_.EndSheet();
  }
}

void TqlxPrintRun::Abort() {
  target_.AbortJob();
  // The job is gone: nothing is ended afterwards.
  jobStarted_ = false;
}

// Starting from -1, a list of pages 2 and 5 yields 1, then 4, then pageTotal_, which callers take
// as the end. An empty list steps by one.
int TqlxPrintRun::NextListedPage(int index) const {
  do
    ++index;
  while (index < pageTotal_ && !s_.pageList.empty() && !s_.pageList.count(index + 1));
  return index;
}

void TqlxPrintRun::PrintPagesJoin() {
  sheetsInPass_ = 0;
  if (pageTotal_ == 0)
    return;
  int index = NextListedPage(-1);
  if (index >= pageTotal_)
    return;
  const TqlxPrintedPage first = target_.Page(index);
  TqlxTileCounts tiles = ChooseOrientation(s_.sheetWidth, s_.sheetHeight, first.paperWidth, first.paperHeight);
  // The counts were taken along the upright sheet. A 297 x 420 sheet with 210 x 297 pages gives 1
  // x 2, which becomes 2 columns and 1 row once the sheet lies landscape.
  if (tiles.rotated)
    std::swap(tiles.x, tiles.y);
  const int duplex = DuplexOf(first);
  // The printer is asked for one copy, because copies are laid out in the cells or come from
  // further passes.
  target_.ApplyPrintSettings(s_.printOnSheet, tiles.rotated, s_.sheetWidth, s_.sheetHeight, first.bin, duplex + 1, 1);
  previous_.duplex = duplex;
  if (!jobStarted_)
    target_.StartJob();
  jobStarted_ = true;
  const int dpiX = target_.DpiX(), dpiY = target_.DpiY();
  // Every cell has the size of the first listed page; later pages are painted unscaled at their
  // cell's corner, whatever their own size.
  const double cellWidth = Pixels(first.paperWidth, dpiX), cellHeight = Pixels(first.paperHeight, dpiY);
  index = -1;
  int copy = 1;
  // A copy above 1 means the current page still owes copies. With two cells and three copies, the
  // first sheet shows page 1 twice, and the second shows it once more before page 2 follows.
  while (copy > 1 || NextListedPage(index) < pageTotal_) {
    target_.StartSheet();
    bool pagesLeft = true;
    double y0 = -Pixels(target_.OffsetTop(), dpiY);
    for (int row = 0; row < tiles.y && pagesLeft; ++row) {
      double x0 = -Pixels(target_.OffsetLeft(), dpiX);
      for (int column = 0; column < tiles.x; ++column) {
        if (copy == 1) {
          index = NextListedPage(index);
          if (index >= pageTotal_) {
            pagesLeft = false;
            break;
          }
        }
        target_.SetCurrentCopy(s_.collate ? copyNumber_ : copy);
        target_.PaintPage(index, dpiX / 96.0, dpiY / 96.0, x0, y0);
        x0 += cellWidth;
        // Collated runs leave copy at 1, so each cell takes the next listed page.
        if (!s_.collate && ++copy > s_.copies)
          copy = 1;
      }
      y0 += cellHeight;
    }
    target_.EndSheet();
    // The index has run past the end when the pages ran out partway through the sheet, so the
    // reported number is capped at the last page.
    target_.PageDone(std::min(index, pageTotal_ - 1) + 1);
    if (target_.Terminated()) {
      Abort();
      return;
    }
    ++sheetsInPass_;
  }
}
