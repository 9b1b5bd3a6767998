// Errors during a run: the engine's script operations outside a build, a band
// shown again from its own events, and a band split across pages that fails
// midway keeps its objects.
#include "engine_fixture.h"

#include "engine/prepared/page_dump.h"

#include "platform/rtl/exceptions.h"
#include "report/data/report_options.h"
#include "report/document/custom_engine.h"
#include "report/document/custom_preview_pages.h"
#include "report/objects/bands.h"

namespace {

using qlx::test::EngineTest;
using qlx::test::TRows;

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

// An event handler declared without the Sender the event passes stops the
// build with a line that names the handler, in every dialect.
struct THandlerWithoutSender {
  const char *language;
  const char *script;
};

class HandlerWithoutSender : public EngineTest, public ::testing::WithParamInterface<THandlerWithoutSender> {};

TEST_P(HandlerWithoutSender, StopsTheBuildNamingTheHandler) {
  Load("list.qx3");
  AddTable("Rows", {"name", "amount"}, {{Variant("a"), Variant(1)}});
  Report().SetScriptLanguage(GetParam().language);
  Report().ScriptText()->SetText(GetParam().script);
  Find<TqlxReportComponent>("Name")->SetOnBeforePrint("NameOnBeforePrint");
  EXPECT_FALSE(Prepare());
  EXPECT_EQ(Errors().toStdString(), "Procedure NameOnBeforePrint is called with 1 argument but declares 0 parameters");
}

const THandlerWithoutSender kHandlersWithoutSender[] = {
    {"PascalScript", "procedure NameOnBeforePrint;\nbegin\nend;\n\nbegin\nend."},
    {"C++Script", "void NameOnBeforePrint()\n{\n}\n\n{\n}"},
    {"BasicScript", "sub NameOnBeforePrint\nend sub\n"},
    {"JScript", "function NameOnBeforePrint()\n{\n}\n"},
};

INSTANTIATE_TEST_SUITE_P(Dialects, HandlerWithoutSender, ::testing::ValuesIn(kHandlersWithoutSender),
                         [](const ::testing::TestParamInfo<THandlerWithoutSender> &info) {
                           return QString(info.param.language).remove('+').toStdString();
                         });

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

// The pages of a first pass hold no values (only the final pass writes
// them): a build that fails in its first pass must not leave them to be shown,
// printed or saved. The final pass's pages so far are whole and stay, as do
// the pages of a single pass and those a previous build left to append to.
class FailedBuilds : public EngineTest {
protected:
  FailedBuilds() : EngineTest(false) {}
  void SetUp() override {
    Load("list.qx3");
    TRows rows;
    for (int i = 1; i <= 40; ++i)
      rows.push_back({Variant("row " + QString::number(i)), Variant(i)});
    AddTable("Rows", {"name", "amount"}, rows);
  }
  // Prepares, failing at row 20 (the second page) in the pass given.
  bool PrepareFailingAtRow20(bool inFinalPass) {
    int rows = 0;
    Report().OnBeforePrint = [&](TqlxComponent *object) {
      if (object->Name() == "MasterData1" && Report().Engine()->FinalPass() == inFinalPass && ++rows == 20)
        throw Exception("row 20 broke");
    };
    const bool built = Prepare();
    Report().OnBeforePrint = nullptr;
    return built;
  }
};

TEST_F(FailedBuilds, AFailedFirstPassLeavesNoneOfItsPages) {
  const struct {
    const char *what;
    bool doublePass;
    bool failInFinalPass;
    int pages;
    const char *firstHeader; // the first page's header text, when there are pages
  } cases[] = {
      {"single pass", false, true, 2, "Page 1 of 0"},
      {"first of two passes", true, false, 0, ""},
      {"final of two passes", true, true, 2, "Page 1 of 3"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Report().EngineOptions().SetDoublePass(c.doublePass);
    EXPECT_FALSE(PrepareFailingAtRow20(c.failInFinalPass));
    EXPECT_EQ(Errors(), "row 20 broke");
    ASSERT_EQ(Report().PreviewPages()->PageCount(), c.pages);
    if (c.pages > 0) {
      EXPECT_TRUE(DumpPreparedPages(*Report().PreviewPages()).contains(c.firstHeader));
    }
  }
}

TEST_F(FailedBuilds, AFailedFirstPassAppendedToPagesKeepsThemAsTheyWere) {
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  const QString before = DumpPreparedPages(*Report().PreviewPages());
  ASSERT_EQ(Report().PreviewPages()->PageCount(), 3);
  Report().EngineOptions().SetDoublePass(true);
  int rows = 0;
  Report().OnBeforePrint = [&](TqlxComponent *object) {
    if (object->Name() == "MasterData1" && !Report().Engine()->FinalPass() && ++rows == 20)
      throw Exception("row 20 broke");
  };
  EXPECT_FALSE(Report().Prepare(false));
  Report().OnBeforePrint = nullptr;
  EXPECT_EQ(Report().PreviewPages()->PageCount(), 3);
  EXPECT_EQ(DumpPreparedPages(*Report().PreviewPages()), before);
}

} // namespace
