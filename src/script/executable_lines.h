// TvnExecutableLines: the source lines that hold statements, per unit, as the
// debugger asks for them. The list keeps the entries "unit=line,line," in the
// order they were first met; a set of line numbers beside each entry answers
// "already there?" and "executable?" without reading the entry's text, so
// recording every statement of a long script stays linear in its length.
#pragma once

#include "platform/rtl/string_lists.h"

#include <QString>
#include <unordered_set>
#include <vector>

class TvnExecutableLines {
public:
  // Records line of unit (compared ignoring case; "" is the main program) once.
  void Add(const QString &unit, int line);
  bool Has(const QString &unit, int line) const;
  void Clear();
  // One "unit=line,line," entry per unit, lines in the order they were added.
  const TStringList &List() const { return list_; }

private:
  // The index of unit's entry in the list, -1 when it has none.
  int EntryOf(const QString &unit) const;

  TStringList list_;
  std::vector<QString> units_;                 // beside the list, entry by entry
  std::vector<std::unordered_set<int>> lines_; // beside the list, entry by entry
};
