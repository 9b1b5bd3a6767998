// Building the report wizard's list report.
#include "designer/wizards/wizard_report_builder.h"

#include "designer/commands/new_report_start.h"
#include "designer/wizards/std_wizard_model.h"
#include "platform/rtl/conversions.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <algorithm>
#include <memory>
#include <numeric>

namespace {

constexpr double U = qx01cm;
// The distance the builder leaves between bands; the designer stacks them again.
constexpr double BandStep = 30;
constexpr double FooterTop = 1000;

// Where a column of the tabular layout goes: its left edge, width and row.
struct TColumnPlace {
  double X;
  double Width;
  int Row;
};

// The columns left to right, a column that would end past the page starting
// the next row; one that starts a row stays there, however wide.
std::vector<TColumnPlace> PlaceColumns(const std::vector<double> &widths, double pageWidth) {
  std::vector<TColumnPlace> places;
  double x = 0;
  int row = 0;
  for (const double width : widths) {
    if (x > 0 && x + width > pageWidth + 1) {
      x = 0;
      ++row;
    }
    places.push_back({x, width, row});
    x += width;
  }
  return places;
}

// A character printer prints whole characters. Each column's edges go to the
// nearest character boundary, so neighbours meet there; a text object that
// rounded its own left edge and width would start inside the column before it.
void SnapToCharacters(std::vector<TColumnPlace> &places) {
  const auto snap = [](double x) { return double(Round(x / qx1CharX)) * qx1CharX; };
  for (TColumnPlace &place : places) {
    const double left = snap(place.X);
    place.Width = snap(place.X + place.Width) - left;
    place.X = left;
  }
}

// The rows the columns take; one without columns.
int RowCount(const std::vector<TColumnPlace> &places) { return places.empty() ? 1 : places.back().Row + 1; }

class TBuilder {
public:
  TBuilder(TqlxReport &report, const TqlxStdWizardChoices &choices, TqlxReportPage &page)
      : report_(report), choices_(choices), page_(page) {}

  void Build(const TqlxWizardColumns &columns, double pageWidth);

private:
  template <class Band> Band *AddBand(double height) {
    auto *band = new Band(&page_);
    band->MakeUniqueName();
    band->SetBounds(0, top_, pageWidth_, height);
    return band;
  }
  TqlxCustomMemoView *AddText(TqlxBand *band, double left, double top, double width, double height,
                              const QString &text, const QString &style) {
    TqlxCustomMemoView *memo = choices_.DotMatrix ? static_cast<TqlxCustomMemoView *>(new TqlxDMPMemoView(band))
                                                  : new TqlxMemoView(band);
    memo->MakeUniqueName();
    memo->SetBounds(left, top, width, height);
    memo->SetText(text);
    if (!style.isEmpty())
      memo->SetStyle(style);
    return memo;
  }
  void BindToField(TqlxCustomMemoView *memo, const QString &field) {
    memo->SetDataSet(choices_.DataSet);
    memo->SetDataField(field);
  }
  std::vector<TColumnPlace> Places(const TqlxWizardColumns &columns) const {
    std::vector<TColumnPlace> places = PlaceColumns(columns.Column, pageWidth_);
    if (choices_.DotMatrix)
      SnapToCharacters(places);
    return places;
  }
  void AddTitle();
  void AddPageHeader(const TqlxWizardColumns &columns);
  void AddGroupHeaders();
  void AddMasterData(const TqlxWizardColumns &columns);
  void AddGroupFooters();
  void AddPageFooter();

  TqlxReport &report_;
  const TqlxStdWizardChoices &choices_;
  TqlxReportPage &page_;
  double pageWidth_ = 0;
  double top_ = 0;
};

void TBuilder::Build(const TqlxWizardColumns &columns, double pageWidth) {
  pageWidth_ = pageWidth;
  AddTitle();
  if (choices_.Tabular)
    AddPageHeader(columns);
  AddGroupHeaders();
  AddMasterData(columns);
  AddGroupFooters();
  AddPageFooter();
}

void TBuilder::AddTitle() {
  auto *band = AddBand<TqlxReportTitle>(7 * U);
  TqlxCustomMemoView *title = AddText(band, 0, 0, pageWidth_, 6 * U, "Report", "Title");
  title->SetAlign(baWidth);
  title->SetHAlign(haCenter);
  title->SetVAlign(vaCenter);
  top_ = BandStep;
}

void TBuilder::AddPageHeader(const TqlxWizardColumns &columns) {
  auto *band = AddBand<TqlxPageHeader>(7 * U);
  TqlxCustomMemoView *line = AddText(band, 0, 0, pageWidth_, 0, {}, "Header line");
  const std::vector<TColumnPlace> places = Places(columns);
  for (int i = 0; i < choices_.Fields.size(); ++i) {
    const TColumnPlace &place = places[size_t(i)];
    AddText(band, place.X, place.Row * 6 * U, place.Width, 6 * U, choices_.Fields[i], "Header");
  }
  band->SetHeight(RowCount(places) * 6 * U);
  // The line's style underlines the whole header; a character printer draws no such line.
  if (choices_.DotMatrix)
    delete line;
  else
    line->SetHeight(band->Height());
  top_ += band->Height();
}

void TBuilder::AddGroupHeaders() {
  const QString dataSetName = choices_.DataSet ? report_.DataSetUserName(choices_.DataSet) : QString();
  for (const QString &field : choices_.Groups) {
    auto *band = AddBand<TqlxGroupHeader>(7 * U);
    band->SetCondition(dataSetName + ".\"" + field + "\"");
    top_ += BandStep;
    TqlxCustomMemoView *memo = AddText(band, 0, 0, pageWidth_, 6 * U, {}, "Group header");
    memo->SetAlign(baWidth);
    memo->SetVAlign(vaCenter);
    BindToField(memo, field);
  }
}

void TBuilder::AddMasterData(const TqlxWizardColumns &columns) {
  auto *band = AddBand<TqlxMasterData>(5 * U);
  band->SetDataSet(choices_.DataSet);
  top_ += BandStep;
  const std::vector<TColumnPlace> places = Places(columns);
  double y = choices_.Tabular ? (RowCount(places) - 1) * 5 * U : 0;
  for (int i = 0; i < choices_.Fields.size(); ++i) {
    const QString &field = choices_.Fields[i];
    if (choices_.Tabular) {
      const TColumnPlace &place = places[size_t(i)];
      BindToField(AddText(band, place.X, place.Row * 5 * U, place.Width, 5 * U, {}, "Data"), field);
    } else {
      const double left = columns.WidestHeader + 5 * U;
      double width = columns.Data[size_t(i)];
      // Fitting keeps a value that is wider than the room beside its label on the page.
      if (choices_.FitToWidth && left < pageWidth_)
        width = std::min(width, pageWidth_ - left);
      AddText(band, 0, y, columns.WidestHeader, 5 * U, field, "Header");
      BindToField(AddText(band, left, y, width, 5 * U, {}, "Data"), field);
      y += 5 * U;
    }
  }
  band->SetHeight(y + 5 * U);
  top_ += band->Height();
}

void TBuilder::AddGroupFooters() {
  // The outermost group's footer lowest, so the innermost one's comes first.
  for (int i = 0; i < choices_.Groups.size(); ++i) {
    top_ = FooterTop - BandStep * i;
    AddBand<TqlxGroupFooter>(0);
  }
}

void TBuilder::AddPageFooter() {
  top_ = FooterTop;
  auto *band = AddBand<TqlxPageFooter>(7 * U);
  TqlxCustomMemoView *line = AddText(band, 0, 0, pageWidth_, 1, {}, {});
  line->SetAlign(baWidth);
  line->Frame()->SetTyp({ftTop});
  line->Frame()->SetWidth(2);
  TqlxCustomMemoView *stamp = AddText(band, 0, 1, 40 * U, 6 * U, "[Date] [Time]", {});
  stamp->SetAutoWidth(true);
  TqlxCustomMemoView *page = AddText(band, 100, 1, 20 * U, 6 * U, "Page [Page#]", {});
  page->SetAlign(baRight);
  page->SetHAlign(haRight);
}

std::vector<TqlxDataPage *> DataPagesOf(TqlxReport &report) {
  std::vector<TqlxDataPage *> pages;
  for (int i = 0; i < report.PagesCount(); ++i)
    if (auto *page = dynamic_cast<TqlxDataPage *>(report.Pages(i)))
      pages.push_back(page);
  return pages;
}

// The objects of the report's data pages (the connections and data sets that
// the wizard offers), taken out of the report's tree so that clearing the
// report leaves them alive; the report still owns them. The new report
// inherits nothing: what came from a parent report becomes its own first.
std::vector<TqlxComponent *> TakeDataPageObjects(TqlxReport &report) {
  report.SetParentReport({});
  std::vector<TqlxComponent *> taken;
  for (TqlxDataPage *page : DataPagesOf(report))
    for (TqlxComponent *object : page->Objects())
      taken.push_back(object);
  for (TqlxComponent *object : taken)
    object->SetParent(nullptr);
  return taken;
}

} // namespace

TqlxWizardColumns FitWizardColumns(const std::vector<double> &header, const std::vector<double> &data,
                                   double pageWidth, bool fit) {
  TqlxWizardColumns columns{header, data, {}, 0};
  double excess = 0;
  for (size_t i = 0; i < header.size(); ++i) {
    columns.Column.push_back(std::max(header[i], data[i]));
    if (header[i] <= data[i])
      excess += data[i] - header[i];
    columns.WidestHeader = std::max(columns.WidestHeader, header[i]);
  }
  const double total = std::accumulate(columns.Column.begin(), columns.Column.end(), 0.0);
  const double titles = std::accumulate(header.begin(), header.end(), 0.0);
  if (!fit || total <= pageWidth)
    return columns;
  for (size_t i = 0; i < header.size(); ++i) {
    if (titles <= pageWidth) {
      if (header[i] < data[i])
        columns.Column[i] -= (total - pageWidth) * (data[i] - header[i]) / excess;
    } else {
      columns.Column[i] = header[i] * pageWidth / titles;
    }
  }
  return columns;
}

TqlxWizardMeasure TextObjectMeasure(const TqlxStyles *style, bool dotMatrix) {
  return [style, dotMatrix](const QString &text, const QString &styleItem) {
    std::unique_ptr<TqlxCustomMemoView> memo;
    if (dotMatrix)
      memo = std::make_unique<TqlxDMPMemoView>(nullptr);
    else
      memo = std::make_unique<TqlxMemoView>(nullptr);
    if (style && !dotMatrix)
      memo->ApplyStyleItem(style->Find(styleItem));
    memo->SetText(text);
    return memo->CalcWidth();
  };
}

void BuildWizardReport(TqlxReport &report, const TqlxStdWizardChoices &choices, const TqlxWizardMeasure &measure) {
  // The chosen data set may live on the report's own data page, with the
  // connection it reads through: they move to the new report's data page.
  const std::vector<TqlxComponent *> dataObjects = TakeDataPageObjects(report);
  TqlxReportPage &page = StartEmptyReport(report, choices.DotMatrix);
  const std::vector<TqlxDataPage *> dataPages = DataPagesOf(report); // the empty report's
  TqlxComponent *dataPage = dataPages.empty() ? nullptr : dataPages.back();
  for (TqlxComponent *object : dataObjects)
    object->SetParent(dataPage);
  // Moved database data sets enter the list again; it holds the chosen one only.
  report.DataSets().Clear();
  if (choices.DataSet)
    report.DataSets().AddDataSet(choices.DataSet);
  page.SetOrientation(choices.Portrait ? poPortrait : poLandscape);
  const double pageWidth = (page.PaperWidth() - page.LeftMargin() - page.RightMargin()) * 96 / 25.4;

  std::vector<double> header, data;
  for (const QString &field : choices.Fields) {
    header.push_back(measure(field, "Header"));
    const int digits = choices.DataSet ? choices.DataSet->FieldDisplayWidth(field) : 0;
    data.push_back(measure(QString(digits, '0'), "Data"));
  }
  TBuilder(report, choices, page).Build(FitWizardColumns(header, data, pageWidth, choices.FitToWidth), pageWidth);
  if (!choices.DotMatrix)
    report.SetStyles(choices.Style);
}
