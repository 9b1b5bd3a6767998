// The executable lines of a compiled program, kept as text and as sets.
#include "script/executable_lines.h"

void TvnExecutableLines::Add(const QString &unit, int line) {
  int entry = EntryOf(unit);
  if (entry < 0) {
    entry = list_.Add(unit + "=");
    units_.push_back(unit);
    lines_.emplace_back();
  }
  if (!lines_[std::size_t(entry)].insert(line).second)
    return;
  // With the list's share of the text dropped first, the text has one holder
  // and grows in place instead of being copied for every line.
  QString text = list_.Strings(entry);
  list_.SetStrings(entry, QString());
  text += QString::number(line);
  text += u',';
  list_.SetStrings(entry, text);
}

bool TvnExecutableLines::Has(const QString &unit, int line) const {
  const int entry = EntryOf(unit);
  return entry >= 0 && lines_[std::size_t(entry)].contains(line);
}

void TvnExecutableLines::Clear() {
  list_.Clear();
  units_.clear();
  lines_.clear();
}

int TvnExecutableLines::EntryOf(const QString &unit) const {
  for (std::size_t i = 0; i < units_.size(); ++i)
    if (units_[i].compare(unit, Qt::CaseInsensitive) == 0)
      return int(i);
  return -1;
}
