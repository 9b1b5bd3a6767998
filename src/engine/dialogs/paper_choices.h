// The papers a dialog offers for a printer: each with its number, which
// identifies it, and a name to show. A paper the printer leaves unnamed (the
// virtual printer names none) shows its size.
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
