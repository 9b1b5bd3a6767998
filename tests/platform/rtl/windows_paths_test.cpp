// Windows path mapping against a scratch folder whose names differ in case.
#include "platform/rtl/windows_paths.h"
#include "support/test_support.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Runs path mapping, case-insensitive lookup and the drive map against real files in a scratch
// folder. SetUp creates the files and clears the drive map, which outlives a single fixture and is
// therefore cleared again in TearDown. The tests ask for names in another case or with backslashes
// and expect the spelling on disk. Both/a.txt and Both/A.txt are two files only where the file
// system tells case apart.
class WindowsPaths : public testing::Test {
protected:
  void SetUp() override {
    for (const char *file : {"Pics/Logo.BMP", "Data/Sub/File.txt", "DriveC/Reports/Img.png", "Both/a.txt", "Both/A.txt"})
      Make(file);
    WindowsDriveMap().Clear();
  }
  void TearDown() override { WindowsDriveMap().Clear(); }

  // The parent folders are created first, from everything before the last slash, so that the file
  // can be written.
  void Make(const QString &relative) {
    QString full = dir.File(relative);
    QDir().mkpath(full.left(full.lastIndexOf('/')));
    qlx::test::WriteFile(full, "x");
  }
  QString At(const QString &relative) const { return relative.isEmpty() ? QString() : dir.File(relative); }

  qlx::test::ScratchDir dir;
};

TEST_F(WindowsPaths, MapsDrivesSharesAndRelativePaths) {
  WindowsDriveMap().SetRoot("c", At("DriveC"));
  // Registered with mixed case and a trailing backslash, while the table below asks for
  // \\SERVER\share, so the key must match in spite of both.
  WindowsDriveMap().SetRoot("\\\\Server\\Share\\", At("DriveC"));
  struct Case {
    const char *path;
    const char *base; // relative to the scratch folder
    const char *expected;
  } cases[] = {
      {"pics\\logo.bmp", "", "Pics/Logo.BMP"},
      {"DATA\\sub\\FILE.TXT", "", "Data/Sub/File.txt"},
      {"C:\\reports\\IMG.png", "Pics", "DriveC/Reports/Img.png"},
      {"c:/Reports/Img.png", "Pics", "DriveC/Reports/Img.png"},
      {"\\\\SERVER\\share\\Reports\\img.png", "", "DriveC/Reports/Img.png"},
      {"D:\\Somewhere\\else\\LOGO.bmp", "Pics", "Pics/Logo.BMP"},       // unmapped drive: next to the file
      {"\\\\other\\share\\x\\logo.bmp", "Pics", "Pics/Logo.BMP"},        // unmapped share: the same
      {"C:\\Reports\\logo.bmp", "Pics", "Pics/Logo.BMP"},                // not under the root: next to the file
      {"C:\\nowhere\\missing.txt", "Pics", "DriveC/nowhere/missing.txt"}, // nothing exists: first candidate
      {"D:\\nowhere\\missing.txt", "Pics", "Pics/missing.txt"},
  };
  for (const Case &c : cases) {
    // An empty base stands for the scratch folder itself; At would return an empty path for it.
    QString base = QString(c.base).isEmpty() ? dir.Path() : At(c.base);
    EXPECT_EQ(MapWindowsPath(c.path, base), At(c.expected)) << c.path;
  }
}

TEST_F(WindowsPaths, LocalAbsoluteAndUnbasedPaths) {
  QString upper = dir.Path() + "/PICS/logo.bmp";
  EXPECT_EQ(MapWindowsPath(upper, ""), At("Pics/Logo.BMP"));
  // The folder does not exist, so only the file name is looked up in the base folder.
  EXPECT_EQ(MapWindowsPath("/no/such/folder/Logo.bmp", At("Pics")), At("Pics/Logo.BMP"));
  // Without a base the relative path stays relative and just its separators change.
  EXPECT_EQ(MapWindowsPath("sub\\name.txt", ""), "sub/name.txt");
  EXPECT_EQ(MapWindowsPath("", At("Pics")), "");
}

TEST_F(WindowsPaths, CaseInsensitiveLookupPrefersExactNames) {
  // Both spellings of the file exist, so the exact one must win even though the folder name is in
  // the wrong case.
  EXPECT_EQ(FindFileCaseInsensitive(At("both/a.txt")), At("Both/a.txt"));
  EXPECT_EQ(FindFileCaseInsensitive(At("BOTH/A.txt")), At("Both/A.txt"));
  EXPECT_EQ(FindFileCaseInsensitive(At("data/SUB")), At("Data/Sub"));
  // With a folder missing on the way, the path comes back as it was given.
  EXPECT_EQ(FindFileCaseInsensitive(At("Data/Nope/File.txt")), At("Data/Nope/File.txt"));
}

TEST_F(WindowsPaths, DriveMapKeysIgnoreCaseAndForm) {
  // One entry is set as "e:\", read as "E:" and "e", and removed as "E". After that its root reads
  // as empty.
  WindowsDriveMap().SetRoot("e:\\", "/mnt/e");
  EXPECT_EQ(WindowsDriveMap().Root("E:"), "/mnt/e");
  EXPECT_EQ(WindowsDriveMap().Root("e"), "/mnt/e");
  WindowsDriveMap().RemoveRoot("E");
  EXPECT_EQ(WindowsDriveMap().Root("e:"), "");
}

} // namespace
