// Ini files: typed reads of stored text, writes as they land in the file, case
// rules, kept comments, code pages, rejected values and failed writes.
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"
#include "support/resource_bounds.h"
#include "support/test_support.h"

#include <QFileInfo>
#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace {

using qlx::test::ReadFile;
using qlx::test::WriteFile;

// Runs TIniFile and TMemIniFile against real files in a scratch directory. Most tests put raw
// bytes on disk with WriteFile, read or change them through an ini object, then compare the file
// byte for byte through ReadFile, so line ends, order and spacing are part of what is checked. A
// TIniFile write shows in the file at once, while a TMemIniFile keeps its changes in memory until
// UpdateFile. The format settings are global, so they are saved before each test and put back
// after it.
class IniFiles : public testing::Test {
protected:
  void SetUp() override {
    saved_ = FormatSettings();
    // Float and date texts are read and written by these settings: 2.5 and 3/15/2024 parse, 2,5
    // and 15.3.2024 do not. Settings left behind by other code would change those results.
    FormatSettings() = DefaultFormatSettings();
  }
  void TearDown() override { FormatSettings() = saved_; }

  qlx::test::ScratchDir dir;
  // Must stay below dir, because members are initialised in the order of declaration and this one
  // calls dir.File.
  QString file = dir.File("test.ini");

private:
  TFormatSettings saved_;
};

TEST_F(IniFiles, TypedReadsOfStoredText) {
  WriteFile(file, "[S]\r\n"
                  "int=42\r\nneg= -7 \r\nhex=0x1F\r\ndollar=$10\r\nbadint=12a\r\nempty=\r\n"
                  "one=1\r\nzero=0\r\ntwo=2\r\nyes=yes\r\n"
                  "float=2.5\r\nbadfloat=2,5\r\ndate=3/15/2024\r\nbaddate=15.3.2024\r\n"
                  "quoted=\"a b\"\r\n");
  TIniFile ini(file);
  using Check = std::function<void()>;
  // The checks capture ini by reference and run only in the loop below, where the name of each
  // goes into the trace, so a failure tells which case broke.
  const std::vector<std::pair<const char *, Check>> checks = {
      {"int", [&] { EXPECT_EQ(ini.ReadInteger("S", "int", 0), 42); }},
      {"neg", [&] { EXPECT_EQ(ini.ReadInteger("S", "neg", 0), -7); }},
      {"hex", [&] { EXPECT_EQ(ini.ReadInteger("S", "hex", 0), 31); }},
      {"dollar", [&] { EXPECT_EQ(ini.ReadInteger("S", "dollar", 0), 16); }},
      {"badint", [&] { EXPECT_EQ(ini.ReadInteger("S", "badint", 5), 5); }},
      {"empty", [&] { EXPECT_EQ(ini.ReadInteger("S", "empty", 5), 5); }},
      {"missing", [&] { EXPECT_EQ(ini.ReadInteger("S", "none", 5), 5); }},
      {"bools", [&] {
         EXPECT_TRUE(ini.ReadBool("S", "one", false));
         EXPECT_FALSE(ini.ReadBool("S", "zero", true));
         // Other numbers than 1 count as true too.
         EXPECT_TRUE(ini.ReadBool("S", "two", false));
         // The text yes is not a number, so the default comes back; asking with both defaults
         // tells this apart from a fixed answer.
         EXPECT_TRUE(ini.ReadBool("S", "yes", true));
         EXPECT_FALSE(ini.ReadBool("S", "yes", false));
       }},
      {"float", [&] { EXPECT_EQ(ini.ReadFloat("S", "float", 0), 2.5); }},
      {"badfloat", [&] { EXPECT_EQ(ini.ReadFloat("S", "badfloat", -1), -1); }},
      {"date", [&] { EXPECT_EQ(ini.ReadDate("S", "date", 0), 45366); }},
      {"baddate", [&] { EXPECT_EQ(ini.ReadDate("S", "baddate", 1), 1); }},
      {"strings", [&] {
         // A key that is present but empty gives the empty text, not the default. ReadInteger on
         // the same key does give its default, since empty text is no number.
         EXPECT_EQ(ini.ReadString("S", "empty", "d"), "");
         EXPECT_EQ(ini.ReadString("S", "none", "d"), "d");
         // The file holds a blank on each side of -7, and neither reaches the caller.
         EXPECT_EQ(ini.ReadString("S", "neg", ""), "-7");
         EXPECT_EQ(ini.ReadString("S", "quoted", ""), "a b"); // the profile functions drop the quotes
       }},
  };
  for (const auto &[name, check] : checks) {
    SCOPED_TRACE(name);
    check();
  }
  // Read from the same bytes, TMemIniFile keeps the quotes that TIniFile drops.
  TMemIniFile mem(file);
  EXPECT_EQ(mem.ReadString("S", "quoted", ""), "\"a b\"");
}

TEST_F(IniFiles, WritesLandInTheFileAsText) {
  // Both classes go through the same calls and must end with the same bytes.
  for (bool memory : {false, true}) {
    // Without this the second round would start from the first round's file, and the check below
    // that no file exists yet would fail.
    QFile::remove(file);
    std::unique_ptr<TCustomIniFile> ini;
    if (memory)
      ini = std::make_unique<TMemIniFile>(file);
    else
      ini = std::make_unique<TIniFile>(file);
    ini->WriteString("Main", "Name", "Report 1");
    ini->WriteInteger("Main", "Count", -12);
    ini->WriteBool("Main", "On", true);
    ini->WriteBool("Main", "Off", false);
    ini->WriteFloat("Main", "Zoom", 1.25);
    // Dates are day numbers counted from 30 December 1899: 45292 is 1 January 2024, and 31 + 29 +
    // 14 days more give 45366, 15 March.
    ini->WriteDate("Main", "Day", 45366);
    TMemoryStream bytes(AnsiString("\x01\xAB\xFF", 3));
    // Only the bytes from the current position on are written, so 01 is skipped and AB FF lands as
    // the hex text ABFF.
    bytes.SetPosition(1);
    ini->WriteBinaryStream("Bin", "Data", bytes);
    // The write leaves the stream's position where the caller had it.
    EXPECT_EQ(bytes.Position(), 1);
    // At this point TIniFile has already created the file, while TMemIniFile has not touched the
    // disk.
    EXPECT_EQ(QFileInfo::exists(file), !memory);
    ini->UpdateFile();
    EXPECT_EQ(ReadFile(file), "[Main]\r\nName=Report 1\r\nCount=-12\r\nOn=1\r\nOff=0\r\nZoom=1.25\r\n"
                              "Day=3/15/2024\r\n[Bin]\r\nData=ABFF\r\n")
        << (memory ? "TMemIniFile" : "TIniFile");

    TIniFile back(file);
    TMemoryStream read("xy");
    // The decoded bytes go in at the current position: y is overwritten by AB and FF extends the
    // stream. The result 2 counts the bytes, and the position is again left at 1.
    read.SetPosition(1);
    EXPECT_EQ(back.ReadBinaryStream("bin", "data", read), 2);
    EXPECT_EQ(read.Bytes(), AnsiString("x\xAB\xFF"));
    EXPECT_EQ(read.Position(), 1);
    EXPECT_EQ(back.ReadFloat("Main", "Zoom", 0), 1.25);
  }
}

TEST_F(IniFiles, SectionsAndKeysIgnoreCase) {
  TIniFile ini(file);
  ini.WriteString("Form4.Designer", "Left", "10");
  // Changes the existing line in place; the spelling of the first write stays in the file.
  ini.WriteString("FORM4.DESIGNER", "LEFT", "20");
  ini.WriteString("form4.designer", "Top", "5");
  EXPECT_EQ(ReadFile(file), "[Form4.Designer]\r\nLeft=20\r\nTop=5\r\n");
  EXPECT_EQ(ini.ReadInteger("form4.DESIGNER", "left", 0), 20);
  EXPECT_TRUE(ini.SectionExists("FORM4.designer"));
  EXPECT_TRUE(ini.ValueExists("Form4.Designer", "TOP"));
  EXPECT_FALSE(ini.ValueExists("Form4.Designer", "Width"));
  EXPECT_FALSE(ini.SectionExists("Other"));

  TStringList list;
  // Shows that ReadSections replaces what the list held instead of adding to it.
  list.Add("stale");
  ini.ReadSections(list);
  EXPECT_EQ(list.CommaText(), "Form4.Designer");
  ini.ReadSection("FORM4.DESIGNER", list);
  EXPECT_EQ(list.CommaText(), "Left,Top");
  ini.ReadSectionValues("form4.designer", list);
  EXPECT_EQ(list.CommaText(), "Left=20,Top=5");

  ini.DeleteKey("FORM4.DESIGNER", "left");
  EXPECT_EQ(ReadFile(file), "[Form4.Designer]\r\nTop=5\r\n");
  ini.EraseSection("form4.designer");
  EXPECT_EQ(ReadFile(file), "");

  ini.WriteString(" Padded ", " Key ", "v"); // blanks around names do not survive a file
  EXPECT_EQ(ReadFile(file), "[Padded]\r\nKey=v\r\n");
  EXPECT_EQ(ini.ReadString("padded", "KEY", ""), "v");
  // Names are trimmed on lookup as well, so a padded name finds what a padded name wrote.
  EXPECT_EQ(ini.ReadString(" padded", "key ", ""), "v");
}

// A section of many keys (a string list stored item by item) is written and
// read back in time that grows with its size, not with its square; the first
// of two lines of a name still wins, also after a line was deleted.
TEST_F(IniFiles, ALargeSectionIsWrittenAndReadKeyByKeyInLinearTime) {
  WriteFile(file, "[Items]\r\nItems0=first\r\nitems0=second\r\n\r\n[Next]\r\n");
  TMemIniFile ini(file);
  EXPECT_EQ(ini.ReadString("Items", "ITEMS0", ""), "first");
  // After this the default comes back, so the second line, items0=second, does not step in for the
  // deleted one.
  ini.DeleteKey("Items", "Items0");
  EXPECT_EQ(ini.ReadString("Items", "Items0", "none"), "none");
  // Made after the set-up above, so that the measured time is that of the two loops.
  const qlx::test::ResourceProbe probe;
  constexpr int count = 200000;
  for (int i = 0; i < count; ++i)
    ini.WriteString("Items", "Items" + QString::number(i), QString::number(i));
  int matching = 0;
  // Names are looked up in another case than they were written. The default -1 equals no i, so a
  // missing key lowers the count.
  for (int i = 0; i < count; ++i)
    matching += ini.ReadInteger("items", "ITEMS" + QString::number(i), -1) == i;
  EXPECT_EQ(matching, count);
  // About a second in a release build and five under the sanitizers, twice
  // that on a loaded machine; a search or a shift of the lines per key takes
  // minutes at this size.
  EXPECT_LT(probe.CpuSeconds(), 25);
  TStringList lines;
  ini.GetStrings(lines);
  EXPECT_EQ(lines.Strings(1), "Items0=0");
  EXPECT_EQ(lines.Strings(count + 1), "") << "the blank separator stays after the section's values";
  EXPECT_EQ(lines.Strings(count + 2), "[Next]");
}

TEST_F(IniFiles, CommentsAndUntouchedLinesSurviveAWrite) {
  // The input has bare line feeds, while the expected result has CR LF on every line, the
  // untouched ones included.
  WriteFile(file, "; settings\n[A]\n  x = 1  \n# not a comment here\n\n[B]\ny=2\n");
  TIniFile ini(file);
  EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
  // A new key goes below the section's last non-blank line, so z lands above the blank line that
  // separates A from B.
  ini.WriteString("A", "z", "3");
  ini.WriteString("B", "y", "4");
  // A section that does not exist yet is added at the end of the file.
  ini.WriteString("C", "w", "5");
  EXPECT_EQ(ReadFile(file), "; settings\r\n[A]\r\n  x = 1  \r\n# not a comment here\r\nz=3\r\n\r\n[B]\r\ny=4\r\n"
                            "[C]\r\nw=5\r\n");
}

TEST_F(IniFiles, TextIsInTheSystemCodePage) {
  const int saved = SystemCodePage();
  TIniFile ini(file);
  ini.WriteString("S", "k", QString::fromUtf8("caf\u00e9"));
  EXPECT_EQ(ReadFile(file), "[S]\r\nk=caf\xE9\r\n");
  // In code page 1251 the bytes C4 E0 are the Cyrillic letters U+0414 and U+0430; the read has to
  // follow the page that is set now.
  SetSystemCodePage(1251);
  WriteFile(file, "[S]\r\nk=\xC4\xE0\r\n");
  EXPECT_EQ(TIniFile(file).ReadString("S", "k", ""), QString::fromUtf8("\u0414\u0430"));
  // The code page is global, so later tests would read with 1251 if it stayed. A failed EXPECT
  // above does not leave the test, so this line is still reached.
  SetSystemCodePage(saved);
}

TEST_F(IniFiles, TwoObjectsOnOneFileSeeEachOthersWrites) {
  TIniFile first(file);
  TIniFile second(file);
  // Reading before the key exists gives the second object a chance to remember a stale answer,
  // which the next read would reveal.
  EXPECT_EQ(second.ReadString("S", "k", "none"), "none");
  first.WriteString("S", "k", "one");
  EXPECT_EQ(second.ReadString("S", "k", ""), "one");
  second.WriteString("S", "j", "two");
  // This write must pick up the line j that the other object added; writing from an older copy of
  // the file would lose it.
  first.WriteString("S", "k", "three");
  EXPECT_EQ(ReadFile(file), "[S]\r\nk=three\r\nj=two\r\n");
}

TEST_F(IniFiles, ValuesThatWouldBreakTheFileAreRefused) {
  WriteFile(file, "[S]\r\nk=v\r\n");
  TIniFile ini(file);
  // Each row is section, key, value. A line break would start a new line in the file, a ] would
  // end the header early, a=b with value v would read back as key a with value b=v, and a leading
  // [ or ; would turn the key into a header or a comment.
  const std::vector<std::array<const char *, 3>> bad = {
      {"S", "k", "line\r\n[Other]\r\nx=1"}, {"S", "k", "a\nb"},  {"S]x", "k", "v"}, {"S\n", "k", "v"},
      {"S", "a=b", "v"},                     {"S", "[k", "v"},    {"S", ";k", "v"}, {"S", "k\r", "v"},
  };
  for (const auto &[section, key, value] : bad)
    EXPECT_THROW(ini.WriteString(section, key, value), EIniFileException) << section << " " << key;
  // Eight refused writes have left the bytes as they were.
  EXPECT_EQ(ReadFile(file), "[S]\r\nk=v\r\n");
}

// A name of 250 characters leaves no room for the temporary sibling's name, so
// the write fails after the old file was found (even for root).
TEST_F(IniFiles, FailedWriteLeavesTheOldFile) {
  // 246 letters and the four characters of .ini make 250, while common file systems stop at 255.
  const QString name = dir.File(QString(246, 'n') + ".ini");
  WriteFile(name, "[S]\r\nk=old\r\n");
  TIniFile ini(name);
  try {
    ini.WriteString("S", "k", "new");
    FAIL() << "the write should fail";
  } catch (const EIniFileException &e) {
    EXPECT_TRUE(e.Message().startsWith("Unable to write to " + name)) << e.Message().toStdString();
  }
  EXPECT_EQ(ReadFile(name), "[S]\r\nk=old\r\n");
  EXPECT_EQ(ini.ReadString("S", "k", ""), "old");

  TMemIniFile mem(name);
  // Changes memory only, so the failure comes from UpdateFile and not from here.
  mem.WriteString("S", "k", "new");
  EXPECT_THROW(mem.UpdateFile(), EIniFileException);
  EXPECT_EQ(ReadFile(name), "[S]\r\nk=old\r\n");

  // Reading from a folder that does not exist gives the default, but writing throws: the folders
  // are not created.
  TIniFile nowhere(dir.File("missing/folder/x.ini"));
  EXPECT_EQ(nowhere.ReadString("S", "k", "d"), "d");
  EXPECT_THROW(nowhere.WriteString("S", "k", "v"), EIniFileException);
}

TEST_F(IniFiles, MemIniFileLinesAndClear) {
  WriteFile(file, "[A]\r\nx=1\r\n");
  TMemIniFile mem(file);
  TStringList lines;
  mem.GetStrings(lines);
  EXPECT_EQ(lines.CommaText(), "[A],x=1");
  lines.SetText("[B]\r\ny=2\r\n");
  // Replaces all lines instead of merging them, so section A is gone afterwards.
  mem.SetStrings(lines);
  EXPECT_FALSE(mem.SectionExists("A"));
  EXPECT_EQ(mem.ReadInteger("B", "y", 0), 2);
  mem.Clear();
  EXPECT_FALSE(mem.SectionExists("B"));
  EXPECT_EQ(ReadFile(file), "[A]\r\nx=1\r\n"); // nothing written without UpdateFile
  EXPECT_EQ(mem.FileName(), file);
}

} // namespace
