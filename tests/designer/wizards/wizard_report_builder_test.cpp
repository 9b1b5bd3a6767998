// What the report wizard's Finish builds, with an injected measure: the
// column arithmetic, the wrapped rows, groups, the columnar layout, the
// dot-matrix report, no data set, and the style sheet file that replaces the
// built-in one.
#include "designer/wizards/sample_customers.h"
#include "designer/wizards/std_wizard_model.h"
#include "designer/wizards/wizard_report_builder.h"
#include "designer/wizards/wizard_styles.h"
#include "platform/rtl/string_lists.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <gtest/gtest.h>
#include <cmath>
#include <numeric>

namespace {

using qlx::test::TSampleCustomers;
// The expected heights are multiples of this: rows of titles lie 6 apart and rows of data 5.
constexpr double U = qx01cm;
// A4 less two margins of 10 mm.
const double PortraitWidth = 190 * 96 / 25.4;

// A column is as wide as the wider of its title and its data. In the first case that makes 400 +
// 300 + 40 = 740, which is 140 too much for 600. Only the first two columns exceed their titles,
// by 350 and 240, so they give up about 83 and 57 and the third stays at 40. If the titles alone
// are too wide, they shrink in proportion: 400 and 200 on a page of 300 become 200 and 100.
TEST(WizardColumns, OnlyDataWiderThanItsTitleShrinks) {
  struct Case {
    const char *what;
    std::vector<double> header, data;
    double page;
    bool fit;
    std::vector<double> columns;
  } cases[] = {
      {"the excess shared in proportion", {50, 60, 40}, {400, 300, 30}, 600, true,
       {400 - 140.0 * 350 / 590, 300 - 140.0 * 240 / 590, 40}},
      {"titles wider than the page share it", {400, 200}, {10, 10}, 300, true, {200, 100}},
      {"no fitting keeps natural widths", {50, 60}, {400, 300}, 600, false, {400, 300}},
      {"columns that fit stay", {50, 60}, {100, 30}, 600, true, {100, 60}},
  };
  for (const Case &c : cases) {
    const TqlxWizardColumns columns = FitWizardColumns(c.header, c.data, c.page, c.fit);
    ASSERT_EQ(columns.Column.size(), c.columns.size()) << c.what;
    for (size_t i = 0; i < c.columns.size(); ++i)
      EXPECT_NEAR(columns.Column[i], c.columns[i], 1e-9) << c.what << " column " << i;
    // Fitted columns must fill the page exactly. The condition looks at the data widths alone, so
    // this runs for the first case, with 730 against 600. The start value 0.0 keeps the sum in
    // double; an integer 0 would cut off the fractions.
    if (c.fit && std::accumulate(c.data.begin(), c.data.end(), 0.0) > c.page) {
      EXPECT_NEAR(std::accumulate(columns.Column.begin(), columns.Column.end(), 0.0), c.page, 1e-9) << c.what;
    }
    // This is the widest title as measured, not as fitted: 400 in the second case, although its
    // column ends up at 200.
    EXPECT_EQ(columns.WidestHeader, *std::max_element(c.header.begin(), c.header.end())) << c.what;
  }
}

// 12 pixels a character in every style.
double Measure(const QString &text, const QString &) { return 12.0 * text.size(); }

// Looks at direct children only and keeps their order in the parent. Objects of derived classes
// count as well.
template <class T> std::vector<T *> Children(TqlxComponent *parent) {
  std::vector<T *> found;
  for (TqlxComponent *object : parent->Objects())
    if (auto *typed = dynamic_cast<T *>(object))
      found.push_back(typed);
  return found;
}

// Index 0 is the data page, so the first report page is at 1.
TqlxReportPage *Page(TqlxReport &report) { return dynamic_cast<TqlxReportPage *>(report.Pages(1)); }

// Gives null for no band and also for more than one, so a null check in a test catches a band
// built twice.
template <class Band> Band *OnlyBand(TqlxReport &report) {
  auto bands = Children<Band>(Page(report));
  return bands.size() == 1 ? bands[0] : nullptr;
}

// Compares trimmed text, so a line break at the end does not matter. An empty text finds the first
// memo without any. The result is null if none matches.
TqlxCustomMemoView *TextOf(TqlxBand *band, const QString &text) {
  for (TqlxCustomMemoView *memo : Children<TqlxCustomMemoView>(band))
    if (memo->Text().trimmed() == text)
      return memo;
  return nullptr;
}

// Goes by the bound field and not by the text, which tells a data memo from the title of the same
// name.
TqlxCustomMemoView *FieldOf(TqlxBand *band, const QString &field) {
  for (TqlxCustomMemoView *memo : Children<TqlxCustomMemoView>(band))
    if (memo->DataField() == field)
      return memo;
  return nullptr;
}

// The styles folder comes before the model because the model's initializer reads its path. It
// holds no style file, so the built-in sets apply. The style in the choices belongs to the model's
// sheet, so the model has to live as long as the choices are used.
struct WizardBuild : testing::Test {
  TSampleCustomers sample;
  TqlxReport report;
  TqlxStdWizardChoices choices;
  qlx::test::ScratchDir styles;
  TqlxStdWizardModel model{report, false, styles.Path()};

  void SetUp() override {
    choices.DataSet = sample.customers.get();
    choices.Style = model.StyleSheet().Find("Standard");
  }
};

TEST_F(WizardBuild, TitlesAndDataWrapAtThePageWidth) {
  // An old name that the build has to clear.
  report.SetFileName("old.qx3");
  choices.Fields = {"Company", "City", "Phone"};
  choices.FitToWidth = false;
  BuildWizardReport(report, choices, Measure);
  EXPECT_EQ(report.FileName(), "");
  ASSERT_EQ(report.DataSets().Count(), 1);
  EXPECT_EQ(report.DataSets().Items(0)->DataSet(), sample.customers.get());
  // 360 + 180 + 180 pixels: the third column would end past the page.
  ASSERT_GT(720, PortraitWidth + 1);
  auto *header = OnlyBand<TqlxPageHeader>(report);
  ASSERT_NE(header, nullptr);
  // Here top is a row number. It is multiplied by 6 for titles and by 5 for data, so Phone, in row
  // 1, starts at a different height in each band.
  struct Expected {
    QString field;
    double left, top, width;
  } expected[] = {{"Company", 0, 0, 360}, {"City", 360, 0, 180}, {"Phone", 0, 1, 180}};
  auto *master = OnlyBand<TqlxMasterData>(report);
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(master->DataSet(), sample.customers.get());
  for (const Expected &e : expected) {
    TqlxCustomMemoView *title = TextOf(header, e.field);
    TqlxCustomMemoView *data = FieldOf(master, e.field);
    ASSERT_TRUE(title && data) << e.field.toStdString();
    EXPECT_DOUBLE_EQ(title->Left(), e.left);
    EXPECT_NEAR(title->Top(), e.top * 6 * U, 1e-6);
    EXPECT_DOUBLE_EQ(title->Width(), e.width);
    EXPECT_EQ(title->Style(), "Header");
    EXPECT_DOUBLE_EQ(data->Left(), e.left);
    EXPECT_NEAR(data->Top(), e.top * 5 * U, 1e-6);
    EXPECT_DOUBLE_EQ(data->Width(), e.width);
    EXPECT_EQ(data->DataSet(), sample.customers.get());
  }
  // Two wrapped rows make the band heights: 2 x 6 for the titles and 2 x 5 for the data.
  EXPECT_NEAR(header->Height(), 12 * U, 1e-6);
  EXPECT_NEAR(master->Height(), 10 * U, 1e-6);
  TqlxCustomMemoView *line = nullptr;
  // The line has no text or field to search by, so it is found by its style. It must cover both
  // rows of titles across the whole page.
  for (TqlxCustomMemoView *memo : Children<TqlxCustomMemoView>(header))
    if (memo->Style() == "Header line")
      line = memo;
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->Width(), PortraitWidth, 1e-6);
  EXPECT_NEAR(line->Height(), header->Height(), 1e-6);

  // The title, the page footer and the style set.
  auto *title = OnlyBand<TqlxReportTitle>(report);
  ASSERT_NE(title, nullptr);
  TqlxCustomMemoView *caption = TextOf(title, "Report");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->Align(), baWidth);
  EXPECT_EQ(caption->Style(), "Title");
  auto *footer = OnlyBand<TqlxPageFooter>(report);
  ASSERT_NE(footer, nullptr);
  ASSERT_NE(TextOf(footer, "[Date] [Time]"), nullptr);
  EXPECT_TRUE(TextOf(footer, "[Date] [Time]")->AutoWidth());
  TqlxCustomMemoView *number = TextOf(footer, "Page [Page#]");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->Align(), baRight);
  EXPECT_EQ(number->HAlign(), haRight);
  // The empty text finds the memo that serves as a rule. It shows nothing but the top edge of its
  // frame.
  TqlxCustomMemoView *rule = TextOf(footer, "");
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->Frame()->Typ(), TqlxFrameTypes({ftTop}));
  EXPECT_EQ(rule->Frame()->Width(), 2);
  // The whole style set is copied into the report, including styles that no object of this build
  // uses, such as the one for group headers.
  EXPECT_EQ(report.Styles().Count(), 6);
  EXPECT_EQ(report.Styles().Find("Group header")->Frame()->Typ(), TqlxFrameTypes({ftBottom}));
  // The style's font reached the text objects.
  EXPECT_EQ(caption->Font()->Height(), -16);
}

TEST_F(WizardBuild, AColumnWiderThanThePageStartsItsRowWithoutALineAboveIt) {
  // 2000 pixels of data, unfitted: wider than the page whether it comes first or after another.
  const auto wide = [](const QString &text, const QString &item) {
    // Recognizes the data of Company by its length of 30 characters alone. The two assertions
    // below make sure that Company has this width and City does not.
    return item == "Data" && text.size() == 30 ? 2000.0 : 12.0 * text.size();
  };
  ASSERT_EQ(sample.customers->FieldDisplayWidth("Company"), 30);
  ASSERT_NE(sample.customers->FieldDisplayWidth("City"), 30);
  choices.FitToWidth = false;
  struct Case {
    QStringList fields;
    // Two rows are expected in either order. With Company first, the row is still empty, so
    // starting a new one for it would leave a blank row on top and make three.
    int companyRow, rows;
  } cases[] = {{{"Company", "City"}, 0, 2}, {{"City", "Company"}, 1, 2}};
  for (const Case &c : cases) {
    choices.Fields = c.fields;
    // Both cases build into the same report, so finding exactly one band of each kind also shows
    // that the earlier build was replaced.
    BuildWizardReport(report, choices, wide);
    auto *header = OnlyBand<TqlxPageHeader>(report);
    auto *master = OnlyBand<TqlxMasterData>(report);
    ASSERT_TRUE(header && master);
    TqlxCustomMemoView *title = TextOf(header, "Company");
    TqlxCustomMemoView *data = FieldOf(master, "Company");
    ASSERT_TRUE(title && data);
    EXPECT_DOUBLE_EQ(title->Left(), 0);
    EXPECT_NEAR(title->Top(), c.companyRow * 6 * U, 1e-6) << c.fields.join(",").toStdString();
    EXPECT_NEAR(data->Top(), c.companyRow * 5 * U, 1e-6) << c.fields.join(",").toStdString();
    EXPECT_NEAR(header->Height(), c.rows * 6 * U, 1e-6) << c.fields.join(",").toStdString();
    EXPECT_NEAR(master->Height(), c.rows * 5 * U, 1e-6) << c.fields.join(",").toStdString();
  }
}

// The order of the choices decides the nesting: City is the outer group and Phone the inner one.
// Their headers therefore come in that order above the data, and the footers in the opposite order
// below it.
TEST_F(WizardBuild, GroupsNestInTheirOrderAndFootersComeInnermostFirst) {
  choices.Fields = {"Company"};
  choices.Groups = {"City", "Phone"};
  BuildWizardReport(report, choices, Measure);
  auto headers = Children<TqlxGroupHeader>(Page(report));
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers[0]->Condition(), "Customers.\"City\"");
  EXPECT_EQ(headers[1]->Condition(), "Customers.\"Phone\"");
  EXPECT_LT(headers[0]->Top(), headers[1]->Top());
  EXPECT_LT(headers[1]->Top(), OnlyBand<TqlxMasterData>(report)->Top());
  TqlxCustomMemoView *city = FieldOf(headers[0], "City");
  // The group's own field is shown in its header, bound to the same data set as the data band.
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(city->DataSet(), sample.customers.get());
  EXPECT_EQ(city->Style(), "Group header");
  auto footers = Children<TqlxGroupFooter>(Page(report));
  ASSERT_EQ(footers.size(), 2u);
  // Created outermost first; the inner group's footer sits higher.
  EXPECT_DOUBLE_EQ(footers[0]->Top(), 1000);
  // Each further group puts its footer 30 higher than the one before, so the inner group closes
  // first although its footer was created later.
  EXPECT_DOUBLE_EQ(footers[1]->Top(), 970);
  EXPECT_EQ(footers[1]->Height(), 0);
}

// In the columnar layout the titles stand in the data band beside their values, so there is no
// page header.
TEST_F(WizardBuild, ColumnarStacksLabelsAndValues) {
  choices.Fields = {"Company", "City"};
  choices.Tabular = false;
  BuildWizardReport(report, choices, Measure);
  EXPECT_EQ(OnlyBand<TqlxPageHeader>(report), nullptr);
  auto *master = OnlyBand<TqlxMasterData>(report);
  ASSERT_NE(master, nullptr);
  // Every label gets the width of the longest title, 12 x 7 = 84 pixels, so the values line up in
  // one column. City on its own would need only 48.
  const double widest = 12 * 7; // "Company"
  for (int row = 0; row < 2; ++row) {
    const QString field = choices.Fields[row];
    TqlxCustomMemoView *label = TextOf(master, field);
    TqlxCustomMemoView *value = FieldOf(master, field);
    ASSERT_TRUE(label && value);
    EXPECT_NEAR(label->Top(), row * 5 * U, 1e-6);
    EXPECT_DOUBLE_EQ(label->Width(), widest);
    EXPECT_NEAR(value->Left(), widest + 5 * U, 1e-6);
    EXPECT_NEAR(value->Top(), row * 5 * U, 1e-6);
    EXPECT_DOUBLE_EQ(value->Width(), 12.0 * sample.customers->FieldDisplayWidth(field));
  }
  // The two rows take 10, and the band is 5 higher than they are.
  EXPECT_NEAR(master->Height(), 15 * U, 1e-6);
}

TEST_F(WizardBuild, ColumnarValuesFitBesideTheirLabelsWhenFittingIsChosen) {
  // A data width far wider than the page, as a text column without a size has.
  const auto wide = [](const QString &text, const QString &item) { return item == "Data" ? 2000.0 : 12.0 * text.size(); };
  choices.Fields = {"Company", "City"};
  choices.Tabular = false;
  // Where the values start: after the widest label, 84 pixels, and a gap.
  const double left = 12 * 7 + 5 * U; // beside "Company"
  // When fitted, each value ends at the right margin by itself, since the values stand one below
  // the other and share no row. Without fitting, the measured 2000 pixels stay and the value runs
  // past the page.
  for (const bool fit : {true, false}) {
    choices.FitToWidth = fit;
    BuildWizardReport(report, choices, wide);
    auto *master = OnlyBand<TqlxMasterData>(report);
    ASSERT_NE(master, nullptr);
    for (const QString &field : choices.Fields) {
      TqlxCustomMemoView *value = FieldOf(master, field);
      ASSERT_NE(value, nullptr);
      EXPECT_NEAR(value->Left(), left, 1e-6);
      EXPECT_NEAR(value->Width(), fit ? PortraitWidth - left : 2000.0, 1e-6) << "fit " << fit;
    }
  }
}

TEST_F(WizardBuild, DotMatrixReportsHaveCharacterTextsAndNoStyle) {
  choices.Fields = {"Company", "City"};
  choices.DotMatrix = true;
  // A dot-matrix report is built without a style set, so the builder has to accept null here.
  choices.Style = nullptr;
  // Uses the measure made for dot-matrix text objects in place of the test's 12 pixels a
  // character.
  BuildWizardReport(report, choices, TextObjectMeasure(nullptr, true));
  EXPECT_TRUE(report.DotMatrixReport());
  ASSERT_NE(dynamic_cast<TqlxDMPPage *>(report.Pages(1)), nullptr);
  auto *header = OnlyBand<TqlxPageHeader>(report);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(Children<TqlxCustomMemoView>(header).size(), 2u); // the titles, no line
  // Goes through the whole report and not just one band, so a memo of the ordinary kind is noticed
  // wherever it was placed.
  for (TqlxComponent *object : report.AllObjects())
    if (auto *memo = dynamic_cast<TqlxCustomMemoView *>(object)) {
      EXPECT_NE(dynamic_cast<TqlxDMPMemoView *>(memo), nullptr) << memo->Name().toStdString();
    }
  EXPECT_EQ(report.Styles().Count(), 0);
}

TEST_F(WizardBuild, FittedDotMatrixColumnsMeetOnTheCharacterGrid) {
  // Three titles wider than the page share it: 26 2/3 characters each, which
  // rounded one by one would make the third column start inside the second.
  const auto wideTitles = [](const QString &text, const QString &item) {
    // Only the titles are made too wide. The data columns must still have the same edges, as both
    // bands are checked in the same way below.
    return item == "Header" ? 1000.0 : 9.6 * text.size();
  };
  choices.Fields = {"Company", "City", "Phone"};
  choices.DotMatrix = true;
  choices.Style = nullptr;
  BuildWizardReport(report, choices, wideTitles);
  auto *page = dynamic_cast<TqlxDMPPage *>(report.Pages(1));
  ASSERT_NE(page, nullptr);
  // Taken from the page that was built, because its paper and margins need not be those of the
  // standard page.
  const double pageWidth = (page->PaperWidth() - page->LeftMargin() - page->RightMargin()) * 96 / 25.4;
  const auto cells = [](double pixels) { return pixels / qx1CharX; };
  for (TqlxBand *band : {static_cast<TqlxBand *>(OnlyBand<TqlxPageHeader>(report)),
                         static_cast<TqlxBand *>(OnlyBand<TqlxMasterData>(report))}) {
    ASSERT_NE(band, nullptr);
    // The right edge of the column before. Each column has to start exactly there, which rules out
    // both gaps and overlaps.
    double right = 0;
    for (const QString &field : choices.Fields) {
      // Titles are found by their text and data memos by their field, since each band holds only
      // one of the two kinds.
      TqlxCustomMemoView *memo = dynamic_cast<TqlxPageHeader *>(band) ? TextOf(band, field) : FieldOf(band, field);
      ASSERT_NE(memo, nullptr) << field.toStdString();
      EXPECT_NEAR(cells(memo->Left()), cells(right), 1e-6) << band->Name().toStdString() << " " << field.toStdString();
      // Each width must be a whole number of characters. Three equal widths of 27 would pass this
      // check but come to 81, more than the 80 that three times 26 2/3 allows; 27, 26 and 27 pass
      // both this and the check on the right edge.
      EXPECT_NEAR(cells(memo->Width()), std::round(cells(memo->Width())), 1e-6) << field.toStdString();
      right = memo->Left() + memo->Width();
    }
    EXPECT_LE(right, pageWidth + 0.01) << band->Name().toStdString();
  }
}

TEST_F(WizardBuild, WithoutDataSetOnlyTitleEmptyDataAndFooter) {
  // Drops the data set that SetUp chose. This clears the style as well, so one is set again in the
  // next line.
  choices = {};
  choices.Style = model.StyleSheet().Items(0);
  BuildWizardReport(report, choices, Measure);
  EXPECT_EQ(report.DataSets().Count(), 0);
  TqlxReportPage *page = Page(report);
  EXPECT_EQ(page->Name(), "Page1");
  EXPECT_EQ(report.Pages(0)->Name(), "Data");
  std::vector<QString> kinds;
  for (TqlxComponent *object : page->Objects())
    kinds.push_back(object->ClassName());
  // The bands in the order they stand on the page. The page header is built even though there are
  // no titles to put in it.
  EXPECT_EQ(kinds, std::vector<QString>({"TqlxReportTitle", "TqlxPageHeader", "TqlxMasterData", "TqlxPageFooter"}));
  EXPECT_TRUE(OnlyBand<TqlxMasterData>(report)->Objects().empty());
  EXPECT_EQ(OnlyBand<TqlxMasterData>(report)->DataSet(), nullptr);
}

TEST_F(WizardBuild, ObjectsOfTheReportsDataPageOutliveTheBuild) {
  // A data set on the report's own data page, as a report developer places
  // database components, and a second object beside it.
  auto *data = new TqlxDataPage(&report);
  data->SetName("Data");
  // The data page is its parent, so clearing that page during the build would delete the very data
  // set the choices point to.
  auto *towns = new TqlxDBDataset(data);
  towns->SetName("TownsData");
  towns->SetUserName("Towns");
  towns->SetDataSet(sample.table.get());
  auto *spare = new TqlxDBDataset(data);
  spare->SetName("SpareData");
  // In the report's list but not chosen. The build takes it off the list, while the object itself
  // stays on the data page.
  report.DataSets().AddDataSet(spare);
  // An old report page that the new one has to replace; if it stayed, there would be three pages
  // at the end.
  new TqlxReportPage(&report);
  choices.DataSet = towns;
  choices.Fields = {"Company"};
  BuildWizardReport(report, choices, Measure);

  // Compares the pointer and not just the name, so an object deleted and made again would not
  // pass.
  ASSERT_EQ(report.FindObject("TownsData"), towns);
  EXPECT_EQ(report.FindObject("SpareData"), spare);
  ASSERT_EQ(report.PagesCount(), 2);
  EXPECT_EQ(towns->Parent(), report.Pages(0));
  EXPECT_EQ(spare->Parent(), report.Pages(0));
  ASSERT_EQ(report.DataSets().Count(), 1);
  EXPECT_EQ(report.DataSets().Items(0)->DataSet(), towns);
  EXPECT_EQ(OnlyBand<TqlxMasterData>(report)->DataSet(), towns);
  EXPECT_EQ(FieldOf(OnlyBand<TqlxMasterData>(report), "Company")->DataSet(), towns);
}

TEST_F(WizardBuild, AnInheritedDataSetBecomesTheNewReportsOwn) {
  // The data set lies on the data page of the template the report inherits.
  qlx::test::ScratchDir dir;
  {
    // The parent lives only in this block. Afterwards just its file is left, so the child has to
    // load everything from there.
    TqlxReport parent;
    auto *data = new TqlxDataPage(&parent);
    data->SetName("Data");
    auto *towns = new TqlxDBDataset(data);
    towns->SetName("TownsData");
    towns->SetUserName("Towns");
    auto *page = new TqlxReportPage(&parent);
    page->SetName("Page1");
    new TqlxReportTitle(page);
    parent.SaveToFile(dir.File("parent.qx3"));
  }
  // The file name is set before the parent. The parent is named without a folder, and the child's
  // path is the only thing here that says where it lies.
  report.SetFileName(dir.File("child.qx3"));
  report.SetParentReport("parent.qx3");
  auto *towns = dynamic_cast<TqlxDBDataset *>(report.FindObject("TownsData"));
  ASSERT_NE(towns, nullptr);
  // Confirms the starting point: the object came from the parent. Otherwise the check further down
  // that it no longer counts as inherited would prove nothing.
  ASSERT_TRUE(towns->IsAncestor());
  choices.DataSet = towns;
  choices.Fields = {"Company"};
  BuildWizardReport(report, choices, Measure);

  EXPECT_EQ(report.ParentReport(), "");
  ASSERT_EQ(report.FindObject("TownsData"), towns);
  // Once the link to the parent is cut, an object still marked as inherited would have no parent
  // file to come from.
  EXPECT_FALSE(towns->IsAncestor()) << "saved with the new report";
  EXPECT_EQ(towns->Parent(), report.Pages(0));
  ASSERT_EQ(report.PagesCount(), 2);
  EXPECT_EQ(report.Pages(1)->Name(), "Page1");
  // The parent's page has the same name as the new one, so the page name alone would not show that
  // its title was removed.
  EXPECT_EQ(Children<TqlxReportTitle>(Page(report)).size(), 1u) << "the parent's title is gone";
  ASSERT_EQ(report.DataSets().Count(), 1);
  EXPECT_EQ(report.DataSets().Items(0)->DataSet(), towns);
}

TEST(WizardStyles, AFileBesideTheProgramReplacesTheBuiltInSets) {
  qlx::test::ScratchDir dir;
  TStringList names;
  TqlxStyleSheet sheet;
  // An empty result means success. A missing file is no error and gives the built-in sets.
  EXPECT_EQ(qlx::designer::LoadWizardStyleSheet(sheet, dir.Path()), "");
  sheet.GetList(names);
  EXPECT_EQ(names.CommaText(), "Quillax,Standard,\"Soft gray\",Corporate");
  TqlxStyles *quillax = sheet.Items(0);
  EXPECT_EQ(quillax->Find("Title")->Color(), TColor(8421504));
  EXPECT_EQ(quillax->Find("Header")->Font()->Color(), TColor(128));
  EXPECT_EQ(quillax->Find("Header line")->Frame()->Width(), 2);

  qlx::test::WriteFile(dir.File("wizstyle.xml"),
                       "<?xml version=\"1.0\"?><stylesheet><style Name=\"Mine\"><item Name=\"Title\" Color=\"255\"/>"
                       "</style></stylesheet>");
  // The file's sets replace the built-in ones and do not join them, so only one name is left.
  EXPECT_EQ(qlx::designer::LoadWizardStyleSheet(sheet, dir.Path()), "");
  sheet.GetList(names);
  EXPECT_EQ(names.CommaText(), "Mine");

  // Two kinds of damage: text that is no complete XML, and complete XML whose root is a single
  // style and not a sheet. Both must report an error.
  for (const char *damaged : {"<stylesheet><style Name=\"Cut", "<style Name=\"One set, no sheet\"/>"}) {
    qlx::test::WriteFile(dir.File("wizstyle.xml"), damaged);
    EXPECT_NE(qlx::designer::LoadWizardStyleSheet(sheet, dir.Path()), "") << damaged;
    sheet.GetList(names);
    // The sheet held only "Mine" before this loop, so four names show that a failed load brings
    // the built-in sets back and does not keep the former content.
    EXPECT_EQ(names.Count(), 4) << damaged;
  }
}

} // namespace
