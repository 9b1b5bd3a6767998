// The spooler as the printing layer sees it: the printers it knows, what each
// can do (media with their sizes and unprintable margins, trays, two-sided
// printing, resolution) and jobs that take a document as a byte stream.
// TCupsBackEnd talks to the system's spooler; TFakePrinterBackEnd stands in for
// it in tests.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// A medium, sizes and margins in hundredths of a millimetre (portrait).
struct TMediaInfo {
  QString pwgName;     // "iso_a4_210x297mm"
  QString displayName; // "A4"
  int width = 0;
  int length = 0;
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct TTrayInfo {
  QString keyword;     // "auto", "manual", "tray-1"
  QString displayName; // "Tray 1"
};

// Values of the "sides" job setting.
inline constexpr char SidesOneSided[] = "one-sided";
inline constexpr char SidesLongEdge[] = "two-sided-long-edge";
inline constexpr char SidesShortEdge[] = "two-sided-short-edge";

struct TPrinterAttributes {
  // Resolution in dots per inch; 0 when the printer states none.
  int dpiX = 0;
  int dpiY = 0;
  std::vector<TMediaInfo> media;
  QString defaultMedia; // a pwgName of media; empty: the first medium
  bool defaultLandscape = false;
  std::vector<TTrayInfo> trays;
  QString defaultTray; // a keyword of trays; empty: none
  std::vector<QString> sides; // the supported "sides" values
  QString defaultSides;
};

struct TPrinterEntry {
  QString name;
  bool isDefault = false;
};

// The settings a job is submitted with; empty texts leave the printer's default.
struct TJobTicket {
  QString title;
  int copies = 1;
  QString media; // a pwgName, or "Custom.<width>x<length>mm"
  QString tray;
  QString sides;
};

// Document formats of jobs.
inline constexpr char FormatPdf[] = "application/pdf";
inline constexpr char FormatRaw[] = "application/vnd.cups-raw";

// A job open on the spooler. Destroying a job that was not finished cancels it.
class TSpoolJob {
public:
  virtual ~TSpoolJob() = default;
  // Sends document bytes; raises EPrinter when the spooler refuses them.
  virtual void Write(const QByteArray &bytes) = 0;
  // Ends the document and releases the job for printing; returns the job's
  // number. Raises EPrinter when the spooler does not accept the job.
  virtual int Finish() = 0;
};

class TPrinterBackEnd {
public:
  virtual ~TPrinterBackEnd() = default;
  // The printers in the spooler's order; empty when it knows none or cannot
  // be reached.
  virtual std::vector<TPrinterEntry> Printers() = 0;
  // The user's default printer; empty when there is none.
  virtual QString DefaultPrinter() = 0;
  // What the printer can do; no value when the spooler cannot say.
  virtual std::optional<TPrinterAttributes> Attributes(const QString &printer) = 0;
  // Opens a job of one document of format; raises EPrinter when the spooler
  // does not take it.
  virtual std::unique_ptr<TSpoolJob> StartJob(const QString &printer, const TJobTicket &ticket,
                                              const QString &format) = 0;
};
