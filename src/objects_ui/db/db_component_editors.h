// The component editors of the database components: a connection opens the
// connection wizard on itself, a data set the aliases dialog and a query the
// SQL editor (the registry prefers the later ancestor). OK on a data set's or
// query's dialog refreshes the designer's data tree.
#pragma once

#include "designer/inspector/component_editor.h"

namespace qlx::objects_ui {

class TqlxCustomDatabaseEditor : public TqlxComponentEditor {
public:
  static constexpr const char *kClassName = "TqlxCustomDatabaseEditor";
  using TqlxComponentEditor::TqlxComponentEditor;
  bool HasEditor() const override { return true; }
  // The connection wizard on the edited connection; false without the wizard.
  bool Edit() override;
};

class TqlxCustomDataSetEditor : public TqlxComponentEditor {
public:
  static constexpr const char *kClassName = "TqlxCustomDataSetEditor";
  using TqlxComponentEditor::TqlxComponentEditor;
  bool HasEditor() const override { return true; }
  bool Edit() override;
};

class TqlxCustomQueryEditor : public TqlxComponentEditor {
public:
  static constexpr const char *kClassName = "TqlxCustomQueryEditor";
  using TqlxComponentEditor::TqlxComponentEditor;
  bool HasEditor() const override { return true; }
  bool Edit() override;
};

void RegisterDatabaseComponentEditors();

} // namespace qlx::objects_ui
