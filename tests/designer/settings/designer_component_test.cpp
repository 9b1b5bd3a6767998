// The designer component: the current-component pointer, restrictions, the
// template extension and list, and the unit conversions.
#include "designer/settings/designer_component.h"
#include "designer/settings/designer_units.h"
#include "designer/settings/template_list.h"

#include "platform/graphics/graphics_objects.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_lists.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(DesignerComponent, TheLastCreatedIsCurrentAndRestrictsCommands) {
  // Holds only if no designer component from another test is still alive, because the current one
  // is shared by the whole program.
  EXPECT_EQ(CurrentDesigner(), nullptr);
  EXPECT_TRUE(IsRestrictionAllowed(drDontSaveReport));
  EXPECT_EQ(DesignerTemplateExtension(), "qx3");
  {
    TqlxDesigner first(nullptr);
    TqlxDesigner second(nullptr);
    EXPECT_EQ(CurrentDesigner(), &second);
    EXPECT_EQ(second.DefaultScriptLanguage(), "PascalScript");
    EXPECT_EQ(second.DefaultFont()->Name(), "Arial");
    EXPECT_EQ(second.DefaultFont()->Size(), 10);
    EXPECT_EQ(second.DefaultPaperSize(), 9);
    // Restrictions are asked through the current designer, so those set on the second component
    // decide, and an action missing from the set stays allowed.
    second.SetRestrictions({drDontSaveReport, drDontEditInternalDatasets});
    EXPECT_FALSE(IsRestrictionAllowed(drDontSaveReport));
    EXPECT_FALSE(IsRestrictionAllowed(drDontEditInternalDatasets));
    EXPECT_TRUE(IsRestrictionAllowed(drDontLoadReport));
    // One leading dot is dropped from the stored extension, but a lone "." is kept as it is.
    for (const auto &[stored, used] : {std::pair{".qx3", "qx3"}, std::pair{"fr3", "fr3"}, std::pair{".", "."}}) {
      second.SetTemplatesExt(stored);
      EXPECT_EQ(DesignerTemplateExtension(), used);
    }
  } // destroying any of them leaves none current
  EXPECT_EQ(CurrentDesigner(), nullptr);
}

TEST(DesignerComponent, OnlyThreePropertiesDeclareDefaults) {
  QStringList withDefaults;
  // Reads the property metadata instead of an instance, so adding or removing a declared default
  // in the class shows up here.
  for (const TPropInfo *prop : TqlxDesigner::StaticClassInfo().DeclaredProperties())
    if (prop->HasDefault())
      withDefaults << prop->Name();
  EXPECT_EQ(withDefaults, QStringList({"CloseQuery", "Gradient", "Standalone"}));
  EXPECT_EQ(GetEnumInfo(drDontInsertObject).Count(), 14);
  // The last of the 14 values has index 13. Together the two checks notice a value added to or
  // removed from the enumeration.
  EXPECT_EQ(GetEnumInfo(drDontInsertObject).NameOf(13), "drDontEditInternalDatasets");
}

TEST(DesignerUnits, ConversionTable) {
  const struct {
    int units;
    bool isX;
    double millimetres, units_;
  } cases[] = {
      {duCM, true, 25, 2.5},           {duInches, false, 50.8, 2},   {duPixels, true, 25.4, 96},
      {duChars, true, 10, 4},          // 37.7953 / 9.6 = 3.94 columns
      {duChars, false, 10, 2},         // 37.7953 / 17 = 2.22 lines
  };
  for (const auto &c : cases)
    EXPECT_NEAR(MillimetresToUnits(c.units, c.isX, c.millimetres), c.units_, 1e-9) << c.units;
  EXPECT_NEAR(UnitsToMillimetres(duCM, true, 2.5), 25, 1e-9);
  EXPECT_NEAR(UnitsToMillimetres(duInches, true, 2), 50.8, 1e-9);
  EXPECT_NEAR(UnitsToMillimetres(duPixels, true, 96), 25.4, 1e-9);
  // Whole characters make the way back inexact: 10 mm becomes 4 columns, and 4 columns of 9.6
  // pixels are 38.4 pixels.
  EXPECT_NEAR(UnitsToMillimetres(duChars, true, 4), 38.4 / 3.77953, 1e-9);  // 10.16 mm
  EXPECT_NEAR(UnitsToMillimetres(duChars, false, 2.4), 34 / 3.77953, 1e-9); // whole lines only
}

TEST(TemplateList, FilesOfTheExtensionInAnyCase) {
  QTemporaryDir dir;
  // "dqx3" ends in the extension's letters but has no dot before them, so it must not be listed.
  for (const char *name : {"a.qx3", "B.QX3", "c.txt", "dqx3"}) {
    QFile file(dir.path() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  TStringList list;
  // An entry already in the list must be gone afterwards, since the call replaces the contents and
  // does not add to them.
  list.Add("stale");
  GetTemplateList(dir.path(), "qx3", "/unused/", list);
  QStringList names;
  for (int i = 0; i < list.Count(); ++i)
    names << list.Strings(i);
  // A folder is read in no promised order, so the names are sorted before comparing. Capitals sort
  // before small letters, which puts "B.QX3" first.
  names.sort();
  EXPECT_EQ(names, QStringList({dir.path() + "/B.QX3", dir.path() + "/a.qx3"}));

  // "." and empty mean the application folder.
  GetTemplateList(" . ", "txt", dir.path() + "/", list);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Strings(0), dir.path() + "/c.txt");

  TqlxDesigner designer(nullptr);
  // A handler on the current designer takes the place of the folder search: its entry is the only
  // one, although the folder still holds matching files.
  designer.OnGetTemplateList = [](TStrings &target) { target.Add("from the host"); };
  GetTemplateList(dir.path(), "qx3", "/unused/", list);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Strings(0), "from the host");
}

} // namespace
