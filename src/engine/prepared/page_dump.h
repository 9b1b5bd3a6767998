// A plain-text dump of prepared pages for tests and the report test driver:
// per page its number and size, then per object (depth-first, in page order)
// its alias (the class name for objects without one), position on the page
// (from the printable area's corner), size and text.
#pragma once

#include <QString>

class TqlxCustomPreviewPages;

// One line per page ("page 1 794x1123") and per object
// ("  m1 37.80 0.00 151.18 18.90 \"text\""), numbers with two decimals, line
// breaks in texts written as \n, quotes and backslashes escaped.
QString DumpPreparedPages(TqlxCustomPreviewPages &pages);
