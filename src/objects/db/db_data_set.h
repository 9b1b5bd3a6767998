// TqlxDBDataset: a platform data set (given directly or through a data source)
// as a report data set. Template names are translated through FieldAliases,
// the platform fields are bound once per open, RangeBegin/RangeEnd work with a
// bookmark, and a missing field adds an error line instead of raising.
#pragma once

#include "platform/db/data_source.h"
#include "report/data/db_data_set.h"

class TqlxDBDataset : public TqlxCustomDBDataSet {
  QLX_CLASS_INFO(TqlxDBDataset)
public:
  explicit TqlxDBDataset(TComponent *owner);
  // Puts the platform data set's own open and close handlers back.
  ~TqlxDBDataset() override;

  QString FieldDisplayText(const QString &fieldName) override;
  int FieldDisplayWidth(const QString &fieldName) override;
  TqlxFieldType GetFieldType(const QString &fieldName) override;
  Variant FieldValue(const QString &fieldName) override;
  // Decimal fields give their digits, time fields their time of day.
  bool FieldValueText(const QString &fieldName, QString &text) override;
  // A decimal field's every digit with a full stop, as a query parameter takes
  // it; false for other fields and null.
  bool FieldDecimalText(const QString &fieldName, QString &text);
  // Raises "DataSet %s is not connected to data" without a data set.
  void Initialize() override;
  void Finalize() override;
  void Open() override;
  void Close() override;
  void First() override;
  void Next() override;
  void Prior() override;
  bool Eof() override;
  bool IsBlobField(const QString &fieldName) override;
  // The platform data set's count; the range does not apply.
  int RecordCount() override;
  void CopyBlobTo(const QString &fieldName, TStream &target) override;
  void CopyBlobTo(const QString &fieldName, TqlxWideStrings &target) override;
  void GetFieldList(TStrings &list) override;

  // What scripts call on the platform data set directly.
  bool Locate(const QString &keyFields, const Variant &keyValues, TLocateOptions options);
  bool IsEmpty();

  TDataSet *DataSet() const { return dataSet_; }
  // DataSet and DataSource exclude each other: a non-nil value clears the other.
  void SetDataSet(TDataSet *value);
  TDataSource *DataSource() const { return dataSource_; }
  void SetDataSource(TDataSource *value);
  bool BCDToCurrency() const { return bcdToCurrency_; }
  void SetBCDToCurrency(bool value) { bcdToCurrency_ = value; }

  // DataSet, else DataSource's data set, else nullptr.
  TDataSet *ResolveDataSet() const;
  bool IsDataSetActive() const { return working_ && working_->Active(); }
  // How error lines name a field of this data set: UserName."name".
  QString FieldReference(const QString &name) const;

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  void SetWorking(TDataSet *value);
  void Hook();
  void Unhook();
  void DataSetAfterOpen(TDataSet *sender);
  void DataSetBeforeClose(TDataSet *sender);
  void OpenIfNeeded();
  // The bound platform field of a visible name; listed tells whether the name
  // is in the field list at all. Rebinds when the data set was reopened.
  TField *BoundField(const QString &name, bool &listed);
  void AddFieldNotFound(const QString &name);
  bool IsStoredReference() const;

  TDataSet *dataSet_ = nullptr;
  TDataSource *dataSource_ = nullptr;
  TDataSet *working_ = nullptr;
  bool bcdToCurrency_ = false;
  bool initialized_ = false;
  bool endOfRange_ = false;
  TBookmark bookmark_;
  int boundGeneration_ = -1;
  // The handlers of the hooked data set, restored when the adapter lets go.
  TDataSet *hooked_ = nullptr;
  TDataSetNotifyEvent savedAfterOpen_, savedBeforeClose_;
};
