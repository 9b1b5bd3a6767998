/*
 * Works on two lists: rows_ takes the edits, while saved_ mirrors what the stores are known to
 * hold. Save checks the names, compares the lists scope by scope, writes the scopes that differ
 * and then updates saved_ for those alone. Indexes are positions in rows_, so Delete shifts the
 * ones after it.
 */
#include "designer/dialogs/db/connections_model.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/settings_store.h"

TqlxConnectionsModel::TqlxConnectionsModel() : rows_(ReadStoredConnections()), saved_(rows_) {}

int TqlxConnectionsModel::Add(const TqlxStoredConnection &row) {
  rows_.push_back(row);
  return int(rows_.size()) - 1;
}

TqlxStoredConnection &TqlxConnectionsModel::RowAt(int index) {
  if (index < 0 || index >= int(rows_.size()))
    throw EListError(QString("List index out of bounds (%1)").arg(index));
  return rows_[size_t(index)];
}

void TqlxConnectionsModel::Replace(int index, const TqlxStoredConnection &row) { RowAt(index) = row; }

void TqlxConnectionsModel::Delete(int index) {
  // Called only for its range check, since erasing at a bad index would be undefined behaviour.
  RowAt(index);
  rows_.erase(rows_.begin() + index);
}

// A bad index raises std::out_of_range here, not EListError; a negative one turns into a huge
// size_t and fails the same way.
QString TqlxConnectionsModel::DeleteQuestion(int index) const {
  return "Delete connection " + rows_.at(size_t(index)).Name + "?";
}

QString TqlxConnectionsModel::SaveProblem() const {
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].Name.trimmed().isEmpty())
      return QStringLiteral("A connection needs a name");
    // Looking only at earlier rows compares each pair once. "Main" and "main" clash within the
    // user scope, but one system and one user row may share the name.
    for (size_t j = 0; j < i; ++j)
      if (rows_[j].Scope == rows_[i].Scope && rows_[j].Name.compare(rows_[i].Name, Qt::CaseInsensitive) == 0)
        return QString("The name \"%1\" is used by two %2 connections")
            .arg(rows_[i].Name, ConnectionScopeName(rows_[i].Scope));
  }
  return {};
}

namespace {
// Rows keep their relative order, and Save compares whole vectors, so a changed order within a
// scope counts as a change.
std::vector<TqlxStoredConnection> RowsOf(TqlxConnectionScope scope, const std::vector<TqlxStoredConnection> &rows) {
  std::vector<TqlxStoredConnection> result;
  for (const TqlxStoredConnection &row : rows)
    if (row.Scope == scope)
      result.push_back(row);
  return result;
}
} // namespace

void TqlxConnectionsModel::Save() {
  if (const QString problem = SaveProblem(); !problem.isEmpty())
    throw EInvalidOperation(problem);
  QStringList errors;
  for (TqlxConnectionScope scope : {TqlxConnectionScope::System, TqlxConnectionScope::User}) {
    const std::vector<TqlxStoredConnection> rows = RowsOf(scope, rows_);
    if (rows == RowsOf(scope, saved_))
      continue; // an unchanged scope is not written: the machine's store is often read-only
    TqlxConnectionStore store = OpenConnectionStore(scope);
    if (!store.Registry)
      continue;
    std::vector<std::pair<QString, QString>> values;
    for (const TqlxStoredConnection &row : rows)
      values.emplace_back(row.Name, row.ConnectionString);
    try {
      store.Registry->ReplaceSectionStrings(store.Section, values);
    } catch (const Exception &e) {
      // The error is collected instead of thrown so that the other scope still gets its turn.
      // Skipping the update below leaves this scope marked as changed.
      errors << QString("The %1 connections were not saved: %2").arg(ConnectionScopeName(scope), e.Message());
      continue;
    }
    // The written scope comes from rows and the other from the old saved_, system rows first. If
    // System failed and User succeeded, saved_ holds old system and new user rows, and the next
    // Save tries System again but not User.
    std::vector<TqlxStoredConnection> saved = scope == TqlxConnectionScope::System ? rows : RowsOf(TqlxConnectionScope::System, saved_);
    for (const TqlxStoredConnection &row : scope == TqlxConnectionScope::User ? rows : RowsOf(TqlxConnectionScope::User, saved_))
      saved.push_back(row);
    saved_ = saved;
  }
  if (!errors.isEmpty())
    throw EInvalidOperation(errors.join('\n'));
}
