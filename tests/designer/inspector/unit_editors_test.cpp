// The designer's unit editors show positions, sizes and paper measures in the
// designer's units and store what is typed in pixels or millimetres (a typed
// value found in the saved template); the properties the designer hides have
// no rows.
#include "designer/fake_designer.h"
#include "designer/inspector/editor_registries.h"
#include "designer/inspector/editor_rows.h"
#include "designer/inspector/property_editor.h"
#include "designer/inspector/type_editors.h"
#include "designer/inspector/unit_editors.h"
#include "designer/inspector/property_list.h"

#include "platform/graphics/graphics_objects.h"
#include "designer/inspector/binding_editors.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

struct UnitEditors : testing::Test {
  // Members are built in this order and destroyed in reverse, so the headless user interface
  // exists before the report and the designer and outlasts them both.
  TScopedHeadlessUI ui;
  TqlxReport report;
  qlx::test::TFakeDesigner designer{nullptr};
  TqlxReportPage *page = nullptr;
  TqlxMasterData *band = nullptr;
  TqlxMemoView *memo = nullptr;

  // Other tests leave the registry with the standard editors alone; the
  // designer's come after them, as at start-up.
  static void StartUpEditors() { qlx::test::RegisterStartUpEditors(); }
  void TearDown() override { StartUpEditors(); }
  void SetUp() override {
    // The editors are registered before a test builds its first list, because rows take their
    // editors and hidden properties from the registry.
    StartUpEditors();
    page = new TqlxReportPage(&report);
    page->SetName("Page1");
    band = new TqlxMasterData(page);
    band->SetName("MasterData1");
    memo = new TqlxMemoView(band);
    memo->SetName("Memo1");
    // The designer is set up last, when the report already has its page, band and memo.
    designer.Setup(&report, false);
  }
  // Returns null when the property has no row, which the tests of hidden properties rely on. The
  // row belongs to the list, so a further call with the same list puts the rows of another object
  // in its place.
  TqlxPropertyItem *Row(TqlxPropertyList &list, TObject &object, const QString &name) {
    list.SetComponent(&object);
    return list.FindItem(name);
  }
  // Types text into the object's row of the property: the error's message, or
  // empty when the value was taken.
  QString Type(TObject &object, const char *property, const char *text) {
    // The list lives just for this call, which is why the result is a text and not a row or an
    // editor.
    TqlxPropertyList list(&designer);
    TqlxPropertyItem *row = Row(list, object, property);
    // A missing row also gives a non-empty text, so it cannot be mistaken for an accepted value.
    if (!row)
      return QStringLiteral("no row %1").arg(property);
    try {
      row->Editor->SetValueText(text);
    } catch (const Exception &error) {
      return error.Message();
    }
    return {};
  }
};

TEST_F(UnitEditors, ShownInTheDesignersUnitsAndStoredAsPixelsOrMillimetres) {
  struct Case {
    int units;
    const char *property;
    double stored;
    const char *shown;
    const char *typed;
    double storedAfter;
  };
  // Positions and sizes are stored in pixels, 96 to the inch, and paper lengths in millimetres.
  // Units 0 are centimetres, 1 inches and 2 pixels. Units 3 are 9.6 pixels wide and 17 high: a
  // width of 96 shows as 10 and a height of 34 as 2. A top margin of 25.4 mm is 96 pixels, and 96
  // / 17 shows as 5.65; typing 1 stores 17 pixels, 25.4 / 96 * 17 mm. Whole results have no
  // decimals, others are rounded to two.
  const Case cases[] = {
      {0, "Left", 96, "2.54", "1", 96 / 2.54},
      {1, "Left", 96, "1", "0,5", 48},
      {2, "Top", 10.5, "10.50", "7", 7},
      {3, "Width", 96, "10", "2", 19.2},
      {3, "Height", 34, "2", "3", 51},
      {0, "PaperWidth", 210, "21", "29,7", 297},
      {1, "PaperWidth", 210, "8.27", "1", 25.4},
      {2, "PaperHeight", 25.4, "96", "48", 12.7},
      {3, "LeftMargin", 25.4, "10", "5", 12.7},
      {3, "TopMargin", 25.4, "5.65", "1", 25.4 / 96 * 17},
  };
  for (const Case &c : cases) {
    designer.SetUnits(c.units);
    // The property's name picks the object: paper sizes and margins belong to the page, the rest
    // to the memo. The casts give both branches the common type TObject.
    TObject &object = QString(c.property).contains("Paper") || QString(c.property).contains("Margin")
                          ? static_cast<TObject &>(*page)
                          : static_cast<TObject &>(*memo);
    const TPropInfo *prop = object.ClassInfo()->FindProperty(c.property);
    // The start value is written through the metadata and not through the editor, so it is in the
    // stored unit whatever units the designer shows.
    prop->SetValue(&object, Variant(c.stored));
    TqlxPropertyList list(&designer);
    TqlxPropertyItem *row = Row(list, object, c.property);
    ASSERT_TRUE(row) << c.property;
    EXPECT_EQ(row->Editor->GetValueText(), c.shown) << c.property << " in units " << c.units;
    row->Editor->SetValueText(c.typed);
    // Values such as 96 / 2.54 are not exact in binary, so a small tolerance replaces equality.
    EXPECT_NEAR(prop->GetValue(&object).ToDouble(), c.storedAfter, 1e-9) << c.property << " in units " << c.units;
  }
}

// A paper size or margin that leaves no room inside the margins is refused
// with the page dialog's message and the page keeps its lengths.
TEST_F(UnitEditors, PaperLengthsLeavingNoRoomInsideTheMarginsAreRefused) {
  designer.SetUnits(0);
  page->SetPaperWidth(210);
  page->SetPaperHeight(297);
  for (const char *margin : {"LeftMargin", "RightMargin", "TopMargin", "BottomMargin"})
    page->ClassInfo()->FindProperty(margin)->SetValue(page, Variant(10.0));
  // Typed values are centimetres, on a page of 210 by 297 mm with margins of 10. A left margin of
  // 20 gives 200 + 10 = 210, the whole width, and is refused; 19,9 leaves 1 mm and is taken. A
  // paper width of 2 equals the two margins of 10 mm, while a height of 2,1 leaves 1 mm. The cases
  // share one page, so the accepted ones come last and do not shift the limits of the others.
  const struct {
    const char *property, *typed;
    bool refused;
  } cases[] = {
      {"LeftMargin", "20", true},   {"RightMargin", "25", true}, {"TopMargin", "28,7", true},
      {"BottomMargin", "30", true}, {"PaperWidth", "2", true},   {"PaperHeight", "1,5", true},
      {"LeftMargin", "19,9", false}, {"PaperHeight", "2,1", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.property) + " " + c.typed);
    const TPropInfo *prop = page->ClassInfo()->FindProperty(c.property);
    const double before = prop->GetValue(page).ToDouble();
    const QString message = Type(*page, c.property, c.typed);
    EXPECT_EQ(message.isEmpty(), !c.refused);
    if (c.refused) {
      EXPECT_EQ(message, "The paper must be wider and higher than its margins");
      // Exact equality is right here: a refused length must leave the stored number untouched,
      // with no rounding on the way.
      EXPECT_EQ(prop->GetValue(page).ToDouble(), before);
    } else {
      // The typed centimetres are turned into the stored millimetres: "19,9" becomes 19.9 * 10 =
      // 199.
      EXPECT_NEAR(prop->GetValue(page).ToDouble(), QString(c.typed).replace(',', '.').toDouble() * 10, 1e-9);
    }
  }
}

// A length far beyond any sheet cannot be drawn or rounded by the designer
// (it ended the program): it is refused and the stored value kept.
TEST_F(UnitEditors, LengthsBeyondAnySheetAreRefused) {
  designer.SetUnits(0);
  page->SetPaperWidth(210);
  memo->SetLeft(8);
  // The limit works in both directions, as -1e300 is refused like 1e300. A negative position such
  // as -12,5 is still valid, and so is a paper 500 cm wide.
  const struct {
    TqlxComponent *object;
    const char *property, *typed;
    bool refused;
  } cases[] = {
      {memo, "Left", "1e300", true},       {memo, "Width", "-1e300", true}, {memo, "Top", "1e7", true},
      {page, "PaperWidth", "1e300", true}, {page, "PaperWidth", "1e7", true},
      {memo, "Left", "-12,5", false},      {page, "PaperWidth", "500", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.property) + " " + c.typed);
    const TPropInfo *prop = c.object->ClassInfo()->FindProperty(c.property);
    const double before = prop->GetValue(c.object).ToDouble();
    const QString message = Type(*c.object, c.property, c.typed);
    if (c.refused) {
      EXPECT_EQ(message, "Invalid property value");
      EXPECT_EQ(prop->GetValue(c.object).ToDouble(), before);
    } else {
      EXPECT_EQ(message, "");
      // The accepted values differ from the start values of 8 pixels and 210 mm, so a write that
      // was silently ignored would be noticed.
      EXPECT_NE(prop->GetValue(c.object).ToDouble(), before);
    }
  }
}

TEST_F(UnitEditors, ATypedValueIsWhatTheSavedTemplateHolds) {
  // The saved file is read with an outside tool, so the check does not depend on the program's own
  // reader. Without the tool the test is skipped and not failed.
  if (!qlx::test::HaveTool("xmllint"))
    GTEST_SKIP() << "xmllint (Debian's libxml2-utils) is not installed";
  designer.SetUnits(0);
  TqlxPropertyList list(&designer);
  // 2,54 cm is one inch, so the file must hold 96, the value in pixels and not the one typed.
  Row(list, *memo, "Left")->Editor->SetValueText("2,54");
  qlx::test::ScratchDir dir;
  const QString file = dir.File("units.qx3");
  report.SaveToFile(file);
  const auto left = qlx::test::RunTool("xmllint", {"--xpath", "string(//TqlxMemoView[@Name='Memo1']/@Left)", file});
  EXPECT_EQ(QString::fromStdString(left.out).trimmed(), "96");
}

TEST_F(UnitEditors, TheDesignerHidesItsPropertiesRows) {
  TqlxPropertyList list(&designer);
  const struct {
    TObject *object;
    const char *property;
  } hidden[] = {{memo, "DataSetName"}, {band, "DataSetName"}, {memo->Font(), "Height"}, {memo->Font(), "Pitch"},
                {page, "HGuides"},     {page, "Bin"},          {memo->Highlight(), "Active"}, {&report, "ScriptText"}};
  for (const auto &h : hidden) {
    // The property must exist in the class. Otherwise a misspelt name would also have no row, and
    // the check below would pass without proving that anything is hidden.
    ASSERT_NE(h.object->ClassInfo()->FindProperty(h.property), nullptr) << h.property;
    EXPECT_EQ(Row(list, *h.object, h.property), nullptr) << h.property;
  }
  // What stays: the font's size and the band's data set.
  EXPECT_NE(Row(list, *memo->Font(), "Size"), nullptr);
  EXPECT_NE(Row(list, *band, "DataSet"), nullptr);
}

TEST_F(UnitEditors, AFontSizeOfZeroIsRefusedAndChangesNothing) {
  memo->Font()->SetSize(10);
  TqlxPropertyList list(&designer);
  TqlxPropertyEditor &size = *Row(list, *memo->Font(), "Size")->Editor;
  EXPECT_THROW(size.SetValueText("0"), Exception);
  // The refused zero leaves the size at 10, and the same editor still takes 12 afterwards.
  EXPECT_EQ(memo->Font()->Size(), 10);
  size.SetValueText("12");
  EXPECT_EQ(memo->Font()->Size(), 12);
  // A negative size is a cell height, which has glyphs.
  size.SetValueText("-12");
  EXPECT_EQ(memo->Font()->Size(), -12);
}

TEST_F(UnitEditors, ChoosingADataSetOrFieldRewritesABoundText) {
  TqlxUserDataSet orders(nullptr), lines(nullptr);
  orders.SetUserName("Orders");
  orders.Fields()->Add("Amount");
  orders.Fields()->Add("Customer");
  lines.SetUserName("Order Lines");
  report.DataSets().AddDataSet(&orders);
  report.DataSets().AddDataSet(&lines);
  TqlxPropertyList list(&designer);
  TqlxPropertyEditor &dataSet = *Row(list, *memo, "DataSet")->Editor;
  // The designer registers its own editor for this property. The behaviour below, including the
  // text for an empty reference, belongs to that class.
  ASSERT_NE(dynamic_cast<TqlxDataSetProperty *>(&dataSet), nullptr);
  EXPECT_EQ(dataSet.GetValueText(), "(Not assigned)");
  dataSet.FillValueList();
  // The data sets appear under their user names and in the order in which they were added to the
  // report; sorted, "Order Lines" would come first.
  EXPECT_EQ(dataSet.Values, QStringList({"Orders", "Order Lines"}));
  memo->SetText("unbound");
  dataSet.SetValueText("Orders");
  // No field yet: the text stays.
  EXPECT_EQ(memo->Text().trimmed(), "unbound");
  // A list of its own for the field, so that the rows of the first list, and the editor taken from
  // it above, stay in place.
  TqlxPropertyList fieldList(&designer);
  TqlxPropertyEditor &field = *Row(fieldList, *memo, "DataField")->Editor;
  field.FillValueList();
  // The names come from the data set chosen just before, so the data set has to be written before
  // the field list is filled.
  EXPECT_EQ(field.Values, QStringList({"Amount", "Customer"}));
  field.SetValueText("Customer");
  // With both parts known, the text is replaced by the user name and the quoted field name in
  // brackets. The old text "unbound" is gone.
  EXPECT_EQ(memo->Text().trimmed(), "[Orders.\"Customer\"]");
  TqlxPropertyList again(&designer);
  Row(again, *memo, "DataSet")->Editor->SetValueText("Order Lines");
  // A new data set changes its part of the text and keeps the field, although no field of that
  // name was added to the second data set.
  EXPECT_EQ(memo->Text().trimmed(), "[Order Lines.\"Customer\"]");
  // A name that matches no data set is an error, while the empty text below is accepted and clears
  // the reference.
  EXPECT_THROW(Row(again, *memo, "DataSet")->Editor->SetValueText("Nobody"), std::exception);
  Row(again, *memo, "DataSet")->Editor->SetValueText("");
  EXPECT_EQ(memo->DataSet(), nullptr);
}

TEST_F(UnitEditors, ABindingChosenForSeveralTextObjectsRewritesEachBoundText) {
  TqlxUserDataSet orders(nullptr);
  orders.SetUserName("Orders");
  // This data set is given no fields, so the field name typed below is accepted without standing
  // in a list of known fields.
  report.DataSets().AddDataSet(&orders);
  auto *other = new TqlxMemoView(band);
  other->SetName("Memo2");
  memo->SetText("first");
  other->SetText("second");
  auto merged = MergePropertyLists({memo, other}, &designer);
  // The data set is written first and leaves both texts alone, as no field is set yet. The field
  // then completes the binding, and the texts are rewritten on that second write.
  merged->FindItem("DataSet")->Editor->SetValueText("Orders");
  merged->FindItem("DataField")->Editor->SetValueText("Amount");
  // The second memo is the important one: an editor that rewrote the text of the first object
  // alone would leave "second" here, even with the field stored in both.
  for (TqlxMemoView *bound : {memo, other}) {
    SCOPED_TRACE(bound->Name().toStdString());
    EXPECT_EQ(bound->DataField(), "Amount");
    EXPECT_EQ(bound->Text().trimmed(), "[Orders.\"Amount\"]");
  }
}

} // namespace
