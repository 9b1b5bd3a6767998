// Raw jobs on the shared list's current printer.
#include "export/raw_print.h"

#include "report/objects/printers.h"

namespace {

constexpr qsizetype BlockSize = 1024;

// The printer names its raw job by its port; the port is given back afterwards.
class TPortName {
public:
  TPortName(TqlxCustomPrinter &printer, const QString &name) : printer_(printer), saved_(printer.PortName()) {
    printer_.SetPortName(name);
  }
  ~TPortName() { printer_.SetPortName(saved_); }
  TPortName(const TPortName &) = delete;
  TPortName &operator=(const TPortName &) = delete;

private:
  TqlxCustomPrinter &printer_;
  QString saved_;
};

} // namespace

void PrintRawBytes(const QByteArray &bytes, const QString &jobName, int copies) {
  TqlxCustomPrinter *printer = SharedPrinters().Current();
  if (!printer)
    return;
  TPortName port(*printer, jobName);
  for (int copy = 0; copy < copies; ++copy) {
    printer->StartRawJob();
    for (qsizetype offset = 0; offset < bytes.size(); offset += BlockSize) {
      const QByteArray block = bytes.mid(offset, BlockSize);
      printer->WriteRaw(AnsiString(block.constData(), std::size_t(block.size())));
    }
    printer->EndRawJob();
  }
}
