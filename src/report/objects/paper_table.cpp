// The paper table, taken from the platform's standard papers.
#include "report/objects/paper_table.h"

#include "platform/printing/paper_sizes.h"

// The table is built from the platform's papers on the first call and kept from then on; the size
// lookup scans it and stops at the first match.
const std::vector<TPaperZozo> &PaperTable() {
  static const std::vector<TPaperZozo> table = [] {
    std::vector<TPaperZozo> papers;
    for (const TStandardPaper &paper : StandardPapers())
      papers.push_back({paper.number, QString(), paper.width, paper.height});
    return papers;
  }();
  return table;
}

bool LookupPaperSize(int paper, double &width, double &height) {
  for (const TPaperZozo &entry : PaperTable())
    if (entry.Number == paper) {
      // Dividing by 10.0 keeps the fraction: 2159 becomes 215.9.
      width = entry.Width / 10.0;
      height = entry.Height / 10.0;
      return true;
    }
  return false;
}
