// Placing text objects and frames on a character grid and writing the grid.
#include "export/text/text_page_layout.h"

#include "export/text/text_lines.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double CellWidth = 7;
constexpr double CellHeight = 8;

enum TFramePart { fpVertical, fpHorizontal, fpTopLeft, fpTopRight, fpBottomLeft, fpBottomRight, fpJunctionUp,
                  fpJunctionRight, fpJunctionDown, fpJunctionLeft, fpCross, FramePartCount };

class TTextGrid {
public:
  TTextGrid(int columns, int rows, const TqlxTextLayoutOptions &options)
      : columns_(std::max(columns, 0)), rows_(std::max(rows, 0)), options_(options),
        cells_(std::size_t(columns_) * std::size_t(rows_), ' '),
        text_(cells_.size(), false) {
    for (int i = 0; i < FramePartCount; ++i)
      frame_[i] = i < int(options.FrameSet.size()) ? options.FrameSet[std::size_t(i)] : SimpleTextFrameSet[i];
  }

  char Get(int x, int y) const {
    return Inside(x, y) ? cells_[std::size_t(y) * std::size_t(columns_) + std::size_t(x)] : ' ';
  }
  void Set(int x, int y, char c) {
    if (!Inside(x, y))
      return;
    if (c == char(160) && !options_.OEMCodepage)
      c = ' ';
    cells_[Index(x, y)] = c;
  }
  // A character of text; later text writes over it, a frame line does not.
  // Blanks between words are text too, the padding around a line is not.
  void SetText(int x, int y, char c) {
    if (!Inside(x, y))
      return;
    Set(x, y, c);
    text_[Index(x, y)] = true;
  }
  // A frame character; text already there stays, so that a line of text on a
  // frame row (an object too low to hold it between its frames) is not lost
  // under the frame of the object below.
  void SetFrame(int x, int y, char c) {
    if (!HoldsText(x, y))
      Set(x, y, c);
  }

  void Draw(const TqlxTextObject &object) {
    double left = options_.ScaleWidth * object.Left / CellWidth;
    double top = options_.ScaleHeight * object.Top / CellHeight;
    double width = options_.ScaleWidth * object.Width / CellWidth;
    double height = options_.ScaleHeight * object.Height / CellHeight;
    if (!ClipToGrid(left, width, columns_) || !ClipToGrid(top, height, rows_))
      return;
    int x = int(Round(left));
    const int y = int(Round(top));
    int w = int(Round(width));
    // The bottom row is the bottom edge's, so an object that starts where
    // another ends shares that one's last row instead of rounding apart
    // from it (its frame would be drawn twice, one row under the other).
    const int h = int(Round(top + height)) - y;
    if (options_.Borders && !object.Frame.Empty())
      DrawFrame(object.Frame, x, y, w, h);
    DrawText(object, x, y, w, h);
  }

  void ResolveJunctions() {
    for (int y = 0; y < rows_; ++y)
      for (int x = 0; x < columns_; ++x)
        if (!HoldsText(x, y) && IsFramePart(Get(x, y), fpTopLeft))
          Set(x, y, Junction(Get(x - 1, y), Get(x + 1, y), Get(x, y - 1), Get(x, y + 1), Get(x, y)));
  }

  // blankRowsBelow: rows of the page under the grid, which hold nothing.
  TqlxTextPage Write(int blankRowsBelow) const {
    std::vector<AnsiString> rows;
    rows.reserve(std::size_t(rows_));
    std::size_t lead = std::size_t(columns_);
    for (int y = 0; y < rows_; ++y) {
      const char *begin = cells_.data() + std::size_t(y) * std::size_t(columns_);
      AnsiString row(begin, std::size_t(columns_));
      lead = std::min(lead, std::min(row.find_first_not_of(' '), row.size()));
      rows.push_back(std::move(row));
    }
    if (options_.LeadSpaces)
      lead = 0;
    TqlxTextPage page;
    for (AnsiString &row : rows) {
      row.erase(row.find_last_not_of(' ') + 1);
      row.erase(0, std::min(lead, row.size()));
      if (row.empty() && !options_.EmptyLines)
        continue;
      page.Text += row;
      page.Text += "\r\n";
      page.LongestLine = std::max(page.LongestLine, int(row.size()));
      ++page.LineCount;
    }
    if (options_.EmptyLines && blankRowsBelow > 0) {
      page.Text.append(std::size_t(blankRowsBelow) * 2, '\n');
      for (std::size_t i = page.Text.size() - std::size_t(blankRowsBelow) * 2; i < page.Text.size(); i += 2)
        page.Text[i] = '\r';
      page.LineCount += blankRowsBelow;
    }
    return page;
  }

private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < columns_ && y < rows_; }
  std::size_t Index(int x, int y) const { return std::size_t(y) * std::size_t(columns_) + std::size_t(x); }
  bool HoldsText(int x, int y) const { return Inside(x, y) && text_[Index(x, y)]; }

  // Cuts a span of cells to the grid and its frame margin, so that text and
  // frame work is bounded by the page; false when nothing of it is left.
  static bool ClipToGrid(double &start, double &length, int cells) {
    if (!std::isfinite(start) || !std::isfinite(length) || start > double(cells) + 1 || start + length < -1)
      return false;
    if (start < -1) {
      length -= -1 - start;
      start = -1;
    }
    length = std::min(length, double(cells) + 1 - start);
    return true;
  }

  // True for a cell holding one of the frame characters from position first on.
  bool IsFramePart(char c, int first = 0) const {
    for (int i = first; i < FramePartCount; ++i)
      if (c == frame_[i])
        return true;
    return false;
  }
  bool IsLine(char c) const { return c == frame_[fpVertical] || c == frame_[fpHorizontal]; }

  char Junction(char l, char r, char u, char d, char current) const {
    const char v = frame_[fpVertical];
    const char h = frame_[fpHorizontal];
    if (!IsLine(l) && !IsLine(r) && !IsLine(u) && IsLine(d))
      return v;
    if (!IsLine(l) && !IsLine(r) && !IsLine(d) && IsLine(u))
      return v;
    if (!IsLine(l) && !IsLine(u) && !IsLine(d) && IsLine(r))
      return h;
    if (!IsLine(r) && !IsLine(u) && !IsLine(d) && IsLine(l))
      return h;
    if (!IsFramePart(l) && !IsFramePart(r) && u == v && d == v)
      return v;
    if (l == h && r == h && !IsFramePart(u) && !IsFramePart(d))
      return h;
    if (l == h && r == h && u == v && d == v)
      return frame_[fpCross];
    if (l == h && r == h && d == v)
      return frame_[fpJunctionDown];
    if (l == h && r == h && u == v)
      return frame_[fpJunctionUp];
    if (u == v && d == v && r == h)
      return frame_[fpJunctionRight];
    if (u == v && d == v && l == h)
      return frame_[fpJunctionLeft];
    if (r == h && l != h && d == v && u != v)
      return frame_[fpTopLeft];
    if (r == h && l != h && u == v && d != v)
      return frame_[fpBottomLeft];
    if (l == h && r != h && u == v && d != v)
      return frame_[fpBottomRight];
    if (l == h && r != h && d == v && u != v)
      return frame_[fpTopRight];
    return current;
  }

  // A frame meeting a neighbour's side one column away shares that column.
  void DrawFrame(TqlxFrameTypes sides, int &x, int y, int &w, int h) {
    auto isSide = [&](char c) {
      return c == frame_[fpVertical] || c == frame_[fpTopLeft] || c == frame_[fpTopRight];
    };
    if (isSide(Get(x + 1, y))) {
      ++x;
      --w;
    } else if (isSide(Get(x - 1, y))) {
      --x;
      ++w;
    }
    // The same for the right side and a neighbour drawn before it.
    if (!isSide(Get(x + w, y))) {
      if (isSide(Get(x + w + 1, y)))
        ++w;
      else if (w > 1 && isSide(Get(x + w - 1, y)))
        --w;
    }
    auto column = [&](int cx, TFramePart top, TFramePart bottom) {
      SetFrame(cx, y, frame_[top]);
      for (int cy = y + 1; cy < y + h; ++cy)
        SetFrame(cx, cy, frame_[fpVertical]);
      SetFrame(cx, y + h, frame_[bottom]);
    };
    auto row = [&](int cy, TFramePart left, TFramePart right) {
      SetFrame(x, cy, frame_[left]);
      for (int cx = x + 1; cx < x + w; ++cx)
        SetFrame(cx, cy, frame_[fpHorizontal]);
      SetFrame(x + w, cy, frame_[right]);
    };
    if (sides.Contains(ftLeft))
      column(x, fpTopLeft, fpBottomLeft);
    if (sides.Contains(ftRight))
      column(x + w, fpTopRight, fpBottomRight);
    if (sides.Contains(ftTop))
      row(y, fpTopLeft, fpTopRight);
    if (sides.Contains(ftBottom))
      row(y + h, fpBottomLeft, fpBottomRight);
  }

  void DrawText(const TqlxTextObject &object, int x, int y, int w, int h) {
    // The lines go between the rows of the frame; an object one row high
    // still shows its first line rather than nothing.
    AnsiString text = WrapTextLines(TabsAsBlanks(object.Text), w - 1, std::max(1, h - 1));
    std::vector<AnsiString> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' || text[i] == '\n') {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
          ++i;
        lines.emplace_back();
      } else {
        lines.back() += text[i];
      }
    }
    const int n = int(lines.size());
    int row = y;
    if (object.VAlign == vaBottom)
      row = y + h - n - 1;
    else if (object.VAlign == vaCenter)
      row = y + (h - n - 1) / 2;
    for (const AnsiString &line : lines) {
      ++row;
      if (row > y + h)
        break;
      // Lines a bottom or centre alignment pushes above the object's top row
      // would land on the object above it.
      if (row < y)
        continue;
      AnsiString aligned = AlignTextLine(line, w - 1, object.HAlign);
      if (options_.OEMCodepage)
        aligned = WideToAnsiCP(AnsiToWideCP(aligned, CP_ACP), CP_OEMCP);
      const std::size_t first = aligned.find_first_not_of(' '), last = aligned.find_last_not_of(' ');
      // The blanks that align a line are not its text: they leave what lies
      // under them, the text of an object it overlaps (a label under a
      // right-aligned value) and the frame of its own object (the empty line
      // after a text cut to the object's height, on its bottom frame row).
      if (first == AnsiString::npos)
        continue;
      for (std::size_t i = first; i <= last; ++i)
        SetText(x + 1 + int(i), row, aligned[i]);
    }
  }

  int columns_;
  int rows_;
  const TqlxTextLayoutOptions &options_;
  AnsiString cells_;
  std::vector<bool> text_; // the cells holding a character of text
  char frame_[FramePartCount];
};

} // namespace

double ClampTextScale(double scale) { return std::clamp(scale, 0.1, 5.0); }

TqlxTextPage LayoutTextPage(std::vector<TqlxTextObject> objects, double right, double bottom,
                            const TqlxTextLayoutOptions &options) {
  std::stable_sort(objects.begin(), objects.end(), [](const TqlxTextObject &a, const TqlxTextObject &b) {
    if (a.Top != b.Top)
      return a.Top < b.Top;
    if (a.Left != b.Left)
      return a.Left < b.Left;
    return a.Text.size() < b.Text.size();
  });
  const auto cells = [](double extent) { return int(std::clamp<Int64>(Round(std::clamp(extent, -1e9, 1e9)), 0, 1000000000)); };
  const int pageColumns = cells(options.ScaleWidth * right / CellWidth) + 10;
  const int pageRows = cells(options.ScaleHeight * bottom / CellHeight) + 2;
  // The grid reaches only as far as the objects do (a few cells more for their
  // frames): the rest of the page is blank, and a page of hostile size costs
  // no memory for it.
  double reachRight = 0, reachBottom = 0;
  for (const TqlxTextObject &object : objects) {
    if (!std::isfinite(object.Left + object.Width) || !std::isfinite(object.Top + object.Height))
      continue;
    reachRight = std::max(reachRight, options.ScaleWidth * (object.Left + object.Width) / CellWidth);
    reachBottom = std::max(reachBottom, options.ScaleHeight * (object.Top + object.Height) / CellHeight);
  }
  const int columns = int(std::min(double(pageColumns), std::ceil(reachRight) + 3));
  const int rows = int(std::min(double(pageRows), std::ceil(reachBottom) + 3));
  CheckCharacterGridSize(columns, rows);
  TTextGrid grid(columns, rows, options);
  for (const TqlxTextObject &object : objects)
    grid.Draw(object);
  if (options.Borders)
    grid.ResolveJunctions();
  return grid.Write(std::max(0, pageRows - rows));
}
