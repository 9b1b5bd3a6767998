// Writing fetched rows into a record store.
#include "platform/db/ado/sql_result.h"

#include "platform/db/ado/sql_driver.h"
#include "platform/db/value_codec.h"
#include "platform/rtl/exceptions.h"

#include <QString>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Encodes each value a driver fetches straight into a cell of the record store, and decodes such
// cells back into variants and text. A driver adds the columns, then for each row calls AddRow and
// one setter per non-null value; Finish hands the result over. The setters pass values on to one
// another when the column's type calls for it, and Widen changes a column's type and re-encodes
// its earlier cells. The column definitions and layouts_ are parallel lists that must change
// together.
bool IsIntegerType(TFieldType type) {
  return type == ftSmallint || type == ftInteger || type == ftLargeint || type == ftWord || type == ftAutoInc ||
         type == ftShortint || type == ftByte || type == ftLongWord || type == ftBoolean;
}

bool IsTextType(TFieldType type) { return type == ftString || type == ftMemo; }

// The most bytes a varying layout's length prefix can count.
std::size_t Capacity(const TFieldLayout &layout) {
  // A fixed layout has no prefix, so its own size is the limit; a varying one is limited by the
  // widest count its prefix can hold.
  if (!layout.varying)
    return std::size_t(layout.size);
  return layout.size == 1 ? 255u : layout.size == 2 ? 65535u : std::numeric_limits<std::uint32_t>::max();
}

// Cells are written and read through this layout, so a change to a definition's type, size or
// precision needs a new one, as Widen does.
TFieldLayout LayoutOf(const TFieldDef &def) { return PacketTypeOf(def.DataType, def.Size, def.Precision).layout; }

// The digits after the point of a decimal text, trailing zeros not counted.
int FractionDigits(std::string_view text) {
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos)
    return 0;
  // For "12.3400" the point is at 2 and the last non-zero digit at 4, which gives 2; for "5.000"
  // the search stops at the point itself and gives 0.
  const std::size_t last = text.find_last_not_of('0');
  return last > point ? int(last - point) : 0;
}

std::string NumberText(double value) { return ShortestFloatText(value).toStdString(); }

// Every integer up to 2^53 is a double of its own; past it neighbours merge.
bool FitsDouble(Int64 value) { return value >= -(Int64(1) << 53) && value <= (Int64(1) << 53); }

} // namespace

// A null pointer stands for a null cell. ftBoolean counts as an integer type here, so it comes
// back as a number.
Variant SqlCellValue(const TFieldDef &def, const TFieldLayout &layout, const char *cell) {
  if (!cell)
    return Variant::Null();
  if (IsIntegerType(def.DataType))
    return Variant::FromInt64(CellInt(layout, cell));
  switch (def.DataType) {
  case ftFloat: return Variant(CellFloat(layout, cell));
  case ftBCD:
  // The decimal passes through its text into a double, which keeps about 15 significant digits.
  case ftFMTBcd: return Variant(QString::fromStdString(CellBcdText(layout, cell)).toDouble());
  case ftDate:
  case ftTime:
  case ftDateTime: return Variant::FromDate(CellDateTime(layout, cell));
  default: {
    const std::string_view bytes = CellBytes(layout, cell);
    return Variant(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
  }
  }
}

// Null cells are left out, so a value's place in the list equals its row number only when the
// column has no nulls.
QStringList SqlResultColumn(const TSqlResult &result, int column) {
  const TFieldDef &def = result.columns[column];
  const TFieldLayout layout = LayoutOf(def);
  QStringList values;
  for (int r = 0; r < result.records.Count(); ++r)
    if (const char *cell = result.records.Cell(r, column))
      values.append(SqlCellValue(def, layout, cell).ToString());
  return values;
}

void TSqlResultBuilder::AddColumn(const QString &name, TFieldType type, int size, int precision) {
  const bool typedByFirstValue = type == ftUnknown;
  // ftString stands in until a first value arrives; the flag kept in layouts_ tells this column
  // from a declared text column.
  if (typedByFirstValue)
    type = ftString;
  TFieldDef def;
  def.Name = name;
  def.DataType = type;
  def.Size = type == ftString && size <= 0 ? 255 : size;
  def.Precision = precision;
  result_.columns.push_back(def);
  layouts_.push_back({LayoutOf(def), typedByFirstValue});
  // The store is reset to the new column count here, so all columns must be added before the first
  // AddRow.
  result_.records.Reset(int(result_.columns.size()));
}

// Each setter that can meet an untyped column calls this before it looks at the column's type. The
// flag is cleared by the first value, so later values go through the ordinary widening rules.
void TSqlResultBuilder::TakeFirstValueType(int column, TFieldType type) {
  if (!layouts_[column].typedByFirstValue)
    return;
  layouts_[column].typedByFirstValue = false;
  // Every row before this one is null: there is nothing to convert.
  if (ColumnType(column) != type)
    Widen(column, type, type == ftString ? 255 : 0);
}

// The setters write to row_, so this must come before the first of them.
void TSqlResultBuilder::AddRow() { row_ = result_.records.AddRecord(0); }

std::string TSqlResultBuilder::CellContent(int column, const char *cell) const {
  const TFieldLayout &layout = layouts_[column].layout;
  const TFieldType type = result_.columns[column].DataType;
  if (IsIntegerType(type))
    return std::to_string(CellInt(layout, cell));
  if (type == ftFloat)
    return NumberText(CellFloat(layout, cell));
  if (type == ftBCD || type == ftFMTBcd)
    return CellBcdText(layout, cell);
  if (type == ftDateTime || type == ftDate || type == ftTime)
    return SqlParamDateText({type, Variant::FromDate(CellDateTime(layout, cell))}).toStdString();
  return std::string(CellBytes(layout, cell));
}

// Works in two passes: the cells are copied out as text or bytes under the old type and layout,
// then written back under the new ones. Null cells are not collected and stay null.
void TSqlResultBuilder::Widen(int column, TFieldType type, int size) {
  TFieldDef &def = result_.columns[column];
  std::vector<std::pair<int, std::string>> contents;
  TRecordStore &records = result_.records;
  for (int r = 0; r < records.Count(); ++r)
    if (const char *cell = records.Cell(r, column))
      contents.emplace_back(r, CellContent(column, cell));
  // From here on the old cells can no longer be decoded, so the copying above has to be complete.
  def.DataType = type;
  def.Size = size;
  def.Precision = 0;
  layouts_[column].layout = LayoutOf(def);
  const TFieldLayout &layout = layouts_[column].layout;
  for (const auto &[r, content] : contents) {
    // Only integer columns are widened to ftFloat or ftLargeint with values in them, so the text
    // parsed here is a whole number such as "42".
    if (type == ftFloat)
      records.SetCell(r, column, FloatCell(layout, std::stod(content)));
    else if (type == ftLargeint)
      records.SetCell(r, column, IntCell(layout, std::stoll(content)));
    else
      records.SetCell(r, column, BytesCell(layout, content));
  }
}

void TSqlResultBuilder::PutVarying(int column, std::string_view data) {
  // The length prefix (little-endian, as wide as the layout says) and the data, written in place.
  const TFieldLayout &layout = layouts_[column].layout;
  char *cell = result_.records.NewCell(row_, column, std::size_t(layout.size) + data.size());
  // With a two-byte prefix, "abc" is stored as 03 00 61 62 63. The caller must have made sure that
  // the length fits the prefix.
  WriteIntCell({pktUInt, layout.size, false}, Int64(data.size()), cell);
  // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
  if (!data.empty())
    std::memcpy(cell + layout.size, data.data(), data.size());
}

void TSqlResultBuilder::PutFloat(int column, double value) {
  const TFieldLayout &layout = layouts_[column].layout;
  WriteFloatCell(layout, value, result_.records.NewCell(row_, column, std::size_t(FloatCellSize(layout))));
}

// Asked before an integer column turns to float: 9007199254740993 would become 9007199254740992.
bool TSqlResultBuilder::HoldsIntegerPastDouble(int column) const {
  const TRecordStore &records = result_.records;
  for (int r = 0; r < records.Count(); ++r)
    if (const char *cell = records.Cell(r, column); cell && !FitsDouble(CellInt(layouts_[column].layout, cell)))
      return true;
  return false;
}

void TSqlResultBuilder::SetInt(int column, Int64 value) {
  TakeFirstValueType(column, ftInteger);
  const TFieldType type = ColumnType(column);
  const TFieldLayout &layout = layouts_[column].layout;
  if (IsIntegerType(type)) {
    char *cell = result_.records.NewCell(row_, column, std::size_t(layout.size));
    WriteIntCell(layout, value, cell);
    // Reading the cell back shows whether the value fitted: 3000000000 in a signed four-byte cell
    // reads back as -1294967296.
    if (CellInt(layout, cell) == value)
      return;
    // Widen re-encodes every non-null cell, this row's included, so the cut-off value has to be
    // cleared first.
    result_.records.SetCellNull(row_, column); // the value outgrew the column's integer type
    Widen(column, ftLargeint);
    return WriteIntCell(layouts_[column].layout, value, result_.records.NewCell(row_, column, 8));
  }
  // A float column takes an integer past 2^53 as text, every digit kept.
  if (type == ftFloat && FitsDouble(value))
    return PutFloat(column, double(value));
  SetText(column, std::to_string(value));
}

void TSqlResultBuilder::SetFloat(int column, double value) {
  TakeFirstValueType(column, ftFloat);
  TFieldType type = ColumnType(column);
  if (IsIntegerType(type)) {
    // A whole number leaves an integer column as it is: 3.0 is stored as 3, while 2.5 turns the
    // column to float. The bound lies just below 2^53, where each integer is still exact as a
    // double.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15)
      return SetInt(column, Int64(value));
    // Integers past 2^53 would round as floats: the column turns text instead.
    type = HoldsIntegerPastDouble(column) ? ftString : ftFloat;
    Widen(column, type, type == ftString ? 255 : 0);
  }
  if (type == ftFloat)
    return PutFloat(column, value);
  SetText(column, NumberText(value));
}

// An untyped column shows as ftString here, so decimal text that comes as its first value makes it
// a text column.
void TSqlResultBuilder::SetDecimalText(int column, std::string_view text) {
  const TFieldType type = ColumnType(column);
  if (type == ftBCD || type == ftFMTBcd) {
    // More digits than the column holds, before or after the point (a driver
    // may guess the scale of a decimal declared without one): kept as text.
    if (FractionDigits(text) <= result_.columns[column].Size) {
      // BcdCell raises when the digits do not fit; the empty handler lets control go on to the
      // widening below.
      try {
        return Put(column, BcdCell(layouts_[column].layout, text, result_.columns[column].Size));
      } catch (const Exception &) {
      }
    }
    Widen(column, ftString, 255);
  } else if (type == ftFloat || IsIntegerType(type)) {
    bool ok = false;
    const double value = QString::fromUtf8(text.data(), qsizetype(text.size())).toDouble(&ok);
    // Text that is not a number falls through to SetText, which turns the column to text.
    if (ok)
      return SetFloat(column, value);
  }
  SetText(column, text);
}

void TSqlResultBuilder::SetText(int column, std::string_view utf8) {
  TakeFirstValueType(column, ftString);
  TFieldType type = ColumnType(column);
  // A blob column takes the text as its UTF-8 bytes, since turning it to text could misread the
  // bytes it already holds.
  if (type == ftBlob)
    return SetBytes(column, utf8);
  if (!IsTextType(type)) {
    Widen(column, ftString, 255);
    type = ftString;
  }
  // The limit is in bytes, not characters. A 300-byte value in a column with a one-byte prefix
  // widens it to size 8192; a value too long for that widens it again, to memo.
  while (utf8.size() > Capacity(layouts_[column].layout)) {
    if (result_.columns[column].Size < 8192)
      Widen(column, ftString, 8192);
    else
      Widen(column, ftMemo);
  }
  PutVarying(column, utf8);
}

// Any other column becomes a blob first; its earlier numbers are kept as the bytes of their text,
// 12 as "12".
void TSqlResultBuilder::SetBytes(int column, std::string_view bytes) {
  TakeFirstValueType(column, ftBlob);
  if (ColumnType(column) != ftBlob)
    Widen(column, ftBlob);
  PutVarying(column, bytes);
}

void TSqlResultBuilder::SetDateTime(int column, TDateTime value) {
  TakeFirstValueType(column, ftDateTime);
  const TFieldType type = ColumnType(column);
  if (type == ftDateTime || type == ftDate || type == ftTime)
    return Put(column, DateTimeCell(layouts_[column].layout, value));
  SetFloat(column, value);
}

void TSqlResultBuilder::SetBoolean(int column, bool value) { SetInt(column, value ? 1 : 0); }
