// The dialogs behind the designer's report, page, view and help commands. The
// window fills in those this program has; a command whose dialog is missing
// is disabled rather than doing nothing. Each returns true when the user
// confirmed with OK; what follows an OK is the commands' business.
#pragma once

#include "designer/settings/designer_settings.h"

#include <functional>

class TqlxReport;
class TqlxReportPage;

struct TqlxDesignerDialogs {
  // The new-item dialog makes what it offers itself.
  std::function<void()> NewItem;
  std::function<bool(TqlxReportPage &page)> PageSettings;
  // The data sets the report uses.
  std::function<bool(TqlxReport &report)> ReportData;
  std::function<bool(TqlxReport &report)> Variables;
  std::function<bool(TqlxReport &report)> Styles;
  std::function<bool(TqlxReport &report)> ReportOptions;
  // The database connections of a stand-alone designer.
  std::function<bool(TqlxReport &report)> Connections;
  // The designer's own options, edited in place.
  std::function<bool(TqlxDesignerSettingsValues &values)> DesignerOptions;
  std::function<void()> About;
};

// The stored-connections window the add-on objects' windows install at
// start-up for the designer windows made after it; empty without them.
inline std::function<bool(TqlxReport &report)> &InstalledConnectionsDialog() {
  static std::function<bool(TqlxReport &report)> dialog;
  return dialog;
}
