// TDataSource: names a data set for controls and adapters; drops the data set
// when it is destroyed.
#pragma once

#include "platform/db/data_set.h"

class TDataSource : public TComponent {
  QLX_CLASS_INFO(TDataSource)
public:
  explicit TDataSource(TComponent *owner);
  TDataSet *DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet *value);

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  TDataSet *dataSet_ = nullptr;
};
