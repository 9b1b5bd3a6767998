// Small classes with published metadata of every kind, shared by the object-model and stream tests.
#pragma once

#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/property_metadata.h"

#include <QString>
#include <QStringList>

// Declares small classes whose published properties cover the kinds the tests need: texts,
// numbers, enumerations, sets, sub-objects, a collection, a reference and an event. TTestView is
// the centre; it owns a TTestFont and a TTestItems, refers to a partner it does not own, and can
// write what happens to it to a log. TTestMemo derives from it to test inheritance, and the last
// two classes cover abstract classes and values streamed by hand. Starting values here must agree
// with the defaults in the class descriptions.
enum TTestShape { tshRectangle, tshCircle, tshTriangle };
const TEnumInfo &GetEnumInfo(TTestShape);

enum TTestFontStyle { tfsBold, tfsItalic, tfsUnderline, tfsStrikeOut };
using TTestFontStyles = TSet<TTestFontStyle>;
// Only the type of the argument picks the overload, so callers may pass any enumerator.
const TEnumInfo &GetEnumInfo(TTestFontStyle);

// An owned sub-object.
class TTestFont : public TPersistent {
  QLX_CLASS_INFO(TTestFont)
public:
  const QString &Name() const { return name_; }
  void SetName(const QString &value) { name_ = value; }
  int Size() const { return size_; }
  void SetSize(int value) { size_ = value; }
  TTestFontStyles Style() const { return style_; }
  void SetStyle(TTestFontStyles value) { style_ = value; }
  void Assign(TPersistent *source) override;

private:
  QString name_ = "Arial";
  // The same 10 as the default given in StaticClassInfo.
  int size_ = 10;
  TTestFontStyles style_;
};

class TTestItem : public TCollectionItem {
  QLX_CLASS_INFO(TTestItem)
public:
  using TCollectionItem::TCollectionItem;
  const QString &Name() const { return name_; }
  void SetName(const QString &value) { name_ = value; }
  int Value() const { return value_; }
  void SetValue(int value) { value_ = value; }
  bool Flag() const { return flag_; }
  void SetFlag(bool value) { flag_ = value; }
  void Assign(TPersistent *source) override;

private:
  QString name_;
  // Value has no published default, so 0 is only the starting value and not one that counts as
  // unchanged.
  int value_ = 0;
  bool flag_ = false;
};

class TTestItems : public TCollection {
  QLX_CLASS_INFO(TTestItems)
public:
  // Hands the item class to the base, which lets the collection make TTestItem objects itself.
  explicit TTestItems(TPersistent *owner) : TCollection(owner, TTestItem::StaticClassInfo()) {}
  // The cast is unchecked and relies on the collection holding TTestItem objects only.
  TTestItem *Item(int index) const { return static_cast<TTestItem *>(Items(index)); }
  int updates = 0; // Update calls seen

protected:
  // Counts each call, whichever item it is for.
  void Update(TCollectionItem *) override { ++updates; }
};

// A component with a property of each kind; it logs notifications and its end.
class TTestView : public TComponent {
  QLX_CLASS_INFO(TTestView)
public:
  // Both pointers may be null: a view without an owner must be destroyed by its creator, and
  // without a log nothing is recorded.
  explicit TTestView(TComponent *owner, QStringList *log = nullptr);
  ~TTestView() override;

  TTestShape Shape() const { return shape_; }
  void SetShape(TTestShape value) { shape_ = value; }
  double Left() const { return left_; }
  void SetLeft(double value) { left_ = value; }
  const QString &Caption() const { return caption_; }
  void SetCaption(const QString &value) { caption_ = value; }
  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  QChar Accel() const { return accel_; }
  void SetAccel(QChar value) { accel_ = value; }
  Int64 Big() const { return big_; }
  void SetBig(Int64 value) { big_ = value; }
  int Color() const { return color_; }
  void SetColor(int value) { color_ = value; }
  Variant Hint() const { return hint_; }
  void SetHint(const Variant &value) { hint_ = value; }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value) { parentFont_ = value; }
  // The view keeps ownership; the pointer is good only as long as the view lives.
  TTestFont *Font() const { return font_.get(); }
  void SetFont(TTestFont *value);
  // A font taken from the parent need not be streamed, so only a font of its own is stored.
  bool IsFontStored() const { return !parentFont_; }
  TTestItems *Items() const { return items_.get(); }
  // Copies the items into the view's own collection, as SetFont does for the font.
  void SetItems(TTestItems *value) { items_->Assign(value); }
  TTestView *Partner() const { return partner_; }
  void SetPartner(TTestView *value);
  const QString &OnBeforePrint() const { return onBeforePrint_; }
  void SetOnBeforePrint(const QString &value) { onBeforePrint_ = value; }
  // A getter with no setter beside it, which gives the tests a read-only property.
  int Version() const { return 3; }

  QStringList *log;

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  TTestShape shape_ = tshRectangle;
  double left_ = 0;
  QString caption_;
  bool visible_ = true;
  QChar accel_;
  Int64 big_ = 0;
  int color_ = 0;
  Variant hint_;
  // Starts true, so a new view's font is not stored until SetFont or SetParentFont(false) is
  // called.
  bool parentFont_ = true;
  std::unique_ptr<TTestFont> font_;
  std::unique_ptr<TTestItems> items_;
  // Not owned; Notification sets it to null when the partner is removed.
  TTestView *partner_ = nullptr;
  QString onBeforePrint_;
};

// A descendant: adds properties and changes an inherited default.
class TTestMemo : public TTestView {
  QLX_CLASS_INFO(TTestMemo)
public:
  // The shape is set in the body because shape_ is private to the base, whose own start value is
  // tshRectangle. It must match the default redeclared for Shape, or a new memo would count as
  // changed.
  explicit TTestMemo(TComponent *owner, QStringList *log = nullptr) : TTestView(owner, log) { SetShape(tshCircle); }
  const QString &Text() const { return text_; }
  void SetText(const QString &value) { text_ = value; }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value) { wordWrap_ = value; }

private:
  QString text_;
  bool wordWrap_ = true;
};

// Abstract: it has no factory.
class TTestAbstract : public TComponent {
  QLX_CLASS_INFO(TTestAbstract)
public:
  using TComponent::TComponent;
  // The pure virtual method is what keeps the class from being created: its description reports
  // IsAbstract, and Create throws.
  virtual void Draw() = 0;
};

// Streams two values of its own besides its published property.
class TTestDefined : public TComponent {
  QLX_CLASS_INFO(TTestDefined)
public:
  using TComponent::TComponent;
  int Extra() const { return extra_; }
  void SetExtra(int value) { extra_ = value; }
  AnsiString Blob() const { return blob_; }
  void SetBlob(const AnsiString &value) { blob_ = value; }
  void DefineProperties(TFiler &filer) override;

private:
  // Zero doubles as "nothing to write" in DefineProperties.
  int extra_ = 0;
  AnsiString blob_;
};
