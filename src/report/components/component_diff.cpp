// The difference writers of report objects: the attribute texts with which the
// prepared-page store records printed objects.
#include "report/components/component.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "report/components/class_kinds.h"
#include "report/components/model_floats.h"
#include "report/components/xml_serializer.h"
#include "report/xml/xml_code_page_text.h"

namespace {

// The value goes in as it stands, so the caller must pass text already escaped for XML. With
// prefix " ", key "l" and value "10" the text grows by a blank and l="10".
void Append(AnsiString &text, const AnsiString &prefix, const char *key, const AnsiString &value) {
  text += prefix;
  text += key;
  text += "=\"";
  text += value;
  text += '"';
}

AnsiString FloatText(double value) { return FloatToSystemStr(value); }
AnsiString FlagText(bool value) { return value ? "1" : "0"; }

// Reads AutoWidth through the class metadata instead of a cast to a text class. A text class
// without that property, or with one that isn't Boolean, counts as not auto-wide.
bool AutoWidthText(const TqlxComponent &object) {
  if (!qlx::IsKindOf(&object, qlx::TextObjectKind))
    return false;
  const TPropInfo *autoWidth = object.ClassInfo()->FindProperty("AutoWidth");
  return autoWidth && autoWidth->Kind() == pkBoolean && autoWidth->GetOrdValue(&object) != 0;
}

} // namespace

AnsiString TqlxComponent::WriteFullDiff(TqlxComponent *reference) {
  TqlxXMLSerializer serializer;
  serializer.SetOwner(OwnerReport());
  // The attributes of the object's tag without the blank before the first.
  AnsiString text = serializer.PropsToXML(this);
  if (!text.empty())
    text.erase(0, 1);
  // WriteCommonDiff uses its reference without a null test, so a missing reference has to be
  // stopped here; the result is then the object's own attributes alone.
  if (reference) {
    text += ' ';
    text += WriteCommonDiff(reference);
  }
  return text;
}

// Compares with a reference that must not be null and writes a pair only where the two differ.
// Each pair starts with a blank, so the result can be joined straight to a tag, and equal objects
// other than bands give an empty text.
AnsiString TqlxComponent::WriteCommonDiff(TqlxComponent *reference) {
  AnsiString text;
  if (FloatDiffers(Left(), reference->Left()))
    Append(text, " ", "l", FloatText(Left()));
  // A band writes its top even when it equals the reference's; other objects only when it differs
  // by more than the tolerance.
  if (qlx::IsKindOf(this, qlx::BandKind) || FloatDiffers(Top(), reference->Top()))
    Append(text, " ", "t", FloatText(Top()));
  // A differing width is left out for a text object that sizes its own width.
  if (FloatDiffers(Width(), reference->Width()) && !AutoWidthText(*this))
    Append(text, " ", "w", FloatText(Width()));
  if (FloatDiffers(Height(), reference->Height()))
    Append(text, " ", "h", FloatText(Height()));
  if (Visible() != reference->Visible())
    Append(text, " ", "Visible", FlagText(Visible()));
  // The font is compared only when the object has one of its own. Whether it follows its parent is
  // a separate pair below, written only on a change.
  if (!ParentFont())
    text += WriteFontDiff(*Font(), *reference->Font(), " ");
  if (ParentFont() != reference->ParentFont())
    Append(text, " ", "ParentFont", FlagText(ParentFont()));
  if (Tag() != reference->Tag())
    Append(text, " ", "Tag", WideToSystem(IntToStr(Tag())));
  return text;
}

// The prefix stands before every attribute name and must bring the separating blank itself, as the
// " " from WriteCommonDiff does. Only the name needs escaping, since the other values are written
// as numbers.
AnsiString TqlxComponent::WriteFontDiff(const TFont &font, const TFont &referenceFont, const AnsiString &prefix) {
  AnsiString text;
  if (font.Name() != referenceFont.Name())
    Append(text, prefix, "Font.Name", XMLEscapeSystemText(font.Name()));
  if (font.Size() != referenceFont.Size())
    Append(text, prefix, "Font.Size", WideToSystem(IntToStr(font.Size())));
  if (font.Color() != referenceFont.Color())
    Append(text, prefix, "Font.Color", WideToSystem(IntToStr(font.Color())));
  // The style set is written as one number, its bit mask.
  if (font.Style() != referenceFont.Style())
    Append(text, prefix, "Font.Style", WideToSystem(IntToStr(font.Style().Mask())));
  if (font.Charset() != referenceFont.Charset())
    Append(text, prefix, "Font.Charset", WideToSystem(IntToStr(font.Charset())));
  return text;
}
