// Values in their packet layout: reading a cell's bytes as a number, text,
// bytes or date, and making the bytes of a cell from a value. Integers are
// little-endian; dates count days from 0001-01-01 = 1; times count
// milliseconds; BCD is a precision byte, a sign-and-places byte and packed
// digits.
#pragma once

#include "platform/db/field_types.h"
#include "platform/rtl/types.h"

#include <QString>
#include <string>
#include <string_view>

// The day number of 0001-01-01 is 1; TDateTime 0 (1899-12-30) is day 693594.
inline constexpr int PacketDayOfDateTimeZero = 693594;
inline constexpr double MsPerDay = 86400000.0;

Int64 CellInt(const TFieldLayout &layout, const char *cell);
double CellFloat(const TFieldLayout &layout, const char *cell);
// The data of a varying value, or the size bytes of a fixed one.
std::string_view CellBytes(const TFieldLayout &layout, const char *cell);
// The bytes the value takes in a record, length prefix included.
std::size_t CellLength(const TFieldLayout &layout, const char *cell);
TDateTime CellDateTime(const TFieldLayout &layout, const char *cell);
// A BCD value as decimal text with "." as separator ("-123.45").
std::string CellBcdText(const TFieldLayout &layout, const char *cell);

// Raises EConvertError when a date, time or BCD cell holds bytes that are no
// value of its type (a damaged packet); other cells always decode.
void CheckCellDecodes(const TFieldLayout &layout, const char *cell);

std::string IntCell(const TFieldLayout &layout, Int64 value);
std::string FloatCell(const TFieldLayout &layout, double value);
// The bytes of IntCell (layout.size of them) and FloatCell (FloatCellSize)
// written straight to out, for callers that fill a buffer of their own.
void WriteIntCell(const TFieldLayout &layout, Int64 value, char *out);
int FloatCellSize(const TFieldLayout &layout);
void WriteFloatCell(const TFieldLayout &layout, double value, char *out);
// The single-precision value nearest to value; infinite beyond its range.
float ToSingle(double value);
// Truncates data to what the layout's length prefix (or fixed size) can hold.
std::string BytesCell(const TFieldLayout &layout, std::string_view data);
std::string DateTimeCell(const TFieldLayout &layout, TDateTime value);
// From decimal text ("-123.45", "1e3" not accepted) with scale digits after
// the point; raises EConvertError for text that is not a number or needs more
// digits than the layout holds.
std::string BcdCell(const TFieldLayout &layout, std::string_view text, int scale);

// The shortest text that reads back as the float ("0.1", where 17 digits give
// "0.10000000000000001"): a float matched as text, turned into text or sent to
// a server as a decimal keeps the digits it was written with.
QString ShortestFloatText(double value);

// Splits a date-time into packet day number and milliseconds of the day.
void DateTimeToPacket(TDateTime value, Int64 &day, Int64 &ms);
TDateTime PacketToDateTime(Int64 day, Int64 ms);
