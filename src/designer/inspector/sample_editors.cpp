/*
 * Registers the three sample-drawing enumeration editors under their type names alone, with no
 * class or property name, so the choice does not depend on the object.
 */
#include "designer/inspector/sample_editors.h"

#include "designer/inspector/editor_registries.h"

void RegisterSamplePropertyEditors() {
  TqlxPropertyEditorCollection &editors = PropertyEditorRegistry();
  editors.RegisterPropertyEditor("Boolean", nullptr, {}, PropertyEditorClass<TqlxBooleanProperty>());
  editors.RegisterPropertyEditor("TBrushStyle", nullptr, {}, PropertyEditorClass<TqlxBrushProperty>());
  editors.RegisterPropertyEditor("TqlxFrameStyle", nullptr, {}, PropertyEditorClass<TqlxFrameStyleProperty>());
}
