// The designer's texts: every numbered text of the window exists, and a
// language chosen in the View menu shows its captions and hints at once and is
// remembered.
#include "designer_ui/orders_window_fixture.h"
#include "designer_ui/toolbars/format_toolbars.h"
#include "designer_ui/trees/report_tree_form.h"
#include "shell_ui/next_dialog.h"

#include "platform/rtl/settings_store.h"
#include "report/resources/resources.h"
#include "report/resources/ui_string_tables.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

TEST(DesignerTexts, EveryNumberedTextOfTheWindowExists) {
  // 2362 is a text no control of the window shows.
  for (int number = 2300; number <= 2478; ++number) {
    if (number != 2362) {
      EXPECT_NE(qlxResources().ResourceText(number), QString::number(number)) << number;
    }
  }
}

// The language files of the fixture folder, the chosen language kept in a scratch folder.
struct LanguageFixture : qlx::test::OrdersWindowFixture {
  qlx::test::ScratchDir settings;
  void BeforeDesigning() override {
    SetSettingsFolder(settings.File("config"));
    qlxResources().SetAppFolder(qlx::test::FixturePath("designer_ui/languages"));
    qlxResources().FillLanguages();
  }
  void TearDown() override {
    OrdersWindowFixture::TearDown();
    qlxResources().SetAppFolder({});
    qlxResources().FillLanguages();
    LoadBuiltinStringTables(qlxResources());
    SetSettingsFolder({});
  }
};

TEST_F(LanguageFixture, AChosenLanguageShowsItsCaptionsAndHintsAndIsRemembered) {
  QMenu *languages = window->findChild<QMenu *>("LanguageMenu");
  ASSERT_TRUE(languages);
  ASSERT_EQ(languages->actions().size(), 1);
  QAction *german = languages->actions().front();
  EXPECT_EQ(german->text(), "German");
  EXPECT_FALSE(german->isChecked());
  german->trigger();
  EXPECT_TRUE(german->isChecked());
  EXPECT_EQ(window->menuBar()->actions().front()->text(), "Datei");
  EXPECT_EQ(window->Action(dcSave)->text(), "Speichern");
  EXPECT_EQ(window->FormatToolbars()->Button(ftBold)->toolTip(), "Fett");
  EXPECT_EQ(window->findChild<QToolBar *>("TextTB")->windowTitle(), "Textformat");
  EXPECT_EQ(window->ToolbarsMenu()->actions().at(1)->text(), "Textleiste");
  EXPECT_EQ(window->ReportTree()->windowTitle(), "Berichtsbaum");
  EXPECT_EQ(languages->title(), "Sprache");
  // The band popup in menu order, the grid button and the style list's first item.
  QMenu *bands = window->findChild<QMenu *>("BandsPopup");
  ASSERT_TRUE(bands);
  EXPECT_EQ(bands->actions().front()->text(), "Berichtstitel");
  QAction *vertical = bands->actions().constLast();
  ASSERT_TRUE(vertical->menu());
  EXPECT_EQ(vertical->text(), QString::fromUtf8("Vertikale Bänder"));
  EXPECT_EQ(vertical->menu()->actions().constLast()->text(), "Kindband");
  EXPECT_EQ(window->FormatToolbars()->ShowGridButton()->text(), "Raster zeigen");
  EXPECT_EQ(window->FormatToolbars()->StyleCombo()->itemText(0), "Kein Stil");
  // The code page's toolbar.
  auto *code = window->findChild<QToolBar *>("CodeTB");
  ASSERT_TRUE(code);
  EXPECT_EQ(code->findChild<QLabel *>()->text(), "Sprache: ");
  EXPECT_EQ(window->findChild<QAction *>("RunScriptB")->text(), QString::fromUtf8("Skript ausführen"));
  EXPECT_EQ(window->findChild<QAction *>("RunToCursorB")->text(), QString::fromUtf8("Bis zum Cursor ausführen"));
  EXPECT_EQ(window->findChild<QAction *>("BreakPointB")->text(), "Toggle Breakpoint");
  // Texts the language leaves alone stay.
  EXPECT_EQ(window->FormatToolbars()->Button(ftItalic)->toolTip(), "Italic");
  EXPECT_EQ(TqlxResources::StoredLanguage(), "German");
}

// The language chosen in an earlier run, its item checked, shows when the window opens.
struct RememberedLanguageFixture : LanguageFixture {
  void BeforeDesigning() override {
    LanguageFixture::BeforeDesigning();
    TqlxResources::SetStoredLanguage("german");
  }
};

TEST_F(RememberedLanguageFixture, TheRememberedLanguageShowsWhenTheWindowOpens) {
  QMenu *languages = window->findChild<QMenu *>("LanguageMenu");
  ASSERT_TRUE(languages);
  EXPECT_TRUE(languages->actions().front()->isChecked());
  EXPECT_EQ(window->menuBar()->actions().front()->text(), "Datei");
  EXPECT_EQ(window->ReportTree()->windowTitle(), "Berichtsbaum");
  EXPECT_EQ(window->FormatToolbars()->StyleCombo()->itemText(0), "Kein Stil");
}

// A language file that cannot be read leaves the remembered language loaded and
// its item checked, so the menu never claims a language that is not shown.
struct BrokenLanguageFixture : LanguageFixture {
  qlx::test::ScratchDir folder;
  void BeforeDesigning() override {
    LanguageFixture::BeforeDesigning();
    QFile::copy(qlx::test::FixturePath("designer_ui/languages/German.qxc"), folder.File("German.qxc"));
    qlx::test::WriteFile(folder.File("Broken.qxc"),
                         "<?xml version=\"1.1\" encoding=\"utf-8\"?>\n<Resources CodePage=\"1252\">\n"
                         "<StrRes Name=\"2378\" Text=\"cut");
    qlx::test::WriteFile(folder.File("Nocodepage.qxc"), "<Resources><StrRes Name=\"2378\" Text=\"x\"/></Resources>");
    qlxResources().SetAppFolder(folder.File(""));
    qlxResources().FillLanguages();
  }
};

TEST_F(BrokenLanguageFixture, AFailedLanguageLeavesTheShownLanguageChecked) {
  QMenu *languages = window->findChild<QMenu *>("LanguageMenu");
  ASSERT_TRUE(languages);
  ASSERT_EQ(languages->actions().size(), 3);
  QAction *broken = languages->actions().at(0);
  QAction *german = languages->actions().at(1);
  QAction *noCodePage = languages->actions().at(2);
  ASSERT_EQ(broken->text(), "Broken");
  ASSERT_EQ(german->text(), "German");
  struct Case {
    QAction *chosen;
    bool germanBefore;
  } cases[] = {{broken, false}, {noCodePage, false}, {broken, true}, {noCodePage, true}};
  for (const Case &c : cases) {
    if (c.germanBefore)
      german->trigger();
    QString shown;
    qlx::test::OnNextDialog([&](QDialog *box) {
      shown = box->windowTitle();
      box->reject();
    });
    c.chosen->trigger();
    EXPECT_FALSE(shown.isEmpty()) << c.chosen->text().toStdString();
    EXPECT_FALSE(c.chosen->isChecked()) << c.chosen->text().toStdString();
    EXPECT_EQ(german->isChecked(), c.germanBefore) << c.chosen->text().toStdString();
    EXPECT_EQ(TqlxResources::StoredLanguage(), c.germanBefore ? "German" : "") << c.chosen->text().toStdString();
  }
}

} // namespace
