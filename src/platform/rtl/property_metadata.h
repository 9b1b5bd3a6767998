// Published-property metadata: TEnumInfo (enumerations and sets of them),
// TPropInfo (one published property with kind, type, default, stored rule and
// accessors), TClassInfo (a class's name, parent, properties and factory) and
// TClassBuilder, with which each class declares its metadata once.
//
// Declaring a class (in its .cpp; the class body starts with QLX_CLASS_INFO(TqlxShapeView)):
//
//   const TClassInfo &TqlxShapeView::StaticClassInfo() {
//     static const TClassInfo info = TClassBuilder<TqlxShapeView, TqlxView>("TqlxShapeView")
//         .Property("Shape", &TqlxShapeView::Shape, &TqlxShapeView::SetShape).Default(skRectangle)
//         .Property("Curve", &TqlxShapeView::Curve, &TqlxShapeView::SetCurve).Default(0)
//         .Property("Font", &TqlxShapeView::Font, &TqlxShapeView::SetFont).Stored(&TqlxShapeView::IsFontStored)
//         .Property("Color", &TqlxShapeView::Color, &TqlxShapeView::SetColor).TypeName("TColor")
//         .Event("OnBeforePrint", "TqlxNotifyEvent", &TqlxShapeView::OnBeforePrint, &TqlxShapeView::SetOnBeforePrint);
//     return info;
//   }
//
// The kind follows from the getter's result type: int (Integer), Int64, double
// (Extended) or float (Single), QString (String), bool (Boolean), QChar (Char),
// an enumeration E (with a `const TEnumInfo &GetEnumInfo(E)` found by argument-
// dependent lookup), TSet<E>, Variant, a pointer to a TComponent class (a
// reference to another component) or to another TPersistent class (an owned
// sub-object). Getters and setters are member functions of the class or of one
// of its bases, or callables taking (const T &) and (T &, value). Without a
// setter the property is read-only. A property whose name an ancestor already
// publishes replaces the inherited one in its place (use Redeclare to change
// only its default or stored rule).
//
// Values pass as Variant: integers, Int64, doubles, wide text, Booleans;
// enumerations as their ordinal; sets as their bit mask (bit n = ordinal n);
// characters as a one-character text; events as the name of a script procedure;
// sub-objects and references as the object (a varObject handle), or directly as
// TPersistent* through GetObject / SetObject.
//
// Metadata lives for the whole run: function-local statics built on first use.
#pragma once

#include "platform/rtl/classes.h"
#include "platform/rtl/sets.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// An enumeration type: its name and identifiers, ordinals 0 .. Count() - 1.
class TEnumInfo {
public:
  // setTypeName names the set type of this enumeration ("TFontStyles") when one
  // is published; set properties take it as their type name.
  TEnumInfo(QString typeName, std::initializer_list<const char *> identifiers, QString setTypeName = {});
  TEnumInfo(const TEnumInfo &) = delete;
  TEnumInfo &operator=(const TEnumInfo &) = delete;

  const QString &TypeName() const { return typeName_; }
  // The set type's name; "set of <TypeName>" when none was given.
  QString SetTypeName() const;
  int Count() const { return int(names_.size()); }
  int MinValue() const { return 0; }
  int MaxValue() const { return Count() - 1; }
  bool IsValid(Int64 ordinal) const { return ordinal >= 0 && ordinal < Count(); }
  const QStringList &Names() const { return names_; }

  // The identifier of ordinal; EConvertError for an ordinal outside the type.
  const QString &NameOf(Int64 ordinal) const;
  // The ordinal of an identifier, compared case-insensitively; -1 when unknown.
  int OrdinalOf(const QString &name) const;
  // OrdinalOf, raising EConvertError for an unknown identifier.
  int ValueOf(const QString &name) const;
  // EConvertError unless the ordinal belongs to the type.
  void CheckOrdinal(Int64 ordinal) const;

  // All members' bits.
  std::uint32_t FullMask() const;
  // "[fsBold,fsItalic]" (without brackets when asked), members in ordinal order;
  // EConvertError for bits beyond the type.
  QString SetToString(std::uint32_t mask, bool brackets = true) const;
  // Reads a set text with or without brackets, blanks around members allowed;
  // EConvertError "Invalid property element: x" for an unknown member.
  std::uint32_t StringToSet(const QString &text) const;

private:
  QString typeName_;
  QString setTypeName_;
  QStringList names_;
};

// The enumeration behind Boolean properties: False, True.
const TEnumInfo &BooleanEnumInfo();

enum TPropKind {
  pkInteger,
  pkInt64,
  pkFloat,
  pkString,
  pkBoolean,
  pkChar,
  pkEnumeration,
  pkSet,
  pkObject,    // an owned sub-object (TPersistent held by the object, e.g. a font)
  pkReference, // a reference to another component, streamed by name
  pkEvent,     // the name of a script procedure
  pkVariant
};

// "Integer", "Enumeration", ... for messages.
QString PropKindName(TPropKind kind);

class TPropInfo;

namespace qlx::meta {

using TGetter = std::function<Variant(const TObject &)>;
using TSetter = std::function<void(TObject &, const Variant &)>;
using TObjectGetter = std::function<TPersistent *(const TObject &)>;
using TObjectSetter = std::function<void(TObject &, TPersistent *)>;
using TStoredFunc = std::function<bool(const TObject &)>;
using TClassInfoFunc = const TClassInfo &(*)();

// Everything a class declares about one property; TClassBuilder fills it.
struct TPropDecl {
  QString name;
  TPropKind kind = pkInteger;
  QString typeName; // empty: derived from the kind, enumeration or class
  const TEnumInfo *enumInfo = nullptr;
  TClassInfoFunc propClass = nullptr; // resolved on first use: classes may refer to each other
  bool hasDefault = false;
  Int64 defaultOrd = 0;
  // A text property whose new object holds a text: its empty value is streamed too.
  bool streamsEmpty = false;
  bool stored = true;
  TStoredFunc storedFunc;
  TGetter get;
  TSetter set;
  // Beside set for text and Extended properties: the same setter without a Variant.
  std::function<void(TObject &, const QString &)> setString;
  std::function<void(TObject &, double)> setFloat;
  // And for ordinal properties but Char: the ordinal, already checked against the type.
  std::function<void(TObject &, Int64)> setOrd;
  // Beside get for ordinal, Extended and text properties: the value without a
  // Variant (ordinals as GetOrdValue answers them).
  std::function<Int64(const TObject &)> getOrd;
  std::function<double(const TObject &)> getFloat;
  std::function<QString(const TObject &)> getString;
  TObjectGetter getObject;
  TObjectSetter setObject;
  // Whether an object is of the C++ class whose accessors these are.
  bool (*isInstance)(const TObject &) = nullptr;
};

struct TClassDecl {
  QString name;
  const TClassInfo *parent = nullptr;
  std::vector<TPropDecl> properties;
  std::function<TPersistent *(TComponent *)> create;
  std::function<TCollectionItem *(TCollection *)> createItem;
};

TPropDecl CopyPropDecl(const TPropInfo &inherited);

} // namespace qlx::meta

// One published property of a class.
class TPropInfo {
public:
  TPropInfo(qlx::meta::TPropDecl decl, const TClassInfo &declaringClass);
  TPropInfo(const TPropInfo &) = delete;
  TPropInfo &operator=(const TPropInfo &) = delete;

  const QString &Name() const { return d_.name; }
  // The name's bytes when it is ASCII, as property names are but in exotic
  // cases (the same in every code page); empty otherwise.
  const std::string &AsciiName() const { return asciiName_; }
  TPropKind Kind() const { return d_.kind; }
  // The declared type's name: "Integer", "Extended", "String", "Boolean", the
  // enumeration's or set's name, the class name of a sub-object or reference,
  // the event type ("TqlxNotifyEvent"), or what the class declared ("TColor").
  QString TypeName() const;
  // Enumeration and Boolean properties: their type; set properties: the type of
  // their elements; nullptr otherwise.
  const TEnumInfo *EnumInfo() const { return d_.enumInfo; }
  // Sub-object and reference properties: the declared class; nullptr otherwise.
  const TClassInfo *PropClass() const;
  // The class whose declaration introduced (or redeclared) the property.
  const TClassInfo &DeclaringClass() const { return *declaringClass_; }

  // Integer, Int64, Boolean, Char, enumeration and set properties.
  bool IsOrdinal() const;
  bool IsObjectKind() const { return d_.kind == pkObject || d_.kind == pkReference; }
  bool IsReadOnly() const;
  // A declared default (ordinal kinds only); without one the value is always streamed.
  bool HasDefault() const { return d_.hasDefault; }
  Int64 DefaultOrd() const { return d_.defaultOrd; }
  // A text property that is written even when empty: a new object of its
  // class holds a text, which reading would otherwise leave in place.
  bool StreamsEmpty() const { return d_.streamsEmpty; }
  // True when the property has a default and instance's value equals it.
  bool IsDefaultValue(const TObject *instance) const;
  // The stored flag or the answer of the stored function for instance.
  bool IsStored(const TObject *instance) const;

  // Reading and writing on an instance of the declaring class or a descendant.
  // A null instance or one of another class raises EPropertyError, as does a
  // write to a read-only property; values that do not convert raise the
  // Variant's conversion errors, ordinals outside an enumeration or set EConvertError.
  Variant GetValue(const TObject *instance) const;
  void SetValue(TObject *instance, const Variant &value) const;
  // SetValue with a text or a float, without building the Variant where the
  // property's type is exactly QString or double; the same checks and errors.
  void SetStringValue(TObject *instance, const QString &value) const;
  void SetFloatValue(TObject *instance, double value) const;
  // Ordinal kinds: the value as a number (Boolean 0/1, Char its code, enumeration
  // its ordinal, set its mask).
  Int64 GetOrdValue(const TObject *instance) const;
  void SetOrdValue(TObject *instance, Int64 value) const;
  // Sub-object and reference kinds. SetObject raises EPropertyError when value is
  // not of the declared class.
  TPersistent *GetObject(const TObject *instance) const;
  void SetObject(TObject *instance, TPersistent *value) const;

  // The same writes for a caller that found the property in the metadata of
  // instance->ClassInfo() itself, so the instance is known to be of the declaring
  // class and its class is not asked again. Every other check still applies.
  // Inline where a typed accessor exists, as readers call them once per value.
  void SetOrdValueUnchecked(TObject &instance, Int64 value) const { SetOrd(&instance, value, true); }
  // The ordinal SetOrdValue writes for value: checked against the property's
  // type (the errors SetOrdValue raises), a Boolean made 0 or 1.
  Int64 ValidOrdinal(Int64 value) const;
  // SetOrdValueUnchecked for an ordinal ValidOrdinal gave: a value checked once
  // and written to many objects is not checked again.
  void SetValidOrdinalUnchecked(TObject &instance, Int64 ordinal) const {
    d_.setOrd && d_.kind != pkChar ? d_.setOrd(instance, ordinal) : SetOrd(&instance, ordinal, true);
  }
  void SetStringValueUnchecked(TObject &instance, const QString &value) const {
    d_.setString ? d_.setString(instance, value) : SetString(&instance, value, true);
  }
  void SetFloatValueUnchecked(TObject &instance, double value) const {
    d_.setFloat ? d_.setFloat(instance, value) : SetFloat(&instance, value, true);
  }
  TPersistent *GetObjectUnchecked(const TObject &instance) const {
    return IsObjectKind() ? d_.getObject(instance) : ObjectOf(&instance, true);
  }
  // The reads of such a caller, without building a Variant where the property
  // has a typed accessor: ordinal kinds as GetOrdValue, float kinds as
  // GetValue().ToDouble(), text kinds as GetValue().ToString().
  Int64 GetOrdValueUnchecked(const TObject &instance) const {
    return d_.getOrd ? d_.getOrd(instance) : GetOrdValue(&instance);
  }
  double GetFloatValueUnchecked(const TObject &instance) const {
    return d_.getFloat ? d_.getFloat(instance) : GetValue(&instance).ToDouble();
  }
  QString GetStringValueUnchecked(const TObject &instance) const {
    return d_.getString ? d_.getString(instance) : GetValue(&instance).ToString();
  }

private:
  friend class TClassInfo;
  friend qlx::meta::TPropDecl qlx::meta::CopyPropDecl(const TPropInfo &);
  // The instance, when it is of the declaring class; inline, as every access
  // through the metadata asks it.
  const TObject &Checked(const TObject *instance) const;
  const TObject &CheckedOtherwise(const TObject *instance) const;
  // instance itself when known says it is of the declaring class, else Checked.
  TObject &Target(TObject *instance, bool known) const {
    return known ? *instance : const_cast<TObject &>(Checked(instance));
  }
  void CheckKind(bool ok, const char *operation) const;
  void SetVariant(TObject *instance, const Variant &value, bool known) const;
  void SetString(TObject *instance, const QString &value, bool known) const;
  void SetFloat(TObject *instance, double value, bool known) const;
  void SetOrd(TObject *instance, Int64 value, bool known) const;
  TPersistent *ObjectOf(const TObject *instance, bool known) const;

  qlx::meta::TPropDecl d_;
  const TClassInfo *declaringClass_;
  std::string asciiName_;
};

// A class's metadata: name, parent, published properties and factory.
class TClassInfo {
public:
  explicit TClassInfo(qlx::meta::TClassDecl decl);
  TClassInfo(const TClassInfo &) = delete;
  TClassInfo &operator=(const TClassInfo &) = delete;

  const QString &ClassName() const { return name_; }
  const TClassInfo *Parent() const { return parent_; }
  // True for this class and each of its descendants.
  bool InheritsFrom(const TClassInfo &ancestor) const {
    const size_t depth = ancestor.lineage_.size() - 1;
    return depth < lineage_.size() && lineage_[depth] == &ancestor;
  }

  // All published properties, the parent's first, each class's in declaration
  // order; a redeclared property sits where its ancestor put it.
  const std::vector<const TPropInfo *> &Properties() const { return all_; }
  // The properties this class itself declared or redeclared.
  const std::vector<const TPropInfo *> &DeclaredProperties() const { return declared_; }
  // Case-insensitive lookup; nullptr when the class publishes no such property.
  const TPropInfo *FindProperty(const QString &name) const;

  // True when no instance can be made from the metadata (no factory).
  bool IsAbstract() const { return !create_ && !createItem_; }
  bool IsCollectionItemClass() const { return bool(createItem_); }
  // A new instance. A component made with an owner belongs to that owner; in
  // every other case the caller owns the result. EInvalidOperation for an
  // abstract class or a collection item class (those are made by their collection).
  TPersistent *Create(TComponent *owner) const;
  // A new item appended to collection (which owns it). EInvalidOperation unless
  // this is a collection item class.
  TCollectionItem *CreateItem(TCollection *collection) const;

private:
  void CheckCreated(TPersistent *instance) const;

  QString name_;
  const TClassInfo *parent_;
  // The class's ancestors from the root down to itself, so that InheritsFrom
  // needs one comparison.
  std::vector<const TClassInfo *> lineage_;
  std::vector<std::unique_ptr<TPropInfo>> own_;
  std::vector<const TPropInfo *> declared_;
  std::vector<const TPropInfo *> all_;
  QHash<TNameKey, const TPropInfo *> byName_;
  std::function<TPersistent *(TComponent *)> create_;
  std::function<TCollectionItem *(TCollection *)> createItem_;
};

inline const TObject &TPropInfo::Checked(const TObject *instance) const {
  // The metadata chain mirrors the C++ bases (TClassBuilder checks each parent),
  // so an object whose class inherits the declaring class is of its type.
  const TClassInfo *cls = instance ? instance->ClassInfo() : nullptr;
  if (cls && cls->InheritsFrom(*declaringClass_))
    return *instance;
  return CheckedOtherwise(instance);
}

// --- Declaring metadata ----------------------------------------------------

namespace qlx::meta {

// How a C++ property type maps onto a kind and onto Variant values.
template <typename R, typename = void> struct TPropType {
  static constexpr bool supported = false;
};

template <> struct TPropType<int> {
  static constexpr bool supported = true;
  static constexpr TPropKind kind = pkInteger;
  static const char *Name() { return "Integer"; }
  static Variant ToVariant(int v) { return Variant(v); }
  static int FromVariant(const Variant &v) { return v.ToInt(); }
  static Int64 ToOrd(int v) { return v; }
  static int FromOrd(Int64 v) { return int(v); }
};
template <> struct TPropType<Int64> {
  static constexpr bool supported = true;
  static constexpr TPropKind kind = pkInt64;
  static const char *Name() { return "Int64"; }
  static Variant ToVariant(Int64 v) { return Variant(v); }
  static Int64 FromVariant(const Variant &v) { return v.ToInt64(); }
  static Int64 ToOrd(Int64 v) { return v; }
  static Int64 FromOrd(Int64 v) { return v; }
};
template <> struct TPropType<double> {
  static constexpr bool supported = true;
  static constexpr TPropKind kind = pkFloat;
  static const char *Name() { return "Extended"; }
  static Variant ToVariant(double v) { return Variant(v); }
  static double FromVariant(const Variant &v) { return v.ToDouble(); }
};
template <> struct TPropType<float> {
  static constexpr bool supported = true;
  static constexpr TPropKind kind = pkFloat;
  static const char *Name() { return "Single"; }
  static Variant ToVariant(float v) { return Variant(double(v)); }
  static float FromVariant(const Variant &v) { return v.ToSingle(); }
};
template <> struct TPropType<QString> {
  static constexpr bool supported = true;
  static constexpr TPropKind kind = pkString;
  static const char *Name() { return "String"; }
  static Variant ToVariant(const QString &v) { return Variant(v); }
  static QString FromVariant(const Variant &v) { return v.ToString(); }
};
template <> struct TPropType<bool> {
  static constexpr bool supported = true;
  static constexpr TPropKind kind = pkBoolean;
  static const char *Name() { return "Boolean"; }
  static const TEnumInfo *Enum() { return &BooleanEnumInfo(); }
  static Variant ToVariant(bool v) { return Variant(v); }
  static bool FromVariant(const Variant &v) { return v.ToBool(); }
  static Int64 ToOrd(bool v) { return v ? 1 : 0; }
  static bool FromOrd(Int64 v) { return v != 0; }
};
// A character travels as a one-character text; an empty text stands for #0.
template <> struct TPropType<QChar> {
  static constexpr bool supported = true;
  static constexpr TPropKind kind = pkChar;
  static const char *Name() { return "Char"; }
  static Variant ToVariant(QChar v) { return Variant(QString(v)); }
  static QChar FromVariant(const Variant &v) {
    QString text = v.ToString();
    return text.isEmpty() ? QChar() : text.front();
  }
  static Int64 ToOrd(QChar v) { return v.unicode(); }
};
template <> struct TPropType<Variant> {
  static constexpr bool supported = true;
  static constexpr TPropKind kind = pkVariant;
  static const char *Name() { return "Variant"; }
  static Variant ToVariant(const Variant &v) { return v; }
  static Variant FromVariant(const Variant &v) { return v; }
};

void CheckEnumOrdinal(const TEnumInfo &info, Int64 ordinal);
std::uint32_t CheckSetMask(const TEnumInfo &info, Int64 mask);

template <typename E> struct TPropType<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr bool supported = true;
  static constexpr TPropKind kind = pkEnumeration;
  static const char *Name() { return nullptr; }
  static const TEnumInfo *Enum() { return &GetEnumInfo(E{}); }
  static Variant ToVariant(E v) { return Variant(int(v)); }
  static E FromVariant(const Variant &v) {
    int ordinal = v.ToInt();
    CheckEnumOrdinal(*Enum(), ordinal);
    return static_cast<E>(ordinal);
  }
  static Int64 ToOrd(E v) { return Int64(v); }
  static E FromOrd(Int64 v) { return static_cast<E>(int(v)); }
};

template <typename E> struct TPropType<TSet<E>> {
  static constexpr bool supported = true;
  static constexpr TPropKind kind = pkSet;
  static const char *Name() { return nullptr; }
  static const TEnumInfo *Enum() { return &GetEnumInfo(E{}); }
  static Variant ToVariant(TSet<E> v) { return Variant(int(v.Mask())); }
  static TSet<E> FromVariant(const Variant &v) {
    return TSet<E>::FromMask(CheckSetMask(*Enum(), Int64(std::uint32_t(v.ToInt64()))));
  }
  static Int64 ToOrd(TSet<E> v) { return v.Mask(); }
  static TSet<E> FromOrd(Int64 v) { return TSet<E>::FromMask(std::uint32_t(v)); }
};

// Pointers to TPersistent classes: references to components, sub-objects otherwise.
template <typename C> struct TPropType<C *, std::enable_if_t<std::is_base_of_v<TPersistent, C>>> {
  static_assert(std::is_same_v<typename C::TClassInfoHolder, C>, "the property's class lacks QLX_CLASS_INFO");
  static constexpr bool supported = true;
  static constexpr TPropKind kind = std::is_base_of_v<TComponent, C> ? pkReference : pkObject;
  static const TClassInfo &Class() { return C::StaticClassInfo(); }
};

template <typename R> using TPlain = std::remove_cv_t<std::remove_reference_t<R>>;

// The accessors run only after TPropInfo checked the object with IsInstance<T>.
template <typename T> const T &Cast(const TObject &o) { return static_cast<const T &>(o); }
template <typename T> T &Cast(TObject &o) { return static_cast<T &>(o); }
template <typename T> bool IsInstance(const TObject &o) { return dynamic_cast<const T *>(&o) != nullptr; }

// A mistake in a class's metadata declaration (std::logic_error).
[[noreturn]] void ThrowDeclarationError(const QString &className, const QString &what);
// EPropertyError for an object of the wrong class given to a property's setter.
[[noreturn]] void ThrowObjectClassError(const QString &propName, const TPersistent *value);

} // namespace qlx::meta

// Builds a TClassInfo for class T whose parent class is TParent (void for the
// root). Convert the builder to a TClassInfo to finish the declaration.
template <typename T, typename TParent> class TClassBuilder {
  static_assert(std::is_void_v<TParent> || std::is_base_of_v<TParent, T>, "TParent must be a base of T");
  static_assert(std::is_base_of_v<TPersistent, T>, "metadata describes TPersistent classes");
  static_assert(std::is_same_v<typename T::TClassInfoHolder, T>, "the class lacks QLX_CLASS_INFO(ClassName)");

public:
  explicit TClassBuilder(const char *className) {
    decl_.name = QString::fromUtf8(className);
    if constexpr (!std::is_void_v<TParent>) {
      static_assert(std::is_same_v<typename TParent::TClassInfoHolder, TParent>,
                    "the parent class lacks QLX_CLASS_INFO(ClassName)");
      decl_.parent = &TParent::StaticClassInfo();
    }
    SetFactory();
  }

  // A published property with getter and setter (see the file comment).
  template <typename G, typename S> TClassBuilder &Property(const char *name, G getter, S setter) {
    using R = qlx::meta::TPlain<std::invoke_result_t<G, const T &>>;
    AddProperty<R>(name, getter);
    SetSetter<R>(setter);
    return *this;
  }
  // A read-only published property.
  template <typename G> TClassBuilder &Property(const char *name, G getter) {
    using R = qlx::meta::TPlain<std::invoke_result_t<G, const T &>>;
    AddProperty<R>(name, getter);
    return *this;
  }
  // A script event: a text naming a script procedure, of the event type typeName.
  template <typename G, typename S> TClassBuilder &Event(const char *name, const char *typeName, G getter, S setter) {
    Property(name, getter, setter);
    static_assert(std::is_same_v<qlx::meta::TPlain<std::invoke_result_t<G, const T &>>, QString>,
                  "an event is held as the name of a script procedure");
    Current().kind = pkEvent;
    Current().typeName = QString::fromUtf8(typeName);
    return *this;
  }
  // Takes an inherited property into this class (same place, same accessors)
  // so that Default, NoDefault, Stored or TypeName can change it.
  TClassBuilder &Redeclare(const char *name) {
    const TPropInfo *inherited = decl_.parent ? decl_.parent->FindProperty(QString::fromUtf8(name)) : nullptr;
    if (!inherited)
      qlx::meta::ThrowDeclarationError(decl_.name, QString("no inherited property %1 to redeclare").arg(name));
    decl_.properties.push_back(qlx::meta::CopyPropDecl(*inherited));
    return *this;
  }

  // Modifiers of the property declared last.
  template <typename V> TClassBuilder &Default(V value) {
    using P = qlx::meta::TPropType<qlx::meta::TPlain<V>>;
    static_assert(requires { P::ToOrd(value); }, "only ordinal properties have defaults");
    qlx::meta::TPropDecl &p = Current();
    bool sameKind = p.kind == P::kind || (p.kind == pkInt64 && P::kind == pkInteger);
    if constexpr (requires { P::Enum(); })
      sameKind = sameKind && p.enumInfo == P::Enum();
    if (!sameKind)
      qlx::meta::ThrowDeclarationError(decl_.name, p.name + ": the default is not of the property's type");
    p.defaultOrd = P::ToOrd(value);
    p.hasDefault = true;
    return *this;
  }
  TClassBuilder &NoDefault() {
    Current().hasDefault = false;
    return *this;
  }
  TClassBuilder &StreamsEmpty() {
    if (Current().kind != pkString)
      qlx::meta::ThrowDeclarationError(decl_.name, Current().name + ": only a text is streamed when empty");
    Current().streamsEmpty = true;
    return *this;
  }
  TClassBuilder &Stored(bool stored) {
    Current().stored = stored;
    Current().storedFunc = nullptr;
    return *this;
  }
  template <typename F> TClassBuilder &Stored(F storedFunction) {
    static_assert(std::is_invocable_r_v<bool, F, const T &>, "a stored function answers bool for the object");
    Current().storedFunc = [storedFunction](const TObject &o) {
      return bool(std::invoke(storedFunction, qlx::meta::Cast<T>(o)));
    };
    return *this;
  }
  TClassBuilder &TypeName(const char *typeName) {
    Current().typeName = QString::fromUtf8(typeName);
    return *this;
  }
  // No factory, although the class could be constructed.
  TClassBuilder &Abstract() {
    decl_.create = nullptr;
    decl_.createItem = nullptr;
    return *this;
  }

  operator TClassInfo() { return TClassInfo(std::move(decl_)); }

private:
  qlx::meta::TPropDecl &Current() {
    if (decl_.properties.empty())
      qlx::meta::ThrowDeclarationError(decl_.name, "a modifier needs a property before it");
    return decl_.properties.back();
  }

  template <typename R, typename G> void AddProperty(const char *name, G getter) {
    using P = qlx::meta::TPropType<R>;
    static_assert(P::supported, "unsupported published property type");
    qlx::meta::TPropDecl p;
    p.name = QString::fromUtf8(name);
    p.kind = P::kind;
    p.isInstance = &qlx::meta::IsInstance<T>;
    if constexpr (P::kind == pkObject || P::kind == pkReference) {
      p.propClass = &P::Class;
      p.getObject = [getter](const TObject &o) -> TPersistent * {
        return std::invoke(getter, qlx::meta::Cast<T>(o));
      };
      p.get = [getter](const TObject &o) {
        return Variant(static_cast<TObject *>(std::invoke(getter, qlx::meta::Cast<T>(o))));
      };
    } else {
      if (const char *typeName = P::Name())
        p.typeName = QString::fromUtf8(typeName);
      if constexpr (requires { P::Enum(); })
        p.enumInfo = P::Enum();
      p.get = [getter](const TObject &o) { return P::ToVariant(std::invoke(getter, qlx::meta::Cast<T>(o))); };
      if constexpr (requires { P::ToOrd(std::declval<R>()); })
        p.getOrd = [getter](const TObject &o) { return P::ToOrd(std::invoke(getter, qlx::meta::Cast<T>(o))); };
      else if constexpr (P::kind == pkFloat)
        p.getFloat = [getter](const TObject &o) { return double(std::invoke(getter, qlx::meta::Cast<T>(o))); };
      else if constexpr (std::is_same_v<R, QString>)
        p.getString = [getter](const TObject &o) { return QString(std::invoke(getter, qlx::meta::Cast<T>(o))); };
    }
    decl_.properties.push_back(std::move(p));
  }

  template <typename R, typename S> void SetSetter(S setter) {
    using P = qlx::meta::TPropType<R>;
    qlx::meta::TPropDecl &p = decl_.properties.back();
    if constexpr (P::kind == pkObject || P::kind == pkReference) {
      static_assert(std::is_invocable_v<S, T &, R>, "the setter must take the getter's type");
      p.setObject = [setter, name = p.name](TObject &o, TPersistent *value) {
        R typed = dynamic_cast<R>(value);
        if (value && !typed)
          qlx::meta::ThrowObjectClassError(name, value);
        std::invoke(setter, qlx::meta::Cast<T>(o), typed);
      };
    } else {
      static_assert(std::is_invocable_v<S, T &, R>, "the setter must take the getter's type");
      p.set = [setter](TObject &o, const Variant &value) {
        std::invoke(setter, qlx::meta::Cast<T>(o), P::FromVariant(value));
      };
      if constexpr (std::is_same_v<R, QString>)
        p.setString = [setter](TObject &o, const QString &value) { std::invoke(setter, qlx::meta::Cast<T>(o), value); };
      else if constexpr (std::is_same_v<R, double>)
        p.setFloat = [setter](TObject &o, double value) { std::invoke(setter, qlx::meta::Cast<T>(o), value); };
      if constexpr (requires { P::FromOrd(Int64{}); })
        p.setOrd = [setter](TObject &o, Int64 value) {
          std::invoke(setter, qlx::meta::Cast<T>(o), P::FromOrd(value));
        };
    }
  }

  void SetFactory() {
    if constexpr (std::is_base_of_v<TCollectionItem, T>) {
      if constexpr (std::is_constructible_v<T, TCollection *>)
        decl_.createItem = [](TCollection *collection) -> TCollectionItem * { return new T(collection); };
    } else if constexpr (std::is_constructible_v<T, TComponent *>) {
      decl_.create = [](TComponent *owner) -> TPersistent * { return new T(owner); };
    } else if constexpr (std::is_default_constructible_v<T>) {
      decl_.create = [](TComponent *) -> TPersistent * { return new T(); };
    }
  }

  qlx::meta::TClassDecl decl_;
};
