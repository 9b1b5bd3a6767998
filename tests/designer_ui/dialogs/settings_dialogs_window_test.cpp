// The report settings, style, variables and designer options dialogs from
// the designer window's menus: each changes what it edits on OK as one undo
// step. Their pictures are kept beside the tests (tests/artifacts in the
// build folder) for whoever changes a dialog to look at.
#include "designer_ui/dialogs/band_dialogs.h"
#include "designer_ui/dialogs/designer_options_dialog.h"
#include "designer_ui/dialogs/frame_editor.h"
#include "designer_ui/dialogs/page_editor_dialog.h"
#include "designer_ui/dialogs/report_settings_dialog.h"
#include "designer_ui/dialogs/style_editor_dialog.h"
#include "designer_ui/dialogs/variables_editor_dialog.h"
#include "designer_ui/trees/data_tree_form.h"
#include "designer_ui/orders_window_fixture.h"

#include "report/data/report_options.h"
#include "report/data/variables.h"
#include "report/objects/bands.h"
#include "report/objects/printers.h"
#include "report/objects/styles.h"
#include "support/test_support.h"

#include <QAction>
#include <QDir>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

struct SettingsDialogsWindow : qlx::test::OrdersWindowFixture {
  // Triggers the window's command; then runs answer on the modal dialog of that name.
  void RunAndAnswer(TqlxDesignerCommandId id, const char *dialogName, const std::function<void(QDialog &)> &answer) {
    bool seen = false;
    // Queued before the action is triggered, so that it fires inside the dialog's own event loop.
    // The captures by reference hold because trigger() returns only after the modal dialog has
    // closed, while this call's variables still exist. The answer must therefore close the dialog,
    // or the test would wait without end.
    QTimer::singleShot(0, [&] {
      auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      // The object name is compared, not the class: the style dialog, for one, is a
      // TStyleEditorDialog but goes by TqlxStyleEditorForm.
      EXPECT_EQ(dialog->objectName(), dialogName);
      seen = true;
      answer(*dialog);
    });
    // QAction::trigger does nothing on a disabled action, so this check tells a disabled command
    // apart from one whose dialog failed to open.
    ASSERT_TRUE(window->Action(id)->isEnabled()) << dialogName;
    window->Action(id)->trigger();
    EXPECT_TRUE(seen) << dialogName;
  }
  // For commands that are actions in the dialog. Buttons such as FrameB are QPushButtons and have
  // to be found and clicked as such, since a lookup by QAction would not find them.
  static void Trigger(QDialog &dialog, const char *name) { dialog.findChild<QAction *>(name)->trigger(); }
  // Shows the dialog, takes its picture and closes it.
  static void Keep(QDialog &dialog, const char *file) {
    dialog.show();
    // Grabbed only after the window is exposed, so that the picture shows the finished layout.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.grab().save(qlx::test::ArtifactPath(file)));
    dialog.reject();
  }
};

TEST_F(SettingsDialogsWindow, TheFourMenuItemsEditReportStylesVariablesAndOptions) {
  // Each check below raises this by one with ++undo, so the blocks depend on their order, and a
  // dialog that recorded two steps or none would fail its own check.
  int undo = form.UndoBuffer().UndoCount();
  RunAndAnswer(dcReportOptions, "TqlxReportEditorForm", [](QDialog &dialog) {
    dialog.findChild<QLineEdit *>("CopiesE")->setText("3");
    dialog.findChild<QLineEdit *>("NameE")->setText("Orders list");
    dialog.findChild<QPushButton *>("OkB")->click();
  });
  EXPECT_EQ(report.PrintOptions()->Copies(), 3);
  EXPECT_EQ(report.ReportOptions()->Name(), "Orders list");
  EXPECT_EQ(form.UndoBuffer().UndoCount(), ++undo);

  RunAndAnswer(dcReportStyles, "TqlxStyleEditorForm", [](QDialog &dialog) {
    // Two styles are added in one session, yet the undo count may rise by one only: a step covers
    // the whole dialog and not the single edit.
    Trigger(dialog, "AddB");
    Trigger(dialog, "AddB");
    Trigger(dialog, "OkB");
  });
  EXPECT_EQ(report.Styles().Count(), 2);
  EXPECT_EQ(form.UndoBuffer().UndoCount(), ++undo);

  RunAndAnswer(dcVariables, "TqlxVarEditorForm", [](QDialog &dialog) {
    Trigger(dialog, "NewCategoryB");
    Trigger(dialog, "NewVarB");
    // Typed and confirmed without leaving the variable: still stored.
    auto *memo = dialog.findChild<QPlainTextEdit *>("ExprMemo");
    // The focus stays in the expression box while Ctrl+Enter goes to the dialog, so no change of
    // focus or selection stores the text beforehand; confirming has to do it.
    memo->setFocus();
    QTest::keyClicks(memo, "2 * 21");
    QTest::keyClick(&dialog, Qt::Key_Return, Qt::ControlModifier);
  });
  // The category counts as an entry of the same list, so one category and one variable make 2. The
  // value is kept as the expression typed, "2 * 21", and is not worked out to 42.
  EXPECT_EQ(report.Variables().Count(), 2);
  EXPECT_EQ(VarToStr(report.Variables().Variables("New Variable1")), "2 * 21");
  EXPECT_EQ(form.UndoBuffer().UndoCount(), ++undo);

  RunAndAnswer(dcOptions, "TqlxOptionsEditor", [](QDialog &dialog) {
    // Typed with a decimal comma, which has to be read as 0.25 and neither refused nor cut to 0.
    dialog.findChild<QLineEdit *>("Grid1E")->setText("0,25");
    dialog.findChild<QPushButton *>("OkB")->click();
  });
  EXPECT_DOUBLE_EQ(form.SettingsValues().Grid1, 0.25);

  // The window's settings file, as another program reads it.
  ui->messageAnswers = {IDNO};
  window->close();
  // Python's configparser lowers key names unless optionxform is replaced, and would otherwise
  // treat % in values as interpolation and refuse repeated keys. float() accepts a decimal point
  // only, so a value written as "0,25" would end the script with an error and fail the exit code
  // check.
  const auto read = qlx::test::RunTool(
      "python3", {"-c", "import configparser,sys\n"
                        "c = configparser.ConfigParser(interpolation=None, strict=False)\n"
                        "c.optionxform = str\n"
                        "c.read(sys.argv[1])\n"
                        "print(float(c['Form4.TqlxDesignerForm']['Grid1']))",
                  dir.File("designer.ini")});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  EXPECT_EQ(QString::fromStdString(read.out).trimmed(), "0.25");
}

TEST_F(SettingsDialogsWindow, AStylesFrameComesFromTheFrameEditor) {
  // The dialog edits this model and not the report. The report gets the styles at Apply(), which
  // the test calls itself because no window command runs the dialog here.
  TqlxStyleEditorModel styles(report);
  qlx::designer_ui::TStyleEditorDialog dialog(styles, window);
  dialog.show();
  auto *frameB = dialog.findChild<QPushButton *>("FrameB");
  EXPECT_FALSE(frameB->isEnabled()) << "no style chosen yet";
  Trigger(dialog, "AddB");
  ASSERT_TRUE(frameB->isEnabled());
  bool seen = false;
  QTimer::singleShot(0, [&seen] {
    auto *editor = dynamic_cast<qlx::designer_ui::TqlxFrameEditorForm *>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    seen = true;
    editor->Click(feAllLines);
    editor->accept();
  });
  // Returns once the frame editor has closed, so seen and the style's frame are settled from here
  // on.
  frameB->click();
  ASSERT_TRUE(seen);
  Trigger(dialog, "OkB");
  styles.Apply();
  ASSERT_EQ(report.Styles().Count(), 1);
  EXPECT_EQ(report.Styles().Items(0)->Frame()->Typ(), (TqlxFrameTypes{ftLeft, ftRight, ftTop, ftBottom}));
}

TEST_F(SettingsDialogsWindow, TheEmptyVariablesListSaysSoWhole) {
  RunAndAnswer(dcVariables, "TqlxVarEditorForm", [](QDialog &dialog) {
    auto *tree = dialog.findChild<QTreeWidget *>("VarTree");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "(no variables defined)");
    const QModelIndex root = tree->model()->index(0, 0);
    // The left edge of the row's rectangle includes the tree's indentation. Added to the width the
    // text asks for, it gives the right end of the text, which must lie inside the viewport.
    EXPECT_LE(tree->visualRect(root).left() + tree->sizeHintForIndex(root).width(), tree->viewport()->width());
    dialog.reject();
  });
}

TEST_F(SettingsDialogsWindow, RestoreDefaultsLeavesTheDefaultsInForce) {
  RunAndAnswer(dcOptions, "TqlxOptionsEditor", [](QDialog &dialog) {
    dialog.findChild<QLineEdit *>("Grid1E")->setText("3");
    dialog.findChild<QPushButton *>("OkB")->click();
  });
  ASSERT_DOUBLE_EQ(form.SettingsValues().Grid1, 3);
  RunAndAnswer(dcOptions, "TqlxOptionsEditor", [](QDialog &dialog) {
    // What the dialog shows is not written back over the defaults.
    dialog.findChild<QLineEdit *>("Grid2E")->setText("7");
    // No OK follows: the button has to close the dialog itself, or RunAndAnswer would not return.
    // The 7 typed just before must be lost along with the 3 stored earlier, so both grids are
    // compared with freshly constructed values.
    dialog.findChild<QPushButton *>("RestoreDefaultsB")->click();
  });
  EXPECT_DOUBLE_EQ(form.SettingsValues().Grid1, TqlxDesignerSettingsValues{}.Grid1);
  EXPECT_DOUBLE_EQ(form.SettingsValues().Grid2, TqlxDesignerSettingsValues{}.Grid2);
}

TEST_F(SettingsDialogsWindow, FontsLeftAloneKeepTheirNamesThoughNotInstalled) {
  // Where these are not installed the font boxes show the fonts standing in for them.
  TqlxDesignerSettingsValues values = form.SettingsToSave();
  values.ScriptFontName = "Courier New";
  values.MemoFontName = "Arial";
  form.ApplySettings(values);
  RunAndAnswer(dcOptions, "TqlxOptionsEditor", [](QDialog &dialog) {
    // An unrelated field is changed so that OK really stores something; BandsGap at 6 shows that
    // it did, and the font names have to survive that same store.
    dialog.findChild<QLineEdit *>("GapE")->setText("6");
    dialog.findChild<QPushButton *>("OkB")->click();
  });
  const TqlxDesignerSettingsValues saved = form.SettingsToSave();
  EXPECT_EQ(saved.BandsGap, 6);
  EXPECT_EQ(saved.ScriptFontName, "Courier New");
  EXPECT_EQ(saved.MemoFontName, "Arial");

  // A font the user picks is the one kept.
  QString picked;
  RunAndAnswer(dcOptions, "TqlxOptionsEditor", [&picked](QDialog &dialog) {
    auto *memoFont = dialog.findChild<QFontComboBox *>("MemoFontCB");
    ASSERT_GT(memoFont->count(), 1);
    // Moves to an entry other than the current one, from 0 to 1 and from anything else to 0.
    // Choosing the current entry again would be no change, and hence no pick. This needs two fonts
    // in the box, which the line above asserts.
    memoFont->setCurrentIndex(memoFont->currentIndex() == 0 ? 1 : 0);
    // Read from the box instead of being written here, since the installed fonts differ from
    // machine to machine.
    picked = memoFont->currentFont().family();
    dialog.findChild<QPushButton *>("OkB")->click();
  });
  EXPECT_EQ(form.SettingsToSave().MemoFontName, picked);
  EXPECT_EQ(form.SettingsToSave().ScriptFontName, "Courier New");
}

TEST_F(SettingsDialogsWindow, CancelLeavesEverythingAsItWas) {
  const TColor workspace = form.SettingsValues().WorkspaceColor;
  const int undo = form.UndoBuffer().UndoCount();
  RunAndAnswer(dcReportStyles, "TqlxStyleEditorForm", [](QDialog &dialog) {
    Trigger(dialog, "AddB");
    Trigger(dialog, "CancelB");
  });
  RunAndAnswer(dcOptions, "TqlxOptionsEditor", [](QDialog &dialog) {
    dialog.findChild<QLineEdit *>("Grid1E")->setText("x");
    dialog.reject();
  });
  EXPECT_EQ(report.Styles().Count(), 0);
  EXPECT_EQ(form.SettingsValues().WorkspaceColor, workspace);
  // Compared once after both dialogs: neither the style added and given up nor the cancelled
  // options may leave an undo step.
  EXPECT_EQ(form.UndoBuffer().UndoCount(), undo);
}

TEST_F(SettingsDialogsWindow, Pictures) {
  TqlxReportSettingsModel settings(report, {});
  qlx::designer_ui::TReportSettingsDialog reportDialog(settings, window);
  Keep(reportDialog, "report_settings.png");

  report.Styles().Add()->SetName("Heading");
  TqlxStyleEditorModel styles(report);
  qlx::designer_ui::TStyleEditorDialog styleDialog(styles, window);
  Keep(styleDialog, "style_editor.png");

  TqlxVariable *category = report.Variables().Add();
  // The leading blank marks an entry as a category; the entries after it, without one, belong to
  // it. So " Totals" appears in the tree as Totals, with Sum below it.
  category->SetName(" Totals");
  TqlxVariable *sum = report.Variables().Add();
  sum->SetName("Sum");
  sum->SetValue("SUM(<Orders.\"Amount\">)");
  TqlxVariablesEditorModel variables(report);
  qlx::designer_ui::TVariablesEditorDialog variablesDialog(variables, report, window);
  Keep(variablesDialog, "variables_editor.png");

  TqlxDesignerOptionsModel options(form.SettingsValues(), true, true);
  qlx::designer_ui::TDesignerOptionsDialog optionsDialog(options, window);
  Keep(optionsDialog, "designer_options.png");

  // static_cast checks nothing, so MasterData1 has to stay the name of a data band in the
  // fixture's report; the same goes for Page1 below.
  auto *data = static_cast<TqlxDataBand *>(report.FindObject("MasterData1"));
  TqlxDataBandEditorModel band(*data);
  qlx::designer_ui::TDataBandEditorDialog bandDialog(band, window);
  Keep(bandDialog, "data_band.png");

  auto *page = static_cast<TqlxReportPage *>(report.FindObject("Page1"));
  TqlxPageEditorModel pageModel(*page, *SharedPrinters().Current(), 0);
  qlx::designer_ui::TPageEditorDialog pageDialog(pageModel, window);
  Keep(pageDialog, "page_settings.png");
}

// A style's name cleared in the tree is an edit given up: the style keeps its
// name, so it stays one a text object can be given.
TEST_F(SettingsDialogsWindow, AStyleRenamedToNothingKeepsItsName) {
  report.Styles().Add()->SetName("Heading");
  TqlxStyleEditorModel styles(report);
  qlx::designer_ui::TStyleEditorDialog dialog(styles, window);
  auto *tree = dialog.findChild<QTreeWidget *>();
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  for (const char *typed : {"", "  "}) {
    // Setting the item's text raises the same change signal as an edit finished by the user, so
    // the dialog's rename code runs without an editor being opened. Blanks alone count as no name.
    tree->topLevelItem(0)->setText(0, typed);
    EXPECT_EQ(styles.Styles().Items(0)->Name(), "Heading") << '"' << typed << '"';
    // The tree has to be put back as well; otherwise it would show an empty name for a style the
    // model still calls Heading.
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Heading");
  }
  // A real name must still go through, or a dialog that refused every rename would pass the loop
  // above.
  tree->topLevelItem(0)->setText(0, "Title");
  EXPECT_EQ(styles.Styles().Items(0)->Name(), "Title");
}

// A category's or variable's name cleared in the tree is an edit given up,
// with no message; blanks typed around a name are dropped.
TEST_F(SettingsDialogsWindow, AVariableOrCategoryRenamedToNothingKeepsItsName) {
  report.Variables().Add()->SetName(" Totals");
  report.Variables().Add()->SetName("Sum");
  TqlxVariablesEditorModel variables(report);
  qlx::designer_ui::TVariablesEditorDialog dialog(variables, report, window);
  auto *tree = dialog.findChild<QTreeWidget *>("VarTree");
  ASSERT_NE(tree, nullptr);
  // The tree has one root at the top, categories below it and their variables below those.
  QTreeWidgetItem *category = tree->topLevelItem(0)->child(0);
  ASSERT_NE(category, nullptr);
  QTreeWidgetItem *variable = category->child(0);
  ASSERT_NE(variable, nullptr);
  // Taken before the renames, so that messages from building the dialog do not count against them.
  const size_t messages = ui->messages.size();
  for (QTreeWidgetItem *item : {category, variable})
    for (const char *typed : {"", "  "}) {
      const QString old = item->text(0);
      item->setText(0, typed);
      EXPECT_EQ(item->text(0), old) << '"' << typed << '"';
    }
  EXPECT_EQ(ui->messages.size(), messages);
  // The lines mark the levels the other way round from the report's names: here the category
  // stands plain and the variable is indented by a blank, so " Totals" and "Sum" come out as
  // "Totals" and " Sum".
  EXPECT_EQ(variables.ListLines(), QStringList({"Totals", " Sum"}));
  // The blank in front matters most: in the report's list it would turn the variable into a
  // category. The blank before Total in the lines below is the indentation and not part of the
  // name.
  variable->setText(0, " Total ");
  EXPECT_EQ(variable->text(0), "Total");
  EXPECT_EQ(variables.ListLines(), QStringList({"Totals", " Total"}));
}

// The expression box belongs to the variable selected: with the root or a
// category selected nothing could keep what is typed there, so it takes none.
TEST_F(SettingsDialogsWindow, TheExpressionBoxTakesTypingOnlyForAVariable) {
  report.Variables().Add()->SetName(" Totals");
  report.Variables().Add()->SetName("Sum");
  TqlxVariablesEditorModel variables(report);
  qlx::designer_ui::TVariablesEditorDialog dialog(variables, report, window);
  auto *tree = dialog.findChild<QTreeWidget *>("VarTree");
  auto *memo = dialog.findChild<QPlainTextEdit *>("ExprMemo");
  ASSERT_TRUE(tree && memo);
  auto *dataTree = dialog.findChild<qlx::designer_ui::TqlxDataTreeForm *>();
  ASSERT_NE(dataTree, nullptr);
  dataTree->SetTab(dtTabVariables);
  QTreeWidget *names = dataTree->Tree(dtTabVariables);
  // The search is recursive because findItems otherwise looks at top-level items only. Page# is
  // made current once and stays so, which lets each double click in the loop insert it.
  const QList<QTreeWidgetItem *> page = names->findItems("Page#", Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(page.size(), 1);
  names->setCurrentItem(page.front());
  QTreeWidgetItem *root = tree->topLevelItem(0), *category = root->child(0), *variable = category->child(0);
  // The category comes a second time at the end, so that the box is also seen to empty when a
  // variable is left.
  for (QTreeWidgetItem *item : {root, category, variable, category}) {
    tree->setCurrentItem(item);
    QTest::keyClicks(memo, "1+");
    dataTree->OnDblClick();
    // For the variable, the typed "1+" and the inserted <Page#> join to "1+<Page#>". For the root
    // and the category both ways of entering text have to leave the box empty.
    EXPECT_EQ(memo->toPlainText(), item == variable ? "1+<Page#>" : "") << item->text(0).toStdString();
  }
  // The category is selected by now, so this reads what the model kept when the selection left
  // Sum.
  EXPECT_EQ(variables.Expression("Sum"), "1+<Page#>");
}

// With variables but no categories, "Variable" adds one beside the others
// under the root and selects it.
TEST_F(SettingsDialogsWindow, ANewVariableWithoutCategoriesGoesUnderTheRoot) {
  // Without a leading blank Rate is a variable, so the list holds no category and Rate sits
  // directly under the root.
  report.Variables().Add()->SetName("Rate");
  TqlxVariablesEditorModel variables(report);
  qlx::designer_ui::TVariablesEditorDialog dialog(variables, report, window);
  auto *tree = dialog.findChild<QTreeWidget *>("VarTree");
  ASSERT_NE(tree, nullptr);
  Trigger(dialog, "NewVarB");
  QTreeWidgetItem *root = tree->topLevelItem(0);
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(1)->text(0), "New Variable1");
  // The new variable has to be the current item, because the expression box takes typing for the
  // selected variable.
  EXPECT_EQ(tree->currentItem(), root->child(1));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_TRUE(dialog.grab().save(qlx::test::ArtifactPath("variables_editor_no_category.png")));
  dialog.reject();
}

// The variables and style editors save through a dialog that gives a bare
// name their extension, and the file written carries it.
TEST_F(SettingsDialogsWindow, TheEditorsSaveFilesUnderTheirExtension) {
  qlx::test::ScratchDir dir;
  report.Styles().Add()->SetName("Heading");
  TqlxStyleEditorModel styles(report);
  qlx::designer_ui::TStyleEditorDialog styleDialog(styles, window);
  TqlxVariablesEditorModel variables(report);
  qlx::designer_ui::TVariablesEditorDialog variablesDialog(variables, report, window);
  const struct {
    QDialog *dialog;
    const char *suffix;
  } cases[] = {{&variablesDialog, "qd3"}, {&styleDialog, "qs3"}};
  for (const auto &c : cases) {
    // The requests add up over the test, so they are cleared to let the size of 1 count this
    // dialog's save alone.
    ui->fileRequests.clear();
    // The answer is a bare name such as saved_qd3, without an extension. QString::arg replaces
    // every %1, so the file looked for at the end is saved_qd3.qd3.
    ui->fileAnswers = {dir.File(QStringLiteral("saved_%1").arg(c.suffix))};
    Trigger(*c.dialog, "SaveB");
    ASSERT_EQ(ui->fileRequests.size(), 1u) << c.suffix;
    EXPECT_TRUE(ui->fileRequests[0].save) << c.suffix;
    EXPECT_EQ(ui->fileRequests[0].defaultSuffix.toStdString(), c.suffix);
    EXPECT_TRUE(QFileInfo::exists(dir.File(QStringLiteral("saved_%1.%1").arg(c.suffix)))) << c.suffix;
  }
}

} // namespace
