/*
 * Edits a data set's aliases in Rows and writes them back only in Apply. Listing the fields under
 * their own names needs the aliases out of the way, so Reset and Update briefly empty and restore
 * them through PlatformFieldNames.
 */
#include "designer/dialogs/db/field_aliases_model.h"

#include "platform/rtl/string_lists.h"
#include "report/data/db_data_set.h"

namespace {
QStringList AliasLinesOf(const TStrings &strings) {
  QStringList lines;
  for (int i = 0; i < strings.Count(); ++i)
    lines << strings.Get(i);
  return lines;
}
} // namespace

TqlxFieldAliasesModel::TqlxFieldAliasesModel(TqlxCustomDBDataSet &dataSet)
    : DataSetAlias(dataSet.UserName()), dataSet_(dataSet) {
  if (dataSet.FieldAliases()->Count() == 0)
    Reset();
  else
    FillFromLines(AliasLinesOf(*dataSet.FieldAliases()));
}

void TqlxFieldAliasesModel::FillFromLines(const QStringList &lines) {
  Rows.clear();
  for (const QString &line : lines) {
    // Only the first equals sign splits: "-ID=Key" gives field ID, user name Key, unchecked, and
    // "A=b=c" gives the user name "b=c". A line without one gets an empty user name.
    const qsizetype eq = line.indexOf('=');
    const QString field = eq < 0 ? line : line.left(eq);
    const bool hidden = field.startsWith('-');
    Rows.push_back({eq < 0 ? QString() : line.mid(eq + 1), hidden ? field.mid(1) : field, !hidden});
  }
}

QStringList TqlxFieldAliasesModel::PlatformFieldNames() const {
  // This copy is the only record of the aliases while they are cleared, so both the normal path
  // and the catch block put it back.
  TStringList saved;
  saved.Assign(dataSet_.FieldAliases());
  dataSet_.FieldAliases()->Clear();
  TStringList fields;
  try {
    dataSet_.GetFieldList(fields);
  } catch (...) {
    dataSet_.FieldAliases()->Assign(&saved);
    throw;
  }
  dataSet_.FieldAliases()->Assign(&saved);
  return AliasLinesOf(fields);
}

void TqlxFieldAliasesModel::Reset() {
  Rows.clear();
  for (const QString &field : PlatformFieldNames())
    Rows.push_back({field, field, true});
}

void TqlxFieldAliasesModel::Update() {
  // Has to finish before the loop, which searches the restored aliases. The first matching line
  // wins, and case matters.
  const QStringList fields = PlatformFieldNames();
  TStringList *aliases = dataSet_.FieldAliases();
  Rows.clear();
  for (const QString &field : fields) {
    QString userName = field;
    for (int i = 0; i < aliases->Count(); ++i) {
      const QString line = aliases->Get(i);
      if (line.section('=', 0, 0) == field) {
        userName = line.section('=', 1);
        break;
      }
    }
    Rows.push_back({userName, field, true});
  }
}

void TqlxFieldAliasesModel::RenameRow(int row, const QString &userName) {
  TqlxAliasRow &edited = Rows.at(size_t(row));
  edited.UserName = userName.isEmpty() ? edited.FieldName : userName;
}

void TqlxFieldAliasesModel::Apply() {
  // Comes first so that, if the data set raises on the name, its aliases have not been cleared
  // yet.
  dataSet_.SetUserName(DataSetAlias);
  TStringList *aliases = dataSet_.FieldAliases();
  aliases->Clear();
  for (const TqlxAliasRow &row : Rows)
    aliases->Add((row.Checked ? QString() : QStringLiteral("-")) + row.FieldName + '=' + row.UserName);
}
