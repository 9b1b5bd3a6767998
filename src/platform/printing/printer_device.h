// One printer of the spooler opened for use, as the platform's printer handle,
// device context and device capabilities offer it: papers and bins with the
// platform's numbers, the default settings, the device metrics of a setting,
// drawn documents and raw documents.
//
// A drawn document is painted page by page through a TCanvas surface; the
// pages are rendered into a PDF file at the printer's resolution, each page in
// the paper and orientation of the settings it was started with, and the file
// goes to the spooler (or into the output file) when the document ends. The
// job takes copies, tray and sides from the settings of the first page. A raw
// document's bytes go to the spooler unchanged as they are written.
//
// Device pixels count from the top-left corner of the printable area, as on the
// platform; the unprintable margins are the medium's.
#pragma once

#include "platform/graphics/canvas_surface.h"
#include "platform/printing/device_mode.h"
#include "platform/printing/printer_back_end.h"

#include <functional>
#include <memory>

struct TDevicePaper {
  int number = 0;
  QString name;
  TMediaInfo medium;
};

struct TDeviceBin {
  int number = 0;
  QString name;
  QString keyword;
};

// What a device context of a setting reports (the platform's device caps).
struct TDeviceMetrics {
  int dpiX = 0;
  int dpiY = 0;
  int physicalWidth = 0; // pixels
  int physicalHeight = 0;
  int physicalOffsetX = 0; // the unprintable left and top margins, pixels
  int physicalOffsetY = 0;
  int printableWidth = 0;
  int printableHeight = 0;
};

class TPrinterDevice {
public:
  TPrinterDevice(std::shared_ptr<TPrinterBackEnd> backEnd, QString name);
  ~TPrinterDevice();
  TPrinterDevice(const TPrinterDevice &) = delete;
  TPrinterDevice &operator=(const TPrinterDevice &) = delete;

  const QString &Name() const { return name_; }

  // Asks the spooler what the printer can do; false when it cannot say, and
  // then nothing below but Name may be used.
  bool Open();
  bool IsOpen() const { return open_; }

  // The printer's own settings: its default medium, orientation, tray and sides.
  const TDeviceMode &DefaultMode() const { return defaultMode_; }
  // Every medium of the printer once, with its paper number.
  const std::vector<TDevicePaper> &Papers() const { return papers_; }
  // Every tray with its bin number, the automatic one included.
  const std::vector<TDeviceBin> &Bins() const { return bins_; }
  bool DuplexSupported() const { return duplexSupported_; }

  // The metrics of a context made from mode. The paper is the mode's length and
  // width when it gives them, else its paper number among the printer's papers,
  // else the standard paper of that number, else the default paper.
  TDeviceMetrics Metrics(const TDeviceMode &mode) const;
  TDeviceCaps Caps(const TDeviceMode &mode) const;
  // A surface that measures at the printer's resolution and draws nothing.
  std::unique_ptr<TCanvasSurface> InformationSurface(const TDeviceMode &mode) const;

  // Starts a drawn document; pages take mode until ResetMode. outputFile: the
  // file the document is printed into instead of the spooler (empty: none).
  void StartDocument(const QString &title, const QString &outputFile, const TDeviceMode &mode);
  bool InDocument() const { return document_ != nullptr; }
  // The setting of the pages started from now on.
  void ResetMode(const TDeviceMode &mode);
  // Starts a page and returns the surface to draw it on. The surface stays
  // safe to hold after the page or document ended (it then draws nothing).
  std::unique_ptr<TCanvasSurface> StartPage();
  void EndPage();
  // Pages ended in the current document.
  int PageCount() const;
  // Ends the document (and an open page) and hands it to the spooler or writes
  // the output file; returns the spooler's job number (0 for a file or a
  // document without pages). Raises EPrinter or a stream error when that
  // fails; the document is over either way.
  int EndDocument();
  // Drops the document; nothing is printed.
  void AbortDocument();

  // Raw documents: the bytes go to the spooler as they are, to be printed by
  // the printer's own language.
  void StartRawDocument(const QString &title);
  bool InRawDocument() const { return rawJob_ != nullptr; }
  // Raises EPrinter when the spooler refuses the bytes; the raw document is
  // then cancelled.
  void WriteRaw(const QByteArray &bytes);
  int EndRawDocument();
  void AbortRawDocument();

  // The job settings a document printed with mode is submitted with.
  TJobTicket Ticket(const QString &title, const TDeviceMode &mode) const;

private:
  struct TGeometry;
  struct TDocument;
  class TPageSurface;
  TGeometry Geometry(const TDeviceMode &mode) const;
  const TDevicePaper *FindPaper(int number) const;
  TDocument &RequireDocument();

  std::shared_ptr<TPrinterBackEnd> backEnd_;
  QString name_;
  bool open_ = false;
  TDeviceMode defaultMode_;
  std::vector<TDevicePaper> papers_;
  std::vector<TDeviceBin> bins_;
  bool duplexSupported_ = false;
  int dpiX_ = 0;
  int dpiY_ = 0;
  std::shared_ptr<TDocument> document_;
  std::unique_ptr<TSpoolJob> rawJob_;
};

// The dialog in which the user changes a printer's settings (the driver's
// document properties). The user-interface layer installs it; without one,
// ShowDevicePropertiesDialog changes nothing and returns false. It returns true
// when the user confirmed, with mode changed.
using TDevicePropertiesDialog = std::function<bool(TPrinterDevice &device, TDeviceMode &mode)>;
void SetDevicePropertiesDialog(TDevicePropertiesDialog dialog);
bool ShowDevicePropertiesDialog(TPrinterDevice &device, TDeviceMode &mode);
