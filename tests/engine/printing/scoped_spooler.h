// The shared printer list made from a stand-in spooler for the life of the guard.
#pragma once

#include "platform/printing/fake_printer_back_end.h"
#include "report/objects/printers.h"

#include <memory>

namespace qlx::test {

class TScopedSpooler {
public:
  explicit TScopedSpooler(bool withPrinter) : spooler(std::make_shared<TFakePrinterBackEnd>()) {
    if (withPrinter)
      spooler->AddPrinter("Office", TFakePrinterBackEnd::OfficeLaser());
    qlx::report::SetSharedPrinterBackEnd(spooler);
  }
  ~TScopedSpooler() { qlx::report::FreeSharedPrinters(); }
  TScopedSpooler(const TScopedSpooler &) = delete;
  TScopedSpooler &operator=(const TScopedSpooler &) = delete;
  // Adds a printer after the first and lists the printers again.
  void AddPrinter(const QString &name, const TPrinterAttributes &attributes) {
    spooler->AddPrinter(name, attributes);
    qlx::report::SetSharedPrinterBackEnd(spooler);
  }

  std::shared_ptr<TFakePrinterBackEnd> spooler;
};

} // namespace qlx::test
