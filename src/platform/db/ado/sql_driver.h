// A connection to a database server or file through the Linux library that
// serves its kind: SQLite (libsqlite3), PostgreSQL (libpq), ODBC (unixODBC).
#pragma once

#include "platform/db/ado/sql_result.h"
#include "platform/db/connection_string.h"
#include "platform/db/sql_params.h"
#include "platform/rtl/variant.h"

#include <QStringList>
#include <memory>

class TField;

// A query's parameter value with the type it is bound as (ftUnknown: by the value).
struct TSqlParamValue {
  TFieldType type = ftUnknown;
  Variant value;
};

struct TSqlIndexColumn {
  QString Name;
  bool Descending = false;
};

class TSqlDriver {
public:
  virtual ~TSqlDriver() = default;
  // Runs sql, whose parameters ("?" markers are never used: each ":name" of
  // the text is one value of params, in order) are bound, never spliced.
  // Rows are fetched when the statement returns any. Raises EDatabaseError
  // with the server's message.
  virtual TSqlResult Execute(const QString &sql, const std::vector<TSqlParamValue> &params) = 0;
  // The number of rows the last Execute changed.
  virtual int RowsAffected() const = 0;
  // Tables and views, "schema.name" where the server has schemas other than the default.
  virtual QStringList TableNames() = 0;
  virtual QStringList IndexNames(const QString &table) = 0;
  // The columns of the table's index, in the index's order; EDatabaseError
  // when the table has no such index or it is built on expressions.
  virtual std::vector<TSqlIndexColumn> IndexColumns(const QString &table, const QString &index) = 0;
  // The types the server gives the ":name" references of sql, one per
  // reference in order; ftUnknown where it gives none (for every reference on
  // a server that does not describe parameters, as SQLite). Raises
  // EDatabaseError when the statement cannot be prepared.
  virtual std::vector<TFieldType> ParamTypes(const QString &sql);
  // The name quoted as an identifier of this server's SQL.
  virtual QString QuoteIdentifier(const QString &name) const;
  // A name as TableNames gives it (or as a user writes it), quoted for a FROM
  // clause: "schema.name" becomes two identifiers.
  virtual QString QuoteTableName(const QString &name);
};

// columns as an index's columns; EDatabaseError naming the index when one is
// empty (a key part built on an expression).
std::vector<TSqlIndexColumn> CheckedIndexColumns(const QString &index, std::vector<TSqlIndexColumn> columns);

// The ":name" references of sql; EDatabaseError when they are not as many as the values given.
std::vector<TSqlParamRef> ScanSqlParams(const QString &sql, std::size_t values);

// A date-time as SQL text, "2024-05-01 13:45:00" (".zzz" when it has milliseconds).
QString SqlDateTimeText(TDateTime value);

// A date parameter's text, and a date column's values once the column turned
// to text: the date alone for ftDate ("2024-05-01"), the time
// alone for ftTime ("13:45:00"), else SqlDateTimeText. A date column compares
// as text on servers without a date type, where a midnight suffix would put
// the day itself outside ">=" and "=".
QString SqlParamDateText(const TSqlParamValue &param);

// The value as the kind a parameter of that declared type holds (a date for
// the date types, a number for the integer and floating types, text for the text types,
// true or false for ftBoolean), as a typed parameter takes any value assigned
// to it (a date type also takes SQL date text, "2024-05-01"); unchanged for ftUnknown, other types, Null and Empty. EDatabaseError
// naming the parameter when the value does not convert.
Variant SqlTypedParamValue(const QString &name, TFieldType type, const Variant &value);

// A field's value as a parameter takes it from a master: a decimal's digits
// as text, so that a key past a double's 15 digits still finds its rows.
Variant SqlFieldParamValue(const TField &field);

// "2024-05-01", "13:45:00", "2024-05-01 13:45:00.123" (a "T" or a zone suffix
// allowed; the zone is dropped); false for other text.
bool ParseSqlDateTime(const QString &text, TDateTime &value);

// Opens the connection; raises EDatabaseError when it cannot be made.
std::unique_ptr<TSqlDriver> ConnectSqlDriver(const TSqlConnectionTarget &target);

std::unique_ptr<TSqlDriver> ConnectSQLite(const TSqlConnectionTarget &target);
std::unique_ptr<TSqlDriver> ConnectPostgreSQL(const TSqlConnectionTarget &target);
std::unique_ptr<TSqlDriver> ConnectODBC(const TSqlConnectionTarget &target);
