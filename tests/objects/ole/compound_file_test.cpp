// The compound-file reader against olefile on a file LibreOffice writes: a
// small Word document, whose streams all lie in the mini stream.
#include "objects/ole/compound_file.h"

#include "support/libreoffice.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <string>
#include <vector>

TEST(CompoundFile, SmallStreamsReadFromTheMiniStreamAsOlefileReadsThem) {
  // The system interpreter is tried first, because a python3 found on the path may be another
  // installation that lacks the olefile package.
  const QString python = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  if (!qlx::test::HaveTool("soffice") || !qlx::test::HaveTool(python))
    GTEST_SKIP() << "LibreOffice or Python is not installed";
  qlx::test::ScratchDir dir;
  qlx::test::WriteFile(dir.File("small.html"), "<html><body><p>Small <b>document</b></p></body></html>");
  qlx::test::ConvertWithLibreOffice({dir.File("small.html")}, "doc:MS Word 97", dir.Path());
  const auto listing = qlx::test::RunTool(
      python, {"-c",
               "import olefile,sys,hashlib\n"
               "f=olefile.OleFileIO(sys.argv[1])\n"
               "lines=[' '.join([repr(p[0]), str(f.get_size(p[0])), hashlib.md5(f.openstream(p[0]).read()).hexdigest()])\n"
               "       for p in f.listdir() if len(p)==1]\n"
               "print('\\n'.join(sorted(lines)))\n",
               dir.File("small.doc")});
  // A missing module ends the script with a traceback and a non-zero exit code, so this check must
  // stand before the assertion on the exit code. Otherwise a machine without olefile would fail
  // here instead of skipping.
  if (listing.err.find("No module named") != std::string::npos)
    GTEST_SKIP() << "python3-olefile is not installed";
  ASSERT_EQ(listing.exitCode, 0) << listing.err;

  QFile file(dir.File("small.doc"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  qlx::ole::TCompoundFile compound;
  QString error;
  ASSERT_TRUE(compound.Open(file.readAll(), error)) << error.toStdString();
  std::vector<std::string> ours;
  int small = 0;
  for (const QString &name : compound.StreamNames()) {
    const std::optional<QByteArray> bytes = compound.ReadStream(name, error);
    ASSERT_TRUE(bytes) << name.toStdString() << ": " << error.toStdString();
    // Streams shorter than 4096 bytes lie in the mini stream. Counting them proves below that the
    // path under test was taken at all.
    small += bytes->size() < 4096;
    QString quoted;
    // Python's repr writes a control character as a backslash, an x and two lower-case hex digits,
    // so U+0005 becomes \x05. The names must be spelled the same way here for the lines to compare
    // equal.
    for (QChar c : name)
      quoted += c.unicode() < 0x20 ? QString("\\x%1").arg(c.unicode(), 2, 16, QChar('0')) : QString(c);
    ours.push_back("'" + quoted.toStdString() + "' " + std::to_string(bytes->size()) + " " +
                   QCryptographicHash::hash(*bytes, QCryptographicHash::Md5).toHex().toStdString());
  }
  EXPECT_GE(small, 3) << "streams from the mini stream";
  // Both sides sort their finished lines, so the order in which a reader lists the directory does
  // not matter. The line break after the last line matches the one that print adds.
  std::sort(ours.begin(), ours.end());
  std::string joined;
  for (const std::string &line : ours)
    joined += line + "\n";
  EXPECT_EQ(joined, listing.out);
}
