/*
 * Turns stored printer names, paper numbers and style names into pick lists and back. The paper
 * editors read the current printer's papers afresh on each call, so captions and accepted names
 * follow a change of printer. TqlxSheetProperty handles the value 0 itself and leaves other values
 * to TqlxPaperProperty.
 */
#include "designer/inspector/choice_editors.h"

#include "engine/dialogs/paper_choices.h"
#include "platform/rtl/string_lists.h"
#include "report/data/report_options.h"
#include "report/document/custom_designer.h"
#include "report/document/report.h"
#include "report/objects/printers.h"
#include "report/objects/styles.h"
#include "report/resources/resources.h"

namespace {

QString DefaultPrinterText() { return qlxResources().Get("prDefault"); }
QString DefaultSheetText() { return qlxResources().Get("pgDefault"); }

TqlxPaperChoices CurrentPrinterPapers() {
  const TqlxCustomPrinter *printer = SharedPrinters().Current();
  // With no current printer the list is empty: GetValueText then shows the bare number and
  // SetValueText refuses every paper name.
  return printer ? PrinterPaperChoices(*printer) : TqlxPaperChoices{};
}

} // namespace

QString TqlxPrinterProperty::GetValueText() const {
  const QString value = GetStrValue();
  return value == kDefaultPrinterName ? DefaultPrinterText() : value;
}

void TqlxPrinterProperty::SetValueText(const QString &text) {
  // The translated caption and the stored word are both accepted in any letter case. GetValueText
  // compares exactly, so the constant's own spelling has to be stored.
  const bool isDefault = text.compare(DefaultPrinterText(), Qt::CaseInsensitive) == 0 ||
                         text.compare(kDefaultPrinterName, Qt::CaseInsensitive) == 0;
  SetStrValue(isDefault ? QString(kDefaultPrinterName) : text);
}

void TqlxPrinterProperty::FillValueList() {
  TqlxStringProperty::FillValueList();
  AddValue(DefaultPrinterText());
  const TStringList &names = *SharedPrinters().PrinterNames();
  for (int i = 0; i < names.Count(); ++i)
    AddValue(names.Strings(i));
}

QString TqlxPaperProperty::GetValueText() const {
  const TqlxPaperChoices papers = CurrentPrinterPapers();
  const int number = int(GetOrdValue());
  const int index = IndexOfPaperChoice(papers, number);
  return index >= 0 ? papers[size_t(index)].name : QString::number(number);
}

void TqlxPaperProperty::SetValueText(const QString &text) {
  // The first paper whose name matches wins, ignoring letter case and blanks around the typed
  // text.
  for (const TqlxPaperChoice &paper : CurrentPrinterPapers())
    if (paper.name.compare(text.trimmed(), Qt::CaseInsensitive) == 0) {
      SetOrdValue(paper.number);
      return;
    }
  ThrowInvalidValue();
}

void TqlxPaperProperty::FillValueList() {
  TqlxIntegerProperty::FillValueList();
  AddPaperNames();
}

void TqlxPaperProperty::AddPaperNames() {
  for (const TqlxPaperChoice &paper : CurrentPrinterPapers())
    AddValue(paper.name);
}

QString TqlxSheetProperty::GetValueText() const {
  return GetOrdValue() == 0 ? DefaultSheetText() : TqlxPaperProperty::GetValueText();
}

void TqlxSheetProperty::SetValueText(const QString &text) {
  // Tested before the papers, since the inherited setter knows only the printer's names and would
  // refuse this caption.
  if (text.trimmed().compare(DefaultSheetText(), Qt::CaseInsensitive) == 0)
    SetOrdValue(0);
  else
    TqlxPaperProperty::SetValueText(text);
}

void TqlxSheetProperty::FillValueList() {
  // Calls the integer base and not TqlxPaperProperty, which would add the papers ahead of the
  // default entry.
  TqlxIntegerProperty::FillValueList();
  AddValue(DefaultSheetText());
  AddPaperNames();
}

void TqlxStyleProperty::FillValueList() {
  TqlxStringProperty::FillValueList();
  // Styles come from the designer's report alone; without one the list keeps just what the base
  // put there.
  if (!Designer() || !Designer()->Report())
    return;
  TStringList names;
  Designer()->Report()->Styles().GetList(names);
  for (int i = 0; i < names.Count(); ++i)
    AddValue(names.Strings(i));
}
