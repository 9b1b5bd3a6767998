// The master-detail dialog's decisions on a table: a working copy of its
// "detail=master;..." links and the field lists without the fields already
// linked, so that each field is linked at most once.
#pragma once

#include <QStringList>

class TqlxCustomTable;
class TqlxDataSet;

class TqlxMasterDetailModel {
public:
  explicit TqlxMasterDetailModel(TqlxCustomTable &table);

  const QStringList &DetailFields() const { return detailFields_; }
  const QStringList &MasterFields() const { return masterFields_; }
  // One "detail=master" entry per link.
  const QStringList &Links() const { return links_; }
  const QString &Working() const { return working_; }

  // Links the two fields; false (nothing changes) when either is empty.
  bool Add(const QString &detailField, const QString &masterField);
  void Clear();
  // OK: the working copy becomes the table's master fields.
  void Apply();

private:
  void Fill();

  TqlxCustomTable &table_;
  TqlxDataSet *master_;
  QString working_;
  QStringList detailFields_, masterFields_, links_;
};
