// Language files next to the executable (listed and found without regard to
// case, overlaying the built-in tables), the remembered language and help.
#include "platform/forms/ui_services.h"
#include "platform/rtl/settings_store.h"
#include "report/resources/resources.h"
#include "report/resources/ui_string_tables.h"
#include "support/test_support.h"

#include <QFile>
#include <gtest/gtest.h>

using qlx::test::FixturePath;
using qlx::test::ScratchDir;

namespace {

// A store with the built-in tables whose language and help files lie in folder.
class TLanguageStore {
public:
  explicit TLanguageStore(const QString &folder) {
    store.SetAppFolder(folder);
    store.FillLanguages();
    LoadBuiltinStringTables(store);
  }
  // Loads change the script engine's messages: give them back to the shared store.
  ~TLanguageStore() { qlxResources().UpdateScriptMessages(); }
  TqlxResources store;
};

// Keeps the per-user registry in a scratch folder for the test.
class TScratchSettings {
public:
  TScratchSettings() { SetSettingsFolder(dir_.File("config")); }
  ~TScratchSettings() { SetSettingsFolder(QString()); }

private:
  ScratchDir dir_;
};

} // namespace

TEST(LanguageFiles, ListedByNameWhateverTheCaseOfTheFile) {
  TLanguageStore languages(FixturePath("report/languages"));
  EXPECT_EQ(languages.store.LanguageList(), QStringList({"Croatian", "German"}));

  ScratchDir empty;
  languages.store.SetAppFolder(empty.Path());
  languages.store.FillLanguages();
  EXPECT_TRUE(languages.store.LanguageList().isEmpty());
}

TEST(LanguageFiles, OverlayReplacesOnlyTheTranslatedKeys) {
  TScratchSettings settings;
  TLanguageStore languages(FixturePath("report/languages"));
  TqlxResources &store = languages.store;

  store.LoadLanguage("German"); // the file is GERMAN.QXC
  struct Case {
    const char *key;
    const char *text;
  } cases[] = {{"mbError", "Fehler"},
               {"clDSNotExist", "Datenmenge \"%s\" existiert nicht"},
               {"2", "Přerušit"},
               {"mbConfirm", "Confirm"}, // only in an element that is no StrRes
               {"1", "OK"},
               {"poDirect", "Direct (1-9)"}};
  for (const Case &c : cases)
    EXPECT_EQ(store.Get(c.key), QString::fromUtf8(c.text)) << c.key;
  EXPECT_EQ(store.CodePage(), 1250);
  EXPECT_EQ(store.GetAnsi("2"), "P\xF8" "eru\x9Ait");
  EXPECT_EQ(TqlxResources::StoredLanguage(), "German");

  // A name of another case finds the file as well; the name is remembered as chosen.
  store.LoadLanguage("croatian");
  EXPECT_EQ(store.Get("mbError"), QString::fromUtf8("Greška"));
  EXPECT_EQ(TqlxResources::StoredLanguage(), "croatian");
}

TEST(LanguageFiles, MissingFilesChangeNothing) {
  TScratchSettings settings;
  TLanguageStore languages(FixturePath("report/languages"));
  TqlxResources &store = languages.store;
  TqlxResources::SetStoredLanguage("German");

  store.LoadLanguage("Klingon");
  store.LoadFromFile(FixturePath("report/languages/nothing.qxc"));
  store.LoadFromFile(FixturePath("report/languages")); // a folder is no file
  EXPECT_EQ(store.Get("mbError"), "Error");
  EXPECT_EQ(store.CodePage(), 1252);
  EXPECT_EQ(TqlxResources::StoredLanguage(), "German");

  // Found without regard to case by LoadFromFile too.
  store.LoadFromFile(FixturePath("report/languages/german.qxc"));
  EXPECT_EQ(store.Get("mbError"), "Fehler");
}

TEST(LanguageFiles, StoredLanguageLivesUnderTheResourcesKey) {
  TScratchSettings settings;
  EXPECT_EQ(TqlxResources::StoredLanguage(), "");
  TqlxResources::SetStoredLanguage("German");
  EXPECT_EQ(OpenSettings("\\Software\\Brennick\\Resources")->ReadString("", "Language", ""), "German");
}

namespace {

class TRefusingUI : public THeadlessUIServices {
public:
  bool OpenDocument(const QString &target) override {
    openedDocuments << target;
    return false;
  }
};

} // namespace

TEST(Help, PathHoldsThePageOfTheAskingWindow) {
  TqlxResources store;
  store.SetAppFolder("/opt/qx");
  struct Case {
    const char *className;
    const char *path;
  } cases[] = {{"TqlxMemoEditorForm", "/opt/qx/QXUser.chm::/Text_object.htm"},
               {"tqlxmemoeditorform", "/opt/qx/QXUser.chm::/Text_object.htm"},
               {"TqlxSQLEditorForm", "/opt/qx/QXUser.chm::/TqlxADOQuery.htm"},
               {"TqlxDesignerForm", "/opt/qx/QXUser.chm::/Designer.htm"},
               {"TqlxMemoView", "/opt/qx/QXUser.chm"},
               {"", "/opt/qx/QXUser.chm"}};
  for (const Case &c : cases)
    EXPECT_EQ(store.HelpPath(c.className), c.path) << c.className;
}

TEST(Help, OpensTheHelpFileOrSaysWhyNot) {
  ScratchDir dir;
  TqlxResources store;
  store.SetAppFolder(dir.Path());
  {
    TScopedHeadlessUI ui;
    store.Help("TqlxMemoEditorForm");
    EXPECT_TRUE(ui->openedDocuments.isEmpty());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, "Help file not found: " + dir.File("QXUser.chm"));
    EXPECT_EQ(ui->messages[0].caption, qlxResources().Get("mbError"));
  }
  qlx::test::WriteFile(dir.File("qxuser.CHM"), "ITSF");
  {
    TScopedHeadlessUI ui;
    store.Help("TqlxMemoEditorForm");
    EXPECT_EQ(ui->openedDocuments, QStringList({dir.File("qxuser.CHM")}));
    EXPECT_TRUE(ui->messages.empty());
  }
  {
    TRefusingUI refusing;
    SetUIServices(&refusing);
    store.Help();
    SetUIServices(nullptr);
    EXPECT_EQ(refusing.openedDocuments, QStringList({dir.File("qxuser.CHM")}));
    ASSERT_EQ(refusing.messages.size(), 1u);
    EXPECT_EQ(refusing.messages[0].text, "No program could open the help file " + dir.File("qxuser.CHM"));
  }
}
