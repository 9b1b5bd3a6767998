// The paper table of the report model: every standard paper number with its
// portrait size, and the lookup that report pages use to size themselves.
#pragma once

#include <QString>
#include <vector>

struct TPaperZozo {
  int Number;
  QString Name; // empty for every standard paper
  int Width;    // tenths of a millimetre, portrait
  int Height;
};

// The 66 standard papers in number order.
const std::vector<TPaperZozo> &PaperTable();

// The size of paper number paper in millimetres and true; false, with width
// and height untouched, when the number is not in the table (256, the custom
// size, never is).
bool LookupPaperSize(int paper, double &width, double &height);
