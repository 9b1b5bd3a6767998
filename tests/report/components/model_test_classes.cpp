// Metadata and behaviour of the report object classes used by the tree and serializer tests.
#include "model_test_classes.h"

#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_utils.h"
#include "report/components/collection_xml.h"

namespace qlx::test {

// The parameter has no name because its value is not used; its type alone picks the overload for
// the enum.
const TEnumInfo &GetEnumInfo(TTestShapeKind) {
  static const TEnumInfo info("TTestShapeKind", {"skRectangle", "skRoundRect", "skEllipse", "skTriangle"});
  return info;
}

// The metadata names differ from the C++ ones: the type is called TqlxAlign and tbaLeft is written
// baLeft. Text in the ba form therefore belongs to the metadata, not to the code.
const TEnumInfo &GetEnumInfo(TTestAlign) {
  static const TEnumInfo info("TqlxAlign", {"baNone", "baLeft", "baRight", "baCenter", "baWidth", "baBottom", "baClient"});
  return info;
}

// The third argument names the set type, needed because the frame's Typ property holds a set of
// sides and not a single one.
const TEnumInfo &GetEnumInfo(TTestFrameSide) {
  static const TEnumInfo info("TTestFrameSide", {"ftLeft", "ftRight", "ftTop", "ftBottom"}, "TTestFrameSides");
  return info;
}

const TClassInfo &TTestFrameLine::StaticClassInfo() {
  using T = TTestFrameLine;
  static const TClassInfo info =
      TClassBuilder<T, TPersistent>("TTestFrameLine").Property("Width", &T::Width, &T::SetWidth);
  return info;
}

const TClassInfo &TTestFrame::StaticClassInfo() {
  using T = TTestFrame;
  // Default and TypeName apply to the property named just before them, so the order of the chain
  // matters. LeftLine has a getter only: the line object cannot be replaced, but its own
  // properties can be set through it.
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TTestFrame")
                                     .Property("Typ", &T::Typ, &T::SetTyp)
                                     .Default(TSet<TTestFrameSide>())
                                     .Property("Width", &T::Width, &T::SetWidth)
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .Default(0)
                                     .TypeName("TColor")
                                     .Property("LeftLine", &T::LeftLine);
  return info;
}

// The item class of the report's variables collection, which is handed this metadata in the
// report's constructor.
const TClassInfo &TTestItem::StaticClassInfo() {
  using T = TTestItem;
  static const TClassInfo info = TClassBuilder<T, TCollectionItem>("TTestItem")
                                     .Property("Name", &T::Name, &T::SetName)
                                     .Property("Value", &T::Value, &T::SetValue)
                                     .Property("Link", &T::Link, &T::SetLink);
  return info;
}

// --- Report ------------------------------------------------------------------------

const TClassInfo &TTestReport::StaticClassInfo() {
  using T = TTestReport;
  static const TClassInfo info =
      TClassBuilder<T, TqlxComponent>("TTestReport").Property("Version", &T::Version, &T::SetVersion);
  return info;
}

TTestReport::TTestReport(TComponent *owner) : TqlxComponent(owner), variables_(this, TTestItem::StaticClassInfo()) {
  // The list has to be sorted for the duplicates setting to work; an unsorted string list keeps
  // repeats regardless.
  errors_.SetSorted(true);
  errors_.SetDuplicates(dupIgnore);
}

// Left to the base class, the objects would be destroyed after variables_ and errors_ are gone.
// Clear keeps children marked as inherited, and objects outside the tree are not reached by it, so
// DestroyComponents afterwards removes whatever the report still owns.
TTestReport::~TTestReport() {
  // The objects go while the report's own members still exist.
  Clear();
  Destroying();
  DestroyComponents();
}

// Finds the counterpart of an object in the parent copy. The report's own name, compared without
// case, leads to the copy itself, whatever the copy is called; other names are searched inside it.
// The result is null without a parent copy or without a match.
TPersistent *TTestReport::GetAncestor(const QString &name) {
  if (!parentCopy_)
    return nullptr;
  if (SameText(name, Name()))
    return parentCopy_;
  return parentCopy_->FindObject(name);
}

// Variables is no published property, so it goes through a pair of callbacks that store the
// collection as XML. The final true says there is data to write, so the entry is written even for
// an empty collection.
void TTestReport::DefineProperties(TFiler &filer) {
  filer.DefineProperty(
      "Variables", [this](TReader &reader) { ReadCollectionXML(&variables_, reader, this); },
      [this](TWriter &writer) { WriteCollectionXML(&variables_, writer, this); }, true);
}

// --- Pages, bands, views -------------------------------------------------------------

const TClassInfo &TFakePage::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TFakePage, TqlxComponent>("TqlxPage").Abstract();
  return info;
}

const TClassInfo &TTestPage::StaticClassInfo() {
  using T = TTestPage;
  // Only the size is published. The page's left and top can be set in code but are not part of
  // this class's metadata.
  static const TClassInfo info = TClassBuilder<T, TFakePage>("TqlxTestPage")
                                     .Property("Width", &T::Width, &T::SetWidth)
                                     .Property("Height", &T::Height, &T::SetHeight);
  return info;
}

const TClassInfo &TFakeDialogPage::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TFakeDialogPage, TFakePage>("TqlxDialogPage").Abstract();
  return info;
}

const TClassInfo &TTestDialogPage::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TTestDialogPage, TFakeDialogPage>("TqlxTestDialogPage");
  return info;
}

const TClassInfo &TFakeBand::StaticClassInfo() {
  using T = TFakeBand;
  // The bounds are declared on the abstract base, and concrete bands inherit them without listing
  // them again.
  static const TClassInfo info = TClassBuilder<T, TqlxReportComponent>("TqlxBand")
                                     .Property("Left", &T::Left, &T::SetLeft)
                                     .Property("Top", &T::Top, &T::SetTop)
                                     .Property("Width", &T::Width, &T::SetWidth)
                                     .Property("Height", &T::Height, &T::SetHeight)
                                     .Abstract();
  return info;
}

const TClassInfo &TTestBand::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TTestBand, TFakeBand>("TqlxTestBand");
  return info;
}

const TClassInfo &TFakeView::StaticClassInfo() {
  using T = TFakeView;
  // A value equal to its Default is left out when written, so each default has to match what a new
  // object starts with; otherwise reading back would give a different value. For Font a method
  // decides for each object whether it is written.
  static const TClassInfo info = TClassBuilder<T, TqlxReportComponent>("TqlxView")
                                     .Property("Align", &T::Align, &T::SetAlign)
                                     .Default(tbaNone)
                                     .Property("Left", &T::Left, &T::SetLeft)
                                     .Property("Top", &T::Top, &T::SetTop)
                                     .Property("Width", &T::Width, &T::SetWidth)
                                     .Property("Height", &T::Height, &T::SetHeight)
                                     .Property("Restrictions", &T::Restrictions, &T::SetRestrictions)
                                     .Default(TqlxRestrictions())
                                     .Property("Visible", &T::Visible, &T::SetVisible)
                                     .Default(true)
                                     .Property("Font", &T::Font, &T::SetFont)
                                     .Stored(&T::IsFontStored)
                                     .Property("ParentFont", &T::ParentFont, &T::SetParentFont)
                                     .Default(true)
                                     .Event("OnBeforePrint", "TqlxNotifyEvent", &T::OnBeforePrint,
                                            &T::SetOnBeforePrint)
                                     .Abstract();
  return info;
}

const TClassInfo &TTestShapeView::StaticClassInfo() {
  using T = TTestShapeView;
  // Covers the different sorts of property in one class: enum, number, text, character, object
  // reference and nested object. Kind has no setter and is read-only, and Hidden is marked as not
  // stored, so it can be set but is not written.
  static const TClassInfo info = TClassBuilder<T, TFakeView>("TqlxTestShapeView")
                                     .Property("Shape", &T::Shape, &T::SetShape)
                                     .Default(skRectangle)
                                     .Property("Curve", &T::Curve, &T::SetCurve)
                                     .Default(0)
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .TypeName("TColor")
                                     .Property("Ratio", &T::Ratio, &T::SetRatio)
                                     .Property("Caption", &T::Caption, &T::SetCaption)
                                     .Property("Symbol", &T::Symbol, &T::SetSymbol)
                                     .Default(QChar('A'))
                                     .Property("Value", &T::Value, &T::SetValue)
                                     .Property("Link", &T::Link, &T::SetLink)
                                     .Property("Frame", &T::Frame, &T::SetFrame)
                                     .Property("Counter", &T::Counter, &T::SetCounter)
                                     .Property("Kind", &T::Kind)
                                     .Property("Hidden", &T::Hidden, &T::SetHidden)
                                     .Stored(false);
  return info;
}

// The frame is created with the view, so SetFrame and the metadata can use it without a null
// check.
TTestShapeView::TTestShapeView(TComponent *owner) : TFakeView(owner), frame_(std::make_unique<TTestFrame>()) {}

// Copies the values into the view's own frame and keeps no pointer to the argument, which stays
// with the caller. Pointers to the frame handed out earlier stay valid, and null leaves it
// unchanged.
void TTestShapeView::SetFrame(TTestFrame *value) {
  if (!value)
    return;
  frame_->SetTyp(value->Typ());
  frame_->SetWidth(value->Width());
  frame_->SetColor(value->Color());
}

const TClassInfo &TFakeMemoView::StaticClassInfo() {
  using T = TFakeMemoView;
  static const TClassInfo info = TClassBuilder<T, TFakeView>("TqlxCustomMemoView")
                                     .Property("AutoWidth", &T::AutoWidth, &T::SetAutoWidth)
                                     .Default(false)
                                     .Property("Memo", &T::Memo, &T::SetMemo)
                                     .Abstract();
  return info;
}

// The memo text exists from construction on, so SetMemo only has to check its argument.
TFakeMemoView::TFakeMemoView(TComponent *owner) : TFakeView(owner), memo_(std::make_unique<TqlxWideStrings>()) {}

void TFakeMemoView::SetMemo(TqlxWideStrings *value) {
  if (value)
    memo_->Assign(*value);
}

// Adds no properties of its own; it is the concrete class that can be created, while its base is
// marked abstract.
const TClassInfo &TTestMemoView::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TTestMemoView, TFakeMemoView>("TqlxTestMemoView");
  return info;
}

const TClassInfo &TTestListView::StaticClassInfo() {
  using T = TTestListView;
  // The property is typed as the general TStrings although the member is a TStringList, so any
  // string list can be assigned to it.
  static const TClassInfo info =
      TClassBuilder<T, TFakeView>("TqlxTestListView").Property("Items", &T::Items, &T::SetItems);
  return info;
}

TTestListView::TTestListView(TComponent *owner) : TFakeView(owner), items_(std::make_unique<TStringList>()) {}

// Copies the strings, and the view keeps its own list. Null is ignored and does not clear it.
void TTestListView::SetItems(TStrings *value) {
  if (value)
    items_->Assign(*value);
}

// The old separator is saved in the initialiser list, before the body overwrites it. The setting
// is shared, so a test that changes it must put it back; the destructor does so even when a test
// returns early or throws. Nested scopes unwind in reverse order.
TDecimalSeparatorScope::TDecimalSeparatorScope(QChar separator) : saved_(FormatSettings().DecimalSeparator) {
  FormatSettings().DecimalSeparator = separator;
}

TDecimalSeparatorScope::~TDecimalSeparatorScope() { FormatSettings().DecimalSeparator = saved_; }

// --- Registration ----------------------------------------------------------------------

const std::vector<const TClassInfo *> &TestClasses() {
  // Holds only the concrete component classes; the abstract bases are left out, as are the frame
  // and collection item classes. A new test class must be added here to be registered.
  static const std::vector<const TClassInfo *> classes = {
      &TTestReport::StaticClassInfo(),   &TTestPage::StaticClassInfo(),     &TTestDialogPage::StaticClassInfo(),
      &TTestBand::StaticClassInfo(),     &TTestShapeView::StaticClassInfo(), &TTestMemoView::StaticClassInfo(),
      &TTestListView::StaticClassInfo()};
  return classes;
}

void RegisterTestClasses() {
  for (const TClassInfo *info : TestClasses())
    RegisterClass(*info);
}

} // namespace qlx::test
