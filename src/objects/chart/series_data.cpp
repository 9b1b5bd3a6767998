// The series bindings and their collection.
#include "objects/chart/series_data.h"

#include "objects/chart/chart_view.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/objects/bands.h"

// Implements the bindings of chart series and the escaped text lists that hold their collected
// values. An item finds its chart through the collection that holds it, and needs that chart to
// look up data sets by name and to ask for notice when a bound data set or band is freed. Values
// go in through AppendValue, which keeps the text and holdsValues_ in step, and come out through
// SplitValues, which undoes the escaping. The class info publishes the numbered Source and Values
// slots on top of zero-based arrays.
const TEnumInfo &GetEnumInfo(TqlxSeriesDataType) {
  // The names stand in the order of the enumerators, so a name's position equals its value:
  // dtBandData is 1 in both lists.
  static const TEnumInfo info("TqlxSeriesDataType", {"dtDBData", "dtBandData", "dtFixedData"});
  return info;
}

const TEnumInfo &GetEnumInfo(TqlxSeriesSortOrder) {
  static const TEnumInfo info("TqlxSeriesSortOrder", {"soNone", "soAscending", "soDescending"});
  return info;
}

const TEnumInfo &GetEnumInfo(TqlxSeriesXType) {
  static const TEnumInfo info("TqlxSeriesXType", {"xtText", "xtNumber", "xtDate"});
  return info;
}

TqlxSeriesItem::TqlxSeriesItem(TCollection *collection) : TCollectionItem(collection) {}

TqlxChartView *TqlxSeriesItem::View() const {
  // A free item has no collection, and dynamic_cast turns that null, or a collection of another
  // type, into null. Callers must therefore be ready for a null view.
  auto *data = dynamic_cast<TqlxSeriesData *>(Collection());
  return data ? data->View() : nullptr;
}

void TqlxSeriesItem::Assign(TPersistent *source) {
  auto *other = dynamic_cast<TqlxSeriesItem *>(source);
  if (!other)
    return TCollectionItem::Assign(source);
  dataType_ = other->dataType_;
  // The two pointers go through their setters so that this item's own view, which may differ from
  // the source's, asks for the free notification.
  SetDataBand(other->dataBand_);
  SetDataSet(other->dataSet_);
  // Copied after SetDataSet, which overwrites the name for a bound data set and leaves the old one
  // in place for null.
  dataSetName_ = other->dataSetName_;
  sortOrder_ = other->sortOrder_;
  topN_ = other->topN_;
  topNCaption_ = other->topNCaption_;
  xType_ = other->xType_;
  sources_ = other->sources_;
  values_ = other->values_;
  // The flags are copied rather than derived from the texts: a slot holding one empty value has an
  // empty text but a true flag.
  holdsValues_ = other->holdsValues_;
}

// The band is not owned. The notification is requested so that Removed can clear the pointer
// before it dangles; a free item has no view to request it from.
void TqlxSeriesItem::SetDataBand(TqlxDataBand *value) {
  dataBand_ = value;
  if (value && View())
    View()->FreeNotification(value);
}

TqlxDataSet *TqlxSeriesItem::DataSet() const { return dataSet_; }

void TqlxSeriesItem::SetDataSet(TqlxDataSet *value) {
  dataSet_ = value;
  if (value) {
    // Keeps a copy of the name, so the binding can still be named after Removed has cleared the
    // pointer.
    dataSetName_ = value->UserName();
    if (View())
      View()->FreeNotification(value);
  }
}

// A bound data set's current name wins over the stored copy, so renaming the data set shows here
// at once.
QString TqlxSeriesItem::DataSetName() const { return dataSet_ ? dataSet_->UserName() : dataSetName_; }

void TqlxSeriesItem::SetDataSetName(const QString &value) {
  dataSetName_ = value;
  if (value.isEmpty()) {
    dataSet_ = nullptr;
    return;
  }
  // A name that finds nothing, or is set on a free item, just stays stored, and DataSetName
  // returns it while no data set is bound. A match goes through SetDataSet to get the free
  // notification too.
  if (TqlxChartView *view = View())
    if (TqlxDataSet *found = FindDataSetByName(view, nullptr, value))
      SetDataSet(found);
}

// The index must be 0 to 5; it is not checked. Appending "x;y" and then "z" gives "x\;y;z", which
// SplitValues turns back into the same two values.
void TqlxSeriesItem::AppendValue(int index, const QString &value) {
  QString &values = values_[size_t(index)];
  // The flag decides, not the text: after an empty first value the text is still empty, yet "a"
  // must become ";a" to stay second.
  if (holdsValues_[size_t(index)])
    values += QLatin1Char(';');
  holdsValues_[size_t(index)] = true;
  if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('\\'))) {
    values += value;
    return;
  }
  for (QChar c : value) {
    if (c == QLatin1Char(';') || c == QLatin1Char('\\'))
      values += QLatin1Char('\\');
    values += c;
  }
}

QStringList TqlxSeriesItem::SplitValues(const QString &text) {
  // Collected texts run to hundreds of thousands of values: without an
  // escape the text is split in one go.
  if (!text.contains(QLatin1Char('\\'))) {
    // An empty text splits into one empty entry and "a;" into "a" and an empty one. Removing the
    // last entry gives no entries and just "a".
    QStringList entries = text.split(QLatin1Char(';'));
    if (text.isEmpty() || text.endsWith(QLatin1Char(';')))
      entries.removeLast();
    return entries;
  }
  QStringList entries;
  QString entry;
  bool separatorLast = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    separatorLast = c == QLatin1Char(';');
    // Only a backslash before ";" or another backslash is an escape; before other characters, or
    // at the end, it is kept as text. "a\;b;c" therefore gives "a;b" and "c".
    if (c == QLatin1Char('\\') && i + 1 < text.size() &&
        (text[i + 1] == QLatin1Char(';') || text[i + 1] == QLatin1Char('\\'))) {
      entry += text[++i];
    } else if (separatorLast) {
      entries << entry;
      entry.clear();
    } else {
      entry += c;
    }
  }
  // The last entry has no separator to close it, so it is added here, unless the text ended in an
  // unescaped ";". An escaped one at the end leaves separatorLast false.
  if (!separatorLast)
    entries << entry;
  return entries;
}

void TqlxSeriesItem::ClearValues() {
  for (QString &values : values_)
    values.clear();
  // The flags must fall with the texts, or the next collected value would start with a stray ";".
  // The sources are left as they are.
  holdsValues_.fill(false);
}

// Only the pointers are compared and cleared; dataSetName_ survives, so the data set can be found
// by name again.
void TqlxSeriesItem::Removed(TComponent *component) {
  if (component == dataSet_)
    dataSet_ = nullptr;
  if (component == dataBand_)
    dataBand_ = nullptr;
}

const TClassInfo &TqlxSeriesItem::StaticClassInfo() {
  using T = TqlxSeriesItem;
  // Each factory returns an accessor that captures the slot number by value, so it stays valid in
  // the static class info after the factory's call has ended.
  auto source = [](int i) { return [i](const T &item) { return item.Source(i); }; };
  auto setSource = [](int i) { return [i](T &item, const QString &value) { item.SetSource(i, value); }; };
  auto values = [](int i) { return [i](const T &item) { return item.Values(i); }; };
  auto setValues = [](int i) { return [i](T &item, const QString &value) { item.SetValues(i, value); }; };
  // Default and Stored qualify the property named just before them. The property numbers start at
  // 1 and the slots at 0, so Source1 is source(0).
  static const TClassInfo info = TClassBuilder<T, TCollectionItem>("TqlxSeriesItem")
                                     .Property("DataType", &T::DataType, &T::SetDataType)
                                     .Default(dtDBData)
                                     .Property("DataBand", &T::DataBand, &T::SetDataBand)
                                     // Kept by its user name (DataSetName).
                                     .Property("DataSet", &T::DataSet, &T::SetDataSet)
                                     .Stored(false)
                                     .Property("DataSetName", &T::DataSetName, &T::SetDataSetName)
                                     .Property("SortOrder", &T::SortOrder, &T::SetSortOrder)
                                     .Default(soNone)
                                     .Property("TopN", &T::TopN, &T::SetTopN)
                                     .Default(0)
                                     .Property("TopNCaption", &T::TopNCaption, &T::SetTopNCaption)
                                     .Property("XType", &T::XType, &T::SetXType)
                                     .Default(xtText)
                                     .Property("Source1", source(0), setSource(0))
                                     .Property("Source2", source(1), setSource(1))
                                     .Property("Source3", source(2), setSource(2))
                                     .Property("Source4", source(3), setSource(3))
                                     .Property("Source5", source(4), setSource(4))
                                     .Property("Source6", source(5), setSource(5))
                                     .Property("Values1", values(0), setValues(0))
                                     .Property("Values2", values(1), setValues(1))
                                     .Property("Values3", values(2), setValues(2))
                                     .Property("Values4", values(3), setValues(3))
                                     .Property("Values5", values(4), setValues(4))
                                     .Property("Values6", values(5), setValues(5))
                                     // Second names of Source1, Source2, Values1 and Values2.
                                     .Property("XSource", source(0), setSource(0))
                                     .Stored(false)
                                     .Property("YSource", source(1), setSource(1))
                                     .Stored(false)
                                     .Property("XValues", values(0), setValues(0))
                                     .Stored(false)
                                     .Property("YValues", values(1), setValues(1))
                                     .Stored(false);
  return info;
}

// Hands the item class to the base collection and keeps the view, which is where the View of each
// item ends up.
TqlxSeriesData::TqlxSeriesData(TqlxChartView *view)
    : TCollection(view, TqlxSeriesItem::StaticClassInfo()), view_(view) {}

const TClassInfo &TqlxSeriesData::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxSeriesData, TCollection>("TqlxSeriesData").Abstract();
  return info;
}
