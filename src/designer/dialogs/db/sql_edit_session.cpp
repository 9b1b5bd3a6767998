/*
 * Keeps the query by reference and copies its state once, at construction, so however many
 * AssignLines calls follow, a single Finish(false) undoes them all; the query has to outlive the
 * session.
 */
#include "designer/dialogs/db/sql_edit_session.h"

#include "objects/db/custom_db.h"

void AssignQueryLines(TqlxCustomQuery &query, const QStringList &lines) {
  TStringList list;
  for (const QString &line : lines)
    list.Add(line);
  query.SetSQL(&list);
}

TqlxSQLEditSession::TqlxSQLEditSession(TqlxCustomQuery &query)
    : query_(query), params_(std::make_unique<TqlxParams>(nullptr)), schema_(query.SQLSchema()) {
  for (int i = 0; i < query.SQL()->Count(); ++i)
    lines_ << query.SQL()->Get(i);
  params_->Assign(query.Params());
}

TqlxSQLEditSession::~TqlxSQLEditSession() = default;

bool TqlxSQLEditSession::AssignLines(const QStringList &lines) {
  AssignQueryLines(query_, lines);
  return query_.Params()->Count() > 0;
}

void TqlxSQLEditSession::Finish(bool ok, const QStringList &lines) {
  if (ok) {
    AssignQueryLines(query_, lines);
    return;
  }
  // Text goes first because the parameters follow it: restored the other way round, the saved
  // parameters could be changed again by the text.
  AssignQueryLines(query_, lines_);
  query_.Params()->Assign(params_.get());
  query_.SetSQLSchema(schema_);
}
