// The text export printed through a real CUPS scheduler: a private cupsd with
// a raw queue whose socket backend delivers to the test takes the export's
// job, which must hold the freshly built initialisation string and the text,
// exactly once. Skips where the scheduler cannot run here; every wait is
// bounded.
#include "export/text/txt_export.h"

#include "platform/printing/cups_back_end.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "report/objects/printers.h"
#include "report/objects/report_page.h"
#include "support/private_cups.h"

#include <QElapsedTimer>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int OutputTimeoutMs = 30000;

// A printer on a local TCP port, as the socket backend reaches it.
class LocalPrinterPort {
public:
  LocalPrinterPort() {
    socket_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        listen(socket_, 1) != 0 || getsockname(socket_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~LocalPrinterPort() {
    if (socket_ >= 0)
      close(socket_);
  }
  LocalPrinterPort(const LocalPrinterPort &) = delete;
  LocalPrinterPort &operator=(const LocalPrinterPort &) = delete;

  int Port() const { return port_; }

  // Everything sent over the first connection until it closes; what arrived
  // by the timeout otherwise.
  QByteArray Receive() const {
    QElapsedTimer timer;
    timer.start();
    pollfd waiting{socket_, POLLIN, 0};
    if (poll(&waiting, 1, OutputTimeoutMs) != 1)
      return {};
    const int connection = accept(socket_, nullptr, nullptr);
    QByteArray bytes;
    char buffer[4096];
    while (connection >= 0 && timer.elapsed() < OutputTimeoutMs) {
      pollfd reading{connection, POLLIN, 0};
      if (poll(&reading, 1, 500) != 1)
        continue;
      const ssize_t count = read(connection, buffer, sizeof buffer);
      if (count <= 0)
        break;
      bytes.append(buffer, count);
    }
    if (connection >= 0)
      close(connection);
    return bytes;
  }

private:
  int socket_ = -1;
  int port_ = 0;
};

TEST(TXTExportCups, ARawQueueGetsTheInitStringAndTheTextOnce) {
  qlx::test::PrivateCups cups;
  std::string why;
  if (!cups.Start(why))
    GTEST_SKIP() << "No local CUPS queue for printing: " << why;
  // The printer: a raw queue whose socket backend sends the job to this test.
  LocalPrinterPort printer;
  ASSERT_NE(printer.Port(), 0);
  const QString device = QString("socket://127.0.0.1:%1").arg(printer.Port());
  if (!cups.AddQueue("QlxRaw", {"-v", device}, why))
    GTEST_SKIP() << "No raw queue: " << why;
  struct Restore {
    ~Restore() { qlx::report::FreeSharedPrinters(); }
  } restore;
  qlx::report::SetSharedPrinterBackEnd(std::make_shared<TCupsBackEnd>(cups.Socket()));
  ASSERT_TRUE(SharedPrinters().HasRealPrinters());

  TqlxReport report;
  TqlxReportPage page(nullptr);
  auto *memo = new TqlxMemoView(&page);
  memo->SetParent(&page);
  memo->SetBounds(0, 0, 140, 16);
  memo->SetText("Raw text line");
  TqlxTXTExport filter(TqlxCustomExportFilter::Unregistered{});
  filter.SetReport(&report);
  filter.SetFileName(cups.Path("export.txt"));
  filter.SetPrintAfter(true);
  filter.SetPrinterDialog(false);
  filter.SetInitString("stale");
  filter.PrinterTypes().Select(1);
  filter.PrinterTypes().SetEnabled(0, true); // Reset
  ASSERT_TRUE(filter.BeginExport());
  filter.BeginPage(&page, 0);
  filter.ExportView(memo);
  filter.EndPage(&page, 0);
  filter.EndExport();

  const QByteArray expected = filter.InitString().toLatin1() + "Raw text line\r\n\f";
  ASSERT_TRUE(expected.startsWith("\x1B@\x12")) << expected.toHex().toStdString();
  const QByteArray printed = printer.Receive();
  EXPECT_EQ(printed.toHex().toStdString(), expected.toHex().toStdString()) << cups.ErrorLogTail();
  EXPECT_EQ(qlx::test::ReadFile(filter.FileName()), "staleRaw text line\r\n\f"); // the file stays as written
}

} // namespace
