// TDBLookupComboBox: a drop-down list of the records of a data set (its list
// source). Each record shows its list field and stands for the value of its
// key field; choosing one sets KeyValue and makes that record the data set's
// current one. The list follows the data set as it opens, closes and changes.
#pragma once

#include "platform/db/data_source.h"
#include "platform/forms/controls.h"
#include "platform/rtl/variant.h"

#include <memory>
#include <vector>

class QComboBox;

class TDBLookupComboBox : public TWinControl {
  QLX_CLASS_INFO(TDBLookupComboBox)
public:
  explicit TDBLookupComboBox(TComponent *owner);
  ~TDBLookupComboBox() override;

  TDataSource *ListSource() const;
  void SetListSource(TDataSource *value);
  const QString &KeyField() const { return keyField_; }
  void SetKeyField(const QString &value);
  // Field names separated by ";", of which the first is shown; empty: the key field.
  const QString &ListField() const { return listField_; }
  void SetListField(const QString &value);
  // Null while no record is chosen.
  const Variant &KeyValue() const { return keyValue_; }
  // Shows the record with this key (none when no record has it) and makes it current.
  void SetKeyValue(const Variant &value);
  // The list field of the chosen record; empty when none is.
  QString Text() const;
  // True when the list data set is open and has the key and list fields.
  bool ListActive() const { return listActive_; }
  // The records listed.
  int ListCount() const { return int(keys_.size()); }
  // The key field and the shown list field when the browsing list data set
  // has no field of that name (which leaves the list empty); empty names and
  // a list without an open data set miss nothing.
  QStringList MissingFields() const;
  void ApplyColor() override;

private:
  class TListLink;
  QComboBox &Combo() const;
  // The list field's first name, the one shown; empty: the key field.
  QString ShownFieldName() const { return listField_.section(u';', 0, 0).trimmed(); }
  void RefreshList();
  void ShowKeyValue();
  void LocateKey();
  void ItemChosen(int index);

  std::unique_ptr<TListLink> listLink_;
  QString keyField_, listField_;
  Variant keyValue_ = Variant::Null();
  std::vector<Variant> keys_;
  bool listActive_ = false;
};
