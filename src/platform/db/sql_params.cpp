// Finding ":name" references in SQL text.
#include "platform/db/sql_params.h"

namespace {

// A digit may also start a name, so :1 is a reference.
bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == '_'; }

// The position after a quoted run that starts at i with quote (doubled quotes
// stay inside); the end of the text when it is not closed.
int SkipQuoted(const QString &sql, int i, QChar close) {
  for (++i; i < sql.size(); ++i) {
    if (sql[i] != close)
      continue;
    // In 'it''s' the doubled quote is skipped and the run ends at the last one. A ] is not doubled
    // here, so a bracketed name ends at the first ].
    if (i + 1 < sql.size() && sql[i + 1] == close && close != ']') {
      ++i;
      continue;
    }
    return i + 1;
  }
  return int(sql.size());
}

} // namespace

std::vector<TSqlParamRef> ScanSqlParams(const QString &sql) {
  std::vector<TSqlParamRef> refs;
  const int n = int(sql.size());
  int i = 0;
  while (i < n) {
    const QChar c = sql[i];
    if (c == '\'' || c == '"' || c == '`') {
      i = SkipQuoted(sql, i, c);
    } else if (c == '[') {
      i = SkipQuoted(sql, i, QChar(']'));
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      const int end = int(sql.indexOf('\n', i));
      i = end < 0 ? n : end + 1;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      const int end = int(sql.indexOf(QStringLiteral("*/"), i + 2));
      i = end < 0 ? n : end + 2;
    } else if (c == ':' && i + 1 < n && sql[i + 1] == ':') {
      // Both colons are passed at once; otherwise the second one in x::int would start a parameter
      // named int.
      i += 2;
    } else if (c == ':' && i + 1 < n && IsNameChar(sql[i + 1])) {
      int end = i + 1;
      while (end < n && IsNameChar(sql[end]))
        ++end;
      // In "a = :id" this stores the name id with start 4 and length 3.
      refs.push_back({sql.mid(i + 1, end - i - 1), i, end - i});
      i = end;
    } else {
      ++i;
    }
  }
  return refs;
}

QStringList SqlParamNames(const QString &sql) {
  QStringList names;
  for (const TSqlParamRef &ref : ScanSqlParams(sql))
    names.append(ref.name);
  return names;
}

// The references must come from this same text, in ascending order, since the text between them is
// copied by position. The placeholder function is called for repeated names too.
QString ReplaceSqlParams(const QString &sql, const std::vector<TSqlParamRef> &refs,
                         const std::function<QString(int index)> &placeholder) {
  QString result;
  int from = 0;
  for (int i = 0; i < int(refs.size()); ++i) {
    result += QStringView(sql).mid(from, refs[i].start - from);
    result += placeholder(i);
    from = refs[i].start + refs[i].length;
  }
  result += QStringView(sql).mid(from);
  return result;
}
