// A report of 30 rows, ten to an A4 page, each row with an outline entry and a
// link to page 3, built by the engine and shown in the preview window.
#pragma once

#include "platform/forms/ui_services.h"
#include "report/document/report.h"

#include <QString>
#include <QTemporaryDir>

class TqlxMemoView;
class TqlxPreview;
class TqlxPreviewForm;

namespace qlx::test {

class TPreviewFixture {
public:
  TPreviewFixture();
  ~TPreviewFixture();
  // Shows the report in a window that stays open, lets the build run and
  // returns the window.
  TqlxPreviewForm *ShowReport();
  TqlxPreview *Preview() const;
  // Lets posted events run (deferred deletes included).
  static void Pump();

  // The window keeps its layout in the settings store: here, not in the user's.
  QTemporaryDir settings;
  TScopedHeadlessUI ui;
  TqlxReport report;
  TqlxMemoView *link = nullptr;
};

} // namespace qlx::test
