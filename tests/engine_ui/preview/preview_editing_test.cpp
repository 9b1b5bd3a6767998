// The preview window's Edit button and its "Show template" menu: the designer
// works on copies, and an edited page comes back with every object.
#include "engine/preview/scripted_designer.h"
#include "engine_ui/preview/preview.h"
#include "engine_ui/preview/preview_form.h"
#include "preview_fixture.h"
#include "report/data/report_options.h"
#include "report/document/custom_preview_pages.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using qlx::test::TPreviewFixture;
using qlx::test::TScopedScriptedDesigner;
using qlx::test::TScriptedDesigner;

// Runs the preview's edit commands with a scripted designer in place of a real one. A test that
// opens the designer first puts a callback into TScriptedDesigner::edit; triggering the command
// runs it on the designer's report, and its return value says whether the page was changed.
// Afterwards the test compares the prepared pages, and for the template command also the report
// itself, with what the callback did.
class PreviewEditing : public ::testing::Test, public TPreviewFixture {
protected:
  // How many text objects of page carry name.
  static int CountNamed(TqlxComponent &page, const QString &name) {
    int count = 0;
    for (TqlxComponent *object : page.AllObjects())
      count += dynamic_cast<TqlxMemoView *>(object) && object->Name() == name;
    return count;
  }

  // Made anew for each test and destroyed before the TPreviewFixture base, so the report outlives
  // it.
  TScopedScriptedDesigner designerClass_;
};

TEST_F(PreviewEditing, TheEditedPageComesBackWithEveryRow) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  QAction *edit = form->Action("DesignerB");
  ASSERT_TRUE(edit->isEnabled());
  // Pages are counted from 1 here but from 0 in PageAt, so this is PageAt(1) below. The window
  // must still show page 2 after the edit.
  preview->GoToPage(2);
  TScriptedDesigner::edit = [&](TqlxCustomDesigner &designer) {
    // Closing is tried while the designer is open, and the window has to refuse it.
    form->close();
    EXPECT_TRUE(form->isVisible()) << "the designer still works on the window's page";
    TqlxComponent *page = designer.Report()->Pages(0);
    // Repeated names are numbered while the designer has the page.
    EXPECT_EQ(CountNamed(*page, "RowMemo"), 1);
    EXPECT_EQ(CountNamed(*page, "RowMemo_10"), 1);
    page->FindObject("RowMemo")->SetLeft(400);
    return true;
  };
  edit->trigger();
  EXPECT_EQ(TScriptedDesigner::opened, 1);
  TqlxReportPage *page = preview->PreviewPages()->PageAt(1);
  // Ten rows share the page, so the designer saw names up to RowMemo_10; on the way back all ten
  // must have their plain name again.
  EXPECT_EQ(CountNamed(*page, "RowMemo"), 10);
  EXPECT_EQ(CountNamed(*page, "LinkMemo"), 10);
  EXPECT_EQ(page->FindObject("RowMemo")->Left(), 400);
  EXPECT_EQ(preview->PageCount(), 3);
  EXPECT_EQ(preview->CurrentPage(), 2);

  // Nothing changed: the page stays as it was.
  TScriptedDesigner::edit = [](TqlxCustomDesigner &designer) {
    // The callback moves the object but reports no change, so the 20 is dropped and the 400 from
    // the first edit stays.
    designer.Report()->Pages(0)->FindObject("RowMemo")->SetLeft(20);
    return false;
  };
  edit->trigger();
  EXPECT_EQ(preview->PreviewPages()->PageAt(1)->FindObject("RowMemo")->Left(), 400);
}

TEST_F(PreviewEditing, TheButtonNeedsADesignerAndThePermission) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  report.PreviewOptions()->SetAllowEdit(false);
  form->UpdateControls();
  EXPECT_FALSE(form->Action("DesignerB")->isEnabled());
  // The permission is given back before the designer is taken away, so the second refusal can come
  // from the missing designer alone.
  report.PreviewOptions()->SetAllowEdit(true);
  SetDesignerFormClass(nullptr);
  form->UpdateControls();
  EXPECT_FALSE(form->Action("DesignerB")->isEnabled());
}

TEST_F(PreviewEditing, ARightClickOnEditOffersTheTemplateAsCopies) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  // A QAction receives no mouse events; the right click has to go to the button that the toolbar
  // made for it.
  QWidget *button = form->findChild<QToolBar *>("ToolBar")->widgetForAction(form->Action("DesignerB"));
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::RightButton);
  QMenu *menu = form->HiddenMenu();
  EXPECT_TRUE(menu->isVisible());
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions()[0]->text(), "Show template");
  menu->hide();

  // Set by the callback, so it shows that the designer was opened. It is compared with null and
  // not dereferenced later, as the designer's copy need not outlive the call.
  TqlxComponent *shown = nullptr;
  TScriptedDesigner::edit = [&](TqlxCustomDesigner &designer) {
    EXPECT_FALSE(designer.EditingPreparedPage());
    EXPECT_EQ(designer.Report()->PagesCount(), 1);
    shown = designer.Report()->Pages(0);
    // The template has a single RowMemo, where the prepared page has ten.
    EXPECT_EQ(CountNamed(*shown, "RowMemo"), 1);
    shown->FindObject("RowMemo")->SetLeft(333);
    return true;
  };
  menu->actions()[0]->trigger();
  EXPECT_NE(shown, nullptr);
  // The callback moved its object to 333 and reported a change, yet both the template and the
  // prepared page keep the 10 they were built with.
  EXPECT_EQ(report.FindObject("RowMemo")->Left(), 10);
  EXPECT_EQ(form->PreviewControl()->PreviewPages()->PageAt(0)->FindObject("RowMemo")->Left(), 10);
}

} // namespace
