// Report variables: the variable item, the categorised list with its file, and
// the array form.
#include "report/data/variables.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_lists.h"
#include "platform/rtl/string_utils.h"
#include "report/components/xml_serializer.h"
#include "report/xml/ansi_case.h"
#include "report/xml/xml_document.h"

#include <memory>

namespace {

// Counted after the leading blank, so a header's name can hold 256 characters before
// ListCategories cuts it.
constexpr int MaxCategoryNameLength = 255;

// Decides whether a variable's Value is stored: Null and Empty both count as unset.
bool IsSet(const Variant &value) { return !value.IsNull() && !value.IsEmpty(); }

// The text a key of an array stands for; Null and Empty give "".
QString KeyText(const Variant &key) { return VarToStr(key); }

// Shared by both list classes. The cast relies on their constructors passing TqlxVariable's class
// info to TCollection. The scan is linear, so each lookup by name costs time in proportion to the
// list.
int IndexOfName(const TCollection &items, const QString &name) {
  for (int i = 0; i < items.Count(); ++i)
    if (AnsiSameText(static_cast<TqlxVariable *>(items.Items(i))->Name(), name))
      return i;
  return -1;
}

// The slot is built on first use and starts out null; CreateGlobalVariables fills it.
std::unique_ptr<TqlxVariables> &GlobalVariablesSlot() {
  static std::unique_ptr<TqlxVariables> variables;
  return variables;
}

} // namespace

// --- TqlxVariable -------------------------------------------------------------------

const TClassInfo &TqlxVariable::StaticClassInfo() {
  using T = TqlxVariable;
  // An unset Value is left out when stored; reading such an item back leaves the Null its
  // constructor gave it.
  static const TClassInfo info = TClassBuilder<T, TCollectionItem>("TqlxVariable")
                                     .Property("Name", &T::Name, &T::SetName)
                                     .Property("Value", &T::Value, &T::SetValue)
                                     .Stored([](const T &variable) { return IsSet(variable.Value()); });
  return info;
}

TqlxVariable::TqlxVariable(TCollection *collection) : TCollectionItem(collection), value_(Variant::Null()) {}

// The name is copied without a check for duplicates, so assigning within one list can leave two
// items of the same name, and lookups then find only the first. Other source types are left to the
// base class.
void TqlxVariable::Assign(TPersistent *source) {
  if (auto *variable = dynamic_cast<TqlxVariable *>(source)) {
    name_ = variable->name_;
    value_ = variable->value_;
    return;
  }
  TCollectionItem::Assign(source);
}

// --- TqlxVariables ------------------------------------------------------------------

const TClassInfo &TqlxVariables::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxVariables, TCollection>("TqlxVariables");
  return info;
}

TqlxVariables::TqlxVariables(TPersistent *owner) : TCollection(owner, TqlxVariable::StaticClassInfo()) {}

int TqlxVariables::IndexOf(const QString &name) const { return IndexOfName(*this, name); }

// A missing item and an item holding Null give the same answer; IndexOf tells them apart.
Variant TqlxVariables::Variables(const QString &name) const {
  const int i = IndexOf(name);
  return i < 0 ? Variant::Null() : Items(i)->Value();
}

// An existing item keeps its spelling: setting TOTAL when Total exists changes only the value. A
// new item goes to the end of the list and so falls into the last category, if there is one.
void TqlxVariables::SetVariables(const QString &name, const Variant &value) {
  int i = IndexOf(name);
  TqlxVariable *variable = i < 0 ? Add() : Items(i);
  if (i < 0)
    variable->SetName(name);
  variable->SetValue(value);
}

// Strips exactly one blank before comparing, so the header " Sales" answers to "Sales". Plain
// variables of the same name are passed over.
int TqlxVariables::IndexOfCategory(const QString &category) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->IsCategoryHeader() && AnsiSameText(Items(i)->Name().mid(1), category))
      return i;
  return -1;
}

// For the items " A", x, y, " B", the header at 0 ends at 3 and the header at 3 ends at 4, the
// list's count. An empty category ends at header + 1.
int TqlxVariables::CategoryEnd(int header) const {
  int i = header + 1;
  while (i < Count() && !Items(i)->IsCategoryHeader())
    ++i;
  return i;
}

void TqlxVariables::ListCategories(TStrings &list, bool clearFirst) const {
  if (clearFirst)
    list.Clear();
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->IsCategoryHeader())
      list.Add(Items(i)->Name().mid(1, MaxCategoryNameLength));
}

// For the items x, " A", y, an empty category gives x and "A" gives y. The list is cleared before
// the lookup, so an unknown category leaves it empty, not unchanged.
void TqlxVariables::ListVariablesOf(const QString &category, TStrings &list) const {
  list.Clear();
  int first = 0;
  if (!category.isEmpty()) {
    const int header = IndexOfCategory(category);
    if (header < 0)
      return;
    first = header + 1;
  }
  for (int i = first; i < Count() && !Items(i)->IsCategoryHeader(); ++i)
    list.Add(Items(i)->Name());
}

void TqlxVariables::RemoveCategory(const QString &category) {
  const int header = IndexOfCategory(category);
  if (header < 0)
    return;
  BeginUpdate();
  // Runs backwards so that each deletion leaves the lower positions valid: a header at 2 whose
  // category ends at 5 deletes 4, 3, then 2. The header goes last.
  for (int i = CategoryEnd(header) - 1; i >= header; --i)
    Delete(i);
  EndUpdate();
}

void TqlxVariables::RemoveVariable(const QString &name) {
  const int i = IndexOf(name);
  if (i >= 0)
    Delete(i);
}

void TqlxVariables::PutVariable(const QString &category, const QString &name, const Variant &value) {
  const int header = IndexOfCategory(category);
  if (header < 0)
    return;
  const int end = CategoryEnd(header);
  // The search covers the whole list, so a variable found under another category is updated there
  // and not moved.
  int i = IndexOf(name);
  if (i < 0) {
    // Inserting at end pushes the next header down and keeps the new item in this category: with "
    // A", x, " B" it lands at 2, between x and " B".
    TqlxVariable *variable = end == Count() ? Add() : Insert(end);
    variable->SetName(name);
    i = variable->Index();
  }
  Items(i)->SetValue(value);
}

void TqlxVariables::ReadItems(TqlxXMLItem *element, bool oldFormat) {
  BeginUpdate();
  Clear();
  TqlxXMLSerializer serializer;
  serializer.SetOldFormat(oldFormat);
  for (int i = 0; i < element->Count(); ++i) {
    TqlxXMLItem *child = element->Items(i);
    if (qlx::AnsiSameBytes(child->Name(), "item"))
      serializer.XMLToProps(child->Text(), Add());
  }
  EndUpdate();
}

void TqlxVariables::WriteItems(TqlxXMLItem *element) {
  TqlxXMLSerializer serializer;
  for (int i = 0; i < Count(); ++i) {
    TqlxXMLItem *child = element->Add();
    child->SetName("item");
    AnsiString text = serializer.PropsToXML(Items(i));
    // Drops the single blank in front of the first attribute. The empty check comes first because
    // front() needs at least one character.
    if (!text.empty() && text.front() == ' ')
      text.erase(0, 1);
    child->SetText(std::move(text));
  }
}

void TqlxVariables::LoadFromStream(TStream &stream) {
  TqlxXMLDocument document;
  document.LoadFromStream(stream);
  if (qlx::AnsiSameBytes(document.Root()->Name(), "variables"))
    ReadItems(document.Root(), document.OldVersion());
  else
    Clear();
}

// Other processes may read the file while it is open here, but not write it.
void TqlxVariables::LoadFromFile(const QString &fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TqlxVariables::SaveToStream(TStream &stream) {
  TqlxXMLDocument document;
  document.SetAutoIndent(true);
  document.Root()->SetName("variables");
  WriteItems(document.Root());
  document.SaveToStream(stream);
}

void TqlxVariables::SaveToFile(const QString &fileName) {
  // The document is built in memory first, so a failure while serializing leaves the file on disk
  // untouched.
  TMemoryStream data;
  SaveToStream(data);
  WriteFileBytesSafely(fileName, data.Bytes());
}

TqlxVariables &qlxGlobalVariables() {
  if (!GlobalVariablesSlot())
    throw EInvalidOperation("The global variables exist only between the report model's start-up and shutdown");
  return *GlobalVariablesSlot();
}

// A second call keeps the existing list and its values; after FreeGlobalVariables it starts a new,
// empty one.
void CreateGlobalVariables() {
  if (!GlobalVariablesSlot())
    GlobalVariablesSlot() = std::make_unique<TqlxVariables>();
}

// References obtained from qlxGlobalVariables dangle after this call. Calling it with no list does
// nothing.
void FreeGlobalVariables() { GlobalVariablesSlot().reset(); }

// --- TqlxArray ----------------------------------------------------------------------

const TClassInfo &TqlxArray::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxArray, TCollection>("TqlxArray");
  return info;
}

TqlxArray::TqlxArray() : TCollection(nullptr, TqlxVariable::StaticClassInfo()) {}

// Keys are compared as text, so the number 1 and the string "1" reach the same item, as do "a" and
// "A". Null and Empty share the item with the empty name.
int TqlxArray::IndexOf(const Variant &key) const { return IndexOfName(*this, KeyText(key)); }

Variant TqlxArray::Variables(const Variant &key) const {
  const int i = IndexOf(key);
  return i < 0 ? Variant::Null() : Items(i)->Value();
}

// Only the key's text is kept, as the item's name; its original type is lost.
void TqlxArray::SetVariables(const Variant &key, const Variant &value) {
  int i = IndexOf(key);
  auto *variable = static_cast<TqlxVariable *>(i < 0 ? Add() : Items(i));
  if (i < 0)
    variable->SetName(KeyText(key));
  variable->SetValue(value);
}
