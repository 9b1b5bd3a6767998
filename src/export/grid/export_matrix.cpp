// The export grid's lifecycle, lookups and style table.
#include "export/grid/export_matrix.h"

#include "platform/graphics/bitmap.h"
#include "platform/rtl/code_pages.h"
#include "report/text/charsets.h"

// Holds the grid's storage and the small operations the adding and preparing steps rely on.
// Objects sit in placements, and the cells store placement indices, so a lookup goes from cell to
// index to object. Styles live once in a table: an object carries both the number and a pointer of
// its entry, found through a hash of candidate indices. Pages are stacked by remembering the
// lowest edge reached so far as the offset of the next page.
TqlxIEMStyle::TqlxIEMStyle() = default;

// Restyle and the scratch style depend on this copy, so a field added to the style has to be
// copied here and compared in Equals. The const_casts are there because Assign takes a non-const
// pointer.
void TqlxIEMStyle::Assign(const TqlxIEMStyle &source) {
  Font.Assign(const_cast<TFont *>(&source.Font));
  Color = source.Color;
  HAlign = source.HAlign;
  VAlign = source.VAlign;
  FrameSides = source.FrameSides;
  FrameWidth = source.FrameWidth;
  FrameColor = source.FrameColor;
  FrameStyle = source.FrameStyle;
  LineSpacing = source.LineSpacing;
  GapX = source.GapX;
  GapY = source.GapY;
  ParagraphGap = source.ParagraphGap;
  CharSpacing = source.CharSpacing;
  WordBreak = source.WordBreak;
  Charset = source.Charset;
  Rotation = source.Rotation;
  DisplayFormat.Assign(const_cast<TqlxFormat *>(&source.DisplayFormat));
}

bool TqlxIEMStyle::Equals(const TqlxIEMStyle &other) const {
  return Font.Size() == other.Font.Size() && HAlign == other.HAlign && VAlign == other.VAlign &&
         Font.Color() == other.Font.Color() && Font.Name() == other.Font.Name() &&
         Font.Style() == other.Font.Style() && FrameSides == other.FrameSides && FrameWidth == other.FrameWidth &&
         FrameColor == other.FrameColor && FrameStyle == other.FrameStyle && Color == other.Color &&
         DisplayFormat.Kind() == other.DisplayFormat.Kind() &&
         DisplayFormat.DecimalSeparator() == other.DisplayFormat.DecimalSeparator() &&
         DisplayFormat.FormatStr() == other.DisplayFormat.FormatStr() && LineSpacing == other.LineSpacing &&
         GapX == other.GapX && GapY == other.GapY && ParagraphGap == other.ParagraphGap &&
         CharSpacing == other.CharSpacing && Charset == other.Charset && WordBreak == other.WordBreak &&
         Rotation == other.Rotation;
}

// Some compared fields, such as LineSpacing and the gaps, are left out: styles differing in those
// alone share a candidate list and Equals separates them. A field that Equals ignores must stay
// out, or equal styles would land in different lists.
std::size_t TqlxIEMStyle::Hash() const {
  return qHashMulti(0, Font.Size(), Font.Name(), Font.Style().Mask(), Font.Color(), int(HAlign), int(VAlign),
                    FrameSides, FrameWidth, FrameColor, int(FrameStyle), Color, int(DisplayFormat.Kind()),
                    DisplayFormat.FormatStr(), Rotation, Charset);
}

TqlxIEMObject::TqlxIEMObject() = default;
TqlxIEMObject::~TqlxIEMObject() = default;

TqlxIEMatrix::TqlxIEMatrix() = default;

TqlxIEMatrix::~TqlxIEMatrix() { Clear(); }

void TqlxIEMatrix::Clear() {
  placements_.clear();
  styles_.clear();
  // The index holds positions in styles_, so the two have to be emptied together.
  styleIndex_.clear();
  columns_.clear();
  rows_.clear();
  pageBreaks_.clear();
  charsets_.clear();
  cells_.clear();
  width_ = 0;
  height_ = 0;
  pageOffset_ = 0;
}

int TqlxIEMatrix::GetCell(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return -1;
  // Cells are stored row by row: in a grid 5 wide, cell (2, 3) is entry 3 * 5 + 2 = 17.
  return cells_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

// An empty or outside cell gives -1, which ObjectByIndex turns into nullptr.
TqlxIEMObject *TqlxIEMatrix::ObjectAtCell(int x, int y) const { return ObjectByIndex(GetCell(x, y)); }

TqlxIEMObject *TqlxIEMatrix::ObjectByIndex(int index) const {
  if (index < 0 || index >= int(placements_.size()))
    return nullptr;
  return placements_[std::size_t(index)].Placed.get();
}

// Unlike ObjectByIndex this does not check the index; the caller keeps it below ObjectCount.
TqlxIEMPlacementBox TqlxIEMatrix::ObjectPlacement(int index) const {
  const TqlxIEMObjectList &p = placements_[std::size_t(index)];
  return {p.X, p.Y, p.DX, p.DY};
}

double TqlxIEMatrix::PageBreakPos(int index) const {
  if (index < 0 || index >= int(pageBreaks_.size()))
    return 0;
  return pageBreaks_[std::size_t(index)];
}

void TqlxIEMatrix::AddPage(TqlxComponent *, int) {
  // The bottom edge already includes earlier pages. If the lowest object ends at 700, the break is
  // 700 and an object at 20 on the next page lands at 720.
  pageBreaks_.push_back(bottomEdge_);
  pageOffset_ = bottomEdge_;
}

int TqlxIEMatrix::FindOrAddStyle(std::unique_ptr<TqlxIEMStyle> &style) {
  std::vector<int> &candidates = styleIndex_[style->Hash()];
  for (int index : candidates)
    if (styles_[std::size_t(index)]->Equals(*style))
      return index;
  styles_.push_back(std::move(style));
  // When the style is new the caller's pointer has been moved away and is null from here on, so
  // callers go on with the returned index.
  candidates.push_back(int(styles_.size()) - 1);
  return int(styles_.size()) - 1;
}

void TqlxIEMatrix::Restyle(TqlxIEMObject &object, const std::function<void(TqlxIEMStyle &)> &change) {
  if (!object.Style)
    return;
  // Table entries are shared between objects, so the change is made on a copy; changing the entry
  // itself would alter the other cells and leave its hash out of date.
  auto copy = std::make_unique<TqlxIEMStyle>();
  copy->Assign(*object.Style);
  change(*copy);
  object.StyleNo = FindOrAddStyle(copy);
  object.Style = styles_[std::size_t(object.StyleNo)].get();
}

// Fonts here are Unicode outline fonts: a font that asks for the default
// character set gets the character set of the system code page, once per name.
int TqlxIEMatrix::FontCharset(const TFont &font) {
  auto found = charsets_.constFind(font.Name());
  if (found != charsets_.constEnd())
    return *found;
  int charset = ANSI_CHARSET;
  // ANSI_CHARSET is tried first and is also the result when no candidate matches; the first match
  // in list order wins.
  for (int candidate : {ANSI_CHARSET, 238, 204, 161, 162, 177, 178, 186, 163, 222, 128, 129, 134, 136}) {
    try {
      if (CharsetToCodePage(candidate) == SystemCodePage()) {
        charset = candidate;
        break;
      }
    } catch (...) {
      // a set the platform's table lacks is no candidate
    }
  }
  charsets_.insert(font.Name(), charset);
  return charset;
}

void TqlxIEMatrix::AddCoordinate(std::vector<double> &list, double value) {
  // Looking back over 100 entries keeps adding cheap in long reports. An equal value further back
  // is stored again, and SortCoordinates folds such copies together when MergeTolerance is above
  // 0.
  const std::size_t lookBack = std::min<std::size_t>(list.size(), 100);
  for (std::size_t i = list.size() - lookBack; i < list.size(); ++i)
    if (list[i] == value)
      return;
  list.push_back(value);
}
