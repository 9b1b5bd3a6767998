// Ini files: typed reads and writes over strings, and the two line-based stores
// (write-through and in-memory) over the shared ini line model.
#include "platform/rtl/ini_files.h"

#include "platform/rtl/conversions.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/hex_bytes.h"
#include "platform/rtl/ini_document.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"

using qlx::rtl::IniFileBacking;

namespace {

// Reads a text-stored value with a parser that raises EConvertError; the
// default stands in for a missing or malformed value.
template <class Parse>
double ReadConverted(TCustomIniFile &ini, const QString &section, const QString &ident, double defaultValue,
                     Parse parse) {
  // An absent key comes back as the empty text passed here, so a missing and an empty value both
  // end in defaultValue without reaching the parser.
  const QString text = ini.ReadString(section, ident, QString());
  if (text.isEmpty())
    return defaultValue;
  // Only EConvertError counts as a malformed value; anything else the parser raises goes on to the
  // caller. ReadString stays outside the try, so its own errors are not mistaken for a bad value.
  try {
    return parse(text);
  } catch (const EConvertError &) {
    return defaultValue;
  }
}

// A lone CR or LF counts as much as the pair.
bool HasLineBreak(const QString &text) { return text.contains('\r') || text.contains('\n'); }

// Refuses text that could not be read back as the same line: key "a=b" with value "c" cannot be
// told from key "a" with value "b=c". The key is trimmed for the "[" and ";" tests because names
// are kept trimmed, so "  ;x" would turn into a comment line. The first failing test picks the
// message.
void CheckWritable(const QString &fileName, const QString &section, const QString &ident, const QString &value) {
  QString problem;
  if (HasLineBreak(section) || section.contains(']'))
    problem = "the section name holds a line break or \"]\"";
  else if (HasLineBreak(ident) || ident.contains('=') || ident.trimmed().startsWith('[') ||
           ident.trimmed().startsWith(';'))
    problem = "the key name holds a line break or \"=\", or starts with \"[\" or \";\"";
  else if (HasLineBreak(value))
    problem = "the value holds a line break";
  // The four texts go into one arg call, which replaces all markers in a single pass, so a "%1"
  // inside a key or file name is not expanded.
  if (!problem.isEmpty())
    throw EIniFileException(
        QString("Cannot write [%1] %2 to %3: %4").arg(section, ident, fileName, problem));
}

// Drops one outer pair only: 'abc' gives abc, while 'abc without its closing quote stays as it is.
// The size test keeps a lone quote character from matching itself as both ends.
QString WithoutQuotes(const QString &value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.mid(1, value.size() - 2);
  return value;
}

} // namespace

// --- TCustomIniFile ---------------------------------------------------------

TCustomIniFile::TCustomIniFile(QString fileName) : fileName_(std::move(fileName)) {}

TCustomIniFile::~TCustomIniFile() = default;

int TCustomIniFile::ReadInteger(const QString &section, const QString &ident, int defaultValue) {
  return StrToIntDef(ReadString(section, ident, QString()), defaultValue);
}

void TCustomIniFile::WriteInteger(const QString &section, const QString &ident, int value) {
  WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const QString &section, const QString &ident, bool defaultValue) {
  // The default travels as 1 or 0, so text that is no integer, such as "yes", falls back to it,
  // while a stored "2" reads as true.
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const QString &section, const QString &ident, bool value) {
  WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TCustomIniFile::ReadFloat(const QString &section, const QString &ident, double defaultValue) {
  return ReadConverted(*this, section, ident, defaultValue, [](const QString &t) { return StrToFloat(t); });
}

void TCustomIniFile::WriteFloat(const QString &section, const QString &ident, double value) {
  // The text depends on the format settings at the time of writing; if they differ at reading, it
  // may not parse and ReadFloat then answers its default.
  WriteString(section, ident, FloatToStr(value));
}

TDateTime TCustomIniFile::ReadDate(const QString &section, const QString &ident, TDateTime defaultValue) {
  return ReadConverted(*this, section, ident, defaultValue, [](const QString &t) { return StrToDate(t); });
}

void TCustomIniFile::WriteDate(const QString &section, const QString &ident, TDateTime value) {
  WriteString(section, ident, DateToStr(value));
}

TDateTime TCustomIniFile::ReadDateTime(const QString &section, const QString &ident, TDateTime defaultValue) {
  return ReadConverted(*this, section, ident, defaultValue, [](const QString &t) { return StrToDateTime(t); });
}

void TCustomIniFile::WriteDateTime(const QString &section, const QString &ident, TDateTime value) {
  WriteString(section, ident, DateTimeToStr(value));
}

TDateTime TCustomIniFile::ReadTime(const QString &section, const QString &ident, TDateTime defaultValue) {
  return ReadConverted(*this, section, ident, defaultValue, [](const QString &t) { return StrToTime(t); });
}

void TCustomIniFile::WriteTime(const QString &section, const QString &ident, TDateTime value) {
  WriteString(section, ident, TimeToStr(value));
}

int TCustomIniFile::ReadBinaryStream(const QString &section, const QString &ident, TStream &value) {
  const QString text = ReadString(section, ident, QString());
  if (text.isEmpty())
    return 0;
  // HexToBytes finishes before PutBytes is entered, so malformed text raises while the stream is
  // still untouched. "0AFF" would store 2 bytes.
  return PutBytes(value, HexToBytes(text.toLatin1().toStdString()));
}

void TCustomIniFile::WriteBinaryStream(const QString &section, const QString &ident, TStream &value) {
  WriteString(section, ident, QString::fromLatin1(BytesToHex(RemainingBytes(value))));
}

AnsiString TCustomIniFile::RemainingBytes(TStream &value) {
  // Reading moves the position, so it is put back afterwards; storing the same stream twice then
  // gives the same bytes.
  const Int64 position = value.Position();
  AnsiString bytes = value.ReadRemaining();
  value.SetPosition(position);
  return bytes;
}

int TCustomIniFile::PutBytes(TStream &value, const AnsiString &bytes) {
  // The stream ends up at the start of the new bytes, so the caller can read them without seeking.
  const Int64 position = value.Position();
  value.WriteString(bytes);
  value.SetPosition(position);
  return int(bytes.size());
}

void TCustomIniFile::FillStrings(TStrings &strings, const QStringList &lines) {
  // The update bracket lets the list treat the clearing and all additions as one change.
  strings.BeginUpdate();
  strings.Clear();
  for (const QString &line : lines)
    strings.Add(line);
  strings.EndUpdate();
}

bool TCustomIniFile::SectionExists(const QString &section) {
  TStringList keys;
  // Here a section exists only if it has at least one key; TTextIniFile overrides this and asks
  // its document for the section itself.
  ReadSection(section, keys);
  return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const QString &section, const QString &ident) {
  TStringList keys;
  ReadSection(section, keys);
  return keys.IndexOf(ident) >= 0;
}

// --- TTextIniFile -----------------------------------------------------------

TTextIniFile::TTextIniFile(QString fileName, bool stripQuotes)
    : TCustomIniFile(fileName),
      backing_(std::make_unique<IniFileBacking>(fileName, IniFileBacking::Encoding::SystemCodePage)),
      stripQuotes_(stripQuotes) {}

// Defined here because the header only forward-declares IniFileBacking, and unique_ptr needs the
// complete type to delete it.
TTextIniFile::~TTextIniFile() = default;

QString TTextIniFile::ReadString(const QString &section, const QString &ident, const QString &defaultValue) {
  // Must come before the lookup: a refresh may rebuild the document, which would leave an earlier
  // pointer into it dangling.
  BeforeAccess();
  const QString *value = backing_->Document().Value(section, ident);
  if (!value)
    return defaultValue;
  // TIniFile strips quotes and TMemIniFile does not, so the same line can read differently through
  // the two classes.
  return stripQuotes_ ? WithoutQuotes(*value) : *value;
}

void TTextIniFile::WriteString(const QString &section, const QString &ident, const QString &value) {
  // Checked before anything is loaded or changed, so a refused write leaves both the lines and the
  // file alone.
  CheckWritable(FileName(), section, ident, value);
  // The whole document is written back, so TIniFile has to pick up what others wrote to the file
  // first or the save would undo it.
  BeforeAccess();
  backing_->Document().SetValue(section, ident, value);
  AfterChange();
}

bool TTextIniFile::SectionExists(const QString &section) {
  BeforeAccess();
  return backing_->Document().HasSection(section);
}

bool TTextIniFile::ValueExists(const QString &section, const QString &ident) {
  BeforeAccess();
  return backing_->Document().Value(section, ident) != nullptr;
}

void TTextIniFile::ReadSection(const QString &section, TStrings &strings) {
  BeforeAccess();
  QStringList names;
  for (const auto &[name, value] : backing_->Document().Values(section))
    names << name;
  FillStrings(strings, names);
}

void TTextIniFile::ReadSections(TStrings &strings) {
  BeforeAccess();
  FillStrings(strings, backing_->Document().SectionNames());
}

void TTextIniFile::ReadSectionValues(const QString &section, TStrings &strings) {
  BeforeAccess();
  QStringList lines;
  // Values are taken as the document holds them: a line A="x" is listed with its quotes even where
  // ReadString would answer x.
  for (const auto &[name, value] : backing_->Document().Values(section))
    lines << name + '=' + value;
  FillStrings(strings, lines);
}

void TTextIniFile::EraseSection(const QString &section) {
  BeforeAccess();
  // When nothing matched, AfterChange is skipped, so no file is written and no modified flag is
  // set.
  if (backing_->Document().EraseSection(section))
    AfterChange();
}

void TTextIniFile::DeleteKey(const QString &section, const QString &ident) {
  BeforeAccess();
  if (backing_->Document().DeleteValue(section, ident))
    AfterChange();
}

// --- TIniFile ---------------------------------------------------------------

TIniFile::TIniFile(const QString &fileName) : TTextIniFile(fileName, true) {}

void TIniFile::BeforeAccess() { Backing().Refresh(); }

// Without the reload a failed change would stay in memory: Refresh would find the file unchanged
// and keep it, and the next successful write would store it after all.
void TIniFile::AfterChange() {
  try {
    Backing().Save();
  } catch (...) {
    // The file is as it was; so must the lines be.
    Backing().Reload();
    throw;
  }
}

// --- TMemIniFile ------------------------------------------------------------

TMemIniFile::TMemIniFile(const QString &fileName) : TTextIniFile(fileName, false) { Backing().Reload(); }

void TMemIniFile::UpdateFile() {
  // Save comes first: if it raises, modified_ stays as it was and the changes can be written again
  // later. The flag is not consulted, so an unmodified document is written too.
  Backing().Save();
  modified_ = false;
}

void TMemIniFile::Clear() {
  // Only the lines in memory go; the file keeps its contents until UpdateFile.
  Backing().Document().Clear();
  modified_ = true;
}

void TMemIniFile::GetStrings(TStrings &list) { list.SetText(Backing().Document().Text()); }

void TMemIniFile::SetStrings(const TStrings &list) {
  // The text goes through the parser, not WriteString, so headers and comments are accepted. The
  // flag is set even if the text equals the old one.
  Backing().Document().Parse(list.Text());
  modified_ = true;
}
