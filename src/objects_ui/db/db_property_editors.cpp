/*
 * Runs the inspector's dialogs and fills its drop-down lists for database properties. Each Edit
 * first narrows the edited object with Modifiable, then hands it to a dialog and reports whether
 * something was confirmed. Each FillValueList starts from the TqlxPropertyEditor list and adds
 * names to it, stopping early when the report, data set, connection or table name it depends on is
 * absent. RegisterDatabasePropertyEditors ties these editors to their properties by type name,
 * owner class and property name.
 */
#include "objects_ui/db/db_property_editors.h"

#include "designer/inspector/dialog_editors.h"
#include "designer/inspector/editor_registries.h"
#include "objects/db/ado_components.h"
#include "objects/db_lookup_combo_box.h"
#include "objects_ui/db/aliases_editor_form.h"
#include "objects_ui/db/connection_string_dialog.h"
#include "objects_ui/db/master_detail_form.h"
#include "objects_ui/db/params_editor_form.h"
#include "objects_ui/db/sql_editor_form.h"
#include "platform/db/ado/ado_connection.h"
#include "platform/db/ado/ado_data_set.h"
#include "platform/rtl/string_lists.h"
#include "report/document/custom_designer.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

#include <QApplication>

namespace qlx::objects_ui {

namespace {

// The edited object as T when the user may change it, else nullptr.
template <class T> T *Modifiable(const TqlxPropertyEditor &editor) {
  auto *object = dynamic_cast<T *>(editor.GetInstance());
  // A failed cast ends the test before MayModify is asked, so MayModify is not called with null.
  return object && MayModify(object) ? object : nullptr;
}

bool RefreshedAfter(const TqlxPropertyEditor &editor, bool confirmed) {
  if (confirmed && editor.Designer())
    editor.Designer()->RefreshDataTree();
  return confirmed;
}

// Empty names are skipped, so that the list gets no blank entries from here.
void AddAll(TqlxPropertyEditor &editor, const TStrings &names) {
  for (int i = 0; i < names.Count(); ++i)
    if (!names.Get(i).isEmpty())
      editor.AddValue(names.Get(i));
}

} // namespace

bool TqlxFieldAliasesProperty::Edit() {
  auto *dataSet = Modifiable<TqlxCustomDBDataSet>(*this);
  return dataSet && RefreshedAfter(*this, EditFieldAliases(*dataSet, EditedReport(*this), QApplication::activeWindow()));
}

void TqlxDBDataSetProperty::FillValueList() {
  // This goes past the direct base, TqlxDataSetProperty, so that whatever list that class builds
  // does not mix with the filtered one made below.
  TqlxPropertyEditor::FillValueList();
  TqlxReport *report = EditedReport(*this);
  if (!report)
    return;
  TStringList dataSets;
  report->GetDataSetList(dataSets, true);
  // A data set cannot be its own master.
  auto *edited = dynamic_cast<TqlxDataSet *>(GetInstance());
  // The comparison ignores case: while "Orders" is edited, an entry spelled "ORDERS" is dropped
  // too. When the edited object is not a data set, edited is null and each name is offered.
  for (int i = 0; i < dataSets.Count(); ++i)
    if (!edited || dataSets.Strings(i).compare(edited->UserName(), Qt::CaseInsensitive) != 0)
      AddValue(dataSets.Strings(i));
}

void TqlxDBDataFieldProperty::FillValueList() {
  TqlxPropertyEditor::FillValueList();
  auto *box = dynamic_cast<TqlxDBLookupComboBox *>(GetInstance());
  // KeyField and ListField depend on DataSet: until the box has one, no field names are added.
  if (!box || !box->DataSet())
    return;
  TStringList fields;
  box->DataSet()->GetFieldList(fields);
  AddAll(*this, fields);
}

bool TqlxMasterFieldsProperty::Edit() {
  auto *table = Modifiable<TqlxCustomTable>(*this);
  if (!table || !table->Master())
    return false;
  // Unlike the alias and SQL dialogs, this one returns its answer without refreshing the data
  // tree.
  return EditMasterDetail(*table, EditedReport(*this), QApplication::activeWindow());
}

bool TqlxSQLProperty::Edit() {
  auto *query = Modifiable<TqlxCustomQuery>(*this);
  return query && RefreshedAfter(*this, EditQuerySQL(*query, Designer(), QApplication::activeWindow()));
}

bool TqlxParamsProperty::Edit() {
  auto *query = Modifiable<TqlxCustomQuery>(*this);
  // The tests run in this order because Params() needs a query, and the dialog opens only when
  // there is a parameter to show. Cancel leaves here as well, so ApplyParams runs only after OK.
  if (!query || query->Params()->Count() == 0 ||
      !EditQueryParams(*query->Params(), Designer(), QApplication::activeWindow()))
    return false;
  query->ApplyParams();
  return RefreshedAfter(*this, true);
}

bool TqlxDatabaseNameProperty::Edit() {
  auto *database = Modifiable<TqlxCustomDatabase>(*this);
  if (!database)
    return false;
  // The state is noted before the connection is closed and restored at the end on both paths. Take
  // an open connection: wasConnected is true, it is closed, the new string is applied, and it is
  // opened again with that string. An empty answer means no change: the old string stays, the
  // connection is still reopened, and the result is false.
  const bool wasConnected = database->Connected();
  database->ApplyConnected(false);
  const QString text = EditConnectionString(database->DatabaseName(), QApplication::activeWindow());
  if (!text.isEmpty())
    database->ApplyDatabaseName(text);
  database->ApplyConnected(wasConnected);
  return !text.isEmpty();
}

// An assigned connection wins, then the name of the pack's default connection; the prNotAssigned
// text appears only when there is no pack or it has no default. The fallbacks affect the displayed
// text alone and assign nothing to the property.
QString TqlxDatabaseProperty::GetValueText() const {
  if (GetObjectValue())
    return TqlxComponentProperty::GetValueText();
  TqlxADOComponents *pack = TqlxADOComponents::Current();
  if (pack && pack->DefaultDatabase())
    return pack->DefaultDatabase()->Name();
  return qlxResources().Get("prNotAssigned");
}

void TqlxTableNameProperty::FillValueList() {
  TqlxPropertyEditor::FillValueList();
  auto *table = dynamic_cast<TqlxADOTable *>(GetInstance());
  if (!table || !table->Table()->Connection())
    return;
  TStringList names;
  table->Table()->Connection()->GetTableNames(names);
  AddAll(*this, names);
}

void TqlxTableNameProperty::SetValueText(const QString &text) {
  // The name is stored before the refresh; the other way round, the tree would be rebuilt while
  // the table still had its old name.
  TqlxStringProperty::SetValueText(text);
  RefreshedAfter(*this, true);
}

void TqlxIndexNameProperty::FillValueList() {
  TqlxPropertyEditor::FillValueList();
  auto *table = dynamic_cast<TqlxADOTable *>(GetInstance());
  if (!table || table->TableName().isEmpty())
    return;
  TStringList names;
  // Only exceptions derived from std::exception are absorbed here; others pass on to the caller.
  try {
    table->Table()->GetIndexNames(names);
  } catch (const std::exception &) {
    // The list stays as far as it was filled.
  }
  // This stands after the try block, not inside it, so that names read before an exception still
  // reach the list.
  AddAll(*this, names);
}

void RegisterDatabasePropertyEditors() {
  TqlxPropertyEditorCollection &editors = PropertyEditorRegistry();
  const TClassInfo *dataSet = &TqlxCustomDataset::StaticClassInfo();
  const TClassInfo *query = &TqlxCustomQuery::StaticClassInfo();
  const TClassInfo *lookup = &TqlxDBLookupComboBox::StaticClassInfo();
  editors.RegisterPropertyEditor("TStrings", dataSet, "FieldAliases", PropertyEditorClass<TqlxFieldAliasesProperty>());
  editors.RegisterPropertyEditor("TqlxDBDataset", dataSet, "Master", PropertyEditorClass<TqlxDBDataSetProperty>());
  editors.RegisterPropertyEditor("string", dataSet, "MasterFields", PropertyEditorClass<TqlxMasterFieldsProperty>());
  editors.RegisterPropertyEditor("TStrings", query, "SQL", PropertyEditorClass<TqlxSQLProperty>());
  editors.RegisterPropertyEditor("TqlxParams", query, "Params", PropertyEditorClass<TqlxParamsProperty>());
  // Lookup boxes share the data set list with Master above, and their two field properties share
  // one field list.
  editors.RegisterPropertyEditor("TqlxDBDataset", lookup, "DataSet", PropertyEditorClass<TqlxDBDataSetProperty>());
  editors.RegisterPropertyEditor("string", lookup, "KeyField", PropertyEditorClass<TqlxDBDataFieldProperty>());
  editors.RegisterPropertyEditor("string", lookup, "ListField", PropertyEditorClass<TqlxDBDataFieldProperty>());
  // Several properties are hidden with one string, their names separated by semicolons.
  editors.HideProperties(dataSet, "DataSet;DataSource;Enabled;OpenDataSource;Tag");
  editors.HideProperties(query, "SQLSchema");
  editors.HideProperties(lookup, "DataSetName");

  const TClassInfo *adoTable = &TqlxADOTable::StaticClassInfo();
  editors.RegisterPropertyEditor("string", &TqlxADODatabase::StaticClassInfo(), "DatabaseName",
                                 PropertyEditorClass<TqlxDatabaseNameProperty>());
  // Tables and queries show their connection the same way, so the loop registers one editor under
  // both classes.
  for (const TClassInfo *owner : {adoTable, &TqlxADOQuery::StaticClassInfo()})
    editors.RegisterPropertyEditor("TqlxADODatabase", owner, "Database", PropertyEditorClass<TqlxDatabaseProperty>());
  editors.RegisterPropertyEditor("string", adoTable, "TableName", PropertyEditorClass<TqlxTableNameProperty>());
  editors.RegisterPropertyEditor("string", adoTable, "IndexName", PropertyEditorClass<TqlxIndexNameProperty>());
}

} // namespace qlx::objects_ui
