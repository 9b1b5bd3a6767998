// The .xlsx writer over libxlsxwriter.
#include "export/xlsx/xlsx_sheet_writer.h"

#include "export/grid/export_matrix.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/system_library.h"

#include <QFile>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace {

// Builds a workbook of one worksheet in memory through libxlsxwriter and writes it to disk on
// Close. The library is loaded at run time, so calls go through the function table that Xlsx()
// returns, and a function must be in this list to be called. Formats are made once by AddFormat
// and then named by handle in the cell calls. Library errors pass through Check, which turns them
// into EWriteError.
#define QLX_XLSX_FUNCTIONS(F)                                                                                       \
  F(format_set_align) F(format_set_bg_color) F(format_set_bold) F(format_set_bottom) F(format_set_font_color)       \
  F(format_set_font_name) F(format_set_font_size) F(format_set_italic) F(format_set_left)                           \
  F(format_set_num_format) F(format_set_pattern) F(format_set_right) F(format_set_rotation)                         \
  F(format_set_text_wrap) F(format_set_top) F(format_set_underline) F(lxw_strerror) F(lxw_workbook_free)            \
  F(workbook_add_format) F(workbook_add_worksheet) F(workbook_close) F(workbook_new)                                \
  F(worksheet_insert_image_buffer_opt) F(worksheet_merge_range) F(worksheet_set_column)                             \
  F(worksheet_set_h_pagebreaks) F(worksheet_set_landscape) F(worksheet_set_margins) F(worksheet_set_portrait)       \
  F(worksheet_set_row) F(worksheet_write_blank) F(worksheet_write_number) F(worksheet_write_string)

QLX_SYSTEM_FUNCTION_TABLE(TXlsxFunctions, QLX_XLSX_FUNCTIONS);

// libxlsxwriter (with the zip and crypto libraries it needs), loaded by the
// first workbook.
const TXlsxFunctions &Xlsx() {
  return LoadedFunctions<TXlsxFunctions>("the xlsx writer library", {"libxlsxwriter.so.4"});
}

// The library takes 0 for "no colour", so black has a value of its own.
lxw_color_t LibraryColor(unsigned rgb) { return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb; }

// Left is also the answer for any value not listed.
uint8_t HorizontalAlign(TqlxHAlign align) {
  switch (align) {
  case haRight:
    return LXW_ALIGN_RIGHT;
  case haCenter:
    return LXW_ALIGN_CENTER;
  case haBlock:
    return LXW_ALIGN_JUSTIFY;
  default:
    return LXW_ALIGN_LEFT;
  }
}

// Top is also the answer for any value not listed.
uint8_t VerticalAlign(TqlxVAlign align) {
  switch (align) {
  case vaBottom:
    return LXW_ALIGN_VERTICAL_BOTTOM;
  case vaCenter:
    return LXW_ALIGN_VERTICAL_CENTER;
  default:
    return LXW_ALIGN_VERTICAL_TOP;
  }
}

// Carries a format over to a library format that was just added; settings not called here keep the
// library's defaults.
void ApplyFormat(lxw_format *target, const TqlxSheetFormat &format) {
  // Cell texts keep their line breaks.
  Xlsx().format_set_text_wrap(target);
  // For an unstyled format the remaining fields are ignored, the number format included.
  if (!format.Styled)
    return;
  Xlsx().format_set_font_name(target, format.FontName.toUtf8().constData());
  Xlsx().format_set_font_size(target, format.FontSize);
  if (format.Bold)
    Xlsx().format_set_bold(target);
  if (format.Italic)
    Xlsx().format_set_italic(target);
  if (format.Underline)
    Xlsx().format_set_underline(target, LXW_UNDERLINE_SINGLE);
  Xlsx().format_set_font_color(target, LibraryColor(format.FontColor));
  // With a solid pattern the library shows the background colour as the cell's fill. Black goes
  // through LibraryColor here too, since a plain 0 would mean no colour.
  if (format.Filled) {
    Xlsx().format_set_pattern(target, LXW_PATTERN_SOLID);
    Xlsx().format_set_bg_color(target, LibraryColor(format.FillColor));
  }
  // One library function takes both directions and tells them apart by the value, so the second
  // call does not undo the first.
  Xlsx().format_set_align(target, HorizontalAlign(format.HAlign));
  Xlsx().format_set_align(target, VerticalAlign(format.VAlign));
  if (format.Rotation != 0)
    Xlsx().format_set_rotation(target, int16_t(format.Rotation));
  // Borders is a set of bits: iemLeft | iemTop draws those two sides and leaves the others without
  // a line.
  if (format.Borders & iemLeft)
    Xlsx().format_set_left(target, LXW_BORDER_THIN);
  if (format.Borders & iemRight)
    Xlsx().format_set_right(target, LXW_BORDER_THIN);
  if (format.Borders & iemTop)
    Xlsx().format_set_top(target, LXW_BORDER_THIN);
  if (format.Borders & iemBottom)
    Xlsx().format_set_bottom(target, LXW_BORDER_THIN);
  // An empty number format leaves the cell at the library's General format.
  if (!format.NumberFormat.isEmpty())
    Xlsx().format_set_num_format(target, format.NumberFormat.toUtf8().constData());
}

} // namespace

TqlxXlsxSheetWriter::TqlxXlsxSheetWriter(const QString &fileName) : fileName_(fileName) {
  // The name is encoded as the file system expects it, unlike the cell texts, which the library
  // takes as UTF-8. No file is opened yet; that happens on Close.
  workbook_ = Xlsx().workbook_new(QFile::encodeName(fileName).constData());
  sheet_ = workbook_ ? Xlsx().workbook_add_worksheet(workbook_, nullptr) : nullptr;
  // sheet_ is null when either step failed. The destructor does not run for an object whose
  // constructor throws, so the workbook is freed here; the library accepts null.
  if (!sheet_) {
    Xlsx().lxw_workbook_free(workbook_);
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\".").arg(fileName));
  }
}

// After Close workbook_ is null and this does nothing; otherwise the workbook is freed without
// being written.
TqlxXlsxSheetWriter::~TqlxXlsxSheetWriter() { Xlsx().lxw_workbook_free(workbook_); }

// Takes an int so that the header can do without the library's own error type.
void TqlxXlsxSheetWriter::Check(int error) const {
  if (error != LXW_NO_ERROR)
    throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2")
                          .arg(fileName_, QString::fromUtf8(Xlsx().lxw_strerror(lxw_error(error)))));
}

void TqlxXlsxSheetWriter::SetPageSetup(bool landscape, double left, double right, double top, double bottom) {
  if (landscape)
    Xlsx().worksheet_set_landscape(sheet_);
  else
    Xlsx().worksheet_set_portrait(sheet_);
  Xlsx().worksheet_set_margins(sheet_, left, right, top, bottom);
}

void TqlxXlsxSheetWriter::SetRowHeight(int row, double points) {
  Check(Xlsx().worksheet_set_row(sheet_, lxw_row_t(row), points, nullptr));
}

void TqlxXlsxSheetWriter::SetRowBreaks(const std::vector<int> &rows) {
  // The library reads the breaks up to the first 0, so row 0 cannot be in the list: rows 20 and 45
  // are passed as 20, 45, 0.
  std::vector<lxw_row_t> breaks(rows.begin(), rows.end());
  breaks.push_back(0); // the end of the list
  Check(Xlsx().worksheet_set_h_pagebreaks(sheet_, breaks.data()));
}

void TqlxXlsxSheetWriter::SetColumnWidth(int column, double characters) {
  // First and last column are the same, so the width applies to one column; no default format is
  // given to it.
  Check(Xlsx().worksheet_set_column(sheet_, lxw_col_t(column), lxw_col_t(column), characters, nullptr));
}

// The handle is the index in both formatKeys_ and formats_, which must grow together. Adding
// formats A, B and A again gives 0, 1 and 0. The search is linear over the formats made so far.
int TqlxXlsxSheetWriter::AddFormat(const TqlxSheetFormat &format) {
  const auto known = std::find(formatKeys_.begin(), formatKeys_.end(), format);
  if (known != formatKeys_.end())
    return int(known - formatKeys_.begin());
  lxw_format *added = Xlsx().workbook_add_format(workbook_);
  // Always raises here, so a null format never gets a handle.
  if (!added)
    Check(LXW_ERROR_MEMORY_MALLOC_FAILED);
  ApplyFormat(added, format);
  formatKeys_.push_back(format);
  formats_.push_back(added);
  return int(formats_.size()) - 1;
}

// The empty string leaves the first cell to a later write call with its content. The library
// refuses a range of a single cell, which raises through Check.
void TqlxXlsxSheetWriter::MergeRange(const TqlxSheetRange &range, int format) {
  Check(Xlsx().worksheet_merge_range(sheet_, lxw_row_t(range.Row), lxw_col_t(range.Column), lxw_row_t(range.LastRow),
                                     lxw_col_t(range.LastColumn), "", Format(format)));
}

// The library refuses texts beyond the 32767 characters a cell holds, and Check raises for them.
void TqlxXlsxSheetWriter::WriteText(int row, int column, const QString &text, int format) {
  Check(Xlsx().worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(),
                                      Format(format)));
}

void TqlxXlsxSheetWriter::WriteNumber(int row, int column, double value, int format) {
  Check(Xlsx().worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(column), value, Format(format)));
}

// Gives a cell its look without content; the format is what makes the library keep the cell.
void TqlxXlsxSheetWriter::WriteBlank(int row, int column, int format) {
  Check(Xlsx().worksheet_write_blank(sheet_, lxw_row_t(row), lxw_col_t(column), Format(format)));
}

void TqlxXlsxSheetWriter::InsertPicture(int row, int column, const TqlxSheetPicture &picture) {
  // An empty picture is skipped silently; the size test also guards the divisions below.
  if (picture.Png.isEmpty() || picture.PixelWidth <= 0 || picture.PixelHeight <= 0)
    return;
  lxw_image_options options{};
  // The library wants whole pixels: an offset of 2.5 becomes 3, and the same value moves the
  // picture right and down.
  options.x_offset = int32_t(std::lround(picture.Offset));
  options.y_offset = options.x_offset;
  // The library takes factors, not sizes: a picture 200 pixels wide shown at 100 gets 0.5. The two
  // factors are separate, so the proportions may change.
  options.x_scale = picture.Width / picture.PixelWidth;
  options.y_scale = picture.Height / picture.PixelHeight;
  Check(Xlsx().worksheet_insert_image_buffer_opt(sheet_, lxw_row_t(row), lxw_col_t(column),
                                                 reinterpret_cast<const unsigned char *>(picture.Png.constData()),
                                                 std::size_t(picture.Png.size()), &options));
}

void TqlxXlsxSheetWriter::Close() {
  lxw_workbook *workbook = workbook_;
  // Cleared before the call, because Check may raise afterwards and the destructor would free the
  // workbook a second time.
  workbook_ = nullptr; // closing frees it, written or not
  Check(Xlsx().workbook_close(workbook));
}
