// Printing through a real CUPS scheduler: a private cupsd in a scratch folder
// with a cups-pdf queue takes a drawn and a raw job, and the PDFs the queue
// writes are checked with pdfinfo. Skips when the scheduler, the cups-pdf
// backend, Ghostscript or root rights are missing; every wait is bounded.
#include "platform/graphics/canvas.h"
#include "platform/printing/cups_back_end.h"
#include "platform/printing/pdf_probe.h"
#include "platform/printing/printer_device.h"
#include "platform/rtl/exceptions.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

using qlx::test::HaveTool;
using qlx::test::RunTool;

const char *const QueueName = "QlxPdfTest";
constexpr int StartTimeoutMs = 15000;
constexpr int ToolTimeoutMs = 30000;
constexpr int OutputTimeoutMs = 90000;

QString FirstExisting(const QStringList &paths) {
  for (const QString &path : paths)
    if (QFileInfo::exists(path))
      return path;
  return QString();
}

// A scheduler of its own, listening on a socket in a scratch folder, so the
// machine's printers and settings are neither used nor changed.
class PrivateCups {
public:
  ~PrivateCups() {
    if (process_.state() != QProcess::NotRunning) {
      process_.terminate();
      if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
      }
    }
  }

  // Starts the scheduler and adds the cups-pdf queue; false with why when that
  // is not possible here.
  bool Start(std::string &why) {
    if (geteuid() != 0)
      return Fail(why, "cupsd and the cups-pdf backend need root rights");
    QString cupsd = FirstExisting({"/usr/sbin/cupsd", "/usr/local/sbin/cupsd"});
    ppd_ = FirstExisting({"/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd", "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd",
                          "/usr/share/cups/model/CUPS-PDF_opt.ppd"});
    if (cupsd.isEmpty() || !HaveTool("lpadmin") || !HaveTool("lpstat"))
      return Fail(why, "the CUPS scheduler is not installed (package cups)");
    if (!QFileInfo::exists("/usr/lib/cups/backend/cups-pdf") || ppd_.isEmpty())
      return Fail(why, "the cups-pdf queue driver is not installed (package printer-driver-cups-pdf)");
    if (!HaveTool("gs") || !HaveTool("pdfinfo"))
      return Fail(why, "Ghostscript or pdfinfo is missing");
    group *lp = getgrnam("lp");
    if (!lp)
      return Fail(why, "there is no lp group for the scheduler's filters");
    if (!folder_.isValid())
      return Fail(why, "no scratch folder for the scheduler");
    if (!Prepare(lp->gr_gid))
      return Fail(why, "the scheduler's folders cannot be prepared");
    QStringList arguments = {"-f", "-c", Path("cupsd.conf"), "-s", Path("cups-files.conf")};
    QString program = cupsd;
    if (HaveTool("timeout")) {
      // The scheduler ends by itself should this process die before it stops it.
      arguments.prepend(cupsd);
      arguments.prepend("600");
      program = "timeout";
    }
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(program, arguments);
    if (!process_.waitForStarted(StartTimeoutMs))
      return Fail(why, "cupsd did not start");
    if (!WaitUntilRunning())
      return Fail(why, "cupsd did not come up: " + ErrorLogTail());
    qlx::test::ToolResult added =
        Tool("lpadmin", {"-p", QueueName, "-E", "-v", "cups-pdf:/", "-P", ppd_});
    if (added.exitCode != 0)
      return Fail(why, "lpadmin could not add the cups-pdf queue: " + added.err);
    Tool("lpadmin", {"-d", QueueName});
    return true;
  }

  QString Socket() const { return Path("cups.sock"); }
  std::string ErrorLogTail() const {
    QFile log(Path("log/error_log"));
    if (!log.open(QIODevice::ReadOnly))
      return "(no error log)";
    QByteArray text = log.readAll();
    return text.right(3000).toStdString();
  }

private:
  static bool Fail(std::string &why, const std::string &reason) {
    why = reason;
    return false;
  }

  QString Path(const QString &relative) const { return folder_.path() + "/" + relative; }

  qlx::test::ToolResult Tool(const QString &program, QStringList arguments) const {
    arguments.prepend(Socket());
    arguments.prepend("-h");
    return RunTool(program, arguments, {}, ToolTimeoutMs);
  }

  bool Prepare(gid_t lpGroup) {
    QDir root(folder_.path());
    for (const char *sub : {"spool/tmp", "cache", "state", "log", "ppd"})
      if (!root.mkpath(sub))
        return false;
    // Filters run as lp: they must reach the spool folder and the ppd.
    QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    for (const char *sub : {"spool", "spool/tmp", "cache", "state", "ppd"})
      if (chown(Path(sub).toLocal8Bit().constData(), 0, lpGroup) != 0)
        return false;
    chmod(Path("spool").toLocal8Bit().constData(), 0710);
    chmod(Path("spool/tmp").toLocal8Bit().constData(), 01770);
    chmod(Path("cache").toLocal8Bit().constData(), 0770);
    chmod(Path("state").toLocal8Bit().constData(), 0755);
    chmod(Path("ppd").toLocal8Bit().constData(), 0755);
    QString files = QString("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\n"
                            "StateDir %1/state\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                            "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\nPageLog %1/log/page_log\n")
                        .arg(folder_.path());
    QString config = QString("Listen %1\nBrowsing No\nLogLevel info\nDefaultAuthType None\nWebInterface No\n"
                             "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                             "<Location /admin>\nOrder allow,deny\nAllow all\n</Location>\n"
                             "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n")
                         .arg(Socket());
    qlx::test::WriteFile(Path("cups-files.conf"), files.toStdString());
    qlx::test::WriteFile(Path("cupsd.conf"), config.toStdString());
    return true;
  }

  bool WaitUntilRunning() const {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < StartTimeoutMs) {
      if (process_.state() == QProcess::NotRunning)
        return false;
      if (QFileInfo::exists(Socket()) && Tool("lpstat", {"-r"}).exitCode == 0)
        return true;
      QThread::msleep(100);
    }
    return false;
  }

  QTemporaryDir folder_{QDir::tempPath() + "/qlx-cups-XXXXXX"};
  QString ppd_;
  QProcess process_;
};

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
    cups_ = new PrivateCups;
    if (!cups_->Start(why_)) {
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

  static inline PrivateCups *cups_ = nullptr;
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
