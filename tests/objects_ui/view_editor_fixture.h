// The ground the add-on objects' editor tests put their object on: a report
// with one page and one master data band, under a stand-in designer.
#pragma once

#include "designer/fake_designer.h"
#include "platform/forms/ui_services.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/report_page.h"

#include <gtest/gtest.h>

namespace qlx::test {

struct TViewEditorFixture : testing::Test {
  TScopedHeadlessUI ui;
  TqlxReport report;
  TqlxMasterData *band = nullptr;
  TFakeDesigner designer{nullptr};

  void SetUp() override {
    auto *page = new TqlxReportPage(&report);
    page->SetName("Page1");
    band = new TqlxMasterData(page);
    band->SetName("MasterData1");
    designer.Setup(&report, false);
  }
  // A new object of that class on the band.
  template <class View> View *AddView(const char *name) {
    auto *view = new View(band);
    view->SetName(name);
    return view;
  }
};

} // namespace qlx::test
