// ParsePageList: the page numbers selected by a text such as "1,3-5,8-".
#pragma once

#include <QString>

class TStrings;

// Clears list and fills it with the selected page numbers as decimal texts, in
// the order written. Blanks are ignored; "a-b" selects a to b (nothing when a >
// b); a trailing "-" runs to lastPage. The list is bounded by the document:
// numbers above lastPage are not added, so a range like "1-2000000000" costs
// no more than the document's pages. A lastPage of 0 (or below) means a
// document without pages: the text is still checked, the list stays empty.
// Because of that bound, an empty list does not mean "no selection" when the
// text was not empty: a caller that prints "all pages" for an empty selection
// must test the text, not the list.
// A piece that is not a number raises EConvertError.
void ParsePageList(const QString &text, TStrings &list, int lastPage);
// The error for a range text that holds none of a document's pageCount pages:
// printing or exporting it would make nothing, or an empty file.
QString NoPageInRangeText(const QString &text, int pageCount);
