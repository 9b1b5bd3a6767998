// Memory and file streams, exact reads, and the write-then-rename file writer.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/temp_files.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

// Checks how streams move their position, size and contents, then how files are replaced and
// created on disk. Position carries over from one call to the next, so the order of the steps
// within a test matters. Writers sit in their own blocks so that they are destroyed before the
// result is read back.
TEST(Streams, MemoryStreamReadWriteSeek) {
  TMemoryStream s;
  s.WriteString("hello");
  EXPECT_EQ(s.Size(), 5);
  s.SetPosition(8); // past the end: a write fills the gap with zeros
  s.WriteString("x");
  EXPECT_EQ(s.Size(), 9);
  EXPECT_EQ(s.Bytes()[6], '\0');
  // Four back from the end of nine bytes is position 5, so asking for 8 bytes yields 4. That
  // leaves the stream at its end, where ReadBuffer raises rather than return short.
  s.Seek(-4, soEnd);
  char buffer[8];
  EXPECT_EQ(s.Read(buffer, 8), 4);
  EXPECT_THROW(s.ReadBuffer(buffer, 1), EReadError);
  // The position stood at 9 and is pulled back to the new end.
  s.SetSize(2);
  EXPECT_EQ(s.Position(), 2);
}

TEST(Streams, CopyFromZeroCopiesWholeSource) {
  TMemoryStream source("abcdef");
  source.SetPosition(3);
  TMemoryStream target;
  // The source stood at 3, so without a rewind only def would be copied.
  EXPECT_EQ(target.CopyFrom(source, 0), 6);
  EXPECT_EQ(target.Bytes(), "abcdef");
}

TEST(Streams, FileStreamRoundTripAndErrorsNameTheFile) {
  qlx::test::ScratchDir dir;
  QString name = dir.File("a.bin");
  {
    TFileStream out(name, fmCreate);
    out.WriteString("0123456789");
    out.SetSize(4);
  }
  TFileStream in(name, fmOpenRead | fmShareDenyWrite);
  EXPECT_EQ(in.Size(), 4);
  EXPECT_EQ(in.ReadRemaining(), "0123");
  try {
    TFileStream missing(dir.File("none"), fmOpenRead);
    FAIL();
  } catch (const EFOpenError &e) {
    EXPECT_TRUE(e.Message().contains("none"));
  }
}

TEST(Streams, SafeWriterKeepsTargetUntilCommit) {
  qlx::test::ScratchDir dir;
  QString name = dir.File("t.qx3");
  WriteFileBytesSafely(name, "old");
  {
    TSafeFileWriter writer(name);
    writer.Stream().WriteString("partial");
    // no Commit: as if the writer failed half-way
  }
  EXPECT_EQ(ReadFileBytes(name), "old");
  // Hidden files are counted too, so a working file left behind by the abandoned writer would make
  // this 2.
  EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  WriteFileBytesSafely(name, "new");
  EXPECT_EQ(ReadFileBytes(name), "new");
}

TEST(TempFiles, CreatedInFolderWithPrefixOrInSystemFolder) {
  qlx::test::ScratchDir dir;
  QString name = CreateTempFile(dir.Path(), "qx");
  EXPECT_TRUE(QFileInfo(name).exists());
  EXPECT_TRUE(QFileInfo(name).fileName().startsWith("qx"));
  EXPECT_EQ(QFileInfo(name).absolutePath(), dir.Path());
  QString fallback = CreateTempFile(dir.File("missing-folder"), "qx");
  EXPECT_EQ(QFileInfo(fallback).absolutePath(), TempFolderPath());
  // The fallback file lies outside the scratch folder, so the test removes it itself.
  QFile::remove(fallback);
}
