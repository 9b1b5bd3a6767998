// The inspector's script events: the value list names the script's procedures
// whose parameters fit the event, and Edit goes to the handler, writing an
// empty one first when the event names none or one the script lacks (the new
// one named after the object and the event: Memo1OnBeforePrint).
#pragma once

#include "designer/inspector/kind_editors.h"

class TqlxEventProperty : public TqlxStringProperty {
public:
  static constexpr const char *kClassName = "TqlxEventProperty";
  using TqlxStringProperty::TqlxStringProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efValueList | efMultiSelect; }
  void FillValueList() override;
  // A handler name must be a name the script can declare: any other text
  // would be written into the script as a declaration it cannot compile.
  // Empty clears the event.
  void SetValueText(const QString &text) override;
  // Shows the code page at the handler; true when the event or the script
  // changed. Nothing while the designer may not edit the script. The new
  // name goes to every edited object that may be modified.
  bool Edit() override;
};
