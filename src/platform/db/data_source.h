// TDataSource: names a data set for controls and adapters; drops the data set
// when it is destroyed. TDataLink: what a data-aware control holds to hear,
// through a data source, that the data set opened, closed or changed its
// records.
#pragma once

#include "platform/db/data_set.h"

#include <vector>

class TDataSource;

class TDataLink {
public:
  TDataLink() = default;
  TDataLink(const TDataLink &) = delete;
  TDataLink &operator=(const TDataLink &) = delete;
  // Leaves its data source.
  virtual ~TDataLink();

  TDataSource *DataSource() const { return dataSource_; }
  // Hears ActiveChanged at once when the data set it reaches changes.
  void SetDataSource(TDataSource *value);
  // The data source's data set; nullptr without one.
  TDataSet *DataSet() const;
  bool Active() const;

protected:
  // The data set reached opened, closed, or another one (or none) is reached.
  virtual void ActiveChanged() {}
  // The open data set's records changed (posted, deleted, filtered, refreshed).
  virtual void DataSetChanged() {}
  // Another record of the data set became current.
  virtual void DataSetScrolled() {}

private:
  friend class TDataSource;
  TDataSource *dataSource_ = nullptr;
};

class TDataSource : public TComponent {
  QLX_CLASS_INFO(TDataSource)
public:
  explicit TDataSource(TComponent *owner);
  // Its links stay behind without a source, and hear so.
  ~TDataSource() override;
  TDataSet *DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet *value);

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  friend class TDataLink;
  friend class TDataSet;
  // Called by the data set it names.
  void DataEvent(bool activeChanged);
  void Scrolled();
  void DataSetGone();
  void NotifyActiveChanged();

  TDataSet *dataSet_ = nullptr;
  std::vector<TDataLink *> links_;
};
