// The inspector's data binding: a data set chosen from the report's list and
// a field from the data set's; a text object bound to a field gets the field
// reference "[DS."Field"]" as its text.
#pragma once

#include "designer/inspector/property_editor.h"

class TqlxReport;

class TqlxDataSetProperty : public TqlxPropertyEditor {
public:
  static constexpr const char *kClassName = "TqlxDataSetProperty";
  using TqlxPropertyEditor::TqlxPropertyEditor;
  TqlxEditorFlags GetEditorFlags() const override { return efValueList | efMultiSelect; }
  // The data set's user name in the report; "(Not assigned)" for none.
  QString GetValueText() const override;
  // The report's data sets, without the edited object itself.
  void FillValueList() override;
  // Empty clears; a name the report does not know, or the edited data set
  // itself, raises "Invalid property value".
  void SetValueText(const QString &text) override;
};

class TqlxDataFieldProperty : public TqlxPropertyEditor {
public:
  static constexpr const char *kClassName = "TqlxDataFieldProperty";
  using TqlxPropertyEditor::TqlxPropertyEditor;
  TqlxEditorFlags GetEditorFlags() const override { return efValueList | efMultiSelect; }
  QString GetValueText() const override { return GetStrValue(); }
  // The fields of the first object's data set.
  void FillValueList() override;
  void SetValueText(const QString &text) override;
};

void RegisterBindingPropertyEditors();

// The designer's report, else the report of the edited object; nullptr without one.
TqlxReport *EditedReport(const TqlxPropertyEditor &editor);
