// The Extra Tools toolbar's wizards: which get a button, and running one.
#include "designer/palette/wizard_buttons.h"

#include "designer/designer_controller.h"
#include "platform/forms/ui_services.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/property_metadata.h"
#include "report/document/custom_wizard.h"
#include "report/document/report.h"
#include "designer/fake_designer.h"

#include <gtest/gtest.h>

namespace {

// Answers what the test asks of it and counts its runs.
class TTestWizard : public TqlxCustomWizard {
  QLX_CLASS_INFO(TTestWizard)
public:
  using TqlxCustomWizard::TqlxCustomWizard;
  // Static, because RunToolbarWizard makes and frees the wizard itself and the test never holds an
  // instance whose members it could set or read.
  static inline bool answer = false;
  static inline int runs = 0;
  QString WizardDescription() const override { return "Test wizard"; }
  // The result tells the caller whether the report was changed. The check inside makes sure the
  // wizard was given a designer before it ran.
  bool Execute() override {
    EXPECT_NE(Designer(), nullptr);
    ++runs;
    return answer;
  }
};

class TOtherWizard : public TqlxCustomWizard {
  QLX_CLASS_INFO(TOtherWizard)
public:
  using TqlxCustomWizard::TqlxCustomWizard;
  bool Execute() override { return false; }
};

} // namespace

const TClassInfo &TTestWizard::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TTestWizard, TqlxCustomWizard>("TTestWizard");
  return info;
}
const TClassInfo &TOtherWizard::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TOtherWizard, TqlxCustomWizard>("TOtherWizard");
  return info;
}

namespace {

using qlx::test::TFakeDesigner;

TEST(ToolbarWizards, OnlyToolbarWizardsGetButtonsAndAChangingRunMarksTheReport) {
  TScopedHeadlessUI ui;
  TqlxReport report;
  TFakeDesigner designer{nullptr};
  designer.Setup(&report, false);
  designer.LoadReportIntoDesigner();
  // Wizards are owned by the designer while they exist, so an equal count at the end shows that
  // none was left behind.
  const int owned = designer.ComponentCount();
  TqlxWizardCollection registry;
  registry.RegisterWizard(&TOtherWizard::StaticClassInfo(), 3);
  registry.RegisterWizard(&TTestWizard::StaticClassInfo(), -1);
  TBitmap bitmap;
  // The toolbar flag and the bitmap are set on the registered item. The first wizard has neither,
  // so the only button carries tag 1, its registry index.
  registry.GetItem(1).Bitmap = &bitmap;
  registry.GetItem(1).OnToolbar = true;
  int added = 0;
  const auto buttons = ToolbarWizards(designer, registry, [&](TBitmap *) { return 40 + added++; });
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].Tag, 1);
  EXPECT_EQ(buttons[0].ImageIndex, 40);
  EXPECT_EQ(buttons[0].Hint, "Test wizard");
  // No callback is needed here, since the item kept the image index 40 from the first call.
  EXPECT_EQ(ToolbarWizards(designer, registry, {})[0].ImageIndex, 40);
  EXPECT_EQ(added, 1);

  const int undo = designer.UndoBuffer().UndoCount();
  // The run without a change has to come first: once a run has marked the report as modified, it
  // stays so, and the check for false could not hold.
  for (bool answer : {false, true}) {
    TTestWizard::answer = answer;
    EXPECT_EQ(RunToolbarWizard(designer, registry.GetItem(1)), answer);
    EXPECT_EQ(designer.Modified(), answer);
    EXPECT_EQ(designer.UndoBuffer().UndoCount(), undo + (answer ? 1 : 0));
  }
  EXPECT_EQ(TTestWizard::runs, 2);
  // Every wizard made was freed again.
  EXPECT_EQ(designer.ComponentCount(), owned);
}

} // namespace
