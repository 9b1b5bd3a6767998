// Values picked from the machine's or the report's lists: the printer of the
// print options, a paper of the current printer, and a style of the report.
#pragma once

#include "designer/inspector/kind_editors.h"

// "Default" (stored as that word in any language: the report then prints on
// the current printer) and the installed printers' names. One object at a time.
class TqlxPrinterProperty : public TqlxStringProperty {
public:
  static constexpr const char *kClassName = "TqlxPrinterProperty";
  using TqlxStringProperty::TqlxStringProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efValueList; }
  QString GetValueText() const override;
  void SetValueText(const QString &text) override;
  void FillValueList() override;
};

// A paper number shown by its name among the current printer's papers (a
// number the printer lacks shows as the number); a name not listed is refused.
class TqlxPaperProperty : public TqlxIntegerProperty {
public:
  static constexpr const char *kClassName = "TqlxPaperProperty";
  using TqlxIntegerProperty::TqlxIntegerProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efValueList; }
  QString GetValueText() const override;
  void SetValueText(const QString &text) override;
  void FillValueList() override;

protected:
  void AddPaperNames();
};

// The print options' sheet: a paper as above, or 0, the sheet left to the
// printer, shown and chosen as the print dialog's first entry ("Default").
class TqlxSheetProperty : public TqlxPaperProperty {
public:
  static constexpr const char *kClassName = "TqlxSheetProperty";
  using TqlxPaperProperty::TqlxPaperProperty;
  QString GetValueText() const override;
  void SetValueText(const QString &text) override;
  void FillValueList() override;
};

// The names of the designed report's styles.
class TqlxStyleProperty : public TqlxStringProperty {
public:
  static constexpr const char *kClassName = "TqlxStyleProperty";
  using TqlxStringProperty::TqlxStringProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efValueList | efMultiSelect; }
  void FillValueList() override;
};
