// The data source and the data links behind it.
#include "platform/db/data_source.h"

#include "platform/rtl/property_metadata.h"

#include <algorithm>

// Carries news of a data set to the links that follow it. A link enters itself in the links_ of
// its source, and the source enters itself with its data set, whose events then pass through
// DataEvent or Scrolled to the links. Pointers and lists change together: a link that goes leaves
// its source, and a source that goes leaves its data set and clears the pointer in its links.
TDataLink::~TDataLink() { SetDataSource(nullptr); }

void TDataLink::SetDataSource(TDataSource *value) {
  if (dataSource_ == value)
    return;
  if (dataSource_)
    std::erase(dataSource_->links_, this);
  dataSource_ = value;
  if (dataSource_)
    dataSource_->links_.push_back(this);
  ActiveChanged();
}

TDataSet *TDataLink::DataSet() const { return dataSource_ ? dataSource_->DataSet() : nullptr; }

bool TDataLink::Active() const {
  TDataSet *dataSet = DataSet();
  return dataSet && dataSet->Active();
}

const TClassInfo &TDataSource::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TDataSource, TComponent>("TDataSource");
  return info;
}

TDataSource::TDataSource(TComponent *owner) : TComponent(owner) { ListenToNotifications(); }

TDataSource::~TDataSource() {
  if (dataSet_)
    dataSet_->RemoveDataSource(this);
  // Each link loses its pointer before it hears of the change, so its handler finds no data set
  // instead of reaching the source being destroyed.
  const std::vector<TDataLink *> links = std::move(links_);
  links_.clear();
  for (TDataLink *link : links) {
    link->dataSource_ = nullptr;
    link->ActiveChanged();
  }
}

void TDataSource::SetDataSet(TDataSet *value) {
  if (dataSet_ == value)
    return;
  if (dataSet_) {
    RemoveFreeNotification(dataSet_);
    dataSet_->RemoveDataSource(this);
  }
  dataSet_ = value;
  if (dataSet_) {
    FreeNotification(dataSet_);
    dataSet_->AddDataSource(this);
  }
  NotifyActiveChanged();
}

void TDataSource::Notification(TComponent *component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == dataSet_)
    DataSetGone();
}

void TDataSource::DataSetGone() {
  // Cleared before the links are told, so that DataSet() no longer gives them the component being
  // removed.
  dataSet_ = nullptr;
  NotifyActiveChanged();
}

void TDataSource::DataEvent(bool activeChanged) {
  // A link may leave the source while it hears of the change.
  const std::vector<TDataLink *> links = links_;
  // Walking the copy keeps the loop valid when a handler changes links_; a link added meanwhile is
  // not called in this round.
  for (TDataLink *link : links)
    if (std::ranges::find(links_, link) != links_.end()) {
      if (activeChanged)
        link->ActiveChanged();
      else
        link->DataSetChanged();
    }
}

void TDataSource::NotifyActiveChanged() { DataEvent(true); }

void TDataSource::Scrolled() {
  const std::vector<TDataLink *> links = links_;
  for (TDataLink *link : links)
    if (std::ranges::find(links_, link) != links_.end())
      link->DataSetScrolled();
}
