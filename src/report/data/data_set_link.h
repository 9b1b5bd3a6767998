// TqlxDataSetLink: a report object's link to a data set, by reference and by
// name. The name follows the data set's user name; a name whose data set is
// not (or no longer) there is kept for a later lookup. The link asks its holder
// to be told when the data set is destroyed; the holder's Notification passes
// the notice on through Removed.
#pragma once

#include <QString>

class TComponent;
class TqlxComponent;
class TqlxDataSet;

class TqlxDataSetLink {
public:
  explicit TqlxDataSetLink(TqlxComponent &holder) : holder_(holder) {}

  TqlxDataSet *DataSet() const { return dataSet_; }
  // Also takes the data set's user name as the stored name.
  void SetDataSet(TqlxDataSet *value);
  // The data set's user name; the stored name without a data set.
  QString Name() const;
  // Stores the name and resolves the data set by it from the holder.
  void SetName(const QString &value);
  // Forgets the data set when it is the removed component.
  void Removed(TComponent *component);

private:
  TqlxComponent &holder_;
  TqlxDataSet *dataSet_ = nullptr;
  QString name_;
};
