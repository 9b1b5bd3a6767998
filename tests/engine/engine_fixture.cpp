// The engine tests' fixture.
#include "engine_fixture.h"

#include "platform/rtl/string_lists.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_options.h"
#include "report/objects/bands.h"
#include "report/objects/report_page.h"
#include "support/test_support.h"

namespace qlx::test {

// Runs a report against in-memory tables. A table answers the report's field requests from its
// rows, and the fixture owns both the tables and the report. Loading, adding a table and preparing
// each bind the two again by name, so a template and its tables may come in either order.
TTable::TTable(const QString &name, const QStringList &fields, TRows rows)
    : fields_(fields), rows_(std::move(rows)), dataSet_(std::make_unique<TqlxUserDataSet>(nullptr)) {
  dataSet_->SetUserName(name);
  dataSet_->Fields()->SetText(fields.join('\n'));
  // The row count is taken once, here: rows added later through Rows() lie past the range end.
  dataSet_->SetRangeEnd(reCount);
  dataSet_->SetRangeEndCount(int(rows_.size()));
  // The handler captures this, so a table must keep its address; the fixture holds each by
  // pointer.
  dataSet_->OnGetValue = [this](const QString &field, Variant &value) {
    const int column = int(fields_.indexOf(field));
    const int row = dataSet_->RecNo();
    // An unknown field has column -1 and gives Null, as does a row out of range. Each row needs a
    // value for every field, since its own length is not checked.
    value = column >= 0 && row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)][size_t(column)] : Variant::Null();
  };
}

EngineTest::EngineTest(bool recording) {
  // Pages() casts the store unchecked, so it may be used only when recording is true.
  if (recording)
    pagesClass_.emplace();
  report_ = std::make_unique<TqlxReport>(nullptr);
}

EngineTest::~EngineTest() {
  // The report goes first, while the data sets bound into it still exist.
  report_.reset();
  tables_.clear();
}

void EngineTest::Load(const QString &name) {
  // A failed assertion leaves only Load, before anything is bound; the calling test runs on.
  ASSERT_TRUE(report_->LoadFromFile(FixturePath("engine/" + name), true)) << name.toStdString();
  report_->EngineOptions().SetNewSilentMode(simSilent);
  BindDataSets();
}

TTable &EngineTest::AddTable(const QString &name, const QStringList &fields, TRows rows) {
  tables_.push_back(std::make_unique<TTable>(name, fields, std::move(rows)));
  BindDataSets();
  return *tables_.back();
}

void EngineTest::LoadTwoRegionsWithKeptCities() {
  Load("group_kept_inner.qx3");
  AddTable("Rows", {"region", "city"},
           {{Variant("North"), Variant("Oslo")},
            {Variant("North"), Variant("Oslo")},
            {Variant("South"), Variant("Rome")},
            {Variant("South"), Variant("Rome")},
            {Variant("South"), Variant("Rome")}});
}

void EngineTest::BindDataSets() {
  // A template lists its data sets by name; the tables of those names take
  // their places, as a program's data sets would once created. A table the
  // template does not list stays unknown to the report.
  TqlxReportDataSets &listed = report_->DataSets();
  for (int i = 0; i < listed.Count(); ++i) {
    TqlxDataSetItem &item = *listed.Items(i);
    // Names match in any case, and an item that already has a data set keeps it, so the first of
    // two tables with one name wins.
    for (auto &table : tables_)
      if (!item.DataSet() && item.DataSetName().compare(table->DataSet().UserName(), Qt::CaseInsensitive) == 0)
        item.SetDataSet(&table->DataSet());
  }
  // Giving each its own name again runs the setter now that the items above have their data sets.
  for (TqlxComponent *object : report_->AllObjects()) {
    if (auto *band = dynamic_cast<TqlxDataBand *>(object); band && !band->DataSetName().isEmpty())
      band->SetDataSetName(band->DataSetName());
    if (auto *page = dynamic_cast<TqlxReportPage *>(object); page && !page->DataSetName().isEmpty())
      page->SetDataSetName(page->DataSetName());
  }
}

bool EngineTest::Prepare() {
  BindDataSets();
  // True starts the pages afresh; false would append to those of the previous build.
  return report_->Prepare(true);
}

} // namespace qlx::test
