// The papers a dialog offers for a printer: each with its number, which
// identifies it, and a name to show. A paper the printer leaves unnamed (the
// virtual printer names none) shows its size; a name an earlier paper has
// already is followed by the paper's number ("215.9 x 279.4 mm (18)").
#pragma once

#include <QString>
#include <vector>

class TqlxCustomPrinter;

struct TqlxPaperChoice {
  QString name;
  int number = 0;
};

using TqlxPaperChoices = std::vector<TqlxPaperChoice>;

// The printer's papers in its order.
TqlxPaperChoices PrinterPaperChoices(const TqlxCustomPrinter &printer);
// Position of the paper numbered number; -1 when absent.
int IndexOfPaperChoice(const TqlxPaperChoices &papers, int number);
