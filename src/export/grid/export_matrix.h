// TqlxIEMatrix, the export grid shared by the table-shaped exports: it takes
// the objects of the prepared pages one by one, stacks the pages vertically
// and turns their free-form layout into a grid of cells. Every distinct edge
// becomes a column or row line, every object covers a rectangle of cells,
// overlapping objects are cut into rectangular pieces and equal cell formats
// share one entry of the style table. The writers then walk the cells.
#pragma once

#include "platform/graphics/colors.h"
#include "platform/graphics/graphics_objects.h"
#include "report/objects/frame.h"
#include "report/text/text_align.h"
#include "report/text/text_format.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class TBitmap;
class TqlxComponent;
class TqlxReport;
class TqlxView;

// Frame sides of a cell style, as bits.
enum : int { iemLeft = 1, iemRight = 2, iemTop = 4, iemBottom = 8 };

// The format of a cell.
struct TqlxIEMStyle {
  TqlxIEMStyle();
  // Copies every field.
  void Assign(const TqlxIEMStyle &source);
  // Every field but the display format's thousand separator.
  bool Equals(const TqlxIEMStyle &other) const;
  // Equal styles hash equally.
  std::size_t Hash() const;

  TFont Font;
  TColor Color = clNone; // the fill; clNone is transparent
  TqlxHAlign HAlign = haLeft;
  TqlxVAlign VAlign = vaTop;
  int FrameSides = 0;
  float FrameWidth = 0;
  TColor FrameColor = clBlack;
  TqlxFrameStyle FrameStyle = fsSolid;
  double LineSpacing = 0, GapX = 0, GapY = 0, ParagraphGap = 0, CharSpacing = 0;
  bool WordBreak = false;
  int Charset = 0;
  int Rotation = 0;
  TqlxFormat DisplayFormat;
};

// One exported object, or a piece cut from one.
struct TqlxIEMObject {
  TqlxIEMObject();
  ~TqlxIEMObject();

  QString Name;
  QStringList Memo;
  QString URL;
  int StyleNo = -1;
  TqlxIEMStyle *Style = nullptr;
  bool TextCell = true; // false for pictures
  bool RTFContent = false;
  bool AllowHTMLTags = false;
  bool RTLReading = false;
  double Left = 0, Top = 0, Width = 0, Height = 0;
  std::unique_ptr<TBitmap> Image;
  TqlxIEMObject *CutFrom = nullptr;
  int WrittenMark = 0;
};

// Where an object lies in the grid: its first cell and its span.
struct TqlxIEMObjectList {
  std::unique_ptr<TqlxIEMObject> Placed;
  int X = 0, Y = 0, DX = 1, DY = 1;
  bool Done = false;
};

struct TqlxIEMPlacementBox {
  int X = 0, Y = 0, DX = 0, DY = 0;
};

class TqlxIEMatrix {
public:
  TqlxIEMatrix();
  ~TqlxIEMatrix();
  TqlxIEMatrix(const TqlxIEMatrix &) = delete;
  TqlxIEMatrix &operator=(const TqlxIEMatrix &) = delete;

  // One object of the current page.
  void AddObject(TqlxView *view);
  // Closes the current page: the next page's objects start below the lowest object so far.
  void AddPage(TqlxComponent *page, int index);
  // Builds the grid after the last AddObject.
  void Prepare();
  // Frees objects, styles, lines and pages; the edges and the settings stay.
  void Clear();

  // --- Lookups, valid after Prepare -----------------------------------------------
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The placement owning a cell; -1 when empty or outside the grid.
  int GetCell(int x, int y) const;
  TqlxIEMObject *ObjectAtCell(int x, int y) const;
  // nullptr past the end.
  TqlxIEMObject *ObjectByIndex(int index) const;
  int ObjectCount() const { return int(placements_.size()); }
  // The span given by Prepare; rows removed afterwards still count in Y.
  TqlxIEMPlacementBox ObjectPlacement(int index) const;
  double ColumnPos(int index) const { return columns_[std::size_t(index)]; }
  double RowPos(int index) const { return rows_[std::size_t(index)]; }
  double RowPosOfCell(int index) const { return RowPos(index); }
  int PageCount() const { return int(pageBreaks_.size()); }
  // 0 past the last page.
  double PageBreakPos(int index) const;
  int StyleCount() const { return int(styles_.size()); }
  TqlxIEMStyle *StyleByIndex(int index) const { return styles_[std::size_t(index)].get(); }

  double LeftEdge() const { return leftEdge_; }
  double RightEdge() const { return rightEdge_; }
  double BottomEdge() const { return bottomEdge_; }
  double PageOffset() const { return pageOffset_; }

  // --- Settings ---------------------------------------------------------------------
  bool ShowProgress = true;
  bool DotMatrixReport = false;
  TqlxReport *Report = nullptr;
  double MaxRowHeight = 0;
  double MergeTolerance = 0;
  bool ExportRichText = false;
  bool RichAsPlainText = true;
  bool StripHTMLTags = false;
  bool RotatedAsPicture = false;
  bool JoinFrames = false;
  bool EmptyLines = true;
  bool Background = false;

private:
  bool IsTextView(TqlxView *view) const;
  // textView: a text object written as text (IsTextView).
  void AddPlacedObject(TqlxView *view, bool textView);
  void AddRectangle(TqlxView *view);
  void FillContent(TqlxView *view, bool textView, TqlxIEMObject &object);
  // Cuts the object and its picture at the edges of its page, so that the grid
  // is bounded by the paper; false when nothing of it lies on the page.
  bool ClipToPage(TqlxIEMObject &object) const;
  void DrawPicture(TqlxView *view, TqlxIEMObject &object);
  // Plain rectangles never come here: they are added as lines or a framed cell.
  int AddStyleForView(TqlxView *view, bool textView);
  // The index of the first style equal to style; style itself is kept when
  // none is (and left for reuse otherwise).
  int FindOrAddStyle(std::unique_ptr<TqlxIEMStyle> &style);
  // A copy of a placement's style changed by change, through FindOrAddStyle.
  void Restyle(TqlxIEMObject &object, const std::function<void(TqlxIEMStyle &)> &change);
  int FontCharset(const TFont &font);
  void AddCoordinate(std::vector<double> &list, double value);

  void SortCoordinates(std::vector<double> &list, bool isRows);
  void AssignCellSpans();
  void BuildCellMatrix();
  void SplitOverlaps();
  void SplitObject(int whole, int x, int y, int dx, int dy);
  void FixCutFrames(const TqlxIEMObjectList &whole, TqlxIEMObjectList &piece);
  void MergeSharedFrames();
  void RemoveEmptyRows();
  int &Cell(int x, int y) { return cells_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }

  // A deque: appending never moves the placements (a report has hundreds of thousands).
  std::deque<TqlxIEMObjectList> placements_;
  std::vector<std::unique_ptr<TqlxIEMStyle>> styles_;
  // Style indices by hash, each list ascending, so a search finds the first equal style.
  QHash<std::size_t, std::vector<int>> styleIndex_;
  // The style being built for the next object; most objects repeat a style.
  std::unique_ptr<TqlxIEMStyle> scratchStyle_;
  const TqlxIEMStyle blankStyle_;
  std::vector<double> columns_, rows_;
  std::vector<double> pageBreaks_;
  std::vector<int> cells_;
  int width_ = 0, height_ = 0;
  double leftEdge_ = 0, rightEdge_ = 0, bottomEdge_ = 0, pageOffset_ = 0;
  bool hasObjects_ = false;
  // The paper of the page whose objects are being added.
  double pageWidth_ = HUGE_VAL, pageHeight_ = HUGE_VAL;
  QHash<QString, int> charsets_;
};

// The row lines that split a gap wider than maxRowHeight: lower + k x
// maxRowHeight for every k that lies strictly inside the gap, so a gap of an
// exact multiple never gets a row of height 0.
std::vector<double> RowSplitLines(double lower, double upper, double maxRowHeight);
