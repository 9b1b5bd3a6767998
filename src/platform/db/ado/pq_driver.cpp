// The PostgreSQL driver over libpq: parameters bound as text ($1, $2, ...),
// columns typed by their type oid, values read from the text result.
#include "platform/db/ado/sql_driver.h"

#include "platform/db/db_errors.h"
#include "platform/db/sql_params.h"
#include "platform/db/value_codec.h"
#include "platform/rtl/system_library.h"

#include <libpq-fe.h>

#include <algorithm>

namespace {

#define QLX_PQ_FUNCTIONS(F)                                                                                         \
  F(PQclear) F(PQcmdTuples) F(PQconnectdbParams) F(PQdescribePrepared) F(PQerrorMessage) F(PQexec)                  \
  F(PQexecParams) F(PQfinish) F(PQfmod) F(PQfname) F(PQfreemem) F(PQftype) F(PQgetisnull) F(PQgetlength)            \
  F(PQgetvalue) F(PQnfields) F(PQnparams) F(PQntuples) F(PQparamtype) F(PQprepare) F(PQresultErrorMessage)          \
  F(PQresultStatus) F(PQstatus) F(PQunescapeBytea)

QLX_SYSTEM_FUNCTION_TABLE(TPqFunctions, QLX_PQ_FUNCTIONS);

// libpq, loaded by the first connection.
const TPqFunctions &Pq() {
  return LoadedFunctions<TPqFunctions, EDatabaseError>("the PostgreSQL client library", {"libpq.so.5"});
}

// Type oids of the built-in types (pg_type.h).
enum : Oid {
  // The last two have no case in FieldTypeOfOid, where they fall under the default as strings.
  // Fetch needs them by name to find the declared length.
  oidBool = 16, oidBytea = 17, oidInt8 = 20, oidInt2 = 21, oidInt4 = 23, oidOid = 26, oidFloat4 = 700,
  oidFloat8 = 701, oidDate = 1082, oidTime = 1083, oidTimestamp = 1114, oidTimestampTz = 1184, oidNumeric = 1700,
  oidBpchar = 1042, oidVarchar = 1043
};

// A parameter whose type the server could not infer is "unknown".
constexpr Oid oidUnknown = 705;

using TResultPtr = std::unique_ptr<PGresult, void (*)(PGresult *)>;

// The field type of a type oid (numeric as BCD, text and types without a field type of their own as strings).
TFieldType FieldTypeOfOid(Oid type) {
  switch (type) {
  case oidBool: return ftBoolean;
  case oidInt2: return ftSmallint;
  case oidInt4: return ftInteger;
  // An oid is an unsigned 32-bit number, so its upper half would not fit ftInteger.
  case oidInt8: case oidOid: return ftLargeint;
  case oidFloat4: case oidFloat8: return ftFloat;
  case oidNumeric: return ftFMTBcd;
  case oidDate: return ftDate;
  case oidTime: return ftTime;
  case oidTimestamp: case oidTimestampTz: return ftDateTime;
  case oidBytea: return ftBlob;
  // Types without a case, such as uuid, json or arrays, are shown in the server's text form.
  default: return ftString;
  }
}

// The precision and scale that hold every value of a numeric column declared
// without them, which the server sends with as many digits as each value has:
// a float would round the digits past the 15th.
std::pair<int, int> UndeclaredNumericShape(const PGresult *result, int column) {
  // Both maxima run over all rows separately, as one row may have the longest whole part and
  // another the longest fraction: "123.4" and "0.05" give 3 and 2, hence precision 5 and scale 2.
  int whole = 0, fraction = 0;
  for (int r = 0; r < Pq().PQntuples(result); ++r) {
    if (Pq().PQgetisnull(result, r, column))
      continue;
    std::string_view text(Pq().PQgetvalue(result, r, column), std::size_t(Pq().PQgetlength(result, r, column)));
    if (!text.empty() && text.front() == '-')
      text.remove_prefix(1);
    // Without a point the whole text counts as the whole part. Leading zeros are not counted, and
    // they are capped at the point: "0.05" has 0 whole digits and 2 decimals. A plain "0" has 0 of
    // both, which is why the precision is raised to at least 1.
    const std::size_t point = std::min(text.find('.'), text.size());
    const std::size_t leadingZeros = std::min(text.find_first_not_of('0'), point);
    whole = std::max(whole, int(point - leadingZeros));
    fraction = std::max(fraction, int(text.size() - std::min(point + 1, text.size())));
  }
  // A BCD cell holds at most 64 digits; a longer value turns the column into text when it is fetched.
  return {std::clamp(whole + fraction, 1, 64), fraction};
}

// Each ":name" reference of sql as its "$n" marker.
QByteArray NumberedParamsText(const QString &sql, const std::vector<TSqlParamRef> &refs) {
  // The callback counts from 0 while PostgreSQL numbers its markers from 1.
  return ReplaceSqlParams(sql, refs, [](int i) { return QStringLiteral("$%1").arg(i + 1); }).toUtf8();
}

// Owns one libpq connection. The catalog queries go through Execute like the caller's statements,
// so parameter binding, error checks and reading of results exist once.
class TPostgreSQLDriver : public TSqlDriver {
public:
  explicit TPostgreSQLDriver(const TSqlConnectionTarget &target) {
    // Keywords and values apart: nothing in a value can be read as another keyword.
    std::vector<QByteArray> keys, values;
    // An empty setting is left out altogether, so libpq falls back on its own default for it, for
    // example an environment variable or the password file.
    auto add = [&](const char *key, const QString &value) {
      if (!value.isEmpty()) {
        keys.push_back(key);
        values.push_back(value.toUtf8());
      }
    };
    add("host", target.host);
    add("port", target.port);
    add("dbname", target.database);
    add("user", target.user);
    add("password", target.password);
    add("client_encoding", QStringLiteral("UTF8"));
    add("connect_timeout", QString::number(target.connectTimeout));
    // These pointers lead into the byte arrays above, which have to stay alive and unchanged until
    // the connect call returns.
    std::vector<const char *> keyPointers, valuePointers;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      keyPointers.push_back(keys[i].constData());
      valuePointers.push_back(values[i].constData());
    }
    // libpq finds the end of the lists by a null keyword; no count is passed.
    keyPointers.push_back(nullptr);
    valuePointers.push_back(nullptr);
    // The final 0 turns off the expansion of dbname, so a database name that looks like a
    // connection string is taken literally as a name.
    conn_ = Pq().PQconnectdbParams(keyPointers.data(), valuePointers.data(), 0);
    if (Pq().PQstatus(conn_) != CONNECTION_OK) {
      // The message belongs to the connection object and is copied before PQfinish frees it. A
      // failed connect still returns an object that must be finished, and the destructor does not
      // run after a throwing constructor.
      const QString message = QString::fromUtf8(Pq().PQerrorMessage(conn_)).trimmed();
      Pq().PQfinish(conn_);
      conn_ = nullptr;
      throw EDatabaseError(QStringLiteral("Cannot connect to PostgreSQL: %1").arg(message));
    }
  }
  ~TPostgreSQLDriver() override { Pq().PQfinish(conn_); }

  TSqlResult Execute(const QString &sql, const std::vector<TSqlParamValue> &params) override {
    const std::vector<TSqlParamRef> refs = ScanSqlParams(sql, params.size());
    // The smart pointer clears the result on every way out, also when Check or Fetch throws.
    TResultPtr result(nullptr, Pq().PQclear);
    if (refs.empty()) {
      // Several statements may stand in the text; the result is the last one's.
      result.reset(Pq().PQexec(conn_, sql.toUtf8().constData()));
    } else {
      // PQexecParams accepts a single statement, so a text with parameters cannot hold several as
      // the branch above can.
      const QByteArray text = NumberedParamsText(sql, refs);
      std::vector<QByteArray> values(params.size());
      // A pointer left null is sent as SQL null. An empty string has a pointer to its terminating
      // zero and so stays an empty string.
      std::vector<const char *> pointers(params.size(), nullptr);
      for (std::size_t i = 0; i < params.size(); ++i)
        if (!params[i].value.IsNull() && !params[i].value.IsEmpty()) {
          values[i] = ParamText(params[i]).toUtf8();
          pointers[i] = values[i].constData();
        }
      // No parameter types are given, so the server infers them from the statement. No lengths are
      // needed because the values are zero-terminated text. The last 0 asks for results as text,
      // the form Fetch parses.
      result.reset(Pq().PQexecParams(conn_, text.constData(), int(params.size()), nullptr, pointers.data(), nullptr,
                                     nullptr, 0));
    }
    const ExecStatusType status = Check(result.get());
    // The count comes as text and is empty for commands that have none, such as CREATE TABLE,
    // which gives 0. For a SELECT it is the number of rows returned.
    affected_ = QByteArray(Pq().PQcmdTuples(result.get())).toInt();
    // The status decides and not the kind of statement: an INSERT with RETURNING yields rows and
    // is fetched as well.
    return status == PGRES_TUPLES_OK ? Fetch(result.get()) : TSqlResult();
  }

  int RowsAffected() const override { return affected_; }

  // Prepares the text without running it and asks the server what types it inferred. Both steps
  // use the empty statement name, so nothing else may be prepared under it between them.
  std::vector<TFieldType> ParamTypes(const QString &sql) override {
    const std::vector<TSqlParamRef> refs = ScanSqlParams(sql);
    if (refs.empty())
      return {};
    // The unnamed statement: preparing it again replaces it.
    TResultPtr prepared(Pq().PQprepare(conn_, "", NumberedParamsText(sql, refs).constData(), 0, nullptr), Pq().PQclear);
    Check(prepared.get());
    TResultPtr described(Pq().PQdescribePrepared(conn_, ""), Pq().PQclear);
    Check(described.get());
    std::vector<TFieldType> types;
    for (int i = 0; i < Pq().PQnparams(described.get()); ++i) {
      const Oid type = Pq().PQparamtype(described.get(), i);
      // Without this test an undetermined type would fall under the default of FieldTypeOfOid and
      // pass for a string.
      types.push_back(type == oidUnknown ? ftUnknown : FieldTypeOfOid(type));
    }
    return types;
  }

  QStringList TableNames() override {
    // Tables of the default schema go by their bare names.
    return Strings("SELECT CASE WHEN table_schema = 'public' THEN table_name "
                   "ELSE table_schema || '.' || table_name END FROM information_schema.tables "
                   "WHERE table_schema NOT IN ('pg_catalog', 'information_schema') ORDER BY 1",
                   {});
  }

  QStringList IndexNames(const QString &table) override {
    // Takes names in the form TableNames gives. "sales.orders" is split at its first dot into
    // schema and table; "orders" has dot at -1, so the schema is public and mid(0) is the whole
    // name.
    const qsizetype dot = table.indexOf('.');
    const QString schema = dot < 0 ? QStringLiteral("public") : table.left(dot);
    return Strings("SELECT indexname FROM pg_indexes WHERE schemaname = :s AND tablename = :t ORDER BY 1",
                   {{ftString, Variant(schema)}, {ftString, Variant(table.mid(dot + 1))}});
  }

  std::vector<TSqlIndexColumn> IndexColumns(const QString &table, const QString &index) override {
    // Tested first so that a missing index gets a message of its own: the query below would just
    // return no rows, which CheckedIndexColumns reports as an index not built on columns.
    if (!IndexNames(table).contains(index))
      throw EDatabaseError(QStringLiteral("The table \"%1\" has no index \"%2\"").arg(table, index));
    const qsizetype dot = table.indexOf('.');
    // PostgreSQL keeps an index in the schema of its table, so the table's schema also finds the
    // index by name.
    const QString schema = dot < 0 ? QStringLiteral("public") : table.left(dot);
    // An expression's place in the key is 0: it has no column name. Bit 1 of
    // a key part's options marks a descending one.
    const TSqlResult result = Execute(
        QStringLiteral("SELECT a.attname, (x.indoption[k.ord - 1] & 1)::int FROM pg_index x "
                       "JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_namespace n ON n.oid = i.relnamespace "
                       "CROSS JOIN LATERAL unnest(x.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord) "
                       "LEFT JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = k.attnum "
                       "WHERE n.nspname = :s AND i.relname = :i AND k.ord <= x.indnkeyatts ORDER BY k.ord"),
        {{ftString, Variant(schema)}, {ftString, Variant(index)}});
    // The rows are in key order. Columns that are merely included in the index are cut off by
    // indnkeyatts, and ord - 1 is needed because ord counts from 1 and indoption from 0.
    const QStringList names = SqlResultColumn(result, 0), descending = SqlResultColumn(result, 1);
    std::vector<TSqlIndexColumn> columns;
    for (qsizetype i = 0; i < names.size(); ++i)
      columns.push_back({names[i], descending[i] == QLatin1String("1")});
    return CheckedIndexColumns(index, columns);
  }

private:
  // The result's status; EDatabaseError with the server's message when it failed.
  ExecStatusType Check(PGresult *result) const {
    // libpq returns a null result when it could not send the command or ran out of memory. That
    // counts as a fatal error, and the message then comes from the connection.
    const ExecStatusType status = result ? Pq().PQresultStatus(result) : PGRES_FATAL_ERROR;
    // Every status but these two throws, also the one the server gives for an empty statement
    // text.
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
      throw EDatabaseError(
          QString::fromUtf8(result ? Pq().PQresultErrorMessage(result) : Pq().PQerrorMessage(conn_)).trimmed());
    return status;
  }

  // Expects a value that is neither null nor empty, as Execute sorts those out. Dates are tested
  // ahead of floats, so that they go as date text and not as a number.
  static QString ParamText(const TSqlParamValue &param) {
    const Variant &v = param.value;
    if (v.VarType() == varBoolean)
      return v.ToBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.VarType() == varDate)
      return SqlParamDateText(param);
    if (VarIsFloat(v))
      return ShortestFloatText(v.ToDouble());
    return v.ToString();
  }

  QStringList Strings(const char *sql, const std::vector<TSqlParamValue> &params) {
    return SqlResultColumn(Execute(QString::fromLatin1(sql), params), 0);
  }

  // The whole result is already in the client's memory, so a column can be measured over all its
  // rows before the first one is built.
  static TSqlResult Fetch(PGresult *result) {
    const int columns = Pq().PQnfields(result), rows = Pq().PQntuples(result);
    TSqlResultBuilder builder;
    std::vector<Oid> types;
    for (int c = 0; c < columns; ++c) {
      const Oid type = Pq().PQftype(result, c);
      const int modifier = Pq().PQfmod(result, c);
      types.push_back(type);
      const QString name = QString::fromUtf8(Pq().PQfname(result, c));
      // The modifier of a declared numeric is precision * 65536 + scale + 4. For numeric(10,2) it
      // is 655366: less 4 that leaves 655362, whose low 16 bits are 2 and high bits 10. A numeric
      // without a declared shape has -1 and takes the next branch.
      if (type == oidNumeric && modifier >= 4)
        builder.AddColumn(name, ftFMTBcd, (modifier - 4) & 0xffff, ((modifier - 4) >> 16) & 0xffff);
      else if (type == oidNumeric) {
        const auto [precision, scale] = UndeclaredNumericShape(result, c);
        builder.AddColumn(name, ftFMTBcd, scale, precision);
      }
      else if (type == oidBpchar || type == oidVarchar)
        builder.AddColumn(name, ftString, modifier > 4 ? modifier - 4 : 0);
      else
        builder.AddColumn(name, FieldTypeOfOid(type));
    }
    builder.Reserve(rows);
    for (int r = 0; r < rows; ++r) {
      builder.AddRow();
      for (int c = 0; c < columns; ++c) {
        if (Pq().PQgetisnull(result, r, c))
          continue;
        // A view into the result's own memory, valid until the result is cleared in Execute.
        const std::string_view text(Pq().PQgetvalue(result, r, c), std::size_t(Pq().PQgetlength(result, r, c)));
        switch (types[c]) {
        case oidBool: builder.SetBoolean(c, text == "t"); break;
        case oidInt2: case oidInt4: case oidInt8: case oidOid: builder.SetInt(c, std::stoll(std::string(text))); break;
        // Floats are handed over as the server's digits too, along with numerics, without a
        // conversion to double here.
        case oidFloat4: case oidFloat8: case oidNumeric: builder.SetDecimalText(c, text); break;
        case oidDate: case oidTime: case oidTimestamp: case oidTimestampTz: {
          TDateTime value;
          if (ParseSqlDateTime(QString::fromUtf8(text.data(), qsizetype(text.size())), value))
            builder.SetDateTime(c, value);
          else
            builder.SetText(c, text); // infinity and the like stay readable
          break;
        }
        case oidBytea: {
          std::size_t length = 0;
          // Turns the escaped text into raw bytes, for example "\x4869" into two. The length is
          // returned apart because the bytes may contain zeros. The buffer is allocated by libpq,
          // so PQfreemem has to release it once SetBytes is done.
          unsigned char *bytes = Pq().PQunescapeBytea(reinterpret_cast<const unsigned char *>(text.data()), &length);
          builder.SetBytes(c, {reinterpret_cast<const char *>(bytes), length});
          Pq().PQfreemem(bytes);
          break;
        }
        default: builder.SetText(c, text);
        }
      }
    }
    return builder.Finish();
  }

  // Null only when connecting failed, and then the constructor throws; every method can rely on
  // it.
  PGconn *conn_ = nullptr;
  // Overwritten by each Execute that succeeds, and so also by the catalog queries above.
  int affected_ = 0;
};

} // namespace

std::unique_ptr<TSqlDriver> ConnectPostgreSQL(const TSqlConnectionTarget &target) {
  return std::make_unique<TPostgreSQLDriver>(target);
}
