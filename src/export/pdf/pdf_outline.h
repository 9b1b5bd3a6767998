// The outline of a PDF document: the prepared report's outline items whose page
// was exported, as a tree built at save time.
#pragma once

#include <QString>
#include <memory>
#include <vector>

class TqlxCustomOutline;

struct TqlxPDFOutlineNode {
  int ObjectNumber = 0;
  int PageIndex = -1; // 0-based prepared page; -1 for the root
  int PageTop = 0;    // pixels from the page top
  int DescendantCount = 0;
  QString Text;
  std::vector<std::unique_ptr<TqlxPDFOutlineNode>> Children;
};

// The tree of the source's items from its root level, without the items (and
// their subtrees) whose page is not selected; selected(page) answers for a
// 0-based page.
template <typename Selected>
void BuildPdfOutline(TqlxCustomOutline &source, TqlxPDFOutlineNode &parent, Selected selected, int depth = 0);

// Numbers the nodes below root depth-first in pre-order from first on; returns
// the next free number.
int NumberPdfOutline(TqlxPDFOutlineNode &root, int first);
