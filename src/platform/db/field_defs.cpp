// Field definitions.
#include "platform/db/field_defs.h"

#include "platform/db/db_errors.h"
#include "platform/rtl/string_utils.h"

TFieldDef &TFieldDefs::Add(const QString &name, TFieldType dataType, int size, bool required) {
  if (name.isEmpty())
    throw EDatabaseError(QStringLiteral("Field name missing"));
  if (IndexOf(name) >= 0)
    throw EDatabaseError(QStringLiteral("Duplicate field name '%1'").arg(name));
  TFieldDef def;
  def.Name = name;
  def.DataType = dataType;
  def.Size = size;
  def.Required = required;
  defs_.push_back(def);
  updated_ = false;
  return defs_.back();
}

int TFieldDefs::IndexOf(const QString &name) const {
  for (std::size_t i = 0; i < defs_.size(); ++i)
    if (SameText(defs_[i].Name, name))
      return int(i);
  return -1;
}

const TFieldDef &TFieldDefs::Find(const QString &name) const {
  int index = IndexOf(name);
  if (index < 0)
    throw EDatabaseError(QString::fromLatin1(SFieldNotFound).arg(name));
  return defs_[index];
}

void TFieldDefs::Update() {
  if (!updated_ && OnUpdate)
    OnUpdate();
}
