// The parameters dialog's decisions: one row per query parameter with its
// name, the name of its data type and its value expression; OK writes the
// types and expressions back.
#pragma once

#include <QStringList>
#include <vector>

class TqlxParams;

struct TqlxParamRow {
  QString Name;
  QString TypeName;
  QString Expression;
};

class TqlxQueryParamsModel {
public:
  explicit TqlxQueryParamsModel(TqlxParams &params);

  // The names of the field types a parameter may take, "Unknown" first.
  static const QStringList &TypeNames();

  std::vector<TqlxParamRow> Rows;

  // OK: each row's type (kept when its text names no type) and expression.
  void Apply();

private:
  TqlxParams &params_;
};
