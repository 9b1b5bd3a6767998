// The SQLite driver over libsqlite3: columns typed by their declared type's
// affinity (by the first value when none is declared), rows fetched straight
// into the record store.
#include "platform/db/ado/sql_driver.h"

#include "platform/db/db_errors.h"
#include "platform/db/sql_params.h"
#include "platform/rtl/system_library.h"

#include <sqlite3.h>

namespace {

#define QLX_SQLITE_FUNCTIONS(F)                                                                                     \
  F(sqlite3_bind_double) F(sqlite3_bind_int) F(sqlite3_bind_int64) F(sqlite3_bind_null)                             \
  F(sqlite3_bind_parameter_count) F(sqlite3_bind_parameter_name) F(sqlite3_bind_text) F(sqlite3_busy_timeout)       \
  F(sqlite3_changes) F(sqlite3_close) F(sqlite3_column_blob) F(sqlite3_column_bytes) F(sqlite3_column_count)        \
  F(sqlite3_column_decltype) F(sqlite3_column_double) F(sqlite3_column_int64) F(sqlite3_column_name)                \
  F(sqlite3_column_text) F(sqlite3_column_type) F(sqlite3_db_release_memory) F(sqlite3_errmsg)                      \
  F(sqlite3_finalize) F(sqlite3_open_v2) F(sqlite3_prepare_v2) F(sqlite3_step)

QLX_SYSTEM_FUNCTION_TABLE(TSqliteFunctions, QLX_SQLITE_FUNCTIONS);

// libsqlite3, loaded by the first connection.
const TSqliteFunctions &Sqlite() {
  return LoadedFunctions<TSqliteFunctions, EDatabaseError>("the SQLite library", {"libsqlite3.so.0"});
}

class TSQLiteDriver : public TSqlDriver {
public:
  explicit TSQLiteDriver(const TSqlConnectionTarget &target) {
    const QByteArray file = target.database.toUtf8();
    if (target.database.isEmpty())
      throw EDatabaseError(QStringLiteral("The SQLite connection names no database file"));
    // An existing file only: a mistyped name must not leave an empty database behind.
    int flags = target.database == ":memory:" ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READWRITE;
    // A connection serves one thread at a time: no lock around every column read.
    flags |= SQLITE_OPEN_NOMUTEX;
    if (Sqlite().sqlite3_open_v2(file.constData(), &db_, flags, nullptr) != SQLITE_OK) {
      const QString message = db_ ? QString::fromUtf8(Sqlite().sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
      Sqlite().sqlite3_close(db_);
      db_ = nullptr;
      throw EDatabaseError(QStringLiteral("Cannot open the SQLite database \"%1\": %2").arg(target.database, message));
    }
    Sqlite().sqlite3_busy_timeout(db_, 5000);
  }
  ~TSQLiteDriver() override { Sqlite().sqlite3_close(db_); }

  TSqlResult Execute(const QString &sql, const std::vector<TSqlParamValue> &params) override {
    const std::vector<TSqlParamRef> refs = ScanSqlParams(sql, params.size());
    const QByteArray text =
        ReplaceSqlParams(sql, refs, [](int i) { return QStringLiteral("?%1").arg(i + 1); }).toUtf8();
    TSqlResult result;
    const char *tail = text.constData();
    const char *end = tail + text.size();
    changes_ = 0;
    // Runs every statement of the text; the rows are those of the last one that has columns.
    while (tail < end) {
      sqlite3_stmt *statement = nullptr;
      if (Sqlite().sqlite3_prepare_v2(db_, tail, int(end - tail), &statement, &tail) != SQLITE_OK)
        Fail(QStringLiteral("Cannot prepare the statement"));
      if (!statement)
        break; // only blanks or comments were left
      std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> guard(statement, Sqlite().sqlite3_finalize);
      BindAll(statement, params, refs, sql);
      if (Sqlite().sqlite3_column_count(statement) > 0)
        result = Fetch(statement);
      else if (Sqlite().sqlite3_step(statement) != SQLITE_DONE)
        Fail(QStringLiteral("Cannot run the statement"));
      changes_ += Sqlite().sqlite3_changes(db_);
    }
    // The rows are in the record store now: the pages cached to read them are not needed.
    Sqlite().sqlite3_db_release_memory(db_);
    return result;
  }

  int RowsAffected() const override { return changes_; }

  QStringList TableNames() override {
    return Column("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite_%' "
                  "ORDER BY name",
                  {});
  }

  // The table list gives bare names, a full stop in them included: such a
  // name is one identifier; any other dotted name is schema and table.
  QString QuoteTableName(const QString &name) override {
    if (name.contains('.') &&
        !Column("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name=:t", {{ftString, Variant(name)}})
             .isEmpty())
      return QuoteIdentifier(name);
    return TSqlDriver::QuoteTableName(name);
  }

  QStringList IndexNames(const QString &table) override {
    return Column("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=:t ORDER BY name",
                  {{ftString, Variant(table)}});
  }

  std::vector<TSqlIndexColumn> IndexColumns(const QString &table, const QString &index) override {
    if (!IndexNames(table).contains(index))
      throw EDatabaseError(QStringLiteral("The table \"%1\" has no index \"%2\"").arg(table, index));
    const TSqlResult result = Execute(
        QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo(:i) WHERE key ORDER BY seqno"),
        {{ftString, Variant(index)}});
    const QStringList names = SqlResultColumn(result, 0), descending = SqlResultColumn(result, 1);
    std::vector<TSqlIndexColumn> columns;
    for (qsizetype i = 0; i < names.size(); ++i)
      columns.push_back({names[i], descending[i] == QLatin1String("1")});
    return CheckedIndexColumns(index, columns);
  }

private:
  [[noreturn]] void Fail(const QString &what) const {
    throw EDatabaseError(what + ": " + QString::fromUtf8(Sqlite().sqlite3_errmsg(db_)));
  }

  QStringList Column(const char *sql, const std::vector<TSqlParamValue> &params) {
    TSqlResult result = Execute(QString::fromLatin1(sql), params);
    return SqlResultColumn(result, 0);
  }

  void BindAll(sqlite3_stmt *statement, const std::vector<TSqlParamValue> &params,
               const std::vector<TSqlParamRef> &refs, const QString &sql) {
    const int count = Sqlite().sqlite3_bind_parameter_count(statement);
    for (int i = 1; i <= count; ++i) {
      // "?N" names the reference's place in the whole text.
      const char *name = Sqlite().sqlite3_bind_parameter_name(statement, i);
      const int index = name ? std::atoi(name + 1) - 1 : -1;
      if (index < 0 || index >= int(params.size()))
        throw EDatabaseError(QStringLiteral("Unexpected parameter in \"%1\"").arg(sql));
      Bind(statement, i, params[index], refs[index].name);
    }
  }

  void Bind(sqlite3_stmt *statement, int i, const TSqlParamValue &param, const QString &name) {
    const Variant &v = param.value;
    int rc;
    if (v.IsNull() || v.IsEmpty())
      rc = Sqlite().sqlite3_bind_null(statement, i);
    else if (v.VarType() == varBoolean)
      rc = Sqlite().sqlite3_bind_int(statement, i, v.ToBool() ? 1 : 0);
    else if (VarIsOrdinal(v))
      rc = Sqlite().sqlite3_bind_int64(statement, i, v.ToInt64());
    else if (v.VarType() == varDate) {
      const QByteArray text = SqlParamDateText(param).toUtf8();
      rc = Sqlite().sqlite3_bind_text(statement, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    } else if (VarIsFloat(v)) {
      rc = Sqlite().sqlite3_bind_double(statement, i, v.ToDouble());
    } else {
      const QByteArray text = v.ToString().toUtf8();
      rc = Sqlite().sqlite3_bind_text(statement, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
      Fail(QStringLiteral("Cannot bind the parameter \"%1\"").arg(name));
  }

  // The field type of a declared column type, by SQLite's affinity rules;
  // ftUnknown when the first value decides. Integers are 32-bit unless
  // declared wider (as SQLite's ODBC driver reports them too); a larger value
  // widens the column when it comes.
  static TFieldType DeclaredType(const char *declared, int &size) {
    size = 0;
    if (!declared || !*declared)
      return ftUnknown;
    const QString type = QString::fromUtf8(declared).toUpper();
    if (type.contains("BIGINT") || type.contains("INT8"))
      return ftLargeint;
    if (type.contains("INT"))
      return ftInteger;
    if (type.contains("CHAR") || type.contains("CLOB") || type.contains("TEXT")) {
      const qsizetype open = type.indexOf('(');
      if (open > 0)
        size = type.mid(open + 1, type.indexOf(')') - open - 1).toInt();
      return ftString;
    }
    if (type.contains("BLOB"))
      return ftBlob;
    if (type.contains("REAL") || type.contains("FLOA") || type.contains("DOUB"))
      return ftFloat;
    return ftUnknown; // NUMERIC affinity: integers or reals as stored
  }

  TSqlResult Fetch(sqlite3_stmt *statement) {
    const int columns = Sqlite().sqlite3_column_count(statement);
    int rc = Sqlite().sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
      Fail(QStringLiteral("Cannot run the query"));
    TSqlResultBuilder builder;
    for (int c = 0; c < columns; ++c) {
      int size = 0;
      // ftUnknown: the builder types the column by its first value.
      const TFieldType type = DeclaredType(Sqlite().sqlite3_column_decltype(statement, c), size);
      builder.AddColumn(QString::fromUtf8(Sqlite().sqlite3_column_name(statement, c)), type, size);
    }
    for (; rc == SQLITE_ROW; rc = Sqlite().sqlite3_step(statement)) {
      builder.AddRow();
      for (int c = 0; c < columns; ++c) {
        switch (Sqlite().sqlite3_column_type(statement, c)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER: builder.SetInt(c, Sqlite().sqlite3_column_int64(statement, c)); break;
        case SQLITE_FLOAT: builder.SetFloat(c, Sqlite().sqlite3_column_double(statement, c)); break;
        case SQLITE_BLOB: {
          const void *data = Sqlite().sqlite3_column_blob(statement, c);
          builder.SetBytes(c,
                           {static_cast<const char *>(data), std::size_t(Sqlite().sqlite3_column_bytes(statement, c))});
          break;
        }
        default: {
          const unsigned char *data = Sqlite().sqlite3_column_text(statement, c);
          builder.SetText(
              c, {reinterpret_cast<const char *>(data), std::size_t(Sqlite().sqlite3_column_bytes(statement, c))});
        }
        }
      }
    }
    if (rc != SQLITE_DONE)
      Fail(QStringLiteral("Cannot fetch the rows"));
    return builder.Finish();
  }

  sqlite3 *db_ = nullptr;
  int changes_ = 0;
};

} // namespace

std::unique_ptr<TSqlDriver> ConnectSQLite(const TSqlConnectionTarget &target) {
  return std::make_unique<TSQLiteDriver>(target);
}
