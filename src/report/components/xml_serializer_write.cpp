// TqlxXMLSerializer, writing: attribute texts of objects against their ancestor
// or their defaults, and whole object trees as template documents.
#include "report/components/xml_serializer.h"

#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_utils.h"
#include "report/components/component.h"
#include "report/components/component_paths.h"
#include "report/streams/stream_hex.h"
#include "report/text/list_sub_objects.h"
#include "report/text/wide_strings.h"
#include "report/xml/xml_code_page_text.h"
#include "report/xml/xml_document.h"
#include "report/xml/xml_escape.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Sub-objects nest this deep at most; deeper ones are not written (a sub-object
// that leads back to its holder would otherwise never end).
constexpr int MaxSubObjectDepth = 16;

AnsiString Bytes(const QString &text) { return WideToSystem(text); }

// Marks a report object IsWriting for the time it is written.
class TWritingMark {
public:
  explicit TWritingMark(TPersistent *object) : object_(AsReportObject(object)) {
    if (object_) {
      saved_ = object_->IsWriting();
      object_->SetIsWriting(true);
    }
  }
  ~TWritingMark() {
    if (object_)
      object_->SetIsWriting(saved_);
  }
  TWritingMark(const TWritingMark &) = delete;
  TWritingMark &operator=(const TWritingMark &) = delete;

private:
  TqlxComponent *object_;
  bool saved_ = false;
};

// The object as a component, asked of its metadata before the C++ type
// information (a band's data set is written with every row it prints).
TComponent *AsComponent(TPersistent *object) {
  if (object && object->ClassInfo() && object->ClassInfo()->InheritsFrom(TComponent::StaticClassInfo()))
    return static_cast<TComponent *>(object);
  return dynamic_cast<TComponent *>(object);
}

// The ancestor's property of the same name and kind; nullptr when it has none.
const TPropInfo *AncestorProperty(TPersistent *ancestor, const TPropInfo &prop) {
  if (!ancestor || !ancestor->ClassInfo())
    return nullptr;
  const TPropInfo *found = ancestor->ClassInfo()->FindProperty(prop.Name());
  return found && found->Kind() == prop.Kind() && found->EnumInfo() == prop.EnumInfo() ? found : nullptr;
}

// The lines joined by CR LF, without a final line break.
QString ListText(const TStrings &list) { return StoredLinesText(list.Text()); }


// The text of a variant value; none for arrays and objects, which have no text.
std::optional<QString> VariantText(const Variant &value) {
  if (value.IsEmpty() || value.IsNull())
    return QString();
  try {
    return value.ToString();
  } catch (const EVariantError &) {
    return std::nullopt;
  }
}

bool SameVariant(const Variant &a, const Variant &b) {
  try {
    return a.VarType() == b.VarType() && a == b;
  } catch (const EVariantError &) {
    return false;
  }
}

void AppendAttribute(AnsiString &text, const AnsiString &prefix, const QString &name, const AnsiString &value) {
  text += ' ';
  text += prefix;
  // Property names are identifiers, ASCII but in exotic cases: those are the
  // same bytes in every code page and need no conversion.
  const bool ascii = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
  if (ascii)
    for (QChar c : name)
      text += char(c.unicode());
  else
    text += Bytes(name);
  text += "=\"";
  text += value;
  text += '"';
}

// The same for a property, whose name's bytes its metadata keeps.
void AppendAttribute(AnsiString &text, const AnsiString &prefix, const TPropInfo &prop, const AnsiString &value) {
  if (prop.AsciiName().empty()) {
    AppendAttribute(text, prefix, prop.Name(), value);
    return;
  }
  text += ' ';
  text += prefix;
  text += prop.AsciiName();
  text += "=\"";
  text += value;
  text += '"';
}

} // namespace

AnsiString TqlxXMLSerializer::PropsToXML(TPersistent *object, const AnsiString &prefix, TPersistent *ancestor) {
  AnsiString text;
  // Room for the attributes of a typical object, written a character at a time.
  text.reserve(256);
  WriteProperties(text, object, prefix, ancestor, 0);
  return text;
}

void TqlxXMLSerializer::WriteProperties(AnsiString &text, TPersistent *object, const AnsiString &prefix,
                                        TPersistent *ancestor, int depth) {
  if (!object || !object->ClassInfo())
    return;
  TWritingMark objectMark(object);
  if (!ancestor && getAncestor_)
    if (auto *component = dynamic_cast<TComponent *>(object))
      ancestor = getAncestor_(component->Name());
  TWritingMark ancestorMark(ancestor);
  for (const TPropInfo *prop : object->ClassInfo()->Properties())
    WriteProperty(text, object, *prop, prefix, ancestor, depth);
  WriteTextObjectText(text, object, prefix, ancestor);
  WritePropData(text, object, prefix, ancestor);
}

void TqlxXMLSerializer::WriteProperty(AnsiString &text, TPersistent *object, const TPropInfo &prop,
                                      const AnsiString &prefix, TPersistent *ancestor, int depth) {
  if (!prop.IsStored(object) || (prop.IsReadOnly() && prop.Kind() != pkObject))
    return;
  const TPropInfo *ancestorProp = AncestorProperty(ancestor, prop);
  if (!ancestorProp)
    ancestor = nullptr;
  // Both properties come from the metadata of their objects' own classes.
  switch (prop.Kind()) {
  case pkInteger:
  case pkChar:
  case pkBoolean:
  case pkEnumeration:
  case pkSet: {
    const Int64 value = prop.GetOrdValueUnchecked(*object);
    const bool differs = ancestor ? value != ancestorProp->GetOrdValueUnchecked(*ancestor)
                                  : !(prop.HasDefault() && value == prop.DefaultOrd());
    if (!(differs || writeAll_))
      return;
    const bool named = prop.Kind() == pkBoolean || prop.Kind() == pkEnumeration;
    AppendAttribute(text, prefix, prop, Bytes(named ? prop.EnumInfo()->NameOf(value) : IntToStr(value)));
    return;
  }
  case pkFloat: {
    const double value = prop.GetFloatValueUnchecked(*object);
    if (ancestor && !writeAll_ && std::fabs(value - ancestorProp->GetFloatValueUnchecked(*ancestor)) < 0.000001)
      return;
    AppendAttribute(text, prefix, prop, FloatToSystemStr(value));
    return;
  }
  case pkString:
  case pkEvent: {
    // An empty value is written when it clears what the ancestor or a new
    // object holds, so that the clearing survives a save, and when everything
    // is written.
    const QString value = prop.GetStringValueUnchecked(*object);
    const bool differs =
        ancestor ? value != ancestorProp->GetStringValueUnchecked(*ancestor) : !value.isEmpty() || prop.StreamsEmpty();
    if (differs || writeAll_)
      AppendAttribute(text, prefix, prop, XMLEscapeSystemText(value));
    return;
  }
  case pkVariant: {
    const Variant value = prop.GetValue(object);
    if (ancestor && !writeAll_ && SameVariant(value, ancestorProp->GetValue(ancestor)))
      return;
    if (std::optional<QString> shown = VariantText(value))
      AppendAttribute(text, prefix, prop, XMLEscapeSystemText(*shown));
    return;
  }
  case pkReference: {
    TComponent *value = AsComponent(prop.GetObjectUnchecked(*object));
    TComponent *ancestorValue = ancestor ? AsComponent(ancestorProp->GetObjectUnchecked(*ancestor)) : nullptr;
    bool differs = value != nullptr;
    if (ancestor)
      differs = (value || ancestorValue) &&
                (!value || !ancestorValue || !SameText(value->Name(), ancestorValue->Name()));
    if (!differs && !(writeAll_ && value))
      return;
    if (!value) {
      AppendAttribute(text, prefix, prop, "nil");
      return;
    }
    const QString name = GetComponentFullName(owner_, value);
    if (!name.isEmpty())
      AppendAttribute(text, prefix, prop, XMLEscapeSystemText(name));
    return;
  }
  case pkObject: {
    TPersistent *sub = prop.GetObjectUnchecked(*object);
    TPersistent *ancestorSub = ancestor ? ancestorProp->GetObjectUnchecked(*ancestor) : nullptr;
    if (!sub || qlx::AsWideStrings(sub))
      return;
    if (TStrings *list = qlx::AsStringList(sub)) {
      const QString value = ListText(*list);
      TStrings *ancestorList = qlx::AsStringList(ancestorSub);
      if (ancestorList && !writeAll_ && ListText(*ancestorList) == value)
        return;
      AppendAttribute(text, prefix, prop.Name() + ".Text", XMLEscapeSystemText(value));
      return;
    }
    if (depth < MaxSubObjectDepth)
      WriteProperties(text, sub, prefix + Bytes(prop.Name()) + ".", ancestorSub, depth + 1);
    return;
  }
  case pkInt64: // 64-bit integers are not part of the template format
    return;
  }
}

void TqlxXMLSerializer::WriteTextObjectText(AnsiString &text, TPersistent *object, const AnsiString &prefix,
                                            TPersistent *ancestor) {
  TqlxWideStrings *lines = TextObjectLinesOf(object);
  if (!lines)
    return;
  const QString value = lines->StoredText();
  TqlxWideStrings *ancestorLines = TextObjectLinesOf(ancestor);
  if (ancestorLines && !writeAll_ && ancestorLines->StoredText() == value)
    return;
  AppendAttribute(text, prefix, "Text", XMLEscape(value.toUtf8().toStdString()));
}

AnsiString TqlxXMLSerializer::DefinedPropertyBytes(TPersistent *object) {
  TMemoryStream data;
  TWriter writer(data);
  writer.SetRoot(owner_);
  writer.WriteDefinedProperties(object);
  return data.TakeBytes();
}

void TqlxXMLSerializer::WritePropData(AnsiString &text, TPersistent *object, const AnsiString &prefix,
                                      TPersistent *ancestor) {
  const AnsiString bytes = DefinedPropertyBytes(object);
  if (bytes.empty())
    return;
  // The bytes themselves are compared: equal checksums would not prove equal data.
  if (ancestor && !writeAll_ && DefinedPropertyBytes(ancestor) == bytes)
    return;
  TMemoryStream data(bytes);
  AppendAttribute(text, prefix, "PropData", StreamToHex(data));
}

void TqlxXMLSerializer::WriteRoot(TqlxComponent *object, bool saveChildren, TqlxXMLItem *element,
                                  bool plainAncestors) {
  if (!owner_)
    owner_ = object;
  std::unique_ptr<TqlxXMLDocument> document;
  if (!element) {
    if (!stream_)
      throw EInvalidOperation("The serializer has no stream to write the document to");
    document = std::make_unique<TqlxXMLDocument>();
    document->SetAutoIndent(true);
    element = document->Root();
  }
  struct Pending {
    TqlxComponent *object;
    TqlxXMLItem *element;
  };
  std::vector<Pending> pending{{object, element}};
  while (!pending.empty()) {
    const Pending current = pending.back();
    pending.pop_back();
    TqlxComponent *written = current.object;
    current.element->SetName(written->IsAncestor() && !plainAncestors ? AnsiString("inherited")
                                                                       : Bytes(written->ClassName()));
    AnsiString text = PropsToXML(written);
    if (written != object)
      text = "Name=\"" + Bytes(written->Name()) + "\"" + text;
    current.element->SetText(std::move(text));
    if (!saveChildren)
      continue;
    const std::vector<TqlxComponent *> &children = written->Objects();
    std::vector<Pending> next;
    for (TqlxComponent *child : children)
      next.push_back({child, current.element->Add()});
    pending.insert(pending.end(), next.rbegin(), next.rend());
  }
  if (document)
    document->SaveToStream(*stream_);
}

AnsiString TqlxXMLSerializer::ComponentToStr(TPersistent *object) {
  return Bytes(object->ClassName()) + PropsToXML(object);
}

void TqlxXMLSerializer::WriteObjectTag(TPersistent *object) {
  if (!stream_)
    throw EInvalidOperation("The serializer has no stream to write the object tag to");
  stream_->WriteString("<" + ComponentToStr(object) + "/>");
}
