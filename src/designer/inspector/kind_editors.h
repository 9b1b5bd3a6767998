// The editors the property list gives each kind of published property by
// default: integers, floats, characters, strings, enumerations, sets and their
// elements, held objects and component references, and the component name.
#pragma once

#include "designer/inspector/property_editor.h"

class TqlxIntegerProperty : public TqlxPropertyEditor {
public:
  static constexpr const char *kClassName = "TqlxIntegerProperty";
  using TqlxPropertyEditor::TqlxPropertyEditor;
  QString GetValueText() const override;
  // Decimal or "$" hexadecimal text.
  void SetValueText(const QString &text) override;
};

class TqlxFloatProperty : public TqlxPropertyEditor {
public:
  static constexpr const char *kClassName = "TqlxFloatProperty";
  using TqlxPropertyEditor::TqlxPropertyEditor;
  QString GetValueText() const override;
  // "," and "." are both decimal separators.
  void SetValueText(const QString &text) override;
};

class TqlxCharProperty : public TqlxPropertyEditor {
public:
  static constexpr const char *kClassName = "TqlxCharProperty";
  using TqlxPropertyEditor::TqlxPropertyEditor;
  // Codes below 33 as "#9", others as the character.
  QString GetValueText() const override;
  // Empty: 0; one character: its code; "#" and a code within the character type.
  void SetValueText(const QString &text) override;
};

class TqlxStringProperty : public TqlxPropertyEditor {
public:
  static constexpr const char *kClassName = "TqlxStringProperty";
  using TqlxPropertyEditor::TqlxPropertyEditor;
  QString GetValueText() const override;
  void SetValueText(const QString &text) override;
};

class TqlxEnumProperty : public TqlxPropertyEditor {
public:
  static constexpr const char *kClassName = "TqlxEnumProperty";
  using TqlxPropertyEditor::TqlxPropertyEditor;
  TqlxEditorFlags GetEditorFlags() const override;
  QString GetValueText() const override;
  // An identifier of the type, in any case.
  void SetValueText(const QString &text) override;
  void FillValueList() override;
  // The ordinal of the value, or of the identifier of list entry index.
  bool SampleOrdinal(int index, int &ordinal) const override;
};

class TqlxSetProperty : public TqlxPropertyEditor {
public:
  static constexpr const char *kClassName = "TqlxSetProperty";
  using TqlxPropertyEditor::TqlxPropertyEditor;
  TqlxEditorFlags GetEditorFlags() const override;
  // "[a,c]".
  QString GetValueText() const override;
};

// One element of a set property: True when the set holds it.
class TqlxSetElementProperty : public TqlxPropertyEditor {
public:
  static constexpr const char *kClassName = "TqlxSetElementProperty";
  using TqlxPropertyEditor::TqlxPropertyEditor;
  TqlxEditorFlags GetEditorFlags() const override;
  QString GetPropName() const override;
  QString GetValueText() const override;
  // "True" adds and "False" removes the element from the first object's set,
  // which is then written to every object.
  void SetValueText(const QString &text) override;
  void FillValueList() override;

  int ElementIndex = 0;
};

// A held object (a font, a frame): its type name in parentheses; the property
// list expands it into the object's own properties.
class TqlxClassProperty : public TqlxPropertyEditor {
public:
  static constexpr const char *kClassName = "TqlxClassProperty";
  using TqlxPropertyEditor::TqlxPropertyEditor;
  TqlxEditorFlags GetEditorFlags() const override;
  QString GetValueText() const override;
};

// A reference to another report object, by name.
class TqlxComponentProperty : public TqlxPropertyEditor {
public:
  static constexpr const char *kClassName = "TqlxComponentProperty";
  using TqlxPropertyEditor::TqlxPropertyEditor;
  TqlxEditorFlags GetEditorFlags() const override;
  QString GetValueText() const override;
  // Empty: none. Otherwise an object of the edited object's report that is of
  // the property's class and is not the edited object itself.
  void SetValueText(const QString &text) override;
  // The names of the candidates on the edited object's page (the object's own
  // descendants for an object that is not printable), sorted.
  void FillValueList() override;
};

// The component's Name: offered only while one object is selected.
class TqlxNameProperty : public TqlxStringProperty {
public:
  static constexpr const char *kClassName = "TqlxNameProperty";
  using TqlxStringProperty::TqlxStringProperty;
  TqlxEditorFlags GetEditorFlags() const override { return 0; }
  // An object without a name could not be found again by the objects,
  // script and saved references that name it: an empty name is refused.
  void SetValueText(const QString &text) override;
};

// "," and "." both taken as the decimal separator, surrounding blanks ignored;
// EConvertError "'<text>' is not a valid floating point value" otherwise.
double FloatFromText(const QString &text);
