// TqlxOutline: the report's outline, kept as nested "item" elements (text,
// page, top) in the "outline" section of the prepared pages' document. The
// current item is an element of that section or the section itself (the root).
#pragma once

#include "report/document/custom_preview_pages.h"

class TqlxPreviewPages;

class TqlxOutline : public TqlxCustomOutline {
  QLX_CLASS_INFO(TqlxOutline)
public:
  explicit TqlxOutline(TqlxCustomPreviewPages *previewPages);

  // 0 without a current item.
  int ItemCount() override;
  // Under the current item (the root when there is none); the new item is
  // current, except at MaxDepth, where it is only added.
  void AddItem(const QString &text, int top) override;
  // EListError for an index outside the current item's children.
  void EnterItem(int index) override;
  void LevelRoot() override;
  void LevelUp() override;
  // page and top stay unchanged where the item has no value.
  void ReadItem(int index, QString &text, int &page, int &top) override;
  // The items after mark (with their descendants) move to the current page,
  // the first one's top to newTop and the tops of the others by the same amount.
  void ShiftItemsFrom(TqlxXMLItem *mark, int newTop) override;
  TqlxXMLItem *LastItemMark() override;
  TqlxOutlineMark NextItemMark() override;
  void MoveItemsFrom(const TqlxOutlineMark &mark, int dy) override;

  // The "outline" section, created when missing.
  TqlxXMLItem *RootItem();

private:
  TqlxPreviewPages &Pages() const;
  TqlxXMLItem *Current();
  // The children of parent from first on, with their descendants, go to the
  // current page, dy lower.
  void MoveChildren(TqlxXMLItem &parent, int first, int dy);
  // Levels the caller entered below the deepest item, at that item: LevelUp
  // leaves these first.
  int LevelsBelowDeepest();

  TqlxXMLItem *deepest_ = nullptr;
  int levelsBelow_ = 0;
};
