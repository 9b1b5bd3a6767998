// The printer types a text export can initialise its printer for: each type a
// list of named commands with an "on" and an "off" escape sequence, the
// commands the user ticked, and the selection kept in a template file (the
// type's index, then "True" or "False" per command, CR LF lines).
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

struct TqlxPrinterCommand {
  QString Name;
  QByteArray On;
  QByteArray Off;
  bool Enabled = false;
};

struct TqlxPrinterType {
  QString Name;
  std::vector<TqlxPrinterCommand> Commands;
};

class TqlxPrinterCommandSets {
public:
  static constexpr int MaxTypes = 16;
  static constexpr int MaxCommands = 32;

  // Appends a type and returns its index; -1 when the table is full.
  int AddPrinterType(const QString &name);
  // Appends a command, not enabled, to the type at index; false when there is
  // no such type or its list is full.
  bool AddPrinterCommand(int type, const QString &name, const QByteArray &on, const QByteArray &off);
  // The built-in types NONE, EPSON, HP PCL and CANON/IBM.
  void AddBuiltInTypes();

  int Count() const { return int(types_.size()); }
  const TqlxPrinterType &Type(int index) const { return types_[std::size_t(index)]; }
  int Selected() const { return selected_; }
  // An index outside the table is ignored.
  void Select(int index);
  void SetEnabled(int command, bool enabled);

  // Over the selected type's commands in order: the "on" sequence of each
  // enabled command and the "off" sequence of each other one.
  QByteArray InitBytes() const;

  // Reads a template; a type index that is not a type of the table leaves the
  // selection as it was. Raises EFOpenError when the file cannot be read.
  void LoadSelection(const QString &fileName);
  // Raises the platform's file errors when the file cannot be written.
  void SaveSelection(const QString &fileName) const;

private:
  std::vector<TqlxPrinterType> types_;
  int selected_ = 0;
};
