// The live data-set list.
#include "report/data/global_data_sets.h"

#include "platform/rtl/string_lists.h"
#include "platform/rtl/string_utils.h"
#include "report/components/report_services.h"
#include "report/data/data_set.h"

#include <algorithm>

// Keeps the live data sets in creation order behind one lock and answers lookups by user name from
// them. Data sets add and remove themselves, while the search and the listing walk the same vector
// through ForEach.
void TqlxGlobalDataSetList::Add(TqlxDataSet *dataSet) {
  std::lock_guard guard(mutex_);
  items_.push_back(dataSet);
}

void TqlxGlobalDataSetList::Remove(TqlxDataSet *dataSet) {
  std::lock_guard guard(mutex_);
  items_.erase(std::remove(items_.begin(), items_.end(), dataSet), items_.end());
}

std::vector<TqlxDataSet *> TqlxGlobalDataSetList::Items() {
  std::lock_guard guard(mutex_);
  // The lock ends with this call, so the copied pointers are good only while their data sets live.
  return items_;
}

void TqlxGlobalDataSetList::ForEach(const std::function<bool(TqlxDataSet *)> &visit) {
  std::lock_guard guard(mutex_);
  // The lock is recursive, so visit may call back into the list, but it must not create or destroy
  // a data set: that would change the vector during this loop.
  for (TqlxDataSet *dataSet : items_)
    if (!visit(dataSet))
      return;
}

TqlxGlobalDataSetList &GlobalDataSets() {
  static TqlxGlobalDataSetList list;
  return list;
}

TqlxDataSet *FindGlobalDataSet(TqlxDataSet *defaultSet, const QString &name, TComponent *report) {
  if (name.isEmpty())
    return nullptr;
  if (!report)
    return defaultSet;
  bool isReport = dynamic_cast<IqlxReportServices *>(report) != nullptr;
  TqlxDataSet *found = defaultSet;
  GlobalDataSets().ForEach([&](TqlxDataSet *dataSet) {
    TComponent *owner = dataSet->Owner();
    // Skips sets owned by another report. Sets with no owner or a non-report owner stay
    // candidates, and nothing is skipped when the component passed in is not itself a report.
    if (isReport && owner != report && dynamic_cast<IqlxReportServices *>(owner))
      return true;
    if (!AnsiSameText(dataSet->UserName(), name))
      return true;
    // The first match ends the walk, so of two sets with the same user name the older is found.
    found = dataSet;
    return false;
  });
  return found;
}

void ListGlobalDataSets(TStrings &list) {
  list.Clear();
  GlobalDataSets().ForEach([&](TqlxDataSet *dataSet) {
    if (dataSet->Enabled() && !dataSet->UserName().isEmpty())
      list.AddObject(dataSet->UserName(), dataSet);
    return true;
  });
}
