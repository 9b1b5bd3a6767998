// Printing through a real CUPS scheduler: a private cupsd in a scratch folder
// with a cups-pdf queue takes a drawn and a raw job, and the PDFs the queue
// writes are checked with pdfinfo. Skips when the scheduler, the cups-pdf
// backend, Ghostscript or root rights are missing; every wait is bounded.
#include "platform/graphics/canvas.h"
#include "platform/printing/cups_back_end.h"
#include "platform/printing/pdf_probe.h"
#include "platform/printing/printer_device.h"
#include "platform/rtl/exceptions.h"
#include "support/private_cups.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

using qlx::test::HaveTool;

const char *const QueueName = "QlxPdfTest";
constexpr int OutputTimeoutMs = 90000;

QString FirstExisting(const QStringList &paths) {
  for (const QString &path : paths)
    if (QFileInfo::exists(path))
      return path;
  return QString();
}

// The private scheduler with a cups-pdf queue; false with why when the
// queue's driver, Ghostscript or pdfinfo are missing.
bool StartPdfQueue(qlx::test::PrivateCups &cups, std::string &why) {
  const QString ppd = FirstExisting({"/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd",
                                     "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd",
                                     "/usr/share/cups/model/CUPS-PDF_opt.ppd"});
  if (!QFileInfo::exists("/usr/lib/cups/backend/cups-pdf") || ppd.isEmpty()) {
    why = "the cups-pdf queue driver is not installed (package printer-driver-cups-pdf)";
    return false;
  }
  if (!HaveTool("gs") || !HaveTool("pdfinfo")) {
    why = "Ghostscript or pdfinfo is missing";
    return false;
  }
  return cups.Start(why) && cups.AddQueue(QueueName, {"-v", "cups-pdf:/", "-P", ppd}, why);
}

// The folder cups-pdf writes the current user's PDFs into ("Out ${HOME}/PDF").
QString PdfOutputFolder() {
  passwd *user = getpwuid(geteuid());
  return QString::fromLocal8Bit(user ? user->pw_dir : "/root") + "/PDF";
}

// Waits for the PDF of job id whose title starts with title; empty on timeout.
QString WaitForOutput(const QString &title, int id) {
  QElapsedTimer timer;
  timer.start();
  QString suffix = QString("job_%1.pdf").arg(id);
  while (timer.elapsed() < OutputTimeoutMs) {
    QDir folder(PdfOutputFolder());
    for (const QString &name : folder.entryList({title + "*" + suffix}, QDir::Files)) {
      QString path = folder.filePath(name);
      std::string why;
      // cups-pdf writes the file in steps: it is done when pdfinfo reads it.
      if (qlx::test::ProbePdf(path, why))
        return path;
    }
    QThread::msleep(200);
  }
  return QString();
}

class CupsIntegrationTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    cups_ = new qlx::test::PrivateCups;
    if (!StartPdfQueue(*cups_, why_)) {
      delete cups_;
      cups_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete cups_;
    cups_ = nullptr;
  }
  void SetUp() override {
    if (!cups_)
      GTEST_SKIP() << "No local CUPS queue for printing: " << why_;
    title_ = QString("qlx-cups-%1-%2").arg(getpid()).arg(QDateTime::currentMSecsSinceEpoch());
  }
  void TearDown() override {
    for (const QString &file : outputs_)
      QFile::remove(file);
  }

  // The pages of the PDF the queue wrote for job id; no value (and a failure)
  // when it wrote none in time.
  std::optional<qlx::test::PdfPages> OutputPages(int id) {
    QString file = WaitForOutput(title_, id);
    if (file.isEmpty()) {
      ADD_FAILURE() << "the queue wrote no PDF for job " << id << " into " << PdfOutputFolder().toStdString()
                    << "; scheduler log:\n"
                    << cups_->ErrorLogTail();
      return std::nullopt;
    }
    outputs_ << file;
    std::string why;
    auto pages = qlx::test::ProbePdf(file, why);
    if (!pages)
      ADD_FAILURE() << why;
    return pages;
  }

  static inline qlx::test::PrivateCups *cups_ = nullptr;
  static inline std::string why_;
  QString title_;
  QStringList outputs_;
};

TEST_F(CupsIntegrationTest, TheQueueIsListedWithItsMediaAndResolution) {
  auto spooler = std::make_shared<TCupsBackEnd>(cups_->Socket());
  std::vector<TPrinterEntry> printers = spooler->Printers();
  ASSERT_EQ(printers.size(), 1u);
  EXPECT_EQ(printers[0].name, QueueName);
  EXPECT_TRUE(printers[0].isDefault);
  EXPECT_EQ(spooler->DefaultPrinter(), QueueName);
  EXPECT_FALSE(spooler->Attributes("NoSuchQueue"));

  TPrinterDevice device(spooler, QueueName);
  ASSERT_TRUE(device.Open());
  TDeviceMetrics metrics = device.Metrics(device.DefaultMode());
  EXPECT_GT(metrics.dpiX, 0);
  EXPECT_EQ(metrics.dpiX, metrics.dpiY);
  std::vector<int> numbers;
  for (const TDevicePaper &paper : device.Papers())
    numbers.push_back(paper.number);
  for (int standard : {DMPAPER_LETTER, DMPAPER_A4, 5, 8, 11})
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), standard), numbers.end()) << "paper " << standard;
  // The queue's driver defaults to A4, whose sizes it lists only as borderless.
  EXPECT_EQ(device.DefaultMode().paperSize, DMPAPER_A4);
  EXPECT_EQ(device.Ticket(title_, device.DefaultMode()).media.toStdString(), "iso_a4_210x297mm");
}

TEST_F(CupsIntegrationTest, ADrawnDocumentComesOutAsAPdfOfItsPages) {
  auto spooler = std::make_shared<TCupsBackEnd>(cups_->Socket());
  TPrinterDevice device(spooler, QueueName);
  ASSERT_TRUE(device.Open());
  TDeviceMode mode = device.DefaultMode();
  mode.paperSize = DMPAPER_A4;
  mode.orientation = DMORIENT_PORTRAIT;
  device.StartDocument(title_, QString(), mode);
  for (int page = 1; page <= 3; ++page) {
    TCanvas canvas(device.StartPage());
    canvas.Rectangle(0, 0, 300, 300);
    canvas.TextOut(100, 400, QString("Page %1").arg(page));
    device.EndPage();
  }
  int id = device.EndDocument();
  ASSERT_GT(id, 0);
  auto pages = OutputPages(id);
  ASSERT_TRUE(pages);
  EXPECT_EQ(pages->count, 3);
  ASSERT_FALSE(pages->sizes.empty());
  EXPECT_EQ(pages->sizes[0], std::make_pair(595, 842));
}

TEST_F(CupsIntegrationTest, RawBytesReachThePrinterUnfiltered) {
  auto spooler = std::make_shared<TCupsBackEnd>(cups_->Socket());
  TPrinterDevice device(spooler, QueueName);
  // The queue's printer speaks PostScript: raw bytes in that language print
  // as they are.
  device.StartRawDocument(title_);
  device.WriteRaw("%!PS-Adobe-3.0\n%%Title: " + title_.toLatin1() + "\n%%Pages: 2\n%%EndComments\n");
  device.WriteRaw("/Helvetica findfont 12 scalefont setfont\n72 720 moveto (one) show showpage\n");
  device.WriteRaw("72 720 moveto (two) show showpage\n");
  int id = device.EndRawDocument();
  ASSERT_GT(id, 0);
  auto pages = OutputPages(id);
  ASSERT_TRUE(pages);
  EXPECT_EQ(pages->count, 2);
}

TEST(CupsBackEnd, AnUnreachableSchedulerHasNoPrinters) {
  qlx::test::ScratchDir scratch;
  TCupsBackEnd spooler(scratch.File("no-such.sock"));
  EXPECT_TRUE(spooler.Printers().empty());
  EXPECT_EQ(spooler.DefaultPrinter(), "");
  EXPECT_FALSE(spooler.Attributes("Anything"));
  EXPECT_THROW(spooler.StartJob("Anything", TJobTicket(), FormatPdf), EPrinter);
}

} // namespace
