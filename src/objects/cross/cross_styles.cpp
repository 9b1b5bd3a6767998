// Colour styles of a cross-tab: one style item per kind of template memo
// ("cellheader", "cell", "column", "colgrand", "coltotal", "row", "rowgrand",
// "rowtotal", "corner"), applied to every memo of the kind and taken from the
// first memo of the kind.
#include "objects/cross/cross_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/styles.h"

namespace {

struct TKind {
  const char *name;
  TqlxCrossMemoList &(TqlxCustomCrossView::*list)();
  size_t first, last; // the memos of the list the kind covers; last SIZE_MAX for all
};

const TKind Kinds[] = {
    {"cellheader", &TqlxCustomCrossView::CellHeaderMemos, 0, SIZE_MAX},
    {"cell", &TqlxCustomCrossView::CellMemos, 0, SIZE_MAX},
    {"column", &TqlxCustomCrossView::ColumnMemos, 0, SIZE_MAX},
    {"colgrand", &TqlxCustomCrossView::ColumnTotalMemos, 0, 0},
    {"coltotal", &TqlxCustomCrossView::ColumnTotalMemos, 1, SIZE_MAX},
    {"row", &TqlxCustomCrossView::RowMemos, 0, SIZE_MAX},
    {"rowgrand", &TqlxCustomCrossView::RowTotalMemos, 0, 0},
    {"rowtotal", &TqlxCustomCrossView::RowTotalMemos, 1, SIZE_MAX},
    {"corner", &TqlxCustomCrossView::CornerMemos, 0, SIZE_MAX},
};

} // namespace

void TqlxCustomCrossView::ApplyStyle(TqlxStyles &style) {
  for (const TKind &kind : Kinds) {
    TqlxStyleItem *item = style.Find(QString::fromLatin1(kind.name));
    if (!item)
      continue;
    TqlxCrossMemoList &list = (this->*kind.list)();
    for (size_t i = kind.first; i < list.size() && i <= kind.last; ++i)
      list[i]->ApplyStyleItem(item);
  }
}

void TqlxCustomCrossView::SaveStyle(TqlxStyles &style) {
  for (const TKind &kind : Kinds) {
    TqlxCrossMemoList &list = (this->*kind.list)();
    if (kind.first >= list.size())
      continue;
    const TqlxCustomMemoView &memo = *list[kind.first];
    TqlxStyleItem *item = style.Find(QString::fromLatin1(kind.name));
    if (!item) {
      item = style.Add();
      item->SetName(QString::fromLatin1(kind.name));
    }
    item->SetColor(memo.Color());
    item->SetFont(memo.Font());
    item->SetFrame(memo.Frame());
  }
}
