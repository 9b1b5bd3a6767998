// Tag parsing of text objects: which forms are tags, what each does, and the
// records of the visible characters.
#include "report/text/html_tags.h"

#include "report/text/layout_rounding.h"

#include <cstdint>

namespace {

// True when line holds word at i, compared without regard to ASCII case.
bool HasAt(const QString &line, qsizetype i, QLatin1StringView word) {
  if (i < 0 || i + word.size() > line.size())
    return false;
  for (qsizetype k = 0; k < word.size(); ++k) {
    char16_t c = line[i + k].unicode();
    if (c >= 'A' && c <= 'Z')
      c = char16_t(c + ('a' - 'A'));
    // Only the character from the line is folded to lower case, so word has to be given in lower
    // case or its letters never match.
    if (c != char16_t(word[k].unicode()))
      return false;
  }
  return true;
}

char16_t LowerAscii(QChar c) {
  char16_t u = c.unicode();
  return u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u;
}

// Expects a letter already lowered. Zero stands for "no such style", which lets MatchTag use the
// result directly as its test.
int StyleBitOf(char16_t letter) {
  switch (letter) {
  case 'b':
    return tsBold;
  case 'i':
    return tsItalic;
  case 'u':
    return tsUnderline;
  default:
    return 0;
  }
}

// Reduced size of sub- and superscripts: the default size / 1.5, halves to even.
int ReducedSize(int size) { return qlx::layout::RoundInt(size / 1.5); }

// Leaves color untouched on failure. The limit of eight digits keeps value within 32 bits; with
// more than six, the top byte is masked away. For example FF8000 is gathered as 0xFF8000 and
// stored as 0x0080FF.
bool ParseHexColor(QStringView digits, TColor &color) {
  if (digits.isEmpty() || digits.size() > 8)
    return false;
  std::uint32_t value = 0;
  for (QChar c : digits) {
    int digit = QChar::isDigit(c.unicode()) ? c.unicode() - '0'
                : (LowerAscii(c) >= 'a' && LowerAscii(c) <= 'f') ? LowerAscii(c) - 'a' + 10
                                                                 : -1;
    if (digit < 0)
      return false;
    value = (value << 4) | std::uint32_t(digit);
  }
  // Red-green-blue text, stored with red and blue swapped as the platform keeps colours.
  color = TColor(((value >> 16) & 0xFF) | (value & 0xFF00) | ((value & 0xFF) << 16));
  return true;
}

} // namespace

bool ParseTagColor(const QString &value, TColor &color) {
  // A value of "#FF0000" with its quotes has 9 characters, so mid(2, 6) yields the six digits.
  // Quotes around a lone # make only 3 characters and go to the name lookup below, where red is
  // looked up as clred.
  if (value.size() > 3 && value.startsWith(QLatin1StringView("\"#")) && value.endsWith('"'))
    return ParseHexColor(QStringView(value).mid(2, value.size() - 3), color);
  if (value.isEmpty())
    return false;
  return IdentToColor(QStringLiteral("cl") + value, color);
}

void TqlxHTMLTagsList::Reset(TColor defaultColor, int defaultSize, int defaultStyle) {
  defaultColor_ = defaultColor;
  defaultSize_ = defaultSize;
  defaultStyle_ = defaultStyle;
  state_ = TState{defaultColor, defaultSize, defaultStyle, 0, false};
  // Positions count from 1 and run on through all lines until the next Reset.
  position_ = 1;
  havePrevious_ = false;
  lines_.clear();
}

void TqlxHTMLTagsList::Truncate(int count) {
  if (count >= 0 && count < Count())
    lines_.resize(std::size_t(count));
}

// Returns the length of the tag at i, or 0 for ordinary text, and changes state only on a match.
// The caller must have seen '<' at i, because the short forms don't test for it. Nothing nests: a
// closing tag clears its style bit or returns to the default however often the tag was opened.
int TqlxHTMLTagsList::MatchTag(const QString &line, qsizetype i, TState &state) const {
  qsizetype n = line.size();
  if (i + 2 < n && line[i + 2] == '>') {
    if (int bit = StyleBitOf(LowerAscii(line[i + 1]))) {
      state.style |= bit;
      return 3;
    }
  }
  if (i + 4 < n && line[i + 4] == '>') {
    bool sub = HasAt(line, i + 1, QLatin1StringView("sub"));
    if (sub || HasAt(line, i + 1, QLatin1StringView("sup"))) {
      // Taken from the default size, so a second <sub> inside the first shrinks nothing further:
      // 10 gives 7 both times.
      state.size = ReducedSize(defaultSize_);
      state.shift = sub ? 1 : 0;
      return 5;
    }
  }
  if (HasAt(line, i, QLatin1StringView("<nowrap>"))) {
    state.noWrap = true;
    return 8;
  }
  if (HasAt(line, i, QLatin1StringView("<strike>"))) {
    state.style |= tsStrikeOut;
    return 8;
  }
  if (i + 3 < n && line[i + 1] == '/' && line[i + 3] == '>') {
    if (int bit = StyleBitOf(LowerAscii(line[i + 2]))) {
      state.style &= ~bit;
      return 4;
    }
  }
  if (HasAt(line, i, QLatin1StringView("</strike>"))) {
    state.style &= ~tsStrikeOut;
    return 9;
  }
  if (HasAt(line, i, QLatin1StringView("</nowrap>"))) {
    state.noWrap = false;
    return 9;
  }
  if (HasAt(line, i, QLatin1StringView("</font>"))) {
    state.color = defaultColor_;
    return 7;
  }
  if (HasAt(line, i, QLatin1StringView("</sub>")) || HasAt(line, i, QLatin1StringView("</sup>"))) {
    state.size = defaultSize_;
    state.shift = 0;
    return 6;
  }
  if (HasAt(line, i, QLatin1StringView("<font color"))) {
    // The value follows the first "=" and ends before the next ">"; a tag
    // without both, or whose value is no colour, is ordinary text.
    qsizetype equals = line.indexOf('=', i + 11);
    qsizetype close = line.indexOf('>', i + 11);
    // This also catches a missing '>', since close is then -1 and equals is not negative.
    if (equals < 0 || close < equals)
      return 0;
    qsizetype start = equals + 1;
    while (start < close && line[start] == ' ')
      ++start;
    TColor color;
    if (!ParseTagColor(line.mid(start, close - start), color))
      return 0;
    state.color = color;
    return int(close + 1 - i);
  }
  return 0;
}

// Must run once per visible character, in text order, because each call becomes the previous_ of
// the next. That comparison carries across lines; only the first record after Reset is compared
// with the defaults.
TqlxHTMLTag TqlxHTMLTagsList::Record(int sourcePos) {
  TqlxHTMLTag tag;
  tag.SourcePos = sourcePos;
  tag.PointSize = state_.size;
  tag.BaselineShift = state_.shift;
  tag.StyleBits = state_.style;
  tag.TextColor = state_.color;
  tag.NoWrap = state_.noWrap;
  // MeasureAdvances divides the advance of such a character by 1.5, as it measures at full size.
  tag.Reduced = state_.size != defaultSize_;
  if (havePrevious_)
    tag.SameAsPrevious = tag.SameLook(previous_) && tag.NoWrap == previous_.NoWrap;
  else
    tag.SameAsPrevious = tag.StyleBits == defaultStyle_ && tag.TextColor == defaultColor_ &&
                         tag.PointSize == defaultSize_;
  previous_ = tag;
  havePrevious_ = true;
  return tag;
}

QString TqlxHTMLTagsList::ParseLine(const QString &line, std::vector<TqlxHTMLTag> *records) {
  const qsizetype n = line.size();
  if (n > 0 && (!tagsOn_ || !line.contains(u'<'))) {
    // No tag can start: the line is the text and the state stays as it is, so
    // every record after the first differs from it only in its position.
    if (records) {
      TqlxHTMLTag record = Record(position_);
      records->push_back(record);
      if (n > 1) {
        record.SameAsPrevious = true;
        for (qsizetype i = 1; i < n; ++i) {
          record.SourcePos = position_ + int(i);
          records->push_back(record);
        }
        // Leaves previous_ as the character-by-character path would, for the next line's first
        // comparison.
        previous_ = record;
      }
    }
    // The 2 covers the line end LayoutText appends to rawText_: after "abc" at position 1, the
    // next line starts at 6.
    position_ += int(n) + 2;
    return line;
  }
  QString text;
  text.reserve(line.size());
  for (qsizetype i = 0; i < n;) {
    if (tagsOn_ && line[i] == '<') {
      if (int length = MatchTag(line, i, state_)) {
        // A tag gets no record but still uses up positions: in "a<b>c" the c is at 5.
        position_ += length;
        i += length;
        continue;
      }
    }
    text += line[i];
    if (records)
      records->push_back(Record(position_));
    ++position_;
    ++i;
  }
  // An empty line, or one of tags alone, becomes one blank, so text and records stay equally long
  // and never empty. The blank has no source character and doesn't advance position_.
  if (text.isEmpty()) {
    text = QStringLiteral(" ");
    if (records)
      records->push_back(Record(position_));
  }
  position_ += 2;
  return text;
}

QString TqlxHTMLTagsList::StripTags(const QString &text) const {
  if (!tagsOn_)
    return text;
  QString result;
  result.reserve(text.size());
  // Matching on a copy keeps the list's own state unchanged. Unlike ParseLine, a text of tags
  // alone yields an empty string here.
  TState scratch = state_;
  for (qsizetype i = 0; i < text.size();) {
    if (text[i] == '<') {
      if (int length = MatchTag(text, i, scratch)) {
        i += length;
        continue;
      }
    }
    result += text[i++];
  }
  return result;
}
