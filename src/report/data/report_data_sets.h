// The data sets a report uses (TqlxReportDataSets of TqlxDataSetItem), by
// reference and by user name, and the lookup of a data set by the name a
// template gives. A list hears of the destruction of every data set its items
// refer to, whoever owns it, and then drops those items.
#pragma once

#include "platform/rtl/classes.h"

#include <QString>
#include <memory>

class TqlxComponent;
class TqlxDataSet;

class TqlxDataSetItem : public TCollectionItem {
  QLX_CLASS_INFO(TqlxDataSetItem)
public:
  using TCollectionItem::TCollectionItem;
  ~TqlxDataSetItem() override;

  void Assign(TPersistent *source) override;

  TqlxDataSet *DataSet() const { return dataSet_; }
  // Also takes the data set's user name as the stored name.
  void SetDataSet(TqlxDataSet *value);
  // The data set's user name; the stored name without a data set.
  QString DataSetName() const;
  // Stores the name; an empty name clears DataSet, any other resolves it
  // through the report of the collection.
  void SetDataSetName(const QString &value);

private:
  // Refers to value, and has the list hear of its destruction.
  void Refer(TqlxDataSet *value);

  TqlxDataSet *dataSet_ = nullptr;
  QString dataSetName_;
};

class TqlxReportDataSets : public TCollection {
  QLX_CLASS_INFO(TqlxReportDataSets)
public:
  // report may be nullptr.
  explicit TqlxReportDataSets(TqlxComponent *report);
  ~TqlxReportDataSets() override;

  TqlxComponent *Report() const { return report_; }
  // Before a run: each data set learns the report that runs it, then Initialize.
  void InitializeAll();
  // After a run: Finalize of each data set.
  void FinalizeAll();
  TqlxDataSetItem *AddDataSet(TqlxDataSet *dataSet);
  TqlxDataSetItem *Items(int index) const;
  TqlxDataSetItem *FindByDataSet(TqlxDataSet *dataSet) const;
  // The first item whose data set's user name is name (case-insensitive).
  TqlxDataSetItem *FindByName(const QString &name) const;

private:
  friend class TqlxDataSetItem;
  // The items' data sets are watched through a component of the list's own,
  // since an item is no component that could hear of a data set's end.
  void Watch(TqlxDataSet *dataSet);
  // Stops watching once no item refers to the data set any more.
  void Unwatch(TqlxDataSet *dataSet);
  // Deletes the items of a destroyed data set.
  void DataSetDestroyed(TComponent *dataSet);

  TqlxComponent *report_;
  std::unique_ptr<TComponent> watch_;
};

// The data set a template names from object: in the report's DataSets list,
// or among the live data sets when the report shows all of them or when
// there is no report (then defaultSet unless the name matches).
TqlxDataSet *FindDataSetByName(TqlxComponent *object, TqlxDataSet *defaultSet, const QString &name);
