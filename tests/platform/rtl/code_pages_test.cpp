// Code-page conversion checked against the iconv command for every supported code page,
// plus the documented handling of undefined bytes, invalid sequences and aliases.
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <vector>

using qlx::test::HaveTool;
using qlx::test::RunTool;

namespace {

// Each supported page is put through two comparisons: bytes decoded here against iconv's decoding
// of the same bytes, and the decoded text encoded back by both. AllUnits supplies the byte units,
// and they travel to iconv in one batch with a line feed after each, so results are matched by
// line position. The later tests need no external tool and pin exact results for chosen bytes,
// aliases, lead bytes and rejected page numbers. The system and OEM code pages are shared settings
// that outlive a test, so whoever changes one has to put it back.
constexpr char16_t kReplacement = 0xFFFD;

// The old page is read in the initialiser, before the body sets the new one. Restoring in the
// destructor also covers tests that return early from a failed ASSERT. Further SetSystemCodePage
// calls inside the scope do not alter what is restored.
class SystemCodePageScope {
public:
  explicit SystemCodePageScope(int codePage) : saved_(SystemCodePage()) { SetSystemCodePage(codePage); }
  ~SystemCodePageScope() { SetSystemCodePage(saved_); }

private:
  int saved_;
};

// Joins bytes low half first: 0x42 0x30 gives 0x42 | 0x30 << 8 = U+3042. An odd byte at the end is
// dropped, because the loop needs a full pair.
QString FromUtf16Le(const std::string &bytes) {
  QString text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    text += QChar(char16_t(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
  return text;
}

// The inverse of FromUtf16Le, low byte first and without a byte order mark, since the iconv call
// names UTF-16LE explicitly.
std::string ToUtf16Le(const QString &text) {
  std::string bytes;
  for (QChar c : text) {
    bytes += char(c.unicode() & 0xFF);
    bytes += char(c.unicode() >> 8);
  }
  return bytes;
}

// Starts with one empty part, so n separators give n + 1 parts, even for empty input. "a\n"
// becomes "a" and "", which is why the caller expects one line more than it sent units.
std::vector<std::string> SplitBytes(const std::string &bytes, char separator) {
  std::vector<std::string> parts(1);
  for (char c : bytes) {
    if (c == separator)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

QString HexOfBytes(const std::string &bytes) { return QString::fromLatin1(QByteArray::fromStdString(bytes).toHex(' ')); }

// doubleByte does not steer how units are built; AllUnits asks IsDBCSLeadByte for that. The flag
// just switches on the minimum count of valid pairs in the decoding test.
struct CodePageCase {
  int codePage;
  const char *iconvName;
  bool doubleByte;
};

// GoogleTest finds this by argument-dependent lookup and prints the page number for a parameter
// instead of the struct's raw bytes.
void PrintTo(const CodePageCase &c, std::ostream *os) { *os << c.codePage; }

const CodePageCase kCodePages[] = {
    {874, "CP874", false},   {932, "CP932", true},    {936, "CP936", true},    {949, "CP949", true},
    {950, "CP950", true},    {1250, "CP1250", false}, {1251, "CP1251", false}, {1252, "CP1252", false},
    {1253, "CP1253", false}, {1254, "CP1254", false}, {1255, "CP1255", false}, {1256, "CP1256", false},
    {1257, "CP1257", false}, {1258, "CP1258", false}, {437, "CP437", false},   {850, "CP850", false},
    {852, "CP852", false},   {866, "CP866", false},   {1361, "CP1361", true},  {10000, "MACINTOSH", false},
    {28591, "ISO-8859-1", false},
};

// Every single byte but LF (the separator), and for double-byte pages every pair
// of a lead byte with any trail byte but LF.
std::vector<std::string> AllUnits(const CodePageCase &c) {
  // IsDBCSLeadByte takes no page argument and answers for the system code page, so that page has
  // to be c.codePage while the units are built.
  SystemCodePageScope scope(c.codePage);
  std::vector<std::string> units;
  for (int b = 0; b < 256; ++b) {
    if (b == '\n')
      continue;
    // A lead byte never becomes a unit by itself, just as the first half of pairs. Page 932 has 60
    // lead bytes, which makes 195 single units and 60 * 255 = 15300 pairs.
    if (!IsDBCSLeadByte(static_cast<unsigned char>(b))) {
      units.emplace_back(1, char(b));
      continue;
    }
    for (int trail = 0; trail < 256; ++trail)
      if (trail != '\n')
        units.push_back({char(b), char(trail)});
  }
  return units;
}

class CodePageAgainstIconv : public ::testing::TestWithParam<CodePageCase> {
protected:
  // A skip raised in SetUp keeps the test body from running, so the bodies may call iconv without
  // checking for it.
  void SetUp() override {
    if (!HaveTool("iconv"))
      GTEST_SKIP() << "the iconv command is not installed";
  }
};

// What iconv makes of units[begin, end), appended to decoded; empty where iconv
// rejects a unit. A range goes to iconv -c with one line per unit; when the lines
// do not come back one per unit (iconv -c misreads a few invalid pairs) the range
// is halved, down to single units converted without -c.
void IconvDecodeRange(const std::vector<std::string> &units, size_t begin, size_t end, const char *iconvName,
                      QStringList &decoded) {
  // Without -c iconv reports a unit it cannot convert through its exit code, which separates a
  // rejected unit from converted text. An empty string records the rejection and keeps one entry
  // per unit.
  if (end - begin == 1) {
    const auto single = RunTool("iconv", {"-f", iconvName, "-t", "UTF-16LE"}, units[begin]);
    decoded += single.exitCode == 0 ? FromUtf16Le(single.out) : QString();
    return;
  }
  // No unit contains LF, so each LF in the output marks the end of one unit. A unit dropped by -c
  // still leaves its empty line.
  std::string input;
  for (size_t i = begin; i < end; ++i)
    input += units[i] + '\n';
  const auto result = RunTool("iconv", {"-c", "-f", iconvName, "-t", "UTF-16LE"}, input);
  QStringList lines = FromUtf16Le(result.out).split(QChar('\n'));
  // Three units end in three LFs and split into four pieces, the last one empty. Any other count
  // means that a unit swallowed or added a line end, and the lines can no longer be assigned to
  // units.
  if (lines.size() == qsizetype(end - begin) + 1) {
    lines.removeLast();
    decoded += lines;
    return;
  }
  // With two or more units both halves are non-empty, so the recursion ends. The left half goes
  // first because decoded must stay in unit order.
  const size_t middle = begin + (end - begin) / 2;
  IconvDecodeRange(units, begin, middle, iconvName, decoded);
  IconvDecodeRange(units, middle, end, iconvName, decoded);
}

TEST_P(CodePageAgainstIconv, DecodingMatchesIconv) {
  const CodePageCase c = GetParam();
  const std::vector<std::string> units = AllUnits(c);
  QStringList lines;
  IconvDecodeRange(units, 0, units.size(), c.iconvName, lines);
  // Has to be an ASSERT: the loop below indexes lines by unit number.
  ASSERT_EQ(lines.size(), qsizetype(units.size()));

  // Ten reports are enough to show a broken table; the loop then stops instead of printing
  // thousands. validPairs stops growing as well, so its check may fail along with them.
  int failures = 0;
  int validPairs = 0;
  for (size_t i = 0; i < units.size() && failures < 10; ++i) {
    const std::string &unit = units[i];
    const QString ours = AnsiToWideCP(unit, c.codePage);
    const QString &theirs = lines[qsizetype(i)];
    bool ok;
    if (unit.size() == 1) {
      const unsigned b = static_cast<unsigned char>(unit[0]);
      // A single byte without a character gives the control of the same value in 0x80 to 0x9F and
      // U+FFFD elsewhere: 0x81 in page 1252 becomes U+0081, 0xAA in page 1253 becomes U+FFFD.
      const QString undefined(QChar(b >= 0x80 && b <= 0x9F ? char16_t(b) : kReplacement));
      ok = theirs.isEmpty() ? ours == undefined : ours == theirs;
    } else if (!ours.contains(QChar(kReplacement))) {
      // A valid pair must give exactly one UTF-16 unit. Without the size test, a pair wrongly read
      // as two characters would be judged by iconv's text alone.
      ok = ours.size() == 1 && ours == theirs;
      ++validPairs;
    } else {
      // Invalid pair: the lead byte becomes U+FFFD and the trail byte is read again.
      // iconv skips either the lead byte alone or both bytes.
      QString rest = ours.mid(1);
      // The trail byte may be undecodable too and add a second U+FFFD, for which iconv -c writes
      // nothing. Those are removed before comparing what is left.
      rest.remove(QChar(kReplacement));
      ok = ours[0] == QChar(kReplacement) && (theirs == rest || theirs.isEmpty());
    }
    if (!ok) {
      ++failures;
      ADD_FAILURE() << "code page " << c.codePage << " bytes " << HexOfBytes(unit).toStdString() << ": ours U+"
                    << QString::number(ours.isEmpty() ? 0 : ours[0].unicode(), 16).toStdString()
                    << " iconv U+"
                    << QString::number(theirs.isEmpty() ? 0 : theirs[0].unicode(), 16).toStdString();
    }
  }
  if (c.doubleByte) {
    EXPECT_GT(validPairs, 5000) << "too few double-byte characters decoded";
  }
  // LF is missing from the units because it separates them, so it gets its own check.
  EXPECT_EQ(AnsiToWideCP("\n", c.codePage), "\n");
}

// What we decode encodes back the way iconv encodes it; where iconv returns the
// original bytes, so do we.
TEST_P(CodePageAgainstIconv, EncodingMatchesIconvAndRoundTrips) {
  const CodePageCase c = GetParam();
  std::vector<std::string> units;
  QString input;
  for (const std::string &unit : AllUnits(c)) {
    const QString wide = AnsiToWideCP(unit, c.codePage);
    // Recognises a single byte that decoded to the control of its own value. These are checked
    // directly, apart from the comparison with iconv.
    const bool c1StandIn = unit.size() == 1 && wide.size() == 1 && wide[0].unicode() >= 0x80 &&
                            wide[0].unicode() <= 0x9F && wide[0].unicode() == static_cast<unsigned char>(unit[0]);
    // U+FFFD no longer tells which bytes it came from, so such units cannot round-trip.
    if (wide.contains(QChar(kReplacement)))
      continue;
    if (c1StandIn) {
      // Undefined C1-range bytes return as themselves; iconv may not know them.
      EXPECT_EQ(WideToAnsiCP(wide, c.codePage), unit);
      continue;
    }
    units.push_back(unit);
    input += wide + QChar('\n');
  }
  const auto result = RunTool("iconv", {"-c", "-f", "UTF-16LE", "-t", c.iconvName}, ToUtf16Le(input));
  const std::vector<std::string> lines = SplitBytes(result.out, '\n');
  // units holds just what went into input, and the final LF adds one empty part. The ASSERT guards
  // the indexing below.
  ASSERT_EQ(lines.size(), units.size() + 1) << result.err;
  int failures = 0;
  int reversible = 0;
  for (size_t i = 0; i < units.size() && failures < 10; ++i) {
    const std::string ours = WideToAnsiCP(AnsiToWideCP(units[i], c.codePage), c.codePage);
    // Counts the units that iconv itself returns unchanged. Where two byte sequences decode to one
    // character, at most one of them can come back, so this is not required of every unit.
    reversible += lines[i] == units[i];
    if (ours != lines[i]) {
      ++failures;
      ADD_FAILURE() << "code page " << c.codePage << " bytes " << HexOfBytes(units[i]).toStdString() << ": ours "
                    << HexOfBytes(ours).toStdString() << " iconv " << HexOfBytes(lines[i]).toStdString();
    }
  }
  // Guards against a run in which both sides agree on useless output. With 250 units, more than
  // 225 must come back unchanged.
  EXPECT_GT(reversible, int(units.size()) * 9 / 10);
}

// Test names may hold just letters, digits and underscores, and they must be unique; the page
// number meets both.
INSTANTIATE_TEST_SUITE_P(AllCodePages, CodePageAgainstIconv, ::testing::ValuesIn(kCodePages),
                         [](const auto &info) { return std::to_string(info.param.codePage); });

// backAgain differs from bytes where decoding lost something, such as a cut-off lead byte that
// returns as "?".
struct ExampleCase {
  int codePage;
  std::string bytes;
  QString wide;
  std::string backAgain; // WideToAnsiCP(wide)
};

TEST(CodePages, DocumentedExamples) {
  const QString euro(QChar(0x20AC));
  // In the 65001 row U+FFFD returns as its own three bytes, not as "?", because UTF-8 can encode
  // it. In the CP_SYMBOL row 0x41 and 0xFF move up by 0xF000 while 0x01 keeps its value.
  const ExampleCase cases[] = {
      {1252, "\x80\x9A\x8A", euro + QChar(0x161) + QChar(0x160), "\x80\x9A\x8A"},
      // undefined C1-range byte: the C1 control of the same value, both ways
      {1252, "a\x81z", QString("a") + QChar(0x81) + "z", "a\x81z"},
      // undefined byte outside the C1 range: U+FFFD, which encodes as "?"
      {1253, "\xAA", QString(QChar(kReplacement)), "?"},
      {1251, "\xC0\xFF", QString(QChar(0x410)) + QChar(0x44F), "\xC0\xFF"},
      {850, "\x81\x9C", QString(QChar(0xFC)) + QChar(0xA3), "\x81\x9C"},
      {10000, "\x8A\xDB", QString(QChar(0xE4)) + QChar(0x20AC), "\x8A\xDB"},
      {28591, "\x80\xFF", QString(QChar(0x80)) + QChar(0xFF), "\x80\xFF"},
      // double-byte: a lead byte cut off at the end, and one followed by LF
      {932, "\x82\xA0\x82", QString(QChar(0x3042)) + QChar(kReplacement), "\x82\xA0?"},
      {932, "\x82\n", QString(QChar(kReplacement)) + "\n", "?\n"},
      {932, "\x80\xB1", QString(QChar(0x80)) + QChar(0xFF71), "\x80\xB1"},
      {936, "\xC4\xE3\x80", QString(QChar(0x4F60)) + euro, "\xC4\xE3\x80"},
      {65001, "\xC3\xA9\xFF", QString(QChar(0xE9)) + QChar(kReplacement), "\xC3\xA9\xEF\xBF\xBD"},
      {CP_SYMBOL, "\x01\x41\xFF", QString(QChar(1)) + QChar(0xF041) + QChar(0xF0FF), "\x01\x41\xFF"},
      {1252, "", QString(), ""},
      {932, "", QString(), ""},
  };
  for (const ExampleCase &c : cases) {
    SCOPED_TRACE(QString("code page %1 bytes %2").arg(c.codePage).arg(HexOfBytes(c.bytes)).toStdString());
    EXPECT_EQ(AnsiToWideCP(c.bytes, c.codePage), c.wide);
    EXPECT_EQ(WideToAnsiCP(c.wide, c.codePage), c.backAgain);
  }
}

TEST(CodePages, MissingCharactersBecomeOneQuestionMarkEach) {
  const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80"); // a surrogate pair
  // U+0100, the surrogate pair and each lone surrogate give one "?" apiece. The "B" keeps U+D800
  // and U+DC00 apart; side by side they would form a valid pair and give a single mark.
  const QString text = QString("A") + QChar(0x100) + smiley + QChar(0xD800) + "B" + QChar(0xDC00);
  EXPECT_EQ(WideToAnsiCP(text, 1252), "A???B?");
  EXPECT_EQ(WideToAnsiCP(text, 932), "A???B?");
  EXPECT_EQ(WideToAnsiCP(QString(QChar(0x3042)), 1252), "?");
  // A lone surrogate has no valid UTF-8 form, so it becomes "?" even on a page that covers all of
  // Unicode.
  EXPECT_EQ(WideToAnsiCP(QString("a") + QChar(0xD800) + "b", CP_UTF8), "a?b");
}

TEST(CodePages, AliasesAndSettings) {
  SystemCodePageScope scope(1250);
  // The OEM page has no scope object and is restored by hand below. The checks in between are
  // EXPECTs, so a failure still reaches that line.
  const int savedOem = OemCodePage();
  SetOemCodePage(866);
  EXPECT_EQ(AnsiToWideCP("\x8A", CP_ACP), QString(QChar(0x160)));
  EXPECT_EQ(AnsiToWideCP("\x8A", CP_THREAD_ACP), QString(QChar(0x160)));
  // 0xB9 tells page 1250 from 1252, where it is a superscript one. 0x8A above would give U+0160 on
  // either page.
  EXPECT_EQ(SystemToWide("\xB9"), QString(QChar(0x105)));
  EXPECT_EQ(WideToSystem(QString(QChar(0x105))), "\xB9");
  EXPECT_EQ(AnsiToWideCP("\x80", CP_OEMCP), QString(QChar(0x410)));
  EXPECT_EQ(AnsiToWideCP("\x80", CP_MACCP), QString(QChar(0xC4)));
  SetOemCodePage(savedOem);

  EXPECT_TRUE(IsSupportedCodePage(1258));
  EXPECT_TRUE(IsSupportedCodePage(CP_UTF8));
  EXPECT_TRUE(IsSupportedCodePage(CP_OEMCP));
  EXPECT_FALSE(IsSupportedCodePage(1200));
  EXPECT_FALSE(IsSupportedCodePage(-5));
  // UTF-8 is supported for conversions yet refused as the system page. The last check shows that
  // the refused call left 1250 in place.
  EXPECT_THROW(SetSystemCodePage(CP_UTF8), EConvertError);
  EXPECT_THROW(SetOemCodePage(4), EConvertError);
  EXPECT_EQ(SystemCodePage(), 1250);
}

// ASCII text converts without the page's table where every ASCII byte is its
// own character; Johab's backslash byte is the won sign both ways.
TEST(CodePages, AsciiIsItsOwnBytesButInJohab) {
  SystemCodePageScope scope(1361);
  EXPECT_FALSE(SystemCodePageKeepsAscii());
  // Byte 0x5C decodes to the won sign U+20A9 here. The backslash character then has no byte of its
  // own on this page, so the next line expects "?".
  EXPECT_EQ(SystemToWide("a\\b"), QString("a") + QChar(0x20A9) + "b");
  EXPECT_EQ(WideToSystem("a\\b"), "a?b");
  SetSystemCodePage(932);
  EXPECT_TRUE(SystemCodePageKeepsAscii());
  EXPECT_EQ(SystemToWide("a\\b~"), "a\\b~");
  EXPECT_EQ(WideToSystem("a\\b~"), "a\\b~");
}

TEST(CodePages, UnknownCodePageRaisesNamingIt) {
  // The text is plain ASCII on purpose: the page number must be checked even when the text would
  // need no table.
  for (int codePage : {1200, 20127, 99999, -1}) {
    try {
      AnsiToWideCP("x", codePage);
      ADD_FAILURE() << "no error for code page " << codePage;
    } catch (const EConvertError &e) {
      EXPECT_TRUE(e.Message().contains(QString::number(codePage))) << e.what();
    }
    EXPECT_THROW(WideToAnsiCP("x", codePage), EConvertError);
  }
}

TEST(CodePages, LeadBytesOfTheSystemAndOfAGivenCodePage) {
  struct LeadCase {
    int codePage;
    // Inclusive bounds; an empty list means that no byte of the page is a lead byte.
    std::vector<std::pair<int, int>> ranges;
  };
  const LeadCase cases[] = {
      {932, {{0x81, 0x9F}, {0xE0, 0xFC}}}, {936, {{0x81, 0xFE}}}, {949, {{0x81, 0xFE}}},
      {950, {{0x81, 0xFE}}}, {1361, {{0x84, 0xD3}, {0xD8, 0xDE}, {0xE0, 0xF9}}}, {1252, {}}, {866, {}},
  };
  for (const LeadCase &c : cases) {
    SystemCodePageScope scope(c.codePage);
    for (int b = 0; b < 256; ++b) {
      bool expected = false;
      for (auto [first, last] : c.ranges)
        expected = expected || (b >= first && b <= last);
      EXPECT_EQ(IsDBCSLeadByte(static_cast<unsigned char>(b)), expected) << c.codePage << " byte " << b;
      EXPECT_EQ(IsDBCSLeadByteEx(c.codePage, static_cast<unsigned char>(b)), expected) << c.codePage << " byte " << b;
      // Page 1250 has no lead bytes, so a true here would mean that the function looked at the
      // system page instead of its argument.
      EXPECT_FALSE(IsDBCSLeadByteEx(1250, static_cast<unsigned char>(b))) << "whatever the system's page";
    }
  }
}

} // namespace
