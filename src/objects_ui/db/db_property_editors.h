// The object inspector's editors of the database components: the dialogs of
// field aliases, master-detail links, SQL text and query parameters, the
// connection-string dialog, and the lists of data sets, fields, tables and
// indexes. Dialogs open only on objects that may be modified; what changes the
// data tree refreshes it.
#pragma once

#include "designer/inspector/binding_editors.h"
#include "designer/inspector/kind_editors.h"

namespace qlx::objects_ui {

class TqlxFieldAliasesProperty : public TqlxClassProperty {
public:
  static constexpr const char *kClassName = "TqlxFieldAliasesProperty";
  using TqlxClassProperty::TqlxClassProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efDialog | efReadOnly; }
  bool Edit() override;
};

// A database data set's master, or a lookup box's data set: the report's data
// sets without the user-defined ones, and without the edited data set itself.
class TqlxDBDataSetProperty : public TqlxDataSetProperty {
public:
  static constexpr const char *kClassName = "TqlxDBDataSetProperty";
  using TqlxDataSetProperty::TqlxDataSetProperty;
  void FillValueList() override;
};

// A field of the lookup box's data set.
class TqlxDBDataFieldProperty : public TqlxPropertyEditor {
public:
  static constexpr const char *kClassName = "TqlxDBDataFieldProperty";
  using TqlxPropertyEditor::TqlxPropertyEditor;
  TqlxEditorFlags GetEditorFlags() const override { return efValueList | efMultiSelect; }
  QString GetValueText() const override { return GetStrValue(); }
  void SetValueText(const QString &text) override { SetStrValue(text); }
  void FillValueList() override;
};

// The master-detail dialog; nothing for a table without a master.
class TqlxMasterFieldsProperty : public TqlxStringProperty {
public:
  static constexpr const char *kClassName = "TqlxMasterFieldsProperty";
  using TqlxStringProperty::TqlxStringProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efDialog | efReadOnly; }
  bool Edit() override;
};

class TqlxSQLProperty : public TqlxClassProperty {
public:
  static constexpr const char *kClassName = "TqlxSQLProperty";
  using TqlxClassProperty::TqlxClassProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efDialog | efReadOnly; }
  bool Edit() override;
};

// The parameters dialog; nothing for a query without parameters. OK applies them.
class TqlxParamsProperty : public TqlxClassProperty {
public:
  static constexpr const char *kClassName = "TqlxParamsProperty";
  using TqlxClassProperty::TqlxClassProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efDialog | efReadOnly; }
  bool Edit() override;
};

// The connection-string dialog; the connection is closed meanwhile and
// opened again when it was open.
class TqlxDatabaseNameProperty : public TqlxStringProperty {
public:
  static constexpr const char *kClassName = "TqlxDatabaseNameProperty";
  using TqlxStringProperty::TqlxStringProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efDialog; }
  bool Edit() override;
};

// An ADO table's or query's connection; without one, the pack's default
// connection by name when there is one.
class TqlxDatabaseProperty : public TqlxComponentProperty {
public:
  static constexpr const char *kClassName = "TqlxDatabaseProperty";
  using TqlxComponentProperty::TqlxComponentProperty;
  QString GetValueText() const override;
};

// The tables of the table's connection; a new name refreshes the data tree.
class TqlxTableNameProperty : public TqlxStringProperty {
public:
  static constexpr const char *kClassName = "TqlxTableNameProperty";
  using TqlxStringProperty::TqlxStringProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efValueList | efSortedList | efMultiSelect; }
  void FillValueList() override;
  void SetValueText(const QString &text) override;
};

// The indexes of the table's table; errors while listing them leave the list as it is.
class TqlxIndexNameProperty : public TqlxStringProperty {
public:
  static constexpr const char *kClassName = "TqlxIndexNameProperty";
  using TqlxStringProperty::TqlxStringProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efValueList | efMultiSelect; }
  void FillValueList() override;
};

void RegisterDatabasePropertyEditors();

} // namespace qlx::objects_ui
