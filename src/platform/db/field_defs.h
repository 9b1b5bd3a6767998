// TFieldDefs: the definitions from which a data set makes its fields (name,
// type, size, precision, flags), available before the data set is opened.
#pragma once

#include "platform/db/field_types.h"
#include "platform/rtl/string_utils.h"

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

struct TFieldDef {
  QString Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;      // characters of strings, bytes of byte fields, scale of BCD
  int Precision = 0; // digits of BCD
  bool Required = false;
  bool ReadOnly = false;
  bool Hidden = false;
};

class TFieldDefs {
public:
  int Count() const { return int(defs_.size()); }
  const TFieldDef &Items(int index) const { return defs_[index]; }
  // A definition to change; its name is looked up by the index made when it
  // was added, so it keeps that name.
  TFieldDef &Items(int index) { return defs_[index]; }
  TFieldDef &Add(const QString &name, TFieldType dataType, int size = 0, bool required = false);
  void Clear() {
    defs_.clear();
    positions_.clear();
  }
  void Delete(int index);
  // Position of the definition of that name (case-insensitive); -1 when none.
  int IndexOf(const QString &name) const;
  // The definition of that name; EDatabaseError "Field 'x' not found" when none.
  const TFieldDef &Find(const QString &name) const;

  // Whether the definitions reflect the data set; Update() refreshes them
  // through the data set when they do not.
  bool Updated() const { return updated_; }
  void SetUpdated(bool value) { updated_ = value; }
  void Update();
  std::function<void()> OnUpdate;

private:
  std::vector<TFieldDef> defs_;
  // Positions by name, so that a packet of many fields is read in linear time.
  QHash<TNameKey, int> positions_;
  bool updated_ = false;
};
