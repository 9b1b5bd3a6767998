// The preview tests' report.
#include "preview_fixture.h"

#include "engine_ui/preview/preview.h"
#include "engine_ui/preview/preview_form.h"
#include "platform/rtl/settings_store.h"
#include "report/data/report_options.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace qlx::test {

// Builds a small report, shows it and takes it down again for the preview tests. The settings
// folder is redirected before anything else, so a window opened later reads and writes its layout
// there. ShowReport then runs events until the build is over, and Pump completes the deletion of
// closed windows. The destructor deletes a window that is still open while the report exists, and
// then resets the settings folder.
TPreviewFixture::TPreviewFixture() {
  SetSettingsFolder(settings.path());
  report.EngineOptions().SetUseFileCache(false);
  auto *page = new TqlxReportPage(&report);
  page->SetName("Page1");
  page->SetDefaults();
  page->SetPaperSize(9);
  auto *band = new TqlxMasterData(page);
  band->SetName("MasterData1");
  band->SetBounds(0, 20, 718, 100);
  band->SetRowCount(30);
  band->SetOutlineText("Line");
  auto *memo = new TqlxMemoView(band);
  memo->SetName("RowMemo");
  memo->SetBounds(10, 0, 200, 20);
  memo->SetText("Row [Line]");
  link = new TqlxMemoView(band);
  link->SetName("LinkMemo");
  link->SetBounds(300, 0, 200, 20);
  link->SetText("to page 3");
  link->SetURL("@3");
  // A modal window would keep ShowReport from returning until it was closed.
  report.PreviewOptions()->SetModal(false);
}

TqlxPreviewForm *TPreviewFixture::ShowReport() {
  report.ShowReport();
  QElapsedTimer clock;
  clock.start();
  // The build may still be waiting for the report's timer or already be running, so both are
  // checked. The limit of ten seconds keeps a stuck build from hanging the tests.
  while ((report.TimerActive() || (Preview() && Preview()->Building())) && clock.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return dynamic_cast<TqlxPreviewForm *>(report.PreviewForm());
}

TqlxPreview *TPreviewFixture::Preview() const {
  auto *form = dynamic_cast<TqlxPreviewForm *>(report.PreviewForm());
  return form ? form->PreviewControl() : nullptr;
}

void TPreviewFixture::Pump() {
  // processEvents does not carry out deleteLater when no event loop is running around it, so those
  // deletions are sent explicitly first.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

TPreviewFixture::~TPreviewFixture() {
  if (auto *form = dynamic_cast<TqlxPreviewForm *>(report.PreviewForm()))
    delete form;
  SetSettingsFolder(QString());
}

} // namespace qlx::test
