// Report object classes for the object tree and serializer tests: a report
// that implements the report services, stand-ins named like the page, band,
// view and text object bases the tree recognises by name, and concrete classes
// with a published property of every kind.
#pragma once

#include "platform/rtl/classes.h"
#include "platform/rtl/string_lists.h"
#include "report/components/component.h"
#include "report/components/report_component.h"
#include "report/components/report_services.h"
#include "report/text/wide_strings.h"

#include <QHash>
#include <vector>

class TqlxXMLSerializer;

namespace qlx::test {

enum TTestShapeKind { skRectangle, skRoundRect, skEllipse, skTriangle };
enum TTestAlign { tbaNone, tbaLeft, tbaRight, tbaCenter, tbaWidth, tbaBottom, tbaClient };
enum TTestFrameSide { ftLeft, ftRight, ftTop, ftBottom };
const TEnumInfo &GetEnumInfo(TTestShapeKind);
const TEnumInfo &GetEnumInfo(TTestAlign);
const TEnumInfo &GetEnumInfo(TTestFrameSide);

class TTestFrameLine : public TPersistent {
  QLX_CLASS_INFO(TTestFrameLine)
public:
  double Width() const { return width_; }
  void SetWidth(double value) { width_ = value; }

private:
  double width_ = 1;
};

class TTestFrame : public TPersistent {
  QLX_CLASS_INFO(TTestFrame)
public:
  TSet<TTestFrameSide> Typ() const { return typ_; }
  void SetTyp(TSet<TTestFrameSide> value) { typ_ = value; }
  double Width() const { return width_; }
  void SetWidth(double value) { width_ = value; }
  int Color() const { return color_; }
  void SetColor(int value) { color_ = value; }
  TTestFrameLine *LeftLine() const { return const_cast<TTestFrameLine *>(&leftLine_); }

private:
  TSet<TTestFrameSide> typ_;
  double width_ = 1;
  int color_ = 0;
  TTestFrameLine leftLine_;
};

// An item of the report's variable list, streamed in the report's PropData.
class TTestItem : public TCollectionItem {
  QLX_CLASS_INFO(TTestItem)
public:
  using TCollectionItem::TCollectionItem;
  const QString &Name() const { return name_; }
  void SetName(const QString &value) { name_ = value; }
  const QString &Value() const { return value_; }
  void SetValue(const QString &value) { value_ = value; }
  TqlxComponent *Link() const { return link_; }
  void SetLink(TqlxComponent *value) { link_ = value; }

private:
  QString name_, value_;
  TqlxComponent *link_ = nullptr;
};

class TTestReport : public TqlxComponent, public IqlxReportServices {
  QLX_CLASS_INFO(TTestReport)
public:
  explicit TTestReport(TComponent *owner = nullptr);
  ~TTestReport() override;

  TStringList &Errors() override { return errors_; }
  bool ThreadSafeMode() const override { return threadSafe_; }
  void SetThreadSafeMode(bool value) { threadSafe_ = value; }
  TqlxXMLSerializer *LoadingSerializer() const override { return loading_; }
  void SetLoadingSerializer(TqlxXMLSerializer *serializer) override { loading_ = serializer; }
  TPersistent *GetAncestor(const QString &name) override;
  // The copy of the parent template that ancestor lookups use.
  void SetParentCopy(TqlxComponent *copy) { parentCopy_ = copy; }

  const QString &Version() const { return version_; }
  void SetVersion(const QString &value) { version_ = value; }
  TCollection &Variables() { return variables_; }
  void DefineProperties(TFiler &filer) override;

private:
  TStringList errors_;
  bool threadSafe_ = false;
  TqlxXMLSerializer *loading_ = nullptr;
  TqlxComponent *parentCopy_ = nullptr;
  QString version_;
  TCollection variables_;
};

// Named "TqlxPage": what the tree takes for a page.
class TFakePage : public TqlxComponent {
  QLX_CLASS_INFO(TFakePage)
public:
  using TqlxComponent::TqlxComponent;
};
class TTestPage : public TFakePage {
  QLX_CLASS_INFO(TTestPage)
public:
  using TFakePage::TFakePage;
};
// Named "TqlxDialogPage".
class TFakeDialogPage : public TFakePage {
  QLX_CLASS_INFO(TFakeDialogPage)
public:
  using TFakePage::TFakePage;
};
class TTestDialogPage : public TFakeDialogPage {
  QLX_CLASS_INFO(TTestDialogPage)
public:
  using TFakeDialogPage::TFakeDialogPage;
};

// Named "TqlxBand".
class TFakeBand : public TqlxReportComponent {
  QLX_CLASS_INFO(TFakeBand)
public:
  using TqlxReportComponent::TqlxReportComponent;
  void Draw(TCanvas *, double, double, double, double) override {}
};
class TTestBand : public TFakeBand {
  QLX_CLASS_INFO(TTestBand)
public:
  using TFakeBand::TFakeBand;
};

// Named "TqlxView": Align, bounds, restrictions, font and an event.
class TFakeView : public TqlxReportComponent {
  QLX_CLASS_INFO(TFakeView)
public:
  using TqlxReportComponent::TqlxReportComponent;
  void Draw(TCanvas *, double, double, double, double) override {}
  TTestAlign Align() const { return align_; }
  void SetAlign(TTestAlign value) { align_ = value; }

private:
  TTestAlign align_ = tbaNone;
};

// A view with a published property of every kind the serializer knows.
class TTestShapeView : public TFakeView {
  QLX_CLASS_INFO(TTestShapeView)
public:
  explicit TTestShapeView(TComponent *owner);
  TTestShapeKind Shape() const { return shape_; }
  void SetShape(TTestShapeKind value) { shape_ = value; }
  int Curve() const { return curve_; }
  void SetCurve(int value) { curve_ = value; }
  int Color() const { return color_; }
  void SetColor(int value) { color_ = value; }
  double Ratio() const { return ratio_; }
  void SetRatio(double value) { ratio_ = value; }
  const QString &Caption() const { return caption_; }
  void SetCaption(const QString &value) { caption_ = value; }
  QChar Symbol() const { return symbol_; }
  void SetSymbol(QChar value) { symbol_ = value; }
  const Variant &Value() const { return value_; }
  void SetValue(const Variant &value) { value_ = value; }
  TqlxComponent *Link() const { return link_; }
  void SetLink(TqlxComponent *value) { link_ = value; }
  TTestFrame *Frame() const { return frame_.get(); }
  void SetFrame(TTestFrame *value);
  Int64 Counter() const { return counter_; }
  void SetCounter(Int64 value) { counter_ = value; }
  int Kind() const { return 3; }
  const QString &Hidden() const { return hidden_; }
  void SetHidden(const QString &value) { hidden_ = value; }

private:
  TTestShapeKind shape_ = skRectangle;
  int curve_ = 0;
  int color_ = 0x1FFFFFFF;
  double ratio_ = 0;
  QString caption_;
  QChar symbol_ = 'A';
  Variant value_;
  TqlxComponent *link_ = nullptr;
  std::unique_ptr<TTestFrame> frame_;
  Int64 counter_ = 0;
  QString hidden_;
};

// Named "TqlxCustomMemoView": a text object with its wide text in Memo.
class TFakeMemoView : public TFakeView {
  QLX_CLASS_INFO(TFakeMemoView)
public:
  explicit TFakeMemoView(TComponent *owner);
  bool AutoWidth() const { return autoWidth_; }
  void SetAutoWidth(bool value) { autoWidth_ = value; }
  TqlxWideStrings *Memo() const { return memo_.get(); }
  void SetMemo(TqlxWideStrings *value);
  TqlxWideStrings &Lines() { return *memo_; }

private:
  bool autoWidth_ = false;
  std::unique_ptr<TqlxWideStrings> memo_;
};
class TTestMemoView : public TFakeMemoView {
  QLX_CLASS_INFO(TTestMemoView)
public:
  using TFakeMemoView::TFakeMemoView;
};

// A view with a string list.
class TTestListView : public TFakeView {
  QLX_CLASS_INFO(TTestListView)
public:
  explicit TTestListView(TComponent *owner);
  TStrings *Items() const { return items_.get(); }
  void SetItems(TStrings *value);
  TStringList &Lines() { return *items_; }

private:
  std::unique_ptr<TStringList> items_;
};

// A new object of T under parent (owned by parent's report), named when a name is given.
template <typename T> T *MakeObject(TComponent *parent, const QString &name = {}) {
  auto *object = new T(parent);
  if (!name.isEmpty())
    object->SetName(name);
  return object;
}

// Sets the decimal separator of the format settings for the lifetime of the object.
class TDecimalSeparatorScope {
public:
  explicit TDecimalSeparatorScope(QChar separator);
  ~TDecimalSeparatorScope();
  TDecimalSeparatorScope(const TDecimalSeparatorScope &) = delete;
  TDecimalSeparatorScope &operator=(const TDecimalSeparatorScope &) = delete;

private:
  QChar saved_;
};

// Registers the concrete test classes for streaming (once per run).
void RegisterTestClasses();
// The concrete test classes.
const std::vector<const TClassInfo *> &TestClasses();

} // namespace qlx::test
