// TqlxXMLSerializer, reading: attribute texts applied property by property,
// object trees rebuilt from template documents, and object references resolved
// once the whole tree exists.
#include "report/components/xml_serializer.h"

#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_utils.h"
#include "report/components/attribute_text.h"
#include "report/components/class_kinds.h"
#include "report/components/component.h"
#include "report/components/component_paths.h"
#include "report/components/report_services.h"
#include "report/resources/resources.h"
#include "report/streams/stream_hex.h"
#include "report/text/list_sub_objects.h"
#include "report/text/number_text.h"
#include "report/text/wide_strings.h"
#include "report/xml/xml_code_page_text.h"
#include "report/xml/xml_element_source.h"
#include "report/xml/xml_escape.h"
#include "report/xml/xml_item.h"
#include "report/xml/xml_reader.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace {

QString FromBytes(std::string_view bytes) {
  // Plain ASCII reads the same in every system code page; most names and values are.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
  return SystemToWide(AnsiString(bytes));
}

// "inherited" in any case. Bytes of 0x80 and above never decode to an ASCII
// letter, so comparing the bytes answers as comparing the decoded text would.
bool IsInheritedTag(std::string_view name) {
  constexpr std::string_view tag = "inherited";
  if (name.size() != tag.size())
    return false;
  for (size_t i = 0; i < tag.size(); ++i)
    if ((static_cast<unsigned char>(name[i]) | 0x20) != static_cast<unsigned char>(tag[i]))
      return false;
  return true;
}

// The elements below element, at every depth.
int DescendantCount(const TqlxXMLItem *element) {
  int count = 0;
  std::vector<const TqlxXMLItem *> pending{element};
  while (!pending.empty()) {
    const TqlxXMLItem *current = pending.back();
    pending.pop_back();
    count += current->Count();
    for (int i = 0; i < current->Count(); ++i)
      pending.push_back(current->Items(i));
  }
  return count;
}

// A float as written in templates: "," or "." as the decimal separator. The
// plain form (sign, digits, one separator, digits) is read directly, anything
// else by the general conversion with its error for text that is no number.
// Whether attributes set the whole text of a text object: its "u" or "x"
// short key, or "Text".
bool SetsWholeText(std::string_view attributes) {
  TqlxAttributeScanner scanner(attributes);
  TqlxAttribute attribute;
  while (scanner.Next(attribute))
    if (attribute.name == "u" || attribute.name == "x" || attribute.name == "Text")
      return true;
  return false;
}

double ParseFloat(std::string_view text) {
  // Digits that form an integer exact in a double, divided by an exact power of
  // ten: one correctly rounded division, the same value the full conversion gives.
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  {
    const char *p = text.data(), *const end = p + text.size();
    const bool negative = p < end && *p == '-';
    p += negative ? 1 : 0;
    // Wraps past 19 digits, which the digit count then refuses.
    std::uint64_t mantissa = 0;
    auto readDigits = [&] {
      const char *first = p;
      for (; p < end && static_cast<unsigned char>(*p - '0') < 10; ++p)
        mantissa = mantissa * 10 + std::uint64_t(*p - '0');
      return size_t(p - first);
    };
    const size_t integerDigits = readDigits();
    size_t fractionDigits = 0;
    if (p < end && (*p == '.' || *p == ',')) {
      ++p;
      fractionDigits = readDigits();
    }
    const size_t digits = integerDigits + fractionDigits;
    if (p == end && digits > 0 && digits <= 19 && mantissa <= (std::uint64_t(1) << 53) && fractionDigits <= 22) {
      const double value = double(mantissa) / kPowersOfTen[fractionDigits];
      return negative ? -value : value;
    }
  }
  char plain[64];
  size_t length = 0, digits = 0;
  bool separator = false, ok = !text.empty() && text.size() < sizeof plain;
  for (size_t i = 0; ok && i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      ++digits;
      plain[length++] = c;
    } else if ((c == '.' || c == ',') && !separator) {
      separator = true;
      plain[length++] = '.';
    } else if (c == '-' && i == 0) {
      plain[length++] = c;
    } else {
      ok = false;
    }
  }
  double value = 0;
  if (ok && digits > 0) {
    const auto [end, error] = std::from_chars(plain, plain + length, value);
    if (error == std::errc() && end == plain + length)
      return value;
  }
  return StrToFloatAny(FromBytes(text));
}

bool IsDecimal(const QString &text) {
  qsizetype i = text.startsWith('-') || text.startsWith('+') ? 1 : 0;
  if (i >= text.size())
    return false;
  for (; i < text.size(); ++i)
    if (text[i].unicode() < '0' || text[i].unicode() > '9')
      return false;
  return true;
}

// An ordinal written in decimal, or in hexadecimal after "$"; hexadecimal
// integers up to 32 bits wrap into the signed range, as colours are written.
Int64 ParseOrdinal(const QString &text, TPropKind kind) {
  const Int64 value = StrToInt64(text);
  const bool hex = text.trimmed().startsWith('$') || text.trimmed().startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
  if (kind == pkInteger && hex && value > 0x7FFFFFFF && value <= 0xFFFFFFFFLL)
    return Int64(std::int32_t(std::uint32_t(value)));
  return value;
}

// The plain decimal form (an optional "-" and up to 18 digits) is read
// directly; every other form as ParseOrdinal reads it.
Int64 ParseOrdinalText(std::string_view text, TPropKind kind) {
  const size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() > start && text.size() - start <= 18 &&
      std::all_of(text.begin() + start, text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    Int64 value = 0;
    for (size_t i = start; i < text.size(); ++i)
      value = value * 10 + (text[i] - '0');
    return start ? -value : value;
  }
  return ParseOrdinal(FromBytes(text), kind);
}

// Enumeration values: an identifier of the type, or its ordinal in decimal;
// anything else is refused before the property is touched.
Int64 ParseEnumeration(const QString &text, const TPropInfo &prop) {
  const TEnumInfo &type = *prop.EnumInfo();
  if (IsDecimal(text)) {
    Int64 ordinal = 0;
    if (!TryStrToInt64(text, ordinal) || !type.IsValid(ordinal))
      throw EConvertError(QString("Invalid value %1 for property %2: %3 has the ordinals 0 to %4")
                              .arg(text, prop.Name(), type.TypeName())
                              .arg(type.MaxValue()));
    return ordinal;
  }
  const int ordinal = type.OrdinalOf(text);
  if (ordinal < 0)
    throw EConvertError(
        QString("Invalid value %1 for property %2: it is not a value of %3").arg(text, prop.Name(), type.TypeName()));
  return ordinal;
}

// The ordinal of the identifier text names, compared as SameText compares
// (ASCII letters in any case), read from the bytes without decoding them; -1
// when no identifier matches or text holds a byte of 0x80 or above.
int IdentifierOrdinal(const TEnumInfo &type, std::string_view text) {
  auto upper = [](unsigned c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
  for (int ordinal = 0; ordinal < type.Count(); ++ordinal) {
    const QString &name = type.Names()[ordinal];
    if (size_t(name.size()) != text.size())
      continue;
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80 &&
           upper(static_cast<unsigned char>(text[i])) == upper(name[qsizetype(i)].unicode()))
      ++i;
    if (i == text.size())
      return ordinal;
  }
  return -1;
}

// The ordinal value gives an ordinal property. Enumeration identifiers, the
// usual form, are matched on the bytes; numbers and errors go the general way.
Int64 OrdinalValue(const TPropInfo &prop, std::string_view value) {
  if (prop.Kind() != pkBoolean && prop.Kind() != pkEnumeration)
    return ParseOrdinalText(value, prop.Kind());
  const int ordinal = IdentifierOrdinal(*prop.EnumInfo(), value);
  return ordinal >= 0 ? ordinal : ParseEnumeration(FromBytes(value), prop);
}

// Clears IsLoading of the objects read, also when reading fails.
class TLoadingMarks {
public:
  ~TLoadingMarks() {
    for (TqlxComponent *object : objects_)
      object->SetIsLoading(false);
  }
  void Add(TqlxComponent *object) {
    object->SetIsLoading(true);
    objects_.push_back(object);
  }
  // Ends the loading state and tells each object (a report excepted) that it is loaded.
  void Finish() {
    std::vector<TqlxComponent *> objects;
    objects.swap(objects_);
    for (TqlxComponent *object : objects)
      object->SetIsLoading(false);
    for (TqlxComponent *object : objects)
      TellLoaded(*object);
  }
  static void TellLoaded(TqlxComponent &object) {
    if (!object.AsReportServices())
      object.Loaded();
  }

private:
  std::vector<TqlxComponent *> objects_;
};

// The same for the one object of ObjectOfClass, without a list to allocate:
// the prepared pages make every object of a page this way.
class TLoadingMark {
public:
  explicit TLoadingMark(TqlxComponent &object) : object_(&object) { object.SetIsLoading(true); }
  ~TLoadingMark() {
    if (object_)
      object_->SetIsLoading(false);
  }
  TLoadingMark(const TLoadingMark &) = delete;
  TLoadingMark &operator=(const TLoadingMark &) = delete;
  void Finish() {
    TqlxComponent *object = std::exchange(object_, nullptr);
    object->SetIsLoading(false);
    TLoadingMarks::TellLoaded(*object);
  }

private:
  TqlxComponent *object_;
};

} // namespace

TqlxXMLSerializer::TqlxXMLSerializer(TStream *stream)
    : stream_(stream) {
  errors_.SetSorted(true);
  errors_.SetDuplicates(dupIgnore);
}

TqlxXMLSerializer::~TqlxXMLSerializer() = default;

QString TqlxXMLSerializer::DecodeBytes(const AnsiString &bytes) const {
  return oldFormat_ ? FromBytes(bytes) : QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

QString TqlxXMLSerializer::DecodeString(std::string_view escaped) const {
  if (!elementName_.escaped.empty() && escaped.data() == elementName_.escaped.data() &&
      escaped.size() == elementName_.escaped.size())
    return elementName_.text;
  // Without a reference the text is its own unescaped form.
  if (escaped.find('&') == std::string_view::npos)
    return oldFormat_ ? FromBytes(escaped) : QString::fromUtf8(escaped.data(), qsizetype(escaped.size()));
  if (HasWideReference(escaped))
    return XMLUnescapeText(escaped, !oldFormat_);
  return DecodeBytes(Unescaped(escaped));
}

const AnsiString &TqlxXMLSerializer::Unescaped(std::string_view escaped) const {
  XMLUnescapeInto(escaped, unescaped_);
  return unescaped_;
}

void TqlxXMLSerializer::SetUtf8Text(TqlxWideStrings &lines, std::string_view escaped) const {
  bool mayBreak = true;
  if (!XMLUnescapeUtf8Into(escaped, utf16_, mayBreak))
    lines.SetTextUtf8(escaped.find('&') == std::string_view::npos ? escaped : std::string_view(Unescaped(escaped)));
  else if (mayBreak)
    lines.SetTextUtf16(utf16_);
  else
    lines.SetUnbrokenText(utf16_);
}

TReader &TqlxXMLSerializer::Reader() {
  if (!reader_)
    reader_ = std::make_unique<TReader>(propStream_);
  return *reader_;
}

void TqlxXMLSerializer::StartReferences() { Reader().SetRoot(owner_); }

namespace {

// What name means on objects of class cls.
TqlxAttributeRoute MakeRoute(const TClassInfo &cls, std::string_view name) {
  TqlxAttributeRoute route;
  const size_t dot = name.find('.');
  if (dot != std::string_view::npos) {
    // Every part of a path but the last names an owned sub-object; a path through
    // anything else matches nothing.
    const TPropInfo *holder = cls.FindProperty(FromBytes(name.substr(0, dot)));
    route.kind = TqlxAttributeRoute::kPath;
    route.prop = holder && holder->Kind() == pkObject ? holder : nullptr;
    route.rest = name.substr(dot + 1);
    return route;
  }
  if (name == "Text")
    route.kind = TqlxAttributeRoute::kText;
  else if (name == "PropData")
    route.kind = TqlxAttributeRoute::kPropData;
  else if (name == "Name")
    route.kind = TqlxAttributeRoute::kName;
  const TPropInfo *prop = cls.FindProperty(FromBytes(name));
  route.prop = prop && (!prop->IsReadOnly() || prop->Kind() == pkObject) ? prop : nullptr;
  return route;
}

} // namespace

TqlxAttributeRoute &TqlxXMLSerializer::FindRoute(const TClassInfo *cls, std::string_view name) {
  if (cls != lastClass_) {
    auto found = std::find_if(routes_.begin(), routes_.end(), [cls](const auto &entry) { return entry.first == cls; });
    if (found == routes_.end()) {
      routes_.emplace_back(cls, std::make_unique<TqlxAttributeRoutes>());
      found = std::prev(routes_.end());
    }
    lastClass_ = cls;
    lastRoutes_ = found->second.get();
  }
  if (TqlxAttributeRoute *route = lastRoutes_->Find(name))
    return *route;
  return lastRoutes_->Add(name, MakeRoute(*cls, name));
}

const TqlxXMLSerializer::TTextTarget &TqlxXMLSerializer::TextTargetOf(TPersistent *object) {
  const std::type_info *type = &typeid(*object);
  if (type != lastTextType_) {
    lastTextTarget_ = &TextTargetOfType(object);
    lastTextType_ = type;
  }
  return *lastTextTarget_;
}

const TqlxXMLSerializer::TTextTarget &TqlxXMLSerializer::TextTargetOfType(TPersistent *object) {
  // Shared by the serializers of a thread: most serializers write one object
  // difference and would otherwise work the target out again for each.
  thread_local std::unordered_map<const std::type_info *, TTextTarget> textTargets;
  const std::type_info *type = &typeid(*object);
  auto found = textTargets.find(type);
  if (found != textTargets.end())
    return found->second;
  TTextTarget target;
  if (qlx::IsKindOf(object, qlx::TextObjectKind)) {
    const TPropInfo *memo = object->ClassInfo()->FindProperty("Memo");
    if (memo && memo->Kind() == pkObject) {
      target.memo = memo;
      const TClassInfo *declared = memo->PropClass();
      target.wideMemo = declared && declared->InheritsFrom(TqlxWideStrings::StaticClassInfo());
    }
  }
  if (qlx::AsStringList(object))
    target.kind = TTextTarget::kStringList;
  else if (qlx::AsWideStrings(object))
    target.kind = TTextTarget::kWideStrings;
  else if (target.memo)
    target.kind = TTextTarget::kTextObject;
  return textTargets.emplace(type, target).first->second;
}

TqlxWideStrings *TqlxXMLSerializer::TextObjectLinesOf(TPersistent *object) {
  return object ? TextObjectLinesOf(TextTargetOf(object), *object) : nullptr;
}

TqlxWideStrings *TqlxXMLSerializer::TextObjectLinesOf(const TTextTarget &text, TPersistent &object) {
  if (!text.memo)
    return nullptr;
  // The Memo was found in the metadata of the object's own class.
  TPersistent *memo = text.memo->GetObjectUnchecked(object);
  return text.wideMemo ? static_cast<TqlxWideStrings *>(memo) : qlx::AsWideStrings(memo);
}

// --- Trees -------------------------------------------------------------------------

void TqlxXMLSerializer::ReadRoot(TqlxComponent *root, TqlxXMLItem *element) {
  if (!owner_)
    owner_ = root;
  if (element) {
    TqlxXMLItemSource source(element);
    StartReferences();
    ReadObjects(source, root, DescendantCount(element));
    return;
  }
  if (!stream_)
    throw EInvalidOperation("The serializer has no stream to read the document from");
  TqlxXMLReader reader(*stream_);
  reader.CheckHeader();
  // Malformed data raises before any object is touched: the tree is checked in
  // a first pass that keeps nothing, and then read again.
  const Int64 treeStart = reader.Position();
  const int elements = reader.SkipTree();
  reader.SetPosition(treeStart);
  oldFormat_ = reader.OldFormat();
  TqlxXMLReaderSource source(reader);
  StartReferences();
  ReadObjects(source, root, std::max(elements - 1, 0));
}

void TqlxXMLSerializer::ReadObjects(TqlxXMLElementSource &source, TqlxComponent *root, int descendants) {
  TLoadingMarks loading;
  // The object of each started element, innermost last; the elements of a
  // skipped subtree are only counted.
  std::vector<TqlxComponent *> open;
  int skippedDepth = 0;
  struct TNameScope {
    TDecodedName &name;
    ~TNameScope() { name = {}; }
  } nameScope{elementName_};
  if (owner_)
    owner_->ReserveComponentNames(descendants);
  // The objects this document has named, and those to be named anew.
  // (Open addressing: a set that allocated a node per object would scatter the
  // objects' own allocations.)
  QSet<const TqlxComponent *> read;
  read.reserve(descendants);
  std::vector<TNamedAnew> renamed;
  // Sibling elements mostly share their class: the last element name's class is
  // kept when it makes report objects.
  AnsiString lastElementName;
  const TClassInfo *lastElementClass = nullptr;
  for (TqlxXMLElementSource::TEvent event; (event = source.Next()) != TqlxXMLElementSource::kDone;) {
    if (event == TqlxXMLElementSource::kEnd) {
      if (skippedDepth > 0)
        --skippedDepth;
      else
        open.pop_back();
      continue;
    }
    if (skippedDepth > 0) {
      ++skippedDepth;
      continue;
    }
    // Forgotten before anything else decodes: a span of an earlier element's text may recur.
    elementName_.escaped = {};
    // The element name is decoded only when its class must be looked up or named.
    const std::string_view elementName = source.Name();
    const bool inherited = IsInheritedTag(elementName);
    const TClassInfo *cls = nullptr;
    if (!inherited) {
      if (!lastElementClass || elementName != lastElementName) {
        const TClassInfo *found = GetClass(FromBytes(elementName));
        lastElementClass = found && found->InheritsFrom(TqlxComponent::StaticClassInfo()) ? found : nullptr;
        lastElementName = elementName;
      }
      cls = lastElementClass;
    }
    if (!inherited && !cls) {
      errors_.Add(qlxResources().Get("xrCantFindClass") + " " + FromBytes(elementName));
      skippedDepth = 1;
      continue;
    }
    TqlxComponent *object = root;
    if (!open.empty()) {
      // An element without a name never stands for an existing object.
      const std::string_view escapedName = qlx::EscapedXMLAttribute(source.Text(), "Name");
      elementName_.text = DecodeString(escapedName);
      elementName_.escaped = escapedName;
      const QString &name = elementName_.text;
      object = name.isEmpty() || !owner_ ? nullptr : AsReportObject(owner_->FindComponent(name));
      // Existing objects are found by name so that a descendant template updates
      // its ancestor's. An object this document has named already is another
      // one that repeats the name (a merged or hand-edited file): it is made
      // anew and named once the whole document is read.
      const bool nameTaken = object && !inherited && read.contains(object);
      if (nameTaken)
        object = nullptr;
      if (!object && inherited) {
        skippedDepth = 1;
        continue;
      }
      if (!object) {
        try {
          object = static_cast<TqlxComponent *>(cls->Create(open.back()));
        } catch (const Exception &error) {
          errors_.Add(error.Message());
          skippedDepth = 1;
          continue;
        }
      }
      if (nameTaken)
        renamed.push_back({object, name, true});
      read.insert(object);
    }
    loading.Add(object);
    skipOwnName_ = !renamed.empty() && renamed.back().object == object;
    ApplyAttributes(source.Text(), object, object);
    skipOwnName_ = false;
    // A name that a report's object refused (not an identifier) would leave it
    // nameless, out of reach of whatever names objects.
    if (object != root && object->Name().isEmpty() && !elementName_.text.isEmpty() && owner_ &&
        owner_->AsReportServices() && (renamed.empty() || renamed.back().object != object))
      renamed.push_back({object, elementName_.text, false});
    open.push_back(object);
  }
  FixupReferences();
  for (const TNamedAnew &named : renamed)
    NameAnew(named);
  loading.Finish();
}

void TqlxXMLSerializer::NameAnew(const TNamedAnew &named) {
  try {
    named.object->MakeUniqueName();
    errors_.Add((named.repeated ? QStringLiteral("Duplicate name %1: the later object of that name is renamed %2")
                                : QStringLiteral("The name %1 is refused: the object is named %2"))
                    .arg(named.name, named.object->Name()));
  } catch (const Exception &error) {
    errors_.Add(error.Message());
  }
}

// --- Attributes ------------------------------------------------------------------------

[[gnu::always_inline]] inline void TqlxXMLSerializer::ApplyValue(TPersistent *object, TqlxAttributeRoute &route,
                                                                 std::string_view value, bool mayRepeat) {
  const TPropInfo &prop = *route.prop;
  // A value is converted only when it differs from the last one of the route;
  // the setter and its checks run every time.
  TqlxAttributeRoute::TLastValue &last = route.last;
  const bool repeated = mayRepeat && last.Is(value);
  auto remember = [&] {
    if (mayRepeat)
      last.Remember(value);
  };
  switch (prop.Kind()) {
  case pkBoolean:
  case pkEnumeration:
  case pkInteger:
  case pkChar:
  case pkSet:
    if (!repeated) {
      last.ordinal = OrdinalValue(prop, value);
      remember();
    }
    prop.SetOrdValueUnchecked(*object, last.ordinal);
    return;
  case pkFloat:
    if (!repeated) {
      last.number = ParseFloat(value);
      remember();
    }
    prop.SetFloatValueUnchecked(*object, last.number);
    return;
  case pkString:
  case pkEvent:
  case pkVariant:
    if (!mayRepeat) {
      prop.SetStringValueUnchecked(*object, DecodeString(value));
      return;
    }
    if (!repeated || last.oldFormat != oldFormat_) {
      last.string = DecodeString(value);
      last.oldFormat = oldFormat_;
      remember();
    }
    prop.SetStringValueUnchecked(*object, last.string);
    return;
  case pkReference: {
    const QString name = DecodeString(value);
    if (SameText(name, "nil"))
      prop.SetObject(object, nullptr);
    else
      AddFixup(object, &prop, name);
    return;
  }
  case pkObject:
  case pkInt64:
    return;
  }
}

// Inlined into the loop over the attributes of an element.
[[gnu::always_inline]] inline void TqlxXMLSerializer::ApplyAttribute(TPersistent *object, TqlxComponent *component,
                                                                     const TClassInfo *cls, std::string_view name,
                                                                     std::string_view value) {
  if (name.size() == 1 && ApplyShortKey(object, component, name[0], value))
    return;
  TPersistent *target = object;
  TqlxAttributeRoute *route = &RouteOf(cls, name);
  while (route->kind == TqlxAttributeRoute::kPath) {
    if (!route->prop)
      return;
    target = route->prop->GetObjectUnchecked(*target);
    const TClassInfo *targetClass = target ? target->ClassInfo() : nullptr;
    if (!targetClass)
      return;
    if (targetClass != route->restClass) {
      route->restRoute = &RouteOf(targetClass, route->rest);
      route->restClass = targetClass;
    }
    route = route->restRoute;
  }
  switch (route->kind) {
  case TqlxAttributeRoute::kText:
    if (ApplyText(target, value))
      return;
    break;
  case TqlxAttributeRoute::kPropData:
    ReadPropData(target, value);
    return;
  case TqlxAttributeRoute::kName:
    if (target == object && (skipOwnName_ || (component && component->AsReportServices())))
      return;
    break;
  default:
    break;
  }
  // An object's own name differs from object to object; a font's name does not.
  if (route->prop)
    ApplyValue(target, *route, value, route->kind != TqlxAttributeRoute::kName || target != object);
}

void TqlxXMLSerializer::XMLToProps(const AnsiString &text, TPersistent *object) {
  ApplyAttributes(text, object, AsReportObject(object));
}

void TqlxXMLSerializer::ApplyAttributes(std::string_view text, TPersistent *object, TqlxComponent *component) {
  const TClassInfo *cls = object ? object->ClassInfo() : nullptr;
  if (!cls)
    return;
  // A report's ParentReport loads the parent into the emptied report: it goes
  // first, so that the attributes written before it are not lost.
  const bool report = component && component->AsReportServices();
  auto isParentReport = [](std::string_view name) {
    return SameText(QString::fromLatin1(name.data(), qsizetype(name.size())), QStringLiteral("ParentReport"));
  };
  for (int pass = report ? 0 : 1; pass < 2; ++pass) {
    TqlxAttributeScanner scanner(text);
    TqlxAttribute attribute;
    while (scanner.Next(attribute)) {
      if (report && isParentReport(attribute.name) != (pass == 0))
        continue;
      try {
        ApplyAttribute(object, component, cls, attribute.name, attribute.value);
      } catch (const Exception &error) {
        errors_.Add(error.Message());
      }
    }
    // A hand-written value in single quotes is read up to some later double
    // quote: the values may be wrong, and the reader is told where.
    if (const size_t at = scanner.Irregular(); pass == 1 && at != std::string_view::npos) {
      constexpr size_t kShown = 60;
      const std::string_view place = text.substr(at, kShown);
      errors_.Add(QStringLiteral("Attributes not written as name=\"value\" are misread: %1%2")
                      .arg(FromBytes(place), text.size() - at > kShown ? QStringLiteral("...") : QString()));
    }
  }
}

bool TqlxXMLSerializer::ApplyText(TPersistent *target, std::string_view value) {
  const TTextTarget &text = TextTargetOf(target);
  switch (text.kind) {
  case TTextTarget::kStringList:
    qlx::AsStringList(target)->SetText(DecodeString(value));
    return true;
  case TTextTarget::kWideStrings:
    qlx::AsWideStrings(target)->SetTextStr(SystemToWide(Unescaped(value)));
    return true;
  case TTextTarget::kTextObject:
    if (TqlxWideStrings *lines = TextObjectLinesOf(text, *target)) {
      SetUtf8Text(*lines, value);
      return true;
    }
    return false;
  case TTextTarget::kNone:
    return false;
  }
  return false;
}

bool TqlxXMLSerializer::ApplyShortKey(TPersistent *object, TqlxComponent *component, char key,
                                      std::string_view value) {
  switch (key) {
  case 'l':
  case 't':
  case 'w':
  case 'h': {
    if (!component)
      return false;
    const double number = ParseFloat(value);
    if (key == 'l')
      component->SetLeft(number);
    else if (key == 't')
      component->SetTop(number);
    else if (key == 'w')
      component->SetWidth(number);
    else
      component->SetHeight(number);
    return true;
  }
  case 'u':
  case 'x':
    // The text of a text object; on other objects the keys mean nothing.
    if (TqlxWideStrings *lines = TextObjectLinesOf(object)) {
      if (key == 'u')
        SetUtf8Text(*lines, value);
      else
        lines->SetTextStr(SystemToWide(Unescaped(value)));
    }
    return true;
  default:
    return false;
  }
}

void TqlxXMLSerializer::ReadPropData(TPersistent *object, std::string_view hex) {
  // Only complete pairs of hexadecimal digits count; the data ends at the first other character.
  size_t length = 0;
  while (length < hex.size() && std::isxdigit(static_cast<unsigned char>(hex[length])))
    ++length;
  HexToStream(AnsiString(hex.substr(0, length & ~size_t(1))), propStream_);
  try {
    while (!Reader().AtEnd())
      Reader().ReadProperty(object);
  } catch (const Exception &) {
    // Data that cannot be read ends the binary properties without an error line.
  }
}

TqlxComponent *TqlxXMLSerializer::ObjectFromText(TqlxComponent *owner, const AnsiString &text, bool dropReferences) {
  return ObjectFromText(owner, text, {}, dropReferences);
}

TqlxComponent *TqlxXMLSerializer::ObjectFromText(TqlxComponent *owner, std::string_view text,
                                                 std::string_view moreAttributes, bool dropReferences) {
  owner_ = owner;
  std::string_view attributes;
  const TClassInfo *cls = ClassOfObjectText(text, attributes);
  return cls ? ObjectOfClass(*cls, owner, attributes, moreAttributes, dropReferences) : nullptr;
}

const TClassInfo *TqlxXMLSerializer::ClassOfObjectText(std::string_view text, std::string_view &attributes) {
  size_t start = 0, end = text.size();
  while (start < end && static_cast<unsigned char>(text[start]) <= ' ')
    ++start;
  while (end > start && static_cast<unsigned char>(text[end - 1]) <= ' ')
    --end;
  attributes = {};
  if (start == end)
    return nullptr;
  const std::string_view trimmed = text.substr(start, end - start);
  const size_t blank = trimmed.find(' ');
  const TClassInfo &cls = FindClass(FromBytes(trimmed.substr(0, blank)));
  if (!cls.InheritsFrom(TqlxComponent::StaticClassInfo()))
    throw EInvalidOperation(QString("%1 is not a report object class").arg(cls.ClassName()));
  if (blank != std::string_view::npos)
    attributes = trimmed.substr(blank + 1);
  return &cls;
}

TqlxComponent *TqlxXMLSerializer::ObjectOfClass(const TClassInfo &cls, TqlxComponent *owner,
                                                std::string_view attributes, std::string_view moreAttributes,
                                                bool dropReferences) {
  return NewObject(cls, owner, nullptr, attributes, moreAttributes, dropReferences);
}

TqlxComponent *TqlxXMLSerializer::ObjectOfClass(TqlxAttributeTable &table, TqlxComponent *owner,
                                                std::string_view moreAttributes, bool dropReferences) {
  return NewObject(table.Class(), owner, &table, {}, moreAttributes, dropReferences);
}

TqlxComponent *TqlxXMLSerializer::NewObject(const TClassInfo &cls, TqlxComponent *owner, TqlxAttributeTable *table,
                                            std::string_view attributes, std::string_view moreAttributes,
                                            bool dropReferences) {
  owner_ = owner;
  auto *object = static_cast<TqlxComponent *>(cls.Create(owner));
  StartReferences();
  TLoadingMark loading(*object);
  auto finish = [&] {
    if (dropReferences) {
      Reader().EndReferences();
      ClearFixups();
    } else if (keepReferences_) {
      std::vector<TqlxFixupItem> kept;
      kept.swap(fixups_);
      FixupReferences();
      fixups_.swap(kept);
    } else {
      FixupReferences();
    }
    loading.Finish();
  };
  try {
    TqlxComponent *component = AsReportObject(object);
    if (table)
      ApplyTable(*table, object, component, SetsWholeText(moreAttributes));
    else
      ApplyAttributes(attributes, object, component);
    ApplyAttributes(moreAttributes, object, component);
  } catch (...) {
    finish();
    if (!object->Owner() && !object->Parent())
      delete object;
    throw;
  }
  finish();
  return object;
}

// --- Attribute tables -----------------------------------------------------------------

void TqlxXMLSerializer::ApplyTable(TqlxAttributeTable &table, TPersistent *object, TqlxComponent *component,
                                   bool textFollows) {
  if (object->ClassInfo() != table.cls_ || (table.built_ && table.oldFormat_ != oldFormat_)) {
    ApplyAttributes(table.text_, object, component);
    return;
  }
  if (!table.built_)
    BuildTable(table, object, component);
  TPersistent *pathTarget = nullptr;
  for (const TqlxAttributeTable::TStep &step : table.steps_) {
    // Text lines set again later leave nothing of these behind: every way of
    // setting them clears the lines first.
    if (textFollows && step.kind == TqlxAttributeTable::TStep::kTextLines && step.path.empty()) {
      pathTarget = nullptr;
      continue;
    }
    try {
      if (!ApplyStep(step, object, component, pathTarget))
        ApplyAttribute(object, component, table.cls_, step.name, step.value);
    } catch (const Exception &error) {
      errors_.Add(error.Message());
    }
  }
}

// Each step does what ApplyAttribute does with its attribute, decided where
// ApplyAttribute decides by the class alone; what depends on the object or
// raises an error stays a generic step, applied as text every time.
void TqlxXMLSerializer::BuildTable(TqlxAttributeTable &table, TPersistent *object, TqlxComponent *component) {
  using TStep = TqlxAttributeTable::TStep;
  table.steps_.clear();
  table.oldFormat_ = oldFormat_;
  TqlxAttributeScanner scanner(table.text_);
  TqlxAttribute attribute;
  while (scanner.Next(attribute)) {
    TStep &step = table.steps_.emplace_back();
    step.name = attribute.name;
    step.value = attribute.value;
    try {
      WorkOutStep(step, table.cls_, object, component);
    } catch (const Exception &) {
      step = TStep{};
      step.name = attribute.name;
      step.value = attribute.value;
    }
  }
  for (size_t i = 1; i < table.steps_.size(); ++i)
    table.steps_[i].pathAsBefore = !table.steps_[i].path.empty() && table.steps_[i].path == table.steps_[i - 1].path;
  table.built_ = true;
}

void TqlxXMLSerializer::WorkOutStep(TqlxAttributeTable::TStep &step, const TClassInfo *cls, TPersistent *object,
                                    TqlxComponent *component) {
  using TStep = TqlxAttributeTable::TStep;
  const std::string_view name = step.name, value = step.value;
  if (name.size() == 1) {
    const char key = name[0];
    if (key == 'u' || key == 'x')
      return;
    if (component && (key == 'l' || key == 't' || key == 'w' || key == 'h')) {
      step.number = ParseFloat(value);
      step.key = key;
      step.kind = TStep::kBound;
      return;
    }
  }
  TPersistent *target = object;
  TqlxAttributeRoute *route = &RouteOf(cls, name);
  while (route->kind == TqlxAttributeRoute::kPath) {
    if (!route->prop) {
      step.kind = TStep::kNothing;
      return;
    }
    target = route->prop->GetObjectUnchecked(*target);
    const TClassInfo *targetClass = target ? target->ClassInfo() : nullptr;
    if (!targetClass)
      return;
    step.path.emplace_back(route->prop, targetClass);
    if (targetClass != route->restClass) {
      route->restRoute = &RouteOf(targetClass, route->rest);
      route->restClass = targetClass;
    }
    route = route->restRoute;
  }
  switch (route->kind) {
  case TqlxAttributeRoute::kText: {
    bool mayBreak = true;
    if (TextTargetOf(target).kind != TTextTarget::kTextObject || !TextObjectLinesOf(TextTargetOf(target), *target) ||
        !XMLUnescapeUtf8Into(value, utf16_, mayBreak))
      return;
    step.lines = utf16_;
    step.unbroken = !mayBreak;
    step.kind = TStep::kTextLines;
    return;
  }
  case TqlxAttributeRoute::kPropData:
    return;
  case TqlxAttributeRoute::kName:
    // A sub-object's name ("Font.Name") is a value like any other.
    if (target == object)
      return;
    break;
  default:
    break;
  }
  if (!route->prop) {
    step.kind = TStep::kNothing;
    return;
  }
  const TPropInfo &prop = *route->prop;
  switch (prop.Kind()) {
  case pkBoolean:
  case pkEnumeration:
  case pkInteger:
  case pkChar:
  case pkSet:
    // Checked here once: a value the property refuses leaves a generic step,
    // which reports the error for every object as the text would.
    step.ordinal = prop.ValidOrdinal(OrdinalValue(prop, value));
    step.kind = TStep::kOrdinal;
    break;
  case pkFloat:
    step.number = ParseFloat(value);
    step.kind = TStep::kFloat;
    break;
  case pkString:
  case pkEvent:
  case pkVariant: {
    // Through the route's last value, as ApplyValue reads it: the tables of
    // many aliases then share one string (a font name compared by its data).
    TqlxAttributeRoute::TLastValue &last = route->last;
    if (!last.Is(value) || last.oldFormat != oldFormat_) {
      last.string = DecodeString(value);
      last.oldFormat = oldFormat_;
      last.Remember(value);
    }
    step.string = last.string;
    step.kind = TStep::kString;
    break;
  }
  case pkObject:
  case pkInt64:
    step.kind = TStep::kNothing;
    return;
  case pkReference:
    return;
  }
  step.prop = &prop;
}

bool TqlxXMLSerializer::ApplyStep(const TqlxAttributeTable::TStep &step, TPersistent *object,
                                  TqlxComponent *component, TPersistent *&pathTarget) {
  using TStep = TqlxAttributeTable::TStep;
  // Whatever a step does, the next one finds its path's sub-object again
  // unless this step reaches it below.
  TPersistent *const previousTarget = pathTarget;
  pathTarget = nullptr;
  switch (step.kind) {
  case TStep::kGeneric:
    return false;
  case TStep::kNothing:
    return true;
  case TStep::kBound:
    if (step.key == 'l')
      component->SetLeft(step.number);
    else if (step.key == 't')
      component->SetTop(step.number);
    else if (step.key == 'w')
      component->SetWidth(step.number);
    else
      component->SetHeight(step.number);
    return true;
  default:
    break;
  }
  TPersistent *target = object;
  if (step.pathAsBefore && previousTarget) {
    target = previousTarget;
  } else {
    for (const auto &[holder, targetClass] : step.path) {
      target = holder->GetObjectUnchecked(*target);
      if (!target || target->ClassInfo() != targetClass)
        return false;
    }
  }
  if (!step.path.empty())
    pathTarget = target;
  switch (step.kind) {
  case TStep::kOrdinal:
    step.prop->SetValidOrdinalUnchecked(*target, step.ordinal);
    return true;
  case TStep::kFloat:
    step.prop->SetFloatValueUnchecked(*target, step.number);
    return true;
  case TStep::kString:
    step.prop->SetStringValueUnchecked(*target, step.string);
    return true;
  case TStep::kTextLines:
    if (TqlxWideStrings *lines = TextObjectLinesOf(TextTargetOf(target), *target)) {
      if (step.unbroken)
        lines->SetUnbrokenText(step.lines);
      else
        lines->SetTextUtf16(step.lines);
      return true;
    }
    return false;
  default:
    return false;
  }
}

void TqlxXMLSerializer::ReadPersistentStr(TqlxComponent *root, TPersistent *item, const AnsiString &text) {
  owner_ = root;
  StartReferences();
  XMLToProps(text, item);
  FixupReferences();
}

// --- References ---------------------------------------------------------------------------

void TqlxXMLSerializer::AddFixup(TPersistent *object, const TPropInfo *property, const QString &value) {
  fixups_.push_back({object, property, value});
}

void TqlxXMLSerializer::ClearFixups() { fixups_.clear(); }

void TqlxXMLSerializer::CopyFixups(std::vector<TqlxFixupItem> &list) const {
  list.insert(list.end(), fixups_.begin(), fixups_.end());
}

void TqlxXMLSerializer::FixupReferences() {
  // Names of the owner's objects, first occurrence in tree order, indexed once.
  QHash<QString, TqlxComponent *> objects;
  bool indexed = false;
  auto find = [&](const QString &name) -> TComponent * {
    if (name.isEmpty() || !owner_)
      return nullptr;
    if (!indexed) {
      for (TqlxComponent *object : owner_->AllObjects())
        if (!object->Name().isEmpty())
          objects.insert(UpperCase(object->Name()), objects.value(UpperCase(object->Name()), object));
      indexed = true;
    }
    if (TqlxComponent *object = objects.value(UpperCase(name), nullptr))
      return object;
    try {
      return FindComponentByPath(owner_, name);
    } catch (const EClassNotFound &) {
      return nullptr;
    }
  };
  std::vector<TqlxFixupItem> pending;
  pending.swap(fixups_);
  for (const TqlxFixupItem &fixup : pending) {
    TComponent *component = find(fixup.Value);
    if (!component)
      continue;
    try {
      fixup.Property->SetObject(fixup.Object, component);
    } catch (const Exception &error) {
      errors_.Add(error.Message());
    }
  }
  // The references met in PropData; the finder refers to this call's index only while it runs.
  struct TFinderScope {
    TReader &reader;
    ~TFinderScope() {
      reader.EndReferences();
      reader.SetFindComponent(nullptr);
    }
  } scope{Reader()};
  Reader().SetFindComponent(find);
  Reader().FixupReferences();
}
