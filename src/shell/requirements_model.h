// The requirements model of a template: the data sets it uses and, per data
// set, the fields it reads with their kind (text or number). Names are unique
// ignoring case; a name keeps the letter case it was first added with, and a
// field keeps the kind it was first added with.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TQXPolje {
public:
  TQXPolje(const QString &name, std::uint8_t kind) : Name(name), Kind(kind) {}
  static constexpr std::uint8_t KindText = 0;
  static constexpr std::uint8_t KindNumber = 1;
  QString Name;
  std::uint8_t Kind;
};

class TQXTablica {
public:
  explicit TQXTablica(const QString &name) : name_(name) {}
  const QString &Name() const { return name_; }
  void SetName(const QString &value) { name_ = value; }
  // The field of that name, else a new one appended with name and kind.
  TQXPolje *AddField(const QString &name, std::uint8_t kind);
  TQXPolje *FindField(const QString &name) const;
  int Count() const { return int(fields_.size()); }
  TQXPolje *Fields(int index) const { return fields_.at(std::size_t(index)).get(); }

private:
  QString name_;
  std::vector<std::unique_ptr<TQXPolje>> fields_;
};

// An entry of the model, owning its table.
class TQXTablicaEx {
public:
  explicit TQXTablicaEx(const QString &name) : fQXTablica(std::make_unique<TQXTablica>(name)) {}
  std::unique_ptr<TQXTablica> fQXTablica;
};

class TQXIzvjestaj {
public:
  // The table of that name, else a new entry appended whose table has the name.
  TQXTablica *AddTable(const QString &name);
  TQXTablica *FindTable(const QString &name) const;
  int Count() const { return int(items_.size()); }
  TQXTablica *Tables(int index) const { return items_.at(std::size_t(index))->fQXTablica.get(); }
  void Clear() { items_.clear(); }

private:
  std::vector<std::unique_ptr<TQXTablicaEx>> items_;
};
