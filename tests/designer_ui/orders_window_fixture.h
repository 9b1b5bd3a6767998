// The designer window on the orders list template, shown wider than the test
// screen so that the tool windows at both sides leave the page room, with the
// template's report page current.
#pragma once

#include "designer_ui/designer_form.h"
#include "designer_ui/designer_window.h"

#include "platform/forms/ui_services.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/report_page.h"
#include "support/test_support.h"

#include <QTest>
#include <gtest/gtest.h>

namespace qlx::test {

struct OrdersWindowFixture : testing::Test {
  TScopedHeadlessUI ui;
  ScratchDir dir;
  TqlxReport report;
  TqlxDesignerForm form{nullptr};
  qlx::designer_ui::TDesignerWindow *window = nullptr;

  // Runs between loading the template and opening the designer on it.
  virtual void BeforeDesigning() {}

  void SetUp() override {
    report.SetIniFile(dir.File("designer.ini"));
    ASSERT_TRUE(report.LoadFromFile(FixturePath("export/orders_list.qx3")));
    BeforeDesigning();
    form.Setup(&report, false);
    window = static_cast<qlx::designer_ui::TDesignerWindow *>(form.Window());
    window->setWindowState(Qt::WindowNoState);
    window->resize(1200, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    for (int tab = 1; tab < form.TabTexts().size() && !dynamic_cast<TqlxReportPage *>(form.Page()); ++tab)
      form.SelectTab(tab);
    ASSERT_TRUE(dynamic_cast<TqlxReportPage *>(form.Page()));
  }
  void TearDown() override { ui->messageAnswers = {IDNO}; }
  void Select(std::vector<TqlxComponent *> objects) {
    form.SelectedObjects() = std::move(objects);
    form.SelectionChanged(TqlxDesignerController::lmWorkspace);
  }
};

// The same with an "Orders" data set of two fields, the list's band bound to it.
struct OrdersDataWindowFixture : OrdersWindowFixture {
  TqlxUserDataSet orders{nullptr};

  void BeforeDesigning() override {
    orders.SetUserName("Orders");
    orders.Fields()->Add("OrderNo");
    orders.Fields()->Add("Customer");
    report.DataSets().AddDataSet(&orders);
    // The template was read before the data set existed.
    static_cast<TqlxDataBand *>(report.FindObject("MasterData1"))->SetDataSet(&orders);
  }
};

} // namespace qlx::test
