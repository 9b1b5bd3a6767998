// The sheets of a print run of prepared pages: which pages are printed, how
// often, on which sheets and where on them, with which printer settings.
// TqlxPrintRun decides; a TqlxPrintTarget carries it out (the printer and the
// store's painting, or a recorder in tests).
#pragma once

#include "report/data/report_options.h"
#include "report/objects/report_page.h"

#include <set>

// What the run needs of one prepared page.
struct TqlxPrintedPage {
  int paperSize = 0;
  double paperWidth = 0; // millimetres
  double paperHeight = 0;
  bool landscape = false;
  int bin = 0;
  int binOtherPages = 0;
  int duplex = 0; // TqlxDuplexMode
};

class TqlxPrintTarget {
public:
  virtual ~TqlxPrintTarget() = default;
  virtual int PageCount() = 0;
  virtual TqlxPrintedPage Page(int index) = 0;

  // The printer: duplex is the duplex mode + 1; sizes in millimetres.
  virtual void ApplyPrintSettings(int paper, bool landscape, double width, double height, int bin, int duplex,
                                  int copies) = 0;
  virtual void StartJob() = 0;
  virtual void StartSheet() = 0;
  virtual void EndSheet() = 0;
  virtual void EndJob() = 0;
  virtual void AbortJob() = 0;
  // The current paper in millimetres and the resolution.
  virtual double PaperWidth() = 0;
  virtual double PaperHeight() = 0;
  virtual int DpiX() = 0;
  virtual int DpiY() = 0;
  // The unprintable margins in millimetres.
  virtual double OffsetLeft() = 0;
  virtual double OffsetTop() = 0;
  virtual double OffsetRight() = 0;
  virtual double OffsetBottom() = 0;

  // Draws page index onto the current sheet, scaled and moved in printer pixels.
  virtual void PaintPage(int index, double scaleX, double scaleY, double offsetX, double offsetY) = 0;
  // The copy number the next painted objects show; the scale text objects measure with.
  virtual void SetCurrentCopy(int copy) = 0;
  virtual void SetSheetScale(double scale) = 0;
  // Before a page of the default, scale or split modes is printed.
  virtual void PagePrinting(int index, int copy) = 0;
  // After each page or sheet: progress, pending window messages, the page cache.
  virtual void PageDone(int pageNumber) = 0;
  virtual bool Terminated() = 0;
};

struct TqlxPrintSettings {
  int copies = 1;
  bool collate = false;
  bool reverse = false;
  TqlxPrintMode mode = pmDefault;
  TqlxPrintPages pages = ppAll;
  int printOnSheet = 9;
  // The duplex mode the print dialog chose; 0 takes each page's own.
  int chosenDuplex = 0;
  // Whether the printer makes the copies of a sheet. A job printed into a file
  // has no printer to make them: each sheet is then sent that often instead.
  bool printerCopies = true;
  // 1-based page numbers; empty selects every page.
  std::set<int> pageList;
  // The sheet in millimetres, for the modes other than pmDefault.
  double sheetWidth = 0;
  double sheetHeight = 0;
};

// Whether the page walk of the default, scale and split modes prints page
// index (0-based) of a document of pageTotal pages: listed, and odd or even as
// asked. The join mode takes every listed page.
bool IsPageSelected(const TqlxPrintSettings &settings, int index, int pageTotal);

// Column and row counts of tiles of c x d on an area of a x b (millimetres).
struct TqlxTileCounts {
  int x = 0;
  int y = 0;
  bool rotated = false;
};
TqlxTileCounts CountTiles(double a, double b, double c, double d);
// The counts for c x d and for d x c, whichever needs fewer tiles (ties keep c x d).
TqlxTileCounts ChooseOrientation(double a, double b, double c, double d);

class TqlxPrintRun {
public:
  TqlxPrintRun(TqlxPrintTarget &target, TqlxPrintSettings settings);
  // Prints every copy; ends the job when one was started.
  void PrintCopies();

private:
  struct TPrevious {
    int paper = -1, width = -1, height = -1, bin = -1, duplex = -1;
    bool landscape = false;
  };
  bool Selected(int index) const;
  int DuplexOf(const TqlxPrintedPage &page) const;
  // The page walk of the default, scale and split modes.
  void PrintPagesWalk();
  void PrintPageDefault(int index, const TqlxPrintedPage &page, int bin, int duplex, int copies);
  void PrintPageSplit(int index, const TqlxPrintedPage &page, int bin, int duplex, int copies);
  // The copies the printer is asked for.
  int PrinterCopies(int copies) const;
  // Starts a sheet, paints page index on it and ends it, once for each copy
  // the printer cannot make.
  void PrintSheet(int index, int copies, double scaleX, double scaleY, double offsetX, double offsetY);
  void Abort();
  void PrintPagesJoin();
  int NextListedPage(int index) const;

  TqlxPrintTarget &target_;
  TqlxPrintSettings s_;
  int pageTotal_ = 0;
  int copyNumber_ = 1;
  int sheetsInPass_ = 0;
  bool jobStarted_ = false;
  TPrevious previous_;
  // Scale mode: the sheet in millimetres as the printer lays it for the page.
  double lyingSheetWidth_ = 0;
  double lyingSheetHeight_ = 0;
};
