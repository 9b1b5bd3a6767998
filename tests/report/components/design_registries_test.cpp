// The object and export-filter registries: entries in registration order,
// duplicates ignored, page kinds derived from the class, removal.
#include "model_test_classes.h"

#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "report/components/design_registries.h"

#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

// Stand-ins named like the bases the page kinds are derived from.
class TFakeDialogComponent : public TqlxComponent {
  QLX_CLASS_INFO(TFakeDialogComponent)
public:
  using TqlxComponent::TqlxComponent;
};
class TFakeDataSet : public TFakeDialogComponent {
  QLX_CLASS_INFO(TFakeDataSet)
public:
  using TFakeDialogComponent::TFakeDialogComponent;
};
class TRegistryDialogComponent : public TFakeDialogComponent {
  QLX_CLASS_INFO(TRegistryDialogComponent)
public:
  using TFakeDialogComponent::TFakeDialogComponent;
};
class TRegistryDataSet : public TFakeDataSet {
  QLX_CLASS_INFO(TRegistryDataSet)
public:
  using TFakeDataSet::TFakeDataSet;
};

const TClassInfo &TFakeDialogComponent::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TFakeDialogComponent, TqlxComponent>("TqlxDialogComponent").Abstract();
  return info;
}
const TClassInfo &TFakeDataSet::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TFakeDataSet, TFakeDialogComponent>("TqlxDataSet").Abstract();
  return info;
}
// Its own name is not one of the bases, so the dialog page kind expected below has to come from an
// ancestor.
const TClassInfo &TRegistryDialogComponent::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TRegistryDialogComponent, TFakeDialogComponent>("TqlxRegistryDialogComponent");
  return info;
}
const TClassInfo &TRegistryDataSet::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TRegistryDataSet, TFakeDataSet>("TqlxRegistryDataSet");
  return info;
}

class DesignRegistries : public testing::Test {
protected:
  // The registries outlive a single test. Freeing them before and after keeps entries from leaking
  // into or out of a test, which would upset the counts and indexes checked here.
  void SetUp() override { FreeDesignRegistries(); }
  void TearDown() override { FreeDesignRegistries(); }
};

TEST_F(DesignRegistries, ObjectEntriesKeepOrderAndIgnoreRepeats) {
  TqlxObjectCollection &objects = ObjectRegistry();
  const TClassInfo *memo = &TTestMemoView::StaticClassInfo();
  const TClassInfo *shape = &TTestShapeView::StaticClassInfo();
  // A category has no class but still takes an index, here 0.
  objects.RegisterObjectCategory("Shapes", nullptr, "obShapes", 7);
  objects.RegisterObject(memo, nullptr, "", "", 0, 2);
  // An entry is identified by class and design flags together. Flags 0 and 2 give the shape two
  // entries; the third call repeats flags 2 and is dropped despite its other hint and icon. Five
  // calls leave four entries.
  objects.RegisterObject(shape, nullptr, "obRect", "Shapes", 0, 5);
  objects.RegisterObject(shape, nullptr, "obEllipse", "Shapes", 2, 6);
  objects.RegisterObject(shape, nullptr, "ignored", "", 2, 9); // same class and flags
  ASSERT_EQ(objects.Count(), 4);

  const TqlxObjectItem &category = objects.GetItem(0);
  EXPECT_EQ(category.ObjectClass, nullptr);
  EXPECT_EQ(category.Category, "Shapes");
  EXPECT_EQ(category.HintKey, "obShapes");
  EXPECT_EQ(category.IconIndex, 7);
  // Without a class there is nothing to derive page kinds from, so the set stays empty.
  EXPECT_EQ(category.PageKinds.Mask(), 0u);
  EXPECT_EQ(objects.GetItem(1).ObjectClass, memo);
  EXPECT_EQ(objects.GetItem(3).DesignFlags, 2);
  EXPECT_EQ(objects.GetItem(3).HintKey, "obEllipse");
  EXPECT_THROW(objects.GetItem(4), EListError);

  // Registered classes can be read from templates.
  EXPECT_EQ(GetClass(shape->ClassName()), shape);

  // Removes every entry of the class whatever its flags, here two, and the rest close up in their
  // old order.
  objects.UnregisterObject(shape);
  ASSERT_EQ(objects.Count(), 2);
  EXPECT_EQ(objects.GetItem(0).ObjectClass, nullptr);
  EXPECT_EQ(objects.GetItem(1).ObjectClass, memo);
}

TEST_F(DesignRegistries, PageKindsComeFromTheClassUnlessGiven) {
  TqlxObjectCollection &objects = ObjectRegistry();
  struct Case {
    const TClassInfo *cls;
    TqlxPageKinds given;
    TqlxPageKinds expected;
  };
  // An empty set means "derive from the class", and a given set is taken as it is. For the data
  // set only pkData is expected, so the data check must win over the dialog check that would match
  // as well.
  const Case cases[] = {
      {&TTestMemoView::StaticClassInfo(), {}, {pkReport}},
      {&TRegistryDialogComponent::StaticClassInfo(), {}, {pkDialog}},
      {&TRegistryDataSet::StaticClassInfo(), {}, {pkData}}, // a data set is also a dialog component
      {&TTestShapeView::StaticClassInfo(), {pkData, pkReport}, {pkData, pkReport}},
      {&TTestBand::StaticClassInfo(), {pkDotMatrix}, {pkDotMatrix}},
  };
  for (const Case &c : cases)
    objects.RegisterObject(c.cls, nullptr, "", "", 0, 0, c.given);
  // Item i belongs to case i only because no class appears twice: with equal flags a repeat would
  // be ignored and shift all later indexes.
  for (int i = 0; i < int(std::size(cases)); ++i)
    EXPECT_EQ(objects.GetItem(i).PageKinds.Mask(), cases[i].expected.Mask()) << cases[i].cls->ClassName().toStdString();
}

TEST_F(DesignRegistries, ExportFiltersAreListedOnceUntilTheyLeave) {
  // The registry never looks into a filter; addresses stand in for filters here.
  auto *pdf = reinterpret_cast<TqlxCustomExportFilter *>(0x1000);
  auto *html = reinterpret_cast<TqlxCustomExportFilter *>(0x2000);
  // A null filter is skipped without an error, so it does not show in the count below.
  RegisterExportFilter(nullptr);
  RegisterExportFilter(pdf);
  RegisterExportFilter(html);
  RegisterExportFilter(pdf);
  TqlxExportFilterCollection &filters = ExportFilterRegistry();
  ASSERT_EQ(filters.Count(), 2);
  EXPECT_EQ(filters.GetItem(0).Filter, pdf);
  EXPECT_EQ(filters.GetItem(1).Filter, html);

  // Removing a filter that was never registered changes nothing.
  UnregisterExportFilter(reinterpret_cast<TqlxCustomExportFilter *>(0x3000));
  UnregisterExportFilter(pdf);
  ASSERT_EQ(filters.Count(), 1);
  EXPECT_EQ(filters.GetItem(0).Filter, html);

  // After the registries are freed a late filter leaves without harm, and the
  // next access starts empty.
  FreeDesignRegistries();
  UnregisterExportFilter(html);
  // The registry is fetched again because the earlier reference was taken before the freeing.
  EXPECT_EQ(ExportFilterRegistry().Count(), 0);
}

TEST_F(DesignRegistries, WizardsAreListedOnceUntilRemoved) {
  // The registry never creates a wizard; any classes stand in for wizard classes.
  const TClassInfo *standard = &TTestMemoView::StaticClassInfo();
  const TClassInfo *connection = &TTestShapeView::StaticClassInfo();
  TqlxWizardCollection &wizards = WizardRegistry();
  wizards.RegisterWizard(standard, 3);
  // Null is skipped here too, so the connection class lands at index 1.
  wizards.RegisterWizard(nullptr, 1);
  wizards.RegisterWizard(connection, 4);
  // The repeat does not update the entry: the icon stays 3 and does not become 9.
  wizards.RegisterWizard(standard, 9);
  ASSERT_EQ(wizards.Count(), 2);
  EXPECT_EQ(wizards.GetItem(0).WizardClass, standard);
  EXPECT_EQ(wizards.GetItem(0).IconIndex, 3);
  EXPECT_EQ(wizards.GetItem(0).Bitmap, nullptr);
  EXPECT_FALSE(wizards.GetItem(0).OnToolbar);
  EXPECT_EQ(wizards.GetItem(1).WizardClass, connection);
  wizards.UnregisterWizard(standard);
  ASSERT_EQ(wizards.Count(), 1);
  // The remaining entry moves down to index 0, which makes index 1 out of range.
  EXPECT_EQ(wizards.GetItem(0).WizardClass, connection);
  EXPECT_THROW(wizards.GetItem(1), EListError);
}

} // namespace
