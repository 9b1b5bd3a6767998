// The header trees of a completed cross-tab: one node per distinct key prefix
// (column header, row header), total nodes for subtotal and grand-total keys,
// cell-header nodes under the leaves when cell levels are shown as headers,
// and the corner with its captions. Every node of a tree has its root's class.
#pragma once

#include "objects/cross/cross_types.h"

#include <QSizeF>
#include <functional>
#include <memory>
#include <vector>

class TqlxCustomMemoView;

// What measuring header nodes needs of the cross-tab.
struct TqlxCrossSizing {
  double MaxWidth = 200, MinWidth = 0;
  bool AutoSize = true;
  // The size a memo's text needs, as the cross-tab measures it.
  std::function<QSizeF(TqlxCustomMemoView &)> Measure;
};

// The template memos a tree prints its levels and totals with (owned by the cross-tab).
using TqlxCrossMemoList = std::vector<std::unique_ptr<TqlxCustomMemoView>>;

// Memo index of list; nullptr outside it.
inline TqlxCustomMemoView *CrossMemoAt(const TqlxCrossMemoList &list, int index) {
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].get() : nullptr;
}

class TqlxCrossHeader {
public:
  TqlxCrossHeader(int cellLevels, int levelsCount, const TqlxCrossMemoList *levelMemos,
                  const TqlxCrossMemoList *totalMemos);
  virtual ~TqlxCrossHeader();
  TqlxCrossHeader(const TqlxCrossHeader &) = delete;
  TqlxCrossHeader &operator=(const TqlxCrossHeader &) = delete;

  // Adds the path of key below this root; appendMode compares only with the
  // last child on each level, so a value that returns makes a new node.
  void AddValues(const TqlxVariantArray &key, bool appendMode);
  // A new last child, of this node's class, sharing the tree's settings.
  TqlxCrossHeader *AddChild();

  // The nodes that have a memo, a node before its children.
  std::vector<TqlxCrossHeader *> AllNodes();
  // AllNodes without the nodes that have children.
  std::vector<TqlxCrossHeader *> Leaves();
  // Ancestors minus one: -1 for a root.
  int Level() const;
  TqlxCrossHeader *Parent() const { return parent_; }
  const std::vector<std::unique_ptr<TqlxCrossHeader>> &Children() const { return children_; }
  int CellLevels() const { return cellLevels_; }
  int LevelsCount() const { return levelsCount_; }
  // The node itself and every node below it.
  template <class F> void ForEachNode(F &&visit) {
    visit(*this);
    for (const auto &child : children_)
      child->ForEachNode(visit);
  }

  // Sizes every node of AllNodes: measured (AutoSize, or a visible memo
  // without a size), or taken from its memo; widths within MinWidth..MaxWidth.
  virtual void CalcSizes(const TqlxCrossSizing &sizing);
  // Grows parents to their children, then places every node from (0, 0).
  virtual void CalcBounds() = 0;

  // Per cell level: what the totals accumulate below this node.
  TqlxVariantArray Values;
  TqlxVariantArray Counts;

  double Left = 0, Top = 0, Width = 0, Height = 0; // bounds from the layout
  double SizeWidth = 0, SizeHeight = 0;            // measured size
  TqlxCustomMemoView *Memo = nullptr;              // not owned; nullptr for the row header root
  Variant Value = Variant::Null();                 // key value, or caption of a total or cell header
  int CellLevel = 0;
  int Index = 0;
  int TotalIndex = 0;
  bool IsCellHeader = false;
  bool HasIndex = false;
  bool IsTotal = false;
  bool Visible = true;
  // Root only.
  bool HasCellHeaders = false;
  bool NoLevels = false;
  class TqlxCrossCorner *Corner = nullptr;

protected:
  virtual std::unique_ptr<TqlxCrossHeader> NewNode() const = 0;
  // Which memo sizes a node keeps when it is not measured.
  virtual void TakeMemoSize(TqlxCrossHeader &node) const = 0;

private:
  TqlxCrossHeader *ChildOf(const Variant &value, bool appendMode) const;
  void CollectNodes(std::vector<TqlxCrossHeader *> &nodes, bool leavesOnly);

  int cellLevels_;
  int levelsCount_;
  const TqlxCrossMemoList *levelMemos_;
  const TqlxCrossMemoList *totalMemos_;
  TqlxCrossHeader *parent_ = nullptr;
  std::vector<std::unique_ptr<TqlxCrossHeader>> children_;
};

class TqlxCrossColumnHeader : public TqlxCrossHeader {
public:
  using TqlxCrossHeader::TqlxCrossHeader;
  void CalcBounds() override;

protected:
  std::unique_ptr<TqlxCrossHeader> NewNode() const override;
  void TakeMemoSize(TqlxCrossHeader &node) const override;
};

class TqlxCrossCorner : public TqlxCrossColumnHeader {
public:
  using TqlxCrossColumnHeader::TqlxCrossColumnHeader;

protected:
  std::unique_ptr<TqlxCrossHeader> NewNode() const override;
};

class TqlxCrossRowHeader : public TqlxCrossHeader {
public:
  using TqlxCrossHeader::TqlxCrossHeader;
  void CalcBounds() override;

protected:
  std::unique_ptr<TqlxCrossHeader> NewNode() const override;
  void TakeMemoSize(TqlxCrossHeader &node) const override;
};
