// The designer window's menus: the recent files of the File menu and their
// place in the settings.
#include "designer_ui/designer_form.h"
#include "designer_ui/designer_window.h"

#include "designer/settings/designer_component.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/ini_files.h"
#include "report/document/report.h"
#include "support/test_support.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

using qlx::designer_ui::TDesignerWindow;

// The entries between the two separators above Exit, top first; the upper
// separator's visibility in visible.
QStringList RecentEntries(QMenu *menu, bool *separatorVisible = nullptr) {
  const QList<QAction *> items = menu->actions();
  int i = int(items.size()) - 1;
  while (i >= 0 && items[i]->text() != "Exit")
    --i;
  QStringList entries;
  for (i -= 2; i >= 0 && !items[i]->isSeparator(); --i)
    entries.prepend(items[i]->text());
  if (separatorVisible)
    *separatorVisible = i >= 0 && items[i]->isVisible();
  return entries;
}

struct DesignerWindowFixture : testing::Test {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;

  QString Template(const QString &name) {
    const QString file = dir.File(name);
    qlx::test::WriteFile(file, qlx::test::ReadFile(qlx::test::FixturePath("export/orders_list.qx3")));
    return file;
  }
};

TEST_F(DesignerWindowFixture, RecentFilesStandAboveExitNewestFirstAndComeBackWithTheSettings) {
  const QString a = Template("a.qx3"), b = Template("b.qx3");
  {
    TqlxReport report;
    report.SetIniFile(dir.File("designer.ini"));
    TqlxDesignerForm form(nullptr);
    form.Setup(&report, false);
    auto *window = static_cast<TDesignerWindow *>(form.Window());
    bool separator = true;
    EXPECT_TRUE(RecentEntries(window->FileMenu(), &separator).isEmpty());
    EXPECT_FALSE(separator);
    ASSERT_TRUE(form.Commands().OpenReport(a, true));
    ASSERT_TRUE(form.Commands().OpenReport(b, true));
    EXPECT_EQ(RecentEntries(window->FileMenu(), &separator), (QStringList{b, a}));
    EXPECT_TRUE(separator);
    window->SetCodeFont("Monospace", 13);
    window->close();
  }
  TIniFile ini(dir.File("designer.ini"));
  // The reader takes the quotes the writer put around the list off again.
  EXPECT_EQ(ini.ReadString("Form4.TqlxDesignerForm", "RecentFiles", ""), a + "," + b);
  EXPECT_EQ(ini.ReadInteger("Form4.TqlxDesignerForm", "ScriptFontSize", 0), 13);

  TqlxReport report;
  report.SetIniFile(dir.File("designer.ini"));
  TqlxDesignerForm form(nullptr);
  form.Setup(&report, false);
  auto *window = static_cast<TDesignerWindow *>(form.Window());
  EXPECT_EQ(window->CodeFont().pointSize(), 13);
  ASSERT_EQ(RecentEntries(window->FileMenu()), (QStringList{b, a}));
  // A click on an entry opens that file and moves it to the top.
  for (QAction *action : window->FileMenu()->actions())
    if (action->text() == a)
      action->trigger();
  EXPECT_EQ(report.FileName(), a);
  EXPECT_EQ(RecentEntries(window->FileMenu()), (QStringList{a, b}));

  // Hidden by the host, yet still kept.
  TqlxDesigner component(nullptr);
  component.SetRestrictions(TqlxDesignerRestrictions{drDontShowRecentFiles});
  window->RefreshRecentFiles();
  EXPECT_TRUE(RecentEntries(window->FileMenu()).isEmpty());
  EXPECT_EQ(form.Commands().RecentFiles().Names().size(), 2);
  window->close();
}

} // namespace
