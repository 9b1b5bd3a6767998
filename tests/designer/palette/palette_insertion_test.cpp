// Inserting objects and bands from the palette and the band menu into the
// designer's current page.
#include "designer/palette/palette_insertion.h"

#include "designer/designer_controller.h"
#include "designer/settings/designer_component.h"
#include "designer/settings/designer_units.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/property_metadata.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/subreport.h"
#include "support/test_support.h"
#include "designer/fake_designer.h"

#include <gtest/gtest.h>

namespace {

// A view that takes whatever is drawn inside it.
class TTestContainer : public TqlxView {
  QLX_CLASS_INFO(TTestContainer)
public:
  explicit TTestContainer(TComponent *owner) : TqlxView(owner) {
    SetComponentStyle(ComponentStyle() + TqlxComponentStyle{sfContainer});
  }
  // Takes over any object offered to it and keeps the object where it was on the page. An object
  // at 110, 110 offered to a container at 100, 100 ends up with a Left and Top of 10.
  bool AcceptChild(TqlxComponent *object) override {
    // The offsets must be worked out before SetParent, since the object's absolute position
    // depends on its parent.
    const double left = object->AbsLeft() - AbsLeft(), top = object->AbsTop() - AbsTop();
    object->SetParent(this);
    object->SetBounds(left, top, object->Width(), object->Height());
    return true;
  }
};

} // namespace

// Built on the first call and kept, so each class has one info object. The tests rely on that when
// they compare class infos by address.
const TClassInfo &TTestContainer::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TTestContainer, TqlxView>("TTestContainer");
  return info;
}

namespace {

using qlx::test::TFakeDesigner;

// Loads a report into a designer without a window and arms and draws objects on its current page.
// The insertion works on the designer by reference and the designer on the report, so the members
// must be created in this order.
struct InsertionFixture : testing::Test {
  TScopedHeadlessUI ui;
  TqlxReport report;
  TFakeDesigner designer{nullptr};
  std::unique_ptr<TqlxPaletteInsertion> insertion;

  void SetUp() override {
    designer.Setup(&report, false);
    designer.LoadReportIntoDesigner();
    // Without grid alignment a drag keeps its exact pixels, which the tests compare with the
    // positions of the inserted objects.
    designer.Workspace().SetGridAlign(false);
    insertion = std::make_unique<TqlxPaletteInsertion>(designer);
  }
  // Frees the insertion while the designer it works on still exists.
  void TearDown() override { insertion.reset(); }
  TqlxObjectItem Item(const TClassInfo &cls, int flags = 0) {
    TqlxObjectItem item;
    item.ObjectClass = &cls;
    item.DesignFlags = std::uint16_t(flags);
    return item;
  }
  // Plays a whole mouse gesture: the pointer moves to the start, the left button goes down, the
  // pointer moves with the button held, and the button is released. Whatever was armed before the
  // call is inserted through the workspace's own mouse handling.
  void Drag(int x1, int y1, int x2, int y2) {
    TqlxDesignerWorkspace &ws = designer.Workspace();
    ws.MouseMove({}, x1, y1);
    ws.MouseDown(mbLeft, {}, x1, y1);
    ws.MouseMove({ssLeft}, x2, y2);
    ws.MouseUp(mbLeft, {}, x2, y2);
  }
  // An inserted object becomes the selection, so the tests use this to reach what a drag has just
  // made. Null means that nothing is selected.
  TqlxComponent *Selected() { return designer.SelectedObjects().empty() ? nullptr : designer.SelectedObjects()[0]; }
  // Creates an object directly, without the palette. The designer keeps its own list of the page's
  // objects, so it has to reload that list before a drag can take the new object into account.
  template <typename T> T *Add(TqlxComponent *parent, const QString &name, double l, double t, double w, double h) {
    auto *object = new T(parent);
    object->SetName(name);
    object->SetBounds(l, t, w, h);
    designer.ReloadPageObjects();
    return object;
  }
  // Evaluates the expression on a freshly saved template, which checks the file and not just the
  // objects in memory. It needs xmllint, so callers test for the tool first. The output is trimmed
  // because xmllint may end it with a line break.
  QString XPath(const QString &expression) {
    qlx::test::ScratchDir dir;
    report.SaveToFile(dir.File("inserted.qx3"));
    const auto result = qlx::test::RunTool("xmllint", {"--xpath", expression, dir.File("inserted.qx3")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return QString::fromStdString(result.out).trimmed();
  }
};

TEST_F(InsertionFixture, ArmingTakesTheClassSizeOrTheDefaultOfTheUnits) {
  TqlxDesignerWorkspace &ws = designer.Workspace();
  designer.SetUnits(duPixels);
  ASSERT_TRUE(insertion->ArmObject(Item(TqlxMemoView::StaticClassInfo())));
  EXPECT_EQ(ws.Insertion().ComponentClass, &TqlxMemoView::StaticClassInfo());
  EXPECT_EQ(ws.Insertion().DefaultWidth, 80);
  EXPECT_EQ(ws.Insertion().DefaultHeight, 16);
  // An item without a class is refused and also disarms the memo armed before it.
  EXPECT_FALSE(insertion->ArmObject(TqlxObjectItem{}));
  EXPECT_EQ(ws.Insertion().ComponentClass, nullptr);
  designer.SetPage(nullptr);
  EXPECT_FALSE(insertion->ArmObject(Item(TqlxMemoView::StaticClassInfo())));
}

TEST_F(InsertionFixture, LinesStayArmedOtherObjectsReturnToSelectUnlessEditingText) {
  TqlxDesignerWorkspace &ws = designer.Workspace();
  const struct {
    const TClassInfo *cls;
    TqlxPaletteTool toolBefore;
    bool staysArmed;
    TqlxPaletteTool toolAfter;
  } cases[] = {{&TqlxLineView::StaticClassInfo(), ptSelect, true, ptSelect},
               {&TqlxMemoView::StaticClassInfo(), ptSelect, false, ptSelect},
               {&TqlxMemoView::StaticClassInfo(), ptText, false, ptText}};
  int y = 50;
  for (const auto &c : cases) {
    ASSERT_TRUE(insertion->ArmObject(Item(*c.cls)));
    insertion->SelectTool(c.toolBefore);
    ASSERT_TRUE(insertion->ArmObject(Item(*c.cls)));
    // For the text case the class is armed directly on the workspace after the tool is chosen, so
    // that the drag takes place with ptText as the current tool.
    if (c.toolBefore == ptText)
      insertion->SelectTool(ptText), ws.SetInsertion(c.cls, 0, 90, 20);
    const int undoBefore = designer.UndoBuffer().UndoCount();
    Drag(40, y, 140, y + 20);
    TqlxComponent *object = Selected();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->ClassInfo(), c.cls);
    EXPECT_EQ(object->Parent(), designer.Page());
    EXPECT_FALSE(object->Name().isEmpty());
    EXPECT_EQ(ws.Insertion().ComponentClass != nullptr, c.staysArmed) << c.cls->ClassName().toStdString();
    EXPECT_EQ(insertion->Tool(), c.toolAfter);
    EXPECT_TRUE(designer.Modified());
    // Drawing an object is a single undo step, however many mouse events it took.
    EXPECT_EQ(designer.UndoBuffer().UndoCount(), undoBefore + 1);
    // Each object is 20 pixels high and the next starts 60 lower, at 50, 110 and 170, so no drag
    // begins on an earlier object.
    y += 60;
  }
}

TEST_F(InsertionFixture, AMemoDrawnWhollyInsideAContainerJoinsIt) {
  auto *container = Add<TTestContainer>(designer.Page(), "Box", 100, 100, 200, 200);
  const struct {
    int x1, y1, x2, y2;
    // The box covers 100 to 300 both ways. The first memo fits inside it; the second starts inside
    // at 250 but ends at 350, so it stays on the page.
    bool inside;
  } cases[] = {{110, 110, 200, 140, true}, {250, 250, 350, 280, false}};
  for (const auto &c : cases) {
    ASSERT_TRUE(insertion->ArmObject(Item(TqlxMemoView::StaticClassInfo())));
    Drag(c.x1, c.y1, c.x2, c.y2);
    TqlxComponent *memo = Selected();
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Parent(), c.inside ? container : designer.Page()) << c.x1;
    // The absolute position is the drawn one with either parent, although inside the box the
    // memo's own Left is 10.
    EXPECT_DOUBLE_EQ(memo->AbsLeft(), c.x1);
  }
}

TEST_F(InsertionFixture, RestrictedOrAboveThePageInsertsNothing) {
  TqlxDesigner component(nullptr);
  // Insertion asks the current designer component for its restrictions, so this one has to be
  // current while the drags run.
  TqlxDesigner *previous = SetCurrentDesigner(&component);
  const int pages = report.PagesCount();
  component.SetRestrictions({drDontInsertObject});
  // Arming still succeeds under the restriction. The drag is what gets refused, and it leaves
  // nothing armed.
  ASSERT_TRUE(insertion->ArmObject(Item(TqlxMemoView::StaticClassInfo())));
  Drag(40, 40, 140, 60);
  EXPECT_EQ(designer.Page()->Objects().size(), 0u);
  EXPECT_EQ(designer.Workspace().Insertion().ComponentClass, nullptr);
  // A sub-report without a page of its own is never made.
  component.SetRestrictions({drDontCreatePage});
  ASSERT_TRUE(insertion->ArmObject(Item(TqlxSubreport::StaticClassInfo())));
  Drag(40, 40, 140, 60);
  EXPECT_EQ(designer.Page()->Objects().size(), 0u);
  // The page count and the unmodified state show that the refusal leaves no half-made page behind.
  EXPECT_EQ(report.PagesCount(), pages);
  EXPECT_FALSE(designer.Modified());
  SetCurrentDesigner(previous);
}

TEST_F(InsertionFixture, ASubreportGetsANewPageThatIsShown) {
  for (bool dotMatrix : {false, true}) {
    // The designer has to let go of the pages before Clear removes them. Loading the report again
    // afterwards gives it a page of the kind just set.
    designer.SuspendEditing();
    report.Clear();
    report.SetDotMatrixReport(dotMatrix);
    designer.LoadReportIntoDesigner();
    TqlxComponent *page = designer.Page();
    // The count before the drag is also the index of the page about to be added, which is why
    // Pages(pages) finds it below.
    const int pages = report.PagesCount();
    ASSERT_TRUE(insertion->ArmObject(Item(TqlxSubreport::StaticClassInfo())));
    Drag(40, 40, 140, 60);
    ASSERT_EQ(report.PagesCount(), pages + 1);
    ASSERT_EQ(page->Objects().size(), 1u);
    auto *subreport = dynamic_cast<TqlxSubreport *>(page->Objects()[0]);
    ASSERT_NE(subreport, nullptr);
    EXPECT_EQ(subreport->Page(), report.Pages(pages));
    EXPECT_NE(subreport->Page(), page);
    // The designer moves on to the new page, so the original one is only reachable through the
    // pointer saved above.
    EXPECT_EQ(designer.Page(), report.Pages(pages));
    // The page is made as New Page makes one: of the report's kind, with margins.
    EXPECT_EQ(dynamic_cast<TqlxDMPPage *>(subreport->Page()) != nullptr, dotMatrix);
    // This cast serves both passes only as long as TqlxDMPPage derives from TqlxReportPage.
    auto *made = static_cast<TqlxReportPage *>(subreport->Page());
    EXPECT_EQ(made->PaperWidth(), static_cast<TqlxReportPage *>(page)->PaperWidth()) << dotMatrix;
    for (double margin : {made->LeftMargin(), made->TopMargin(), made->RightMargin(), made->BottomMargin()})
      EXPECT_GT(margin, 0) << dotMatrix;
  }
}

TEST_F(InsertionFixture, PageUniqueBandsAreOfferedOnlyOnce) {
  // All six bands go onto the same page, so each pass also shows that the bands already there do
  // not block a different tag.
  for (int tag : {0, 1, 2, 3, 15, 16}) {
    EXPECT_TRUE(insertion->BandItemEnabled(tag)) << tag;
    ASSERT_NE(insertion->InsertBand(tag), nullptr) << tag;
    EXPECT_FALSE(insertion->BandItemEnabled(tag)) << tag;
    // InsertBand refuses a second one by itself and does not depend on the menu having disabled
    // the item.
    EXPECT_EQ(insertion->InsertBand(tag), nullptr) << tag;
  }
  for (int tag : {4, 6, 14, 17, 104, 114})
    for (int twice = 0; twice < 2; ++twice)
      EXPECT_NE(insertion->InsertBand(tag), nullptr) << tag;
  EXPECT_FALSE(insertion->BandItemEnabled(18));
  EXPECT_FALSE(insertion->BandItemEnabled(99));
}

TEST_F(InsertionFixture, BandsTakeTheirSizeByUnitsAndFreePlacementGoesBelowTheLowestBand) {
  TqlxDesignerWorkspace &ws = designer.Workspace();
  ws.SetFreeBands(true);
  ws.SetGrid(4, 4);
  // An empty page: the first band goes just below the top.
  TqlxBand *first = insertion->InsertBand(6);
  ASSERT_NE(first, nullptr);
  // The caption height plus 4 is rounded to the grid of 4. A height of 18 would give 22 / 4 = 5.5
  // and a top of 24; nearbyint rounds halves to even, so 14 would give 4.5 and a top of 16.
  EXPECT_DOUBLE_EQ(first->Top(), 4 * std::nearbyint((ws.BandCaptionHeight() + 4) / 4));
  first->SetTop(60);
  // The band now ends at 60 + 40 = 100, the lower edge from which the second band's position is
  // counted.
  first->SetHeight(40);
  ws.SetShowBandCaptions(true);
  const double caption = ws.BandCaptionHeight();
  TqlxBand *second = insertion->InsertBand(5);
  ASSERT_NE(second, nullptr);
  EXPECT_DOUBLE_EQ(second->Top(), 4 * std::nearbyint((100 + caption + 4) / 4));
  EXPECT_EQ(designer.SelectedObjects(), (std::vector<TqlxComponent *>{second}));

  const struct {
    int units;
    // That is 6 mm, 0.3 inch at 96 pixels, 20 pixels, and one character row of 17 pixels.
    double size;
  } sizes[] = {{duCM, 6 * 3.77953}, {duInches, 28.8}, {duPixels, 20}, {duChars, 17}};
  for (const auto &c : sizes) {
    designer.SetUnits(c.units);
    EXPECT_DOUBLE_EQ(insertion->InsertBand(4)->Height(), c.size) << c.units;
    // Tags from 100 up make vertical bands, which take the size as their width. Their Left is that
    // size too, whatever vertical bands earlier passes have added.
    TqlxBand *vertical = insertion->InsertBand(106);
    EXPECT_TRUE(vertical->Vertical());
    EXPECT_DOUBLE_EQ(vertical->Width(), c.size) << c.units;
    EXPECT_DOUBLE_EQ(vertical->Left(), c.size) << c.units;
  }
}

TEST_F(InsertionFixture, AddChildBandSplicesIntoTheChainAndTheSavedTemplateShowsIt) {
  TqlxBand *master = insertion->InsertBand(6);
  ASSERT_NE(master, nullptr);
  // The child goes to the selected band, and InsertBand has just left the master selected.
  TqlxBand *first = insertion->AddChildBand();
  TqlxChild *old = master->Child();
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(first, old);
  // With the master selected again, the new child goes directly below it and takes over the old
  // one: master, spliced, old.
  designer.SelectedObjects() = {master};
  TqlxChild *spliced = static_cast<TqlxChild *>(insertion->AddChildBand());
  ASSERT_NE(spliced, nullptr);
  EXPECT_EQ(master->Child(), spliced);
  EXPECT_EQ(spliced->Child(), old);
  EXPECT_EQ(old->Child(), nullptr);
  designer.SelectedObjects() = {designer.Page()};
  EXPECT_EQ(insertion->AddChildBand(), nullptr);
  ASSERT_TRUE(insertion->ArmObject(Item(TqlxMemoView::StaticClassInfo())));
  // The drag runs from 2 to 12 pixels below the master's top, so the memo lies inside the band and
  // is 10 high.
  Drag(40, int(master->Top()) + 2, 140, int(master->Top()) + 12);
  if (!qlx::test::HaveTool("xmllint"))
    GTEST_SKIP() << "xmllint is not installed";
  // A band's Child attribute holds the name of its child band. The second part finds the child the
  // master names and reads that child's own Child.
  const QString chain = "concat(//TqlxMasterData/@Child, ';', //TqlxChild[@Name=//TqlxMasterData/@Child]/@Child)";
  EXPECT_EQ(XPath(chain), spliced->Name() + ";" + old->Name());
  // The name of the memo's parent element shows that the memo was saved inside the master band and
  // not beside it.
  EXPECT_EQ(XPath("concat(name(//TqlxMemoView/..), ';', //TqlxMemoView/@Left, ';', //TqlxMemoView/@Height)"),
            "TqlxMasterData;40;10");
}

} // namespace
