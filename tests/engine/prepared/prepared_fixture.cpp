// The template of the prepared-page tests.
#include "prepared_fixture.h"

#include "report/data/report_options.h"

namespace qlx::test {

// Creates the template and fills the store as an engine would. Build prepares the storage,
// registers the source page and starts the pass before it appends pages, and CompleteBuild ends
// the work. The rows share one band, which AppendRow changes and stores again each time.
TPreparedFixture::TPreparedFixture() {
  report.EngineOptions().SetUseFileCache(false);
  page = new TqlxReportPage(&report);
  page->SetName("Page1");
  page->SetDefaults();
  page->SetPaperSize(9);
  header = new TqlxPageHeader(page);
  header->SetName("PageHeader1");
  header->SetBounds(0, 0, 718, 30);
  headerMemo = new TqlxMemoView(header);
  headerMemo->SetName("HeaderMemo");
  headerMemo->SetBounds(0, 0, 200, 20);
  headerMemo->SetText("Title");
  band = new TqlxMasterData(page);
  band->SetName("MasterData1");
  band->SetBounds(0, 40, 718, 20);
  memo = new TqlxMemoView(band);
  memo->SetName("Memo1");
  memo->SetBounds(10, 0, 100, 18);
  footer = new TqlxPageFooter(page);
  footer->SetName("PageFooter1");
  footer->SetBounds(0, 1000, 718, 20);
}

// The text and the top stay on the template afterwards; Build resets them, other callers find the
// last row's values there.
void TPreparedFixture::AppendRow(const QString &text, double top) {
  memo->SetText(text);
  band->SetTop(top);
  Pages().AppendObject(band);
}

void TPreparedFixture::Build(int count, int rows) {
  TqlxPreviewPages &pages = Pages();
  pages.PrepareStorage();
  pages.RegisterSourcePage(page);
  pages.StartPass();
  for (int p = 0; p < count; ++p) {
    pages.AppendPage(page);
    pages.AppendObject(header);
    for (int r = 0; r < rows; ++r)
      AppendRow(QStringLiteral("Row %1.%2").arg(p + 1).arg(r + 1), 40 + 20 * r);
    pages.AppendObject(footer);
  }
  // Undoes what AppendRow left behind.
  band->SetTop(40);
  memo->SetText(QString());
  pages.CompleteBuild();
}

} // namespace qlx::test
