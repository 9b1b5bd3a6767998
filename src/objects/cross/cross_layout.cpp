// Sizing and placing the nodes of the header trees: measured or memo sizes,
// parents grown to their children, level heights (column header and corner)
// and level widths (row header), and the corner captions kept level with them.
#include "objects/cross/cross_header.h"

#include "report/objects/memo_view.h"

#include <algorithm>
#include <numeric>

namespace {

double Clamp(double width, const TqlxCrossSizing &sizing) {
  return std::min(std::max(width, sizing.MinWidth), sizing.MaxWidth);
}

// Makes every parent at least as long as its children together; a longer
// parent hands the difference down its last-child line.
template <class Length> void FitParents(TqlxCrossHeader &node, Length length) {
  if (node.Children().empty())
    return;
  double sum = 0;
  for (const auto &child : node.Children()) {
    FitParents(*child, length);
    sum += length(*child);
  }
  if (sum > length(node)) {
    length(node) = sum;
  } else if (length(node) > sum) {
    const double extra = length(node) - sum;
    for (TqlxCrossHeader *last = node.Children().back().get(); last;
         last = last->Children().empty() ? nullptr : last->Children().back().get())
      length(*last) += extra;
  }
}

// The level a node's length counts for: cell headers below the key levels,
// totals only on the deepest level (upper totals span levels); -1 for none.
int CountedLevel(const TqlxCrossHeader &node, int levels) {
  if (node.IsCellHeader)
    return levels;
  const int level = node.Level();
  if (level < 0 || (node.IsTotal && level != levels - 1))
    return -1;
  return level;
}

// Level lengths from the nodes' lengths, upper totals widening the deepest level.
template <class Length> std::vector<double> LevelLengths(TqlxCrossHeader &root, Length length) {
  const int levels = root.LevelsCount();
  std::vector<double> lengths(size_t(levels) + 1, 0.0);
  root.ForEachNode([&](TqlxCrossHeader &node) {
    if (!node.Memo || &node == &root)
      return;
    const int level = CountedLevel(node, levels);
    if (level >= 0)
      lengths[size_t(level)] = std::max(lengths[size_t(level)], length(node));
  });
  root.ForEachNode([&](TqlxCrossHeader &node) {
    const int level = node.Level();
    if (!node.IsTotal || node.IsCellHeader || level < 0 || level >= levels - 1)
      return;
    const double span = std::accumulate(lengths.begin() + level, lengths.begin() + levels, 0.0);
    if (span < length(node))
      lengths[size_t(levels - 1)] += length(node) - span;
  });
  return lengths;
}

// A node's extent across the levels: cell headers the last length, totals
// from their level to the deepest, others their level's.
double LevelSpan(const TqlxCrossHeader &node, const std::vector<double> &lengths, int levels) {
  if (node.IsCellHeader)
    return lengths[size_t(levels)];
  const int level = node.Level();
  if (node.IsTotal)
    return std::accumulate(lengths.begin() + level, lengths.begin() + levels, 0.0);
  return lengths[size_t(level)];
}

} // namespace

void TqlxCrossHeader::CalcSizes(const TqlxCrossSizing &sizing) {
  for (TqlxCrossHeader *node : AllNodes()) {
    TqlxCustomMemoView &memo = *node->Memo;
    if (sizing.AutoSize || ((memo.Width() == 0 || memo.Height() == 0) && memo.Visible())) {
      const QString text = memo.Text();
      const double width = memo.Width();
      memo.SetWidth(sizing.MaxWidth);
      QString shown = memo.FormatValue(node->Value, memo.DisplayFormat());
      memo.SetText(shown.isEmpty() ? QStringLiteral(" ") : shown);
      const QSizeF size = sizing.Measure(memo);
      memo.SetText(text);
      memo.SetWidth(width);
      node->SizeWidth = size.width();
      node->SizeHeight = size.height();
    } else {
      TakeMemoSize(*node);
    }
    node->SizeWidth = Clamp(node->SizeWidth, sizing);
  }
}

void TqlxCrossColumnHeader::TakeMemoSize(TqlxCrossHeader &node) const {
  if (node.Children().empty())
    node.SizeWidth = node.Memo->Width();
  if (!node.IsTotal)
    node.SizeHeight = node.Memo->Height();
}

void TqlxCrossRowHeader::TakeMemoSize(TqlxCrossHeader &node) const {
  if (node.Children().empty())
    node.SizeHeight = node.Memo->Height();
  if (!node.IsTotal)
    node.SizeWidth = node.Memo->Width();
}

void TqlxCrossColumnHeader::CalcBounds() {
  auto width = [](TqlxCrossHeader &node) -> double & { return node.SizeWidth; };
  auto height = [](TqlxCrossHeader &node) -> double & { return node.SizeHeight; };
  FitParents(*this, width);
  const int levels = LevelsCount();
  std::vector<double> heights = LevelLengths(*this, height);
  if (NoLevels)
    heights[0] = 0;
  if (Corner) {
    // The title row: this root and the corner's own memo, level with each other.
    if (Memo && !Memo->Visible())
      SizeHeight = 0;
    if (Corner->Memo && !Corner->Memo->Visible())
      Corner->SizeHeight = 0;
    const double title = std::max(SizeHeight, Corner->SizeHeight);
    SizeHeight = title;
    if (!NoLevels)
      Corner->SizeHeight = title;
    // The corner captions stand beside the levels (and the cell-header row).
    const int counted = HasCellHeaders ? levels : levels - 1;
    auto levelsHeight = [&] {
      return std::accumulate(heights.begin(), heights.begin() + counted + 1, 0.0) + (NoLevels ? SizeHeight : 0);
    };
    double tallest = 0;
    for (const auto &caption : Corner->Children())
      tallest = std::max(tallest, caption->SizeHeight);
    const double span = levelsHeight();
    if (tallest > span) {
      if (NoLevels)
        SizeHeight += tallest - span;
      else
        for (int level = 0; level <= counted; ++level)
          heights[size_t(level)] += (tallest - span) / (counted + 1);
    }
    const double stretched = levelsHeight();
    for (const auto &caption : Corner->Children())
      caption->SizeHeight = stretched;
  }
  std::function<void(TqlxCrossHeader &, double, double)> place = [&](TqlxCrossHeader &node, double x, double y) {
    node.Left = x;
    node.Top = y;
    node.Width = node.SizeWidth;
    node.Height = &node == this ? node.SizeHeight : LevelSpan(node, heights, levels);
    double childX = x;
    for (const auto &child : node.Children()) {
      place(*child, childX, y + node.Height);
      childX += child->Width;
    }
  };
  place(*this, 0, 0);
}

void TqlxCrossRowHeader::CalcBounds() {
  auto width = [](TqlxCrossHeader &node) -> double & { return node.SizeWidth; };
  auto height = [](TqlxCrossHeader &node) -> double & { return node.SizeHeight; };
  FitParents(*this, height);
  const int levels = LevelsCount();
  std::vector<double> widths = LevelLengths(*this, width);
  if (Corner) {
    // Corner caption i heads row level i; the one after them the cell-header column.
    const auto &captions = Corner->Children();
    for (size_t i = 0; i < captions.size() && i < widths.size(); ++i) {
      const double common = std::max(widths[i], captions[i]->SizeWidth);
      widths[i] = common;
      captions[i]->SizeWidth = common;
    }
  }
  std::function<void(TqlxCrossHeader &, double, double)> place = [&](TqlxCrossHeader &node, double x, double y) {
    node.Left = x;
    node.Top = y;
    node.Width = &node == this ? 0 : LevelSpan(node, widths, levels);
    node.Height = node.SizeHeight;
    double childY = y;
    for (const auto &child : node.Children()) {
      place(*child, x + node.Width, childY);
      childY += child->Height;
    }
  };
  place(*this, 0, 0);
}
