// What the export option dialogs share: the page range choice and the save
// dialog that follows OK.
#pragma once

#include <QString>

class TqlxCustomExportFilter;

enum TqlxPageRangeKind { prAll, prCurrentPage, prPages };

struct TqlxPageRangeChoice {
  TqlxPageRangeKind Range = prAll;
  QString Pages;
};

// A stored page range shows as Pages.
TqlxPageRangeChoice LoadPageRangeChoice(const TqlxCustomExportFilter &filter);
// Clears the page range and the current-page flag, then sets the one chosen.
void StorePageRangeChoice(const TqlxPageRangeChoice &choice, TqlxCustomExportFilter &filter);

// The name the save dialog proposes: FileName when set, else the report's
// file name without its folder and with extension in place of its own.
QString ProposedExportFileName(const TqlxCustomExportFilter &filter, const QString &extension);
// The save dialog's default suffix for an extension given with or without its dot.
QString SaveDialogSuffix(const QString &extension);
// The save dialog, starting in DefaultPath when set: 1 with FileName set to
// the chosen file, or 2 when the user cancelled. A bare name gets extension in
// the dialog, which then asks before replacing that file.
int AskExportFileName(TqlxCustomExportFilter &filter, const QString &fileFilter, const QString &extension);
