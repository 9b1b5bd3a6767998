// Column lines split at TABs and joined again.
#include "shell/grid/column_lines.h"

// Splits a column line at its TABs and writes it back; parts missing at the end read as empty, and
// a mark other than T or t reads as not read-only.
TzrColumnLine TzrColumnLine::Parse(const QString &line) {
  const QStringList parts = line.split('\t');
  TzrColumnLine column;
  column.FieldName = parts.value(0);
  column.Width = parts.value(1);
  column.Title = parts.value(2);
  column.ReadOnly = parts.value(3).trimmed().compare("T", Qt::CaseInsensitive) == 0;
  column.Group = parts.value(4);
  return column;
}

QString TzrColumnLine::Text() const {
  QString text = FieldName + '\t' + Width + '\t' + Title + '\t' + (ReadOnly ? "T" : "F");
  if (!Group.isEmpty())
    text += '\t' + Group;
  return text;
}

// An empty or non-numeric width gives the fallback, while a written 0 is returned as 0.
int TzrColumnLine::WidthOr(int fallback) const {
  bool ok = false;
  const int value = Width.trimmed().toInt(&ok);
  return ok ? value : fallback;
}
