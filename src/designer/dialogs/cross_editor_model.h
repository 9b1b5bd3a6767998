// What the cross-tab editor decides, without its widgets: the three level
// lists and the field list, drops between them, the clicks on a level's
// subtotal box and sort or function arrow, the captions the structure gives
// the template memos, the dimension edits, and the copy that Cancel restores.
#pragma once

#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <string>

class TqlxCustomCrossView;

namespace qlx::designer {

class TqlxCrossEditorModel {
public:
  enum TList { lkFields, lkRows, lkColumns, lkCells };
  // What a click on a level list item hit.
  enum TClick { ckNothing, ckSubtotal, ckSortMenu, ckFunctionMenu };
  // Where a level item shows its parts, in pixels from its left edge: the
  // 11-pixel subtotal box with its caption 15 pixels further on, and the
  // 11-pixel arrow box with the sort or function name 15 pixels further on.
  struct TLevelColumns {
    int SubtotalBox = 120;
    int ArrowBox = 185;
    // A level's text starts at 2 and ends a little before the subtotal box.
    int TextRoom() const { return SubtotalBox - 6; }
    int SubtotalCaption() const { return SubtotalBox + 15; }
    int Setting() const { return ArrowBox + 15; }
  };

  // Keeps a copy of the cross-tab for Cancel and fills the level lists from it.
  explicit TqlxCrossEditorModel(TqlxCustomCrossView &cross);
  ~TqlxCrossEditorModel();
  TqlxCrossEditorModel(const TqlxCrossEditorModel &) = delete;
  TqlxCrossEditorModel &operator=(const TqlxCrossEditorModel &) = delete;

  const QStringList &Items(TList list) const { return lists_[list]; }
  // The field list of the chosen data set.
  void SetFields(const QStringList &fields) { lists_[lkFields] = fields; }
  // Script-fed cross-tabs set level counts instead of dragging fields.
  bool UsesFields() const;

  // The structure into the object: field lists (data-set cross-tabs), level
  // counts, then, with updateCaptions, the captions the sender's list gives.
  void Apply(std::optional<TList> sender, bool updateCaptions);
  // A drag may start from a list with at least one item.
  bool CanDrag(TList source) const { return !lists_[source].isEmpty(); }
  // Drops item sourceIndex of source on target at targetIndex (-1: no item there).
  void Drop(TList source, int sourceIndex, TList target, int targetIndex);
  const TLevelColumns &Columns() const { return columns_; }
  // The arrow boxes move right as far as a subtotal caption this many pixels
  // wide needs to be read whole (never left of where they start).
  void FitSubtotalCaption(int width);
  // Mouse down on level `level` of the rows or columns list at x: toggles the
  // subtotal of the next level or asks for the sort menu.
  TClick ClickLevel(TList list, int level, int x);
  // Mouse up on the cells list at x.
  TClick ClickCell(int x) const;
  // A dimension edit (0 rows, 1 columns, 2 cells) set to value.
  void SetDimension(int tag, int value);
  // Rows and columns exchange their fields.
  void Swap();
  // Item index of a level list takes text (an expression edited in its place).
  void SetItem(TList list, int index, const QString &text);
  // The object takes back its properties and "Memos" as they were.
  void Cancel();

private:
  void FillLists();
  void UpdateCaptions(TList sender);

  TqlxCustomCrossView &cross_;
  std::unique_ptr<TqlxCustomCrossView> backup_;
  std::string backupMemos_;
  std::array<QStringList, 4> lists_;
  TLevelColumns columns_;
};

} // namespace qlx::designer
