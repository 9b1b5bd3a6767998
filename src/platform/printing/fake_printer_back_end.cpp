// The in-memory spooler of tests.
#include "platform/printing/fake_printer_back_end.h"

#include "platform/rtl/exceptions.h"

// Keeps printers and jobs in memory so that printing code can run without a spooler. StartJob
// appends a record to jobs_ and hands out a TFakeJob, which writes into that record through the
// back end, so the back end must outlive its jobs. The record stays in jobs_ when the handle is
// destroyed, and a job dropped before Finish is recognised by its finished flag still being false.
class TFakePrinterBackEnd::TFakeJob : public TSpoolJob {
public:
  TFakeJob(TFakePrinterBackEnd &owner, size_t index) : owner_(owner), index_(index) {}
  void Write(const QByteArray &bytes) override {
    // Checked on each write, so a test can start a job normally and make it fail halfway; bytes
    // taken earlier stay in the record.
    if (owner_.refuseWrites_)
      throw EPrinter(QStringLiteral("The spooler does not take the bytes of job %1").arg(owner_.jobs_[index_].id));
    owner_.jobs_[index_].data += bytes;
  }
  int Finish() override {
    owner_.jobs_[index_].finished = true;
    return owner_.jobs_[index_].id;
  }

private:
  TFakePrinterBackEnd &owner_;
  // An index rather than a pointer, because starting another job can make jobs_ reallocate and
  // move its records.
  size_t index_;
};

void TFakePrinterBackEnd::AddPrinter(const QString &name, std::optional<TPrinterAttributes> attributes) {
  printers_.emplace_back(name, std::move(attributes));
}

std::vector<TPrinterEntry> TFakePrinterBackEnd::Printers() {
  std::vector<TPrinterEntry> entries;
  for (const auto &[name, attributes] : printers_)
    entries.push_back({name, name == defaultPrinter_});
  return entries;
}

// No value has two causes here: the name is unknown, or the printer was added without attributes.
std::optional<TPrinterAttributes> TFakePrinterBackEnd::Attributes(const QString &printer) {
  for (const auto &[name, attributes] : printers_)
    if (name == printer)
      return attributes;
  return std::nullopt;
}

std::unique_ptr<TSpoolJob> TFakePrinterBackEnd::StartJob(const QString &printer, const TJobTicket &ticket,
                                                         const QString &format) {
  // Refusing comes before the record is made, so a refused job leaves no entry in Jobs().
  if (refuseJobs_)
    throw EPrinter(QStringLiteral("Printer \"%1\" does not accept jobs").arg(printer));
  TJob job;
  job.printer = printer;
  job.ticket = ticket;
  job.format = format;
  // Numbers start at 1, one above the index: the third job has index 2 and number 3.
  job.id = int(jobs_.size()) + 1;
  jobs_.push_back(job);
  return std::make_unique<TFakeJob>(*this, jobs_.size() - 1);
}

TPrinterAttributes TFakePrinterBackEnd::OfficeLaser() {
  // 2540 / 6 is 423.3 hundredths of a millimetre, cut to a whole number.
  constexpr int margin = 423; // a sixth of an inch
  auto medium = [](const char *name, const char *display, int width, int length) {
    return TMediaInfo{QString::fromLatin1(name), QString::fromLatin1(display), width, length,
                      margin,                    margin,                       margin, margin};
  };
  TPrinterAttributes attributes;
  attributes.dpiX = attributes.dpiY = 600;
  // NumberMedia turns this list into 1, 9, 5, 11 and, for the index card, 257.
  attributes.media = {medium("na_letter_8.5x11in", "US Letter", 21590, 27940),
                      medium("iso_a4_210x297mm", "A4", 21000, 29700),
                      medium("na_legal_8.5x14in", "US Legal", 21590, 35560),
                      medium("iso_a5_148x210mm", "A5", 14800, 21000),
                      medium("na_index-4x6_4x6in", "Index Card 4x6", 10160, 15240)};
  attributes.defaultMedia = QStringLiteral("iso_a4_210x297mm");
  attributes.trays = {{QStringLiteral("auto"), QStringLiteral("Automatic")},
                      {QStringLiteral("manual"), QStringLiteral("Manual Feed")},
                      {QStringLiteral("tray-1"), QStringLiteral("Tray 1")}};
  attributes.defaultTray = QStringLiteral("auto");
  attributes.sides = {QString::fromLatin1(SidesOneSided), QString::fromLatin1(SidesLongEdge),
                      QString::fromLatin1(SidesShortEdge)};
  attributes.defaultSides = QString::fromLatin1(SidesOneSided);
  return attributes;
}
