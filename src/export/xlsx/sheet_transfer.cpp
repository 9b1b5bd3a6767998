// The export grid onto a worksheet: the units and rules of the spreadsheet
// export (row heights in points, column widths in characters, margins, page
// breaks, one cell format per grid style, values as text or numbers).
#include "export/xlsx/sheet_transfer.h"

#include "export/grid/export_matrix.h"
#include "export/xlsx/sheet_text.h"
#include "export/xlsx/sheet_writer.h"
#include "export/xml_spreadsheet/spreadsheet_text.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/font_face.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "report/resources/progress_form.h"
#include "report/resources/resources.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace {

// Report pixels per point of row height, and per character of column width.
constexpr double PixelsPerRowPoint = 1.315;
constexpr double PixelsPerColumnCharacter = 8;
// The tallest row and the widest column a sheet takes.
constexpr double MaxRowPoints = 409;
constexpr double MaxColumnCharacters = 256;
// Page margins: millimetres x 2.6 give points, 72 points an inch.
constexpr double MarginPointsPerMillimetre = 2.6;
// Pictures: report pixels per point of picture size, and the offset from
// their cell's corner, in points.
constexpr double PixelsPerPicturePoint = 1.38;
constexpr double PictureOffsetPoints = 1;
constexpr double ScreenPixelsPerPoint = 96.0 / 72.0;
// How the workbook lays its cells out in screen pixels: a column of w
// characters of the default font (7 pixels to a digit, 5 of padding) and the
// width and height of a column and a row whose size is not set.
constexpr double DigitPixels = 7;
constexpr double ColumnPaddingPixels = 5;
constexpr double DefaultColumnPixels = 64;
constexpr double DefaultRowPixels = 20;

double WorkbookColumnPixels(double characters) {
  if (characters < 1)
    return std::floor(characters * (DigitPixels + ColumnPaddingPixels) + 0.5);
  return std::floor(characters * DigitPixels + 0.5) + ColumnPaddingPixels;
}

double WorkbookRowPixels(double points) { return std::floor(points * ScreenPixelsPerPoint); }

// The progress window of the stages; a cancelled stage ends every later one.
class TStageProgress {
public:
  explicit TStageProgress(bool show) {
    if (show)
      progress_ = std::make_unique<TqlxProgress>();
  }
  // False when an earlier stage was cancelled.
  bool Start(int steps, const char *messageKey) {
    if (cancelled_)
      return false;
    if (progress_)
      progress_->Start(steps, qlxResources().Get(QLatin1String(messageKey)), true, true);
    return true;
  }
  // False once the user cancelled.
  bool Step() {
    if (progress_ && !cancelled_) {
      progress_->Step();
      cancelled_ = progress_->Terminated();
    }
    return !cancelled_;
  }

private:
  std::unique_ptr<TqlxProgress> progress_;
  bool cancelled_ = false;
};

unsigned RGBOf(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return unsigned(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

int SheetRotation(int rotation) {
  if (rotation >= 1 && rotation <= 90)
    return rotation;
  if (rotation >= 270 && rotation <= 359)
    return rotation - 360;
  return 0;
}

bool NumericCell(const TqlxIEMStyle *style) { return style && style->DisplayFormat.Kind() == fkNumeric; }
bool DateCell(const TqlxIEMStyle *style) { return style && style->DisplayFormat.Kind() == fkDateTime; }

TqlxSheetFormat SheetFormatOf(const TqlxIEMStyle &style, bool asText) {
  TqlxSheetFormat format;
  format.Styled = true;
  format.FontName = style.Font.Name();
  format.FontSize = FontEmPoints(style.Font);
  const TFontStyles fontStyle = style.Font.Style();
  format.Bold = fontStyle.Contains(fsBold);
  format.Italic = fontStyle.Contains(fsItalic);
  format.Underline = fontStyle.Contains(fsUnderline);
  format.FontColor = RGBOf(style.Font.Color());
  // White is the sheet's own background: no fill keeps the grid lines visible.
  format.Filled = style.Color != clNone && RGBOf(style.Color) != 0xFFFFFF;
  format.FillColor = format.Filled ? RGBOf(style.Color) : 0;
  format.HAlign = style.HAlign;
  format.VAlign = style.VAlign;
  format.Rotation = SheetRotation(style.Rotation);
  format.Borders = style.FrameSides;
  if (!asText && NumericCell(&style) && !style.DisplayFormat.FormatStr().isEmpty())
    format.NumberFormat = WorkbookNumberFormatFor(style.DisplayFormat.FormatStr(), FormatSettings());
  if (!asText && DateCell(&style))
    format.NumberFormat = WorkbookDateFormatFor(style.DisplayFormat.FormatStr(), FormatSettings());
  return format;
}

QByteArray PngOf(const TBitmap &bitmap) {
  QImage image = const_cast<TBitmap &>(bitmap).Image();
  // Screen resolution, so the picture keeps its pixel size.
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

class TSheetTransfer {
public:
  TSheetTransfer(TqlxIEMatrix &grid, const TqlxSheetTransferOptions &options, TqlxSheetWriter &sheet)
      : grid_(grid), options_(options), sheet_(sheet), progress_(options.ShowProgress),
        rows_(std::max(0, grid.Height() - 1)), columns_(std::max(0, grid.Width() - 1)) {}

  void Run() {
    if (rows_ > MaxSheetRows || columns_ > MaxSheetColumns)
      throw ERangeError(QStringLiteral("The report needs %1 rows and %2 columns; a worksheet holds %3 rows and "
                                       "%4 columns.")
                            .arg(rows_)
                            .arg(columns_)
                            .arg(MaxSheetRows)
                            .arg(MaxSheetColumns));
    PageSetup();
    Rows();
    Columns();
    Styles();
    Cells();
    Values();
  }

private:
  struct TValueCell {
    int row, column, format;
    const TqlxIEMObject *object;
  };

  void PageSetup() {
    const double inches = MarginPointsPerMillimetre / 72;
    sheet_.SetPageSetup(options_.Landscape, options_.MarginLeft * inches, options_.MarginRight * inches,
                        options_.MarginTop * inches, options_.MarginBottom * inches);
  }

  void Rows() {
    if (!progress_.Start(rows_, "ProgressRows"))
      return;
    std::vector<int> breaks;
    int page = 0;
    for (int p = 1; p <= rows_; ++p) {
      if (const std::optional<double> points = RowPoints(p - 1))
        sheet_.SetRowHeight(p - 1, *points);
      // The page's last line is followed by the sliver that starts the next
      // page a tolerance lower; the break goes below that sliver.
      if (options_.PageBreaks && page < grid_.PageCount() && grid_.RowPos(p) >= grid_.PageBreakPos(page)) {
        ++page;
        if (p + 1 < rows_ && int(breaks.size()) < MaxRowBreaks)
          breaks.push_back(p + 1);
      }
      if (!progress_.Step())
        break;
    }
    if (!breaks.empty())
      sheet_.SetRowBreaks(breaks);
  }

  // The height of a sheet row in points and the width of a sheet column in
  // characters, none where the sheet keeps its default.
  std::optional<double> RowPoints(int row) const {
    const double points = std::min((grid_.RowPos(row + 1) - grid_.RowPos(row)) / PixelsPerRowPoint, MaxRowPoints);
    return points > 0 ? std::optional(points) : std::nullopt;
  }
  std::optional<double> ColumnCharacters(int column) const {
    const double characters = (grid_.ColumnPos(column + 1) - grid_.ColumnPos(column)) / PixelsPerColumnCharacter;
    return characters > 0 && characters < MaxColumnCharacters ? std::optional(characters) : std::nullopt;
  }

  void Columns() {
    if (!progress_.Start(columns_, "ProgressColumns"))
      return;
    for (int q = 1; q <= columns_; ++q) {
      if (const std::optional<double> characters = ColumnCharacters(q - 1))
        sheet_.SetColumnWidth(q - 1, *characters);
      if (!progress_.Step())
        break;
    }
  }

  void Styles() {
    plainFormat_ = sheet_.AddFormat(TqlxSheetFormat{});
    if (!options_.ExportStyles || !progress_.Start(grid_.StyleCount(), "ProgressStyles"))
      return;
    for (int n = 0; n < grid_.StyleCount(); ++n) {
      styleSheetFormats_.push_back(SheetFormatOf(*grid_.StyleByIndex(n), options_.AsText));
      styleFormats_.push_back(sheet_.AddFormat(styleSheetFormats_.back()));
      if (!progress_.Step())
        break;
    }
  }

  int FormatOf(const TqlxIEMObject &object) const {
    return object.StyleNo >= 0 && object.StyleNo < int(styleFormats_.size()) ? styleFormats_[std::size_t(object.StyleNo)]
                                                                              : plainFormat_;
  }

  void Cells() {
    if (!progress_.Start(rows_, "ProgressObjects"))
      return;
    for (int y = 0; y < rows_; ++y) {
      for (int x = 0; x < columns_; ++x) {
        const int index = grid_.GetCell(x, y);
        TqlxIEMObject *object = grid_.ObjectByIndex(index);
        if (!object || object->WrittenMark)
          continue;
        object->WrittenMark = 1;
        const TqlxIEMPlacementBox box = grid_.ObjectPlacement(index);
        const TqlxSheetRange range{y, x, std::min(y + box.DY, rows_) - 1, std::min(x + box.DX, columns_) - 1};
        if (object->TextCell || object->Image)
          StyledCells(*object, range);
        if (!object->TextCell && object->Image)
          Picture(*object, range);
      }
      if (!progress_.Step())
        break;
    }
  }

  // A text's or a picture's cells: its frame and fill cover its whole
  // rectangle, and its first cell holds its text (none for a picture).
  void StyledCells(const TqlxIEMObject &object, const TqlxSheetRange &range) {
    const int format = FormatOf(object);
    const bool spans = range.LastRow > range.Row || range.LastColumn > range.Column;
    if (spans && options_.MergeCells)
      sheet_.MergeRange(range, format);
    else if (spans && format != plainFormat_) // the frame and fill cover the object's whole rectangle
      for (int row = range.Row; row <= range.LastRow; ++row)
        for (int column = range.Column; column <= range.LastColumn; ++column)
          if (row != range.Row || column != range.Column)
            sheet_.WriteBlank(row, column, EdgeFormat(object, range, row, column));
    values_.push_back({range.Row, range.Column, spans ? EdgeFormat(object, range, range.Row, range.Column) : format,
                       &object});
  }

  // The format of one cell of an object's unmerged rectangle: its frame sides
  // only where the cell lies on the rectangle's edges, so that the frame
  // outlines the object instead of boxing each of its cells.
  int EdgeFormat(const TqlxIEMObject &object, const TqlxSheetRange &range, int row, int column) {
    const int format = FormatOf(object);
    if (options_.MergeCells || format == plainFormat_)
      return format;
    const TqlxSheetFormat &whole = styleSheetFormats_[std::size_t(object.StyleNo)];
    int sides = whole.Borders;
    if (row != range.Row)
      sides &= ~iemTop;
    if (row != range.LastRow)
      sides &= ~iemBottom;
    if (column != range.Column)
      sides &= ~iemLeft;
    if (column != range.LastColumn)
      sides &= ~iemRight;
    if (sides == whole.Borders)
      return format;
    const auto key = std::make_pair(object.StyleNo, sides);
    auto known = edgeFormats_.find(key);
    if (known == edgeFormats_.end()) {
      TqlxSheetFormat edges = whole;
      edges.Borders = sides;
      known = edgeFormats_.emplace(key, sheet_.AddFormat(edges)).first;
    }
    return known->second;
  }

  void Picture(const TqlxIEMObject &object, const TqlxSheetRange &range) {
    TqlxSheetPicture picture;
    picture.Png = PngOf(*object.Image);
    picture.PixelWidth = object.Image->Width();
    picture.PixelHeight = object.Image->Height();
    picture.Offset = PictureOffsetPoints * ScreenPixelsPerPoint;
    // A piece of a picture cut by an object over it holds the whole picture,
    // drawn at the size of the object it was cut from.
    const TqlxIEMObject &drawn = object.CutFrom ? *object.CutFrom : object;
    picture.Width = drawn.Width / PixelsPerPicturePoint * ScreenPixelsPerPoint;
    picture.Height = drawn.Height / PixelsPerPicturePoint * ScreenPixelsPerPoint;
    // Columns are narrower for their report pixels than pictures are: a picture
    // wider or taller than its cells would cover the next ones, so it shrinks
    // into them, keeping its proportions.
    double cellsWidth = 0, cellsHeight = 0;
    for (int column = range.Column; column <= range.LastColumn; ++column) {
      const std::optional<double> characters = ColumnCharacters(column);
      cellsWidth += characters ? WorkbookColumnPixels(*characters) : DefaultColumnPixels;
    }
    for (int row = range.Row; row <= range.LastRow; ++row) {
      const std::optional<double> points = RowPoints(row);
      cellsHeight += points ? WorkbookRowPixels(*points) : DefaultRowPixels;
    }
    const double scale = std::min({1.0, (cellsWidth - picture.Offset) / picture.Width,
                                   (cellsHeight - picture.Offset) / picture.Height});
    if (scale > 0) {
      picture.Width *= scale;
      picture.Height *= scale;
    }
    sheet_.InsertPicture(range.Row, range.Column, picture);
  }

  // Numeric display formats give numbers (currency amounts included), and
  // date-time ones dates, unless every value is text; text that is no number
  // or date stays text.
  void Values() {
    for (const TValueCell &cell : values_) {
      const TqlxIEMObject &object = *cell.object;
      const QString text = CleanCellText(object.Memo);
      if (!options_.AsText && NumericCell(object.Style))
        if (auto number = WorkbookNumber(text, object.Style->DisplayFormat.DecimalSeparator(), FormatSettings(),
                                         FormatWritesDecimals(object.Style->DisplayFormat.FormatStr()))) {
          sheet_.WriteNumber(cell.row, cell.column, *number, cell.format);
          continue;
        }
      // A date needs its cell's date format, which only styles give.
      if (!options_.AsText && options_.ExportStyles && DateCell(object.Style))
        if (auto date = WorkbookDate(text, object.Style->DisplayFormat.FormatStr(), FormatSettings())) {
          sheet_.WriteNumber(cell.row, cell.column, *date, cell.format);
          continue;
        }
      if (text.isEmpty())
        sheet_.WriteBlank(cell.row, cell.column, cell.format);
      else
        sheet_.WriteText(cell.row, cell.column, text, cell.format);
    }
  }

  TqlxIEMatrix &grid_;
  const TqlxSheetTransferOptions &options_;
  TqlxSheetWriter &sheet_;
  TStageProgress progress_;
  const int rows_, columns_;
  int plainFormat_ = 0;
  std::vector<int> styleFormats_;
  std::vector<TqlxSheetFormat> styleSheetFormats_;
  std::map<std::pair<int, int>, int> edgeFormats_; // (style, frame sides) to format
  std::vector<TValueCell> values_;
};

} // namespace

void TransferToSheet(TqlxIEMatrix &grid, const TqlxSheetTransferOptions &options, TqlxSheetWriter &sheet) {
  TSheetTransfer(grid, options, sheet).Run();
}
