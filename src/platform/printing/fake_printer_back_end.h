// A spooler in memory for tests: printers and their attributes are set by the
// test, and every job is kept with its ticket, format and bytes.
#pragma once

#include "platform/printing/printer_back_end.h"

#include <map>

class TFakePrinterBackEnd : public TPrinterBackEnd {
public:
  struct TJob {
    QString printer;
    TJobTicket ticket;
    QString format;
    QByteArray data;
    bool finished = false;
    int id = 0;
  };

  // Adds a printer; without attributes the spooler cannot say what it can do.
  void AddPrinter(const QString &name, std::optional<TPrinterAttributes> attributes);
  void SetDefaultPrinter(const QString &name) { defaultPrinter_ = name; }
  // Makes StartJob refuse jobs with EPrinter.
  void SetRefuseJobs(bool refuse) { refuseJobs_ = refuse; }
  // Makes the jobs' Write fail with EPrinter, as a spooler that went away.
  void SetRefuseWrites(bool refuse) { refuseWrites_ = refuse; }
  // Jobs in the order they were started, finished or not.
  const std::vector<TJob> &Jobs() const { return jobs_; }

  // An office laser printer: 600 dpi, Letter, A4, Legal and A5 (4.23 mm
  // margins, A4 default), a 4 x 6 inch index card of no standard size, trays
  // auto/manual/tray-1, two-sided printing.
  static TPrinterAttributes OfficeLaser();

  std::vector<TPrinterEntry> Printers() override;
  QString DefaultPrinter() override { return defaultPrinter_; }
  std::optional<TPrinterAttributes> Attributes(const QString &printer) override;
  std::unique_ptr<TSpoolJob> StartJob(const QString &printer, const TJobTicket &ticket, const QString &format) override;

private:
  class TFakeJob;
  std::vector<std::pair<QString, std::optional<TPrinterAttributes>>> printers_;
  QString defaultPrinter_;
  bool refuseJobs_ = false;
  bool refuseWrites_ = false;
  std::vector<TJob> jobs_;
};
