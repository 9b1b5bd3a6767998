// The designer window's settings in the settings store: every key written and
// read back (also by an independent ini reader), the fallbacks to the default
// layout, and the cases in which nothing is written.
#include "designer/settings/designer_settings.h"

#include "engine/layout_state.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/settings_store.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A designer window stand-in over an ini file.
class TFakeHost : public IqlxDesignerSettingsHost {
public:
  // Each OpenSettingsStore call builds a new store on this one path, so what one host saves can
  // reach another host only through the file.
  explicit TFakeHost(QString fileName) : fileName_(std::move(fileName)) {}
  bool IsPreviewDesigner() const override { return preview; }
  std::unique_ptr<TCustomIniFile> OpenSettingsStore() override { return std::make_unique<TIniFile>(fileName_); }
  int InspectorWidth() const override { return inspectorWidth; }
  int inspectorWidth = 160;
  TqlxDesignerSettingsValues SettingsToSave() const override { return toSave; }
  // Keeps the last values handed over and counts the calls, so that a test can tell the final
  // result from the attempts before it.
  void ApplySettings(const TqlxDesignerSettingsValues &values) override {
    applied = values;
    ++applyCount;
  }
  // The written state is fixed. Its width of 800 is what a reading host must find again in
  // restored.
  void SaveLayout(TCustomIniFile &store) override { qlxSaveFormState(store, "TqlxDesignerForm", {1, 2, 800, 600, false, true, ""}); }
  // The count goes up before the throw, so failed attempts are counted too, and restored keeps its
  // former value after a failure.
  void RestoreLayout(TCustomIniFile &store, bool) override {
    ++restoreCount;
    if (failRestore)
      throw EConvertError("not a number");
    restored = qlxRestoreFormState(store, "TqlxDesignerForm", {}, true);
  }

  bool preview = false;
  bool failRestore = false;
  // toSave is what Save picks up from the host, applied is what Load last delivered to it.
  TqlxDesignerSettingsValues toSave, applied;
  TqlxFormState restored;
  int applyCount = 0, restoreCount = 0;

private:
  QString fileName_;
};

// Values that differ from every reading default.
TqlxDesignerSettingsValues Unusual() {
  TqlxDesignerSettingsValues v;
  v.SplitPos = 90;
  v.Split1Pos = 40;
  v.Scale = 1.5;
  v.ShowGrid = v.GridAlign = v.ShowRulers = v.ShowGuides = false;
  v.Grid1 = 0.25;
  v.Grid2 = 0.5;
  v.Grid3 = 8;
  v.Grid4 = 6;
  v.Units = 2;
  v.ScriptFontName = "DejaVu Sans Mono";
  v.ScriptFontSize = 12;
  v.MemoFontName = "Times New Roman";
  v.MemoFontSize = 11;
  v.UseObjectFont = false;
  v.WorkspaceColor = 0; // black, a colour a user may pick
  v.ToolsColor = 0x00FF00;
  v.GridLCD = v.EditAfterInsert = v.LocalizedOI = true;
  // The three names test the list quoting: a plain one, one with a space, and one with both a
  // comma and quotes.
  v.RecentFiles = {"/tmp/a.qx3", "/tmp/with space.qx3", "/tmp/comma,\"quote\".qx3"};
  v.FreeBands = true;
  v.BandsGap = 9;
  v.ShowBandCaptions = v.DropFields = v.ShowStartup = false;
  // Max(a, b) must stay one item despite its comma, and the third item holds a line break, which a
  // one-line ini value cannot keep.
  v.WatchList = {"Memo1.Left", "Max(a, b)", "line\r\nbreak"};
  return v;
}

// Compares member by member, so that a failure names the setting that differs.
void ExpectSame(const TqlxDesignerSettingsValues &a, const TqlxDesignerSettingsValues &b) {
  EXPECT_EQ(a.SplitPos, b.SplitPos);
  EXPECT_EQ(a.Split1Pos, b.Split1Pos);
  EXPECT_EQ(a.Scale, b.Scale);
  EXPECT_EQ(a.ShowGrid, b.ShowGrid);
  EXPECT_EQ(a.GridAlign, b.GridAlign);
  EXPECT_EQ(a.ShowRulers, b.ShowRulers);
  EXPECT_EQ(a.ShowGuides, b.ShowGuides);
  EXPECT_EQ(a.Grid1, b.Grid1);
  EXPECT_EQ(a.Grid2, b.Grid2);
  EXPECT_EQ(a.Grid3, b.Grid3);
  EXPECT_EQ(a.Grid4, b.Grid4);
  EXPECT_EQ(a.Units, b.Units);
  EXPECT_EQ(a.ScriptFontName, b.ScriptFontName);
  EXPECT_EQ(a.ScriptFontSize, b.ScriptFontSize);
  EXPECT_EQ(a.MemoFontName, b.MemoFontName);
  EXPECT_EQ(a.MemoFontSize, b.MemoFontSize);
  EXPECT_EQ(a.UseObjectFont, b.UseObjectFont);
  EXPECT_EQ(a.WorkspaceColor, b.WorkspaceColor);
  EXPECT_EQ(a.ToolsColor, b.ToolsColor);
  EXPECT_EQ(a.GridLCD, b.GridLCD);
  EXPECT_EQ(a.EditAfterInsert, b.EditAfterInsert);
  EXPECT_EQ(a.RecentFiles, b.RecentFiles);
  EXPECT_EQ(a.FreeBands, b.FreeBands);
  EXPECT_EQ(a.BandsGap, b.BandsGap);
  EXPECT_EQ(a.ShowBandCaptions, b.ShowBandCaptions);
  EXPECT_EQ(a.DropFields, b.DropFields);
  EXPECT_EQ(a.ShowStartup, b.ShowStartup);
  EXPECT_EQ(a.WatchList, b.WatchList);
}

class DesignerSettings : public testing::Test {
protected:
  // Members are initialised in the order of declaration: file needs dir, host needs file and
  // settings needs host, so this order must stay.
  QTemporaryDir dir;
  // None of these folders exists at first. Save has to create them, while tests that write the
  // file directly call mkpath before they open it.
  QString file = dir.path() + "/not/yet/there/quillax.ini";
  TFakeHost host{file};
  TqlxDesignerSettings settings{host};
};

TEST_F(DesignerSettings, EveryValueSurvivesAFileStore) {
  host.toSave = Unusual();
  // Save refuses to write before a Load, so even a test that only wants to write loads first.
  settings.Load(false, false);
  ASSERT_TRUE(settings.Save()); // the folder is created
  TFakeHost reader(file);
  // A second host and a second settings object read the file, so no value can survive merely in
  // memory.
  TqlxDesignerSettings(reader).Load(false, false);
  TqlxDesignerSettingsValues expected = Unusual();
  // The carriage return and line feed together come back as a single space.
  expected.WatchList[2] = "line break"; // one value per key
  ExpectSame(reader.applied, expected);
  EXPECT_EQ(reader.restored.Width, 800);
}

TEST_F(DesignerSettings, AnIndependentIniReaderSeesTheKeys) {
  const QString python = QStandardPaths::findExecutable("python3");
  if (python.isEmpty())
    GTEST_SKIP() << "python3 is not installed";
  host.toSave = Unusual();
  settings.Load(false, false);
  ASSERT_TRUE(settings.Save());
  // Strict parsing turns a repeated section or key into an error and thus a nonzero exit code.
  // Setting optionxform to str keeps the case of the keys, which configparser would otherwise
  // lower, and latin-1 accepts any byte.
  const char *script = R"(
import configparser, json, sys
p = configparser.RawConfigParser(strict=True)
p.optionxform = str
p.read(sys.argv[1], encoding='latin-1')
print(json.dumps({s: dict(p.items(s)) for s in p.sections()}))
)";
  QProcess process;
  process.start(python, {"-c", script, file});
  // Also false if the process could not start, not only after the 30 seconds have passed.
  ASSERT_TRUE(process.waitForFinished(30000));
  ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  const QJsonObject sections = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
  // QJsonObject returns its keys sorted, so this list has to be in alphabetical order, whatever
  // the order in the file.
  const QStringList expectedSections{"Form4.TqlxDesignerForm", "Form4.TqlxObjectInspector"};
  EXPECT_EQ(sections.keys(), expectedSections);
  const QJsonObject form = sections["Form4.TqlxDesignerForm"].toObject();
  // Left, Width, Maximized and Dock4 come from the host's SaveLayout: the window state shares a
  // section with the settings.
  for (const char *key : {"Scale", "ShowGrid", "GridAlign", "ShowRulers", "ShowGuides", "Grid1", "Grid2", "Grid3",
                          "Grid4", "Units", "ScriptFontName", "ScriptFontSize", "MemoFontName", "MemoFontSize",
                          "UseObjectFont", "WorkspaceColor", "ToolsColor", "GridLCD", "EditAfterInsert", "LocalizedOI",
                          "RecentFiles", "FreeBands", "BandsGap", "ShowBandCaptions", "DropFields", "ShowStartup",
                          "WatchList", "Left", "Width", "Maximized", "Dock4"})
    EXPECT_TRUE(form.contains(key)) << key;
  EXPECT_EQ(form["ShowGrid"].toString(), "0");
  EXPECT_EQ(form["Units"].toString(), "2");
  EXPECT_EQ(form["WorkspaceColor"].toString(), "0");
  // Two layers of quotes: an item with a space, comma or quote gets its own pair with inner quotes
  // doubled, and the whole list is wrapped in one more pair. The first item therefore shows only
  // the outer opening quote, and the line ends in two quotes.
  EXPECT_EQ(form["RecentFiles"].toString(), R"x("/tmp/a.qx3,"/tmp/with space.qx3","/tmp/comma,""quote"".qx3"")x");
  EXPECT_EQ(form["WatchList"].toString(), R"x("Memo1.Left,"Max(a, b)","line break"")x");
  const QJsonObject inspector = sections["Form4.TqlxObjectInspector"].toObject();
  EXPECT_EQ(inspector["SplitPos"].toString(), "90");
  EXPECT_EQ(inspector["Split1Pos"].toString(), "40");
}

TEST_F(DesignerSettings, TheRegistryStoreKeepsListsUnquotedAndReadsOldLineLists) {
  // This setting is not tied to the fixture, so the test's last line sets it again. The checks in
  // between are EXPECTs, which do not leave the test early.
  SetSettingsFolder(dir.path() + "/config");
  const std::unique_ptr<TCustomIniFile> registry = OpenSettings("\\Software\\Brennick");
  TqlxDesignerSettingsValues values = Unusual();
  WriteDesignerSettings(*registry, values, false);
  // The same list as in the ini file, but without the outer pair of quotes.
  EXPECT_EQ(registry->ReadString(kDesignerFormSection, "RecentFiles", ""),
            R"x(/tmp/a.qx3,"/tmp/with space.qx3","/tmp/comma,""quote"".qx3")x");
  EXPECT_EQ(ReadDesignerSettings(*registry, 160).RecentFiles, values.RecentFiles);
  // Older stores kept the watch expressions one per line.
  registry->WriteString(kDesignerFormSection, "WatchList", "Memo1.Left\r\nMax(a, b)\r\n");
  // A list with line breaks is split at those only: Max(a, b) stays whole, and the final line
  // break adds no empty item.
  EXPECT_EQ(ReadDesignerSettings(*registry, 160).WatchList, QStringList({"Memo1.Left", "Max(a, b)"}));
  SetSettingsFolder(QString());
}

// One valid Scale is enough for the stored settings to be used. Scale 0 is not, nor is a
// WorkspaceColor of 0, unless SettingsValid is 1 and so marks the black as chosen. A request for
// the defaults overrides even valid values.
TEST_F(DesignerSettings, FallbackRules) {
  const struct {
    const char *name;
    std::vector<std::pair<const char *, const char *>> stored; // Form4.TqlxDesignerForm values
    bool useDefaults;
    bool defaultLayout; // the default layout was read instead
  } cases[] = {
      {"nothing stored", {}, false, true},
      {"stored", {{"Scale", "2"}}, false, false},
      {"asked for the defaults", {{"Scale", "2"}}, true, true},
      {"Scale 0", {{"Scale", "0"}}, false, true},
      {"black workspace of an old store", {{"Scale", "2"}, {"WorkspaceColor", "0"}}, false, true},
      {"black workspace marked valid", {{"Scale", "2"}, {"WorkspaceColor", "0"}, {"SettingsValid", "1"}}, false, false},
  };
  for (const auto &c : cases) {
    // Every case starts without a file, so that no key of the case before it, such as
    // SettingsValid, counts again.
    QFile::remove(file);
    QDir().mkpath(QFileInfo(file).absolutePath());
    {
      // The inner block ends the store's life before the reader opens the same file.
      TIniFile store(file);
      for (const auto &[key, value] : c.stored)
        store.WriteString(kDesignerFormSection, key, value);
    }
    TFakeHost reader(file);
    TqlxDesignerSettings(reader).Load(c.useDefaults, false);
    // The default layout sets EditAfterInsert and maximizes the window.
    EXPECT_EQ(reader.applied.EditAfterInsert, c.defaultLayout) << c.name;
    EXPECT_EQ(reader.restored.Maximized, c.defaultLayout) << c.name;
    // No case stores SplitPos. Stored settings then give 80 for the host's width of 160, while the
    // default layout gives 160 * 75 / 159, cut to 75.
    EXPECT_EQ(reader.applied.SplitPos, c.defaultLayout ? 75 : 80) << c.name;
    EXPECT_EQ(reader.applied.Scale, c.defaultLayout ? 1 : 2) << c.name;
  }
}

TEST_F(DesignerSettings, TheDefaultLayoutsDividerKeepsItsShareOfTheInspectorsWidth) {
  // 75 of 159 pixels: about half, so that a wider inspector shows longer names whole.
  for (const auto &[width, divider] : {std::pair{159, 75}, {240, 113}, {318, 150}}) {
    TFakeHost reader(file);
    reader.inspectorWidth = width;
    // The divider is the width times 75 / 159 without the fraction: 240 gives 113.2 and so 113,
    // 318 gives exactly 150.
    TqlxDesignerSettings(reader).Load(true, false);
    EXPECT_EQ(reader.applied.SplitPos, divider) << width;
  }
}

TEST_F(DesignerSettings, OutOfRangeValuesAreCorrected) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  {
    TIniFile store(file);
    // Without a valid Scale the default layout would be read and the values below would not be
    // looked at.
    store.WriteString(kDesignerFormSection, "Scale", "1");
    store.WriteString(kDesignerFormSection, "Grid3", "0");
    store.WriteString(kInspectorSection, "SplitPos", "155");
    store.WriteString(kInspectorSection, "Split1Pos", "5");
  }
  settings.Load(false, false);
  EXPECT_EQ(host.applied.Grid3, 4);
  // 155 lies inside the inspector's width of 160 but leaves the value column only 5 pixels, so it
  // is replaced as well.
  EXPECT_EQ(host.applied.SplitPos, 80);
  EXPECT_EQ(host.applied.Split1Pos, 65);
}

TEST_F(DesignerSettings, AFailingReadFallsBackOnceThenToBuiltInValues) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  // The temporary store is gone at the end of this statement, before Load opens its own.
  TIniFile(file).WriteString(kDesignerFormSection, "Scale", "3");
  host.failRestore = true;
  settings.Load(false, false);
  // Stored settings, then the default layout, each tried once; then the built-in values.
  EXPECT_EQ(host.restoreCount, 2);
  // One more than the restores: both failing attempts had applied their values before
  // RestoreLayout threw, and the third pass applies the built-in values without restoring a
  // layout.
  EXPECT_EQ(host.applyCount, 3);
  EXPECT_EQ(host.applied.Scale, 1);
  // Scale 1 would fit the default layout too. EditAfterInsert off and a divider at 80 instead of
  // 75 show that these are the built-in values.
  EXPECT_FALSE(host.applied.EditAfterInsert);
  EXPECT_EQ(host.applied.SplitPos, 80);
  EXPECT_TRUE(settings.Loaded());
}

TEST_F(DesignerSettings, NothingIsWrittenWhenItMustNotBe) {
  EXPECT_FALSE(settings.Save()); // never loaded
  host.preview = true;
  settings.Load(false, false);
  EXPECT_FALSE(settings.Save());
  // Covers both refusals above: neither the Save before any Load nor the one of a preview designer
  // left a file behind.
  EXPECT_FALSE(QFile::exists(file));

  // A folder that cannot be created: its parent is a file.
  QFile blocker(dir.path() + "/blocker");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TFakeHost blocked(dir.path() + "/blocker/sub/quillax.ini");
  TqlxDesignerSettings blockedSettings(blocked);
  // Loading from a path that cannot exist must not throw, and the Save after it reports the
  // failure by its result.
  blockedSettings.Load(false, false);
  EXPECT_FALSE(blockedSettings.Save());
}

} // namespace
