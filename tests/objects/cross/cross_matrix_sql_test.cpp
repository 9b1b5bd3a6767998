// The matrix against a database: a seeded generator of records (two row
// levels, one or two column levels, two cell levels, Nulls and texts that
// differ only in case) is added to a cross-tab and to sqlite3, and every
// cell, subtotals and grand totals included, is compared with GROUP BY
// queries joined by UNION ALL.
#include "objects/cross/cross_view.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <QStringList>
#include <cmath>
#include <random>

namespace {

// Stands for Null on both sides: sqlite3 prints it through .nullvalue and KeyText returns it for
// the matrix, so a Null key cannot be confused with a text the generator produces.
const QString NullText = QStringLiteral("NULL~");
const QString Total = QStringLiteral("@@@");

// The first two fields are the row key, the next two the column key, and the last two the values
// of the two cell levels.
struct TRecord {
  Variant r0, r1, c0, c1, x, y;
};

// The same seed gives the same records: the engine's sequence is fixed by the C++ standard, and
// plain remainders avoid the library's distributions, whose results may differ between
// implementations.
std::vector<TRecord> Generate(unsigned seed, int count) {
  std::mt19937 random(seed);
  auto pick = [&](std::initializer_list<const char *> texts) -> Variant {
    std::vector<const char *> list(texts);
    // One index more than there are texts stands for Null, so a list of two texts gives Null in
    // about a third of the records.
    const size_t i = random() % (list.size() + 1);
    return i == list.size() ? Variant::Null() : Variant(QString::fromUtf8(list[i]));
  };
  // About one number in five is Null; the others run from -50 to 149, so sums and minimums also
  // meet negative values.
  auto number = [&]() -> Variant { return random() % 5 == 0 ? Variant::Null() : Variant(int(random() % 200) - 50); };
  std::vector<TRecord> records;
  for (int i = 0; i < count; ++i) {
    // Braced initializers are evaluated left to right, which keeps the order of the random draws,
    // and so the records of a seed, fixed.
    TRecord r{pick({"Ana", "ana", "Bor", "Čedo", "Zeta"}),
              pick({"x", "y", "z"}),
              pick({"Q1", "Q2", "q1"}),
              pick({"a", "b"}),
              number(),
              number()};
    // The cross-tab drops a record of nothing but Nulls by default, while GROUP BY would make a
    // group of it, so such a record gets a row key.
    if (r.r0.IsNull() && r.r1.IsNull() && r.c0.IsNull() && r.c1.IsNull() && r.x.IsNull() && r.y.IsNull())
      r.r0 = QStringLiteral("Bor");
    records.push_back(r);
  }
  return records;
}

QString SqlValue(const Variant &v) {
  if (v.IsNull())
    return QStringLiteral("NULL");
  // Texts are quoted with inner quotes doubled, so O'B becomes 'O''B'; numbers go in bare.
  if (VarIsStr(v))
    return "'" + v.ToString().replace("'", "''") + "'";
  return v.ToString();
}

QString Aggregate(TqlxCrossFunction f, const char *field) {
  switch (f) {
  case cfSum:
    return QStringLiteral("SUM(%1)").arg(field);
  case cfCount:
    return QStringLiteral("COUNT(%1)").arg(field);
  case cfAvg:
    // The factor 1.0 forces a real division: 3 and 4 average to 3.5, where integer division would
    // give 3. With no values the sum is NULL, and so is the quotient.
    return QStringLiteral("SUM(%1)*1.0/COUNT(%1)").arg(field);
  case cfMin:
    return QStringLiteral("MIN(%1)").arg(field);
  case cfMax:
    return QStringLiteral("MAX(%1)").arg(field);
  default:
    return QStringLiteral("NULL");
  }
}

// One SELECT per grouping of rows (full, subtotal, grand) and of columns.
QString CrossQuery(int columnLevels, TqlxCrossFunction f0, TqlxCrossFunction f1) {
  // A quoted marker replaces each key level that a total spans, so the SELECTs all have the same
  // number of fields, as UNION ALL requires, and their keys match the matrix's own total keys.
  const QList<QStringList> rowSets = {{"r0", "r1"}, {"r0", "'@@@'"}, {"'@@@'", "'@@@'"}};
  QList<QStringList> columnSets = {{"c0", "c1"}, {"c0", "'@@@'"}, {"'@@@'", "'@@@'"}};
  if (columnLevels == 1)
    columnSets = {{"c0"}, {"'@@@'"}};
  QStringList selects;
  for (const QStringList &rows : rowSets)
    for (const QStringList &columns : columnSets) {
      // Only real fields are grouped by. The grand total of both sides has none and so no GROUP
      // BY, which makes one group of the whole table. Two column levels give 9 SELECTs, one level
      // gives 6.
      QStringList groupBy;
      for (const QString &e : rows + columns)
        if (!e.startsWith('\''))
          groupBy << e;
      selects << QStringLiteral("SELECT %1, %2, %3, %4 FROM t%5")
                     .arg(rows.join(", "), columns.join(", "), Aggregate(f0, "x"), Aggregate(f1, "y"),
                          groupBy.isEmpty() ? QString() : " GROUP BY " + groupBy.join(", "));
    }
  return selects.join(QStringLiteral("\nUNION ALL\n")) + ";\n";
}

QString KeyText(const Variant &v) { return v.IsNull() ? NullText : v.ToString(); }

// Expected for a crossing the database has no group for: no value in a data
// cell; in a total, the start of its accumulator.
QString MissingValue(TqlxCrossFunction f, bool total) {
  // A total of Sum with no group is expected as 0, while a total of Min, or a data cell of Sum, is
  // expected as Null.
  return total && (f == cfSum || f == cfCount || f == cfAvg) ? QStringLiteral("0") : NullText;
}

void ExpectSame(const QString &expected, const Variant &actual, const QString &where) {
  if (expected == NullText) {
    EXPECT_TRUE(actual.IsNull()) << where.toStdString() << ": " << actual.ToString().toStdString();
    return;
  }
  // A fatal failure leaves this helper only, so the caller goes on to compare the remaining cells.
  ASSERT_FALSE(actual.IsNull()) << where.toStdString() << ": expected " << expected.toStdString();
  const double e = expected.toDouble(), a = actual.ToDouble();
  // The tolerance is relative for large values and never below 1e-9, because averages come back
  // from sqlite3 as rounded decimal text.
  EXPECT_NEAR(a, e, 1e-9 * std::max(1.0, std::fabs(e))) << where.toStdString();
}

struct TCase {
  int columnLevels;
  TqlxCrossFunction f0, f1;
  unsigned seed;
};

class CrossMatrixSql : public testing::TestWithParam<TCase> {};

TEST_P(CrossMatrixSql, EveryCellAndTotalMatchesGroupBy) {
  if (!qlx::test::HaveTool("sqlite3"))
    GTEST_SKIP() << "sqlite3 is not installed";
  const TCase c = GetParam();
  const std::vector<TRecord> records = Generate(c.seed, 200);

  TqlxCrossView cross(nullptr);
  cross.SetRowLevels(2);
  cross.SetColumnLevels(c.columnLevels);
  cross.SetCellLevels(2);
  cross.SetCellFunctions(0, c.f0);
  cross.SetCellFunctions(1, c.f1);
  cross.BeginMatrix();
  QString sql = "CREATE TABLE t(r0 TEXT, r1 TEXT, c0 TEXT, c1 TEXT, x INTEGER, y INTEGER);\nBEGIN;\n";
  for (const TRecord &r : records) {
    // With one column level the second column key still goes into the table, but neither the
    // matrix nor the query groups by it.
    TqlxVariantArray columns{r.c0};
    if (c.columnLevels == 2)
      columns.push_back(r.c1);
    cross.AddValue({r.r0, r.r1}, columns, {r.x, r.y});
    sql += QStringLiteral("INSERT INTO t VALUES(%1,%2,%3,%4,%5,%6);\n")
               .arg(SqlValue(r.r0), SqlValue(r.r1), SqlValue(r.c0), SqlValue(r.c1), SqlValue(r.x), SqlValue(r.y));
  }
  cross.CompleteMatrix();
  // The dot command needs a line of its own and must precede the query whose output it changes.
  sql += "COMMIT;\n.nullvalue " + NullText + "\n" + CrossQuery(c.columnLevels, c.f0, c.f1);

  const qlx::test::ToolResult result = qlx::test::RunTool("sqlite3", {":memory:"}, sql.toStdString());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const int keyFields = 2 + c.columnLevels;
  QHash<QString, QStringList> groups;
  QSet<QString> rowKeys, columnKeys;
  for (const QString &line : QString::fromStdString(result.out).split('\n', Qt::SkipEmptyParts)) {
    // The split relies on sqlite3's default separator and on no generated text containing it. With
    // two column levels a line has 4 key fields and 2 values.
    const QStringList fields = line.split('|');
    ASSERT_EQ(fields.size(), keyFields + 2) << line.toStdString();
    groups.insert(fields.mid(0, keyFields).join('|'), fields.mid(keyFields));
    rowKeys.insert(fields.mid(0, 2).join('|'));
    columnKeys.insert(fields.mid(2, c.columnLevels).join('|'));
  }

  // Every key, totals included, exists on both sides.
  QSet<QString> ourRows, ourColumns;
  for (int row = 0; row < cross.RowCount(); ++row) {
    const Variant values = cross.RowValues(row);
    ourRows.insert(KeyText(VarArrayGet(values, {0})) + "|" + KeyText(VarArrayGet(values, {1})));
  }
  for (int column = 0; column < cross.ColCount(); ++column) {
    const Variant values = cross.ColumnValues(column);
    QStringList parts;
    for (int level = 0; level < c.columnLevels; ++level)
      parts << KeyText(VarArrayGet(values, {level}));
    ourColumns.insert(parts.join('|'));
  }
  // Comparing the key sets first catches a group that only the database has; the loop below visits
  // the matrix's keys alone and would miss it.
  EXPECT_EQ(ourRows, rowKeys);
  EXPECT_EQ(ourColumns, columnKeys);

  int compared = 0;
  for (int row = 0; row < cross.RowCount(); ++row) {
    const Variant rowValues = cross.RowValues(row);
    const QString rowKey = KeyText(VarArrayGet(rowValues, {0})) + "|" + KeyText(VarArrayGet(rowValues, {1}));
    for (int column = 0; column < cross.ColCount(); ++column) {
      const Variant columnValues = cross.ColumnValues(column);
      QStringList parts{rowKey};
      for (int level = 0; level < c.columnLevels; ++level)
        parts << KeyText(VarArrayGet(columnValues, {level}));
      const QString key = parts.join('|');
      const bool total = cross.IsTotalRow(row) || cross.IsTotalColumn(column);
      const TqlxCrossFunction functions[] = {c.f0, c.f1};
      for (int level = 0; level < 2; ++level) {
        QString expected = groups.contains(key) ? groups[key][level] : MissingValue(functions[level], total);
        // The group exists but holds only Nulls: SQL gives NULL for its sum, whereas a Sum or Avg
        // total in the matrix stays at its starting 0. Min and Max remain Null.
        if (expected == NullText && total)
          expected = MissingValue(functions[level], true);
        ExpectSame(expected, cross.GetCellValue(row, column, level), key + " level " + QString::number(level));
        ++compared;
      }
    }
  }
  // Guards against a nearly empty matrix, for which the loops would pass without checking much.
  EXPECT_GT(compared, 100);
}

// Sum with Count runs at both column depths; the other cases pair Avg, Min and Max, each with its
// own seed.
INSTANTIATE_TEST_SUITE_P(Functions, CrossMatrixSql,
                         testing::Values(TCase{1, cfSum, cfCount, 1}, TCase{2, cfSum, cfCount, 2},
                                         TCase{2, cfAvg, cfMin, 3}, TCase{1, cfMax, cfAvg, 4},
                                         TCase{2, cfMin, cfMax, 5}));

} // namespace
