// The list of every live report data set of the process, so that a template
// can find data sets of its host that are not in its own list. A data set adds
// itself when it is created and removes itself when it is destroyed; entries
// keep their order of creation. Every access holds the list's own lock.
//
// The list reads a data set's user name and Enabled flag through its published
// properties "UserName" and "Enabled" (a data set without Enabled counts as
// enabled), so that it needs none of the data-set classes.
#pragma once

#include <QString>
#include <vector>

class TStrings;
class TqlxComponent;

// Creates the list (the model's start-up) and frees it (its shutdown).
void CreateLiveDataSets();
void FreeLiveDataSets();

// Enter and leave the list's lock; nothing happens while the list does not exist.
void LockLiveDataSets();
void UnlockLiveDataSets();

// Called by data sets on creation and destruction, under the lock; nothing
// happens while the list does not exist.
void AddLiveDataSet(TqlxComponent *dataSet);
void RemoveLiveDataSet(TqlxComponent *dataSet);
// A copy of the list, taken under the lock.
std::vector<TqlxComponent *> LiveDataSets();

// The first live data set whose user name is name (case-insensitive), passing
// over, when report is a report, data sets owned by another report; fallback
// when none matches. nullptr for an empty name; fallback, without searching,
// when there is no report.
TqlxComponent *FindGlobalDataSet(TqlxComponent *fallback, const QString &name, TqlxComponent *report);
// Clears list and adds the user name and object of every enabled live data set
// that has a user name, in list order.
void ListGlobalDataSets(TStrings &list);
