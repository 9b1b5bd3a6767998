// Ini files: the abstract TCustomIniFile with its typed reads and writes, the
// write-through TIniFile and the in-memory TMemIniFile.
#pragma once

#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

#include <QString>
#include <QStringList>
#include <memory>

class TStream;
class TStrings;

namespace qlx::rtl {
class IniFileBacking;
}

// Sections and keys compare without regard to case. The typed reads return the
// default when the value is missing or does not convert; floats and dates are
// written with the current format settings, booleans as "1" and "0".
class TCustomIniFile : public TObject {
public:
  explicit TCustomIniFile(QString fileName);
  ~TCustomIniFile() override;

  const QString &FileName() const { return fileName_; }

  virtual QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) = 0;
  virtual void WriteString(const QString &section, const QString &ident, const QString &value) = 0;
  // Decimal, "$1F" or "0x1F" text.
  virtual int ReadInteger(const QString &section, const QString &ident, int defaultValue);
  virtual void WriteInteger(const QString &section, const QString &ident, int value);
  // Any integer other than 0 is true.
  virtual bool ReadBool(const QString &section, const QString &ident, bool defaultValue);
  virtual void WriteBool(const QString &section, const QString &ident, bool value);
  virtual double ReadFloat(const QString &section, const QString &ident, double defaultValue);
  virtual void WriteFloat(const QString &section, const QString &ident, double value);
  virtual TDateTime ReadDate(const QString &section, const QString &ident, TDateTime defaultValue);
  virtual void WriteDate(const QString &section, const QString &ident, TDateTime value);
  virtual TDateTime ReadDateTime(const QString &section, const QString &ident, TDateTime defaultValue);
  virtual void WriteDateTime(const QString &section, const QString &ident, TDateTime value);
  virtual TDateTime ReadTime(const QString &section, const QString &ident, TDateTime defaultValue);
  virtual void WriteTime(const QString &section, const QString &ident, TDateTime value);
  // Writes the value's bytes (stored as hexadecimal text) into value at its
  // position and puts the position back there; returns the number of bytes, 0
  // for a missing value. Malformed hexadecimal text raises EConvertError.
  virtual int ReadBinaryStream(const QString &section, const QString &ident, TStream &value);
  // Stores the bytes from value's position to its end; the position is kept.
  virtual void WriteBinaryStream(const QString &section, const QString &ident, TStream &value);

  virtual bool SectionExists(const QString &section);
  virtual bool ValueExists(const QString &section, const QString &ident);
  // These three clear strings first: the key names of a section, the section
  // names, and the section's lines as "name=value".
  virtual void ReadSection(const QString &section, TStrings &strings) = 0;
  virtual void ReadSections(TStrings &strings) = 0;
  virtual void ReadSectionValues(const QString &section, TStrings &strings) = 0;
  virtual void EraseSection(const QString &section) = 0;
  virtual void DeleteKey(const QString &section, const QString &ident) = 0;
  // Writes pending changes to the file (nothing to do for write-through stores).
  virtual void UpdateFile() = 0;

protected:
  // The bytes from value's position to its end; the position is kept.
  static AnsiString RemainingBytes(TStream &value);
  // Writes bytes at value's position and puts the position back; their number.
  static int PutBytes(TStream &value, const AnsiString &bytes);
  // Replaces the lines of strings by lines.
  static void FillStrings(TStrings &strings, const QStringList &lines);

private:
  QString fileName_;
};

// An ini file held as lines: 8-bit text in the system code page, comments and
// untouched lines kept. A write whose section, key or value would break the
// line structure (a line break, "]" in a section, "=" in a key, a key starting
// with "[" or ";") raises EIniFileException and changes nothing.
class TTextIniFile : public TCustomIniFile {
public:
  QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) override;
  void WriteString(const QString &section, const QString &ident, const QString &value) override;
  bool SectionExists(const QString &section) override;
  bool ValueExists(const QString &section, const QString &ident) override;
  void ReadSection(const QString &section, TStrings &strings) override;
  void ReadSections(TStrings &strings) override;
  void ReadSectionValues(const QString &section, TStrings &strings) override;
  void EraseSection(const QString &section) override;
  void DeleteKey(const QString &section, const QString &ident) override;

protected:
  TTextIniFile(QString fileName, bool stripQuotes);
  ~TTextIniFile() override;
  // Brings the lines up to date before a read; stores them after a change.
  virtual void BeforeAccess() = 0;
  virtual void AfterChange() = 0;
  qlx::rtl::IniFileBacking &Backing() { return *backing_; }

private:
  std::unique_ptr<qlx::rtl::IniFileBacking> backing_;
  bool stripQuotes_;
};

// Reads the file at every access (when it changed) and writes it at every
// change, like the system's profile functions; the file name is used as given
// (OpenSettings places bare names in the settings folder). A value in matching
// single or double quotes is read without them. Writing a file that cannot be
// written raises EIniFileException "Unable to write to <file>" with the reason.
class TIniFile : public TTextIniFile {
public:
  explicit TIniFile(const QString &fileName);
  void UpdateFile() override {}

protected:
  void BeforeAccess() override;
  void AfterChange() override;
};

// Loads the file once (a missing file gives an empty one) and writes it only
// on UpdateFile, through a temporary file, so a failed write leaves the old file.
class TMemIniFile : public TTextIniFile {
public:
  explicit TMemIniFile(const QString &fileName);
  void UpdateFile() override;
  void Clear();
  // The in-memory lines: section headers, values and comments.
  void GetStrings(TStrings &list);
  void SetStrings(const TStrings &list);
  // True when the lines changed since they were loaded or last written.
  bool Modified() const { return modified_; }

protected:
  void BeforeAccess() override {}
  void AfterChange() override { modified_ = true; }

private:
  bool modified_ = false;
};
