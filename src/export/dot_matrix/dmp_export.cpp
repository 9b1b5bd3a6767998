// The dot-matrix export filter: pages onto grids, grids into printer codes.
#include "export/dot_matrix/dmp_export.h"

#include "export/export_errors.h"
#include "export/export_file.h"
#include "export/raw_print.h"
#include "export/text/text_lines.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/printers.h"
#include "report/resources/resources.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns report pages into a stream of printer bytes. BeginExport picks the printer definition and
// starts output_ with its set-up codes; BeginPage makes a character grid, ExportView places memos,
// lines and commands on it, and EndPage writes the grid to output_ as printer codes. EndExport
// then saves the bytes to a file or sends them to the printer. exporting_ and grid_ guard this
// order: without them set, the later calls do nothing.
TqlxDMPExportDialogRunner dmpDialogRunner = nullptr;

// Character cells of a position or size, held to a range in which sums of
// cells stay integers (objects far off the page are cut by the grid).
double HeldCells(double cells) { return std::isnan(cells) ? 0 : std::clamp(cells, -1e9, 1e9); }
// Cuts toward zero where Column and Row round: 12.7 cells give 12 here and 13 there. NaN becomes
// 0, as converting it to int would be undefined.
int Cells(double cells) { return int(HeldCells(cells)); }
// Rounded before any cut to whole cells: a sum of cell widths a hair short
// of a whole cell (12.99999...) is that cell.
int Column(double pixels) { return int(Round(HeldCells(pixels / qx1CharX))); }
int Row(double pixels) { return int(Round(HeldCells(pixels / qx1CharY))); }

// The part of a line aligned in width cells that falls into the first
// visible cells: a box far wider than the page costs no more than the page.
AnsiString AlignVisibleLine(const AnsiString &line, int width, TqlxHAlign align, int visible) {
  const int length = int(line.size());
  if (width <= visible || length >= width)
    return AlignTextLine(line, width, align);
  // Blanks ahead of the text. A line of 5 characters centred in 100 cells gets 50 - 2 = 48;
  // aligned right in 1000 cells it gets 995, so with 80 visible cells only blanks are left.
  const int lead = align == haRight ? width - length : align == haCenter ? width / 2 - length / 2 : 0;
  AnsiString shown(std::size_t(std::clamp(lead, 0, std::max(visible, 0))), ' ');
  if (lead < visible)
    shown += line;
  // Cuts or pads to exactly the visible cells. A negative count, from a box that starts beyond the
  // grid's right edge, gives an empty string.
  shown.resize(std::size_t(std::max(visible, 0)), ' ');
  return shown;
}

// Takes both LF and CRLF as line ends. Empty lines inside the text are kept, but a final line end
// adds none: "a", an empty line and "b" with a line end after it give three lines. Empty text
// gives no lines at all.
std::vector<AnsiString> SplitLines(const AnsiString &text) {
  std::vector<AnsiString> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == AnsiString::npos)
      end = text.size();
    AnsiString line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

} // namespace

void SetDMPExportDialogRunner(TqlxDMPExportDialogRunner runner) { dmpDialogRunner = runner; }

const TClassInfo &TqlxDotMatrixExport::StaticClassInfo() {
  using T = TqlxDotMatrixExport;
  static const TClassInfo info = TClassBuilder<T, TqlxCustomExportFilter>("TqlxDotMatrixExport")
                                     .Property("CustomFrameSet", &T::CustomFrameSet, &T::SetCustomFrameSet)
                                     .Property("EscModel", &T::EscModel, &T::SetEscModel)
                                     .Property("GraphicFrames", &T::GraphicFrames, &T::SetGraphicFrames)
                                     .Property("InitString", &T::InitString, &T::SetInitString)
                                     .Property("OEMConvert", &T::OEMConvert, &T::SetOEMConvert)
                                     .Default(true)
                                     .Property("PageBreaks", &T::PageBreaks, &T::SetPageBreaks)
                                     .Default(true)
                                     .Property("SaveToFile", &T::SaveToFile, &T::SetSaveToFile)
                                     .Property("UseIniSettings", &T::UseIniSettings, &T::SetUseIniSettings);
  return info;
}

// A filter made this way becomes the current dot-matrix export; the constructor with the
// Unregistered tag leaves that step out.
TqlxDotMatrixExport::TqlxDotMatrixExport(TComponent *owner) : TqlxCustomExportFilter(owner) {
  SetDotMatrixExport(this);
}

TqlxDotMatrixExport::TqlxDotMatrixExport(Unregistered tag) : TqlxCustomExportFilter(tag) {}

TqlxDotMatrixExport::~TqlxDotMatrixExport() = default;

// With no dialog registered the settings count as accepted, and the export runs with the
// properties as they are.
int TqlxDotMatrixExport::ShowSettingsDialog() { return dmpDialogRunner ? dmpDialogRunner(*this) : IDOK; }

bool TqlxDotMatrixExport::BeginExport() {
  // Cleared first, so that after a false return or an exception BeginPage and EndExport do
  // nothing.
  exporting_ = false;
  output_.clear();
  TqlxReport *report = Report();
  // Without the dialog nobody was asked for the number of copies, so the report's print options
  // give it.
  if (!ShowDialog() && report)
    Copies = report->PrintOptions()->Copies();
  const TqlxDMPrinters &printers = DMPPrinters();
  // Has to come before the clamp below, whose upper bound would be -1 for an empty list. With five
  // definitions, a model of 12 is held to the last one, index 4.
  if (printers.Count() == 0)
    throw EConvertError(QStringLiteral("There is no dot-matrix printer definition"));
  printer_ = *printers.Items(std::clamp(escModel_, 0, printers.Count() - 1));
  if (saveToFile_ && FileName().isEmpty())
    return false;
  if (saveToFile_ && !ExportTargetWritable(Report(), FileName()))
    return false;
  // Printing with nowhere to print would throw the pages away unseen.
  if (!saveToFile_ && !SharedPrinters().HasRealPrinters()) {
    ReportExportError(report, qlxResources().Get("clNoPrinters"));
    return false;
  }
  // The reset goes out first, then the filter's own set-up string and last the report's, so that
  // the later strings build on a printer in its starting state.
  output_ += printer_.Code(dcReset);
  output_ += initString_.toLatin1();
  if (report)
    output_ += report->ReportOptions()->InitString().toLatin1();
  exporting_ = true;
  return true;
}

void TqlxDotMatrixExport::BeginPage(TqlxComponent *page, int) {
  if (!exporting_)
    return;
  auto *dmpPage = dynamic_cast<TqlxDMPPage *>(page);
  const TqlxDMPFontStyles style = dmpPage ? dmpPage->FontStyle() : TqlxDMPFontStyles();
  // One cell more than the page's rounded size in each direction: a page 80 characters wide gets
  // 81 columns. The size is checked before the grid is allocated.
  const int columns = Column(page->Width()) + 1, rows = Row(page->Height()) + 1;
  CheckCharacterGridSize(columns, rows);
  grid_ = std::make_unique<TqlxDMPPageGrid>(columns, rows, style);
  auto *reportPage = dynamic_cast<TqlxReportPage *>(page);
  output_ += printer_.Code(reportPage && reportPage->Orientation() == poLandscape ? dcLandscape : dcPortrait);
}

void TqlxDotMatrixExport::ExportView(TqlxComponent *object) {
  // Objects that come outside BeginPage and EndPage have no grid to go to and are passed over.
  if (!grid_)
    return;
  if (auto *view = dynamic_cast<TqlxView *>(object); view && !view->Printable())
    return;
  if (auto *memo = dynamic_cast<TqlxDMPMemoView *>(object))
    ExportMemo(*memo);
  else if (auto *line = dynamic_cast<TqlxDMPLineView *>(object))
    ExportLine(*line);
  else if (auto *command = dynamic_cast<TqlxDMPCommand *>(object))
    PlaceCommand(Column(command->AbsLeft()), Row(command->AbsTop()), CommandBytes(*command).toStdString());
}

// A command is dropped if its cell lies off the grid on any side. The bytes are this method's own
// copy, so a handler that changes them does not touch the caller's.
void TqlxDotMatrixExport::PlaceCommand(int column, int row, AnsiString bytes) {
  if (row < 0 || row >= grid_->Rows() || column < 0 || column >= grid_->Columns())
    return;
  if (OnTranslate)
    OnTranslate(*this, bytes);
  grid_->PlaceCommand(column, row, bytes);
}

// Unlike a command, text starting beyond the right edge is not refused here but left to the grid.
// A negative row or column drops the whole line.
void TqlxDotMatrixExport::PlaceText(int column, int row, AnsiString text) {
  if (row < 0 || row >= grid_->Rows() || column < 0)
    return;
  if (OnTranslate)
    OnTranslate(*this, text);
  grid_->PlaceText(column, row, text);
}

void TqlxDotMatrixExport::ExportMemo(TqlxDMPMemoView &memo) {
  const int c = Column(memo.AbsLeft());
  const int r = Row(memo.AbsTop());
  const int h = Row(memo.Height());
  const int w = Column(memo.Width());
  const TqlxDMPFontStyles style = memo.FontStyle();

  // Tabs become blanks before the lines are aligned, because alignment counts each character as
  // one cell.
  AnsiString text = TabsAsBlanks(memo.WordWrap() || !memo.TruncOutboundText() ? WideToSystem(memo.WrappedText(true))
                                                                              : DMPMemoGridText(memo));
  // No-break spaces (160) are made plain blanks while the text is still in the ANSI code page;
  // after the conversion to OEM the same byte value may stand for another character.
  if (oemConvert_) {
    std::replace(text.begin(), text.end(), char(160), ' ');
    text = WideToAnsiCP(AnsiToWideCP(text, CP_ACP), CP_OEMCP);
  }
  const std::vector<AnsiString> lines = SplitLines(text);
  const int count = int(lines.size());
  // Text shorter than the box is moved down: with a height of 10 and 4 lines it starts 6 rows
  // lower for bottom and 3 for centre alignment. Lines beyond the box's height are left out by the
  // loop below.
  int first = r;
  if (count < h && memo.VAlign() == vaBottom)
    first = r + h - count;
  else if (count < h && memo.VAlign() == vaCenter)
    first = r + (h - count) / 2;
  for (int i = 0; i < std::min(count, h); ++i)
    PlaceText(c, first + i, AlignVisibleLine(lines[std::size_t(i)], w, memo.HAlign(), grid_->Columns() - c));
  grid_->SetStyle(c, r, w, h, style);
  grid_->UseRows(r + h);

  const TqlxFrameTypes sides = memo.Frame()->Typ();
  // The frame lies in the cells around the box, not on its text. A box at column 5 with width 10
  // gets horizontal lines of 12 cells, from column 4 to 15, and the vertical ones are likewise two
  // rows longer to reach the corners.
  const int left = Column(memo.AbsLeft()) - 1;
  if (sides.Contains(ftLeft))
    grid_->AddLine(left, r - 1, style, h + 2, 1);
  if (sides.Contains(ftRight))
    grid_->AddLine(Column(memo.AbsLeft() + memo.Width()), r - 1, style, h + 2, 1);
  if (sides.Contains(ftTop))
    grid_->AddLine(left, r - 1, style, 1, w + 2);
  if (sides.Contains(ftBottom))
    grid_->AddLine(left, Row(memo.AbsTop() + memo.Height()), style, 1, w + 2);
}

void TqlxDotMatrixExport::ExportLine(const TqlxDMPLineView &line) {
  const TqlxDMPFontStyles style = line.FontStyle();
  // A line with a negative length runs back from its position, as the
  // preview draws it; on paper it is the same line drawn forwards.
  const double width = line.Width(), height = line.Height();
  // With a negative length the smaller end is the start: a line at cell 10 with width -4 starts at
  // cell 6 and is 4 cells long.
  const int column = Cells((line.AbsLeft() + std::min(width, 0.0)) / qx1CharX);
  const int row = Cells((line.AbsTop() + std::min(height, 0.0)) / qx1CharY);
  const int n = Column(std::abs(width));
  // Also takes a line with neither width nor height, which becomes a single cell. A slanting line,
  // with both set, matches neither branch and is not drawn.
  if (width == 0) {
    grid_->AddLine(column, row, style, Row(std::abs(height)) + 1, 1);
  } else if (height == 0) {
    // The alignment decides which ends reach one cell further out. For a length of 10 from column
    // c, the default covers c to c + 10, baWidth c - 1 to c + 11, baLeft c - 1 to c + 9 and
    // baRight c to c + 11.
    switch (line.Align()) {
    case baWidth:
      grid_->AddLine(column - 1, row, style, 1, n + 3);
      break;
    case baLeft:
      grid_->AddLine(column - 1, row, style, 1, n + 1);
      break;
    case baRight:
      grid_->AddLine(column, row, style, 1, n + 2);
      break;
    default:
      grid_->AddLine(column, row, style, 1, n + 1);
      break;
    }
  }
}

void TqlxDotMatrixExport::EndPage(TqlxComponent *, int) {
  if (!grid_)
    return;
  // A custom frame set counts only if it has exactly 15 characters; otherwise one of the two
  // built-in sets is used.
  const char *lineSet = customFrameSet_.size() == 15 ? nullptr : graphicFrames_ ? GraphicDMPLineSet : SimpleDMPLineSet;
  // Kept in a local variable because Write gets a bare pointer into it, which must stay valid
  // during the call.
  const QByteArray custom = customFrameSet_.toLatin1();
  output_ += grid_->Write(printer_, lineSet ? lineSet : custom.constData());
  grid_.reset();
  if (pageBreaks_)
    output_ += printer_.Code(dcFormFeed);
}

void TqlxDotMatrixExport::EndExport() {
  grid_.reset();
  if (!exporting_)
    return;
  exporting_ = false;
  if (saveToFile_) {
    // After a failed export the file is not written, so no partial output replaces what was there.
    if (!Failed)
      SaveExportFile(FileName(), output_);
    return;
  }
  if (!SharedPrinters().HasRealPrinters())
    return;
  TqlxReport *report = Report();
  QString jobName;
  // The print job is named after the report, or after its file if the report has no name.
  if (report)
    jobName = report->ReportOptions()->Name().isEmpty() ? report->FileName() : report->ReportOptions()->Name();
  PrintRawBytes(output_, jobName, Copies);
}
