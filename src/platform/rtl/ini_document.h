// The line model behind ini files and the settings file: sections of
// name=value lines that keep comments and untouched lines as they were, and a
// copy of it kept in step with its file on disk.
#pragma once

#include <QString>
#include <QStringList>
#include <QHash>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace qlx::rtl {

// Sections and names compare without regard to case and surrounding blanks
// (names are kept trimmed, as they are read back); the first section and
// the first line of a name win when a file repeats them. Lines are parsed as
// the platform's ini functions read them: surrounding blanks of names and
// values are dropped, ";" starts a comment line.
class IniDocument {
public:
  void Parse(const QString &text);
  // Every line followed by CR LF; lines that were never changed keep their text.
  QString Text() const;
  void Clear() { sections_.clear(); }

  bool HasSection(const QString &section) const;
  // nullptr when the section or the name is missing.
  const QString *Value(const QString &section, const QString &name) const;
  // Changes the first line of that name, or appends one after the section's
  // last value (appending the section when it is missing).
  void SetValue(const QString &section, const QString &name, const QString &value);
  // Removes every line of that name in the section; false when there was none.
  bool DeleteValue(const QString &section, const QString &name);
  // Removes every section of that name with its lines; false when there was none.
  bool EraseSection(const QString &section);

  // Section names in file order, each once.
  QStringList SectionNames() const;
  // The names and values of a section's value lines in order.
  std::vector<std::pair<QString, QString>> Values(const QString &section) const;

private:
  struct Line {
    QString raw; // the text as read; empty once the line was changed or added
    QString name;
    QString value;
    bool isValue = false;
  };
  struct Section {
    QString name;
    QString headerRaw;     // the header line as read; empty for an added section
    bool hasHeader = true; // false for the lines before the first header
    std::vector<Line> lines;
    // The first value line of each case-folded name, built on first lookup so
    // that reading or writing every key of a large section stays linear.
    mutable QHash<QString, size_t> firstLine;
    mutable bool indexed = false;
  };
  Section *FindSection(const QString &section);
  const Section *FindSection(const QString &section) const;
  // The first value line of that name, or nullptr.
  static const Line *FindLine(const Section &section, const QString &name);

  std::vector<Section> sections_;
};

// A document loaded from a file and written back through a temporary file.
// Refresh reloads only when the file changed (size, time or identity) since it
// was last read or written, so several objects on one file see each other's
// writes. A missing file reads as empty.
class IniFileBacking {
public:
  enum class Encoding { SystemCodePage, Utf8 };
  IniFileBacking(QString fileName, Encoding encoding);

  IniDocument &Document() { return document_; }
  const QString &FileName() const { return fileName_; }
  void Reload();
  void Refresh();
  // Raises EIniFileException "Unable to write to <file>" with the reason;
  // the file keeps its former contents then.
  void Save();

private:
  struct Stamp {
    bool exists = false;
    long long size = 0, seconds = 0, nanoseconds = 0;
    ino_t inode = 0;
    bool operator==(const Stamp &) const = default;
  };
  Stamp CurrentStamp() const;

  QString fileName_;
  Encoding encoding_;
  IniDocument document_;
  Stamp stamp_;
};

} // namespace qlx::rtl
