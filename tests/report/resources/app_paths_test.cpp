// Executable paths and "qx" temporary files, also in folders with long paths.
#include "report/resources/app_paths.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(AppPaths, ExecutableNameAndFolder) {
  QString exe = AppFileName();
  EXPECT_TRUE(QFileInfo(exe).isFile()) << exe.toStdString();
  EXPECT_TRUE(exe.contains("report_tests"));
  EXPECT_TRUE(GetAppPath().endsWith('/'));
  // Concatenation works without adding a separator because the folder is returned with its
  // trailing slash.
  EXPECT_EQ(GetAppPath() + QFileInfo(exe).fileName(), exe);
}

TEST(AppPaths, TempFilesAreCreatedWithPrefixInTheRightFolder) {
  qlx::test::ScratchDir dir;
  // Deeper than the 260 characters a fixed buffer would hold.
  QString deep = dir.Path();
  // Each step adds 26 characters, so the loop stops at the first length of 400 or more.
  while (deep.size() < 400)
    deep += "/a_rather_long_folder_name";
  ASSERT_TRUE(QDir().mkpath(deep));

  // The files are created while this array is initialised, so the deep folder has to exist before
  // it. An empty folder name means the temporary folder, and a trailing slash makes no difference.
  struct Case {
    QString file;
    QString folder;
  } cases[] = {{GetTempFile(), TempFolderPath()},
               {GetTempFileIn(""), TempFolderPath()},
               {GetTempFileIn(dir.Path()), dir.Path()},
               {GetTempFileIn(dir.Path() + "/"), dir.Path()},
               {GetTempFileIn(deep), deep}};
  for (const Case &c : cases) {
    QFileInfo info(c.file);
    EXPECT_TRUE(info.isFile()) << c.file.toStdString();
    EXPECT_TRUE(info.fileName().startsWith("qx")) << c.file.toStdString();
    EXPECT_EQ(info.absolutePath(), QFileInfo(c.folder).absoluteFilePath()) << c.file.toStdString();
  }
  // Two calls for the same folder must give different names, since the first file already exists
  // when the second is made.
  EXPECT_NE(GetTempFileIn(dir.Path()), GetTempFileIn(dir.Path()));
  // These two lie in the shared temporary folder, outside the scratch folder, so they are removed
  // by hand.
  QFile::remove(cases[0].file);
  QFile::remove(cases[1].file);
}
