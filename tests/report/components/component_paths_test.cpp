// Names by which report objects refer to components: qualified lookup and the
// names references are written with.
#include "model_test_classes.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "report/components/component_paths.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

// Named like the platform's form, data module and frame classes.
class TFakeForm : public TComponent {
  QLX_CLASS_INFO(TFakeForm)
public:
  using TComponent::TComponent;
};
class TFakeDataModule : public TComponent {
  QLX_CLASS_INFO(TFakeDataModule)
public:
  using TComponent::TComponent;
};
class TFakeFrame : public TComponent {
  QLX_CLASS_INFO(TFakeFrame)
public:
  using TComponent::TComponent;
};

// The metadata name is TCustomForm, not the C++ name. The function-local static is built on first
// use, so initialisation order between source files does not matter.
const TClassInfo &TFakeForm::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TFakeForm, TComponent>("TCustomForm");
  return info;
}
const TClassInfo &TFakeDataModule::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TFakeDataModule, TComponent>("TDataModule");
  return info;
}
const TClassInfo &TFakeFrame::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TFakeFrame, TComponent>("TCustomFrame");
  return info;
}

// Form1 owns the report and Table0, the report owns Memo1, Form2 owns Table1 and Frame1, and
// Frame1 owns Table2. This gives one component inside the report, one beside it and two that need
// a path.
class ComponentPathsTest : public testing::Test {
protected:
  void SetUp() override {
    form1 = MakeObject<TFakeForm>(nullptr, "Form1");
    form2 = MakeObject<TFakeForm>(nullptr, "Form2");
    module = MakeObject<TFakeDataModule>(nullptr, "Data1");
    // Keys are in upper case because the finder upper-cases the name it is given; a mixed-case key
    // would not be found.
    globals = {{"FORM1", form1}, {"FORM2", form2}, {"DATA1", module}};
    SetGlobalComponentFinder([this](const QString &name) { return globals.value(name.toUpper(), nullptr); });
    report = new TTestReport(form1);
    report->SetName("Report1");
    memo = MakeObject<TTestMemoView>(report, "Memo1");
    onHost = MakeObject<TComponent>(form1, "Table0");
    onForm2 = MakeObject<TComponent>(form2, "Table1");
    frame = MakeObject<TFakeFrame>(form2, "Frame1");
    onFrame = MakeObject<TComponent>(frame, "Table2");
  }
  void TearDown() override {
    // The finder goes first: it captures the fixture, and its table still points at the forms
    // deleted next. The other components go with their owners.
    SetGlobalComponentFinder(nullptr);
    delete form1;
    delete form2;
    delete module;
  }

  TFakeForm *form1 = nullptr, *form2 = nullptr;
  TFakeDataModule *module = nullptr;
  QHash<QString, TComponent *> globals;
  TTestReport *report = nullptr;
  TTestMemoView *memo = nullptr;
  TComponent *onHost = nullptr, *onForm2 = nullptr, *onFrame = nullptr;
  TFakeFrame *frame = nullptr;
};

// The name is built by walking up the owners: Table2 sits in Frame1, which sits in Form2, hence
// Form2.Frame1.Table2.
TEST_F(ComponentPathsTest, FullNames) {
  auto *onModule = MakeObject<TComponent>(module, "Query1");
  TFakeFrame looseFrame(nullptr);
  looseFrame.SetName("Frame9");
  auto *onLooseFrame = MakeObject<TComponent>(&looseFrame, "Table3");
  // This owner has no name and is neither form, data module nor frame, so the name expected for
  // Table4 is empty.
  TComponent plainOwner(nullptr);
  auto *elsewhere = MakeObject<TComponent>(&plainOwner, "Table4");
  TComponent ownerless(nullptr);
  ownerless.SetName("Alone");

  struct Case {
    TComponent *referenced;
    QString name;
  } cases[] = {
      {nullptr, ""},           {memo, "Memo1"},          {onHost, "Table0"},
      {onForm2, "Form2.Table1"}, {onModule, "Data1.Query1"}, {onFrame, "Form2.Frame1.Table2"},
      {onLooseFrame, "Frame9.Table3"}, {elsewhere, ""},   {&ownerless, "Alone"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(GetComponentFullName(report, c.referenced), c.name) << c.name.toStdString();
  // Only a report context reaches its owner's components by plain name.
  EXPECT_EQ(GetComponentFullName(memo, onHost), "Form1.Table0");
}

TEST_F(ComponentPathsTest, LookupByPath) {
  // A path must resolve to its last part: Form2.Frame1.Table2.X gives null, not Table2. Table0 is
  // reached from the report through its owner, but not from the memo. A null context or an empty
  // name gives null without an exception.
  struct Case {
    TComponent *context;
    QString name;
    TComponent *found;
  } cases[] = {
      {report, "memo1", memo},          {report, "Table0", onHost},      {memo, "Table0", nullptr},
      {report, "Form2.Table1", onForm2}, {report, "Form2.Frame1.Table2", onFrame},
      {report, "Form2.Nothing", nullptr}, {report, "Nowhere.Table1", nullptr},
      {report, "Form2.Frame1.Table2.X", nullptr}, {nullptr, "Memo1", nullptr}, {report, "", nullptr},
  };
  for (const Case &c : cases)
    EXPECT_EQ(FindComponentByPath(c.context, c.name), c.found) << c.name.toStdString();
}

TEST_F(ComponentPathsTest, FailuresInsideTheLookupBecomeMissing) {
  // Form2 is not in the report, so the path reaches this finder. The caller must see
  // EClassNotFound with the full path, not the inner error.
  SetGlobalComponentFinder([](const QString &) -> TComponent * { throw EInvalidOperation("broken"); });
  try {
    FindComponentByPath(report, "Form2.Table1");
    FAIL() << "no error";
  } catch (const EClassNotFound &error) {
    EXPECT_EQ(error.Message(), "Missing Form2.Table1");
  }
}

} // namespace
