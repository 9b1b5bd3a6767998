// Style items, style sets and style sheets, and their XML files.
#include "report/objects/styles.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_lists.h"
#include "platform/rtl/string_utils.h"
#include "report/components/class_kinds.h"
#include "report/components/component.h"
#include "report/components/xml_serializer.h"
#include "report/resources/resources.h"
#include "report/xml/xml_document.h"
#include "report/xml/xml_item.h"

namespace {

// Keeps named text styles in sets, and sets in style sheets, and moves both to and from XML.
// Saving hands the root of a new document to WriteXML; loading parses the document, checks the
// root's name and passes "style" elements to ReadXML. A sheet nests the same element that a set
// writes as its own root, so both share the set's reading and writing code. A set that belongs to
// a report finishes reading by bringing the report's text objects into line with its items.
bool IsNamed(const TqlxXMLItem &element, const char *name) {
  return SameText(SystemToWide(element.Name()), QString::fromLatin1(name));
}

// An indented document whose root fill writes.
template <typename F> void WriteDocument(F fill, TStream *stream, const QString &fileName) {
  TqlxXMLDocument document;
  document.SetAutoIndent(true);
  fill(*document.Root());
  // A stream takes precedence; the file name is used only when the stream is null.
  if (stream)
    document.SaveToStream(*stream);
  else
    document.SaveToFile(fileName);
}

} // namespace

// --- TqlxStyleItem ----------------------------------------------------------------

const TClassInfo &TqlxStyleItem::StaticClassInfo() {
  using T = TqlxStyleItem;
  static const TClassInfo info = TClassBuilder<T, TCollectionItem>("TqlxStyleItem")
                                     .Property("Name", &T::Name, &T::SetName)
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .TypeName("TColor")
                                     .Default(clTransparent)
                                     .Property("Font", &T::Font, &T::SetFont)
                                     .Property("Frame", &T::Frame, &T::SetFrame);
  return info;
}

TqlxStyleItem::TqlxStyleItem(TCollection *collection)
    : TCollectionItem(collection), font_(std::make_unique<TFont>()), frame_(std::make_unique<TqlxFrame>()) {
  font_->SetName(QStringLiteral("Arial"));
  font_->SetSize(10);
  font_->SetCharset(DefaultFontCharset);
}

TqlxStyleItem::~TqlxStyleItem() = default;

void TqlxStyleItem::Assign(TPersistent *source) {
  auto *other = dynamic_cast<TqlxStyleItem *>(source);
  if (!other)
    return TCollectionItem::Assign(source);
  // The name goes first and through the setter: if another item of this set has it, the exception
  // leaves the colour, font and frame unchanged.
  SetName(other->name_);
  color_ = other->color_;
  font_->Assign(other->font_.get());
  frame_->Assign(other->frame_.get());
}

void TqlxStyleItem::SetName(const QString &value) {
  if (auto *set = dynamic_cast<TqlxStyles *>(Collection())) {
    TqlxStyleItem *found = set->Find(value);
    // Finding the item itself is allowed, so a name can change its letter case. Find returns null
    // for an empty name, so several items may be unnamed.
    if (found && found != this)
      throw Exception(qlxResources().Get("prDupl"));
  }
  name_ = value;
}

void TqlxStyleItem::CreateUniqueName() {
  auto *set = dynamic_cast<TqlxStyles *>(Collection());
  int n = 1;
  // Takes the first free number: with Style1 and Style3 present the result is Style2. Outside a
  // style set it is Style1.
  while (set && set->Find("Style" + QString::number(n)))
    ++n;
  name_ = "Style" + QString::number(n);
}

// --- TqlxStyles ----------------------------------------------------------------------

const TClassInfo &TqlxStyles::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxStyles, TCollection>("TqlxStyles").Abstract();
  return info;
}

TqlxStyles::TqlxStyles(TqlxComponent *report)
    : TCollection(report, TqlxStyleItem::StaticClassInfo()), report_(report) {}

// The cast relies on the item class that the constructor gives to TCollection.
TqlxStyleItem *TqlxStyles::Add() { return static_cast<TqlxStyleItem *>(TCollection::Add()); }

TqlxStyleItem *TqlxStyles::Items(int index) const {
  return static_cast<TqlxStyleItem *>(TCollection::Items(index));
}

TqlxStyleItem *TqlxStyles::Find(const QString &name) const {
  // An empty name is a text object's "no style": an item left without a name
  // (renamed to nothing, or read from a file without one) must not style them all.
  if (name.isEmpty())
    return nullptr;
  // Letter case is ignored and the first match in item order wins.
  for (int i = 0; i < Count(); ++i)
    if (AnsiSameText(Items(i)->Name(), name))
      return Items(i);
  return nullptr;
}

void TqlxStyles::GetList(TStrings &list) const {
  list.Clear();
  for (int i = 0; i < Count(); ++i)
    list.Add(Items(i)->Name());
}

void TqlxStyles::Apply() {
  if (!report_)
    return;
  // The loop runs over a copy of the list, so a setter that changes the report's objects cannot
  // disturb it.
  for (TqlxComponent *object : std::vector<TqlxComponent *>(report_->AllObjects())) {
    if (!qlx::IsKindOf(object, qlx::TextObjectKind))
      continue;
    // The property is looked up by name, so text objects without a writable string Style are
    // passed over.
    const TPropInfo *style = object->ClassInfo()->FindProperty(QStringLiteral("Style"));
    if (!style || style->Kind() != pkString || style->IsReadOnly())
      continue;
    const QString name = style->GetValue(object).ToString();
    // Writing the same name back runs the object's setter again; a name no longer in the set is
    // replaced by the empty one, meaning no style.
    style->SetValue(object, Variant(Find(name) ? name : QString()));
  }
}

void TqlxStyles::WriteXML(TqlxXMLItem &element) {
  element.SetName("style");
  element.SetTextProp("Name", name_);
  TqlxXMLSerializer serializer;
  for (int i = 0; i < Count(); ++i) {
    TqlxXMLItem *child = element.Add();
    child->SetName("item");
    // The properties travel as the element's text, which ReadXML gives to XMLToProps.
    child->SetText(serializer.PropsToXML(Items(i)));
  }
}

void TqlxStyles::ReadXML(TqlxXMLItem &element, bool oldFormat) {
  // Reading replaces the items and does not merge them.
  Clear();
  TqlxXMLSerializer serializer;
  serializer.SetOldFormat(oldFormat);
  name_ = element.TextProp("Name");
  for (int i = 0; i < element.Count(); ++i) {
    TqlxXMLItem *child = element.Items(i);
    if (IsNamed(*child, "item"))
      serializer.XMLToProps(child->Text(), Add());
  }
  // This has to wait until all items are in, since Apply clears names it cannot find.
  Apply();
}

void TqlxStyles::LoadFromStream(TStream &stream) {
  TqlxXMLDocument document;
  document.LoadFromStream(stream);
  // Parsing comes first, so an exception there leaves the old items in place. A root with another
  // name leaves the set empty, without a call to Apply.
  Clear();
  if (IsNamed(*document.Root(), "style"))
    ReadXML(*document.Root(), document.OldVersion());
}

void TqlxStyles::SaveToStream(TStream &stream) {
  WriteDocument([this](TqlxXMLItem &root) { WriteXML(root); }, &stream, {});
}

void TqlxStyles::LoadFromFile(const QString &fileName) {
  TFileStream stream(fileName, fmOpenRead);
  LoadFromStream(stream);
}

void TqlxStyles::SaveToFile(const QString &fileName) {
  WriteDocument([this](TqlxXMLItem &root) { WriteXML(root); }, nullptr, fileName);
}

// --- TqlxStyleSheet ---------------------------------------------------------------

TqlxStyleSheet::TqlxStyleSheet() = default;
TqlxStyleSheet::~TqlxStyleSheet() = default;

void TqlxStyleSheet::Clear() { sets_.clear(); }

void TqlxStyleSheet::Delete(int index) {
  // Called for its range check alone: it throws before erase can get an invalid position. Erasing
  // destroys the set, and later sets move down by one index.
  Items(index);
  sets_.erase(sets_.begin() + index);
}

// The sheet owns the set. The pointer stays valid while the vector grows, because only the
// unique_ptr moves.
TqlxStyles *TqlxStyleSheet::Add() { return sets_.emplace_back(std::make_unique<TqlxStyles>()).get(); }

TqlxStyles *TqlxStyleSheet::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EListError(QString("List index out of bounds (%1)").arg(index));
  return sets_[std::size_t(index)].get();
}

// Unlike the search for an item, an empty name is not refused here and finds the first unnamed
// set.
TqlxStyles *TqlxStyleSheet::Find(const QString &name) const {
  for (const auto &set : sets_)
    if (AnsiSameText(set->Name(), name))
      return set.get();
  return nullptr;
}

void TqlxStyleSheet::GetList(TStrings &list) const {
  list.Clear();
  for (const auto &set : sets_)
    list.Add(set->Name());
}

void TqlxStyleSheet::LoadFromStream(TStream &stream) {
  TqlxXMLDocument document;
  document.LoadFromStream(stream);
  Clear();
  TqlxXMLItem &root = *document.Root();
  // Another root, even a lone "style" saved by a single set, leaves the sheet empty.
  if (!IsNamed(root, "stylesheet"))
    return;
  for (int i = 0; i < root.Count(); ++i)
    if (IsNamed(*root.Items(i), "style"))
      Add()->ReadXML(*root.Items(i), document.OldVersion());
}

void TqlxStyleSheet::WriteXML(TqlxXMLItem &root) {
  root.SetName("stylesheet");
  // The new child gets its "style" name from the set's own WriteXML.
  for (const auto &set : sets_)
    set->WriteXML(*root.Add());
}

void TqlxStyleSheet::SaveToStream(TStream &stream) {
  WriteDocument([this](TqlxXMLItem &root) { WriteXML(root); }, &stream, {});
}

void TqlxStyleSheet::LoadFromFile(const QString &fileName) {
  TFileStream stream(fileName, fmOpenRead);
  LoadFromStream(stream);
}

void TqlxStyleSheet::SaveToFile(const QString &fileName) {
  WriteDocument([this](TqlxXMLItem &root) { WriteXML(root); }, nullptr, fileName);
}
