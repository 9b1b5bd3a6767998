// Choosing the driver of a connection.
#include "platform/db/ado/sql_driver.h"

#include "platform/db/db_errors.h"
#include "platform/db/fields.h"

#include <algorithm>
#include "platform/rtl/date_time.h"

#include <QRegularExpression>

// A quote within the name is doubled, as SQL requires: a"b becomes "a""b".
QString TSqlDriver::QuoteIdentifier(const QString &name) const {
  return '"' + QString(name).replace('"', "\"\"") + '"';
}

// Each part is quoted on its own, as quotes around "sales.orders" would name a single table with a
// dot in it. Every dot separates, so a part cannot contain one.
QString TSqlDriver::QuoteTableName(const QString &name) {
  QStringList parts;
  for (const QString &part : name.split('.'))
    parts.append(QuoteIdentifier(part));
  return parts.join('.');
}

// For drivers that cannot tell types: the list still has one entry for each reference, so callers
// can index it by parameter.
std::vector<TFieldType> TSqlDriver::ParamTypes(const QString &sql) {
  return std::vector<TFieldType>(ScanSqlParams(sql).size(), ftUnknown);
}

std::vector<TSqlIndexColumn> CheckedIndexColumns(const QString &index, std::vector<TSqlIndexColumn> columns) {
  // An empty name stands for a key part that is no plain column, such as an expression. One of
  // them is enough to refuse the whole index.
  if (columns.empty() ||
      std::any_of(columns.begin(), columns.end(), [](const TSqlIndexColumn &column) { return column.Name.isEmpty(); }))
    throw EDatabaseError(QStringLiteral("The index \"%1\" is not built on columns only").arg(index));
  return columns;
}

std::vector<TSqlParamRef> ScanSqlParams(const QString &sql, std::size_t values) {
  std::vector<TSqlParamRef> refs = ScanSqlParams(sql);
  if (refs.size() != values)
    throw EDatabaseError(
        QStringLiteral("The statement has %1 parameters, %2 values were given").arg(refs.size()).arg(values));
  return refs;
}

std::unique_ptr<TSqlDriver> ConnectSqlDriver(const TSqlConnectionTarget &target) {
  switch (target.kind) {
  case sdkSQLite: return ConnectSQLite(target);
  case sdkPostgreSQL: return ConnectPostgreSQL(target);
  case sdkODBC: return ConnectODBC(target);
  }
  // Reached only when kind holds none of the three values; the result is then null and no
  // exception.
  return nullptr;
}

QString SqlDateTimeText(TDateTime value) {
  int year, month, day, hour, minute, second, msec;
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, minute, second, msec);
  QString text = QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  // Milliseconds are written only when there are some, so a whole second ends after its two
  // digits.
  return msec ? text + QString::asprintf(".%03d", msec) : text;
}

QString SqlParamDateText(const TSqlParamValue &param) {
  const QString text = SqlDateTimeText(param.value.ToDate());
  // The cuts rely on the fixed layout of SqlDateTimeText: the date takes the first 10 characters,
  // a space follows, and the time starts at 11 with its fraction, if any.
  if (param.type == ftDate)
    return text.left(10);
  if (param.type == ftTime)
    return text.mid(11);
  return text;
}

namespace {

// The variant kind a parameter of the field type holds; varEmpty: kept as given
// (decimal types too: a double would round their digits).
TVarType ParamVarType(TFieldType type) {
  switch (type) {
  case ftString: case ftFixedChar: case ftWideString: case ftFixedWideChar: case ftMemo: case ftWideMemo:
  case ftFmtMemo: return varOleStr;
  case ftShortint: case ftSmallint: case ftInteger: case ftAutoInc: case ftLargeint: case ftByte: case ftWord:
  case ftLongWord: return varInt64;
  case ftFloat: case ftCurrency: case ftSingle: case ftExtended: return varDouble;
  case ftBoolean: return varBoolean;
  case ftDate: case ftTime: case ftDateTime: case ftTimeStamp: return varDate;
  default: return varEmpty;
  }
}

} // namespace

Variant SqlTypedParamValue(const QString &name, TFieldType type, const Variant &value) {
  const TVarType kind = ParamVarType(type);
  // Null, empty and already matching values pass unchanged, so the conversions below deal only
  // with real mismatches.
  if (kind == varEmpty || value.IsNull() || value.IsEmpty() || value.VarType() == kind)
    return value;
  // SQL's own date text is a date whatever the format settings say.
  if (TDateTime date; kind == varDate && VarIsStr(value) && ParseSqlDateTime(value.ToString(), date))
    return Variant::FromDate(date);
  // So is its number text (a master's decimal comes as its digits).
  if (bool number = false; kind == varDouble && VarIsStr(value))
    if (const double parsed = value.ToString().trimmed().toDouble(&number); number)
      return Variant(parsed);
  // Comes last, because the general conversion may depend on format settings that the SQL forms
  // above do not follow. A failure is thrown again with the parameter's name, as the conversion
  // does not know it.
  try {
    return VarAsType(value, kind);
  } catch (const Exception &e) {
    throw EDatabaseError(QStringLiteral("Parameter \"%1\": %2").arg(name, e.Message()));
  }
}

Variant SqlFieldParamValue(const TField &field) {
  // The digits of a decimal field travel as text, since a double keeps only about 15 to 17 of
  // them.
  if (field.HasDecimalText())
    return Variant(field.AsDecimalText());
  return field.AsVariant();
}

bool ParseSqlDateTime(const QString &text, TDateTime &value) {
  // Compiled once, at the first call. Date and time are both optional in the pattern, so blank
  // text matches as well and is refused by the test below. A zone offset is accepted but not
  // captured: the time stays as written.
  static const QRegularExpression pattern(QStringLiteral(
      R"(^\s*(?:(\d{4})-(\d{2})-(\d{2}))?[ T]?(?:(\d{2}):(\d{2})(?::(\d{2})(?:\.(\d+))?)?)?\s*(?:Z|[+-]\d{2}(?::?\d{2}(?::\d{2})?)?)?\s*$)"));
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(4).isEmpty()))
    return false;
  TDateTime date = 0, time = 0;
  // The pattern checks digits only; a month of 13 gets this far and fails here. The output
  // argument is left untouched on every failure.
  if (!match.captured(1).isEmpty() &&
      !TryEncodeDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(), date))
    return false;
  if (!match.captured(4).isEmpty()) {
    // Pads or cuts the fraction to three digits: "5" becomes 500, "07" becomes 70 and "123456"
    // becomes 123.
    const int msec = match.captured(7).isEmpty() ? 0 : (match.captured(7) + "00").left(3).toInt();
    if (!TryEncodeTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), msec, time))
      return false;
  }
  // Before day zero the time part counts away from zero: day -2 at 06:00 is -2.25. Adding the time
  // would give -1.75, which is another day.
  value = date + (date < 0 ? -time : time);
  return true;
}
