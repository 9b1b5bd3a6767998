// The export filter base: its defaults and its entry in the export-filter
// registry; the wizard base's designer and report.
#include "report/components/design_registries.h"
#include "report/document/custom_wizard.h"
#include "report/document/export_filter.h"
#include "report/document/report.h"
#include "run_machinery_support.h"

#include <gtest/gtest.h>

namespace {

// Inherits the base's constructors, including the one for unregistered filters, and exports
// nothing, so the tests see just the behaviour of the base.
class TTextFilter : public TqlxCustomExportFilter {
public:
  using TqlxCustomExportFilter::TqlxCustomExportFilter;
  void ExportView(TqlxComponent *) override {}
};

class TNoWizard : public TqlxCustomWizard {
public:
  using TqlxCustomWizard::TqlxCustomWizard;
  bool Execute() override { return false; }
};

// Compares addresses, so two filters of the same class are told apart.
bool Listed(TqlxCustomExportFilter *filter) {
  TqlxExportFilterCollection &registry = ExportFilterRegistry();
  for (int i = 0; i < registry.Count(); ++i)
    if (registry.GetItem(i).Filter == filter)
      return true;
  return false;
}

TEST(ExportFilter, FiltersListThemselvesUnlessMadeForOneJob) {
  // The registry is shared and may hold other filters already, so later counts are taken relative
  // to this one.
  const int before = ExportFilterRegistry().Count();
  auto first = std::make_unique<TTextFilter>(nullptr);
  auto second = std::make_unique<TTextFilter>(nullptr);
  TTextFilter oneJob{TqlxCustomExportFilter::Unregistered{}};
  EXPECT_TRUE(Listed(first.get()));
  EXPECT_TRUE(Listed(second.get()));
  EXPECT_FALSE(Listed(&oneJob));
  // Two more and not three: the filter made for one job is left out.
  EXPECT_EQ(ExportFilterRegistry().Count(), before + 2);
  // Destroying a filter takes its own entry out and leaves the other's alone.
  first.reset();
  EXPECT_TRUE(Listed(second.get()));
  EXPECT_EQ(ExportFilterRegistry().Count(), before + 1);

  EXPECT_TRUE(second->ShowDialog());
  EXPECT_TRUE(second->UseFileCache());
  EXPECT_TRUE(second->ShowProgress());
  EXPECT_FALSE(second->OverwritePrompt());
  EXPECT_FALSE(second->OmitInnerHeadersFooters);
  EXPECT_EQ(second->ShowSettingsDialog(), 1);

  // The dot-matrix instance is forgotten when its filter goes.
  SetDotMatrixExport(second.get());
  EXPECT_EQ(DotMatrixExport(), second.get());
  // The global pointer is cleared with the filter, so later callers get null instead of a dangling
  // address.
  second.reset();
  EXPECT_EQ(DotMatrixExport(), nullptr);
}

TEST(CustomWizard, WorksOnTheReportOfItsDesigner) {
  // Declared first and so destroyed last, after the report and designer that are used with it.
  qlx::test::TRunMachinery machinery;
  TqlxReport report;
  qlx::test::TLogDesigner designer(nullptr);
  designer.Setup(&report, false);
  TNoWizard wizard(&designer);
  EXPECT_EQ(wizard.Designer(), &designer);
  EXPECT_EQ(wizard.Report(), &report);
  // Detaches the report from the designer before both go out of scope.
  designer.Setup(nullptr, false);
}

} // namespace
