// The outline of prepared pages.
#include "engine/prepared/outline.h"

#include "engine/prepared/preview_pages.h"
#include "engine/prepared/section_values.h"
#include "platform/rtl/property_metadata.h"
#include "report/xml/xml_item.h"

#include <algorithm>
#include <vector>

// Builds the outline tree by moving a current item through nested XML elements: AddItem descends
// into what it adds, EnterItem goes down by index, LevelUp and LevelRoot climb back. A null
// current item stands for the root, which Current() looks up at the next use. Once the depth limit
// stops the descent, deepest_ and levelsBelow_ count the levels that were not entered, so each
// AddItem still pairs with one LevelUp. The mark methods let a block's items follow it to another
// page.
TqlxOutline::TqlxOutline(TqlxCustomPreviewPages *previewPages) : TqlxCustomOutline(previewPages) {}

const TClassInfo &TqlxOutline::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxOutline, TqlxCustomOutline>("TqlxOutline").Abstract();
  return info;
}

// The cast is unchecked, so an outline may only be made for a TqlxPreviewPages.
TqlxPreviewPages &TqlxOutline::Pages() const { return static_cast<TqlxPreviewPages &>(*PreviewPages()); }

TqlxXMLItem *TqlxOutline::RootItem() { return Pages().Section(qlx::prepared::OutlineSection); }

TqlxXMLItem *TqlxOutline::Current() {
  if (!CurItem())
    SetCurItem(RootItem());
  return CurItem();
}

int TqlxOutline::ItemCount() { return CurItem() ? CurItem()->Count() : 0; }

void TqlxOutline::AddItem(const QString &text, int top) {
  TqlxXMLItem *current = Current();
  TqlxXMLItem *item = current->Add();
  item->SetName("item");
  item->SetTextProp("text", text);
  item->SetProp("page", std::to_string(Pages().CurrentPageIndex));
  item->SetProp("top", std::to_string(top));
  int depth = 0;
  for (const TqlxXMLItem *root = RootItem(); current && current != root; current = current->Parent())
    ++depth;
  // depth is that of the parent. With a MaxDepth of 3, a parent at depth 1 lets the new item
  // become current; at depth 2 the parent stays current and the level is only counted.
  if (depth + 1 < MaxDepth) {
    deepest_ = nullptr;
    SetCurItem(item);
    return;
  }
  levelsBelow_ = LevelsBelowDeepest() + 1;
  deepest_ = CurItem();
}

// The count holds only while the marked item is current, so a SetCurItem from outside voids it
// without touching deepest_.
int TqlxOutline::LevelsBelowDeepest() { return CurItem() && CurItem() == deepest_ ? levelsBelow_ : 0; }

void TqlxOutline::EnterItem(int index) {
  deepest_ = nullptr;
  SetCurItem(Current()->Items(index));
}

void TqlxOutline::LevelRoot() {
  deepest_ = nullptr;
  SetCurItem(RootItem());
}

void TqlxOutline::LevelUp() {
  if (const int below = LevelsBelowDeepest(); below > 0) {
    levelsBelow_ = below - 1;
    return;
  }
  deepest_ = nullptr;
  TqlxXMLItem *root = RootItem();
  if (CurItem() && CurItem() != root && CurItem()->Parent())
    SetCurItem(CurItem()->Parent());
  else
    SetCurItem(root);
}

void TqlxOutline::ReadItem(int index, QString &text, int &page, int &top) {
  const TqlxXMLItem *item = Current()->Items(index);
  text = item->TextProp("text");
  qlx::prepared::ReadIntProp(*item, "page", page);
  qlx::prepared::ReadIntProp(*item, "top", top);
}

void TqlxOutline::ShiftItemsFrom(TqlxXMLItem *mark, int newTop) {
  if (!mark || !mark->Parent())
    return;
  TqlxXMLItem *parent = mark->Parent();
  // An unknown mark gives IndexOf -1, hence next 0, and nothing moves.
  const int next = parent->IndexOf(mark) + 1;
  if (next <= 0 || next >= parent->Count())
    return;
  int firstTop = 0;
  qlx::prepared::ReadIntProp(*parent->Items(next), "top", firstTop);
  // With tops 300 and 340 and a newTop of 20, dy is -280 and the items land at 20 and 60.
  MoveChildren(*parent, next, newTop - firstTop);
}

void TqlxOutline::MoveItemsFrom(const TqlxOutlineMark &mark, int dy) {
  // The count taken by NextItemMark is the index of the first child added after it.
  if (mark.level)
    MoveChildren(*mark.level, mark.count, dy);
}

void TqlxOutline::MoveChildren(TqlxXMLItem &parent, int first, int dy) {
  // The block lies on the current page now: the next page, or the same page
  // when it moved to the next column.
  const int page = Pages().CurrentPageIndex;
  // The order of the walk does not matter, since each item gets the same page and the same dy.
  std::vector<TqlxXMLItem *> pending;
  for (int i = std::max(first, 0); i < parent.Count(); ++i)
    pending.push_back(parent.Items(i));
  while (!pending.empty()) {
    TqlxXMLItem *item = pending.back();
    pending.pop_back();
    item->SetProp("page", std::to_string(page));
    qlx::prepared::AddToIntProp(*item, "top", dy);
    for (int i = 0; i < item->Count(); ++i)
      pending.push_back(item->Items(i));
  }
}

TqlxXMLItem *TqlxOutline::LastItemMark() {
  TqlxXMLItem *current = Current();
  return current->Count() > 0 ? current->Items(current->Count() - 1) : nullptr;
}

TqlxOutlineMark TqlxOutline::NextItemMark() {
  TqlxXMLItem *current = Current();
  return {current, current->Count()};
}
