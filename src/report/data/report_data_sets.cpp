// The report's data-set list and data-set lookup by name.
#include "report/data/report_data_sets.h"

#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_utils.h"
#include "report/components/component.h"
#include "report/data/data_set.h"
#include "report/data/global_data_sets.h"
#include "report/data/report_hooks.h"
#include "report/data/report_options.h"

#include <functional>

namespace {

// Hears of the end of the data sets it asked free notification of.
class TDataSetWatch : public TComponent {
public:
  // Lets the list keep plain pointers to data sets it does not own: an item's Refer has this
  // component ask for free notification, and the end of a data set comes back through the
  // callback, which deletes the items that refer to it. Without an owner, the component is deleted
  // by the list's unique_ptr alone.
  explicit TDataSetWatch(std::function<void(TComponent *)> destroyed)
      : TComponent(nullptr), destroyed_(std::move(destroyed)) {}

protected:
  void Notification(TComponent *component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove)
      destroyed_(component);
  }

private:
  std::function<void(TComponent *)> destroyed_;
};

} // namespace

const TClassInfo &TqlxDataSetItem::StaticClassInfo() {
  using T = TqlxDataSetItem;
  static const TClassInfo info = TClassBuilder<T, TCollectionItem>("TqlxDataSetItem")
                                     .Property("DataSet", &T::DataSet, &T::SetDataSet)
                                     .Property("DataSetName", &T::DataSetName, &T::SetDataSetName);
  return info;
}

TqlxDataSetItem::~TqlxDataSetItem() { Refer(nullptr); }

void TqlxDataSetItem::Assign(TPersistent *source) {
  auto *other = dynamic_cast<TqlxDataSetItem *>(source);
  if (!other)
    return TCollectionItem::Assign(source);
  // Goes through Refer, not SetDataSet, so that the stored name is copied as it stands: a name
  // that has found no data set yet survives the copy.
  Refer(other->dataSet_);
  dataSetName_ = other->dataSetName_;
}

void TqlxDataSetItem::Refer(TqlxDataSet *value) {
  if (value == dataSet_)
    return;
  TqlxDataSet *old = dataSet_;
  // The new pointer must be in place before Unwatch runs, since Unwatch searches the items for the
  // old data set and would still find this one. With two items on A, moving one to B keeps A
  // watched; moving the second ends the watch.
  dataSet_ = value;
  // A list being destroyed is a TCollection by then and watches nothing.
  auto *list = dynamic_cast<TqlxReportDataSets *>(Collection());
  if (!list)
    return;
  if (value)
    list->Watch(value);
  if (old)
    list->Unwatch(old);
}

void TqlxDataSetItem::SetDataSet(TqlxDataSet *value) {
  Refer(value);
  dataSetName_ = value ? value->UserName() : QString();
}

QString TqlxDataSetItem::DataSetName() const { return dataSet_ ? dataSet_->UserName() : dataSetName_; }

void TqlxDataSetItem::SetDataSetName(const QString &value) {
  // The name is kept even when the lookup below finds nothing or the list has no report to search;
  // without a report the current data set stays as well.
  dataSetName_ = value;
  if (value.isEmpty()) {
    Refer(nullptr);
    return;
  }
  auto *list = dynamic_cast<TqlxReportDataSets *>(Collection());
  if (list && list->Report())
    Refer(FindDataSetByName(list->Report(), dataSet_, value));
}

const TClassInfo &TqlxReportDataSets::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxReportDataSets, TCollection>("TqlxReportDataSets").Abstract();
  return info;
}

TqlxReportDataSets::TqlxReportDataSets(TqlxComponent *report)
    : TCollection(report, TqlxDataSetItem::StaticClassInfo()), report_(report),
      watch_(std::make_unique<TDataSetWatch>([this](TComponent *dataSet) { DataSetDestroyed(dataSet); })) {}

// Clears here, while the object is still a TqlxReportDataSets and watch_ still exists; once the
// base destructor runs, both are gone.
TqlxReportDataSets::~TqlxReportDataSets() { Clear(); }

void TqlxReportDataSets::Watch(TqlxDataSet *dataSet) { watch_->FreeNotification(dataSet); }

void TqlxReportDataSets::Unwatch(TqlxDataSet *dataSet) {
  if (!FindByDataSet(dataSet))
    watch_->RemoveFreeNotification(dataSet);
}

// By pointer: the data set is already partly destroyed.
void TqlxReportDataSets::DataSetDestroyed(TComponent *dataSet) {
  // Runs from the end because Delete moves the later items down; one data set may be listed more
  // than once, and each of its items has to go.
  for (int i = Count() - 1; i >= 0; --i)
    if (TqlxDataSet *referred = Items(i)->DataSet(); referred && static_cast<TComponent *>(referred) == dataSet)
      Delete(i);
}

void TqlxReportDataSets::InitializeAll() {
  // Works per item, not per data set: a data set listed twice is initialized twice. Items without
  // a data set are skipped.
  for (int i = 0; i < Count(); ++i)
    if (TqlxDataSet *dataSet = Items(i)->DataSet()) {
      dataSet->SetRunningReport(report_);
      dataSet->Initialize();
    }
}

void TqlxReportDataSets::FinalizeAll() {
  for (int i = 0; i < Count(); ++i)
    if (TqlxDataSet *dataSet = Items(i)->DataSet())
      dataSet->Finalize();
}

TqlxDataSetItem *TqlxReportDataSets::AddDataSet(TqlxDataSet *dataSet) {
  auto *item = static_cast<TqlxDataSetItem *>(Add());
  // The item has to be in the list before it gets its data set, because Refer reaches the watch
  // through Collection(). Duplicates are not checked for.
  item->SetDataSet(dataSet);
  return item;
}

TqlxDataSetItem *TqlxReportDataSets::Items(int index) const {
  return static_cast<TqlxDataSetItem *>(TCollection::Items(index));
}

TqlxDataSetItem *TqlxReportDataSets::FindByDataSet(TqlxDataSet *dataSet) const {
  // Compares pointers only, so it also works for a data set that is being destroyed; nullptr finds
  // the first item that has no data set.
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->DataSet() == dataSet)
      return Items(i);
  return nullptr;
}

TqlxDataSetItem *TqlxReportDataSets::FindByName(const QString &name) const {
  // Matches the live user name, never an item's stored one: an item whose name is still unresolved
  // is not found.
  for (int i = 0; i < Count(); ++i)
    if (TqlxDataSet *dataSet = Items(i)->DataSet(); dataSet && AnsiSameText(dataSet->UserName(), name))
      return Items(i);
  return nullptr;
}

TqlxDataSet *FindDataSetByName(TqlxComponent *object, TqlxDataSet *defaultSet, const QString &name) {
  TqlxComponent *report = object ? object->OwnerReport() : nullptr;
  IqlxReportHooks *hooks = ReportHooks(report);
  if (!hooks || hooks->EngineOptions().AllDataSetsVisible())
    return FindGlobalDataSet(defaultSet, name, report);
  // Here defaultSet plays no part: a name that is not in the report's list gives nullptr, even if
  // a live data set elsewhere bears it.
  TqlxDataSetItem *item = hooks->DataSets().FindByName(name);
  return item ? item->DataSet() : nullptr;
}
