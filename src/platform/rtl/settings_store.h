// The settings store: "\Software\..." paths stand for the per-user registry,
// kept in one file under the user's configuration folder; any other setting
// names an ini file.
#pragma once

#include "platform/rtl/ini_files.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

// $XDG_CONFIG_HOME/Quillax (the user's configuration folder) unless set.
QString SettingsFolder();
// Points settings elsewhere (tests, portable installs); empty restores the default.
void SetSettingsFolder(const QString &folder);
// The file that holds the per-user registry: SettingsFolder() + "/registry.ini".
QString RegistryFileName();
// The machine-wide registry, shared by every user: /etc/xdg/Quillax unless set
// (tests), its file MachineSettingsFolder() + "/registry.ini". Ordinary users
// may read it; writing it needs the rights on that folder.
QString MachineSettingsFolder();
void SetMachineSettingsFolder(const QString &folder);
QString MachineRegistryFileName();

// The per-user registry key given as FileName ("\Software\Brennick") seen as an
// ini file: a section is the subkey of that name, an ident a value of the
// subkey. Values keep their kind: strings, integers (also booleans), floats
// (also dates and times) and binary data; a read of another kind converts
// where that makes sense (an integer read as text gives its digits, a numeric
// string read as an integer gives the number) and gives the default where it
// does not. Every change is written to the registry file at once; changes that
// other objects or processes made are read back before each access. Key and
// value names compare without regard to case.
class TRegistryIniFile : public TCustomIniFile {
public:
  explicit TRegistryIniFile(const QString &keyPath);
  // The key in another registry file (the machine-wide one).
  TRegistryIniFile(const QString &keyPath, const QString &registryFile);
  ~TRegistryIniFile() override;

  // Replaces every value of the subkey (and its subkeys) by these strings in
  // one write of the file: when the write fails, the file and the key stay as
  // they were and the error is raised.
  void ReplaceSectionStrings(const QString &section, const std::vector<std::pair<QString, QString>> &values);

  QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) override;
  void WriteString(const QString &section, const QString &ident, const QString &value) override;
  int ReadInteger(const QString &section, const QString &ident, int defaultValue) override;
  void WriteInteger(const QString &section, const QString &ident, int value) override;
  double ReadFloat(const QString &section, const QString &ident, double defaultValue) override;
  void WriteFloat(const QString &section, const QString &ident, double value) override;
  TDateTime ReadDate(const QString &section, const QString &ident, TDateTime defaultValue) override;
  void WriteDate(const QString &section, const QString &ident, TDateTime value) override;
  TDateTime ReadDateTime(const QString &section, const QString &ident, TDateTime defaultValue) override;
  void WriteDateTime(const QString &section, const QString &ident, TDateTime value) override;
  TDateTime ReadTime(const QString &section, const QString &ident, TDateTime defaultValue) override;
  void WriteTime(const QString &section, const QString &ident, TDateTime value) override;
  int ReadBinaryStream(const QString &section, const QString &ident, TStream &value) override;
  void WriteBinaryStream(const QString &section, const QString &ident, TStream &value) override;

  // A subkey exists once a value was written under it or under one of its subkeys.
  bool SectionExists(const QString &section) override;
  bool ValueExists(const QString &section, const QString &ident) override;
  // Value names of the subkey.
  void ReadSection(const QString &section, TStrings &strings) override;
  // Names of the key's direct subkeys.
  void ReadSections(TStrings &strings) override;
  // "name=value" with each value as ReadString gives it.
  void ReadSectionValues(const QString &section, TStrings &strings) override;
  // Deletes the subkey with everything below it.
  void EraseSection(const QString &section) override;
  void DeleteKey(const QString &section, const QString &ident) override;
  void UpdateFile() override {}

private:
  struct Stored;
  QString KeyOf(const QString &section) const;
  bool Find(const QString &section, const QString &ident, Stored &stored);
  void Store(const QString &section, const QString &ident, QChar kind, const QString &payload);
  void SaveChanges();
  template <class Parse>
  double ReadNumber(const QString &section, const QString &ident, double defaultValue, Parse parseText);

  std::unique_ptr<qlx::rtl::IniFileBacking> backing_;
};

// The settings object for a report's IniFile setting: a value that starts with
// "\Software\" (case as written) opens that per-user registry key; any other
// value names an ini file (TIniFile), a Windows-style or bare name being placed
// by MapWindowsPath relative to SettingsFolder().
std::unique_ptr<TCustomIniFile> OpenSettings(const QString &iniFileSetting);
