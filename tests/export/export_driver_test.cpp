// qx-report --export: a template with sample data prepared and exported in one
// run, each format checked by a reader of its own; options are set by name and
// a name the filter does not publish fails the run.
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using qlx::test::FixturePath;
using qlx::test::HaveTool;
using qlx::test::RunTool;

QStringList OrdersArguments() {
  const QString data = FixturePath("data/orders_changes.xml");
  return {FixturePath("export/orders_list.qx3"), "--data", "Orders=" + data, "--data", "Order Lines=" + data};
}

TEST(ExportDriver, TemplateAndPacketBecomeAPdfWithTheirTexts) {
  if (!HaveTool("pdftotext") || !HaveTool("pdfinfo"))
    GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) are not installed";
  QTemporaryDir dir;
  const QString pdf = dir.filePath("orders.pdf");
  const auto run = RunTool(qlx::test::ReportDriverPath(), OrdersArguments() << "--export" << "pdf" << pdf << "--option"
                                                                << "Title=Orders of May: Žuti čaj" << "--option"
                                                                << "Compressed=False");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto info = RunTool("pdfinfo", {pdf});
  EXPECT_NE(info.out.find("Title:           Orders of May: Žuti čaj"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Pages:           1"), std::string::npos) << info.out;
  const auto text = RunTool("pdftotext", {"-layout", pdf, "-"});
  for (const char *expected : {"Orders — Übersicht ÄÖÜ", "Page 1 of 1", "Kauai Dive Shoppe", "7,320.00", "1.50",
                               "14202.25"})
    EXPECT_NE(text.out.find(expected), std::string::npos) << expected << "\n" << text.out;
}

TEST(ExportDriver, EveryFormatWritesItsFileAndUnknownOptionsFail) {
  QTemporaryDir dir;
  for (const char *format : {"xml", "html", "jpeg", "txt"}) {
    const QString out = dir.filePath(QString("orders.") + format);
    QStringList arguments = OrdersArguments() << "--export" << format << out;
    if (format == std::string("txt"))
      arguments << "--option" << "Borders=True";
    const auto run = RunTool(qlx::test::ReportDriverPath(), arguments);
    EXPECT_EQ(run.exitCode, 0) << format << ": " << run.err;
  }
  EXPECT_FALSE(qlx::test::ReadFile(dir.filePath("orders.xml")).empty());
  EXPECT_NE(qlx::test::ReadFile(dir.filePath("orders.html")).find("Kauai Dive Shoppe"), std::string::npos);
  EXPECT_FALSE(qlx::test::ReadFile(dir.filePath("orders.1.jpg")).empty());
  const std::string text = qlx::test::ReadFile(dir.filePath("orders.txt"));
  EXPECT_NE(text.find("Kauai Dive Shoppe                    |     7,320.00|\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.back(), '\f');

  // A dot-matrix report printed into the file named, with the Epson codes.
  const QString prn = dir.filePath("lines.prn");
  const auto dotMatrix = RunTool(qlx::test::ReportDriverPath(), {FixturePath("report/templates/dot_matrix.qx3"), "--export", "dmp",
                                                     prn, "--option", "EscModel=1"});
  ASSERT_EQ(dotMatrix.exitCode, 0) << dotMatrix.err;
  const std::string bytes = qlx::test::ReadFile(prn);
  EXPECT_EQ(bytes.substr(0, 2), "\x1B@");
  EXPECT_NE(bytes.find("ine 3\r\n ----"), std::string::npos);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 6);
  EXPECT_EQ(bytes.substr(bytes.size() - 5), "--\r\n\f");

  const QString refused = dir.filePath("refused.pdf");
  const auto run = RunTool(qlx::test::ReportDriverPath(), OrdersArguments() << "--export" << "pdf" << refused << "--option"
                                                                << "Bogus=1");
  EXPECT_EQ(run.exitCode, 7);
  EXPECT_NE(run.err.find("has no option \"Bogus\""), std::string::npos) << run.err;
  EXPECT_FALSE(QFileInfo::exists(refused));
}

TEST(ExportDriver, ADialogPageNotAnsweredOkStopsTheRunAndSaysWhy) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath("dialog.pdf");
  const QString templateName = FixturePath("report/templates/dialog_page.qx3");
  const auto stopped = RunTool(qlx::test::ReportDriverPath(), {templateName, "--export", "pdf", pdf});
  EXPECT_EQ(stopped.exitCode, 6);
  EXPECT_NE(stopped.err.find("--dialogs ok"), std::string::npos) << stopped.err;
  EXPECT_FALSE(QFileInfo::exists(pdf));
  const auto answered = RunTool(qlx::test::ReportDriverPath(), {templateName, "--dialogs", "ok", "--export", "pdf", pdf});
  EXPECT_EQ(answered.exitCode, 0) << answered.err;
  EXPECT_TRUE(QFileInfo::exists(pdf));
}

// A target in a folder that does not exist fails every export the same way,
// before anything is written: no folder is made for it and no file is left.
TEST(ExportDriver, EveryFormatRefusesATargetInAFolderThatDoesNotExist) {
  QTemporaryDir dir;
  const QString missing = dir.filePath("missing");
  for (const char *format : {"pdf", "xml", "xlsx", "html", "jpeg", "txt", "dmp"}) {
    const QString out = missing + "/orders." + format;
    const auto run = RunTool(qlx::test::ReportDriverPath(), OrdersArguments() << "--export" << format << out);
    EXPECT_EQ(run.exitCode, 7) << format;
    const std::string message = "Cannot create file \"" + out.toStdString() + "\". No such folder";
    EXPECT_NE(run.err.find(message), std::string::npos) << format << ": " << run.err;
    EXPECT_FALSE(QFileInfo::exists(missing)) << format;
  }
  // The same from a prepared report read from its file.
  const QString prepared = dir.filePath("orders.qp3");
  ASSERT_EQ(RunTool(qlx::test::ReportDriverPath(), OrdersArguments() << "--prepared" << prepared).exitCode, 0);
  const QString out = missing + "/orders.pdf";
  const auto loaded = RunTool(qlx::test::ReportDriverPath(), {"--load-prepared", prepared, "--export", "pdf", out});
  EXPECT_EQ(loaded.exitCode, 7);
  EXPECT_NE(loaded.err.find("Cannot create file \"" + out.toStdString() + "\". No such folder"), std::string::npos)
      << loaded.err;
  QFile::remove(prepared);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A folder or a read-only file of the target's name is refused by every export
// at its start, with one message, even for a user the system would let replace
// it: the file keeps its content and mode, and nothing is written beside it.
TEST(ExportDriver, EveryFormatRefusesAFolderOrAReadOnlyFileAsItsTarget) {
  QTemporaryDir dir;
  const QStringList formats = {"pdf", "xml", "xlsx", "html", "jpeg", "txt", "dmp"};
  for (const QString &format : formats) {
    QDir(dir.path()).mkdir("folder." + format);
    QFile file(dir.filePath("locked." + format));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  }
  const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  const struct {
    const char *prefix, *reason;
  } targets[] = {{"folder.", "Is a folder"}, {"locked.", "Is read-only"}};
  for (const auto &target : targets)
    for (const QString &format : formats) {
      const QString out = dir.filePath(target.prefix + format);
      const auto run = RunTool(qlx::test::ReportDriverPath(), OrdersArguments() << "--export" << format << out);
      EXPECT_EQ(run.exitCode, 7) << out.toStdString();
      const std::string message = "Cannot create file \"" + out.toStdString() + "\". " + target.reason;
      EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
  for (const QString &format : formats) {
    const QString locked = dir.filePath("locked." + format);
    EXPECT_EQ(qlx::test::ReadFile(locked), "kept") << format.toStdString();
    // The mode bits only: the flags of the user running the test vary with who that is.
    const QFile::Permissions userFlags = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    EXPECT_EQ(QFile::permissions(locked) & ~userFlags, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_TRUE(QDir(dir.filePath("folder." + format)).isEmpty()) << format.toStdString();
  }
}

// A file per page never writes the chosen name but "x.1.jpg", "x.2.jpg", ...:
// one of those that cannot be written stops the export before any page is
// written, with the name that failed.
TEST(ExportDriver, AnImagePerPageChecksEveryPageFileBeforeWritingAny) {
  const QString templateName = FixturePath("objects/cross/script_cross.qx3"); // three pages
  const struct {
    const char *blocked, *reason;
    bool folder;
  } cases[] = {{"x.1.jpg", "Is a folder", true}, {"x.3.jpg", "Is read-only", false}};
  for (const auto &blocker : cases) {
    QTemporaryDir dir;
    const QString blocked = dir.filePath(blocker.blocked);
    if (blocker.folder) {
      ASSERT_TRUE(QDir(dir.path()).mkdir(blocker.blocked));
    } else {
      QFile file(blocked);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.close();
      file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    const auto run = RunTool(qlx::test::ReportDriverPath(), {templateName, "--export", "jpeg", dir.filePath("x.jpg")});
    EXPECT_EQ(run.exitCode, 7) << blocker.blocked;
    const std::string message = "Cannot create file \"" + blocked.toStdString() + "\". " + blocker.reason;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{blocker.blocked});
  }
  QTemporaryDir dir;
  const auto run = RunTool(qlx::test::ReportDriverPath(), {templateName, "--export", "jpeg", dir.filePath("x.jpg")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            (QStringList{"x.1.jpg", "x.2.jpg", "x.3.jpg"}));
}

} // namespace
