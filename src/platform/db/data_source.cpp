// The data source.
#include "platform/db/data_source.h"

#include "platform/rtl/property_metadata.h"

const TClassInfo &TDataSource::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TDataSource, TComponent>("TDataSource");
  return info;
}

TDataSource::TDataSource(TComponent *owner) : TComponent(owner) { ListenToNotifications(); }

void TDataSource::SetDataSet(TDataSet *value) {
  if (dataSet_ == value)
    return;
  if (dataSet_)
    RemoveFreeNotification(dataSet_);
  dataSet_ = value;
  if (dataSet_)
    FreeNotification(dataSet_);
}

void TDataSource::Notification(TComponent *component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == dataSet_)
    dataSet_ = nullptr;
}
