// The per-user registry emulated in one ini-style file, and the choice between
// it and an ini file by the settings value.
//
// File layout: one section per key, named by its full path
// ("[\Software\Brennick\Form4.TqlxDesignerForm]"); each value is
// "name=kind:payload" with the kinds s (string), i (integer), f (float,
// round-trip decimal with ".") and b (binary, hexadecimal). "%", control
// characters, blanks at either end and the characters that would break a
// line's meaning are written as "%XX". The file is UTF-8.
#include "platform/rtl/settings_store.h"

#include "platform/rtl/conversions.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/hex_bytes.h"
#include "platform/rtl/ini_document.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"
#include "platform/rtl/windows_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using qlx::rtl::IniFileBacking;

namespace {

// These letters are part of the file format. Find accepts just the letters it lists as "sifb", so
// a kind added or changed here must be changed there too, or its values come back as plain text
// with the tag still in front.
constexpr char kString = 's';
constexpr char kInteger = 'i';
constexpr char kFloat = 'f';
constexpr char kBinary = 'b';

// A static inside a function is built on first use, so the folder can be set even from another
// file's static initializer. Empty means not overridden.
QString &SettingsFolderOverride() {
  static QString folder;
  return folder;
}

QString &MachineFolderOverride() {
  static QString folder;
  return folder;
}

// special: characters escaped wherever they stand (all of them below U+0100).
QString Escape(const QString &text, QStringView special) {
  // "%" is itself escaped, which makes Unescape an exact inverse: the text "%3D" is stored as
  // "%253D" and comes back as "%3D", not as "=".
  QString result;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // Only the first and last character count as edges, so " a b " becomes "%20a b%20" and the
    // inner blank stays readable.
    const bool edgeBlank = c == ' ' && (i == 0 || i == text.size() - 1);
    if (c == '%' || c < QChar(' ') || edgeBlank || special.contains(c))
      result += '%' + QString::number(c.unicode(), 16).rightJustified(2, '0').toUpper();
    else
      result += c;
  }
  return result;
}

// "%XX" back to its character; a "%" not followed by two digits stays as it is.
QString Unescape(const QString &text) {
  QString result;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Both digits must lie within the text. In "50%4" the "%" has one character after it, so it is
    // kept as it is; "%41" gives "A".
    const int high = text[i] == '%' && i + 2 < text.size() ? HexDigitValue(text[i + 1].unicode()) : -1;
    const int low = high >= 0 ? HexDigitValue(text[i + 2].unicode()) : -1;
    if (low >= 0) {
      result += QChar(high * 16 + low);
      i += 2;
    } else {
      result += text[i];
    }
  }
  return result;
}

// A "]" inside a key would end the section header early, and a "=" inside a name would move the
// point where the line is split.
QString EscapedKey(const QString &key) { return Escape(key, u"[]"); }
QString EscapedName(const QString &name) { return Escape(name, u"=[];"); }

// The added backslash keeps siblings apart: "\Software\App2" is not below "\Software\App", while
// "\Software\App\Form" is.
bool IsKeyOrBelow(const QString &candidate, const QString &key) {
  return candidate.compare(key, Qt::CaseInsensitive) == 0 ||
         candidate.startsWith(key + '\\', Qt::CaseInsensitive);
}

// Seventeen significant digits are enough to get the same double back, and QString::number writes
// "." in every locale. 0.1 is stored as 0.10000000000000001.
QString RoundTripText(double value) { return QString::number(value, 'g', 17); }

} // namespace

QString SettingsFolder() {
  if (!SettingsFolderOverride().isEmpty())
    return SettingsFolderOverride();
  // The generic location carries no application name, so programs that use this store share one
  // folder and one registry.
  QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (config.isEmpty())
    config = QDir::homePath() + "/.config";
  return config + "/Quillax";
}

void SetSettingsFolder(const QString &folder) { SettingsFolderOverride() = folder; }

QString RegistryFileName() { return SettingsFolder() + "/registry.ini"; }

QString MachineSettingsFolder() {
  return MachineFolderOverride().isEmpty() ? QStringLiteral("/etc/xdg/Quillax") : MachineFolderOverride();
}

void SetMachineSettingsFolder(const QString &folder) { MachineFolderOverride() = folder; }

QString MachineRegistryFileName() { return MachineSettingsFolder() + "/registry.ini"; }

// --- TRegistryIniFile -------------------------------------------------------

struct TRegistryIniFile::Stored {
  char kind = kString;
  QString payload; // strings unescaped; other kinds as stored
};

// The base class's FileName() holds the key path here, not a file on disk; the disk file is
// backing_->FileName(). That path is worked out at construction, so a later SetSettingsFolder does
// not move an existing object.
TRegistryIniFile::TRegistryIniFile(const QString &keyPath)
    : TCustomIniFile(keyPath),
      backing_(std::make_unique<IniFileBacking>(RegistryFileName(), IniFileBacking::Encoding::Utf8)) {}

TRegistryIniFile::TRegistryIniFile(const QString &keyPath, const QString &registryFile)
    : TCustomIniFile(keyPath), backing_(std::make_unique<IniFileBacking>(registryFile, IniFileBacking::Encoding::Utf8)) {}

TRegistryIniFile::~TRegistryIniFile() = default;

// Brings the key and the section to one spelling, since sections are found by their full path.
// "Software\App\" with section "\Form\" gives "\Software\App\Form"; an empty section gives the key
// itself. Backslashes inside the section stay, so "A\B" reaches a nested subkey. The result is
// unescaped and needs EscapedKey before a lookup.
QString TRegistryIniFile::KeyOf(const QString &section) const {
  QString key = FileName();
  while (key.endsWith('\\'))
    key.chop(1);
  if (!key.startsWith('\\'))
    key.prepend('\\');
  QString sub = section;
  while (sub.startsWith('\\'))
    sub.remove(0, 1);
  while (sub.endsWith('\\'))
    sub.chop(1);
  return sub.isEmpty() ? key : key + '\\' + sub;
}

// On false, stored is left untouched, and its default kind is kString, so callers must test the
// result before they look at the kind.
bool TRegistryIniFile::Find(const QString &section, const QString &ident, Stored &stored) {
  backing_->Refresh();
  const QString *raw = backing_->Document().Value(EscapedKey(KeyOf(section)), EscapedName(ident));
  if (!raw)
    return false;
  const QString text = *raw;
  // Two characters are enough: "s:" is an empty string value. Text without a known tag, such as a
  // hand-written "name=hello", is taken whole as a string.
  const bool tagged = text.size() >= 2 && text[1] == ':' && QStringLiteral("sifb").contains(text[0]);
  stored.kind = tagged ? char(text[0].unicode()) : kString;
  stored.payload = tagged ? text.mid(2) : text;
  if (stored.kind == kString)
    stored.payload = Unescape(stored.payload);
  return true;
}

void TRegistryIniFile::Store(const QString &section, const QString &ident, QChar kind, const QString &payload) {
  // Loads what others have written before the change is made, so that the save does not start from
  // outdated lines.
  backing_->Refresh();
  // Only strings can hold line breaks or edge blanks; numbers and hexadecimal digits go in as they
  // are. A line break becomes "%0A", which keeps the value on one line.
  const QString text = QString(kind) + ':' + (kind == kString ? Escape(payload, u"") : payload);
  backing_->Document().SetValue(EscapedKey(KeyOf(section)), EscapedName(ident), text);
  SaveChanges();
}

void TRegistryIniFile::SaveChanges() {
  try {
    // The folder may not exist before the first write. It is taken from the backing's own file
    // name, so this also serves an object opened on another registry file.
    QDir().mkpath(QFileInfo(backing_->FileName()).absolutePath());
    backing_->Save();
  } catch (...) {
    // The file is as it was; so must the lines be.
    backing_->Reload();
    throw;
  }
}

QString TRegistryIniFile::ReadString(const QString &section, const QString &ident, const QString &defaultValue) {
  Stored stored;
  if (!Find(section, ident, stored))
    return defaultValue;
  // The stored text has up to 17 digits, so it goes through FloatToStr rather than being shown
  // raw. The other kinds give their payload, which for binary data is the hexadecimal text.
  if (stored.kind == kFloat)
    return FloatToStr(stored.payload.toDouble());
  return stored.payload;
}

void TRegistryIniFile::WriteString(const QString &section, const QString &ident, const QString &value) {
  Store(section, ident, kString, value);
}

int TRegistryIniFile::ReadInteger(const QString &section, const QString &ident, int defaultValue) {
  Stored stored;
  if (!Find(section, ident, stored))
    return defaultValue;
  // A float is not rounded: "f:2" gives the default, while "s:2" and "i:2" both give 2.
  if (stored.kind == kString || stored.kind == kInteger)
    return StrToIntDef(stored.payload, defaultValue);
  return defaultValue;
}

void TRegistryIniFile::WriteInteger(const QString &section, const QString &ident, int value) {
  // A value kept as text stays text, as the system's registry store does.
  Stored stored;
  // Find's result has to be tested first, because a missing value leaves the kind at kString and
  // would otherwise be created as text. Writing 8 over "s:7" gives "s:8"; over "f:1.5", or where
  // nothing was stored, it gives "i:8".
  const bool asText = Find(section, ident, stored) && stored.kind == kString;
  Store(section, ident, asText ? kString : kInteger, QString::number(value));
}

// Numbers are stored as such; a string is parsed by parseText, the default
// standing in when it does not convert.
template <class Parse>
double TRegistryIniFile::ReadNumber(const QString &section, const QString &ident, double defaultValue,
                                    Parse parseText) {
  Stored stored;
  if (!Find(section, ident, stored))
    return defaultValue;
  if (stored.kind == kFloat || stored.kind == kInteger) {
    bool ok = false;
    double value = stored.payload.toDouble(&ok);
    return ok ? value : defaultValue;
  }
  if (stored.kind == kString) {
    // Only a failed conversion leads to the default; any other exception passes on to the caller.
    try {
      return parseText(stored.payload);
    } catch (const EConvertError &) {
    }
  }
  return defaultValue;
}

double TRegistryIniFile::ReadFloat(const QString &section, const QString &ident, double defaultValue) {
  return ReadNumber(section, ident, defaultValue, [](const QString &t) { return StrToFloat(t); });
}

void TRegistryIniFile::WriteFloat(const QString &section, const QString &ident, double value) {
  Store(section, ident, kFloat, RoundTripText(value));
}

// A stored number is returned whole: 45000.5 written by WriteDateTime gives 45000.5 here, with its
// time part still in it.
TDateTime TRegistryIniFile::ReadDate(const QString &section, const QString &ident, TDateTime defaultValue) {
  return ReadNumber(section, ident, defaultValue, [](const QString &t) { return StrToDate(t); });
}

void TRegistryIniFile::WriteDate(const QString &section, const QString &ident, TDateTime value) {
  WriteFloat(section, ident, value);
}

TDateTime TRegistryIniFile::ReadDateTime(const QString &section, const QString &ident, TDateTime defaultValue) {
  return ReadNumber(section, ident, defaultValue, [](const QString &t) { return StrToDateTime(t); });
}

void TRegistryIniFile::WriteDateTime(const QString &section, const QString &ident, TDateTime value) {
  WriteFloat(section, ident, value);
}

TDateTime TRegistryIniFile::ReadTime(const QString &section, const QString &ident, TDateTime defaultValue) {
  return ReadNumber(section, ident, defaultValue, [](const QString &t) { return StrToTime(t); });
}

void TRegistryIniFile::WriteTime(const QString &section, const QString &ident, TDateTime value) {
  WriteFloat(section, ident, value);
}

int TRegistryIniFile::ReadBinaryStream(const QString &section, const QString &ident, TStream &value) {
  Stored stored;
  // A string is accepted too and its text read as hexadecimal digits. Integers and floats count as
  // no data.
  if (!Find(section, ident, stored) || (stored.kind != kBinary && stored.kind != kString))
    return 0;
  return PutBytes(value, HexToBytes(stored.payload.toLatin1().toStdString()));
}

void TRegistryIniFile::WriteBinaryStream(const QString &section, const QString &ident, TStream &value) {
  Store(section, ident, kBinary, QString::fromLatin1(BytesToHex(RemainingBytes(value))));
}

bool TRegistryIniFile::SectionExists(const QString &section) {
  backing_->Refresh();
  const QString key = KeyOf(section);
  // All names are scanned because a key may have no section of its own: "[\Software\App\Form]"
  // alone makes "\Software\App" exist.
  for (const QString &name : backing_->Document().SectionNames())
    if (IsKeyOrBelow(Unescape(name), key))
      return true;
  return false;
}

bool TRegistryIniFile::ValueExists(const QString &section, const QString &ident) {
  Stored stored;
  return Find(section, ident, stored);
}

void TRegistryIniFile::ReadSection(const QString &section, TStrings &strings) {
  backing_->Refresh();
  QStringList names;
  for (const auto &[name, value] : backing_->Document().Values(EscapedKey(KeyOf(section))))
    names << Unescape(name);
  FillStrings(strings, names);
}

void TRegistryIniFile::ReadSections(TStrings &strings) {
  backing_->Refresh();
  const QString prefix = KeyOf(QString()) + '\\';
  QStringList children;
  for (const QString &escaped : backing_->Document().SectionNames()) {
    const QString name = Unescape(escaped);
    if (!name.startsWith(prefix, Qt::CaseInsensitive))
      continue;
    // Only the first step below the key is kept. For key "\Software\App", the section
    // "\Software\App\Form\Grid" gives "Form", even if Form has no section itself. Names differing
    // only in case are listed once, in the spelling met first.
    const QString child = name.mid(prefix.size()).section('\\', 0, 0);
    if (!child.isEmpty() && !children.contains(child, Qt::CaseInsensitive))
      children << child;
  }
  FillStrings(strings, children);
}

void TRegistryIniFile::ReadSectionValues(const QString &section, TStrings &strings) {
  TStringList names;
  ReadSection(section, names);
  QStringList lines;
  // Each ReadString refreshes again, so a value that another process deletes in the meantime
  // appears as "name=".
  for (int i = 0; i < names.Count(); ++i)
    lines << names.Strings(i) + '=' + ReadString(section, names.Strings(i), QString());
  FillStrings(strings, lines);
}

void TRegistryIniFile::EraseSection(const QString &section) {
  backing_->Refresh();
  const QString key = KeyOf(section);
  bool erased = false;
  // The document is given the name in its escaped form, while the comparison needs the plain one.
  // The erase call stands before "|| erased" because short-circuiting would otherwise skip every
  // match after the first.
  for (const QString &name : backing_->Document().SectionNames())
    if (IsKeyOrBelow(Unescape(name), key))
      erased = backing_->Document().EraseSection(name) || erased;
  if (erased)
    SaveChanges();
}

// Changes the document in memory and saves once, instead of calling Store, which would write the
// file for every value. If that save fails, SaveChanges reloads the old lines. Every value becomes
// a string, whatever kind it had before; an empty list just removes the key and its subkeys.
void TRegistryIniFile::ReplaceSectionStrings(const QString &section,
                                             const std::vector<std::pair<QString, QString>> &values) {
  backing_->Refresh();
  const QString key = KeyOf(section);
  for (const QString &name : backing_->Document().SectionNames())
    if (IsKeyOrBelow(Unescape(name), key))
      backing_->Document().EraseSection(name);
  for (const auto &[ident, value] : values)
    backing_->Document().SetValue(EscapedKey(key), EscapedName(ident), QString(kString) + ':' + Escape(value, u""));
  SaveChanges();
}

// Removes a single value, not a subkey; the file is written only if the value was there.
void TRegistryIniFile::DeleteKey(const QString &section, const QString &ident) {
  backing_->Refresh();
  if (backing_->Document().DeleteValue(EscapedKey(KeyOf(section)), EscapedName(ident)))
    SaveChanges();
}

// --- choice of store --------------------------------------------------------

std::unique_ptr<TCustomIniFile> OpenSettings(const QString &iniFileSetting) {
  if (iniFileSetting.startsWith(QLatin1String("\\Software\\")))
    return std::make_unique<TRegistryIniFile>(iniFileSetting);
  const QString fileName = MapWindowsPath(iniFileSetting, SettingsFolder());
  // The folder is created only for a file placed directly in it, not for one in a subfolder or
  // elsewhere. absoluteFilePath gives the settings folder itself, where absolutePath would give
  // its parent.
  if (!fileName.isEmpty() && QFileInfo(fileName).absolutePath() == QFileInfo(SettingsFolder()).absoluteFilePath())
    QDir().mkpath(SettingsFolder());
  return std::make_unique<TIniFile>(fileName);
}
