// The script tokenizer: blanks and comments, words, punctuation, numbers, strings,
// report-field tokens and position texts.
#include "script/lexer.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/hex_bytes.h"
#include "script/names.h"
#include "script/program_text.h"

#include <algorithm>
#include <climits>

namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool IsLineEnd(unsigned char c) { return c == 10 || c == 13; }

// A control character other than the tab ends a quoted part: literals never span lines.
bool EndsQuotedPart(unsigned char c) { return c < 32 && c != 9; }

} // namespace

AnsiString NormalizeLineEnds(const AnsiString &text) {
  AnsiString result;
  // Reserves for about one added byte in 32, a first guess; the string still grows when the text
  // has more bare line ends.
  result.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A carriage return takes a line feed right after it along, so CR LF is written once, while CR
    // CR LF becomes two line ends.
    if (c == '\r') {
      result += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    } else if (c == '\n') {
      result += "\r\n";
    } else {
      result += c;
    }
  }
  return result;
}

TvnParser::TvnParser() { SetDefaults(); }

void TvnParser::SetDefaults() {
  keywords_.clear();
  upperKeywords_.clear();
  commentLine1_ = "//";
  commentLine2_.clear();
  SetCommentBlock1("{,}");
  SetCommentBlock2("(*,*)");
  stringQuote_ = '\'';
  hexPrefix_ = "$";
  SetIdentifierCharset("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
  escapeMode_ = false;
  skipEol_ = true;
  skipChar_ = '\0';
}

// Cuts at the first comma. Without a comma the whole text is the opening marker and close stays
// empty, and SkipBlockComment then skips just that marker.
void TvnParser::SplitPair(const AnsiString &pair, CommentPair &target) {
  target.whole = pair;
  const std::size_t comma = pair.find(',');
  target.open = pair.substr(0, comma);
  target.close = comma == AnsiString::npos ? AnsiString() : pair.substr(comma + 1);
}

void TvnParser::SetIdentifierCharset(const AnsiString &chars) {
  identChars_.reset();
  for (char c : chars)
    identChars_.set(static_cast<unsigned char>(c));
}

void TvnParser::IncludeIdentifierChars(unsigned char first, unsigned char last) {
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
  // never end when last is 255.
  for (int c = first; c <= last; ++c)
    identChars_.set(std::size_t(c));
}

// Both collections are filled whatever the case setting is, so SetCaseSensitive may be called
// before or after the keywords are added.
void TvnParser::AddKeyword(const AnsiString &word) {
  keywords_.push_back(word);
  upperKeywords_.insert(UpperName(word));
}

bool TvnParser::IsKeyword(const AnsiString &word) const {
  if (caseSensitive_)
    return std::find(keywords_.begin(), keywords_.end(), word) != keywords_.end();
  return upperKeywords_.count(UpperName(word)) > 0;
}

// --- Text and positions ----------------------------------------------------------

void TvnParser::SetText(const AnsiString &text) {
  // The limit leaves room in an int for the position just past the end and for one look-ahead
  // beyond it.
  if (text.size() > std::size_t(INT_MAX - 2))
    throw EConvertError(QString("Script text of %1 bytes is too long").arg(qulonglong(text.size())));
  text_ = text;
  size_ = int(text.size());
  position_ = tokenStart_ = 1;
  lineStarts_.assign(1, 0);
  for (int i = 1; i <= size_; ++i)
    if (At(i) == 10)
      lineStarts_.push_back(i);
}

void TvnParser::SetPosition(int position) { position_ = tokenStart_ = position; }

AnsiString TvnParser::SourcePosText() const {
  auto line = std::lower_bound(lineStarts_.begin(), lineStarts_.end(), position_) - lineStarts_.begin();
  line = std::max<std::ptrdiff_t>(line, 1); // positions before the text count as line 1
  const int column = position_ - lineStarts_[std::size_t(line - 1)];
  return std::to_string(line) + ":" + std::to_string(column);
}

int TvnParser::PositionOfPoint(int col, int line) const {
  if (line < 1 || std::size_t(line) > lineStarts_.size())
    return -1;
  return col + lineStarts_[std::size_t(line - 1)];
}

// --- Blanks and comments -----------------------------------------------------------

bool TvnParser::StartsAt(int position, const AnsiString &marker) const {
  // An empty marker matches at every position up to just past the end, so callers that must not
  // match one test for it first.
  if (position < 1 || std::size_t(position - 1) + marker.size() > std::size_t(size_))
    return false;
  return text_.compare(std::size_t(position - 1), marker.size(), marker) == 0;
}

bool TvnParser::LineCommentAt(const AnsiString &marker) const {
  if (marker.empty() || !StartsAt(position_, marker))
    return false;
  // A marker made of letters ("rem") is a word of its own: "remaining" or
  // "xrem" start no comment.
  const unsigned char first = static_cast<unsigned char>(marker.front());
  const unsigned char last = static_cast<unsigned char>(marker.back());
  // A marker such as "//", whose characters are outside the identifier set, passes both tests, so
  // in "a//b" the comment starts right after the "a".
  if (IsIdentChar(last) && IsIdentChar(At(position_ + int(marker.size()))))
    return false;
  if (IsIdentChar(first) && IsIdentChar(At(position_ - 1)))
    return false;
  return true;
}

// Just the one character before the marker decides whether the comment begins its line, so one
// that follows indentation leaves its carriage return as well.
void TvnParser::SkipLineComment() {
  // Where line ends matter, a comment after code on its line leaves the carriage
  // return for the grammar; one that begins its line vanishes with its line end.
  const bool keepLineEnd = !skipEol_ && position_ > 1 && At(position_ - 1) != 10;
  while (position_ <= size_) {
    const unsigned char c = At(position_);
    // The line feed is left unread; it counts as a blank in either mode, so the next round of
    // SkipSpaces takes it.
    if (c == 10 || (keepLineEnd && c == 13))
      break;
    ++position_;
  }
}

bool TvnParser::SkipBlockComment(const CommentPair &pair) {
  if (pair.whole.empty() || pair.open.empty() || !StartsAt(position_, pair.open))
    return false;
  position_ += int(pair.open.size());
  // Block comments do not nest: the first closing marker ends them. One that is never closed runs
  // to the end of the text without an error.
  while (position_ <= size_ && !StartsAt(position_, pair.close))
    ++position_;
  if (position_ <= size_)
    position_ += int(pair.close.size());
  return true;
}

void TvnParser::SkipSpaces() {
  // A continuation character makes the line end that follows it (after blanks
  // and comments) a blank too; kept as a flag so that long runs need no recursion.
  bool joinLineEnd = false;
  // Starts over after each thing skipped, since blanks, comments and continuation characters may
  // follow one another in any order.
  for (;;) {
    while (position_ <= size_ && IsBlank(At(position_)))
      ++position_;
    if (skipChar_ != '\0' && position_ <= size_ && At(position_) == static_cast<unsigned char>(skipChar_)) {
      ++position_;
      joinLineEnd = true;
      continue;
    }
    if (position_ < size_) {
      if (LineCommentAt(commentLine1_) || LineCommentAt(commentLine2_)) {
        SkipLineComment();
        continue;
      }
      if (SkipBlockComment(block1_) || SkipBlockComment(block2_))
        continue;
    }
    // Matters when skipEol_ is off, as otherwise the blank loop has already taken the line end.
    // The whole run of CR and LF goes, empty lines included, and the flag is then cleared, so a
    // later line end needs its own continuation character.
    if (joinLineEnd && IsLineEnd(At(position_))) {
      while (IsLineEnd(At(position_)))
        ++position_;
      joinLineEnd = false;
      continue;
    }
    break;
  }
  // ReadWord cuts its token from here, so this must be set after the last blank is skipped.
  tokenStart_ = position_;
}

// Finds a line end just with skipEol_ off, since otherwise SkipSpaces consumes it. Even then a
// lone line feed is a blank, so the run must begin with a carriage return, which NormalizeLineEnds
// provides.
bool TvnParser::ReadLineEnd() {
  SkipSpaces();
  if (!IsLineEnd(At(position_)))
    return false;
  while (IsLineEnd(At(position_)))
    ++position_;
  return true;
}

// --- Words and punctuation -----------------------------------------------------------

AnsiString TvnParser::ReadWord() {
  SkipSpaces();
  const unsigned char c = At(position_);
  // A word cannot begin with a digit. The size test matters if the identifier set holds character
  // 0, which At also gives past the end.
  if (!IsIdentChar(c) || IsDigit(c) || position_ > size_)
    return {};
  while (position_ <= size_ && IsIdentChar(At(position_)))
    ++position_;
  return text_.substr(std::size_t(tokenStart_ - 1), std::size_t(position_ - tokenStart_));
}

AnsiString TvnParser::GetWord() { return ReadWord(); }

AnsiString TvnParser::GetIdent() {
  AnsiString word = ReadWord();
  return IsKeyword(word) ? AnsiString() : word;
}

AnsiString TvnParser::GetChar() {
  const unsigned char c = At(position_);
  // The ASCII punctuation ranges. They include "_", although that is an identifier character by
  // default; letters, digits, blanks and bytes above 126 give empty text and stay unread.
  const bool punctuation =
      (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
  if (!punctuation)
    return {};
  ++position_;
  return AnsiString(1, char(c));
}

// --- Numbers -------------------------------------------------------------------------

bool TvnParser::ReadInteger() {
  if (!hexPrefix_.empty() && StartsAt(position_, hexPrefix_)) {
    int p = position_ + int(hexPrefix_.size());
    // A prefix with no hexadecimal digit after it fails with the position unmoved.
    if (HexDigitValue(At(p)) < 0)
      return false;
    while (HexDigitValue(At(p)) >= 0)
      ++p;
    position_ = p;
    return true;
  }
  if (!IsDigit(At(position_)))
    return false;
  while (IsDigit(At(position_)))
    ++position_;
  return true;
}

bool TvnParser::ReadFloat() {
  if (!ReadInteger())
    return false;
  if (At(position_) == '.') {
    // A point needs a digit after it. In "1..5" this fails, and GetNumber goes back and reads the
    // integer "1", leaving ".." for the grammar.
    if (!IsDigit(At(position_ + 1)))
      return false;
    ++position_;
    while (IsDigit(At(position_)))
      ++position_;
  }
  if (At(position_) == 'E' || At(position_) == 'e') {
    // Looks ahead with p, so that an "e" without digits after it stays unread: "2e3" is one
    // number, but "2else" gives "2" and leaves "else".
    int p = position_ + 1;
    if (At(p) == '+' || At(p) == '-')
      ++p;
    if (IsDigit(At(p))) {
      while (IsDigit(At(p)))
        ++p;
      position_ = p;
    }
  }
  return true;
}

AnsiString TvnParser::GetNumber() {
  SkipSpaces();
  const int start = position_;
  if (!ReadFloat()) {
    position_ = start;
    if (!ReadInteger()) {
      position_ = start;
      return {};
    }
  }
  AnsiString token = text_.substr(std::size_t(start - 1), std::size_t(position_ - start));
  if (hexPrefix_ != "$" && !hexPrefix_.empty()) {
    // With the prefix "0x", "0x1F" becomes "$1F". The search goes on behind the "$" just written.
    for (std::size_t at = token.find(hexPrefix_); at != AnsiString::npos; at = token.find(hexPrefix_, at + 1))
      token.replace(at, hexPrefix_.size(), "$");
  }
  return token;
}

// --- Strings -------------------------------------------------------------------------

namespace {

// A character code of a literal: the low byte of the code, a system code page
// character. The byte that marks characters in program text (program_text.h)
// is written in its marked form, so that what follows it stays as written.
void AppendCharCode(AnsiString &contents, Int64 code) {
  // A larger code wraps: 321 is 256 + 65 and gives the byte 65, "A".
  const unsigned char byte = static_cast<unsigned char>(code & 0xFF);
  if (byte == kProgramTextMarker)
    AppendMarkedUnit(contents, byte);
  else
    contents += char(byte);
}

} // namespace

bool TvnParser::IsMarkedAt(int position) const {
  // Control characters end a literal also in their marked form.
  return At(position) == kProgramTextMarker && MarkedUnitAt(text_, std::size_t(position - 1)) >= 32;
}

// Collects into part and moves just p, so a literal that is not closed on its line leaves both
// contents and position_ as they were.
bool TvnParser::ReadQuotedPart(AnsiString &contents) {
  const unsigned char quote = static_cast<unsigned char>(stringQuote_);
  int p = position_ + 1;
  AnsiString part;
  for (;;) {
    const unsigned char c = At(p);
    // A character the code page lacks stays in its marked form, also where a
    // backslash escapes it (and so stands for it).
    const bool escapesMarked = escapeMode_ && c == '\\' && IsMarkedAt(p + 1);
    // Tested before quotes and escapes, so a marked character is copied whole and none of its
    // bytes is taken for either. An escaping backslash is dropped.
    if (escapesMarked || IsMarkedAt(p)) {
      p += escapesMarked ? 1 : 0;
      part.append(text_, std::size_t(p - 1), kMarkedCharSize);
      p += kMarkedCharSize;
      continue;
    }
    if (p > size_ || EndsQuotedPart(c))
      return false;
    if (escapeMode_ && c == '\\') {
      const unsigned char escaped = At(p + 1);
      if (p + 1 > size_ || EndsQuotedPart(escaped))
        return false;
      p += 2;
      switch (escaped) {
      case 'n':
      case 'N': part += '\n'; break;
      case 'r':
      case 'R': part += '\r'; break;
      case 'x':
      case 'X': {
        int value = 0;
        bool any = false;
        for (; HexDigitValue(At(p)) >= 0; ++p) {
          // Masking at each digit keeps any number of digits within one byte: "\x141" goes 1, 14,
          // 41 in hexadecimal and gives "A".
          value = ((value << 4) | HexDigitValue(At(p))) & 0xFF;
          any = true;
        }
        if (any)
          AppendCharCode(part, value);
        break;
      }
      // Any other escaped character stands for itself, which is how a backslash or the quote gets
      // into the string in this mode.
      default: part += char(escaped);
      }
      continue;
    }
    if (c == quote) {
      // Without escapes, 'it''s' reads as it's. With escapes the second quote is not looked at
      // here: the literal ends, and GetString reads the next quote as the start of another part.
      if (!escapeMode_ && At(p + 1) == quote) {
        part += char(quote);
        p += 2;
        continue;
      }
      ++p;
      break;
    }
    part += char(c);
    ++p;
  }
  contents += part;
  position_ = p;
  return true;
}

bool TvnParser::ReadCharCode(AnsiString &contents) {
  const int start = position_;
  ++position_;
  const bool hex = !hexPrefix_.empty() && StartsAt(position_, hexPrefix_);
  if (!ReadInteger()) {
    position_ = start;
    return false;
  }
  // Steps over the "#" and the prefix to the first digit: for "#$0D" at position 1 the digits
  // start at position 3.
  const int digitsStart = start + 1 + (hex ? int(hexPrefix_.size()) : 0);
  Int64 value = 0;
  for (int p = digitsStart; p < position_; ++p) {
    value = value * (hex ? 16 : 10) + (hex ? HexDigitValue(At(p)) : At(p) - '0');
    // Checked after each digit, so value is at most INT_MAX before it is multiplied and the Int64
    // cannot overflow. In the message, start is the 1-based place of "#" and so the 0-based index
    // of the character after it.
    if (value > INT_MAX)
      throw EConvertError(QString("'%1' is not a valid integer value")
                              .arg(QString::fromLatin1(text_.data() + start, qsizetype(position_ - start - 1))));
  }
  AppendCharCode(contents, value);
  return true;
}

AnsiString TvnParser::GetString() {
  SkipSpaces();
  AnsiString contents;
  bool any = false;
  // Joins quoted parts and character codes that touch, so 'ab'#13#10'cd' is one literal; a blank
  // between them ends it.
  for (;;) {
    const unsigned char c = At(position_);
    if (position_ > size_)
      break;
    if (stringQuote_ != '\0' && c == static_cast<unsigned char>(stringQuote_) && ReadQuotedPart(contents)) {
      any = true;
      continue;
    }
    if (c == '#' && ReadCharCode(contents)) {
      any = true;
      continue;
    }
    break;
  }
  // The flag tells the empty literal, returned as two quotes, from no literal at all, returned as
  // empty text.
  return any ? "'" + contents + "'" : AnsiString();
}

// --- Report-field tokens -------------------------------------------------------------

AnsiString TvnParser::GetBracketedToken() {
  const int start = position_;
  // Also keeps substr below from being called with a start outside the text, where it would throw.
  if (start < 1 || start > size_)
    return {};
  // Starts at 1 for the "<" already read. In a["x>y"]> the "[" makes it 2, the quoted ">" is
  // passed over, "]" makes it 1 and the last ">" 0, giving a["x>y"]. Both kinds of bracket share
  // the count; with no closing one the token is the rest of the text.
  int depth = 1;
  bool inDouble = false;
  bool inSingle = false;
  for (; position_ <= size_; ++position_) {
    const unsigned char c = At(position_);
    if (c == '"' && !inSingle) {
      inDouble = !inDouble;
    } else if (c == '\'' && !inDouble) {
      inSingle = !inSingle;
    } else if (!inDouble && !inSingle) {
      if (c == '<' || c == '[') {
        ++depth;
      } else if ((c == '>' || c == ']') && --depth == 0) {
        break;
      }
    }
  }
  return text_.substr(std::size_t(start - 1), std::size_t(position_ - start));
}
