// The engine's paging paths, one small template each under
// tests/fixtures/engine/paths: reprinted data and (nested) group headers on
// new pages and columns, kept headers, footers and children, groups kept
// together, child bands (also of hidden bands), footers after each row,
// masters without details, groups on new pages, empty pages, title and page
// header order, column footers, overlays, endless pages, group chains of
// vertical bands and dialog pages answered before the build. The pages a
// template should give are in paths/expected.txt, computed from the same
// rows (rows.csv, items.csv) by tests/tools/engine_paths_expected.py, a
// plain page-filling model written apart from the engine.
#include "engine_fixture.h"

#include "platform/forms/forms.h"
#include "report/data/report_options.h"
#include "report/dialogs/dialog_control.h"
#include "support/test_support.h"

#include <QFile>
#include <QTextStream>
#include <map>

namespace {

using qlx::test::EngineTest;
using qlx::test::TRows;
using qlx::test::TTable;

struct TPathCase {
  const char *name;
  // Set where the engine's pages differ from the expected ones: the fault.
  const char *fault = nullptr;
  // The report's engine option; a template cannot set it.
  bool printIfEmpty = true;
  // The user's answer to the template's dialog page (0: it has none); a
  // cancelled dialog ends the build unbuilt.
  int dialogAnswer = 0;
};

void PrintTo(const TPathCase &path, std::ostream *os) { *os << path.name; }

// "[case]" lines, each followed by its pages, one a line, texts joined by '|'.
std::map<QString, std::vector<QStringList>> ReadExpected() {
  QFile file(qlx::test::FixturePath("engine/paths/expected.txt"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  std::map<QString, std::vector<QStringList>> expected;
  QString name;
  QTextStream in(&file);
  for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
    if (line.startsWith('['))
      expected[name = line.mid(1, line.size() - 2)];
    else
      expected[name].push_back(line.split('|'));
  }
  return expected;
}

// The rows of a csv file of the paths folder; fields named in its first line.
TRows ReadRows(const QString &name, QStringList &fields) {
  QFile file(qlx::test::FixturePath("engine/paths/" + name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  QTextStream in(&file);
  fields = in.readLine().split(',');
  TRows rows;
  for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
    std::vector<Variant> row;
    for (const QString &value : line.split(',')) {
      bool number = false;
      const int n = value.toInt(&number);
      row.push_back(number ? Variant(n) : Variant(value));
    }
    rows.push_back(row);
  }
  return rows;
}

class EnginePaths : public EngineTest, public ::testing::WithParamInterface<TPathCase> {};

TEST_P(EnginePaths, PagesMatchTheIndependentModel) {
  if (GetParam().fault)
    GTEST_SKIP() << GetParam().fault;
  const QString name = GetParam().name;
  Load("paths/" + name + ".qx3");
  Report().EngineOptions().SetPrintIfEmpty(GetParam().printIfEmpty);
  QStringList rowFields, itemFields;
  TTable &rows = AddTable("Rows", rowFields, ReadRows("rows.csv", rowFields));
  const TRows allItems = ReadRows("items.csv", itemFields);
  TTable &items = AddTable("Items", itemFields, {});
  // Items is the detail of Rows: the items of the current row's line.
  items.DataSet().OnFirst = [&](TqlxDataSet *) {
    const int master = rows.DataSet().RecNo();
    items.Rows().clear();
    for (const auto &item : allItems)
      if (master >= 0 && master < int(rows.Rows().size()) &&
          item[0].ToString() == rows.Rows()[size_t(master)][1].ToString())
        items.Rows().push_back(item);
    items.DataSet().SetRangeEndCount(int(items.Rows().size()));
  };
  if (GetParam().dialogAnswer) {
    // A dialog page without controls is passed over; the real controls live
    // with the add-on objects, a plain one does here.
    auto *control = new TqlxDialogControl(&Report());
    control->SetName("Control1");
    control->SetParent(Find("DialogPage1"));
    UI().modalAnswers = {GetParam().dialogAnswer};
  }
  EXPECT_EQ(Prepare(), GetParam().dialogAnswer != mrCancel) << Errors().toStdString();
  EXPECT_EQ(UI().modalForms.size(), GetParam().dialogAnswer ? 1u : 0u);

  const auto expectedPages = ReadExpected();
  ASSERT_TRUE(expectedPages.count(name)) << "no expected pages for " << name.toStdString();
  const std::vector<QStringList> &expected = expectedPages.at(name);
  std::vector<QStringList> pages;
  for (int page = 0; page < Pages().PageCount(); ++page)
    pages.push_back(Pages().Texts(page));
  EXPECT_EQ(pages, expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, EnginePaths,
                         ::testing::Values(TPathCase{"reprint_data_header"}, TPathCase{"reprint_group_header"},
                                           TPathCase{"keep_header"}, TPathCase{"keep_footer"},
                                           TPathCase{"keep_child"}, TPathCase{"child"},
                                           TPathCase{"group_keep_together"}, TPathCase{"start_new_page"},
                                           TPathCase{"footer_after_each"}, TPathCase{"detail_empty_skipped"},
                                           TPathCase{"print_if_detail_empty"}, TPathCase{"reprint_columns_data"},
                                           TPathCase{"reprint_columns_group"}, TPathCase{"column_footer"},
                                           TPathCase{"child_of_invisible_printed"},
                                           TPathCase{"child_of_invisible_hidden"}, TPathCase{"empty_page_skipped", nullptr, false},
                                           TPathCase{"empty_page_printed"}, TPathCase{"title_before_header"},
                                           TPathCase{"header_before_title"}, TPathCase{"endless_height"},
                                           TPathCase{"footer_after_each_without_footer"},
                                           TPathCase{"reprint_nested_groups"},
                                           TPathCase{"keep_footer_reprinted_header"}, TPathCase{"overlay"},
                                           TPathCase{"keep_header_reprinted"},
                                           TPathCase{"group_keep_together_reprinted"},
                                           TPathCase{"start_new_page_reprinted"},
                                           TPathCase{"group_keep_together_columns"}, TPathCase{"data_start_new_page"},
                                           TPathCase{"reprint_under_page_header"}, TPathCase{"keep_child_chain"},
                                           TPathCase{"keep_details_together"}, TPathCase{"reprint_under_column_header"},
                                           TPathCase{"start_new_page_kept"},
                                           TPathCase{"endless_width"}, TPathCase{"vertical_group_chain"},
                                           TPathCase{"dialog_ok", nullptr, true, mrOk},
                                           TPathCase{"dialog_cancelled", nullptr, true, mrCancel}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
