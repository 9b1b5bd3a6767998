// TqlxXMLSerializer: writes report objects (with their subtrees) as template XML
// and reads them back, driven only by the published-property metadata. Writing
// keeps only values that differ from a reference: the ancestor object (the same
// object in a parent template, or one the caller passes) or, without one, the
// declared defaults. Reading applies attribute texts property by property,
// records object references until the whole tree exists, and turns every
// per-attribute failure into an error line instead of stopping.
//
// Attribute syntax (the template format):
// - ordinal values in decimal, enumerations by identifier ("True", "haCenter"),
//   sets as their bit mask; floats with the format settings' decimal separator
//   (read with "," or "."); strings, events and variants as 8-bit text in the
//   system code page, escaped; references by name ("nil" for a reference cleared
//   relative to the ancestor);
// - owned sub-objects as dotted names ("Font.Name"), string lists as one
//   "X.Text" attribute; the wide text of a text object as "Text", UTF-8;
// - what an object streams itself (DefineProperties) as "PropData", the binary
//   property stream in upper-case hexadecimal.
//
// A serializer serves one operation (a template read or write, one clipboard or
// undo snapshot, one object difference) and is freed after it.
#pragma once

#include "platform/rtl/string_lists.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"
#include "report/components/attribute_routes.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

class TClassInfo;
class TComponent;
class TPersistent;
class TPropInfo;
class TReader;
class TqlxComponent;
class TqlxXMLElementSource;
class TqlxXMLItem;
class TqlxWideStrings;

// An attribute text that many objects of one class take (a source object's
// attributes on every prepared page), worked out once by the serializer that
// first applies it: each attribute's target property and converted value, so
// that applying it again only calls the setters. It refers into the text, which
// must outlive it.
class TqlxAttributeTable {
public:
  TqlxAttributeTable(const TClassInfo &cls, std::string_view attributes) : cls_(&cls), text_(attributes) {}
  const TClassInfo &Class() const { return *cls_; }

private:
  friend class TqlxXMLSerializer;
  struct TStep {
    // kGeneric: applied as the text says, every time; kNothing: sets nothing;
    // kBound: Left, Top, Width or Height by key; the others set prop of the
    // object reached through path (each sub-object of the class noted).
    enum TKind { kGeneric, kNothing, kBound, kOrdinal, kFloat, kString, kTextLines } kind = kGeneric;
    std::string_view name, value;
    std::vector<std::pair<const TPropInfo *, const TClassInfo *>> path;
    // The path is the previous step's ("Font.Name" after "Font.Color"): the
    // sub-object that step reached serves this one.
    bool pathAsBefore = false;
    const TPropInfo *prop = nullptr;
    char key = 0;
    Int64 ordinal = 0;
    double number = 0;
    QString string;
    std::u16string lines;
    bool unbroken = false;
  };
  const TClassInfo *cls_;
  std::string_view text_;
  bool built_ = false;
  // The format flag the strings were decoded under.
  bool oldFormat_ = true;
  std::vector<TStep> steps_;
};

// A pending object reference: Property of Object is to refer to the component named Value.
struct TqlxFixupItem {
  TPersistent *Object = nullptr;
  const TPropInfo *Property = nullptr;
  QString Value;
};

class TqlxXMLSerializer {
public:
  // The ancestor of the object of that name, or nullptr.
  using TGetAncestorEvent = std::function<TPersistent *(const QString &name)>;

  // stream is what WriteRoot, WriteObjectTag and ReadRoot use when they are
  // given no element; it may be nullptr for work on attribute texts only.
  explicit TqlxXMLSerializer(TStream *stream = nullptr);
  ~TqlxXMLSerializer();
  TqlxXMLSerializer(const TqlxXMLSerializer &) = delete;
  TqlxXMLSerializer &operator=(const TqlxXMLSerializer &) = delete;

  // One line per failure while reading: sorted, duplicates ignored.
  TStringList &Errors() { return errors_; }
  // The report object against which names are resolved and written; set to the
  // root object by the first WriteRoot or ReadRoot when none was set.
  TqlxComponent *Owner() const { return owner_; }
  void SetOwner(TqlxComponent *owner) { owner_ = owner; }
  // Every stored property is written, even when it equals its reference.
  bool WriteAll() const { return writeAll_; }
  void SetWriteAll(bool value) { writeAll_ = value; }
  // True until a document header says otherwise: string values are then read
  // as system code page text, not UTF-8.
  bool OldFormat() const { return oldFormat_; }
  void SetOldFormat(bool value) { oldFormat_ = value; }
  void SetOnGetAncestor(TGetAncestorEvent handler) { getAncestor_ = std::move(handler); }
  // ObjectFromText leaves the named references pending (Fixups) instead of
  // resolving them, for a caller that makes several objects which may refer to
  // each other; what PropData refers to is still resolved at once.
  bool KeepReferences() const { return keepReferences_; }
  void SetKeepReferences(bool value) { keepReferences_ = value; }

  // --- Writing
  // The attribute text of one object, each attribute preceded by one blank and
  // its name by prefix. Without an ancestor, the OnGetAncestor handler is asked
  // for the ancestor of a component by its name.
  AnsiString PropsToXML(TPersistent *object, const AnsiString &prefix = {}, TPersistent *ancestor = nullptr);
  // Writes object (and, with saveChildren, its subtree) into element, or, when
  // element is nullptr, as a whole indented document into the stream. Objects
  // of a parent template are written as "inherited" unless plainAncestors.
  void WriteRoot(TqlxComponent *object, bool saveChildren = true, TqlxXMLItem *element = nullptr,
                 bool plainAncestors = false);
  // "<" + ComponentToStr(object) + "/>" into the stream, with no header and no line break.
  void WriteObjectTag(TPersistent *object);
  // The class name directly followed by PropsToXML (no Name attribute).
  AnsiString ComponentToStr(TPersistent *object);

  // --- Reading
  // Reads an object tree into root from element, or, when element is nullptr,
  // straight from the stream (TqlxInvalidXMLException for malformed XML, raised
  // before any object is touched).
  void ReadRoot(TqlxComponent *root, TqlxXMLItem *element = nullptr);
  // Applies one attribute text to one object; references are recorded as fixups.
  void XMLToProps(const AnsiString &text, TPersistent *object);
  // A new object from "ClassName attributes", owned by owner (nullptr for an
  // empty text). EClassNotFound for an unregistered class, EInvalidOperation
  // for a class that is no report object. With dropReferences the references
  // it names are discarded, otherwise resolved at once (or kept, see KeepReferences).
  TqlxComponent *ObjectFromText(TqlxComponent *owner, const AnsiString &text, bool dropReferences);
  // The same for text + " " + moreAttributes, without joining them: what the
  // prepared pages rebuild from a source object's text and a page's differences.
  TqlxComponent *ObjectFromText(TqlxComponent *owner, std::string_view text, std::string_view moreAttributes,
                                bool dropReferences);
  // The two halves of ObjectFromText, for a caller that makes many objects of
  // one text: the class the text names (nullptr for a blank text, the same
  // exceptions) with the attributes after its name, and the object made of a
  // class so found.
  static const TClassInfo *ClassOfObjectText(std::string_view text, std::string_view &attributes);
  TqlxComponent *ObjectOfClass(const TClassInfo &cls, TqlxComponent *owner, std::string_view attributes,
                               std::string_view moreAttributes, bool dropReferences);
  // The same with the class and its attributes from a table, worked out at its first use.
  TqlxComponent *ObjectOfClass(TqlxAttributeTable &table, TqlxComponent *owner, std::string_view moreAttributes,
                               bool dropReferences);
  // Applies an attribute text to a collection item and resolves its references at once.
  void ReadPersistentStr(TqlxComponent *root, TPersistent *item, const AnsiString &text);

  // --- References
  void AddFixup(TPersistent *object, const TPropInfo *property, const QString &value);
  // Sets each pending reference whose name resolves (the owner's FindObject,
  // then FindComponentByPath), then the references met in PropData; empties the list.
  void FixupReferences();
  void ClearFixups();
  // Appends copies of the pending fixups to list.
  void CopyFixups(std::vector<TqlxFixupItem> &list) const;
  const std::vector<TqlxFixupItem> &Fixups() const { return fixups_; }

private:
  void WriteProperties(AnsiString &text, TPersistent *object, const AnsiString &prefix, TPersistent *ancestor,
                       int depth);
  void WriteProperty(AnsiString &text, TPersistent *object, const TPropInfo &prop, const AnsiString &prefix,
                     TPersistent *ancestor, int depth);
  void WriteTextObjectText(AnsiString &text, TPersistent *object, const AnsiString &prefix, TPersistent *ancestor);
  void WritePropData(AnsiString &text, TPersistent *object, const AnsiString &prefix, TPersistent *ancestor);
  AnsiString DefinedPropertyBytes(TPersistent *object);

  // descendants: how many elements lie below the source's first one.
  void ReadObjects(TqlxXMLElementSource &source, TqlxComponent *root, int descendants);
  // An object read under a name that the document had used already (repeated)
  // or that the object refused.
  struct TNamedAnew {
    TqlxComponent *object;
    QString name;
    bool repeated;
  };
  // Gives such an object a name of its own, as the designer names new objects,
  // and says so in Errors.
  void NameAnew(const TNamedAnew &named);
  // XMLToProps where component is AsReportObject(object), worked out by the caller.
  void ApplyAttributes(std::string_view text, TPersistent *object, TqlxComponent *component);
  // cls is the object's class metadata, component the object when it is a report object.
  void ApplyAttribute(TPersistent *object, TqlxComponent *component, const TClassInfo *cls, std::string_view name,
                      std::string_view value);
  // Works table out on object, a new object of its class, and applies it; a
  // table made under another format flag is applied as text. textFollows:
  // attributes applied next set the object's whole text, so the table's text
  // lines are not set first.
  void ApplyTable(TqlxAttributeTable &table, TPersistent *object, TqlxComponent *component, bool textFollows);
  void BuildTable(TqlxAttributeTable &table, TPersistent *object, TqlxComponent *component);
  // One step on object; false when object does not fit the step (a sub-object
  // of another class). pathTarget: the sub-object the step's path reached
  // (nullptr when it reached none), which a next step on the same path reuses.
  bool ApplyStep(const TqlxAttributeTable::TStep &step, TPersistent *object, TqlxComponent *component,
                 TPersistent *&pathTarget);
  // Fills step for objects of class cls from object; raises where converting the value raises.
  void WorkOutStep(TqlxAttributeTable::TStep &step, const TClassInfo *cls, TPersistent *object,
                   TqlxComponent *component);
  // ObjectOfClass with the attributes from table when there is one.
  TqlxComponent *NewObject(const TClassInfo &cls, TqlxComponent *owner, TqlxAttributeTable *table,
                           std::string_view attributes, std::string_view moreAttributes, bool dropReferences);
  bool ApplyShortKey(TPersistent *object, TqlxComponent *component, char key, std::string_view value);
  // route.prop was found in the metadata of object's own class. mayRepeat: the
  // value may well equal the last one the route read.
  void ApplyValue(TPersistent *object, TqlxAttributeRoute &route, std::string_view value, bool mayRepeat);
  void ReadPropData(TPersistent *object, std::string_view hex);
  // String values: UTF-8, or system code page text while OldFormat.
  QString DecodeBytes(const AnsiString &bytes) const;
  QString DecodeString(std::string_view escaped) const;
  // The unescaped bytes of a value, in a buffer reused from value to value:
  // valid until the next call.
  const AnsiString &Unescaped(std::string_view escaped) const;
  // Sets lines to the text of an escaped UTF-8 value.
  void SetUtf8Text(TqlxWideStrings &lines, std::string_view escaped) const;
  void StartReferences();
  TReader &Reader();
  // The route of an attribute name (as written) on objects of class cls.
  TqlxAttributeRoute &RouteOf(const TClassInfo *cls, std::string_view name) {
    if (cls == lastClass_)
      if (TqlxAttributeRoute *route = lastRoutes_->Find(name))
        return *route;
    return FindRoute(cls, name);
  }
  TqlxAttributeRoute &FindRoute(const TClassInfo *cls, std::string_view name);
  // Sets the text of target from a "Text" attribute; false when target takes no text.
  bool ApplyText(TPersistent *target, std::string_view value);
  // What a "Text" attribute fills on objects of one C++ class: the object as a
  // string list or wide string list, or the lines of a text object (its Memo).
  // memo is the published Memo of a text object, whatever the kind.
  struct TTextTarget {
    enum TKind { kNone, kStringList, kWideStrings, kTextObject } kind = kNone;
    const TPropInfo *memo = nullptr;
    // The Memo is declared as a wide string list, so its value needs no cast test.
    bool wideMemo = false;
  };
  const TTextTarget &TextTargetOf(TPersistent *object);
  const TTextTarget &TextTargetOfType(TPersistent *object);
  // The wide text (published as "Memo") of a text object; nullptr for other objects and for nullptr.
  TqlxWideStrings *TextObjectLinesOf(TPersistent *object);
  // The same for an object whose text target is text.
  static TqlxWideStrings *TextObjectLinesOf(const TTextTarget &text, TPersistent &object);

  TStream *stream_;
  TStringList errors_;
  std::vector<TqlxFixupItem> fixups_;
  TqlxComponent *owner_ = nullptr;
  bool writeAll_ = false;
  bool oldFormat_ = true;
  bool keepReferences_ = false;
  // The element being read repeats a name read before: its Name is not applied.
  bool skipOwnName_ = false;
  TGetAncestorEvent getAncestor_;
  TMemoryStream propStream_;
  // Made on first use: the many short-lived serializers that only write never need it.
  std::unique_ptr<TReader> reader_;
  // Attribute routes by class, so that the many objects of one class a template
  // holds look each name up once; a template holds few classes.
  std::vector<std::pair<const TClassInfo *, std::unique_ptr<TqlxAttributeRoutes>>> routes_;
  const TClassInfo *lastClass_ = nullptr;
  TqlxAttributeRoutes *lastRoutes_ = nullptr;
  // Text targets are kept by dynamic type (TextTargetOfType): the casts and
  // kind tests that decide them depend on the type alone. Keyed by the address
  // of the type's record (a type with one record per shared library then has
  // two equal entries); the last type asked for is kept here.
  const std::type_info *lastTextType_ = nullptr;
  const TTextTarget *lastTextTarget_ = nullptr;
  mutable AnsiString unescaped_;
  mutable std::u16string utf16_;
  // The Name value of the element being read, decoded when its object was looked
  // up; DecodeString answers it for that same (non-empty) span of the element's text.
  struct TDecodedName {
    std::string_view escaped;
    QString text;
  };
  TDecodedName elementName_;
};
