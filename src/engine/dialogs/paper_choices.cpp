// Papers of a printer as the dialogs list them.
#include "engine/dialogs/paper_choices.h"

#include "platform/rtl/string_lists.h"
#include "report/objects/paper_table.h"
#include "report/objects/printers.h"

#include <algorithm>

TqlxPaperChoices PrinterPaperChoices(const TqlxCustomPrinter &printer) {
  TqlxPaperChoices papers;
  const TStringList &list = *printer.PaperList();
  for (int i = 0; i < list.Count(); ++i) {
    QString name = list.Strings(i);
    double width = 0, height = 0;
    if (name.isEmpty() && LookupPaperSize(list.Tags(i), width, height))
      name = QStringLiteral("%1 x %2 mm").arg(width).arg(height);
    // Papers of one size are told apart by their numbers, so that choosing
    // one by its name gives that paper.
    const auto sameName = [&name](const TqlxPaperChoice &paper) {
      return paper.name.compare(name, Qt::CaseInsensitive) == 0;
    };
    if (std::any_of(papers.begin(), papers.end(), sameName))
      name += QStringLiteral(" (%1)").arg(list.Tags(i));
    papers.push_back({name, list.Tags(i)});
  }
  return papers;
}

int IndexOfPaperChoice(const TqlxPaperChoices &papers, int number) {
  for (size_t i = 0; i < papers.size(); ++i)
    if (papers[i].number == number)
      return int(i);
  return -1;
}
