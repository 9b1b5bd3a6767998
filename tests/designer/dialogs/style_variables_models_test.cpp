// The style and variables editors' decisions: private copies edited and
// copied back only on OK, unique names, loading that keeps the edited set
// when the file is wrong, and the files they write.
#include "designer/dialogs/style_editor_model.h"
#include "designer/dialogs/variables_editor_model.h"

#include "platform/rtl/exceptions.h"
#include "report/data/variables.h"
#include "report/document/report.h"
#include "report/objects/styles.h"
#include "support/test_support.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The tests give a model a report, edit the model's own set and look at the report again after
// Apply. Styles are compared as a flat list of names, while variables are compared as a tree of
// categories, built by the fixture's Shape. A refused rename, list or file must leave the edited
// set as it was, so the tests compare the set again after each refusal. Checks on the root element
// of saved files run only where xmllint is installed.
QStringList StyleNames(TqlxStyles &styles) {
  QStringList names;
  for (int i = 0; i < styles.Count(); ++i)
    names << styles.Items(i)->Name();
  return names;
}

// Gives the name of the root element, by which the tests tell a style file from a dictionary.
// Callers ask HaveTool first, since without xmllint the exit code check would fail.
QString RootOf(const QString &file) {
  const auto result = qlx::test::RunTool("xmllint", {"--xpath", "name(/*)", file});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return QString::fromStdString(result.out).trimmed();
}

TEST(StyleEditorModel, NamesSelectionAndCopyBackOnlyOnOk) {
  TqlxReport report;
  TqlxStyleEditorModel model(report);
  EXPECT_EQ(model.Selected(), -1);
  for (int i = 0; i < 3; ++i)
    model.Add();
  EXPECT_EQ(StyleNames(model.Styles()), QStringList({"Style1", "Style2", "Style3"}));
  // Add selects the style it appends, so after three calls the index is 2.
  EXPECT_EQ(model.Selected(), 2);
  // Deleting Style2 keeps the index selected; a new style takes the free name.
  model.Select(1);
  model.DeleteSelected();
  EXPECT_EQ(model.SelectedItem()->Name(), "Style3");
  // The lowest free number is used, but the new style still goes to the end of the list.
  model.Add();
  EXPECT_EQ(StyleNames(model.Styles()), QStringList({"Style1", "Style3", "Style2"}));
  // Deleting the last selects the new last.
  model.DeleteSelected();
  EXPECT_EQ(model.SelectedItem()->Name(), "Style3");
  // A name another item has is refused, ignoring case; the item keeps its own.
  EXPECT_THROW(model.RenameSelected("style1"), Exception);
  EXPECT_EQ(model.SelectedItem()->Name(), "Style3");
  model.RenameSelected("Heading");

  EXPECT_EQ(report.Styles().Count(), 0) << "the report is untouched before OK";
  model.Apply();
  // Traced through: Style1, Style3, Style2 loses its last entry, then Style3 becomes Heading.
  EXPECT_EQ(StyleNames(report.Styles()), QStringList({"Style1", "Heading"}));
}

TEST(StyleEditorModel, SaveGivesTheExtensionAndLoadRefusesOtherFiles) {
  qlx::test::ScratchDir dir;
  TqlxReport report;
  TqlxStyleEditorModel model(report);
  model.Add();
  model.Add();
  // Save replaces the extension it is given and returns the path actually written, which callers
  // must use from then on.
  const QString saved = model.Save(dir.File("corporate.txt"));
  EXPECT_EQ(QFileInfo(saved).fileName(), "corporate.qs3");
  ASSERT_TRUE(QFileInfo::exists(dir.File("corporate.qs3")));
  EXPECT_FALSE(QFileInfo::exists(dir.File("corporate.txt")));
  if (qlx::test::HaveTool("xmllint")) {
    EXPECT_EQ(RootOf(saved), "style");
  }

  // One style is added so that a failed load can be seen to keep the set; an empty set would look
  // the same either way.
  TqlxStyleEditorModel other(report);
  other.Add();
  // The three refused files fail for different reasons: this one is well-formed with the wrong
  // root, the next is broken XML, and the third does not exist.
  qlx::test::WriteFile(dir.File("vars.qd3"), "<?xml version=\"1.0\"?><variables><item Name=\"A\"/></variables>");
  qlx::test::WriteFile(dir.File("broken.qs3"), "<style><item");
  for (const char *file : {"vars.qd3", "broken.qs3", "missing.qs3"}) {
    EXPECT_THROW(other.Load(dir.File(file)), Exception) << file;
    EXPECT_EQ(StyleNames(other.Styles()), QStringList({"Style1"})) << file;
  }
  other.Load(saved);
  EXPECT_EQ(StyleNames(other.Styles()), QStringList({"Style1", "Style2"}));
  EXPECT_EQ(other.Selected(), 0);
}

// The report keeps variables in one flat list, where a name with a leading blank is a category and
// the names after it belong to that category. Put(" Totals") followed by Put("Sum") therefore
// reads as Totals holding Sum, and the order of the Put calls matters.
struct VariablesFixture : testing::Test {
  TqlxReport report;
  void Put(const QString &name, const QString &value) {
    TqlxVariable *item = report.Variables().Add();
    item->SetName(name);
    item->SetValue(value);
  }
  // Writes each group as category, colon and variables joined by commas. ":Rate" is a variable
  // outside any category, and "Other:" is a category without variables.
  static QStringList Shape(const TqlxVariablesEditorModel &model) {
    QStringList shape;
    for (const auto &group : model.Tree())
      shape << group.Category + ":" + group.Variables.join(",");
    return shape;
  }
};

TEST_F(VariablesFixture, TheTreeWithAndWithoutCategories) {
  {
    // This model is never applied, so the report still has no variables when Put fills it after
    // the block.
    TqlxVariablesEditorModel model(report);
    EXPECT_EQ(model.RootText(), "(no variables defined)");
    EXPECT_TRUE(model.Tree().empty());
    EXPECT_EQ(model.AddVariable({}), "") << "no category to put it in";
    EXPECT_EQ(model.AddCategory(), "New Category1");
    EXPECT_EQ(model.AddCategory(), "New Category2");
    EXPECT_EQ(model.RootText(), "Variables");
    EXPECT_EQ(model.AddVariable("New Category1"), "New Variable1");
    // With no category named, the variable lands in the last one, and its number counts on from
    // the variable in the first.
    EXPECT_EQ(model.AddVariable({}), "New Variable2");
    EXPECT_EQ(Shape(model), QStringList({"New Category1:New Variable1", "New Category2:New Variable2"}));
  }
  Put("Rate", "0.2");
  Put("Limit", "100");
  TqlxVariablesEditorModel plain(report);
  EXPECT_EQ(Shape(plain), QStringList({":Rate,Limit"}));
  // Without categories a new variable joins the others under the root.
  EXPECT_EQ(plain.AddVariable({}), "New Variable1");
  EXPECT_EQ(Shape(plain), QStringList({":Rate,Limit,New Variable1"}));
  EXPECT_EQ(plain.Expression("New Variable1"), "");
}

TEST_F(VariablesFixture, TheFirstCategoryTakesInTheVariablesListedWithoutOne) {
  Put("Rate", "0.2");
  Put("Limit", "100");
  TqlxVariablesEditorModel model(report);
  EXPECT_EQ(model.AddCategory(), "New Category1");
  EXPECT_EQ(Shape(model), QStringList({"New Category1:Rate,Limit"}));
  EXPECT_EQ(model.Expression("Limit"), "100");
  // Only the first category takes in the loose variables; the second one starts empty.
  EXPECT_EQ(model.AddCategory(), "New Category2");
  EXPECT_EQ(Shape(model), QStringList({"New Category1:Rate,Limit", "New Category2:"}));
}

TEST_F(VariablesFixture, VariablesBeforeTheFirstCategoryShowUnderTheRoot) {
  Put("Rate", "0.2");
  Put(" Totals", "");
  Put("Sum", "[Amount]");
  TqlxVariablesEditorModel model(report);
  EXPECT_EQ(Shape(model), QStringList({":Rate", "Totals:Sum"}));
  // Rate was the only variable outside a category, so the root's own group disappears with it.
  model.Remove("Rate", false);
  EXPECT_EQ(Shape(model), QStringList({"Totals:Sum"}));
  // The list's lines mark things the other way round from the report's names: here a leading blank
  // means a variable and its absence a category. Limit comes before any category and so goes under
  // the root.
  EXPECT_EQ(model.ApplyList({" Limit", "Totals", " Sum"}), "");
  EXPECT_EQ(Shape(model), QStringList({":Limit", "Totals:Sum"}));
}

TEST_F(VariablesFixture, RenamesAndDeletesKeepNamesUnique) {
  Put(" Totals", "");
  Put("Sum", "[Amount]");
  Put("Count", "1");
  Put(" Other", "");
  TqlxVariablesEditorModel model(report);
  EXPECT_FALSE(model.Rename("Sum", "count", false));
  EXPECT_TRUE(model.Rename("Sum", "Total", false));
  EXPECT_EQ(model.Expression("Total"), "[Amount]");
  // A category's name clashes only with another category's.
  EXPECT_FALSE(model.Rename("Totals", "other", true));
  // A category and a variable may share the name Count, so the flag passed to Rename and Remove
  // decides which is meant.
  EXPECT_TRUE(model.Rename("Totals", "Count", true));
  model.SetExpression("Count", "2");
  // With true, the category goes together with its variables Total and Count. Had only the
  // variable gone, "Count:Total" would remain.
  model.Remove("Count", true);
  EXPECT_EQ(Shape(model), QStringList({"Other:"}));
  EXPECT_EQ(report.Variables().Count(), 4) << "the report is untouched before OK";
  model.Apply();
  EXPECT_EQ(report.Variables().Count(), 1);
}

TEST_F(VariablesFixture, ABlankNameOrOneWithBlanksAroundIsRefused) {
  Put(" Totals", "");
  Put("Sum", "[Amount]");
  TqlxVariablesEditorModel model(report);
  // A leading blank would turn a variable into a category in the report's list, so such a name
  // cannot be let in.
  const struct {
    const char *from, *to;
    bool category;
  } cases[] = {
      {"Totals", "", true},  {"Totals", "  ", true}, {"Sum", "", false},
      {"Sum", " Sum", false}, {"Sum", "Sum ", false},
  };
  for (const auto &c : cases) {
    EXPECT_FALSE(model.Rename(c.from, c.to, c.category)) << '"' << c.to << '"';
    EXPECT_EQ(Shape(model), QStringList({"Totals:Sum"})) << '"' << c.to << '"';
  }
}

TEST_F(VariablesFixture, TheListRoundTripKeepsExpressions) {
  Put(" Totals", "");
  Put("Sum", "[Amount]");
  TqlxVariablesEditorModel model(report);
  EXPECT_EQ(model.ListLines(), QStringList({"Totals", " Sum"}));
  // The empty line is skipped, and Count, having no leading blank, becomes a category. Sum keeps
  // its expression although the lines carry only names.
  EXPECT_EQ(model.ApplyList({"Totals", " Sum", "", "Count"}), "");
  EXPECT_EQ(Shape(model), QStringList({"Totals:Sum", "Count:"}));
  EXPECT_EQ(model.Expression("Sum"), "[Amount]");
  // The same name twice is refused and changes nothing.
  EXPECT_EQ(model.ApplyList({"Totals", " Sum", " sum"}), "Duplicate name");
  EXPECT_EQ(Shape(model), QStringList({"Totals:Sum", "Count:"}));
}

// Blanks around a name in the lines cannot be seen there nor in the tree, yet
// an expression naming the variable would never find it.
TEST_F(VariablesFixture, TheListTakesNamesWithoutTheBlanksAroundThem) {
  // Each case starts from the fixture's empty report. A tab or several blanks mark a variable just
  // as one blank does.
  const struct {
    QStringList lines;
    QStringList shape;
  } cases[] = {
      {{"Totals", "  Sum"}, {"Totals:Sum"}},
      {{"Totals  ", " Sum  "}, {"Totals:Sum"}},
      {{"Totals", "\tSum", " Count"}, {"Totals:Sum,Count"}},
  };
  for (const auto &c : cases) {
    TqlxVariablesEditorModel model(report);
    EXPECT_EQ(model.ApplyList(c.lines), "") << c.lines.join('|').toStdString();
    EXPECT_EQ(Shape(model), c.shape) << c.lines.join('|').toStdString();
    // Reaching the variable as "Sum" shows that its stored name has no blanks left.
    model.SetExpression("Sum", "1");
    EXPECT_EQ(model.Expression("Sum"), "1") << c.lines.join('|').toStdString();
  }
  TqlxVariablesEditorModel model(report);
  EXPECT_EQ(model.ApplyList({"Totals", " Sum", " Sum "}), "Duplicate name");
}

TEST_F(VariablesFixture, DictionaryFilesLoadOnlyWhenTheyAreDictionaries) {
  qlx::test::ScratchDir dir;
  Put(" Totals", "");
  Put("Sum", "[Amount]");
  TqlxVariablesEditorModel model(report);
  // Saved before the category is removed, so the file still holds both entries for the load at the
  // end.
  model.Save(dir.File("totals.qd3"));
  if (qlx::test::HaveTool("xmllint")) {
    EXPECT_EQ(RootOf(dir.File("totals.qd3")), "variables");
  }
  qlx::test::WriteFile(dir.File("styles.qs3"), "<?xml version=\"1.0\"?><style Name=\"x\"/>");
  // Removing the category takes Sum along and empties the tree; a refused file must then leave it
  // empty.
  model.Remove("Totals", true);
  for (const char *file : {"styles.qs3", "missing.qd3"}) {
    EXPECT_THROW(model.Load(dir.File(file)), Exception) << file;
    EXPECT_TRUE(model.Tree().empty()) << file;
  }
  model.Load(dir.File("totals.qd3"));
  EXPECT_EQ(Shape(model), QStringList({"Totals:Sum"}));
  EXPECT_EQ(model.Expression("Sum"), "[Amount]");
}

TEST_F(VariablesFixture, SavingABareNameGivesTheDictionaryExtension) {
  qlx::test::ScratchDir dir;
  Put("Sum", "[Amount]");
  TqlxVariablesEditorModel model(report);
  // The dictionary extension is added only to a name that has none. Unlike a style file's, another
  // extension such as .xml is kept.
  const struct {
    const char *typed, *written;
  } cases[] = {{"totals", "totals.qd3"}, {"rates.qd3", "rates.qd3"}, {"export.xml", "export.xml"}};
  for (const auto &c : cases) {
    const QString saved = model.Save(dir.File(c.typed));
    EXPECT_EQ(QFileInfo(saved).fileName(), c.written) << c.typed;
    EXPECT_TRUE(QFileInfo::exists(dir.File(c.written))) << c.typed;
    TqlxVariablesEditorModel reread(report);
    reread.Load(saved);
    EXPECT_EQ(reread.Expression("Sum"), "[Amount]") << c.typed;
  }
  EXPECT_FALSE(QFileInfo::exists(dir.File("totals")));
}

} // namespace
