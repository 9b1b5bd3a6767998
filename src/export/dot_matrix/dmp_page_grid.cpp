// Placing text and lines on a dot-matrix page and writing its rows.
#include "export/dot_matrix/dmp_page_grid.h"

#include <algorithm>

namespace {

constexpr TqlxDMPCode StyleCodes[][2] = {
    {dcBoldOn, dcBoldOff},         {dcItalicOn, dcItalicOff},       {dcUnderlineOn, dcUnderlineOff},
    {dcSuperscriptOn, dcSuperscriptOff}, {dcSubscriptOn, dcSubscriptOff}, {dcCondensedOn, dcCondensedOff},
    {dcWideOn, dcWideOff},         {dcCpi12On, dcCpi12Off},         {dcCpi15On, dcCpi15Off}};

QByteArray StyleCodesOf(const TqlxDMPrinter &printer, TqlxDMPFontStyles styles, int onOrOff) {
  QByteArray codes;
  for (int bit = fsxBold; bit <= fsx15cpi; ++bit)
    if (styles.Contains(TqlxDMPFontStyle(bit)))
      codes += printer.Code(StyleCodes[bit][onOrOff]);
  return codes;
}

} // namespace

QByteArray DMPStyleOn(const TqlxDMPrinter &printer, TqlxDMPFontStyles styles) {
  return StyleCodesOf(printer, styles, 0);
}

QByteArray DMPStyleOff(const TqlxDMPrinter &printer, TqlxDMPFontStyles styles) {
  return StyleCodesOf(printer, styles, 1);
}

TqlxDMPPageGrid::TqlxDMPPageGrid(int columns, int rows, TqlxDMPFontStyles pageStyle)
    : columns_(std::max(columns, 0)), rows_(std::max(rows, 0)), pageStyle_(pageStyle),
      characters_(std::size_t(columns_) * std::size_t(rows_), ' '), styles_(characters_.size(), pageStyle),
      masks_(characters_.size(), 0), text_(characters_.size(), false) {}

void TqlxDMPPageGrid::PlaceText(int column, int row, const AnsiString &text) {
  if (row < 0 || row >= rows_ || column < 0)
    return;
  const std::size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  for (std::size_t i = 0; i < text.size() && column + int(i) < columns_; ++i) {
    const std::size_t cell = Cell(column + int(i), row);
    const bool inLine = first != AnsiString::npos && i >= first && i <= last;
    if (!inLine && text_[cell])
      continue;
    characters_[cell] = text[i];
    text_[cell] = inLine;
  }
}

void TqlxDMPPageGrid::PlaceCommand(int column, int row, const AnsiString &bytes) {
  if (!Inside(column, row))
    return;
  commands_[Cell(column, row)] += bytes;
  // A row holding only a command is written too, or the command never
  // reaches the printer (one below the last text, at a report's end).
  UseRows(row + 1);
}

void TqlxDMPPageGrid::SetStyle(int column, int row, int width, int height, TqlxDMPFontStyles style) {
  for (int y = std::max(row, 0); y < std::min(row + height, rows_); ++y)
    for (int x = std::max(column, 0); x < std::min(column + width, columns_); ++x)
      styles_[Cell(x, y)] = style;
}

void TqlxDMPPageGrid::AddMask(int column, int row, unsigned char mask) {
  if (Inside(column, row))
    masks_[Cell(column, row)] |= mask;
}

void TqlxDMPPageGrid::AddLine(int column, int row, TqlxDMPFontStyles style, int height, int width) {
  // A line's first cell points onwards, its last one back, those between both ways.
  auto mask = [](int i, int length, unsigned char onwards, unsigned char back) {
    return (i == 0 ? onwards : 0) | (i == length - 1 ? back : 0) | (i > 0 && i < length - 1 ? onwards | back : 0);
  };
  // Only the cells inside the grid are visited: a line may be far longer.
  if (width == 1) {
    for (int i = std::max(0, -row); i < height && row + i < rows_; ++i)
      AddMask(column, row + i, (unsigned char)mask(i, height, 4, 1));
  } else {
    for (int i = std::max(0, -column); i < width && column + i < columns_; ++i)
      AddMask(column + i, row, (unsigned char)mask(i, width, 2, 8));
  }
  SetStyle(column, row, width, height, style);
  UseRows(int(std::min<long long>(rows_, (long long)row + height)));
}

QByteArray TqlxDMPPageGrid::Write(const TqlxDMPrinter &printer, const char *lineSet) const {
  QByteArray page;
  TqlxDMPFontStyles current = pageStyle_;
  for (int row = 0; row < UsedRows(); ++row) {
    QByteArray text = DMPStyleOn(printer, current);
    // Only blank cells are trailing blanks: a command's or a code's last byte
    // may be a blank too (ESC 3 32), and cut it would take the next byte sent.
    // A style change whose printer has no codes for it sends nothing, so the
    // blanks before it still trail.
    qsizetype kept = text.size();
    for (int column = 0; column < columns_; ++column) {
      const std::size_t cell = Cell(column, row);
      if (const auto command = commands_.find(cell); command != commands_.end() && !command->second.empty()) {
        text += QByteArray::fromStdString(command->second);
        kept = text.size();
      }
      if (styles_[cell] != current) {
        const QByteArray codes = DMPStyleOff(printer, current) + DMPStyleOn(printer, styles_[cell]);
        current = styles_[cell];
        if (!codes.isEmpty()) {
          text += codes;
          kept = text.size();
        }
      }
      const char c = masks_[cell] != 0 ? lineSet[masks_[cell] - 1] : characters_[cell];
      text += c;
      if (c != ' ')
        kept = text.size();
    }
    text.truncate(kept);
    page += text;
    page += DMPStyleOff(printer, current);
    page += "\r\n";
  }
  return page;
}
