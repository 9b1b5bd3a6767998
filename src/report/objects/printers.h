// The printer layer of the report model: one uniform view of the machine's
// printers (names, papers and bins with their numbers, resolution, paper size
// and unprintable margins in millimetres) and the operations of drawn and raw
// print jobs, over the platform's printer devices.
//
// SharedPrinters is the process-wide list with a current printer. When the
// spooler knows no printer, the list holds one TqlxVirtualPrinter (600 dpi, A4)
// so that pages can still be laid out and previewed; its job operations do
// nothing.
//
// Paper number 256 is a custom size throughout; bin number 7 is the printer's
// automatic bin. A drawn job: StartJob, then per sheet ApplyPrintSettings when
// the settings change, StartSheet, drawing on PrinterCanvas, EndSheet; finally
// EndJob or AbortJob. A raw job: StartRawJob, WriteRaw as often as needed,
// EndRawJob.
#pragma once

#include "platform/graphics/canvas.h"
#include "platform/printing/device_mode.h"
#include "platform/rtl/string_lists.h"
#include "platform/rtl/types.h"

#include <memory>
#include <vector>

class TPrinterBackEnd;
class TPrinterDevice;
class TqlxCustomPrinter;

// A canvas on a printer: before each drawing operation its font is moved to
// the printer's vertical resolution with its point size kept.
class TqlxPrinterCanvas : public TCanvas {
public:
  explicit TqlxPrinterCanvas(TqlxCustomPrinter *printer) : printer_(printer) {}
  TqlxCustomPrinter *Printer() const { return printer_; }
  // Moves the font to the printer's vertical resolution, keeping its point size.
  void UpdateFont();

protected:
  void Changing() override;

private:
  TqlxCustomPrinter *printer_;
};

class TqlxCustomPrinter : public TObject {
public:
  TqlxCustomPrinter(const QString &name, const QString &port);
  ~TqlxCustomPrinter() override;

  const QString &PrinterName() const { return printerName_; }
  // The port; a raw job is named by it when it is set (the text export names
  // its raw jobs so).
  const QString &PortName() const { return portName_; }
  void SetPortName(const QString &port) { portName_ = port; }

  // Bin names with their numbers as tags; the first is "Default" (7).
  TStringList *BinList() const { return binList_.get(); }
  // Paper names with their numbers as tags; the first is "Custom" (256).
  TStringList *PaperList() const { return paperList_.get(); }
  TqlxPrinterCanvas *PrinterCanvas() const { return canvas_.get(); }

  int DpiX() const { return dpiX_; }
  int DpiY() const { return dpiY_; }
  int DefaultPaperNumber() const { return defaultPaperNumber_; }
  double DefaultPaperWidth() const { return defaultPaperWidth_; } // millimetres
  double DefaultPaperHeight() const { return defaultPaperHeight_; }
  bool DefaultLandscape() const { return defaultLandscape_; }
  int PaperNumber() const { return paperNumber_; }
  double PaperWidth() const { return paperWidth_; } // millimetres
  double PaperHeight() const { return paperHeight_; }
  bool Landscape() const { return landscape_; }
  // The unprintable margins of the current paper, millimetres.
  double OffsetLeft() const { return offsetLeft_; }
  double OffsetTop() const { return offsetTop_; }
  double OffsetRight() const { return offsetRight_; }
  double OffsetBottom() const { return offsetBottom_; }

  // A bin and a duplex mode chosen in the printer's own dialog; they win over
  // the report's settings for the next job. -1: none.
  int BinOverride() const { return binOverride_; }
  void SetBinOverride(int bin) { binOverride_ = bin; }
  int DuplexOverride() const { return duplexOverride_; }
  void SetDuplexOverride(int duplex) { duplexOverride_ = duplex; }

  const QString &DocTitle() const { return docTitle_; }
  void SetDocTitle(const QString &title) { docTitle_ = title; }
  // A file to print into instead of the device; empty for the device.
  const QString &OutputFile() const { return outputFile_; }
  void SetOutputFile(const QString &fileName) { outputFile_ = fileName; }
  bool SwapPageSize() const { return swapPageSize_; }
  void SetSwapPageSize(bool swap) { swapPageSize_ = swap; }

  // True between StartJob and EndJob.
  bool Printing() const { return printing_; }
  bool DeviceZozoLoaded() const { return deviceZozoLoaded_; }

  // Position of a number in BinList / PaperList; -1 when absent.
  int IndexOfBin(int number) const;
  int IndexOfPaper(int number) const;
  // The number of the named entry; the first entry's number for an unknown name.
  int BinNumberByName(const QString &name) const;
  int PaperNumberByName(const QString &name) const;

  // Reads the device's papers, bins, resolution and defaults (once).
  virtual void LoadDeviceZozo() = 0;
  virtual void AbortJob() = 0;
  virtual void StartJob() = 0;
  virtual void StartSheet() = 0;
  virtual void StartRawJob() = 0;
  virtual void EndJob() = 0;
  virtual void EndSheet() = 0;
  virtual void EndRawJob() = 0;
  virtual void WriteRaw(const AnsiString &bytes) = 0;
  // Makes paper (a paper number, or 256 with width x height millimetres) in the
  // given orientation the current paper.
  virtual void SelectPaper(int paper, bool landscape, double width, double height) = 0;
  // The settings of the following sheets; duplex is the page's duplex mode + 1
  // (1 none, 2 vertical, 3 horizontal, 4 simplex).
  virtual void ApplyPrintSettings(int paper, bool landscape, double width, double height, int bin, int duplex,
                                  int copies) = 0;
  virtual void ShowPropertiesDialog() = 0;

protected:
  QString printerName_;
  QString portName_;
  std::unique_ptr<TStringList> binList_;
  std::unique_ptr<TStringList> paperList_;
  int dpiX_ = 0;
  int dpiY_ = 0;
  int defaultPaperNumber_ = 0;
  double defaultPaperWidth_ = 0;
  double defaultPaperHeight_ = 0;
  bool defaultLandscape_ = false;
  int paperNumber_ = 0;
  double paperWidth_ = 0;
  double paperHeight_ = 0;
  bool landscape_ = false;
  double offsetLeft_ = 0;
  double offsetTop_ = 0;
  double offsetRight_ = 0;
  double offsetBottom_ = 0;
  int binOverride_ = -1;
  int duplexOverride_ = -1;
  QString docTitle_;
  QString outputFile_;
  bool swapPageSize_ = false;
  bool printing_ = false;
  bool deviceZozoLoaded_ = false;
  std::unique_ptr<TqlxPrinterCanvas> canvas_;
  // Gives the canvas a new context and moves its font to the context's resolution.
  void SetContext(std::unique_ptr<TCanvasSurface> surface);
};

// A printer of the spooler.
class TqlxPrinter : public TqlxCustomPrinter {
public:
  TqlxPrinter(const QString &name, const QString &port, std::shared_ptr<TPrinterBackEnd> backEnd);
  ~TqlxPrinter() override;

  // The settings jobs and the canvas use.
  const TDeviceMode &DeviceMode() const { return mode_; }

  void LoadDeviceZozo() override;
  void AbortJob() override;
  void StartJob() override;
  void StartSheet() override;
  void StartRawJob() override;
  // Ends the document and hands it to the spooler. The printer is back out of
  // the job in every case; a spooler that refuses the document raises EPrinter.
  void EndJob() override;
  void EndSheet() override;
  void EndRawJob() override;
  void WriteRaw(const AnsiString &bytes) override;
  void SelectPaper(int paper, bool landscape, double width, double height) override;
  void ApplyPrintSettings(int paper, bool landscape, double width, double height, int bin, int duplex,
                          int copies) override;
  void ShowPropertiesDialog() override;

private:
  // Gives the canvas a context made from the device mode: the next pages'
  // settings while printing, an information context otherwise.
  void RecreateContext();
  // Resolution, paper size and margins of the context; false with an error
  // box when the device reports no resolution.
  bool ReadDeviceCaps();
  void ReleaseHandles();

  std::unique_ptr<TPrinterDevice> device_;
  TDeviceMode mode_;
  bool haveMode_ = false;
};

// The stand-in when no printer is installed: 600 dpi, every standard paper.
class TqlxVirtualPrinter : public TqlxCustomPrinter {
public:
  TqlxVirtualPrinter();

  void LoadDeviceZozo() override;
  void AbortJob() override {}
  void StartJob() override {}
  void StartSheet() override {}
  void StartRawJob() override {}
  void EndJob() override {}
  void EndSheet() override {}
  void EndRawJob() override {}
  void WriteRaw(const AnsiString &) override {}
  void SelectPaper(int paper, bool landscape, double width, double height) override;
  void ApplyPrintSettings(int paper, bool landscape, double width, double height, int bin, int duplex,
                          int copies) override;
  void ShowPropertiesDialog() override {}

private:
  // A measuring context of the current paper's printable area.
  void UpdateContext();
};

class TqlxPrinters : public TObject {
public:
  // Lists the printers of backEnd and makes its default printer current (the
  // first one when the default is not among them); with none, the virtual
  // printer stands in.
  explicit TqlxPrinters(std::shared_ptr<TPrinterBackEnd> backEnd);
  ~TqlxPrinters() override;

  int Count() const { return int(printers_.size()); }
  // The printer at index; none for an index outside the list.
  TqlxCustomPrinter *Items(int index) const;
  // The printers' names, parallel to Items.
  TStringList *PrinterNames() const { return printerNames_.get(); }
  // Position of the first printer named name, without regard to case; -1.
  int IndexOf(const QString &name) const;
  // Makes the printer at index current and loads its device information; -1
  // makes the system's default printer current, or the first printer when the
  // default is not in the list. Raises EListError for any other index outside
  // the list.
  void SetPrinterIndex(int index);
  int CurrentIndex() const { return currentIndex_; }
  // The current printer; none when there is none.
  TqlxCustomPrinter *Current() const { return Items(currentIndex_); }
  bool HasRealPrinters() const { return hasRealPrinters_; }
  // The user's default printer as the spooler names it; empty when none.
  QString DefaultPrinterName() const;
  // Frees every printer and name; no printer is current afterwards.
  void Clear();

private:
  void EnumeratePrinters();

  std::shared_ptr<TPrinterBackEnd> backEnd_;
  std::vector<std::unique_ptr<TqlxCustomPrinter>> printers_;
  std::unique_ptr<TStringList> printerNames_;
  int currentIndex_ = -1;
  bool hasRealPrinters_ = false;
};

// The process-wide printer list, created by the model's start-up (or by its
// first caller) from the system's spooler.
TqlxPrinters &SharedPrinters();

namespace qlx::report {
// Replaces the spooler the shared list is made from and rebuilds the list
// (tests put a fake spooler here).
void SetSharedPrinterBackEnd(std::shared_ptr<TPrinterBackEnd> backEnd);
// Frees the shared list; the next SharedPrinters builds it again.
void FreeSharedPrinters();
} // namespace qlx::report
