/*
 * Copies parameters into rows and back, matching them by position, so Rows must keep the order of
 * the parameters.
 */
#include "designer/dialogs/db/query_params_model.h"

#include "objects/db/custom_db.h"
#include "platform/db/field_types.h"

const QStringList &TqlxQueryParamsModel::TypeNames() {
  // The classic types, up to the interval of the server databases.
  static const QStringList names = [] {
    QStringList list;
    // A name's position doubles as its TFieldType value, so the list must not be sorted or
    // filtered. The first two characters, the "ft" prefix, are cut off.
    for (int type = ftUnknown; type <= ftOraInterval; ++type)
      list << FieldTypeName(TFieldType(type)).mid(2);
    return list;
  }();
  return names;
}

TqlxQueryParamsModel::TqlxQueryParamsModel(TqlxParams &params) : params_(params) {
  for (int i = 0; i < params.Count(); ++i) {
    const TqlxParamItem *item = params.Items(i);
    // A type beyond the list shows as empty text, which Apply does not find and so leaves
    // unchanged.
    Rows.push_back({item->Name(), TypeNames().value(int(item->DataType())), item->Expression()});
  }
}

void TqlxQueryParamsModel::Apply() {
  for (int i = 0; i < params_.Count() && i < int(Rows.size()); ++i) {
    TqlxParamItem *item = params_.Items(i);
    if (const int type = TypeNames().indexOf(Rows[size_t(i)].TypeName); type >= 0)
      item->SetDataType(TFieldType(type));
    item->SetExpression(Rows[size_t(i)].Expression);
  }
}
