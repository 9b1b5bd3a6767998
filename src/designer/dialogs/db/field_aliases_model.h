// The aliases dialog's decisions on a database data set: its user name and one
// row per field, the user's name for it, the field's own name and whether it
// is shown. Alias lines read "field=alias", a hidden field's "-field=alias".
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TqlxCustomDBDataSet;

struct TqlxAliasRow {
  QString UserName;
  QString FieldName;
  bool Checked = true;
};

class TqlxFieldAliasesModel {
public:
  // Reads the data set's user name and aliases; without aliases, Reset.
  explicit TqlxFieldAliasesModel(TqlxCustomDBDataSet &dataSet);

  QString DataSetAlias;
  std::vector<TqlxAliasRow> Rows;

  // One row per alias line.
  void FillFromLines(const QStringList &lines);
  // Every field of the data set under its own name, shown.
  void Reset();
  // Every field of the data set: one with a line in the data set's aliases
  // keeps that line's name (a hidden line does not match), the others take
  // their own name, all shown.
  void Update();
  // An edited user name left empty takes the field's name back.
  void RenameRow(int row, const QString &userName);
  // OK: the user name (an empty one is refused by the data set) and the aliases.
  void Apply();

private:
  // The data set's own field names: its aliases are emptied while it lists
  // them and put back even when listing raises.
  QStringList PlatformFieldNames() const;

  TqlxCustomDBDataSet &dataSet_;
};
