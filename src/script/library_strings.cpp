// The library's string functions (ctString), over the platform's string helpers.
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_utils.h"
#include "script/library.h"

#include <algorithm>

namespace {

using Caller = TvnMethodHelper;
using Library = TvnSysFunctions;

// Longest text SetLength makes: a script cannot ask for gigabytes of blanks.
constexpr int kMaxSetLength = 1 << 28;

// Removes count characters at the 1-based position from; nothing outside the text.
QString Deleted(QString text, int from, int count) {
  if (from >= 1 && from <= text.size() && count > 0)
    text.remove(from - 1, std::min<qsizetype>(count, text.size() - from + 1));
  return text;
}

// Delete and DeleteStr: s loses count characters at from.
Variant DeleteChars(Library &, Caller &c) {
  c.SetParamValue(0, Variant(Deleted(ParamText(c, 0), ParamInt(c, 1), ParamInt(c, 2))));
  return Variant::Null();
}

// Inserts part before the 1-based position pos, clamped to the text.
QString Inserted(const QString &part, QString text, int pos) {
  text.insert(std::clamp<qsizetype>(pos, 1, text.size() + 1) - 1, part);
  return text;
}

QString NameCase(const QString &text) {
  QString result = AnsiLowerCase(text);
  for (qsizetype i = 0; i < result.size(); ++i)
    if (i == 0 || text[i - 1] == ' ')
      result[i] = AnsiUpperCase(QString(result[i]))[0];
  return result;
}

// The code of the first character in the system code page; 0 for an empty text.
int OrdOf(const QString &text) {
  if (text.isEmpty())
    return 0;
  const AnsiString bytes = WideToSystem(QString(text[0]));
  return bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
}

Variant Length(const Variant &value) {
  if (value.IsArray())
    return Variant(VarArrayHighBound(value, 1) - VarArrayLowBound(value, 1) + 1);
  return Variant(int(VarToStr(value).size()));
}

// A string is cut or padded with blanks; a one-dimensional array re-dimensioned
// to the upper bound length - 1, keeping its elements.
Variant WithLength(const Variant &value, int length) {
  const int type = value.VarType();
  if (type == varString || type == varOleStr) {
    if (length > kMaxSetLength)
      throw ERangeError(QString("SetLength: length %1 is too large for a string").arg(length));
    QString text = value.ToString();
    text.resize(std::max(length, 0), QChar(' '));
    return Variant(text);
  }
  if (!value.IsArray())
    throw EVariantInvalidArgError(
        QString("SetLength needs a string or an array, not a value of type %1").arg(VarTypeAsText(TVarType(type))));
  if (VarArrayDimCount(value) != 1)
    throw EVariantInvalidArgError(
        QString("SetLength needs a one-dimensional array, not one of %1 dimensions").arg(VarArrayDimCount(value)));
  Variant array = value;
  VarArrayRedim(array, length - 1);
  return array;
}

constexpr TvnLibraryFunction kStrings[] = {
    {"function Length(s: Variant): Integer", [](Library &, Caller &c) { return Length(c.ParamValue(0)); }},
    {"function Copy(s: String; from, count: Integer): String",
     [](Library &, Caller &c) { return Variant(Copy(ParamText(c, 0), ParamInt(c, 1), ParamInt(c, 2))); }},
    {"function Pos(substr, s: String): Integer", [](Library &, Caller &c) { return Variant(Pos(ParamText(c, 0), ParamText(c, 1))); }},
    {"procedure Delete(var s: String; from, count: Integer)", DeleteChars},
    {"procedure DeleteStr(var s: String; from, count: Integer)", DeleteChars},
    {"procedure Insert(s: String; var s2: String; pos: Integer)",
     [](Library &, Caller &c) {
       c.SetParamValue(1, Variant(Inserted(ParamText(c, 0), ParamText(c, 1), ParamInt(c, 2))));
       return Variant::Null();
     }},
    {"function Uppercase(s: String): String", [](Library &, Caller &c) { return Variant(AnsiUpperCase(ParamText(c, 0))); }},
    {"function Lowercase(s: String): String", [](Library &, Caller &c) { return Variant(AnsiLowerCase(ParamText(c, 0))); }},
    {"function Trim(s: String): String", [](Library &, Caller &c) { return Variant(Trim(ParamText(c, 0))); }},
    {"function NameCase(s: String): String", [](Library &, Caller &c) { return Variant(NameCase(ParamText(c, 0))); }},
    {"function CompareText(s, s1: String): Integer",
     [](Library &, Caller &c) { return Variant(AnsiCompareText(ParamText(c, 0), ParamText(c, 1))); }},
    {"function Chr(i: Integer): Char",
     [](Library &, Caller &c) {
       return Variant(SystemToWide(AnsiString(1, char(c.ParamValue(0).ToInt64() & 0xFF))));
     }},
    {"function Ord(ch: Char): Integer",
     [](Library &, Caller &c) { return Variant::FromByte(std::uint8_t(OrdOf(ParamText(c, 0)))); }},
    {"procedure SetLength(var S: Variant; L: Integer)",
     [](Library &, Caller &c) {
       c.SetParamValue(0, WithLength(c.ParamValue(0), ParamInt(c, 1)));
       return Variant::Null();
     }},
};

} // namespace

std::span<const TvnLibraryFunction> StringFunctions() { return kStrings; }
