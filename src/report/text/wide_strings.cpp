// TqlxWideStrings: line list, text splitting, UTF-16LE files and the template stream lines.
#include "report/text/wide_strings.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"
#include "report/text/wide_strings_stream.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr char16_t kLineSeparator = 0x2028;

QString DecodeUtf16Le(const AnsiString &bytes, size_t offset) {
  const size_t units = (bytes.size() - offset) / 2;
  QString text(qsizetype(units), Qt::Uninitialized);
  QChar *out = text.data();
  for (size_t i = 0; i < units; ++i) {
    const auto lo = static_cast<unsigned char>(bytes[offset + 2 * i]);
    const auto hi = static_cast<unsigned char>(bytes[offset + 2 * i + 1]);
    out[i] = QChar(char16_t(lo | (hi << 8)));
  }
  return text;
}

AnsiString EncodeUtf16Le(const QString &text) {
  AnsiString bytes(size_t(text.size()) * 2, '\0');
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    bytes[size_t(i) * 2] = char(unit & 0xFF);
    bytes[size_t(i) * 2 + 1] = char(unit >> 8);
  }
  return bytes;
}

// Where the line at p ends: at a line break or the NUL that ends a text. NUL, CR
// and LF all lie at or below CR, so most characters take one comparison.
const char16_t *LineEnd(const char16_t *p, const char16_t *end) {
  // Eight units at a time (the compiler's vectors: SSE2 on x86-64).
  static_assert(std::endian::native == std::endian::little, "lanes are read with the first unit lowest");
  using Units = std::uint16_t __attribute__((vector_size(16)));
  while (end - p >= 8) {
    Units units;
    std::memcpy(&units, p, sizeof units);
    const auto stops = (units == 0) | (units == '\r') | (units == '\n') | (units == kLineSeparator);
    std::uint64_t halves[2];
    std::memcpy(halves, &stops, sizeof halves);
    if (halves[0] | halves[1])
      return p + (halves[0] ? std::countr_zero(halves[0]) : 64 + std::countr_zero(halves[1])) / 16;
    p += 8;
  }
  while (p != end && (*p <= '\r' ? *p != 0 && *p != '\r' && *p != '\n' : *p != kLineSeparator))
    ++p;
  return p;
}
size_t SeparatorLength(const char16_t *p, const char16_t *end) { return p != end && *p == kLineSeparator ? 1 : 0; }

// The same in UTF-8 bytes: the separator's three bytes start with a lead byte no
// other sequence can swallow, so splitting the bytes splits as the decoded text would.
size_t SeparatorLength(const char *p, const char *end) {
  return end - p >= 3 && p[0] == '\xE2' && p[1] == '\x80' && p[2] == '\xA8' ? 3 : 0;
}
const char *LineEnd(const char *p, const char *end) {
  // Eight bytes at a time while none lies below CR + 1 or is the separator's lead byte.
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  for (;;) {
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      const std::uint64_t lead = word ^ (kOnes * 0xE2);
      if ((((word - kOnes * ('\r' + 1)) & ~word) | ((lead - kOnes) & ~lead)) & kHighs)
        break;
      p += 8;
    }
    while (p != end && static_cast<unsigned char>(*p) > '\r' && static_cast<unsigned char>(*p) != 0xE2)
      ++p;
    if (p == end || *p == 0 || *p == '\r' || *p == '\n' || SeparatorLength(p, end) != 0)
      return p;
    ++p;
  }
}

// Calls line(start, end) for each line of [p, end) as SetTextStr splits it.
template <typename Unit, typename Line> void ForEachLine(const Unit *p, const Unit *const end, Line &&line) {
  while (p != end && *p != 0) {
    const Unit *start = p;
    p = LineEnd(p, end);
    line(start, p);
    if (p == end || *p == 0)
      break;
    if (*p == '\r')
      ++p;
    if (p != end && *p == '\n')
      ++p;
    p += SeparatorLength(p, end);
  }
}

// ForEachLine, after sizing list for the lines: a list sized once costs less than
// one grown line by line. Most texts have a few lines, whose bounds the counting
// scan keeps.
template <typename Unit, typename List, typename Line>
void ForEachLineSized(const Unit *begin, const Unit *end, List &list, Line &&line) {
  constexpr size_t kKept = 8;
  const Unit *starts[kKept], *stops[kKept];
  size_t count = 0;
  ForEachLine(begin, end, [&](const Unit *start, const Unit *stop) {
    if (count < kKept) {
      starts[count] = start;
      stops[count] = stop;
    }
    ++count;
  });
  list.reserve(list.size() + qsizetype(count));
  if (count > kKept) {
    ForEachLine(begin, end, line);
    return;
  }
  for (size_t i = 0; i < count; ++i)
    line(starts[i], stops[i]);
}

} // namespace

const TClassInfo &TqlxWideStrings::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxWideStrings, TPersistent>("TqlxWideStrings");
  return info;
}

void TqlxWideStrings::Assign(TPersistent *source) {
  if (auto *wide = dynamic_cast<TqlxWideStrings *>(source))
    Assign(*wide);
  else if (auto *list = dynamic_cast<TStrings *>(source))
    Assign(*list);
  else
    TPersistent::Assign(source);
}

void TqlxWideStrings::AssignTo(TPersistent *dest) {
  if (auto *wide = dynamic_cast<TqlxWideStrings *>(dest))
    AssignTo(*wide);
  else if (auto *list = dynamic_cast<TStrings *>(dest))
    AssignTo(*list);
  else
    TPersistent::AssignTo(dest);
}

void TqlxWideStrings::DefineProperties(TFiler &filer) { DefineWideStringsProperties(filer, *this); }

void TqlxWideStrings::AssignTo(TqlxWideStrings &destination) const { destination.Assign(*this); }

// TStrings keeps its lines as wide text too, so lines pass unchanged; the system code
// page applies where that list meets 8-bit files.
void TqlxWideStrings::AssignTo(TStrings &destination) const {
  destination.BeginUpdate();
  try {
    destination.Clear();
    for (const Item &item : items_)
      destination.AddItem(item.text, item.object, item.tag);
  } catch (...) {
    destination.EndUpdate();
    throw;
  }
  destination.EndUpdate();
}

void TqlxWideStrings::Assign(const TqlxWideStrings &source) {
  if (&source == this)
    return;
  Clear();
  AddStrings(source);
  // The same lines, so the same text.
  joined_ = source.joined_;
  joinedKnown_ = source.joinedKnown_;
}

void TqlxWideStrings::Assign(const TStrings &source) {
  Clear();
  for (int i = 0; i < source.Count(); ++i)
    items_.push_back({source.Get(i), source.GetObject(i), source.GetTag(i)});
}

QString TqlxWideStrings::Get(int index) const {
  return index >= 0 && index < GetCount() ? items_[index].text : QString();
}

TObject *TqlxWideStrings::GetObject(int index) const {
  return index >= 0 && index < GetCount() ? items_[index].object : nullptr;
}

QString TqlxWideStrings::GetTextStr() const {
  if (joinedKnown_)
    return joined_;
  qsizetype total = 0;
  for (const Item &item : items_)
    total += item.text.size() + 2;
  QString text;
  text.reserve(total);
  for (const Item &item : items_) {
    text += item.text;
    text += QLatin1String("\r\n");
  }
  joined_ = text;
  joinedKnown_ = true;
  return text;
}

QString TqlxWideStrings::TextWithoutLastBreak() const {
  // One line is the common case, and is its own text.
  if (items_.size() == 1)
    return items_[0].text;
  QString text = GetTextStr();
  text.chop(text.isEmpty() ? 0 : 2);
  return text;
}

QString TqlxWideStrings::StoredText() const {
  return items_.size() == 1 ? items_[0].text : StoredLinesText(GetTextStr());
}

QString StoredLinesText(QString text) {
  if (text.endsWith(QLatin1String("\r\n")) && !text.endsWith(QLatin1String("\r\n\r\n")))
    text.chop(2);
  return text;
}

void TqlxWideStrings::PutObject(int index, TObject *object) {
  if (index >= 0 && index < GetCount())
    items_[index].object = object;
}

void TqlxWideStrings::SetTextStr(const QString &source) {
  // The list's own text given back (a text object restored after printing)
  // leaves it as it is, when no line carries an object or a tag to clear.
  if (joinedKnown_ && source.size() == joined_.size() && source.constData() == joined_.constData() &&
      std::all_of(items_.begin(), items_.end(), [](const Item &item) { return !item.object && item.tag == 0; }))
    return;
  const QString text = source; // shares the data, which survives Clear when source is one of the lines
  Clear();
  const auto *begin = reinterpret_cast<const char16_t *>(text.constData());
  const auto *end = begin + text.size();
  // Lines each ended by CR LF, with nothing after the last: the text is what
  // GetTextStr gives back, and is kept for it.
  const char16_t *next = begin;
  ForEachLineSized(begin, end, items_, [&](const char16_t *start, const char16_t *stop) {
    if (next == start && end - stop >= 2 && stop[0] == '\r' && stop[1] == '\n')
      next = stop + 2;
    else
      next = nullptr;
    // A text of one line is kept as it is, sharing its data.
    Add(start == begin && stop == end ? text : QString(reinterpret_cast<const QChar *>(start), stop - start));
  });
  if (next == end && end != begin) {
    joined_ = text;
    joinedKnown_ = true;
  }
}

void TqlxWideStrings::SetTextUtf8(std::string_view text) {
  Clear();
  const char *begin = text.data(), *end = begin + text.size();
  ForEachLineSized(begin, end, items_, [&](const char *start, const char *stop) {
    // The decoder drops a byte-order mark that starts its input; only the text's first one goes.
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    qsizetype marks = 0;
    while (start != begin && std::string_view(start, size_t(stop - start)).substr(0, 3) == kMark) {
      start += kMark.size();
      ++marks;
    }
    QString line = QString::fromUtf8(start, stop - start);
    if (marks > 0)
      line.prepend(QString(marks, QChar(0xFEFF)));
    items_.push_back({std::move(line), nullptr, 0});
  });
}

void TqlxWideStrings::SetTextUtf16(std::u16string_view text) {
  Clear();
  const char16_t *begin = text.data(), *end = begin + text.size();
  ForEachLineSized(begin, end, items_, [this](const char16_t *start, const char16_t *stop) {
    items_.push_back({QString(reinterpret_cast<const QChar *>(start), stop - start), nullptr, 0});
  });
}

void TqlxWideStrings::SetUnbrokenText(std::u16string_view text) {
  Clear();
  if (!text.empty())
    items_.push_back({QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size())), nullptr, 0});
}

int TqlxWideStrings::Add(const QString &s) {
  joinedKnown_ = false;
  items_.push_back({s, nullptr, 0});
  return GetCount() - 1;
}

int TqlxWideStrings::AddObject(const QString &s, TObject *object) {
  const int index = Add(s);
  PutObject(index, object);
  return index;
}

int TqlxWideStrings::AddTagged(const QString &s, int tag) {
  const int index = Add(s);
  PutTag(index, tag);
  return index;
}

void TqlxWideStrings::AddStrings(const TqlxWideStrings &source) {
  joinedKnown_ = false;
  if (&source == this) {
    const auto copy = items_;
    AppendItems(copy);
    return;
  }
  AppendItems(source.items_);
}

void TqlxWideStrings::AppendItems(const QVarLengthArray<Item, 1> &items) {
  // Item by item into room made once: appending the block reallocates
  // whenever it fills the array exactly, as one line into an empty list does.
  if (items_.size() + items.size() > items_.capacity())
    items_.reserve(items_.size() + items.size());
  for (const Item &item : items)
    items_.push_back(item);
}

void TqlxWideStrings::Delete(int index) {
  if (index < 0 || index >= GetCount())
    throw EListError(QString("List index out of bounds (%1)").arg(index));
  joinedKnown_ = false;
  items_.erase(items_.begin() + index);
}

int TqlxWideStrings::IndexOf(const QString &s) const {
  for (int i = 0; i < GetCount(); ++i)
    if (items_[i].text == s)
      return i;
  return -1;
}

void TqlxWideStrings::Insert(int index, const QString &s) {
  joinedKnown_ = false;
  if (index >= 0 && index < GetCount())
    items_[index].text = s;
  else if (index == GetCount())
    Add(s);
  else
    throw EListError("Wide String Out of Bounds");
}

void TqlxWideStrings::LoadFromFile(const QString &fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

// A stream holding only the FF FE mark is an empty UTF-16 text, not the two
// characters the mark would give as 8-bit text.
void TqlxWideStrings::LoadFromStream(TStream &stream) {
  const AnsiString bytes = stream.ReadRemaining();
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE)
    SetTextStr(DecodeUtf16Le(bytes, 2));
  else
    SetTextStr(SystemToWide(bytes));
}

void TqlxWideStrings::SaveToFile(const QString &fileName) const {
  WriteFileBytesSafely(fileName, EncodeUtf16Le(GetTextStr()));
}

void TqlxWideStrings::SaveToStream(TStream &stream) const { stream.WriteString(EncodeUtf16Le(GetTextStr())); }

int TqlxWideStrings::GetTag(int index) const {
  return index >= 0 && index < GetCount() ? items_[index].tag : 0;
}

void TqlxWideStrings::PutTag(int index, int tag) {
  if (index >= 0 && index < GetCount())
    items_[index].tag = tag;
}

std::vector<AnsiString> TqlxWideStrings::WriteUTF8Property() const {
  std::vector<AnsiString> lines;
  lines.reserve(items_.size());
  for (const Item &item : items_)
    lines.push_back(item.text.toStdString());
  return lines;
}

void TqlxWideStrings::ReadUTF8Property(const std::vector<AnsiString> &lines) {
  Clear();
  for (const AnsiString &line : lines)
    Add(AnsiToWideCP(line, CP_UTF8));
}

void TqlxWideStrings::ReadStringsProperty(const std::vector<StreamedString> &lines) {
  Clear();
  for (const StreamedString &line : lines) {
    if (const auto *narrow = std::get_if<AnsiString>(&line))
      Add(SystemToWide(*narrow));
    else
      Add(std::get<QString>(line));
  }
}

void LoadUTF16Text(TqlxWideStrings &list, TStream &stream) {
  list.SetTextStr(DecodeUtf16Le(stream.ReadRemaining(), 0));
}
