// The default editors of the kinds of published property.
#include "designer/inspector/kind_editors.h"

#include "platform/rtl/conversions.h"
#include "platform/rtl/property_metadata.h"
#include "report/components/class_kinds.h"
#include "report/components/component.h"

#include <algorithm>

// Converts property values to the text an inspector row shows and back, with an editor class per
// kind of property. Reading goes through the base class getters, which look at the first selected
// object. Writing parses and checks the text, then hands the value to a base setter or to
// WriteAll, which visits the selected objects, so text that fails to parse or match raises its
// error before an object is touched. Drop-down lists are built in FillValueList, where the base
// version has to run first because it clears Values and fixes whether they are sorted.
double FloatFromText(const QString &text) {
  QString plain = text.trimmed();
  plain.replace(',', '.');
  // A copy of the settings with "." forced in matches the replacement above, so "2,5" and "2.5"
  // both give 2.5 whatever separator the program's settings use.
  TFormatSettings settings = FormatSettings();
  settings.DecimalSeparator = '.';
  double value = 0;
  if (!TryStrToFloat(plain, value, settings))
    throw EConvertError(QString("'%1' is not a valid floating point value").arg(text));
  return value;
}

// --- Integer, float, character, string ---------------------------------------------------

QString TqlxIntegerProperty::GetValueText() const { return IntToStr(GetOrdValue()); }

void TqlxIntegerProperty::SetValueText(const QString &text) { SetOrdValue(StrToInt(text)); }

QString TqlxFloatProperty::GetValueText() const { return FloatToStr(GetFloatValue()); }

void TqlxFloatProperty::SetValueText(const QString &text) { SetFloatValue(FloatFromText(text)); }

// A space or control character could not be seen in the row, so code 32 reads "#32" while code 65
// reads "A".
QString TqlxCharProperty::GetValueText() const {
  const Int64 code = GetOrdValue();
  return code < 33 ? QString("#%1").arg(code) : QString(QChar(char16_t(code)));
}

void TqlxCharProperty::SetValueText(const QString &text) {
  if (text.isEmpty()) {
    SetOrdValue(0);
    return;
  }
  // Tested before the "#" form, so a lone "#" is stored as that character, code 35, and not taken
  // for an unfinished code.
  if (text.size() == 1) {
    SetOrdValue(text.front().unicode());
    return;
  }
  if (!text.startsWith('#') || text.size() > 256)
    ThrowInvalidValue();
  // A code the character type cannot hold would be cut to another character.
  const int highest = GetPropZozo()->TypeName() == "AnsiChar" ? 0xFF : 0xFFFF;
  // "#9" leaves "9" and stores 9; "#300" is refused for an AnsiChar property, whose limit is 255,
  // but accepted for a wider character type.
  int code = 0;
  if (!TryStrToInt(text.mid(1), code) || code < 0 || code > highest)
    ThrowInvalidValue();
  SetOrdValue(code);
}

QString TqlxStringProperty::GetValueText() const { return GetStrValue(); }

void TqlxStringProperty::SetValueText(const QString &text) { SetStrValue(text); }

void TqlxNameProperty::SetValueText(const QString &text) {
  if (text.isEmpty())
    ThrowInvalidValue();
  TqlxStringProperty::SetValueText(text);
}

// --- Enumerations and sets ----------------------------------------------------------------

TqlxEditorFlags TqlxEnumProperty::GetEditorFlags() const { return efMultiSelect | efValueList | efSortedList; }

// An ordinal outside the type has no identifier, so its number is shown instead.
QString TqlxEnumProperty::GetValueText() const {
  const TEnumInfo *type = GetPropZozo()->EnumInfo();
  const Int64 ordinal = GetOrdValue();
  return type->IsValid(ordinal) ? type->NameOf(ordinal) : IntToStr(ordinal);
}

void TqlxEnumProperty::SetValueText(const QString &text) {
  const int ordinal = GetPropZozo()->EnumInfo()->OrdinalOf(text);
  if (ordinal < 0)
    ThrowInvalidValue();
  SetOrdValue(ordinal);
}

void TqlxEnumProperty::FillValueList() {
  TqlxPropertyEditor::FillValueList();
  for (const QString &name : GetPropZozo()->EnumInfo()->Names())
    AddValue(name);
}

bool TqlxEnumProperty::SampleOrdinal(int index, int &ordinal) const {
  if (index < 0) {
    ordinal = int(GetOrdValue());
    return true;
  }
  // The list is sorted by name, so an entry's position is not its ordinal. With b = 0 and a = 1
  // the list reads a, b, and entry 0 has to be looked up by name to get ordinal 1. An index past
  // the end gives -1 and so no sample.
  ordinal = index < Values.size() ? GetPropZozo()->EnumInfo()->OrdinalOf(Values[index]) : -1;
  return ordinal >= 0;
}

TqlxEditorFlags TqlxSetProperty::GetEditorFlags() const { return efMultiSelect | efSubProperties | efReadOnly; }

QString TqlxSetProperty::GetValueText() const {
  const TEnumInfo *elements = GetPropZozo()->EnumInfo();
  // Bits that belong to no element of the type are masked off before the names are listed.
  const std::uint32_t mask = std::uint32_t(GetOrdValue()) & elements->FullMask();
  return elements->SetToString(mask);
}

TqlxEditorFlags TqlxSetElementProperty::GetEditorFlags() const { return efMultiSelect | efValueList | efSortedList; }

QString TqlxSetElementProperty::GetPropName() const { return GetPropZozo()->EnumInfo()->NameOf(ElementIndex); }

QString TqlxSetElementProperty::GetValueText() const {
  // The ordinal is the bit number: in a set value of 5 (binary 101) elements 0 and 2 read True and
  // element 1 reads False. The test against 32 comes first because a 32-bit shift by 32 or more is
  // undefined.
  const bool present = ElementIndex < 32 && (std::uint32_t(GetOrdValue()) >> ElementIndex & 1u);
  return present ? "True" : "False";
}

void TqlxSetElementProperty::SetValueText(const QString &text) {
  const bool add = text.compare("True", Qt::CaseInsensitive) == 0;
  if (!add && text.compare("False", Qt::CaseInsensitive) != 0)
    ThrowInvalidValue();
  if (ElementIndex >= 32)
    return;
  // Each object keeps its other elements: only the one element is asked for.
  const std::uint32_t bit = 1u << ElementIndex;
  // SetOrdValue would give every object the same whole set, so the mask is read and written per
  // object here. Adding element 2 (bit value 4) to objects holding 1 and 2 leaves them with 5 and
  // 6.
  WriteAll([add, bit](TObject *object, const TPropInfo *prop) {
    const auto mask = std::uint32_t(prop->GetOrdValue(object));
    prop->SetOrdValue(object, add ? mask | bit : mask & ~bit);
  });
}

void TqlxSetElementProperty::FillValueList() {
  TqlxPropertyEditor::FillValueList();
  AddValue("False");
  AddValue("True");
}

// --- Objects ------------------------------------------------------------------------------

TqlxEditorFlags TqlxClassProperty::GetEditorFlags() const { return efMultiSelect | efSubProperties | efReadOnly; }

QString TqlxClassProperty::GetValueText() const { return "(" + GetPropZozo()->TypeName() + ")"; }

TqlxEditorFlags TqlxComponentProperty::GetEditorFlags() const {
  return efMultiSelect | efValueList | efSortedList;
}

QString TqlxComponentProperty::GetValueText() const {
  // No reference and a referenced object that is not a TComponent both read as empty text.
  const auto *referenced = dynamic_cast<TComponent *>(GetObjectValue());
  return referenced ? referenced->Name() : QString();
}

void TqlxComponentProperty::SetValueText(const QString &text) {
  if (text.isEmpty()) {
    SetObjectValue(nullptr);
    return;
  }
  // The name is looked up from the owner report, or from the edited object itself when it has
  // none. Without an edited component there is no root, nothing is found and the text is refused.
  TqlxComponent *edited = GetComponent();
  TqlxComponent *root = edited ? edited->OwnerReport() : nullptr;
  if (!root)
    root = edited;
  TqlxComponent *found = root ? root->FindObject(text) : nullptr;
  const TClassInfo *wanted = GetPropZozo()->PropClass();
  // A reference of the wrong class, or one to the object itself (or any of the
  // objects it is written to), would leave the engine a reference it cannot follow.
  if (!found || (wanted && !found->ClassInfo()->InheritsFrom(*wanted)) ||
      std::find(EditedObjects().begin(), EditedObjects().end(), found) != EditedObjects().end())
    ThrowInvalidValue();
  SetObjectValue(found);
}

void TqlxComponentProperty::FillValueList() {
  TqlxPropertyEditor::FillValueList();
  TqlxComponent *edited = GetComponent();
  if (!edited)
    return;
  // An object of kind TqlxReportComponent that lies on a page offers that page's objects;
  // otherwise the search covers what AllObjects returns for the edited object itself.
  TqlxComponent *scope = edited;
  if (qlx::IsKindOf(edited, u"TqlxReportComponent") && edited->Page())
    scope = edited->Page();
  const TClassInfo *wanted = GetPropZozo()->PropClass();
  for (TqlxComponent *candidate : scope->AllObjects())
    if (candidate != edited && (!wanted || candidate->ClassInfo()->InheritsFrom(*wanted)))
      AddValue(candidate->Name());
}
