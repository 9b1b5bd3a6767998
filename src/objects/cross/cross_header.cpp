// Building the header trees and listing their nodes.
#include "objects/cross/cross_header.h"

#include "report/objects/memo_view.h"

using namespace qlx::cross;

// Grows a header tree from value keys and lists its nodes in display order. AddValues walks one
// key from the root, uses ChildOf to reuse a matching node and AddChild to create one, and gives
// new nodes a memo from the level or total list. Nodes own their children, while the memo lists
// are only pointed to and must outlive the tree.
TqlxCrossHeader::TqlxCrossHeader(int cellLevels, int levelsCount, const TqlxCrossMemoList *levelMemos,
                                 const TqlxCrossMemoList *totalMemos)
    : Values(size_t(cellLevels)), Counts(size_t(cellLevels)), cellLevels_(cellLevels), levelsCount_(levelsCount),
      levelMemos_(levelMemos), totalMemos_(totalMemos) {}

TqlxCrossHeader::~TqlxCrossHeader() = default;

TqlxCrossHeader *TqlxCrossHeader::AddChild() {
  // NewNode is virtual, so a child has the class of its header; the settings it was created
  // without are copied from the parent here.
  std::unique_ptr<TqlxCrossHeader> node = NewNode();
  node->cellLevels_ = cellLevels_;
  node->levelsCount_ = levelsCount_;
  node->levelMemos_ = levelMemos_;
  node->totalMemos_ = totalMemos_;
  node->Values.assign(size_t(cellLevels_), Variant::Null());
  node->Counts.assign(size_t(cellLevels_), Variant::Null());
  node->parent_ = this;
  children_.push_back(std::move(node));
  // The node itself is on the heap, so this pointer stays valid when children_ grows.
  return children_.back().get();
}

namespace {
// Header values match as exact texts; Null matches only Null.
bool SameValue(const Variant &a, const Variant &b) { return a.IsNull() == b.IsNull() && VarToStr(a) == VarToStr(b); }
} // namespace

TqlxCrossHeader *TqlxCrossHeader::ChildOf(const Variant &value, bool appendMode) const {
  // Keys arrive in order, so the match is usually the last child; outside
  // append mode the children's values are distinct, so looking there first
  // finds the same node as a scan from the start.
  if (!children_.empty() && SameValue(children_.back()->Value, value))
    return children_.back().get();
  // In append mode only a run of equal neighbours shares a node: the keys A, B, A give three
  // children, otherwise two.
  if (appendMode)
    return nullptr;
  for (const auto &child : children_)
    if (SameValue(child->Value, value))
      return child.get();
  return nullptr;
}

void TqlxCrossHeader::AddValues(const TqlxVariantArray &key, bool appendMode) {
  TqlxCrossHeader *node = this;
  // A key shorter than the number of levels simply ends the walk early.
  for (int level = 0; level < levelsCount_ && size_t(level) < key.size(); ++level) {
    const Variant &value = key[size_t(level)];
    TqlxCrossHeader *child = node->ChildOf(value, appendMode);
    if (!child) {
      child = node->AddChild();
      const QString text = VarToStr(value);
      // The key text is the marker, the caption and a line break of two characters, so a caption
      // of five letters leaves mid with a length of 5.
      if (text.startsWith(TotalMarker)) {
        // The caption is the total memo's full text: drop its final line break.
        child->Value = text.mid(TotalMarker.size(), text.size() - TotalMarker.size() - 2);
        child->Memo = totalMemos_ ? CrossMemoAt(*totalMemos_, level) : nullptr;
        child->IsTotal = true;
        // Counts from the innermost level: with three levels, a total at level 0 gets 3 and one at
        // level 2 gets 1. DrawSample uses this number to pick the cell memo.
        child->TotalIndex = levelsCount_ - level;
        // A total has no levels below it, so the rest of the key is ignored.
        return;
      }
      child->Memo = levelMemos_ ? CrossMemoAt(*levelMemos_, level) : nullptr;
      child->Value = value;
    } else if (child->IsTotal) {
      return;
    }
    node = child;
  }
}

int TqlxCrossHeader::Level() const {
  // Starting at -1 makes the root -1 and its direct children 0, matching the level index in
  // AddValues.
  int level = -1;
  for (const TqlxCrossHeader *node = parent_; node; node = node->parent_)
    ++level;
  return level;
}

void TqlxCrossHeader::CollectNodes(std::vector<TqlxCrossHeader *> &nodes, bool leavesOnly) {
  // A node without a memo is left out, but its children are still visited. Parents come before
  // their children, and siblings keep the order in which they were added.
  if (Memo && (!leavesOnly || children_.empty()))
    nodes.push_back(this);
  for (const auto &child : children_)
    child->CollectNodes(nodes, leavesOnly);
}

std::vector<TqlxCrossHeader *> TqlxCrossHeader::AllNodes() {
  std::vector<TqlxCrossHeader *> nodes;
  CollectNodes(nodes, false);
  return nodes;
}

std::vector<TqlxCrossHeader *> TqlxCrossHeader::Leaves() {
  std::vector<TqlxCrossHeader *> nodes;
  CollectNodes(nodes, true);
  return nodes;
}

std::unique_ptr<TqlxCrossHeader> TqlxCrossColumnHeader::NewNode() const {
  // The zeros and nulls are placeholders that AddChild overwrites at once, so nodes should be
  // created through it.
  return std::make_unique<TqlxCrossColumnHeader>(0, 0, nullptr, nullptr);
}

std::unique_ptr<TqlxCrossHeader> TqlxCrossCorner::NewNode() const {
  return std::make_unique<TqlxCrossCorner>(0, 0, nullptr, nullptr);
}

std::unique_ptr<TqlxCrossHeader> TqlxCrossRowHeader::NewNode() const {
  return std::make_unique<TqlxCrossRowHeader>(0, 0, nullptr, nullptr);
}
