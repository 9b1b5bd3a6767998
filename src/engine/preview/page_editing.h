// Editing a prepared page in the designer, and opening the designer on the
// template's pages that a prepared report keeps. The designer always works on
// copies: the store's pages change only through ReplacePage.
#pragma once

#include <QString>
#include <map>
#include <memory>

class TqlxCustomPreviewPages;
class TqlxReportPage;

// A copy of page with all its objects, made object by object in tree order.
// Prepared pages repeat names (every row has its "RowMemo"), so the copy never
// matches objects by name; the copied objects have no owner for the same reason.
std::unique_ptr<TqlxReportPage> CopyPageObjects(TqlxReportPage &page);

// Dissolves the bands: every object lands directly on the page at its absolute
// position, keeping its font; views lose their data binding and restrictions,
// and a view that filled or hugged its band no longer aligns.
void FlattenPage(TqlxReportPage &page);

// Renames every object of page whose name an earlier object already uses (case
// ignored) to name + "_" + the first number that makes it unique. Returns the
// printed name of each new name, keyed by the new name in upper case.
std::map<QString, QString> GiveUniqueNames(TqlxReportPage &page);
// Gives the objects named in originals their printed names back.
void RestoreNames(TqlxReportPage &page, const std::map<QString, QString> &originals);

// Opens the designer modally, in prepared-page mode, on a flattened copy of
// prepared page index. The designer matches objects by name (its undo reloads
// the page), so in the copy every repeated name gets a numbered suffix; the
// page handed back has the printed names again. Returns the edited page when
// the designer reports a change; nullptr otherwise (no page, no designer, or
// nothing changed).
std::unique_ptr<TqlxReportPage> EditPageInDesigner(TqlxCustomPreviewPages &pages, int index);

// Opens the designer modally on copies of the template pages the store keeps
// for its prepared pages; what is changed there is dropped with the copies.
// False when there is nothing to show or no designer.
bool DesignSourcePages(TqlxCustomPreviewPages &pages);
