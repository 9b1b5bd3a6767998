// Sorting and the largest-values cut against SQLite on the same rows:
// ORDER BY value DESC (ties in row order) LIMIT n - 1, plus the SUM of the rest.
#include "objects/chart/chart_fill.h"

#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>

// Feeds the same sixty random rows to the value lists and to an in-memory table, then compares
// both sides as ordered "label=value" strings, so a wrong order, label or sum all fail. Each cut
// and the final sort work on a copy, because every round has to start from the full, unsorted
// rows.
TEST(ChartValueLists, TopNAgreesWithSQLite) {
  sqlite3 *db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> guard(db, sqlite3_close);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t(label TEXT, v REAL)", nullptr, nullptr, nullptr), SQLITE_OK);
  std::mt19937 random(46);
  TqlxValueLists lists;
  for (int i = 0; i < 60; ++i) {
    // Sixty rows share at most forty values, so at least twenty repeat an earlier one and the tie
    // order is really tested. The fixed seed gives the same rows on every run.
    const int value = int(random() % 40); // ties are frequent
    lists[0] << QString("r%1").arg(i);
    lists[1] << QString::number(value);
    const std::string insert = QString("INSERT INTO t VALUES('r%1', %2)").arg(i).arg(value).toStdString();
    ASSERT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  auto query = [&](const QString &sql) {
    QStringList rows;
    sqlite3_stmt *statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr), SQLITE_OK);
    while (sqlite3_step(statement) == SQLITE_ROW)
      rows << QString("%1=%2").arg(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)))
                  .arg(sqlite3_column_double(statement, 1));
    sqlite3_finalize(statement);
    return rows;
  };
  for (int topN : {1, 2, 7, 30, 60}) {
    TqlxValueLists cut = lists;
    KeepTopValues(cut, topN, "Rest");
    // The sum can reach at most 60 * 39 = 2340, short enough for both sides to print it as the
    // same whole number.
    QStringList ours;
    for (qsizetype i = 0; i < cut[0].size(); ++i)
      ours << cut[0][i] + "=" + QString::number(cut[1][i].toDouble());
    // With topN 1 this is LIMIT 0: no row keeps its label and everything goes into "Rest". With
    // topN 60, 59 rows stay and "Rest" stands for the single last one.
    QStringList expected =
        query(QString("SELECT label, v FROM t ORDER BY v DESC, rowid LIMIT %1").arg(topN - 1));
    // SQLite accepts OFFSET only after a LIMIT, and LIMIT -1 means no limit.
    const QStringList rest = query(QString("SELECT 'Rest', COALESCE(SUM(v), 0) FROM (SELECT v FROM t ORDER BY v "
                                           "DESC, rowid LIMIT -1 OFFSET %1)")
                                       .arg(topN - 1));
    expected << rest;
    EXPECT_EQ(ours, expected) << topN;
  }
  TqlxValueLists sorted = lists;
  SortValueLists(sorted, soAscending);
  QStringList ours;
  for (qsizetype i = 0; i < sorted[0].size(); ++i)
    ours << sorted[0][i] + "=" + sorted[1][i];
  EXPECT_EQ(ours, query("SELECT label, v FROM t ORDER BY v, rowid"));
}
