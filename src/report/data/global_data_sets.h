// The live data-set list: every report data set of the process, in order of
// creation, guarded by its own lock. Data sets add and remove themselves.
#pragma once

#include <QString>
#include <functional>
#include <mutex>
#include <vector>

class TqlxDataSet;

class TqlxGlobalDataSetList {
public:
  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }
  // Each takes the lock for the change.
  void Add(TqlxDataSet *dataSet);
  void Remove(TqlxDataSet *dataSet);
  // A copy of the list, taken under the lock.
  std::vector<TqlxDataSet *> Items();
  // Calls visit for each data set in order, under the lock, until it answers false.
  void ForEach(const std::function<bool(TqlxDataSet *)> &visit);

private:
  std::recursive_mutex mutex_;
  std::vector<TqlxDataSet *> items_;
};

// The process-wide list; alive for the whole run, so that data sets freed
// after the model's shutdown still find it.
TqlxGlobalDataSetList &GlobalDataSets();

class TComponent;
class TStrings;

// The live data set of user name name (case-insensitive), passing over data
// sets owned by a report other than report; defaultSet when none matches or
// when there is no report; nullptr for an empty name.
TqlxDataSet *FindGlobalDataSet(TqlxDataSet *defaultSet, const QString &name, TComponent *report);
// Clears list and adds user name and object of every enabled live data set
// that has a user name, in list order.
void ListGlobalDataSets(TStrings &list);
