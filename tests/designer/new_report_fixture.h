// A designer without a window on a new report (a title, a master data band and
// a page footer with Memo1), for the tests of the designer's commands.
#pragma once

#include "designer/commands/report_commands.h"
#include "designer/fake_designer.h"
#include "report/document/report.h"

#include <gtest/gtest.h>

namespace qlx::test {

struct NewReportFixture : testing::Test {
  TScopedHeadlessUI ui;
  TqlxReport report;
  TFakeDesigner designer{nullptr};

  void SetUp() override {
    designer.Setup(&report, false);
    designer.LoadReportIntoDesigner();
    TqlxReportCommands(designer).NewReport();
  }
  void Select(std::vector<TqlxComponent *> objects) {
    designer.ReloadPageObjects();
    designer.SelectedObjects() = std::move(objects);
  }
};

} // namespace qlx::test
