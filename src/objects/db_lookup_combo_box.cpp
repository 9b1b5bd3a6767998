// The lookup box of dialog pages: its data set, field-name translation and activation.
#include "objects/db_lookup_combo_box.h"

#include "objects/dialog_control_events.h"
#include "report/components/report_services.h"
#include "report/resources/resources.h"

// Wraps a platform lookup box whose list is fed by a data source the control owns. The report data
// set is held by a link, given directly or by name, and each change of it re-aims the list source.
// Field names become platform names when set and aliases again when read, while the box itself
// stores the platform form. Before a report runs, unresolved names are retried and a
// page-activation hook is installed, which re-aims the list, opens the data set if asked and then
// logs missing fields.
const TClassInfo &TqlxDBLookupComboBox::StaticClassInfo() {
  using T = TqlxDBLookupComboBox;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxDialogControl> b("TqlxDBLookupComboBox");
    b.Property("AutoOpenDataSet", &T::AutoOpenDataSet, &T::SetAutoOpenDataSet)
        .Default(false)
        .Property("ListField", &T::ListField, &T::SetListField)
        .Property("DataSet", &T::DataSet, &T::SetDataSet)
        .Property("DataSetName", &T::DataSetName, &T::SetDataSetName)
        .Property("KeyField", &T::KeyField, &T::SetKeyField);
    qlx::objects::AddDialogEvents(b, qlx::objects::kTenEvents);
    return b;
  }();
  return info;
}

TqlxDBLookupComboBox::TqlxDBLookupComboBox(TComponent *owner)
    : TqlxDialogControl(owner), listSource_(std::make_unique<TDataSource>(nullptr)) {
  auto box = std::make_unique<TDBLookupComboBox>(nullptr);
  box->SetListSource(listSource_.get());
  InitControl(std::move(box));
  SetWidth(145);
  SetHeight(21);
}

// The box belongs to the base class and so outlives listSource_, which goes with this class's own
// members. Detaching here keeps the box from holding a pointer to a destroyed source.
TqlxDBLookupComboBox::~TqlxDBLookupComboBox() { LookupBox()->SetListSource(nullptr); }

QString TqlxDBLookupComboBox::ClassDescription() const { return qlxResources().Get("obDBLookup"); }

TqlxDBDataset *TqlxDBLookupComboBox::DataSet() const { return dynamic_cast<TqlxDBDataset *>(dataSet_.DataSet()); }

void TqlxDBLookupComboBox::SetDataSet(TqlxDBDataset *value) {
  dataSet_.SetDataSet(value);
  PointListSource();
}

void TqlxDBLookupComboBox::SetDataSetName(const QString &value) {
  dataSet_.SetName(value);
  PointListSource();
}

// Without a data set, or with one that resolves to nothing, the list source gets nullptr and the
// list is empty. The resolved platform data set is not tracked, so this must run again when it may
// have changed.
void TqlxDBLookupComboBox::PointListSource() {
  TqlxDBDataset *dataSet = DataSet();
  listSource_->SetDataSet(dataSet ? dataSet->ResolveDataSet() : nullptr);
}

// With no data set the alias goes to the box untranslated; PrepareForReport passes it through here
// again later.
QString TqlxDBLookupComboBox::ToFieldName(const QString &alias) const {
  const TqlxDBDataset *dataSet = DataSet();
  return dataSet ? dataSet->AliasToFieldName(alias) : alias;
}

QString TqlxDBLookupComboBox::ToAlias(const QString &fieldName) const {
  const TqlxDBDataset *dataSet = DataSet();
  return dataSet ? dataSet->FieldNameToAlias(fieldName) : fieldName;
}

QString TqlxDBLookupComboBox::KeyField() const { return ToAlias(LookupBox()->KeyField()); }
void TqlxDBLookupComboBox::SetKeyField(const QString &value) { LookupBox()->SetKeyField(ToFieldName(value)); }
QString TqlxDBLookupComboBox::ListField() const { return ToAlias(LookupBox()->ListField()); }
void TqlxDBLookupComboBox::SetListField(const QString &value) { LookupBox()->SetListField(ToFieldName(value)); }

void TqlxDBLookupComboBox::PrepareForReport() {
  // A data set that was not there when its name was read may be there now.
  if (!DataSet() && !DataSetName().isEmpty())
    SetDataSetName(DataSetName());
  // Reads the box's raw name, not ListField(), because it may still be an alias stored while no
  // data set was known.
  SetListField(LookupBox()->ListField());
  SetKeyField(LookupBox()->KeyField());
  // The order matters: the list must point at the current data set before it opens, and missing
  // fields are looked for only after that.
  SetActivateHook([this](TObject *) {
    PointListSource();
    if (TqlxDBDataset *dataSet = DataSet(); dataSet && autoOpenDataSet_)
      dataSet->Open();
    ReportMissingFields();
  });
}

void TqlxDBLookupComboBox::ReportMissingFields() {
  // A list left empty by a field name the data set lacks is an error of the
  // template, reported as a text object's missing field is.
  TqlxDBDataset *dataSet = DataSet();
  IqlxReportServices *report = ReportServices();
  if (!dataSet || !report)
    return;
  for (const QString &name : LookupBox()->MissingFields())
    report->Errors().Add(Name() + ": " + qlxResources().Get("dbFldNotFound") + " " +
                         dataSet->FieldReference(ToAlias(name)));
}

void TqlxDBLookupComboBox::Notification(TComponent *component, TOperation operation) {
  TqlxDialogControl::Notification(component, operation);
  if (operation == opRemove)
    dataSet_.Removed(component);
}
