// The inspector's editors of positions, sizes and paper measures in the
// designer's units (0 centimetres, 1 inches, 2 pixels, 3 characters): positions
// and sizes are kept in pixels at 96 per inch, paper measures in millimetres;
// a character is 9.6 pixels wide and 17 high. A whole value shows without
// decimals, any other with two; typed text takes "," or "." as separator.
#pragma once

#include "designer/inspector/kind_editors.h"

class TqlxLocSizeXProperty : public TqlxFloatProperty {
public:
  static constexpr const char *kClassName = "TqlxLocSizeXProperty";
  using TqlxFloatProperty::TqlxFloatProperty;
  QString GetValueText() const override;
  void SetValueText(const QString &text) override;

protected:
  // Pixels per character.
  virtual double CharRatio() const;
  // A stored value in units, and units typed back into a stored value.
  virtual double ToUnits(int units, double value) const;
  virtual double FromUnits(int units, double value) const;
};

class TqlxLocSizeYProperty : public TqlxLocSizeXProperty {
public:
  static constexpr const char *kClassName = "TqlxLocSizeYProperty";
  using TqlxLocSizeXProperty::TqlxLocSizeXProperty;

protected:
  double CharRatio() const override;
};

// A paper size or margin that leaves no room inside the margins is refused
// with the page dialog's message: such a page shows and prints nothing.
class TqlxPaperXProperty : public TqlxLocSizeXProperty {
public:
  static constexpr const char *kClassName = "TqlxPaperXProperty";
  using TqlxLocSizeXProperty::TqlxLocSizeXProperty;
  void SetValueText(const QString &text) override;

protected:
  double ToUnits(int units, double value) const override;
  double FromUnits(int units, double value) const override;
};

class TqlxPaperYProperty : public TqlxPaperXProperty {
public:
  static constexpr const char *kClassName = "TqlxPaperYProperty";
  using TqlxPaperXProperty::TqlxPaperXProperty;

protected:
  double CharRatio() const override;
};

// A font's size in points. 0 is refused ("Invalid property value"): a font of
// no size has no glyphs to lay out, yet drawing would give it a default one.
class TqlxFontSizeProperty : public TqlxIntegerProperty {
public:
  static constexpr const char *kClassName = "TqlxFontSizeProperty";
  using TqlxIntegerProperty::TqlxIntegerProperty;
  void SetValueText(const QString &text) override;
};

// Registers the designer's own property editors after the standard ones, and
// the properties the inspector hides.
void RegisterDesignerPropertyEditors();
