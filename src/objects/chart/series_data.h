// The chart object's data bindings: one TqlxSeriesItem per chart series says
// where its values come from (a data set walked when the chart prints, the
// rows of a data band as they print, or fixed ";"-separated lists) and holds
// the values collected for it.
#pragma once

#include "platform/rtl/classes.h"
#include "platform/rtl/property_metadata.h"
#include "report/data/data_set_link.h"

#include <QString>
#include <QStringList>
#include <array>

class TqlxChartView;
class TqlxDataBand;
class TqlxDataSet;

enum TqlxSeriesDataType { dtDBData, dtBandData, dtFixedData };
enum TqlxSeriesSortOrder { soNone, soAscending, soDescending };
enum TqlxSeriesXType { xtText, xtNumber, xtDate };
const TEnumInfo &GetEnumInfo(TqlxSeriesDataType);
const TEnumInfo &GetEnumInfo(TqlxSeriesSortOrder);
const TEnumInfo &GetEnumInfo(TqlxSeriesXType);

class TqlxSeriesItem : public TCollectionItem {
  QLX_CLASS_INFO(TqlxSeriesItem)
public:
  static constexpr int ValueCount = 6;

  explicit TqlxSeriesItem(TCollection *collection);
  void Assign(TPersistent *source) override;

  // The chart object whose SeriesData holds the item; nullptr for a free item.
  TqlxChartView *View() const;

  TqlxSeriesDataType DataType() const { return dataType_; }
  void SetDataType(TqlxSeriesDataType value) { dataType_ = value; }
  TqlxDataBand *DataBand() const { return dataBand_; }
  void SetDataBand(TqlxDataBand *value);
  TqlxDataSet *DataSet() const;
  // Also takes the data set's user name.
  void SetDataSet(TqlxDataSet *value);
  // The data set's user name, or the stored name without a data set.
  QString DataSetName() const;
  // Looks the data set up by name in the owning report; empty clears DataSet.
  void SetDataSetName(const QString &value);
  TqlxSeriesSortOrder SortOrder() const { return sortOrder_; }
  void SetSortOrder(TqlxSeriesSortOrder value) { sortOrder_ = value; }
  int TopN() const { return topN_; }
  void SetTopN(int value) { topN_ = value; }
  const QString &TopNCaption() const { return topNCaption_; }
  void SetTopNCaption(const QString &value) { topNCaption_ = value; }
  TqlxSeriesXType XType() const { return xType_; }
  void SetXType(TqlxSeriesXType value) { xType_ = value; }

  // Source i and Values i for i in 0..5 (Source1 is index 0).
  const QString &Source(int index) const { return sources_[size_t(index)]; }
  void SetSource(int index, const QString &value) { sources_[size_t(index)] = value; }
  const QString &Values(int index) const { return values_[size_t(index)]; }
  void SetValues(int index, const QString &value) {
    values_[size_t(index)] = value;
    holdsValues_[size_t(index)] = !value.isEmpty();
  }
  // Appends a collected value, ";" after an earlier one, even an empty one.
  // A ";" or "\" of the value's own is written after a "\": a label such as
  // "Salt; Pepper" stays one value.
  void AppendValue(int index, const QString &value);
  // The entries of a Values or fixed Source text: "a;;b" gives a, "" and b,
  // a final ";" adds no empty entry, "\;" and "\\" stand for ";" and "\".
  static QStringList SplitValues(const QString &text);
  void ClearValues();

  // Forgets a data set or band that is going away.
  void Removed(TComponent *component);

private:
  TqlxSeriesDataType dataType_ = dtDBData;
  TqlxDataBand *dataBand_ = nullptr;
  TqlxDataSet *dataSet_ = nullptr;
  QString dataSetName_;
  TqlxSeriesSortOrder sortOrder_ = soNone;
  int topN_ = 0;
  QString topNCaption_;
  TqlxSeriesXType xType_ = xtText;
  std::array<QString, ValueCount> sources_, values_;
  // Whether Values i holds a value, be it empty: an empty first value still
  // takes its place before the next one's ";".
  std::array<bool, ValueCount> holdsValues_{};
};

class TqlxSeriesData : public TCollection {
  QLX_CLASS_INFO(TqlxSeriesData)
public:
  explicit TqlxSeriesData(TqlxChartView *view);

  TqlxChartView *View() const { return view_; }
  TqlxSeriesItem *Add() { return static_cast<TqlxSeriesItem *>(TCollection::Add()); }
  TqlxSeriesItem *Items(int index) const { return static_cast<TqlxSeriesItem *>(TCollection::Items(index)); }

private:
  TqlxChartView *view_;
};
