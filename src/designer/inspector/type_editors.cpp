// Editors of colours, fonts, character sets, modal results, shortcuts,
// cursors, dates and times, and their registration.
#include "designer/inspector/type_editors.h"

#include "designer/inspector/editor_dialogs.h"
#include "designer/inspector/editor_registries.h"
#include "designer/inspector/identifier_tables.h"
#include "platform/forms/shortcuts.h"
#include "platform/graphics/graphics_objects.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/property_metadata.h"

#include <QFontDatabase>
#include <algorithm>

namespace {

// A value the table has no name for is shown as its decimal number, and NumberOfIdent reads both
// forms back.
QString IdentOrNumber(int value, const std::vector<TIdentMapEntry> &map) {
  QString ident;
  return IntToIdent(value, ident, map) ? ident : IntToStr(value);
}

// The reverse of IdentOrNumber: a name from the table is tried first and other text is left to
// StrToInt, so a value without a name can still be typed as a number.
int NumberOfIdent(const QString &text, const std::vector<TIdentMapEntry> &map) {
  int value = 0;
  return IdentToInt(text, value, map) ? value : StrToInt(text);
}

void AddIdentValues(TqlxPropertyEditor &editor, const std::vector<TIdentMapEntry> &map) {
  for (const TIdentMapEntry &entry : map)
    editor.AddValue(QString::fromLatin1(entry.Name));
}

} // namespace

// --- Colours ------------------------------------------------------------------------------

TqlxEditorFlags TqlxColorProperty::GetEditorFlags() const { return efMultiSelect | efValueList | efOwnerDrawn; }

QString TqlxColorProperty::GetValueText() const { return ColorToString(TColor(GetOrdValue())); }

void TqlxColorProperty::SetValueText(const QString &text) { SetOrdValue(StringToColor(text)); }

void TqlxColorProperty::FillValueList() {
  TqlxPropertyEditor::FillValueList();
  for (const TColorName &entry : ColorNames())
    AddValue(QString::fromLatin1(entry.name));
}

// The dialog receives the current colour by reference and changes it in place. Without dialogs, or
// when PickColor returns false, nothing is written.
bool TqlxColorProperty::Edit() {
  IqlxEditorDialogs *dialogs = EditorDialogs();
  TColor color = TColor(GetOrdValue());
  if (!dialogs || !dialogs->PickColor(color))
    return false;
  SetOrdValue(color);
  return true;
}

// A negative index asks for the colour of the value itself, any other for that of a list entry.
// The size is tested before Values is indexed, so an index past the end gives false, as does an
// entry that IdentToColor does not know.
bool TqlxColorProperty::SampleColor(int index, TColor &color) const {
  if (index < 0) {
    color = TColor(GetOrdValue());
    return true;
  }
  return index < Values.size() && IdentToColor(Values[index], color);
}

// --- Fonts --------------------------------------------------------------------------------

TqlxEditorFlags TqlxFontProperty::GetEditorFlags() const { return TqlxClassProperty::GetEditorFlags() | efDialog; }

// The dialog works on a separate copy, so the held fonts stay as they were when it returns false.
// The result goes out with Assign into the font each object already holds, so the objects get the
// same settings without sharing one font.
bool TqlxFontProperty::Edit() {
  IqlxEditorDialogs *dialogs = EditorDialogs();
  auto *current = dynamic_cast<TFont *>(GetObjectValue());
  if (!dialogs || !current)
    return false;
  TFont chosen;
  chosen.Assign(current);
  if (!dialogs->PickFont(chosen))
    return false;
  // The callback refers to the local chosen, so it has to run before Edit returns. The font is
  // looked up anew for each object, and an object that holds none is skipped.
  WriteAll([&chosen](TObject *object, const TPropInfo *prop) {
    if (auto *font = dynamic_cast<TFont *>(prop->GetObject(object)))
      font->Assign(&chosen);
  });
  return true;
}

TqlxEditorFlags TqlxFontNameProperty::GetEditorFlags() const { return efMultiSelect | efValueList | efSortedList; }

void TqlxFontNameProperty::FillValueList() {
  TqlxPropertyEditor::FillValueList();
  QStringList families = QFontDatabase::families();
  // Plain QString order puts the capitals A to Z before the small letters, so Zebra would precede
  // arial; this comparison lists arial first.
  std::sort(families.begin(), families.end(),
            [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
  Values = families;
}

TqlxEditorFlags TqlxFontCharsetProperty::GetEditorFlags() const {
  return efMultiSelect | efValueList | efSortedList;
}

QString TqlxFontCharsetProperty::GetValueText() const { return IdentOrNumber(int(GetOrdValue()), CharsetIdents()); }

void TqlxFontCharsetProperty::SetValueText(const QString &text) { SetOrdValue(NumberOfIdent(text, CharsetIdents())); }

void TqlxFontCharsetProperty::FillValueList() {
  TqlxPropertyEditor::FillValueList();
  AddIdentValues(*this, CharsetIdents());
}

// --- Modal results, shortcuts, cursors ------------------------------------------------------

TqlxEditorFlags TqlxModalResultProperty::GetEditorFlags() const { return efMultiSelect | efValueList; }

QString TqlxModalResultProperty::GetValueText() const {
  return IdentOrNumber(int(GetOrdValue()), ModalResultIdents());
}

// An emptied cell counts as 0; without the substitution the empty text itself would be looked up
// and handed to StrToInt.
void TqlxModalResultProperty::SetValueText(const QString &text) {
  SetOrdValue(NumberOfIdent(text.isEmpty() ? "0" : text, ModalResultIdents()));
}

void TqlxModalResultProperty::FillValueList() {
  TqlxPropertyEditor::FillValueList();
  AddIdentValues(*this, ModalResultIdents());
}

TqlxEditorFlags TqlxShortCutProperty::GetEditorFlags() const { return efMultiSelect | efValueList; }

// Strips the modifier bits and looks at what is left of the low 16: with no key there the text is
// "(None)", even if modifiers are set. Ctrl alone leaves 0 and shows "(None)"; Ctrl with A leaves
// 0x41, and the whole value goes to ShortCutToText.
QString TqlxShortCutProperty::GetValueText() const {
  const auto shortCut = TShortCut(GetOrdValue());
  return (shortCut & 0xFFFF & ~(scShift | scCtrl | scAlt)) == 0 ? "(None)" : ShortCutToText(shortCut);
}

void TqlxShortCutProperty::SetValueText(const QString &text) {
  if (text.isEmpty() || text.compare("(None)", Qt::CaseInsensitive) == 0) {
    SetOrdValue(0);
    return;
  }
  const TShortCut shortCut = TextToShortCut(text);
  // The texts that ask for 0 were dealt with above. Here 0 means that no shortcut was found in the
  // text, and storing it would silently clear the old one.
  if (shortCut == 0)
    ThrowInvalidValue();
  SetOrdValue(shortCut);
}

// Offers "(None)", 52 letter combinations, 48 with function keys, 6 with Ins and Del and 2 with
// Backspace. The list is only a selection: SetValueText also takes other text that TextToShortCut
// can read.
void TqlxShortCutProperty::FillValueList() {
  TqlxPropertyEditor::FillValueList();
  AddValue("(None)");
  const auto add = [this](int key, TShortCut modifiers) { AddValue(ShortCutToText(TShortCut(key | modifiers))); };
  for (const TShortCut modifiers : {scCtrl, TShortCut(scCtrl | scAlt)})
    for (int key = 'A'; key <= 'Z'; ++key)
      add(key, modifiers);
  // Virtual-key codes. The function keys are consecutive, so F1 to F12 are 0x70 to 0x7B.
  constexpr int kF1 = 0x70, kIns = 0x2D, kDel = 0x2E, kBack = 0x08;
  for (const TShortCut modifiers : {TShortCut(0), scCtrl, scShift, TShortCut(scCtrl | scShift)})
    for (int key = kF1; key < kF1 + 12; ++key)
      add(key, modifiers);
  for (const int key : {kIns, kDel})
    for (const TShortCut modifiers : {TShortCut(0), scShift, scCtrl})
      add(key, modifiers);
  add(kBack, scAlt);
  add(kBack, TShortCut(scShift | scAlt));
}

TqlxEditorFlags TqlxCursorProperty::GetEditorFlags() const { return efMultiSelect | efValueList | efSortedList; }

QString TqlxCursorProperty::GetValueText() const { return IdentOrNumber(int(GetOrdValue()), CursorIdents()); }

void TqlxCursorProperty::SetValueText(const QString &text) { SetOrdValue(NumberOfIdent(text, CursorIdents())); }

void TqlxCursorProperty::FillValueList() {
  TqlxPropertyEditor::FillValueList();
  AddIdentValues(*this, CursorIdents());
}

// --- Dates and times ----------------------------------------------------------------------

QString TqlxDateTimeProperty::GetValueText() const {
  // Only an exact 0 gives empty text; a value of 0.5 is formatted like any other.
  const double value = GetFloatValue();
  return value == 0 ? QString() : DateTimeToStr(value);
}

void TqlxDateTimeProperty::SetValueText(const QString &text) {
  SetFloatValue(text.isEmpty() ? 0 : StrToDateTime(text));
}

QString TqlxDateProperty::GetValueText() const {
  const double value = GetFloatValue();
  return value == 0 ? QString() : DateToStr(value);
}

void TqlxDateProperty::SetValueText(const QString &text) { SetFloatValue(text.isEmpty() ? 0 : StrToDate(text)); }

// Midnight is 0 as a time, so it shows as empty text, and emptying the cell sets midnight.
QString TqlxTimeProperty::GetValueText() const {
  const double value = GetFloatValue();
  return value == 0 ? QString() : TimeToStr(value);
}

void TqlxTimeProperty::SetValueText(const QString &text) { SetFloatValue(text.isEmpty() ? 0 : StrToTime(text)); }

// --- Registration -------------------------------------------------------------------------

void RegisterStandardPropertyEditors() {
  TqlxPropertyEditorCollection &editors = PropertyEditorRegistry();
  const TClassInfo *font = &TFont::StaticClassInfo();
  editors.RegisterPropertyEditor("TComponentName", nullptr, "Name", PropertyEditorClass<TqlxNameProperty>());
  editors.RegisterPropertyEditor("TColor", nullptr, {}, PropertyEditorClass<TqlxColorProperty>());
  editors.RegisterPropertyEditor("TFont", nullptr, {}, PropertyEditorClass<TqlxFontProperty>());
  // String and Integer are the types of many unrelated properties, so these two entries are
  // narrowed to TFont and one property name.
  editors.RegisterPropertyEditor("String", font, "Name", PropertyEditorClass<TqlxFontNameProperty>());
  editors.RegisterPropertyEditor("Integer", font, "Charset", PropertyEditorClass<TqlxFontCharsetProperty>());
  editors.RegisterPropertyEditor("TModalResult", nullptr, {}, PropertyEditorClass<TqlxModalResultProperty>());
  editors.RegisterPropertyEditor("TShortCut", nullptr, {}, PropertyEditorClass<TqlxShortCutProperty>());
  editors.RegisterPropertyEditor("TCursor", nullptr, {}, PropertyEditorClass<TqlxCursorProperty>());
  editors.RegisterPropertyEditor("TDateTime", nullptr, {}, PropertyEditorClass<TqlxDateTimeProperty>());
  editors.RegisterPropertyEditor("TDate", nullptr, {}, PropertyEditorClass<TqlxDateProperty>());
  editors.RegisterPropertyEditor("TTime", nullptr, {}, PropertyEditorClass<TqlxTimeProperty>());
}
