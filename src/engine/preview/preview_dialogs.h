// The dialogs the preview opens, plugged in by the program: a hook left empty
// disables the command that needs it.
#pragma once

#include <QString>
#include <functional>

class TqlxReport;
class TqlxReportPage;

// What the user chose in the search dialog.
struct TqlxSearchChoice {
  QString text;
  bool caseSensitive = false;
  bool fromBeginning = false;
};

// Where the page settings apply.
enum TqlxPageSettingsScope { psCancelled, psCurrentPage, psAllPages };

struct TqlxPreviewDialogs {
  // Asks for a search text; false when cancelled.
  std::function<bool(TqlxSearchChoice &choice)> Search;
  // Edits page (a copy of the current prepared page) for report.
  std::function<TqlxPageSettingsScope(TqlxReportPage *page, TqlxReport *report)> PageSettings;
};

const TqlxPreviewDialogs &PreviewDialogs();
void SetPreviewDialogs(TqlxPreviewDialogs dialogs);
