// Editing a prepared page in the designer, and opening the designer on the
// template's pages that a prepared report keeps. The designer always works on
// copies: the store's pages change only through ReplacePage.
#pragma once

#include <memory>

class TqlxCustomPreviewPages;
class TqlxReport;
class TqlxReportPage;

// A copy of page with all its objects, made object by object in tree order.
// Prepared pages repeat names (every row has its "RowMemo"), so the copy never
// matches objects by name; the copied objects have no owner for the same reason.
std::unique_ptr<TqlxReportPage> CopyPageObjects(TqlxReportPage &page);

// Dissolves the bands: every object lands directly on the page at its absolute
// position, keeping its font; views lose their data binding and restrictions,
// and a view that filled or hugged its band no longer aligns.
void FlattenPage(TqlxReportPage &page);

// Opens the designer modally, in prepared-page mode, on a flattened copy of
// prepared page index. Returns the temporary report whose first page is the
// edited page when the designer reports a change; nullptr otherwise (no page,
// no designer, or nothing changed).
std::unique_ptr<TqlxReport> EditPageInDesigner(TqlxCustomPreviewPages &pages, int index);

// Opens the designer modally on copies of the template pages the store keeps
// for its prepared pages; what is changed there is dropped with the copies.
// False when there is nothing to show or no designer.
bool DesignSourcePages(TqlxCustomPreviewPages &pages);
