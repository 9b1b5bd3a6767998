// The chart object's bindings: values collected from a data set, from printed
// bands and from fixed lists, sorted or cut to the largest values, and turned
// into points by the helper of each series kind.
#include "objects/chart/chart_fill.h"
#include "objects/chart/chart_helpers.h"
#include "objects/chart/chart_view.h"
#include "platform/chart/chart.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/date_time.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/objects/bands.h"

#include <gtest/gtest.h>

namespace {

// Amounts are kept as text, not as numbers, so that a test can feed decimal commas, decimal points
// and empty cells to the same code that reads real field values.
struct Row {
  QString name;
  QString amount;
};

// One report with a data set "Customers" and a chart "Chart1". Both data set handlers read rows at
// the moment they are called, so a test may assign new rows after construction and before it
// collects.
struct ChartBinding : testing::Test {
  ChartBinding() {
    report.SetScriptLanguage("PascalScript");
    report.ScriptText()->SetText("begin end.");
    // EXPECT_TRUE because the fatal ASSERT_ macros return from the function they stand in, which a
    // constructor does not allow.
    EXPECT_TRUE(report.CompileScript());
    data = new TqlxUserDataSet(&report);
    data->SetName("Customers");
    report.DataSets().AddDataSet(data);
    data->Fields()->SetText("Name\nAmount");
    // Record numbers count from 0: with three rows, 0 to 2 are rows and 3 is the end.
    data->OnCheckEOF = [this](TqlxDataSet *sender, bool &eof) { eof = sender->RecNo() >= int(rows.size()); };
    // The row is looked up without a range check, so a value may be asked for only while RecNo is
    // below rows.size(). A field name other than "Name" gives the amount.
    data->OnGetValue = [this](const QString &field, Variant &value) {
      const Row &row = rows[size_t(data->RecNo())];
      value = Variant(field == "Name" ? row.name : row.amount);
    };
    view = new TqlxChartView(&report);
    view->SetName("Chart1");
  }
  // The chart pairs series and bindings by position, so both are added in one go; adding only one
  // of them shifts the pairs or leaves one without a partner.
  TChartSeries *AddSeries(const TClassInfo &cls, TqlxSeriesItem **item) {
    TChartSeries *series = view->Chart()->CreateSeries(cls);
    *item = view->SeriesData()->Add();
    return series;
  }
  // A bar series bound to the customers' names and amounts, collected from the
  // data set itself or from the printed rows of a band.
  TqlxSeriesItem *BindBars(TqlxSeriesDataType type, TqlxDataBand *band, TChartSeries **bars) {
    TqlxSeriesItem *item = nullptr;
    *bars = AddSeries(TBarSeries::StaticClassInfo(), &item);
    item->SetDataType(type);
    item->SetDataSetName("Customers");
    item->SetDataBand(band);
    // For a bar series slot 0 is the label and slot 1 the value; the slots beyond are left
    // unbound.
    item->SetSource(0, "Customers.\"Name\"");
    item->SetSource(1, "Customers.\"Amount\"");
    return item;
  }
  // Collects every row the way a run of the report does.
  void Collect(TqlxSeriesDataType type, TqlxDataBand *band) {
    // Starts the collection afresh. After it a band-bound series is fed one notification per row,
    // while a data set series walks the whole data set in a single FetchData.
    view->PrepareForReport();
    if (type == dtBandData)
      for (int row = 0; row < int(rows.size()); ++row) {
        // The row is set before the notification, since EngineNotify reads the sources at the data
        // set's current record.
        data->SetRecNo(row);
        view->EngineNotify(band);
      }
    else
      view->FetchData();
  }
  // Clears the series and the bindings together, so that the next AddSeries in a loop makes pair 0
  // again. Clearing only one would leave unequal counts, which FillSeries reports as an error.
  void FreeSeries() {
    view->RestoreAfterPrint();
    view->Chart()->FreeAllSeries();
    view->SeriesData()->Clear();
  }
  static QStringList Labels(const TChartSeries &series) {
    QStringList labels;
    for (int i = 0; i < series.Count(); ++i)
      labels << series.Labels(i);
    return labels;
  }

  // The objects below are created with this report as their parent and the fixture deletes neither
  // of them; a test may delete data itself to see what the bindings do then.
  TqlxReport report;
  TqlxUserDataSet *data = nullptr;
  TqlxChartView *view = nullptr;
  // A decimal comma and a decimal point are mixed on purpose: both "1,5" and "3.25" have to arrive
  // as numbers.
  std::vector<Row> rows = {{"Ann", "1,5"}, {"Bob", "2"}, {"Cy", "3.25"}};
};

} // namespace

TEST_F(ChartBinding, APieBoundToADataSetGetsASlicePerRow) {
  TqlxSeriesItem *item = nullptr;
  TChartSeries *pie = AddSeries(TPieSeries::StaticClassInfo(), &item);
  item->SetDataSetName("Customers");
  EXPECT_EQ(item->DataSet(), data);
  item->SetSource(0, "Customers.\"Name\"");
  item->SetSource(1, "Customers.\"Amount\"");
  // No source feeds slot 2, so FetchData has to empty it; otherwise texts of an earlier run would
  // reach the points as colours.
  item->SetValues(2, "stale");
  view->FetchData();
  EXPECT_EQ(item->Values(0), "Ann;Bob;Cy");
  // The collected values are still the field texts, comma included; they become numbers only in
  // FillSeries.
  EXPECT_EQ(item->Values(1), "1,5;2;3.25");
  EXPECT_EQ(item->Values(2), "");
  view->FillSeries();
  EXPECT_EQ(Labels(*pie), QStringList({"Ann", "Bob", "Cy"}));
  EXPECT_EQ(pie->YValues()->Values(), (std::vector<double>{1.5, 2, 3.25}));
  view->RestoreAfterPrint();
  EXPECT_EQ(item->Values(0), "");
}

// A chart in the band that prints the data set it walks: the data set goes
// back to the band's row, or the band would end after its first row.
TEST_F(ChartBinding, WalkingTheDataSetLeavesItAtItsRow) {
  TqlxSeriesItem *item = nullptr;
  AddSeries(TPieSeries::StaticClassInfo(), &item);
  item->SetDataSetName("Customers");
  item->SetSource(0, "Customers.\"Name\"");
  item->SetSource(1, "Customers.\"Amount\"");
  int nexts = 0;
  data->OnNext = [&](TqlxDataSet *) { ++nexts; };
  // Runs one past the last row on purpose: in the last pass the data set already stands at its end
  // before the chart walks it.
  for (int row = 0; row <= int(rows.size()); ++row) {
    data->First();
    for (int i = 0; i < row; ++i)
      data->Next();
    // The steps that brought the data set to its row counted too, so the count restarts just
    // before the walk.
    nexts = 0;
    view->FetchData();
    EXPECT_EQ(item->Values(0), "Ann;Bob;Cy") << row;
    EXPECT_EQ(data->RecNo(), row);
    EXPECT_EQ(data->Eof(), row == int(rows.size())) << row;
    // At the end it stays there without a second walk.
    if (row == int(rows.size())) {
      // One walk over three rows takes three steps. Going back to the end by walking again would
      // make it six.
      EXPECT_EQ(nexts, int(rows.size()));
    }
  }
}

TEST_F(ChartBinding, BandBoundSeriesCollectOneValuePerPrintedRowOfTheirBand) {
  auto *band = new TqlxDataBand(&report);
  auto *other = new TqlxDataBand(&report);
  TqlxSeriesItem *item = nullptr;
  AddSeries(TBarSeries::StaticClassInfo(), &item);
  item->SetDataType(dtBandData);
  item->SetDataBand(band);
  item->SetSource(1, "Customers.\"Amount\"");
  view->PrepareForReport();
  for (int row = 0; row < 3; ++row) {
    data->SetRecNo(row);
    view->EngineNotify(band);
    // The same row is announced for a band the series is not bound to. It must add nothing, or
    // each amount would appear twice.
    view->EngineNotify(other);
  }
  EXPECT_EQ(item->Values(1), "1,5;2;3.25");
  EXPECT_EQ(report.CurrentObjectName(), "Chart1");
  // A band that goes away is no longer bound.
  delete band;
  // The binding drops its pointer when the band is destroyed, so a later notification cannot
  // compare against a dead band.
  EXPECT_EQ(item->DataBand(), nullptr);
  delete data;
  // The name is set after its data set is gone: the lookup finds nothing, yet the name stays as
  // given.
  item->SetDataSetName("Customers");
  EXPECT_EQ(item->DataSet(), nullptr);
  EXPECT_EQ(item->DataSetName(), "Customers");
}

// A row whose label or value is empty still takes its place: the rows after
// it keep their own labels and values, collected from a data set or a band.
TEST_F(ChartBinding, EmptyLabelsAndValuesKeepTheRowsAfterThemInPlace) {
  // Covers an empty label, an empty value and both at once, with the empty row first and in the
  // middle. The first row shows as a leading ";" in the collected text.
  rows = {{"", ""}, {"Bob", "2"}, {"", "4"}, {"Dee", ""}, {"Eve", "5"}};
  auto *band = new TqlxDataBand(&report);
  for (const TqlxSeriesDataType type : {dtDBData, dtBandData}) {
    TChartSeries *bars = nullptr;
    TqlxSeriesItem *item = BindBars(type, band, &bars);
    Collect(type, band);
    EXPECT_EQ(item->Values(0), ";Bob;;Dee;Eve") << type;
    EXPECT_EQ(item->Values(1), ";2;4;;5") << type;
    view->FillSeries();
    EXPECT_EQ(Labels(*bars), QStringList({"", "Bob", "", "Dee", "Eve"})) << type;
    // An empty amount becomes a point of 0 instead of being dropped, so "Eve" keeps her 5 at index
    // 4.
    EXPECT_EQ(bars->YValues()->Values(), (std::vector<double>{0, 2, 4, 0, 5})) << type;
    FreeSeries();
  }
}

// A collected label with a ";" in it (or a "\") stays one label: the values
// after it keep their own labels, collected from a data set or a band, and
// the same after the collected texts went through a prepared page.
TEST_F(ChartBinding, ALabelWithASemicolonStaysOneLabel) {
  // The second label ends in a backslash, right where the separator follows, and the third holds a
  // backslash directly before a semicolon. Both go wrong if only the semicolon is escaped.
  rows = {{"Salt; Pepper", "1"}, {"C:\\", "2"}, {"a\\;b", "3"}, {"Dee", "4"}};
  const QStringList labels = {"Salt; Pepper", "C:\\", "a\\;b", "Dee"};
  auto *band = new TqlxDataBand(&report);
  for (const TqlxSeriesDataType type : {dtDBData, dtBandData}) {
    TChartSeries *bars = nullptr;
    TqlxSeriesItem *item = BindBars(type, band, &bars);
    // The amounts rise with the rows, so descending order reverses them and shows that each label
    // moves with its value.
    item->SetSortOrder(soDescending);
    Collect(type, band);
    view->FillSeries();
    EXPECT_EQ(Labels(*bars), QStringList({"Dee", "a\\;b", "C:\\", "Salt; Pepper"})) << type;
    EXPECT_EQ(bars->YValues()->Values(), (std::vector<double>{4, 3, 2, 1})) << type;
    // A separate binding takes the place of the one read from a prepared page. It gets the
    // collected texts as they are, escapes included.
    TqlxSeriesData copies(nullptr);
    TqlxSeriesItem &copy = *copies.Add();
    for (int i = 0; i < TqlxSeriesItem::ValueCount; ++i)
      copy.SetValues(i, item->Values(i));
    // As fixed data the copy needs no data set or band. The sort order is not copied, so the
    // labels come back in row order, and the points of the earlier fill are replaced.
    copy.SetDataType(dtFixedData);
    FillSeriesFromItem(*bars, copy);
    EXPECT_EQ(Labels(*bars), labels) << type;
    FreeSeries();
  }
}

// The last row's empty label is a label too: its row is sorted and cut to the
// largest values with the others instead of switching both off.
TEST_F(ChartBinding, AnEmptyLastLabelStillSortsAndCutsItsRow) {
  // Joined plainly, the labels would read "Ann;Bob;Cy;", which SplitValues takes as three entries
  // against four values, and lists of unequal length are left unsorted.
  rows = {{"Ann", "1"}, {"Bob", "4"}, {"Cy", "3"}, {"", "2"}};
  auto *band = new TqlxDataBand(&report);
  // With topN 3 the caption takes one of the three places: 4 and 3 stay, and the other two rows
  // add up to 2 + 1 = 3 under "Rest". A topN of 0 cuts nothing.
  const struct {
    TqlxSeriesSortOrder order;
    int topN;
    QStringList labels;
    std::vector<double> values;
  } cases[] = {{soDescending, 0, {"Bob", "Cy", "", "Ann"}, {4, 3, 2, 1}},
               {soAscending, 0, {"Ann", "", "Cy", "Bob"}, {1, 2, 3, 4}},
               {soNone, 3, {"Bob", "Cy", "Rest"}, {4, 3, 3}}};
  for (const TqlxSeriesDataType type : {dtDBData, dtBandData})
    for (const auto &c : cases) {
      TChartSeries *bars = nullptr;
      TqlxSeriesItem *item = BindBars(type, band, &bars);
      item->SetSortOrder(c.order);
      item->SetTopN(c.topN);
      item->SetTopNCaption("Rest");
      Collect(type, band);
      view->FillSeries();
      EXPECT_EQ(Labels(*bars), c.labels) << type << " " << c.order;
      EXPECT_EQ(bars->YValues()->Values(), c.values) << type << " " << c.order;
      FreeSeries();
    }
}

TEST_F(ChartBinding, FixedDataIsTheSourcesAndShowsBeforePrinting) {
  TqlxSeriesItem *item = nullptr;
  TChartSeries *line = AddSeries(TLineSeries::StaticClassInfo(), &item);
  item->SetDataType(dtFixedData);
  item->SetSource(0, "A;B;C");
  item->SetSource(1, "1;2;3");
  // Filled without a FetchData before it: fixed data comes straight from the sources.
  view->FillSeries();
  EXPECT_EQ(Labels(*line), QStringList({"A", "B", "C"}));
  EXPECT_EQ(line->YValues()->Values(), (std::vector<double>{1, 2, 3}));
  view->FetchData();
  EXPECT_EQ(item->Values(1), "1;2;3");
  // An empty value list gives no point at all.
  item->SetSource(1, "");
  // The FetchData above copied the source into the values, so both have to be emptied.
  item->SetValues(1, "");
  view->FillSeries();
  EXPECT_EQ(line->Count(), 0);
}

TEST_F(ChartBinding, MoreSeriesThanBindingsFillsThePairsAndSaysSo) {
  TqlxSeriesItem *item = nullptr;
  TChartSeries *first = AddSeries(TLineSeries::StaticClassInfo(), &item);
  item->SetDataType(dtFixedData);
  item->SetSource(1, "4;5");
  // Created without a binding, unlike the series from AddSeries, so the chart has two series and
  // one binding.
  TChartSeries *extra = view->Chart()->CreateSeries(TBarSeries::StaticClassInfo());
  extra->Add(9, "script");
  view->FillSeries();
  EXPECT_EQ(first->Count(), 2);
  // The series without a binding is left alone, so a point added by a script survives.
  EXPECT_EQ(Labels(*extra), QStringList({"script"}));
  EXPECT_TRUE(report.Errors().Text().contains("Chart1: the chart has 2 series but 1 series bindings"));
  // Two more bindings make three for two series. The second, still empty, now pairs with extra and
  // clears its point; the third has no series to fill.
  view->SeriesData()->Add();
  view->SeriesData()->Add();
  view->FillSeries();
  EXPECT_EQ(extra->Count(), 0);
}

TEST(ChartValueLists, SplittingReadsTheEscapedSeparators) {
  // A ";" ends an entry rather than standing between two, so "a;" is one entry and ";" is one
  // empty entry. A backslash escapes only ";" and another backslash: in "C:\dir" and at the end of
  // a text it stays as it is.
  const struct {
    QString text;
    QStringList entries;
  } cases[] = {
      {"", {}},
      {"a;;b", {"a", "", "b"}},
      {"a;", {"a"}},
      {";", {""}},
      {"a\\;b;c", {"a;b", "c"}},
      {"a\\;", {"a;"}},
      {"x\\\\;y", {"x\\", "y"}},
      {"C:\\dir;b", {"C:\\dir", "b"}},
      {"end\\", {"end\\"}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(TqlxSeriesItem::SplitValues(c.text), c.entries) << c.text.toStdString();
}

TEST(ChartValueLists, SortingAndTopN) {
  struct Case {
    QString labels, values;
    TqlxSeriesSortOrder order;
    int topN;
    QString wantLabels, wantValues;
  };
  // Keeping 3 of 10, 40, 30, 20 leaves 40 and 30 and sums 20 + 10 into "Rest"; keeping 1 puts
  // everything there, 2.5 + 1.25 = 3.75. Equal values stay in their order (b before d), a text
  // that is no number sorts below 10, and lists with more labels than values are not touched.
  const Case cases[] = {
      {"a;b;c;d", "10;40;30;20", soNone, 3, "b;c;Rest", "40;30;30"},
      {"a;b;c;d", "10;40;30;20", soAscending, 0, "a;d;c;b", "10;20;30;40"},
      {"a;b;c;d", "10;40;x;40", soDescending, 0, "b;d;a;c", "40;40;10;x"},
      {"a;b;c", "1;2", soDescending, 0, "a;b;c", "1;2"},
      {"a;b;c", "1;2", soNone, 2, "a;b;c", "1;2"},
      {"a;b;c;d;e", "5;1;4;2;3", soNone, 5, "a;b;c;d;e", "5;1;4;2;3"},
      {"a;b", "2,5;1,25", soNone, 1, "Rest", "3.75"},
  };
  for (const Case &c : cases) {
    TqlxValueLists lists;
    lists[0] = c.labels.split(';');
    lists[1] = c.values.split(';');
    // An optional list of another length must not keep the labels and values from being sorted.
    lists[2] = QStringList({"x0", "x1"});
    // A cut needs more values than topN: with five values and a topN of 5 the lists take the
    // sorting path and soNone leaves them as they are.
    if (c.topN > 0 && c.topN < lists[1].size())
      KeepTopValues(lists, c.topN, "Rest");
    else
      SortValueLists(lists, c.order);
    EXPECT_EQ(lists[0].join(';'), c.wantLabels) << c.values.toStdString();
    // The sum's text may carry either decimal separator, so commas are turned into points before
    // comparing.
    EXPECT_EQ(lists[1].join(';').replace(',', '.'), c.wantValues) << c.values.toStdString();
  }
}

// The designer draws at every paint: cutting to the largest values must not
// change the binding as designed.
TEST_F(ChartBinding, DrawingWithTopNLeavesTheSortOrder) {
  TqlxSeriesItem *item = nullptr;
  TChartSeries *bars = AddSeries(TBarSeries::StaticClassInfo(), &item);
  item->SetDataType(dtFixedData);
  item->SetSource(0, "a;b;c;d");
  item->SetSource(1, "10;40;30;20");
  item->SetTopN(3);
  item->SetTopNCaption("Other");
  view->SetBounds(0, 0, 200, 100);
  TBitmap bitmap;
  bitmap.SetSize(200, 100);
  // Draw fills the series itself, with no FetchData or FillSeries call before it.
  view->Draw(bitmap.Canvas(), 1, 1, 0, 0);
  EXPECT_EQ(Labels(*bars), QStringList({"b", "c", "Other"}));
  EXPECT_EQ(bars->YValues()->Values(), (std::vector<double>{40, 30, 30}));
  // The cut lists the largest values first, but that order must stay in the drawn points and not
  // be written back to the binding.
  EXPECT_EQ(item->SortOrder(), soNone);
}

TEST(ChartHelpers, TextsAsNumbersColoursAndDates) {
  TChartValueList numbers, dates;
  // The list's date-time flag, not the text alone, decides how a text is read.
  dates.SetDateTime(true);
  EXPECT_DOUBLE_EQ(TqlxSeriesHelper::ReadValue(numbers, "1,5"), 1.5);
  EXPECT_DOUBLE_EQ(TqlxSeriesHelper::ReadValue(numbers, "2.25"), 2.25);
  EXPECT_DOUBLE_EQ(TqlxSeriesHelper::ReadValue(numbers, " 1 000 "), 1000);
  EXPECT_DOUBLE_EQ(TqlxSeriesHelper::ReadValue(numbers, "many"), 0);
  // DateToStr writes the date in the format in force, so the test does not depend on the locale.
  EXPECT_DOUBLE_EQ(TqlxSeriesHelper::ReadValue(dates, DateToStr(45000)), 45000);
  EXPECT_DOUBLE_EQ(TqlxSeriesHelper::ReadValue(dates, "ten"), 0);
  // On a date-time list a number is the serial value: "7" is day 7, not seven o'clock.
  EXPECT_DOUBLE_EQ(TqlxSeriesHelper::ReadValue(dates, "7"), 7);
  EXPECT_DOUBLE_EQ(TqlxSeriesHelper::ReadValue(dates, "2,5"), 2.5);
  // A text with a colon is read as a time, a fraction of a day: 7.5 / 24 = 0.3125.
  EXPECT_DOUBLE_EQ(TqlxSeriesHelper::ReadValue(dates, "07:30"), 0.3125);
  EXPECT_EQ(TqlxSeriesHelper::ReadColor("clRed"), clRed);
  EXPECT_EQ(TqlxSeriesHelper::ReadColor("$00FF00"), TColor(0x00FF00));
  EXPECT_EQ(TqlxSeriesHelper::ReadColor("255"), TColor(255));
  // A name that cannot be read gives clDefault, the same as an empty text, so the point falls back
  // to no colour of its own.
  EXPECT_EQ(TqlxSeriesHelper::ReadColor("reddish"), clDefault);
  EXPECT_EQ(TqlxSeriesHelper::ReadColor(""), clDefault);
}

TEST(ChartHelpers, EachKindAddsItsPoints) {
  TChart chart(nullptr);
  // Puts the sources into slots 0, 1, 2... in the order given, which has to match the helper's
  // GetParamNames for that kind of series.
  auto fill = [&](const TClassInfo &cls, TqlxSeriesXType xType, std::initializer_list<const char *> sources) {
    TChartSeries *series = chart.CreateSeries(cls);
    // The binding ends with this call; the series belongs to the chart and keeps the points made
    // from it.
    TqlxSeriesData data(nullptr);
    TqlxSeriesItem *item = data.Add();
    item->SetXType(xType);
    int i = 0;
    for (const char *source : sources)
      item->SetValues(i++, source);
    FillSeriesFromItem(*series, *item);
    return series;
  };
  EXPECT_EQ(FindSeriesHelper(*chart.CreateSeries(TAreaSeries::StaticClassInfo()))->GetParamNames(),
            "Label;Y;X (optional);Color (optional)");

  // "10;;" is "10" and an empty entry, so the second X is 0; "bad" is no colour and gives
  // clDefault.
  TChartSeries *numeric = fill(TPointSeries::StaticClassInfo(), xtNumber, {"a;b", "1;2", "10;;", "clRed;bad"});
  EXPECT_EQ(numeric->XValues()->Values(), (std::vector<double>{10, 0}));
  EXPECT_EQ(numeric->PointColor(0), clRed);
  EXPECT_EQ(numeric->PointColor(1), clDefault);
  // The temporary byte array lives until the end of this full statement, so its pointer is valid
  // while fill runs.
  TChartSeries *dated = fill(TLineSeries::StaticClassInfo(), xtDate, {DateToStr(45000).toUtf8().constData(), "3"});
  EXPECT_EQ(dated->XValues()->Values(), std::vector<double>{45000});
  EXPECT_TRUE(dated->XValues()->DateTime());

  // The cast is unchecked and holds only because the same class is passed to CreateSeries.
  auto *gantt = static_cast<TGanttSeries *>(
      fill(TGanttSeries::StaticClassInfo(), xtText, {"x;y", "1;4", "3;6", "1;2", "1;"}));
  EXPECT_EQ(FindSeriesHelper(*gantt)->GetParamNames(), "Label;Start;End;Y;Next task");
  EXPECT_EQ(gantt->EndValues()->Values(), (std::vector<double>{3, 6}));
  // "1;" is a single entry for two bars, and the bar without one gets -1 instead of the 0 that a
  // missing number gives elsewhere.
  EXPECT_EQ(gantt->NextTask()->Values(), (std::vector<double>{1, -1}));
  // Dates along X: a bar's end and an arrow's end are dates as well as their start.
  const QByteArray day = DateToStr(45000).toUtf8(), later = DateToStr(45010).toUtf8();
  auto *plan = static_cast<TGanttSeries *>(fill(TGanttSeries::StaticClassInfo(), xtDate, {"dig", day, later, "0"}));
  EXPECT_EQ(plan->StartValues()->Values(), std::vector<double>{45000});
  EXPECT_EQ(plan->EndValues()->Values(), std::vector<double>{45010});
  EXPECT_TRUE(plan->EndValues()->DateTime());
  auto *moves = static_cast<TArrowSeries *>(fill(TArrowSeries::StaticClassInfo(), xtDate, {"m", day, "1", later, "2"}));
  EXPECT_EQ(moves->EndXValues()->Values(), std::vector<double>{45010});
  // Only the X ends follow the date setting; the Y ends remain plain numbers.
  EXPECT_FALSE(moves->EndYValues()->DateTime());
  auto *arrows =
      static_cast<TArrowSeries *>(fill(TArrowSeries::StaticClassInfo(), xtText, {"x", "1", "2", "3", "4", "clBlue"}));
  EXPECT_EQ(FindSeriesHelper(*arrows)->GetParamNames(), "Label;X0;Y0;X1;Y1;Color (optional)");
  EXPECT_EQ(arrows->EndXValues()->Values(), std::vector<double>{3});
  EXPECT_EQ(arrows->PointColor(0), clBlue);
  auto *bubbles =
      static_cast<TBubbleSeries *>(fill(TBubbleSeries::StaticClassInfo(), xtText, {"x", "1", "2", "0,5"}));
  EXPECT_EQ(FindSeriesHelper(*bubbles)->GetParamNames(), "Label;X;Y;Radius;Color (optional)");
  EXPECT_EQ(bubbles->RadiusValues()->Values(), std::vector<double>{0.5});
  // A pie has no X, so its colour sits in slot 2, where the point and line series take their X.
  TChartSeries *pie = fill(TPieSeries::StaticClassInfo(), xtText, {"p", "5", "clLime"});
  EXPECT_EQ(FindSeriesHelper(*pie)->GetParamNames(), "Label;Pie;Color (optional)");
  EXPECT_EQ(pie->PointColor(0), clLime);
}
