// The live data-set list and the lookups over it.
#include "report/live_data_sets.h"

#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_lists.h"
#include "platform/rtl/string_utils.h"
#include "report/component.h"
#include "report/report_services.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// Keeps one shared list of existing data sets and finds them by their UserName property. The list
// exists between CreateLiveDataSets and FreeLiveDataSets; outside that time adding, removing and
// locking do nothing and lookups find nothing. It holds plain pointers without ownership, so a
// data set must be removed before it is destroyed. The mutex is recursive, which lets a thread
// that holds LockLiveDataSets call the other functions.
struct TLiveList {
  std::recursive_mutex lock;
  std::vector<TqlxComponent *> dataSets;
};

std::unique_ptr<TLiveList> &List() {
  static std::unique_ptr<TLiveList> list;
  return list;
}

QString UserNameOf(TqlxComponent *dataSet) {
  const TPropInfo *prop = dataSet->ClassInfo()->FindProperty("UserName");
  return prop ? prop->GetValue(dataSet).ToString() : QString();
}

bool IsEnabled(TqlxComponent *dataSet) {
  const TPropInfo *prop = dataSet->ClassInfo()->FindProperty("Enabled");
  // A class without an Enabled property counts as enabled.
  return !prop || prop->GetOrdValue(dataSet) != 0;
}

} // namespace

void CreateLiveDataSets() {
  if (!List())
    List() = std::make_unique<TLiveList>();
}

void FreeLiveDataSets() { List().reset(); }

void LockLiveDataSets() {
  if (List())
    List()->lock.lock();
}

void UnlockLiveDataSets() {
  if (List())
    List()->lock.unlock();
}

void AddLiveDataSet(TqlxComponent *dataSet) {
  if (!List() || !dataSet)
    return;
  std::lock_guard guard(List()->lock);
  List()->dataSets.push_back(dataSet);
}

void RemoveLiveDataSet(TqlxComponent *dataSet) {
  if (!List())
    return;
  std::lock_guard guard(List()->lock);
  std::erase(List()->dataSets, dataSet);
}

std::vector<TqlxComponent *> LiveDataSets() {
  if (!List())
    return {};
  std::lock_guard guard(List()->lock);
  // Returns a copy, so the caller can go through it after the lock is released; the pointers
  // themselves are no longer protected then.
  return List()->dataSets;
}

TqlxComponent *FindGlobalDataSet(TqlxComponent *fallback, const QString &name, TqlxComponent *report) {
  if (name.isEmpty())
    return nullptr;
  if (!report)
    return fallback;
  if (!List())
    return fallback;
  const bool isReport = dynamic_cast<IqlxReportServices *>(report) != nullptr;
  // Held while the data sets are read: a data set removes itself under the lock.
  std::lock_guard guard(List()->lock);
  for (TqlxComponent *dataSet : List()->dataSets) {
    TComponent *owner = dataSet->Owner();
    // For a report, data sets owned by a different report are skipped. Its own and those owned by
    // something else, such as a form, can match.
    if (isReport && owner != report && dynamic_cast<IqlxReportServices *>(owner))
      continue;
    if (AnsiSameText(UserNameOf(dataSet), name))
      return dataSet;
  }
  return fallback;
}

void ListGlobalDataSets(TStrings &list) {
  list.Clear();
  if (!List())
    return;
  std::lock_guard guard(List()->lock);
  for (TqlxComponent *dataSet : List()->dataSets) {
    const QString userName = UserNameOf(dataSet);
    // Data sets that are unnamed or disabled are left out here, whereas FindGlobalDataSet does not
    // look at Enabled.
    if (!userName.isEmpty() && IsEnabled(dataSet))
      list.AddObject(userName, dataSet);
  }
}
