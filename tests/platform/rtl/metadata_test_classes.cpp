// Metadata declarations and behaviour of the shared test classes.
#include "metadata_test_classes.h"

// Describes the shared test classes to the property system and gives them the behaviour the tests
// watch. Each description is a local static, built on the first call and kept until the program
// ends, so tests can compare classes by address. In a builder chain, calls such as Default, Stored
// and TypeName apply to the property named just before them. The remaining code copies values in
// Assign, keeps a view's partner link valid through notifications, and streams two extra values.
const TEnumInfo &GetEnumInfo(TTestShape) {
  static const TEnumInfo info("TTestShape", {"tshRectangle", "tshCircle", "tshTriangle"});
  return info;
}

const TEnumInfo &GetEnumInfo(TTestFontStyle) {
  // The names stand in the order of the enumerators, because a name's place is its ordinal. The
  // last argument names the set type; TTestShape gives none and reports "set of TTestShape".
  static const TEnumInfo info("TTestFontStyle", {"tfsBold", "tfsItalic", "tfsUnderline", "tfsStrikeOut"},
                              "TTestFontStyles");
  return info;
}

const TClassInfo &TTestFont::StaticClassInfo() {
  // The defaults 10 and the empty set equal the values a new TTestFont starts with; if they
  // drifted apart, an untouched font would count as changed.
  static const TClassInfo info = TClassBuilder<TTestFont, TPersistent>("TTestFont")
                                     .Property("Name", &TTestFont::Name, &TTestFont::SetName)
                                     .Property("Size", &TTestFont::Size, &TTestFont::SetSize)
                                     .Default(10)
                                     .Property("Style", &TTestFont::Style, &TTestFont::SetStyle)
                                     .Default(TTestFontStyles{});
  return info;
}

// Copies from another TTestFont. Any other source, null included, fails the cast and goes to the
// base class, which raises EConvertError for a class it cannot copy.
void TTestFont::Assign(TPersistent *source) {
  if (auto *font = dynamic_cast<TTestFont *>(source)) {
    name_ = font->name_;
    size_ = font->size_;
    style_ = font->style_;
    return;
  }
  TPersistent::Assign(source);
}

const TClassInfo &TTestItem::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TTestItem, TCollectionItem>("TTestItem")
                                     .Property("Name", &TTestItem::Name, &TTestItem::SetName)
                                     .Property("Value", &TTestItem::Value, &TTestItem::SetValue)
                                     .Property("Flag", &TTestItem::Flag, &TTestItem::SetFlag)
                                     .Default(false);
  return info;
}

// Only the three values are copied. The base Assign is not called for a TTestItem, so this code
// leaves the item's place in its collection alone.
void TTestItem::Assign(TPersistent *source) {
  if (auto *item = dynamic_cast<TTestItem *>(source)) {
    name_ = item->name_;
    value_ = item->value_;
    flag_ = item->flag_;
    return;
  }
  TCollectionItem::Assign(source);
}

const TClassInfo &TTestItems::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TTestItems, TCollection>("TTestItems");
  return info;
}

const TClassInfo &TTestView::StaticClassInfo() {
  using T = TTestView;
  // The order here is the order the tests expect after the inherited Name and Tag. Color stays an
  // integer property and only reports the type name TColor, Font is stored only while IsFontStored
  // says so, and Version has no setter, which makes it read-only.
  static const TClassInfo info = TClassBuilder<T, TComponent>("TTestView")
                                     .Property("Shape", &T::Shape, &T::SetShape)
                                     .Default(tshRectangle)
                                     .Property("Left", &T::Left, &T::SetLeft)
                                     .Property("Caption", &T::Caption, &T::SetCaption)
                                     .Property("Visible", &T::Visible, &T::SetVisible)
                                     .Default(true)
                                     .Property("Accel", &T::Accel, &T::SetAccel)
                                     .Property("Big", &T::Big, &T::SetBig)
                                     .Default(0)
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .TypeName("TColor")
                                     .Default(0)
                                     .Property("Hint", &T::Hint, &T::SetHint)
                                     .Property("ParentFont", &T::ParentFont, &T::SetParentFont)
                                     .Default(true)
                                     .Property("Font", &T::Font, &T::SetFont)
                                     .Stored(&T::IsFontStored)
                                     .Property("Items", &T::Items, &T::SetItems)
                                     .Property("Partner", &T::Partner, &T::SetPartner)
                                     .Event("OnBeforePrint", "TqlxNotifyEvent", &T::OnBeforePrint,
                                            &T::SetOnBeforePrint)
                                     .Property("Version", &T::Version);
  return info;
}

// The log is optional and not owned; it is used again in the destructor, so it must outlive the
// view.
TTestView::TTestView(TComponent *owner, QStringList *log)
    : TComponent(owner), log(log), font_(std::make_unique<TTestFont>()), items_(std::make_unique<TTestItems>(this)) {
  ListenToNotifications(); // it overrides Notification
}

TTestView::~TTestView() {
  Destroying(); // marks this component too, before its own members go
  // The name and state are read while this part of the object still exists. A log line ending in
  // "(not marked)" would mean that Destroying did not set csDestroying.
  if (log)
    *log << "destroy " + Name() + (ComponentState().Contains(csDestroying) ? "" : " (not marked)");
}

// Copies into the view's own font, so the caller keeps its object. Clearing parentFont_ makes
// IsFontStored true, and the font is then streamed.
void TTestView::SetFont(TTestFont *value) {
  font_->Assign(value);
  parentFont_ = false;
}

// Leaves the old partner before joining the new one, so that only the current partner reports its
// end to this view. Null just ends the link.
void TTestView::SetPartner(TTestView *value) {
  if (partner_)
    partner_->RemoveFreeNotification(this);
  partner_ = value;
  if (partner_)
    partner_->FreeNotification(this);
}

void TTestView::Notification(TComponent *component, TOperation operation) {
  if (log && component != this)
    *log << QString("%1 hears %2 %3").arg(Name(), operation == opInsert ? "insert" : "remove", component->Name());
  // Drops the pointer when the partner is removed; otherwise Partner would return a deleted
  // object.
  if (operation == opRemove && component == partner_)
    partner_ = nullptr;
  TComponent::Notification(component, operation);
}

const TClassInfo &TTestMemo::StaticClassInfo() {
  // Redeclare changes the inherited Shape for this class only: its default becomes tshCircle, the
  // value the constructor sets, while TTestView keeps tshRectangle.
  static const TClassInfo info = TClassBuilder<TTestMemo, TTestView>("TTestMemo")
                                     .Property("Text", &TTestMemo::Text, &TTestMemo::SetText)
                                     .Redeclare("Shape")
                                     .Default(tshCircle)
                                     .Property("WordWrap", &TTestMemo::WordWrap, &TTestMemo::SetWordWrap)
                                     .Default(true);
  return info;
}

const TClassInfo &TTestAbstract::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TTestAbstract, TComponent>("TTestAbstract");
  return info;
}

const TClassInfo &TTestDefined::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TTestDefined, TComponent>("TTestDefined");
  return info;
}

// Serves both directions: each entry brings a function that reads, one that writes, and a flag
// that tells whether there is anything to write. A zero extra_ and an empty blob_ are left out of
// the stream.
void TTestDefined::DefineProperties(TFiler &filer) {
  filer.DefineProperty(
      "Extra", [this](TReader &reader) { extra_ = reader.ReadInteger(); },
      [this](TWriter &writer) { writer.WriteInteger(extra_); }, extra_ != 0);
  filer.DefineBinaryProperty(
      "Blob", [this](TStream &stream) { blob_ = stream.ReadRemaining(); },
      [this](TStream &stream) { stream.WriteString(blob_); }, !blob_.empty());
}
