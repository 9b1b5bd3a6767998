// A report page with the designer's lists and a workspace over them, for the
// workspace's model tests.
#pragma once

#include "designer/workspace/designer_workspace.h"
#include "report/document/report.h"
#include "report/objects/report_page.h"

#include <gtest/gtest.h>

inline constexpr double mm = 3.77953;

struct WorkspaceFixture : testing::Test {
  TqlxReport report;
  TqlxReportPage *page = new TqlxReportPage(&report);
  std::vector<TqlxComponent *> objects, selection;
  TqlxDesignerWorkspace ws;
  int modifications = 0;

  WorkspaceFixture() {
    page->SetName("Page1");
    ws.SetPage(page);
    ws.SetLists(&objects, &selection);
    ws.OnModify = [this] { ++modifications; };
    ws.SetFreeBands(true);
  }
  template <typename T> T *Add(TqlxComponent *parent, const QString &name, double l, double t, double w, double h) {
    auto *object = new T(parent);
    object->SetName(name);
    object->SetBounds(l, t, w, h);
    return object;
  }
  // Refills the lists as the designer does after a change of page.
  void Reload() {
    objects = page->AllObjects();
    objects.push_back(&report);
    objects.push_back(page);
    selection = {page};
    ws.SetPageDimensions(794, 1123, 0, 0, 0, 0);
  }
  void Drag(double x1, double y1, double x2, double y2, TShiftState shift = {}) {
    ws.MouseMove(shift, int(x1), int(y1));
    ws.MouseDown(mbLeft, shift, int(x1), int(y1));
    ws.MouseMove(shift + TShiftState{ssLeft}, int(x2), int(y2));
    ws.MouseUp(mbLeft, shift, int(x2), int(y2));
  }
};
