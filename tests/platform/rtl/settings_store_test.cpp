// The settings store: registry or ini file by the setting's prefix, typed
// registry values that survive a round trip, and key trees.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/settings_store.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Points two process-wide settings at known values for the length of each test: the format
// settings, and the folder where the registry file and bare ini names live. The folder is a path
// inside the scratch directory, which SetUp names but does not create. Tests reach the stores
// through OpenSettings, so both must be in place before the first call.
class SettingsStore : public testing::Test {
protected:
  void SetUp() override {
    // The copy has to come before the assignment below, which overwrites the shared settings. In
    // the other order, TearDown would put back the defaults instead of the values found here.
    saved_ = FormatSettings();
    FormatSettings() = DefaultFormatSettings();
    SetSettingsFolder(dir.File("config/Quillax"));
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the shared folder setting stops
    // naming the scratch path while dir still exists.
    SetSettingsFolder(QString());
    FormatSettings() = saved_;
  }

  qlx::test::ScratchDir dir;

private:
  TFormatSettings saved_;
};

TEST_F(SettingsStore, ChoosesRegistryOrIniFileByPrefix) {
  const QString folder = dir.File("config/Quillax");
  // A row with an empty fileName checks the kind of store alone. A bare name and a path with a
  // drive letter both end up in the settings folder under their last part, designer.ini, while the
  // path made by dir.File is used as it stands.
  struct Case {
    QString setting;
    bool registry;
    QString fileName;
  } cases[] = {
      {"\\Software\\Brennick", true, "\\Software\\Brennick"},
      {"\\Software\\Other\\Deeper", true, "\\Software\\Other\\Deeper"},
      {"\\SOFTWARE\\Brennick", false, ""}, // the prefix is compared as written
      {"designer.ini", false, folder + "/designer.ini"},
      {"C:\\Program Files\\Quillax\\designer.ini", false, folder + "/designer.ini"},
      {dir.File("own.ini"), false, dir.File("own.ini")},
  };
  for (const Case &c : cases) {
    std::unique_ptr<TCustomIniFile> settings = OpenSettings(c.setting);
    // ASSERT ends the test here, because the checks below dereference the pointer.
    ASSERT_TRUE(settings) << c.setting.toStdString();
    // The two casts must give opposite answers, so a store that is neither kind, or that passes as
    // both, fails one of these checks.
    EXPECT_EQ(dynamic_cast<TRegistryIniFile *>(settings.get()) != nullptr, c.registry) << c.setting.toStdString();
    EXPECT_EQ(dynamic_cast<TIniFile *>(settings.get()) != nullptr, !c.registry) << c.setting.toStdString();
    if (!c.fileName.isEmpty()) {
      EXPECT_EQ(settings->FileName(), c.fileName);
    }
  }
  // A bare ini name lives in the settings folder, which is created for it.
  OpenSettings("designer.ini")->WriteInteger("Form4.TqlxDesignerForm", "Units", 1);
  // A separate TIniFile reads the file by its full path, so the value must have reached the disk
  // by the time the temporary store above was destroyed. The default 0 differs from the written 1
  // and would reveal a lost write.
  EXPECT_EQ(TIniFile(folder + "/designer.ini").ReadInteger("Form4.TqlxDesignerForm", "Units", 0), 1);
}

TEST_F(SettingsStore, RegistryValuesRoundTripWithTheirKinds) {
  // Blanks at both ends, a line break, quotes, a percent sign, brackets and a semicolon could each
  // be mistaken for ini syntax or trimmed. The text must come back unchanged.
  const QString odd = QString::fromUtf8(" two\r\nlines, 100% = \"\u0416\u00e9\" [x] ;c ");
  {
    // The block ends the life of this store, so the reads further down go through a new object.
    auto settings = OpenSettings("\\Software\\Brennick");
    settings->WriteInteger("Form4.TqlxDesignerForm", "Units", 2);
    settings->WriteBool("Form4.TqlxDesignerForm", "Maximized", true);
    settings->WriteString("Form4.TqlxDesignerForm", "Caption", odd);
    settings->WriteFloat("Form4.TqlxDesignerForm", "Zoom", 0.1);
    settings->WriteDateTime("Form4.TqlxDesignerForm", "Saved", 45366.75);
    settings->WriteString("Form4.TqlxDesignerForm", "Count", "17");
    settings->WriteString("Weird", "name = [with] ;odd%", "ok");
    // The length is given explicitly because the first byte is zero, and a plain C string would
    // end there with no bytes at all.
    TMemoryStream bytes(AnsiString("\x00\x10\xFF", 3));
    settings->WriteBinaryStream("Dock4.Left", "Data2005", bytes);
  }
  EXPECT_TRUE(QFileInfo::exists(RegistryFileName()));
  EXPECT_EQ(RegistryFileName(), dir.File("config/Quillax/registry.ini"));
  std::string text = qlx::test::ReadFile(RegistryFileName());
  // The path the store was opened with and the section name are joined by a backslash into one
  // header, so different keys can share a single file.
  EXPECT_NE(text.find("[\\Software\\Brennick\\Form4.TqlxDesignerForm]"), std::string::npos) << text;

  auto settings = OpenSettings("\\Software\\Brennick");
  const char *section = "form4.tqlxdesignerform"; // keys ignore case
  EXPECT_EQ(settings->ReadInteger(section, "UNITS", 0), 2);
  EXPECT_TRUE(settings->ReadBool(section, "Maximized", false));
  EXPECT_EQ(settings->ReadString(section, "Caption", ""), odd);
  // 0.1 has no exact binary form, so this exact comparison holds only if the stored text leads
  // back to the very same double.
  EXPECT_EQ(settings->ReadFloat(section, "Zoom", 0), 0.1);
  EXPECT_EQ(settings->ReadDateTime(section, "Saved", 0), 45366.75);
  EXPECT_EQ(settings->ReadString("Weird", "name = [with] ;odd%", ""), "ok");
  TMemoryStream read;
  EXPECT_EQ(settings->ReadBinaryStream("Dock4.Left", "Data2005", read), 3);
  EXPECT_EQ(read.Bytes(), AnsiString("\x00\x10\xFF", 3));

  // Reads across kinds.
  EXPECT_EQ(settings->ReadString(section, "Units", ""), "2");
  // Text that spells a number is converted on reading, so the string 17 gives the integer 17.
  // Likewise the integer 2 reads as 2.0 below.
  EXPECT_EQ(settings->ReadInteger(section, "Count", 0), 17);
  EXPECT_EQ(settings->ReadFloat(section, "Units", 0), 2.0);
  EXPECT_EQ(settings->ReadString(section, "Zoom", ""), "0.1");
  // A stored value that is no integer gives the default: 0.1 is not cut down to 0, and neither the
  // caption nor a missing name raises.
  EXPECT_EQ(settings->ReadInteger(section, "Zoom", -1), -1);
  EXPECT_EQ(settings->ReadInteger(section, "Caption", -1), -1);
  EXPECT_EQ(settings->ReadInteger(section, "Missing", -1), -1);
  EXPECT_EQ(settings->ReadString(section, "Missing", "d"), "d");

  // A value kept as text stays text when an integer is written over it.
  settings->WriteInteger(section, "Count", 18);
  EXPECT_EQ(settings->ReadString(section, "Count", ""), "18");
  text = qlx::test::ReadFile(RegistryFileName());
  // The mark before the colon records the kind: s for text, i for an integer. Count was first
  // written as a string, so 18 is stored as s:18, while Units keeps i.
  EXPECT_NE(text.find("Count=s:18"), std::string::npos) << text;
  EXPECT_NE(text.find("Units=i:2"), std::string::npos) << text;
}

TEST_F(SettingsStore, SubkeysListExistAndErase) {
  auto settings = OpenSettings("\\Software\\Brennick");
  // These two writes differ in case yet go to one key, which is listed under its first spelling
  // and holds both x and y.
  settings->WriteString("Form4.A", "x", "1");
  settings->WriteString("FORM4.a", "y", "2");
  settings->WriteString("MRUFont", "Font1", "Arial");
  settings->WriteString("Connections\\Deep", "c", "dsn");
  // This key merely begins with the same characters as the first one. It must not appear among the
  // subkeys of \\Software\\Brennick, nor suffer from erasing there.
  OpenSettings("\\Software\\BrennickOther")->WriteString("S", "k", "v");

  TStringList list;
  settings->ReadSections(list);
  // Direct subkeys come in the order they were first written. Connections is listed although it
  // holds no value of its own, because Connections\\Deep lies below it.
  EXPECT_EQ(list.CommaText(), "Form4.A,MRUFont,Connections");
  settings->ReadSection("form4.a", list);
  EXPECT_EQ(list.CommaText(), "x,y");
  settings->ReadSectionValues("Form4.A", list);
  EXPECT_EQ(list.CommaText(), "x=1,y=2");

  EXPECT_TRUE(settings->SectionExists("Connections"));
  EXPECT_TRUE(settings->SectionExists("connections\\deep"));
  // Names match as whole path parts, so the beginning of Connections is not a key.
  EXPECT_FALSE(settings->SectionExists("Conn"));
  EXPECT_TRUE(settings->ValueExists("Form4.A", "X"));

  settings->DeleteKey("Form4.A", "x");
  EXPECT_FALSE(settings->ValueExists("Form4.A", "x"));
  // Erasing a key takes the tree below it along, here Connections\\Deep.
  settings->EraseSection("Connections");
  EXPECT_FALSE(settings->SectionExists("Connections\\Deep"));
  settings->ReadSections(list);
  EXPECT_EQ(list.CommaText(), "Form4.A,MRUFont");

  // Another object, and the key next door, see the same file.
  EXPECT_EQ(OpenSettings("\\Software\\Brennick\\MRUFont")->ReadString("", "font1", ""), "Arial");
  EXPECT_EQ(OpenSettings("\\Software\\BrennickOther")->ReadString("S", "k", ""), "v");
}

TEST_F(SettingsStore, HandEditedValuesReadAsText) {
  // The file is written directly here, before any store has had a reason to create the folder, so
  // the path is made first.
  QDir().mkpath(SettingsFolder());
  qlx::test::WriteFile(dir.File("config/Quillax/registry.ini"),
                       "[\\Software\\Brennick\\Resources]\nLanguage=German\nOdd=x:1\n");
  auto settings = OpenSettings("\\Software\\Brennick");
  EXPECT_EQ(settings->ReadString("Resources", "Language", ""), "German");
  // A prefix that is not a known kind belongs to the text, so x:1 comes back whole.
  EXPECT_EQ(settings->ReadString("Resources", "Odd", ""), "x:1");
}

TEST_F(SettingsStore, UnwritableRegistryFileRaises) {
  // A plain file in the middle of the path makes creating the folder fail whatever rights the test
  // runs with.
  qlx::test::WriteFile(dir.File("blocker"), "a file where the folder should be");
  SetSettingsFolder(dir.File("blocker/Quillax"));
  auto settings = OpenSettings("\\Software\\Brennick");
  // Reading does not need the file: a registry that cannot exist yields the default.
  EXPECT_EQ(settings->ReadInteger("S", "k", 3), 3);
  EXPECT_THROW(settings->WriteInteger("S", "k", 4), EIniFileException);
  // The failed write must not linger in memory, or this would return 4 instead of the default.
  EXPECT_EQ(settings->ReadInteger("S", "k", 3), 3);
}

} // namespace
