// Editors of platform types the inspector shows in their own way: colours,
// fonts and their names and character sets, modal results, shortcuts,
// cursors, dates and times. They are registered by type at start-up.
#pragma once

#include "designer/inspector/kind_editors.h"

// A colour identifier or "$" with eight hexadecimal digits; a swatch beside
// the value and each list entry; Edit opens the colour dialog.
class TqlxColorProperty : public TqlxIntegerProperty {
public:
  static constexpr const char *kClassName = "TqlxColorProperty";
  using TqlxIntegerProperty::TqlxIntegerProperty;
  TqlxEditorFlags GetEditorFlags() const override;
  QString GetValueText() const override;
  void SetValueText(const QString &text) override;
  void FillValueList() override;
  bool Edit() override;
  bool SampleColor(int index, TColor &color) const override;
};

// A held font; Edit opens the font dialog on the first object's font and gives
// the chosen font to every object.
class TqlxFontProperty : public TqlxClassProperty {
public:
  static constexpr const char *kClassName = "TqlxFontProperty";
  using TqlxClassProperty::TqlxClassProperty;
  TqlxEditorFlags GetEditorFlags() const override;
  bool Edit() override;
};

// The screen's font names.
class TqlxFontNameProperty : public TqlxStringProperty {
public:
  static constexpr const char *kClassName = "TqlxFontNameProperty";
  using TqlxStringProperty::TqlxStringProperty;
  TqlxEditorFlags GetEditorFlags() const override;
  void FillValueList() override;
};

class TqlxFontCharsetProperty : public TqlxIntegerProperty {
public:
  static constexpr const char *kClassName = "TqlxFontCharsetProperty";
  using TqlxIntegerProperty::TqlxIntegerProperty;
  TqlxEditorFlags GetEditorFlags() const override;
  QString GetValueText() const override;
  void SetValueText(const QString &text) override;
  void FillValueList() override;
};

class TqlxModalResultProperty : public TqlxIntegerProperty {
public:
  static constexpr const char *kClassName = "TqlxModalResultProperty";
  using TqlxIntegerProperty::TqlxIntegerProperty;
  TqlxEditorFlags GetEditorFlags() const override;
  QString GetValueText() const override;
  void SetValueText(const QString &text) override;
  void FillValueList() override;
};

class TqlxShortCutProperty : public TqlxPropertyEditor {
public:
  static constexpr const char *kClassName = "TqlxShortCutProperty";
  using TqlxPropertyEditor::TqlxPropertyEditor;
  TqlxEditorFlags GetEditorFlags() const override;
  QString GetValueText() const override;
  void SetValueText(const QString &text) override;
  void FillValueList() override;
};

class TqlxCursorProperty : public TqlxIntegerProperty {
public:
  static constexpr const char *kClassName = "TqlxCursorProperty";
  using TqlxIntegerProperty::TqlxIntegerProperty;
  TqlxEditorFlags GetEditorFlags() const override;
  QString GetValueText() const override;
  void SetValueText(const QString &text) override;
  void FillValueList() override;
};

// Dates and times: empty text for 0 and 0 for empty text.
class TqlxDateTimeProperty : public TqlxPropertyEditor {
public:
  static constexpr const char *kClassName = "TqlxDateTimeProperty";
  using TqlxPropertyEditor::TqlxPropertyEditor;
  QString GetValueText() const override;
  void SetValueText(const QString &text) override;
};

class TqlxDateProperty : public TqlxPropertyEditor {
public:
  static constexpr const char *kClassName = "TqlxDateProperty";
  using TqlxPropertyEditor::TqlxPropertyEditor;
  QString GetValueText() const override;
  void SetValueText(const QString &text) override;
};

class TqlxTimeProperty : public TqlxPropertyEditor {
public:
  static constexpr const char *kClassName = "TqlxTimeProperty";
  using TqlxPropertyEditor::TqlxPropertyEditor;
  QString GetValueText() const override;
  void SetValueText(const QString &text) override;
};

// Registers the type editors above (and the component name editor) in the
// property editor registry, in their fixed order.
void RegisterStandardPropertyEditors();
