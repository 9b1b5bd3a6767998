// The rows of a query as a driver fetches them, written straight into a
// record store in the packet layout the data set reads. A value that does not
// fit its column's type widens the column (a narrow integer to a large one,
// integer to float to text to memo, any to blob for bytes) and re-encodes the values already fetched, so no
// value is lost to the first rows' guess.
#pragma once

#include "platform/db/field_defs.h"
#include "platform/db/record_store.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

#include <QStringList>
#include <string_view>
#include <vector>

struct TSqlResult {
  std::vector<TFieldDef> columns;
  TRecordStore records;
};

// A fetched cell's value: integers, floats, text, dates and blobs (as bytes).
Variant SqlCellValue(const TFieldDef &def, const TFieldLayout &layout, const char *cell);

// The non-null values of one column as text.
QStringList SqlResultColumn(const TSqlResult &result, int column);

class TSqlResultBuilder {
public:
  // Text columns hold UTF-8; size is in characters (0: up to 255 bytes before widening).
  // ftUnknown: the column takes the kind of its first non-null value (text
  // while it has none), as a driver without declared types asks.
  void AddColumn(const QString &name, TFieldType type, int size = 0, int precision = 0);
  int ColumnCount() const { return int(result_.columns.size()); }
  TFieldType ColumnType(int column) const { return result_.columns[column].DataType; }
  void Reserve(int rows) { result_.records.Reserve(rows); }

  // Starts a row whose values are all null.
  void AddRow();
  void SetInt(int column, Int64 value);
  void SetFloat(int column, double value);
  void SetText(int column, std::string_view utf8);
  void SetBytes(int column, std::string_view bytes);
  void SetDateTime(int column, TDateTime value);
  // Decimal text ("-12.50") of a BCD column; other columns take it as a number or text.
  void SetDecimalText(int column, std::string_view text);
  void SetBoolean(int column, bool value);

  TSqlResult Finish() {
    result_.records.Compact();
    return std::move(result_);
  }

private:
  struct TColumn {
    TFieldLayout layout;
    bool typedByFirstValue = false;
  };
  // A column typed by its first value becomes of the type when this value is its first.
  void TakeFirstValueType(int column, TFieldType type);
  void Widen(int column, TFieldType type, int size = 0);
  // The cell as text (numbers) or its bytes (text and blobs), for re-encoding.
  std::string CellContent(int column, const char *cell) const;
  void Put(int column, const std::string &bytes) { result_.records.SetCell(row_, column, bytes); }
  // A value of a varying layout that fits it.
  void PutVarying(int column, std::string_view data);
  void PutFloat(int column, double value);
  // Whether an integer of the column is one a double cannot hold (past 2^53).
  bool HoldsIntegerPastDouble(int column) const;

  TSqlResult result_;
  std::vector<TColumn> layouts_;
  int row_ = -1;
};
