// Walking a chart kit object's published properties for the stream tests:
// every value as "path=value" lines, and changing every value to another one.
#pragma once

#include "platform/rtl/property_metadata.h"

#include <QStringList>

namespace qlx::test {

inline void DumpProperties(TPersistent *object, const QString &prefix, QStringList &lines) {
  for (const TPropInfo *prop : object->ClassInfo()->Properties()) {
    const QString path = prefix + prop->Name();
    if (prop->Kind() == pkObject) {
      if (TPersistent *sub = prop->GetObject(object))
        DumpProperties(sub, path + ".", lines);
    } else if (prop->Kind() != pkReference) {
      lines << path + "=" + prop->GetValue(object).ToString();
    }
  }
}

// Each writable value becomes another of its type; seed varies the change.
inline void ChangeProperties(TPersistent *object, int seed) {
  for (const TPropInfo *prop : object->ClassInfo()->Properties()) {
    if (prop->Kind() == pkObject) {
      if (TPersistent *sub = prop->GetObject(object))
        ChangeProperties(sub, seed + 1);
      continue;
    }
    if (prop->IsReadOnly() || prop->Name() == "Name")
      continue;
    const Variant value = prop->GetValue(object);
    switch (prop->Kind()) {
    case pkInteger: prop->SetValue(object, Variant(value.ToInt() + 3 + seed)); break;
    case pkFloat: prop->SetValue(object, Variant(value.ToDouble() + 1.25 + seed)); break;
    case pkString: prop->SetValue(object, Variant(QString("v%1 %2").arg(seed).arg(prop->Name()))); break;
    case pkBoolean: prop->SetValue(object, Variant(!value.ToBool())); break;
    case pkEnumeration:
      prop->SetOrdValue(object, (prop->GetOrdValue(object) + 1 + seed) % prop->EnumInfo()->Count());
      break;
    default: break;
    }
  }
}

} // namespace qlx::test
