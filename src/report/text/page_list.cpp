// Page-list parsing bounded by the document's last page.
#include "report/text/page_list.h"

#include "platform/rtl/conversions.h"
#include "platform/rtl/string_lists.h"

#include <algorithm>
#include <vector>

void ParsePageList(const QString &text, TStrings &list, int lastPage) {
  list.Clear();
  QString pages = text;
  pages.remove(' ');
  if (pages.isEmpty())
    return;
  if (pages.endsWith('-'))
    pages += QString::number(lastPage);
  pages += ',';

  // Every piece is converted before the list gets its first line, so a
  // malformed text leaves the list empty.
  struct Span {
    Int64 first, last;
  };
  std::vector<Span> spans;
  bool inRange = false;
  int rangeStart = 0;
  qsizetype pieceStart = 0;
  for (qsizetype i = 0; i < pages.size(); ++i) {
    if (pages[i] != '-' && pages[i] != ',')
      continue;
    const int number = StrToInt(pages.mid(pieceStart, i - pieceStart));
    pieceStart = i + 1;
    if (pages[i] == '-') {
      rangeStart = number;
      inRange = true;
      continue;
    }
    spans.push_back({inRange ? rangeStart : number, std::min(number, lastPage)});
    inRange = false;
  }
  if (lastPage < 1)
    return;
  // 64-bit counter: a range may end at the largest int.
  for (const Span &span : spans)
    for (Int64 page = span.first; page <= span.last; ++page)
      list.Add(QString::number(page));
}

QString NoPageInRangeText(const QString &text, int pageCount) {
  return QStringLiteral("The page range \"%1\" holds none of the report's %2 pages").arg(text.trimmed()).arg(pageCount);
}
