// A report object's link to a data set by reference and by name.
#include "report/data/data_set_link.h"

#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"

// Keeps a data set pointer and a name in step, moving the holder's free notification to the new
// data set whenever the pointer changes.
void TqlxDataSetLink::SetDataSet(TqlxDataSet *value) {
  if (dataSet_ && dataSet_ != value)
    holder_.RemoveFreeNotification(dataSet_);
  dataSet_ = value;
  if (value)
    holder_.FreeNotification(value);
  name_ = value ? value->UserName() : QString();
}

QString TqlxDataSetLink::Name() const { return dataSet_ ? dataSet_->UserName() : name_; }

void TqlxDataSetLink::SetName(const QString &value) {
  SetDataSet(FindDataSetByName(&holder_, dataSet_, value));
  // Comes after SetDataSet, which overwrites the stored name and empties it when nothing was
  // found.
  name_ = value;
}

void TqlxDataSetLink::Removed(TComponent *component) {
  if (component == dataSet_)
    dataSet_ = nullptr;
}
