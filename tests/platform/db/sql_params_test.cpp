// The ":name" scanner against SQLite's own parser: the same texts prepared by
// sqlite3 must name the same parameters in the same order.
#include "platform/db/sql_params.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The parameter names SQLite finds, in order of first appearance (SQLite
// numbers a repeated name once).
QStringList SQLiteNames(const QString &sql) {
  sqlite3 *db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db, "CREATE TABLE t(a, b, \"x:y\")", nullptr, nullptr, nullptr);
  sqlite3_stmt *statement = nullptr;
  const QByteArray text = sql.toUtf8();
  EXPECT_EQ(sqlite3_prepare_v2(db, text.constData(), -1, &statement, nullptr), SQLITE_OK)
      << sql.toStdString() << ": " << sqlite3_errmsg(db);
  QStringList names;
  for (int i = 1; statement && i <= sqlite3_bind_parameter_count(statement); ++i)
    names.append(QString::fromUtf8(sqlite3_bind_parameter_name(statement, i) + 1));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return names;
}

QStringList FirstAppearances(const QStringList &names) {
  QStringList unique;
  for (const QString &name : names)
    if (!unique.contains(name))
      unique.append(name);
  return unique;
}

TEST(SqlParams, AgreeWithSQLite) {
  const char *const texts[] = {
      "SELECT * FROM t WHERE a = :p1 AND b = :p2",
      "SELECT * FROM t WHERE a = :p1 OR b = :p1",                       // duplicates
      "SELECT ':nope', \"x:y\" FROM t WHERE a = :yes",                  // quoted text and identifiers
      "SELECT 'it''s :nope' FROM t WHERE a = :a1 -- :comment\n AND b = :b1",
      "SELECT /* :hidden */ a FROM t WHERE b = :Shown /* :also */",
      "SELECT a FROM t WHERE a = :Ščedo AND b=:x_2",                    // letters beyond ASCII
      "SELECT [a:b] FROM (SELECT 1 AS [a:b]) WHERE 1 = :n",
      "SELECT a FROM t WHERE a = ':' || :tail",
  };
  for (const char *text : texts) {
    const QString sql = QString::fromUtf8(text);
    const QStringList ours = SqlParamNames(sql);
    EXPECT_EQ(FirstAppearances(ours), SQLiteNames(sql)) << text;
  }
  EXPECT_EQ(SqlParamNames("SELECT a FROM t WHERE a = :p1 OR b = :p1"), QStringList({"p1", "p1"}));
}

TEST(SqlParams, CastsAndUnclosedRunsAreNoParameters) {
  // A PostgreSQL cast, a colon before a blank, unclosed quotes and comments.
  const std::pair<const char *, QStringList> cases[] = {
      {"SELECT a::text, :p FROM t", {"p"}},
      {"SELECT a FROM t WHERE b = : x", {}},
      {"SELECT ':p FROM t", {}},
      {"SELECT a /* :p", {}},
      {"SELECT :a:b", {"a", "b"}},
  };
  for (const auto &[text, names] : cases)
    EXPECT_EQ(SqlParamNames(QString::fromUtf8(text)), names) << text;
}

TEST(SqlParams, ReplacementKeepsTheRest) {
  const QString sql = "SELECT ':x' FROM t WHERE a = :a AND b = :bb";
  const QString replaced =
      ReplaceSqlParams(sql, ScanSqlParams(sql), [](int i) { return QStringLiteral("$%1").arg(i + 1); });
  EXPECT_EQ(replaced, "SELECT ':x' FROM t WHERE a = $1 AND b = $2");
}

} // namespace
