// Errors during a run: the engine's script operations outside a build, a band
// shown again from its own events, and a band split across pages that fails
// midway keeps its objects.
#include "engine_fixture.h"

#include "platform/rtl/exceptions.h"
#include "report/data/report_options.h"
#include "report/document/custom_engine.h"
#include "report/document/custom_preview_pages.h"
#include "report/objects/bands.h"

namespace {

using qlx::test::EngineTest;

class EngineErrors : public EngineTest {};

TEST_F(EngineErrors, ScriptOperationsOutsideABuildAreRefused) {
  Load("list.qx3");
  TqlxCustomEngine &engine = *Report().Engine();
  EXPECT_THROW(engine.ShowBand(Find("MasterData1")), EInvalidOperation);
  EXPECT_THROW(engine.NewPage(), EInvalidOperation);
  EXPECT_THROW(engine.NewColumn(), EInvalidOperation);
}

TEST_F(EngineErrors, ABandShownFromItsOwnEventsStopsTheBuildWithAnErrorLine) {
  Load("list.qx3");
  AddTable("Rows", {"name", "amount"}, {{Variant("a"), Variant(1)}});
  Report().OnBeforePrint = [this](TqlxComponent *object) {
    if (object->Name() == "MasterData1")
      Report().Engine()->ShowBand(object);
  };
  EXPECT_FALSE(Prepare());
  EXPECT_TRUE(Errors().contains("\"MasterData1\" is already being shown")) << Errors().toStdString();
}

TEST_F(EngineErrors, ASplitThatFailsMidwayGivesTheBandBackItsObjects) {
  Load("split.qx3");
  Report().EngineOptions().SetDestroyForms(false);
  Report().OnBeforePrint = [this](TqlxComponent *object) {
    if (object->Name() == "PageHeader1" && Report().PreviewPages()->CurrentPageIndex >= 1)
      throw Exception("no second page");
  };
  EXPECT_FALSE(Prepare());
  EXPECT_EQ(Errors(), "no second page");
  auto *band = Find<TqlxBand>("MasterData1");
  ASSERT_EQ(band->Objects().size(), 2u);
  EXPECT_EQ(band->Objects()[0]->Name(), "Long");
  EXPECT_EQ(band->Objects()[1]->Name(), "After");
  EXPECT_DOUBLE_EQ(band->Height(), 60) << "the band's own height is back too";
}

} // namespace
