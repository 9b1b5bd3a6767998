// The .xlsx writer over libxlsxwriter.
#include "export/xlsx/xlsx_sheet_writer.h"

#include "export/grid/export_matrix.h"
#include "platform/rtl/exceptions.h"

#include <QFile>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace {

// The library takes 0 for "no colour", so black has a value of its own.
lxw_color_t LibraryColor(unsigned rgb) { return rgb == 0 ? LXW_COLOR_BLACK : rgb; }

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

void ApplyFormat(lxw_format *target, const TqlxSheetFormat &format) {
  // Cell texts keep their line breaks.
  format_set_text_wrap(target);
  if (!format.Styled)
    return;
  format_set_font_name(target, format.FontName.toUtf8().constData());
  format_set_font_size(target, format.FontSize);
  if (format.Bold)
    format_set_bold(target);
  if (format.Italic)
    format_set_italic(target);
  if (format.Underline)
    format_set_underline(target, LXW_UNDERLINE_SINGLE);
  format_set_font_color(target, LibraryColor(format.FontColor));
  if (format.Filled) {
    format_set_pattern(target, LXW_PATTERN_SOLID);
    format_set_bg_color(target, LibraryColor(format.FillColor));
  }
  format_set_align(target, HorizontalAlign(format.HAlign));
  format_set_align(target, VerticalAlign(format.VAlign));
  if (format.Rotation != 0)
    format_set_rotation(target, int16_t(format.Rotation));
  if (format.Borders & iemLeft)
    format_set_left(target, LXW_BORDER_THIN);
  if (format.Borders & iemRight)
    format_set_right(target, LXW_BORDER_THIN);
  if (format.Borders & iemTop)
    format_set_top(target, LXW_BORDER_THIN);
  if (format.Borders & iemBottom)
    format_set_bottom(target, LXW_BORDER_THIN);
  if (!format.NumberFormat.isEmpty())
    format_set_num_format(target, format.NumberFormat.toUtf8().constData());
}

} // namespace

TqlxXlsxSheetWriter::TqlxXlsxSheetWriter(const QString &fileName) : fileName_(fileName) {
  workbook_ = workbook_new(QFile::encodeName(fileName).constData());
  sheet_ = workbook_ ? workbook_add_worksheet(workbook_, nullptr) : nullptr;
  if (!sheet_) {
    lxw_workbook_free(workbook_);
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\".").arg(fileName));
  }
}

TqlxXlsxSheetWriter::~TqlxXlsxSheetWriter() { lxw_workbook_free(workbook_); }

void TqlxXlsxSheetWriter::Check(int error) const {
  if (error != LXW_NO_ERROR)
    throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2")
                          .arg(fileName_, QString::fromUtf8(lxw_strerror(lxw_error(error)))));
}

void TqlxXlsxSheetWriter::SetPageSetup(bool landscape, double left, double right, double top, double bottom) {
  if (landscape)
    worksheet_set_landscape(sheet_);
  else
    worksheet_set_portrait(sheet_);
  worksheet_set_margins(sheet_, left, right, top, bottom);
}

void TqlxXlsxSheetWriter::SetRowHeight(int row, double points) {
  Check(worksheet_set_row(sheet_, lxw_row_t(row), points, nullptr));
}

void TqlxXlsxSheetWriter::SetRowBreaks(const std::vector<int> &rows) {
  std::vector<lxw_row_t> breaks(rows.begin(), rows.end());
  breaks.push_back(0); // the end of the list
  Check(worksheet_set_h_pagebreaks(sheet_, breaks.data()));
}

void TqlxXlsxSheetWriter::SetColumnWidth(int column, double characters) {
  Check(worksheet_set_column(sheet_, lxw_col_t(column), lxw_col_t(column), characters, nullptr));
}

int TqlxXlsxSheetWriter::AddFormat(const TqlxSheetFormat &format) {
  const auto known = std::find(formatKeys_.begin(), formatKeys_.end(), format);
  if (known != formatKeys_.end())
    return int(known - formatKeys_.begin());
  lxw_format *added = workbook_add_format(workbook_);
  if (!added)
    Check(LXW_ERROR_MEMORY_MALLOC_FAILED);
  ApplyFormat(added, format);
  formatKeys_.push_back(format);
  formats_.push_back(added);
  return int(formats_.size()) - 1;
}

void TqlxXlsxSheetWriter::MergeRange(const TqlxSheetRange &range, int format) {
  Check(worksheet_merge_range(sheet_, lxw_row_t(range.Row), lxw_col_t(range.Column), lxw_row_t(range.LastRow),
                              lxw_col_t(range.LastColumn), "", Format(format)));
}

void TqlxXlsxSheetWriter::WriteText(int row, int column, const QString &text, int format) {
  Check(worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(),
                               Format(format)));
}

void TqlxXlsxSheetWriter::WriteNumber(int row, int column, double value, int format) {
  Check(worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(column), value, Format(format)));
}

void TqlxXlsxSheetWriter::WriteBlank(int row, int column, int format) {
  Check(worksheet_write_blank(sheet_, lxw_row_t(row), lxw_col_t(column), Format(format)));
}

void TqlxXlsxSheetWriter::InsertPicture(int row, int column, const TqlxSheetPicture &picture) {
  if (picture.Png.isEmpty() || picture.PixelWidth <= 0 || picture.PixelHeight <= 0)
    return;
  lxw_image_options options{};
  options.x_offset = int32_t(std::lround(picture.Offset));
  options.y_offset = options.x_offset;
  options.x_scale = picture.Width / picture.PixelWidth;
  options.y_scale = picture.Height / picture.PixelHeight;
  Check(worksheet_insert_image_buffer_opt(sheet_, lxw_row_t(row), lxw_col_t(column),
                                          reinterpret_cast<const unsigned char *>(picture.Png.constData()),
                                          std::size_t(picture.Png.size()), &options));
}

void TqlxXlsxSheetWriter::Close() {
  lxw_workbook *workbook = workbook_;
  workbook_ = nullptr; // closing frees it, written or not
  Check(workbook_close(workbook));
}
