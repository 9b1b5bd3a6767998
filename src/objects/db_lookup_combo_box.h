// TqlxDBLookupComboBox: the dialog control that lists the records of a report
// data set (a TqlxDBDataset). Templates name its key and list fields by the
// data set's aliases; the wrapped lookup box works with the platform's field
// names, so the names are translated on the way in and out.
#pragma once

#include "objects/db/db_data_set.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "report/data/data_set_link.h"
#include "report/dialogs/dialog_control.h"

#include <memory>

class TqlxDBLookupComboBox : public TqlxDialogControl {
  QLX_CLASS_INFO(TqlxDBLookupComboBox)
public:
  explicit TqlxDBLookupComboBox(TComponent *owner);
  ~TqlxDBLookupComboBox() override;
  QString ClassDescription() const override;
  // Translates field names loaded before the data set was known, and lets the
  // page's activation re-point the list, open the data set and report a key or
  // list field the open data set lacks in the report's error list.
  void PrepareForReport() override;
  TDBLookupComboBox *LookupBox() const { return static_cast<TDBLookupComboBox *>(Control()); }

  bool AutoOpenDataSet() const { return autoOpenDataSet_; }
  void SetAutoOpenDataSet(bool value) { autoOpenDataSet_ = value; }
  // A data set of another kind found by name counts as none.
  TqlxDBDataset *DataSet() const;
  void SetDataSet(TqlxDBDataset *value);
  QString DataSetName() const { return dataSet_.Name(); }
  void SetDataSetName(const QString &value);
  // Aliases of the data set's fields.
  QString KeyField() const;
  void SetKeyField(const QString &value);
  QString ListField() const;
  void SetListField(const QString &value);

  Variant KeyValue() const { return LookupBox()->KeyValue(); }
  void SetKeyValue(const Variant &value) { LookupBox()->SetKeyValue(value); }
  QString Text() const { return LookupBox()->Text(); }

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  void PointListSource();
  // Adds an error line to the report for each field name that empties the list.
  void ReportMissingFields();
  QString ToFieldName(const QString &alias) const;
  QString ToAlias(const QString &fieldName) const;

  std::unique_ptr<TDataSource> listSource_;
  TqlxDataSetLink dataSet_{*this};
  bool autoOpenDataSet_ = false;
};
