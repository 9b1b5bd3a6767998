/*
 * Lets the inspector pick a data set and a field by name. Both setters store the new value first
 * and then run RewriteBoundText, which rebuilds the text of the edited text objects from the data
 * set and field they hold at that moment. Names are resolved against the report found by
 * EditedReport.
 */
#include "designer/inspector/binding_editors.h"

#include "designer/inspector/editor_registries.h"
#include "platform/rtl/string_lists.h"
#include "report/data/data_set.h"
#include "report/document/custom_designer.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "report/resources/resources.h"

TqlxReport *EditedReport(const TqlxPropertyEditor &editor) {
  if (editor.Designer() && editor.Designer()->Report())
    return editor.Designer()->Report();
  // Reached when there is no designer or it holds no report. An owner that is null or of another
  // class makes the cast yield nullptr, so callers test the result.
  TqlxComponent *component = editor.GetComponent();
  return component ? dynamic_cast<TqlxReport *>(component->OwnerReport()) : nullptr;
}

namespace {

// Every edited text object bound to a field shows the field.
void RewriteBoundText(const TqlxPropertyEditor &editor) {
  TqlxReport *report = EditedReport(editor);
  if (!report)
    return;
  // Objects of other classes, or without a field, keep their text. For a data set shown as Orders
  // and the field Total the text becomes [Orders."Total"].
  for (TObject *object : editor.EditedObjects())
    if (auto *memo = dynamic_cast<TqlxCustomMemoView *>(object); memo && memo->HasDataField())
      memo->SetText("[" + report->DataSetUserName(memo->DataSet()) + ".\"" + memo->DataField() + "\"]");
}

} // namespace

QString TqlxDataSetProperty::GetValueText() const {
  auto *dataSet = dynamic_cast<TqlxDataSet *>(GetObjectValue());
  TqlxReport *report = EditedReport(*this);
  if (!dataSet)
    return qlxResources().Get("prNotAssigned");
  return report ? report->DataSetUserName(dataSet) : dataSet->UserName();
}

void TqlxDataSetProperty::FillValueList() {
  TqlxPropertyEditor::FillValueList();
  TqlxReport *report = EditedReport(*this);
  if (!report)
    return;
  TStringList dataSets;
  report->GetDataSetList(dataSets);
  // When the edited object is itself a data set it is left out, because SetValueText would refuse
  // it.
  for (int i = 0; i < dataSets.Count(); ++i)
    if (dataSets.Objects(i) != GetInstance())
      AddValue(dataSets.Strings(i));
}

void TqlxDataSetProperty::SetValueText(const QString &text) {
  if (text.isEmpty()) {
    SetObjectValue(nullptr);
  } else {
    TqlxReport *report = EditedReport(*this);
    // Without a report no name can be resolved, so any text that is not empty ends in
    // ThrowInvalidValue.
    TqlxDataSet *dataSet = report ? report->GetDataset(text) : nullptr;
    // A data set cannot be its own source.
    if (!dataSet || dataSet == GetInstance())
      ThrowInvalidValue();
    SetObjectValue(dataSet);
  }
  RewriteBoundText(*this);
}

void TqlxDataFieldProperty::FillValueList() {
  TqlxPropertyEditor::FillValueList();
  auto *view = dynamic_cast<TqlxView *>(GetInstance());
  if (!view || !view->DataSet())
    return;
  TStringList fields;
  view->DataSet()->GetFieldList(fields);
  for (int i = 0; i < fields.Count(); ++i)
    AddValue(fields.Strings(i));
}

void TqlxDataFieldProperty::SetValueText(const QString &text) {
  SetStrValue(text);
  RewriteBoundText(*this);
}

void RegisterBindingPropertyEditors() {
  TqlxPropertyEditorCollection &editors = PropertyEditorRegistry();
  editors.RegisterPropertyEditor("TqlxDataSet", nullptr, {}, PropertyEditorClass<TqlxDataSetProperty>());
  // String alone would be too broad a type, so this entry also names the class and the property.
  editors.RegisterPropertyEditor("String", &TqlxView::StaticClassInfo(), "DataField",
                                 PropertyEditorClass<TqlxDataFieldProperty>());
}
