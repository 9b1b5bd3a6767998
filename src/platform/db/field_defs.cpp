// Field definitions.
#include "platform/db/field_defs.h"

#include "platform/db/db_errors.h"

// Keeps the definitions in order, with an index from name to position beside them. Add and Delete
// change both together and mark the definitions as not updated, so that the next Update calls
// OnUpdate.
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
  positions_.insert(TNameKey(name), int(defs_.size()) - 1);
  updated_ = false;
  return defs_.back();
}

void TFieldDefs::Delete(int index) {
  defs_.erase(defs_.begin() + index);
  // Later definitions move down one place, so their indexed positions are made anew.
  positions_.clear();
  for (std::size_t i = 0; i < defs_.size(); ++i)
    positions_.insert(TNameKey(defs_[i].Name), int(i));
  updated_ = false;
}

int TFieldDefs::IndexOf(const QString &name) const { return positions_.value(TNameKey::Borrowed(name), -1); }

const TFieldDef &TFieldDefs::Find(const QString &name) const {
  int index = IndexOf(name);
  if (index < 0)
    throw EDatabaseError(QString::fromLatin1(SFieldNotFound).arg(name));
  return defs_[index];
}

void TFieldDefs::Update() {
  // updated_ stays as the handler leaves it; since Add clears it, SetUpdated(true) has to follow
  // the last Add.
  if (!updated_ && OnUpdate)
    OnUpdate();
}
