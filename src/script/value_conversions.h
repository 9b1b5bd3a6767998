// Conversions of the script engine between texts of the intermediate program,
// position texts, host arguments and variant values.
#pragma once

#include "platform/rtl/format.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

#include <QPoint>
#include <vector>

// The value of a number or string text of the intermediate program: empty text
// is Null; a text in single quotes is the string inside them; otherwise a 64-bit
// integer ("$" for hexadecimal; within 32 bits it becomes an Integer) or else a
// float with "." as decimal separator. Anything else raises EConvertError.
Variant StrToValue(const AnsiString &text);

// From a position text "line:col": X is the column, Y the line; empty text
// gives (0, 0). A malformed text raises EConvertError.
QPoint StrToSourcePos(const AnsiString &text);

// A host argument passed to a script event handler as a variant: integers and
// Booleans as themselves, objects by handle, characters and strings as text,
// floats and currency as floats; pointers give Null.
Variant VarRecToVariant(const TVarRec &argument);

// The elements of a one-dimensional variant array as Format arguments: integers
// up to 32 bits as integers, 64-bit ones as 64-bit integers, floats, currency and
// dates as floats, text whole (never cut), Booleans as Booleans, objects by
// handle, anything else as the integer 0. A value that is no array raises the
// platform's variant error.
std::vector<TVarRec> VariantsToFormatArgs(const Variant &values);
