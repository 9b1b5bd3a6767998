// An edit of a query's SQL text: the query's text, parameters and schema as
// they were, so that Cancel puts them back after the parameters button changed
// them, and the text assigned on OK.
#pragma once

#include <QStringList>
#include <memory>

class TqlxCustomQuery;
class TqlxParams;

class TqlxSQLEditSession {
public:
  explicit TqlxSQLEditSession(TqlxCustomQuery &query);
  ~TqlxSQLEditSession();

  // The text the editor starts with.
  QStringList Lines() const { return lines_; }
  // Gives the query the text (its parameters follow it); whether it then has parameters.
  bool AssignLines(const QStringList &lines);
  // OK assigns the lines; otherwise the query gets its text, parameters and schema back.
  void Finish(bool ok, const QStringList &lines);

private:
  TqlxCustomQuery &query_;
  QStringList lines_;
  std::unique_ptr<TqlxParams> params_;
  QString schema_;
};

// Sets the query's SQL text to lines.
void AssignQueryLines(TqlxCustomQuery &query, const QStringList &lines);
