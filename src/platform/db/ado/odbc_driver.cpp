// The ODBC driver over unixODBC: the connection string goes to
// SQLDriverConnect as built by ResolveConnectionString, parameters are bound
// as "?" markers, values are read as text, numbers, dates or bytes by the
// column's SQL type.
#include "platform/db/ado/sql_driver.h"

#include "platform/db/db_errors.h"
#include "platform/db/sql_params.h"
#include "platform/db/value_codec.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/system_library.h"

#include <map>
#include <sql.h>
#include <sqlext.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Odbc() gives access to the functions named in this list and to no others, so a new ODBC call
// needs its name added here first.
#define QLX_ODBC_FUNCTIONS(F)                                                                                       \
  F(SQLAllocHandle) F(SQLBindParameter) F(SQLDescribeCol) F(SQLDescribeParam) F(SQLDisconnect) F(SQLDriverConnect) \
  F(SQLExecute) F(SQLFetch) F(SQLFreeHandle) F(SQLGetData) F(SQLGetDiagRec) F(SQLNumResultCols) F(SQLPrepare)      \
  F(SQLRowCount) F(SQLSetConnectAttr) F(SQLSetEnvAttr) F(SQLStatistics) F(SQLTables)

QLX_SYSTEM_FUNCTION_TABLE(TOdbcFunctions, QLX_ODBC_FUNCTIONS);

// The unixODBC driver manager, loaded by the first connection.
const TOdbcFunctions &Odbc() {
  return LoadedFunctions<TOdbcFunctions, EDatabaseError>("the ODBC driver manager", {"libodbc.so.2"});
}

// Drivers keep allocations that neither freeing a statement nor disconnecting
// gives back (the SQLite one when connecting, the PostgreSQL one when it
// describes a statement's parameters); they are theirs, not ours.
#if defined(__SANITIZE_ADDRESS__)
using TDriverAllocations = __lsan::ScopedDisabler;
#else
// In ordinary builds the guard is an empty struct, so its declarations in the constructor and in
// ParamTypes compile unchanged and do nothing.
struct TDriverAllocations {};
#endif

// Joins the diagnostic records of a handle into one text. Records are numbered from 1 and the loop
// ends at the first answer other than SQL_SUCCESS. The type has to match the handle, and the
// handle has to be the one the failing call worked on and still be allocated.
QString Diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  QStringList lines;
  // An SQLSTATE has five characters, so six bytes hold it with its terminating zero.
  SQLCHAR state[6], message[1024];
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  for (SQLSMALLINT i = 1;
       Odbc().SQLGetDiagRec(type, handle, i, state, &native, message, sizeof message, &length) == SQL_SUCCESS; ++i)
    lines.append(QString::fromUtf8(reinterpret_cast<const char *>(message)));
  return lines.isEmpty() ? QStringLiteral("unknown ODBC error") : lines.join(QStringLiteral("; "));
}

// The field type of an SQL type of the given column size, and the size a
// string field takes.
struct TOdbcFieldType {
  TFieldType type;
  int size = 0;
};

// Shared by Fetch, which also uses the size, and ParamTypes, which keeps the type alone. Types
// without a case of their own become strings.
TOdbcFieldType FieldTypeOfSqlType(SQLSMALLINT type, SQLULEN size) {
  switch (type) {
  case SQL_BIT: return {ftBoolean};
  case SQL_TINYINT: case SQL_SMALLINT: return {ftSmallint};
  case SQL_INTEGER: return {ftInteger};
  case SQL_BIGINT: return {ftLargeint};
  case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE: return {ftFloat};
  // A decimal becomes BCD only with a known precision of 1 to 64 digits: size 10 gives ftFMTBcd,
  // while 0 (not known) or 100 gives ftFloat.
  case SQL_NUMERIC: case SQL_DECIMAL: return {size > 0 && size <= 64 ? ftFMTBcd : ftFloat};
  case SQL_TYPE_DATE: return {ftDate};
  case SQL_TYPE_TIME: return {ftTime};
  case SQL_TYPE_TIMESTAMP: return {ftDateTime};
  case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY: return {ftBlob};
  // A length of 1 to 8191 is kept as the field size. A length of 0 or from 8192 up gives 0, so the
  // huge sizes drivers report for unbounded text never become a field size.
  default: return {ftString, size > 0 && size < 8192 ? int(size) : 0};
  }
}

// A statement handle freed with its scope.
class TStatement {
public:
  // When the allocation fails there is no statement handle to ask, so the diagnostics come from
  // the connection handle. The destructor does not run then, as the constructor has thrown.
  explicit TStatement(SQLHDBC dbc) {
    if (!SQL_SUCCEEDED(Odbc().SQLAllocHandle(SQL_HANDLE_STMT, dbc, &handle_)))
      throw EDatabaseError(QStringLiteral("ODBC: ") + Diagnostics(SQL_HANDLE_DBC, dbc));
  }
  // Freeing the handle also closes an open cursor and drops unread rows, so a method may return or
  // throw in the middle of a result.
  ~TStatement() { Odbc().SQLFreeHandle(SQL_HANDLE_STMT, handle_); }
  // A copy would free the same handle a second time.
  TStatement(const TStatement &) = delete;
  TStatement &operator=(const TStatement &) = delete;
  SQLHSTMT Get() const { return handle_; }
  // SQL_NO_DATA passes as success: it is the normal end of the rows in Fetch, and SQLExecute may
  // return it for an UPDATE or DELETE that matched no row. Callers that must tell it apart test
  // the code themselves.
  void Check(SQLRETURN rc, const QString &what) const {
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
      throw EDatabaseError(what + ": " + Diagnostics(SQL_HANDLE_STMT, handle_));
  }

private:
  SQLHSTMT handle_ = SQL_NULL_HSTMT;
};

// A float is bound as a double only where the statement takes one: drivers
// turn a double into 17 digits, so that a decimal column would not equal 0.05.
bool IsFloatParamType(TFieldType type) {
  return type == ftFloat || type == ftSingle || type == ftExtended || type == ftCurrency;
}

// Owns one environment and one connection handle. Statements are locals of the methods, so they
// are freed before Free can take the connection away from under them.
class TODBCDriver : public TSqlDriver {
public:
  explicit TODBCDriver(const TSqlConnectionTarget &target) {
    Odbc().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
    // The version has to be set before the connection handle is allocated, as the driver manager
    // refuses that allocation otherwise. The number itself travels in the pointer argument; it is
    // not an address.
    Odbc().SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    Odbc().SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
    // The timeout, in seconds, governs the login, so it is set before SQLDriverConnect.
    Odbc().SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT,
                             reinterpret_cast<SQLPOINTER>(SQLULEN(target.connectTimeout)), 0);
    QByteArray text = target.odbc.toUtf8();
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    SQLRETURN rc;
    {
      // The braces end the guard right after the connect call, so that leak detection stays on for
      // everything else here.
      [[maybe_unused]] TDriverAllocations driverAllocations;
      // SQL_NTS makes the driver manager read up to the terminating zero that QByteArray keeps.
      // SQL_DRIVER_NOPROMPT means that no dialog asks for missing settings: an incomplete
      // connection string fails instead.
      rc = Odbc().SQLDriverConnect(dbc_, nullptr, reinterpret_cast<SQLCHAR *>(text.data()), SQL_NTS, out, sizeof out,
                                   &outLength, SQL_DRIVER_NOPROMPT);
    }
    if (!SQL_SUCCEEDED(rc)) {
      // The message is read first, because Free releases the handle that holds it. Free is called
      // by hand since a constructor that throws gets no destructor call; connected_ is still
      // false, so it skips the disconnect.
      const QString message = Diagnostics(SQL_HANDLE_DBC, dbc_);
      Free();
      throw EDatabaseError(QStringLiteral("Cannot connect through ODBC: %1").arg(message));
    }
    connected_ = true;
  }
  ~TODBCDriver() override { Free(); }

  // Prepares, binds by position, executes and reads the whole result before the statement handle
  // is freed. The count of values is compared with the count of references first, so a mismatch
  // throws before the driver sees the text.
  TSqlResult Execute(const QString &sql, const std::vector<TSqlParamValue> &params) override {
    const std::vector<TSqlParamRef> refs = ScanSqlParams(sql, params.size());
    QByteArray text = ReplaceSqlParams(sql, refs, [](int) { return QStringLiteral("?"); }).toUtf8();
    TStatement statement(dbc_);
    statement.Check(
        Odbc().SQLPrepare(statement.Get(), reinterpret_cast<SQLCHAR *>(text.data()), SQLINTEGER(text.size())),
        QStringLiteral("Cannot prepare the statement"));
    // The bound buffers live until the statement ran.
    std::vector<QByteArray> texts(params.size());
    // These vectors get their full size before the loop because SQLBindParameter keeps addresses
    // of their elements and SQLExecute reads through them. Growing a vector in the loop could move
    // elements that are already bound.
    std::vector<SQLBIGINT> integers(params.size());
    std::vector<double> doubles(params.size());
    std::vector<SQLLEN> indicators(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
      const Variant &v = params[i].value;
      const SQLUSMALLINT number = SQLUSMALLINT(i + 1);
      SQLRETURN rc;
      if (v.IsNull() || v.IsEmpty()) {
        // The indicator alone makes the value null. The VARCHAR type and the size of 1 are there
        // only because the call needs some type, as an empty variant has none to offer.
        indicators[i] = SQL_NULL_DATA;
        rc = Odbc().SQLBindParameter(statement.Get(), number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr,
                                     0, &indicators[i]);
      } else if (VarIsOrdinal(v) || v.VarType() == varBoolean) {
        // Every ordinal is widened to 64 bits, so one buffer type serves them all; a boolean goes
        // as 1 or 0.
        integers[i] = v.VarType() == varBoolean ? (v.ToBool() ? 1 : 0) : v.ToInt64();
        rc = Odbc().SQLBindParameter(statement.Get(), number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                     &integers[i], 0, nullptr);
      } else if (VarIsFloat(v) && v.VarType() != varDate && IsFloatParamType(params[i].type)) {
        // Dates are kept out of this branch, so they reach the one below and go as date text.
        doubles[i] = v.ToDouble();
        rc = Odbc().SQLBindParameter(statement.Get(), number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                                     &doubles[i], 0, nullptr);
      } else {
        // A float whose parameter is not of a float type goes as its shortest text: 0.05 is sent
        // as "0.05", and a decimal column holding 0.05 compares equal to it.
        texts[i] = (v.VarType() == varDate ? SqlParamDateText(params[i])
                    : VarIsFloat(v)        ? ShortestFloatText(v.ToDouble())
                                           : v.ToString())
                       .toUtf8();
        indicators[i] = SQLLEN(texts[i].size());
        // The declared size is at least 1 because drivers may refuse a VARCHAR of size 0. An empty
        // string is thus bound with size 1 and indicator 0, which keeps it apart from null.
        rc = Odbc().SQLBindParameter(statement.Get(), number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                     std::max<SQLULEN>(1, SQLULEN(texts[i].size())), 0, texts[i].data(), indicators[i],
                                     &indicators[i]);
      }
      statement.Check(rc, QStringLiteral("Cannot bind the parameter \"%1\"").arg(refs[i].name));
    }
    statement.Check(Odbc().SQLExecute(statement.Get()), QStringLiteral("Cannot run the statement"));
    SQLLEN rows = 0;
    Odbc().SQLRowCount(statement.Get(), &rows);
    // SQLRowCount gives -1 when the driver does not know the count, which is common after a
    // SELECT, and that number is passed on as it is.
    affected_ = int(rows);
    SQLSMALLINT columns = 0;
    Odbc().SQLNumResultCols(statement.Get(), &columns);
    // No columns means a statement without a result set, such as an UPDATE, and fetching from it
    // would be an error.
    return columns > 0 ? Fetch(statement) : TSqlResult();
  }

  int RowsAffected() const override { return affected_; }

  // Asks the driver about the parameters of a statement that is prepared but not run. The result
  // has one entry for each reference, in their order, and starts out as ftUnknown throughout.
  std::vector<TFieldType> ParamTypes(const QString &sql) override {
    const std::vector<TSqlParamRef> refs = ScanSqlParams(sql);
    std::vector<TFieldType> types(refs.size(), ftUnknown);
    if (refs.empty())
      return types;
    QByteArray text = ReplaceSqlParams(sql, refs, [](int) { return QStringLiteral("?"); }).toUtf8();
    // Declared before the statement and so destroyed after it, which keeps it in force while the
    // statement handle is freed.
    [[maybe_unused]] TDriverAllocations driverAllocations;
    TStatement statement(dbc_);
    statement.Check(Odbc().SQLPrepare(statement.Get(), reinterpret_cast<SQLCHAR *>(text.data()), SQLINTEGER(text.size())),
                    QStringLiteral("Cannot prepare the statement"));
    // A driver that cannot describe a parameter leaves its type unknown; so
    // does long text, which is what drivers that cannot tell say of every
    // parameter (the SQLite one among them).
    for (std::size_t i = 0; i < refs.size(); ++i) {
      SQLSMALLINT type = 0, digits = 0, nullable = 0;
      SQLULEN size = 0;
      // The return code is tested here and not given to Check, because a failed description is no
      // error: SQL_INTEGER gives ftInteger, while a failure leaves ftUnknown for that entry alone.
      if (SQL_SUCCEEDED(Odbc().SQLDescribeParam(statement.Get(), SQLUSMALLINT(i + 1), &type, &size, &digits, &nullable)) &&
          type != SQL_LONGVARCHAR && type != SQL_WLONGVARCHAR)
        types[i] = FieldTypeOfSqlType(type, size).type;
    }
    return types;
  }

  QStringList TableNames() override {
    TStatement statement(dbc_);
    // Null catalog, schema and table names mean no restriction. The cast is needed because the
    // ODBC signature takes a pointer to non-const characters.
    statement.Check(Odbc().SQLTables(statement.Get(), nullptr, 0, nullptr, 0, nullptr, 0,
                                     reinterpret_cast<SQLCHAR *>(const_cast<char *>("TABLE,VIEW")), SQL_NTS),
                    QStringLiteral("Cannot list the tables"));
    QStringList names;
    while (SQL_SUCCEEDED(Odbc().SQLFetch(statement.Get()))) {
      // Columns 2 and 3 of the SQLTables result are the schema and the table name. They are read
      // in ascending order because a driver may support SQLGetData only that way. A null schema
      // reads as empty and leaves the bare name.
      const QString schema = Text(statement, 2).trimmed(), name = Text(statement, 3);
      names.append(schema.isEmpty() ? name : schema + '.' + name);
    }
    return names;
  }

  std::vector<TSqlIndexColumn> IndexColumns(const QString &table, const QString &index) override {
    TStatement statement(dbc_);
    QByteArray name = table.toUtf8();
    // SQL_INDEX_ALL asks for unique and other indexes alike; SQL_QUICK spares the server from
    // computing statistics just for this call.
    statement.Check(Odbc().SQLStatistics(statement.Get(), nullptr, 0, nullptr, 0,
                                         reinterpret_cast<SQLCHAR *>(name.data()), SQLSMALLINT(name.size()),
                                         SQL_INDEX_ALL, SQL_QUICK),
                    QStringLiteral("Cannot list the indexes"));
    // Keyed by the position within the index, so the key parts come out in key order whatever the
    // order of the rows.
    std::map<int, TSqlIndexColumn> columns;
    bool found = false;
    while (SQL_SUCCEEDED(Odbc().SQLFetch(statement.Get())))
      if (Text(statement, 6) == index) {
        found = true;
        // ASC_OR_DESC: "D" for a descending key part.
        columns[Text(statement, 8).toInt()] = {Text(statement, 9), Text(statement, 10) == QLatin1String("D")};
      }
    if (!found)
      throw EDatabaseError(QStringLiteral("The table \"%1\" has no index \"%2\"").arg(table, index));
    std::vector<TSqlIndexColumn> ordered;
    for (const auto &[position, column] : columns)
      ordered.push_back(column);
    // A key part reported without a column name makes this throw, so callers get a list of real
    // columns or an exception.
    return CheckedIndexColumns(index, ordered);
  }

  QStringList IndexNames(const QString &table) override {
    TStatement statement(dbc_);
    QByteArray name = table.toUtf8();
    statement.Check(Odbc().SQLStatistics(statement.Get(), nullptr, 0, nullptr, 0,
                                         reinterpret_cast<SQLCHAR *>(name.data()), SQLSMALLINT(name.size()),
                                         SQL_INDEX_ALL, SQL_QUICK),
                    QStringLiteral("Cannot list the indexes"));
    QStringList names;
    while (SQL_SUCCEEDED(Odbc().SQLFetch(statement.Get()))) {
      // The result has one row for each key part, so an index on two columns turns up twice and is
      // added once. The row with statistics of the table itself has a null index name, which Text
      // turns into an empty string.
      const QString index = Text(statement, 6);
      if (!index.isEmpty() && !names.contains(index))
        names.append(index);
    }
    return names;
  }

private:
  // Undoes the constructor in reverse order: a connection handle cannot be freed while connected,
  // nor an environment while it has connections. The members are cleared, so a second call does
  // nothing.
  void Free() {
    if (connected_)
      Odbc().SQLDisconnect(dbc_);
    connected_ = false;
    if (dbc_)
      Odbc().SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    if (env_)
      Odbc().SQLFreeHandle(SQL_HANDLE_ENV, env_);
    dbc_ = env_ = nullptr;
  }

  // A column's whole value as bytes of the C type; nullopt for null.
  static std::optional<std::string> Data(const TStatement &statement, SQLUSMALLINT column, SQLSMALLINT cType) {
    std::string data;
    char buffer[4096];
    for (;;) {
      SQLLEN indicator = 0;
      const SQLRETURN rc = Odbc().SQLGetData(statement.Get(), column, cType, buffer, sizeof buffer, &indicator);
      // SQL_NO_DATA after an earlier piece means that the value was already complete.
      if (rc == SQL_NO_DATA)
        break;
      statement.Check(rc, QStringLiteral("Cannot read a value"));
      // This test has to come before the length is used: the null marker is negative and would
      // turn into a huge size below.
      if (indicator == SQL_NULL_DATA)
        return std::nullopt;
      // Character data ends in a terminating zero that is not part of the value.
      const std::size_t room = cType == SQL_C_CHAR ? sizeof buffer - 1 : sizeof buffer;
      // The indicator tells what was left before this call, not what fitted in. If it exceeds the
      // room, or the driver cannot tell the total, the buffer is full.
      const std::size_t got =
          indicator == SQL_NO_TOTAL || std::size_t(indicator) > room ? room : std::size_t(indicator);
      data.append(buffer, got);
      // A cut-off piece comes with SQL_SUCCESS_WITH_INFO, which sends the loop round again; plain
      // SQL_SUCCESS marks the last piece.
      if (rc == SQL_SUCCESS)
        break;
    }
    return data;
  }

  // A column's value of a fixed-size C type; nullopt for null.
  template <class T>
  static std::optional<T> Fixed(const TStatement &statement, SQLUSMALLINT column, SQLSMALLINT cType) {
    // The C type fixes how many bytes the driver writes, and the buffer length of 0 is ignored for
    // such types. T therefore has to be the type that belongs to cType, as SQLBIGINT does to
    // SQL_C_SBIGINT.
    T value{};
    SQLLEN indicator = 0;
    statement.Check(Odbc().SQLGetData(statement.Get(), column, cType, &value, 0, &indicator),
                    QStringLiteral("Cannot read a value"));
    return indicator == SQL_NULL_DATA ? std::nullopt : std::optional<T>(value);
  }

  static QString Text(const TStatement &statement, SQLUSMALLINT column) {
    const std::optional<std::string> data = Data(statement, column, SQL_C_CHAR);
    // Null and empty text both come out as an empty string, which suits the catalog queries; Fetch
    // uses Data directly to keep them apart.
    return data ? QString::fromStdString(*data) : QString();
  }

  // Describes all columns first and then reads the rows. The SQL types are kept beside the builder
  // because reading a cell depends on them and not on the field type: a decimal may have become
  // ftFloat but is still read as text.
  static TSqlResult Fetch(const TStatement &statement) {
    SQLSMALLINT columns = 0;
    Odbc().SQLNumResultCols(statement.Get(), &columns);
    TSqlResultBuilder builder;
    std::vector<SQLSMALLINT> types;
    for (SQLUSMALLINT c = 1; c <= columns; ++c) {
      SQLCHAR name[256];
      SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
      SQLULEN size = 0;
      Odbc().SQLDescribeCol(statement.Get(), c, name, sizeof name, &nameLength, &type, &size, &digits, &nullable);
      types.push_back(type);
      const TOdbcFieldType field = FieldTypeOfSqlType(type, size);
      const QString fieldName = QString::fromUtf8(reinterpret_cast<const char *>(name));
      if (field.type == ftFMTBcd)
        builder.AddColumn(fieldName, ftFMTBcd, digits, int(size));
      else
        builder.AddColumn(fieldName, field.type, field.size);
    }
    SQLRETURN rc;
    // The loop ends both at the end of the rows and on an error, so the code is kept for the Check
    // after it, which throws only for the error.
    while (SQL_SUCCEEDED(rc = Odbc().SQLFetch(statement.Get()))) {
      builder.AddRow();
      for (SQLUSMALLINT c = 1; c <= columns; ++c) {
        const int column = c - 1;
        switch (types[column]) {
        case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY:
          // For a null cell no setter is called, here and in the other branches.
          if (auto data = Data(statement, c, SQL_C_BINARY))
            builder.SetBytes(column, *data);
          break;
        case SQL_BIT: case SQL_TINYINT: case SQL_SMALLINT: case SQL_INTEGER: case SQL_BIGINT:
          if (auto value = Fixed<SQLBIGINT>(statement, c, SQL_C_SBIGINT))
            builder.SetInt(column, *value);
          break;
        case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE:
          if (auto value = Fixed<double>(statement, c, SQL_C_DOUBLE))
            builder.SetFloat(column, *value);
          break;
        case SQL_TYPE_DATE: case SQL_TYPE_TIME: case SQL_TYPE_TIMESTAMP:
          if (auto data = Data(statement, c, SQL_C_CHAR)) {
            TDateTime value;
            // A date the parser does not know is stored as its text, so the value is not lost and
            // the fetch goes on.
            if (ParseSqlDateTime(QString::fromStdString(*data), value))
              builder.SetDateTime(column, value);
            else
              builder.SetText(column, *data);
          }
          break;
        default:
          // Decimals are read as characters and handed over as text, because going through a
          // double would round long ones.
          if (auto data = Data(statement, c, SQL_C_CHAR))
            types[column] == SQL_NUMERIC || types[column] == SQL_DECIMAL ? builder.SetDecimalText(column, *data)
                                                                         : builder.SetText(column, *data);
        }
      }
    }
    statement.Check(rc, QStringLiteral("Cannot fetch the rows"));
    return builder.Finish();
  }

  SQLHENV env_ = nullptr;
  SQLHDBC dbc_ = nullptr;
  bool connected_ = false;
  int affected_ = 0;
};

} // namespace

// The driver class is local to this file, so this is the way to create one. A failed connection
// throws EDatabaseError and does not give null.
std::unique_ptr<TSqlDriver> ConnectODBC(const TSqlConnectionTarget &target) {
  return std::make_unique<TODBCDriver>(target);
}
