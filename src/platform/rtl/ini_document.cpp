// Ini line model: parsing, case-insensitive lookup, edits that leave the other
// lines untouched, and the file copy refreshed by its stamp.
#include "platform/rtl/ini_document.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_utils.h"

#include <QFile>
#include <sys/stat.h>

namespace qlx::rtl {

namespace {

// stored is trimmed already (as parsed); given is trimmed as the profile functions do.
bool SameName(const QString &stored, const QString &given) {
  return stored.compare(Trim(given), Qt::CaseInsensitive) == 0;
}

// CR, LF and the pair CR LF each end one line, so "a\r\n\r\nb" gives "a", "" and "b".
QStringList SplitLines(const QString &text) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n')
      continue;
    lines << text.mid(start, i - start);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      ++i;
    start = i + 1;
  }
  // Text after the last break is still a line; a break at the very end adds no empty one.
  if (start < text.size())
    lines << text.mid(start);
  return lines;
}

} // namespace

void IniDocument::Parse(const QString &text) {
  sections_.clear();
  // A section without a header takes the lines that stand before the first '['. It is dropped at
  // the end if it stayed empty.
  sections_.push_back(Section{QString(), QString(), false, {}, {}, false});
  for (const QString &raw : SplitLines(text)) {
    const QString line = Trim(raw);
    if (line.startsWith('[')) {
      // Without a closing bracket the rest of the line is the name. Whatever follows the bracket
      // is kept in headerRaw only.
      qsizetype close = line.indexOf(']');
      QString name = Trim(close < 0 ? line.mid(1) : line.mid(1, close - 1));
      sections_.push_back(Section{name, raw, true, {}, {}, false});
      continue;
    }
    Line entry;
    entry.raw = raw;
    // The first '=' splits the line, so "a=b=c" is the name "a" with the value "b=c". Blank lines,
    // ';' lines and lines without '=' stay raw text.
    qsizetype equals = line.indexOf('=');
    if (!line.isEmpty() && !line.startsWith(';') && equals >= 0) {
      entry.isValue = true;
      entry.name = Trim(line.left(equals));
      entry.value = Trim(line.mid(equals + 1));
    }
    sections_.back().lines.push_back(entry);
  }
  if (sections_.front().lines.empty())
    sections_.erase(sections_.begin());
}

QString IniDocument::Text() const {
  QString text;
  for (const Section &section : sections_) {
    // An empty headerRaw or raw marks something added or changed in memory, which is rebuilt from
    // its parts; the rest is written as it was read. Every line ends in CR LF, whatever the source
    // used.
    if (section.hasHeader)
      text += (section.headerRaw.isEmpty() ? '[' + section.name + ']' : section.headerRaw) + "\r\n";
    for (const Line &line : section.lines)
      text += (line.isValue && line.raw.isEmpty() ? line.name + '=' + line.value : line.raw) + "\r\n";
  }
  return text;
}

// The first section of that name wins, and lines before the first header cannot be reached by
// name.
IniDocument::Section *IniDocument::FindSection(const QString &section) {
  for (Section &s : sections_)
    if (s.hasHeader && SameName(s.name, section))
      return &s;
  return nullptr;
}

const IniDocument::Section *IniDocument::FindSection(const QString &section) const {
  return const_cast<IniDocument *>(this)->FindSection(section);
}

bool IniDocument::HasSection(const QString &section) const { return FindSection(section) != nullptr; }

// The name index is built on the first lookup in a section and reused until indexed is reset. Code
// that removes or reorders lines must reset it, since it holds positions in lines.
const IniDocument::Line *IniDocument::FindLine(const Section &section, const QString &name) {
  if (!section.indexed) {
    section.firstLine.clear();
    for (size_t i = 0; i < section.lines.size(); ++i)
      if (const Line &line = section.lines[i]; line.isValue) {
        const QString key = line.name.toCaseFolded();
        // Of duplicate names the first line is the one found, so later ones must not replace it.
        if (!section.firstLine.contains(key))
          section.firstLine.insert(key, i);
      }
    section.indexed = true;
  }
  const auto found = section.firstLine.constFind(Trim(name).toCaseFolded());
  return found == section.firstLine.cend() ? nullptr : &section.lines[*found];
}

// Null means that the section or the name is missing, while an empty value gives a pointer to an
// empty string. The pointer leads into the document, so it must not be kept across edits or a
// reload.
const QString *IniDocument::Value(const QString &section, const QString &name) const {
  const Section *s = FindSection(section);
  const Line *line = s ? FindLine(*s, name) : nullptr;
  return line ? &line->value : nullptr;
}

void IniDocument::SetValue(const QString &section, const QString &name, const QString &value) {
  Section *s = FindSection(section);
  if (!s) {
    sections_.push_back(Section{Trim(section), QString(), true, {}, {}, false});
    s = &sections_.back();
  }
  // This lookup also brings the index up to date, which the insertion further down relies on.
  if (auto *line = const_cast<Line *>(FindLine(*s, name))) {
    // An equal value keeps raw, and with it the line's original spacing. Clearing raw makes Text()
    // rebuild the line.
    if (line->value != value) {
      line->value = value;
      line->raw.clear();
    }
    return;
  }
  // After the section's last non-blank line, so blank separators stay at the
  // end; no value line follows it, so the index of the others holds.
  auto place = s->lines.end();
  while (place != s->lines.begin() && !place[-1].isValue && Trim(place[-1].raw).isEmpty())
    --place;
  Line added;
  added.isValue = true;
  added.name = Trim(name);
  added.value = value;
  // Taken before the insertion, which invalidates place. With lines "a=1", "b=2" and a blank one,
  // the new line goes to position 2 and the blank moves to 3.
  const size_t at = size_t(place - s->lines.begin());
  s->firstLine.insert(added.name.toCaseFolded(), at);
  s->lines.insert(place, added);
}

bool IniDocument::DeleteValue(const QString &section, const QString &name) {
  Section *s = FindSection(section);
  if (!s)
    return false;
  // Every duplicate of the name goes, otherwise the next one would show up as the value. Positions
  // shift, so the index is discarded.
  auto removed = std::erase_if(s->lines, [&](const Line &line) { return line.isValue && SameName(line.name, name); });
  s->indexed = false;
  return removed > 0;
}

bool IniDocument::EraseSection(const QString &section) {
  // Unlike the lookups, this takes all sections of that name, together with their comments and
  // blank lines.
  auto removed =
      std::erase_if(sections_, [&](const Section &s) { return s.hasHeader && SameName(s.name, section); });
  return removed > 0;
}

QStringList IniDocument::SectionNames() const {
  QStringList names;
  // Repeated sections are listed once, in the spelling and at the place of the first.
  for (const Section &s : sections_)
    if (s.hasHeader && !names.contains(s.name, Qt::CaseInsensitive))
      names << s.name;
  return names;
}

// Duplicate names are all returned in file order, although Value() sees only the first of them.
std::vector<std::pair<QString, QString>> IniDocument::Values(const QString &section) const {
  std::vector<std::pair<QString, QString>> values;
  if (const Section *s = FindSection(section))
    for (const Line &line : s->lines)
      if (line.isValue)
        values.emplace_back(line.name, line.value);
  return values;
}

// --- IniFileBacking ---------------------------------------------------------

IniFileBacking::IniFileBacking(QString fileName, Encoding encoding)
    : fileName_(std::move(fileName)), encoding_(encoding) {}

IniFileBacking::Stamp IniFileBacking::CurrentStamp() const {
  struct stat info;
  Stamp stamp;
  // When stat fails for whatever reason, the default stamp is returned.
  if (::stat(QFile::encodeName(fileName_).constData(), &info) != 0)
    return stamp;
  stamp.exists = true;
  stamp.size = info.st_size;
  stamp.seconds = info.st_mtim.tv_sec;
  stamp.nanoseconds = info.st_mtim.tv_nsec;
  // The inode tells a file replaced by another of equal size and time from the one that was read.
  stamp.inode = info.st_ino;
  return stamp;
}

void IniFileBacking::Reload() {
  // Taken before reading: a write that lands during the read leaves an older stamp here, so the
  // next Refresh() loads again.
  Stamp stamp = CurrentStamp();
  if (!stamp.exists) {
    document_.Clear();
  } else {
    AnsiString bytes = ReadFileBytes(fileName_);
    if (encoding_ == Encoding::Utf8) {
      // Searching backwards from position 0 tests the start of the bytes only.
      if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        bytes.erase(0, 3);
      document_.Parse(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
    } else {
      document_.Parse(SystemToWide(bytes));
    }
  }
  // Set last, so an exception on the way keeps the old stamp.
  stamp_ = stamp;
}

// A reload replaces the whole document, so edits must be saved before this is called or they are
// lost when the file has changed.
void IniFileBacking::Refresh() {
  if (!(CurrentStamp() == stamp_))
    Reload();
}

void IniFileBacking::Save() {
  const QString text = document_.Text();
  const QByteArray utf8 = encoding_ == Encoding::Utf8 ? text.toUtf8() : QByteArray();
  const AnsiString bytes = encoding_ == Encoding::Utf8 ? AnsiString(utf8.constData(), size_t(utf8.size()))
                                                       : WideToSystem(text);
  try {
    WriteFileBytesSafely(fileName_, bytes);
  } catch (const Exception &e) {
    throw EIniFileException(QString("Unable to write to %1. %2").arg(fileName_, e.Message()));
  }
  // The new stamp keeps the next Refresh() from reading back what was just written. A failed write
  // leaves the old one.
  stamp_ = CurrentStamp();
}

} // namespace qlx::rtl
