// Conversions between intermediate-program texts, positions, host arguments and variants.
#include "script/value_conversions.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "script/program_text.h"

#include <climits>

// Turns values from one form the script engine handles into another: program text into a variant
// or a source position, a host argument into a variant, and a variant array into Format arguments.
// The public functions do not call one another and share no state; the array conversion hands its
// elements one by one to a local helper.
Variant StrToValue(const AnsiString &text) {
  if (text.empty())
    return Variant::Null();
  // 'abc' has five characters, so substr(1, 3) drops the quotes; the size test keeps a lone quote
  // from making size() - 2 wrap around.
  if (text[0] == '\'')
    return Variant(ProgramTextToWide(text.size() >= 2 ? text.substr(1, text.size() - 2) : AnsiString()));
  const QString wide = QString::fromLatin1(text.data(), qsizetype(text.size()));
  Int64 integer = 0;
  if (TryStrToInt64(wide, integer)) {
    // 2147483647 still becomes an int, while 2147483648 stays a 64-bit variant.
    if (integer >= INT_MIN && integer <= INT_MAX)
      return Variant(int(integer));
    return Variant(integer);
  }
  // Program texts always write "." whatever the user's decimal separator is.
  TFormatSettings settings = DefaultFormatSettings();
  settings.DecimalSeparator = QChar('.');
  return Variant(StrToFloat(wide, settings));
}

QPoint StrToSourcePos(const AnsiString &text) {
  if (text.empty())
    return {0, 0};
  const std::size_t colon = text.find(':');
  if (colon == AnsiString::npos)
    throw EConvertError(QString("'%1' is not a valid source position").arg(QString::fromLatin1(text.c_str())));
  const int line = StrToInt(QString::fromLatin1(text.substr(0, colon).c_str()));
  const int column = StrToInt(QString::fromLatin1(text.substr(colon + 1).c_str()));
  return {column, line};
}

Variant VarRecToVariant(const TVarRec &argument) {
  switch (argument.VType()) {
  case TVarRec::vtInteger: return Variant(int(argument.IntValue()));
  case TVarRec::vtInt64: return Variant(argument.IntValue());
  case TVarRec::vtBoolean: return Variant(argument.IntValue() != 0);
  case TVarRec::vtObject: return Variant(argument.ObjectValue());
  case TVarRec::vtChar:
  case TVarRec::vtAnsiString: return Variant(SystemToWide(argument.AnsiValue()));
  case TVarRec::vtWideChar:
  case TVarRec::vtUnicodeString: return Variant(argument.WideValue());
  case TVarRec::vtExtended: return Variant(argument.FloatValue());
  // Currency arrives as an integer count of ten-thousandths: 125000 stands for 12.5.
  case TVarRec::vtCurrency: return Variant(double(argument.IntValue()) / 10000.0);
  default: return Variant::Null();
  }
}

namespace {

TVarRec FormatArgOf(const Variant &value) {
  switch (value.VarType()) {
  case varShortInt:
  case varByte:
  case varSmallint:
  case varWord:
  case varInteger: return TVarRec(value.ToInt());
  // Read through 64 bits because values such as 4000000000 do not fit a signed 32-bit integer.
  case varLongWord: return TVarRec(unsigned(value.ToInt64()));
  case varInt64: return TVarRec(static_cast<long long>(value.ToInt64()));
  case varSingle:
  case varDouble:
  case varDate: return TVarRec(value.ToDouble());
  // Its exact decimals, so that a half in them rounds up.
  case varCurrency: return TVarRec(Currency{value.ToCurrency()});
  case varOleStr:
  case varString: return TVarRec(value.ToString());
  case varBoolean: return TVarRec(value.ToBool());
  case varObject: return TVarRec(unsigned(value.ToHandle())); // objects travel as their handle number
  // Null and other kinds still take a slot, so the arguments after them keep their positions.
  default: return TVarRec(0);
  }
}

} // namespace

std::vector<TVarRec> VariantsToFormatArgs(const Variant &values) {
  std::vector<TVarRec> args;
  const int low = VarArrayLowBound(values, 1);
  const int high = VarArrayHighBound(values, 1);
  // The array's own bounds are used, as it need not start at 0; a high bound below the low one
  // gives no arguments.
  for (int i = low; i <= high; ++i)
    args.push_back(FormatArgOf(VarArrayGet(values, {i})));
  return args;
}
