// The cross-tab editor's decisions.
#include "designer/dialogs/cross_editor_model.h"

#include "objects/cross/cross_view.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"
#include "report/objects/memo_view.h"

#include <algorithm>

namespace qlx::designer {

namespace {

QStringList LinesOf(const TStringList &list) {
  QStringList lines;
  for (int i = 0; i < list.Count(); ++i)
    lines << list.Strings(i);
  return lines;
}

void SetLines(TStringList &list, const QStringList &lines) {
  list.Clear();
  for (const QString &line : lines)
    list.Add(line);
}

void SetCaption(TqlxCrossMemoList &memos, int index, const QString &text) {
  // An index without a memo is skipped, so callers may count past the memos that exist.
  if (TqlxCustomMemoView *memo = CrossMemoAt(memos, index))
    memo->SetText(text);
}

} // namespace

TqlxCrossEditorModel::TqlxCrossEditorModel(TqlxCustomCrossView &cross) : cross_(cross) {
  // Created through the class info, so the copy has the same class as the edited cross-tab,
  // whichever descendant that is.
  backup_.reset(static_cast<TqlxCustomCrossView *>(cross.ClassInfo()->Create(nullptr)));
  backup_->Assign(&cross);
  TMemoryStream memos;
  cross.WriteMemos(memos);
  backupMemos_ = memos.TakeBytes();
  FillLists();
}

TqlxCrossEditorModel::~TqlxCrossEditorModel() = default;

bool TqlxCrossEditorModel::UsesFields() const { return dynamic_cast<TqlxDBCrossView *>(&cross_) != nullptr; }

void TqlxCrossEditorModel::FillLists() {
  lists_[lkRows] = LinesOf(*cross_.RowFields());
  lists_[lkColumns] = LinesOf(*cross_.ColumnFields());
  lists_[lkCells] = LinesOf(*cross_.CellFields());
}

void TqlxCrossEditorModel::Apply(std::optional<TList> sender, bool updateCaptions) {
  // A cross-tab without fields takes only the sizes of the lists, as level counts below.
  if (UsesFields()) {
    SetLines(*cross_.RowFields(), lists_[lkRows]);
    SetLines(*cross_.ColumnFields(), lists_[lkColumns]);
    SetLines(*cross_.CellFields(), lists_[lkCells]);
  }
  cross_.SetRowLevels(int(lists_[lkRows].size()));
  cross_.SetColumnLevels(int(lists_[lkColumns].size()));
  cross_.SetCellLevels(int(lists_[lkCells].size()));
  if (updateCaptions) {
    // Column names feed just corner memo 1, joined as in "Year, Month"; rows and cells share the
    // captions in UpdateCaptions. No sender means all of them.
    if (!sender || *sender == lkRows || *sender == lkCells)
      UpdateCaptions(sender ? *sender : lkFields);
    if (!sender || *sender == lkColumns)
      SetCaption(cross_.CornerMemos(), 1, lists_[lkColumns].join(QStringLiteral(", ")));
  } else if ((!sender || *sender == lkCells) && cross_.CellLevels() == 1) {
    SetCaption(cross_.CornerMemos(), 0, QString());
    SetCaption(cross_.CornerMemos(), 2, QStringLiteral("Data"));
  }
}

// Rows and cells name the cell headers; rows the row captions, cells the
// cells' caption when there is one cell level. lkFields stands for all.
void TqlxCrossEditorModel::UpdateCaptions(TList sender) {
  const int cellLevels = cross_.CellLevels();
  // The cell captions repeat once per row level and once more, hence the <=. With two cell levels,
  // cell 1 in block 2 goes to memo 2 * 2 + 1 = 5.
  for (int k = 0; k <= cross_.RowLevels(); ++k)
    for (int i = 0; i < cellLevels && i < lists_[lkCells].size(); ++i)
      SetCaption(cross_.CellHeaderMemos(), k * cellLevels + i, lists_[lkCells][i]);
  // Row captions start at corner memo 3, after the three that the cell and column captions and the
  // "Data" text use.
  if (sender != lkCells)
    for (int i = 0; i < lists_[lkRows].size(); ++i)
      SetCaption(cross_.CornerMemos(), i + 3, lists_[lkRows][i]);
  if (sender != lkRows && cellLevels == 1 && !lists_[lkCells].isEmpty())
    SetCaption(cross_.CornerMemos(), 0, lists_[lkCells][0]);
}

void TqlxCrossEditorModel::Drop(TList source, int sourceIndex, TList target, int targetIndex) {
  QStringList &from = lists_[source];
  if (sourceIndex < 0 || sourceIndex >= from.size())
    return;
  if (source == target) {
    if (source == lkFields)
      return;
    const QString item = from.takeAt(sourceIndex);
    // The index is checked against the list after the removal: in A, B, C, dragging A to index 2
    // gives B, C, A, and index 3 also means the end.
    from.insert(targetIndex < 0 || targetIndex > from.size() ? from.size() : targetIndex, item);
  } else {
    // The field list is a fixed source: dragging from it copies, and dropping a level on it just
    // removes the level. Between lists targetIndex is ignored and the item goes to the end.
    const QString item = from[sourceIndex];
    if (source != lkFields)
      from.removeAt(sourceIndex);
    if (target != lkFields)
      lists_[target].append(item);
  }
  if (source != lkFields)
    Apply(source, true);
  // Each Apply writes all three lists; the second call is for the captions that depend on the
  // target list.
  if (target != lkFields && target != source)
    Apply(target, true);
}

TqlxCrossEditorModel::TClick TqlxCrossEditorModel::ClickLevel(TList list, int level, int x) {
  if ((list != lkRows && list != lkColumns) || level < 0 || level >= lists_[list].size())
    return ckNothing;
  // With the starting columns the subtotal box answers to x from 119 to 132 and the arrow box to x
  // from 184 to 197.
  TClick click = ckNothing;
  // Every level but the last shows the box that switches the next level's subtotal.
  if (x > columns_.SubtotalBox - 2 && x < columns_.SubtotalBox + 13 && level < lists_[list].size() - 1) {
    // A click on level 0 toggles total memo 1. The click counts as a subtotal click even when no
    // such memo exists.
    TqlxCrossMemoList &totals = list == lkRows ? cross_.RowTotalMemos() : cross_.ColumnTotalMemos();
    if (TqlxCustomMemoView *total = CrossMemoAt(totals, level + 1))
      total->SetVisible(!total->Visible());
    click = ckSubtotal;
  } else if (x > columns_.ArrowBox - 2 && x < columns_.ArrowBox + 13) {
    click = ckSortMenu;
  }
  Apply(list, false);
  return click;
}

TqlxCrossEditorModel::TClick TqlxCrossEditorModel::ClickCell(int x) const {
  return x >= columns_.ArrowBox - 1 && x <= columns_.ArrowBox + 12 ? ckFunctionMenu : ckNothing;
}

void TqlxCrossEditorModel::FitSubtotalCaption(int width) {
  // Four pixels keep the caption's last letter off the box.
  columns_.ArrowBox = std::max(TLevelColumns().ArrowBox, columns_.SubtotalCaption() + width + 4);
}

void TqlxCrossEditorModel::SetDimension(int tag, int value) {
  if (tag == 0)
    cross_.SetRowLevels(value);
  else if (tag == 1)
    cross_.SetColumnLevels(value);
  else
    cross_.SetCellLevels(value);
  // Apply takes the level counts from the list sizes, so the lists must first be read again from
  // the object with its new count.
  FillLists();
  Apply(tag == 0 ? lkRows : tag == 1 ? lkColumns : lkCells, true);
}

void TqlxCrossEditorModel::Swap() {
  std::swap(lists_[lkRows], lists_[lkColumns]);
  Apply(std::nullopt, true);
}

void TqlxCrossEditorModel::SetItem(TList list, int index, const QString &text) {
  if (list == lkFields || index < 0 || index >= lists_[list].size())
    return;
  lists_[list][index] = text;
  Apply(list, true);
}

void TqlxCrossEditorModel::Cancel() {
  // Properties first, then the memos from their saved bytes. Only the object is restored; the
  // model's own lists keep the last edits.
  cross_.Assign(backup_.get());
  TMemoryStream memos(backupMemos_);
  cross_.ReplaceMemos(memos);
}

} // namespace qlx::designer
