// The stored-connections window's decisions: the rows of both scopes as read
// on showing, new, edited and deleted rows, and the save on closing, which
// replaces each scope whose rows changed in one write of its store.
#pragma once

#include "report/data/stored_connections.h"

#include <QString>
#include <vector>

class TqlxConnectionsModel {
public:
  // The only kind of connection kept, shown in every row.
  static QString Kind() { return QStringLiteral("ADO Database"); }

  // Reads both scopes (the machine's rows first).
  TqlxConnectionsModel();
  const std::vector<TqlxStoredConnection> &Rows() const { return rows_; }
  // Appends a row; its index.
  int Add(const TqlxStoredConnection &row);
  // EListError outside the rows, as for Delete.
  void Replace(int index, const TqlxStoredConnection &row);
  void Delete(int index);
  // "Delete connection <name>?"
  QString DeleteQuestion(int index) const;

  // The first problem that forbids saving, empty when none: a row without a
  // name, or a name used twice (case-insensitively) within one scope.
  QString SaveProblem() const;
  // Raises EInvalidOperation with SaveProblem before writing anything; then
  // writes the scopes whose rows changed, each in one replace. A scope whose
  // store cannot be written keeps its old connections and the error is raised
  // after the other scope was saved.
  void Save();

private:
  TqlxStoredConnection &RowAt(int index);

  std::vector<TqlxStoredConnection> rows_;
  std::vector<TqlxStoredConnection> saved_;
};
