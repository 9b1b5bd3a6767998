// The difference writers of prepared pages: which keys each change produces,
// the full difference, and that the attribute text reads back.
#include "model_test_classes.h"

#include "report/components/xml_serializer.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

// Compares components with a reference and checks the exact text written for their differences,
// then feeds such text to the serializer to see the object restored. MakeAt creates each component
// under the fixture's report with given bounds, so two objects start out equal and a test changes
// just what it is about. Expected strings include the leading space of each key, and their order
// matters.
class ComponentDiffTest : public testing::Test {
protected:
  void SetUp() override { RegisterTestClasses(); }

  template <typename T> T *MakeAt(double left, double top, double width, double height) {
    auto *object = new T(&report);
    object->SetBounds(left, top, width, height);
    return object;
  }

  // Numbers are expected with a point, as in "1.5". Being declared before the report, this scope
  // is in force before the report is built and ends after it is destroyed.
  TDecimalSeparatorScope decimalPoint{'.'};
  TTestReport report;
};

TEST_F(ComponentDiffTest, CommonDiffKeys) {
  struct Case {
    const char *what;
    std::function<void(TTestShapeView &)> change;
    AnsiString expected;
  } cases[] = {
      {"nothing", [](TTestShapeView &) {}, ""},
      {"left within tolerance", [](TTestShapeView &v) { v.SetLeft(1.00005); }, ""},
      {"left", [](TTestShapeView &v) { v.SetLeft(1.5); }, " l=\"1.5\""},
      {"top", [](TTestShapeView &v) { v.SetTop(7); }, " t=\"7\""},
      {"width", [](TTestShapeView &v) { v.SetWidth(9); }, " w=\"9\""},
      {"height", [](TTestShapeView &v) { v.SetHeight(0.25); }, " h=\"0.25\""},
      {"visible", [](TTestShapeView &v) { v.SetVisible(false); }, " Visible=\"0\""},
      {"tag", [](TTestShapeView &v) { v.SetTag(-3); }, " Tag=\"-3\""},
      {"font name", [](TTestShapeView &v) { v.Font()->SetName("A&B"); },
       " Font.Name=\"A&#38;B\" ParentFont=\"0\""},
      {"font size", [](TTestShapeView &v) { v.Font()->SetSize(12); }, " Font.Size=\"12\" ParentFont=\"0\""},
      {"font colour", [](TTestShapeView &v) { v.Font()->SetColor(255); }, " Font.Color=\"255\" ParentFont=\"0\""},
      {"font style", [](TTestShapeView &v) { v.Font()->SetStyle({fsBold, fsUnderline}); },
       " Font.Style=\"5\" ParentFont=\"0\""},
      {"font charset", [](TTestShapeView &v) { v.Font()->SetCharset(204); },
       " Font.Charset=\"204\" ParentFont=\"0\""},
      {"all, in key order",
       [](TTestShapeView &v) {
         // The setters run in a different order from the expected keys: the tag is set first but
         // written last, so the writer fixes the order, not the caller.
         v.SetTag(1);
         v.Font()->SetSize(8);
         v.SetVisible(false);
         v.SetBounds(5, 6, 7, 8);
       },
       " l=\"5\" t=\"6\" w=\"7\" h=\"8\" Visible=\"0\" Font.Size=\"8\" ParentFont=\"0\" Tag=\"1\""},
  };
  for (const Case &c : cases) {
    // Each case gets new objects with the same bounds, so no change leaks into the next case and
    // the difference holds that change alone.
    auto *reference = MakeAt<TTestShapeView>(1, 2, 3, 4);
    auto *object = MakeAt<TTestShapeView>(1, 2, 3, 4);
    c.change(*object);
    EXPECT_EQ(object->WriteCommonDiff(reference), c.expected) << c.what;

    // The difference applied to a copy of the reference gives the object again.
    auto *copy = MakeAt<TTestShapeView>(1, 2, 3, 4);
    TqlxXMLSerializer serializer;
    serializer.XMLToProps(c.expected, copy);
    EXPECT_EQ(serializer.Errors().Count(), 0) << c.what;
    // An empty difference means equal as far as this writer compares. In the tolerance case the
    // copy stays at 1 while the object is at 1.00005, which still counts as equal.
    EXPECT_EQ(copy->WriteCommonDiff(object), "") << c.what;
  }
}

TEST_F(ComponentDiffTest, ParentFontBackOnWritesNoFont) {
  auto *reference = MakeAt<TTestShapeView>(0, 0, 1, 1);
  // Setting the size also turns ParentFont off on the reference, as the font cases above show. The
  // object still has it on, so only the flag is written and the font keys are left out.
  reference->Font()->SetSize(20);
  auto *object = MakeAt<TTestShapeView>(0, 0, 1, 1);
  EXPECT_EQ(object->WriteCommonDiff(reference), " ParentFont=\"1\"");
}

TEST_F(ComponentDiffTest, BandsAlwaysWriteTopAndAutoWidthTextNoWidth) {
  auto *bandReference = MakeAt<TTestBand>(0, 2, 10, 10);
  // The bounds equal those of the reference, yet the top is written for a band.
  auto *band = MakeAt<TTestBand>(0, 2, 10, 10);
  EXPECT_EQ(band->WriteCommonDiff(bandReference), " t=\"2\"");

  auto *memoReference = MakeAt<TTestMemoView>(0, 0, 10, 10);
  auto *memo = MakeAt<TTestMemoView>(0, 0, 30, 10);
  EXPECT_EQ(memo->WriteCommonDiff(memoReference), " w=\"30\"");
  // The widths still differ, 30 against 10, but with auto width on the difference is no longer
  // written.
  memo->SetAutoWidth(true);
  EXPECT_EQ(memo->WriteCommonDiff(memoReference), "");
}

TEST_F(ComponentDiffTest, FontDiffTakesThePrefix) {
  TFont a, b;
  b.SetName("Tahoma");
  // Styles are written as a sum of bits: italic alone gives 2, while bold and underline in the
  // table above give 5, that is 1 + 4.
  b.SetStyle({fsItalic});
  // The changed font comes first and the one it is compared with second; the prefix is put before
  // every key, not just once.
  EXPECT_EQ(TqlxComponent::WriteFontDiff(b, a, "\n"), "\nFont.Name=\"Tahoma\"\nFont.Style=\"2\"");
  EXPECT_EQ(TqlxComponent::WriteFontDiff(a, a, " "), "");
}

TEST_F(ComponentDiffTest, FullDiffIsTheObjectsAttributesAndTheCommonDiff) {
  auto *band = MakeAt<TTestBand>(1, 2, 3, 4);
  EXPECT_EQ(band->WriteFullDiff(nullptr), "Left=\"1\" Top=\"2\" Width=\"3\" Height=\"4\"");
  EXPECT_EQ(band->WriteDiff(nullptr), band->WriteFullDiff(nullptr));
  auto *reference = MakeAt<TTestBand>(0, 2, 3, 4);
  // The object's own attributes come first, whether or not they differ, then the common
  // difference. That part starts with its own space, hence the two spaces before l. Left differs,
  // 1 against 0, while the equal top appears because this is a band.
  EXPECT_EQ(band->WriteFullDiff(reference), "Left=\"1\" Top=\"2\" Width=\"3\" Height=\"4\"  l=\"1\" t=\"2\"");

  // An object with nothing to write has an empty attribute part.
  auto *page = new TTestDialogPage(&report);
  EXPECT_EQ(page->WriteFullDiff(nullptr), "");

  auto *copy = MakeAt<TTestBand>(0, 0, 0, 0);
  TqlxXMLSerializer serializer;
  serializer.XMLToProps(band->WriteFullDiff(reference), copy);
  // The copy started with all bounds at zero. Once the text is applied only the top remains, which
  // a band writes even when it matches, so this is the result for equal bands.
  EXPECT_EQ(copy->WriteCommonDiff(band), " t=\"2\"");
}

} // namespace
