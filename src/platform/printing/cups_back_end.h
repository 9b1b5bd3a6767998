// The system's spooler through CUPS: destinations, their media, trays, sides and
// resolution from the printer's IPP attributes, and jobs streamed to the queue.
// Every request runs on its own connection with a connect and a read timeout,
// so an unreachable scheduler answers "no printers" instead of hanging. libcups
// is opened by the first request; without it there are no printers either, and
// starting a job raises EPrinter saying the library is missing.
#pragma once

#include "platform/printing/printer_back_end.h"

class TCupsBackEnd : public TPrinterBackEnd {
public:
  // server: a host name or the path of the scheduler's socket; empty for the
  // user's configured scheduler.
  explicit TCupsBackEnd(QString server = QString());

  const QString &Server() const { return server_; }

  std::vector<TPrinterEntry> Printers() override;
  QString DefaultPrinter() override;
  std::optional<TPrinterAttributes> Attributes(const QString &printer) override;
  std::unique_ptr<TSpoolJob> StartJob(const QString &printer, const TJobTicket &ticket, const QString &format) override;

private:
  QString server_;
};
