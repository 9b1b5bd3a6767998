// The text dump of prepared pages.
#include "engine/prepared/page_dump.h"

#include "report/components/report_component.h"
#include "report/document/custom_preview_pages.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <QSizeF>
#include <vector>

namespace {

// Fixed notation with two decimals, so 37.8 reads 37.80 and never takes an exponent.
QString Number(double value) { return QString::number(value, 'f', 2); }

QString Quoted(QString text) {
  // Backslashes go first; otherwise those put before the quotes would be doubled.
  text.replace('\\', QStringLiteral("\\\\")).replace('"', QStringLiteral("\\\""));
  // The pair is replaced before the single characters, so that a Windows line break gives one \n
  // and not two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).replace('\n', QStringLiteral("\\n"));
  text.replace('\r', QStringLiteral("\\n"));
  return '"' + text + '"';
}

// Text objects show their text as printed, in every script; the other objects
// what they give as their plain text.
QString PrintedText(TqlxComponent *object) {
  if (const auto *memo = dynamic_cast<TqlxCustomMemoView *>(object))
    return memo->WideComponentText();
  const auto *printable = dynamic_cast<TqlxReportComponent *>(object);
  // An object of neither kind gives an empty text, which the dump shows as "".
  return printable ? printable->ComponentText() : QString();
}

} // namespace

// Each page line counts from 1 while the store counts from 0. PageAt rebuilds the objects, so
// their positions and texts come from the stored form.
QString DumpPreparedPages(TqlxCustomPreviewPages &pages) {
  QString dump;
  const int count = pages.PageCount();
  for (int i = 0; i < count; ++i) {
    const QSizeF size = pages.PageSizeAt(i);
    dump += QStringLiteral("page %1 %2x%3\n").arg(i + 1).arg(size.width()).arg(size.height());
    TqlxReportPage *page = pages.PageAt(i);
    // A page without objects to show keeps its size line.
    if (!page)
      continue;
    for (TqlxComponent *object : std::vector<TqlxComponent *>(page->AllObjects())) {
      const QString alias = object->AliasName().isEmpty() ? object->ClassName() : object->AliasName();
      dump += "  " + alias + ' ' + Number(object->AbsLeft()) + ' ' +
              Number(object->AbsTop()) + ' ' + Number(object->Width()) + ' ' +
              Number(object->Height()) + ' ' + Quoted(PrintedText(object)) + '\n';
    }
  }
  return dump;
}
