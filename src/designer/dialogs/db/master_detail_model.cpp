/*
 * Keeps the links as one string, working_, and derives the three lists from it in Fill. Any change
 * to working_ therefore needs a Fill after it.
 */
#include "designer/dialogs/db/master_detail_model.h"

#include "objects/db/custom_db.h"
#include "platform/rtl/string_lists.h"

namespace {
QStringList FieldsOf(TqlxDataSet *dataSet) { return dataSet ? dataSet->ListedFieldNames() : QStringList(); }
} // namespace

TqlxMasterDetailModel::TqlxMasterDetailModel(TqlxCustomTable &table)
    : table_(table), master_(table.Master()), working_(table.MasterFields()) {
  Fill();
}

void TqlxMasterDetailModel::Fill() {
  detailFields_ = FieldsOf(&table_);
  masterFields_ = FieldsOf(master_);
  links_ = working_.split(';', Qt::SkipEmptyParts);
  for (const QString &link : links_) {
    // "CustNo=ID" takes CustNo from the detail list and ID from the master list. Fill starts from
    // full lists, so Clear brings both back.
    detailFields_.removeAll(link.section('=', 0, 0));
    masterFields_.removeAll(link.section('=', 1));
  }
}

bool TqlxMasterDetailModel::Add(const QString &detailField, const QString &masterField) {
  if (detailField.isEmpty() || masterField.isEmpty())
    return false;
  // The separator goes only between links, so the first one gets no leading semicolon.
  working_ += (working_.isEmpty() ? QString() : QStringLiteral(";")) + detailField + '=' + masterField;
  Fill();
  return true;
}

void TqlxMasterDetailModel::Clear() {
  working_.clear();
  Fill();
}

void TqlxMasterDetailModel::Apply() { table_.SetMasterFields(working_); }
