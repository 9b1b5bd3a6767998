// TqlxWideStrings: text splitting and joining, positional edits, UTF-16 files and
// streams, assignment with 8-bit lists and the template stream lines; the
// character-set conversions.
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"
#include "report/text/charsets.h"
#include "report/text/wide_strings.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

const QChar kLineSeparator(0x2028);

QStringList WideTextLines(const TqlxWideStrings &list) {
  QStringList out;
  for (int i = 0; i < list.Count(); ++i)
    out << list.Get(i);
  return out;
}

void FillWide(TqlxWideStrings &list, const QStringList &lines) {
  list.Clear();
  for (const QString &line : lines)
    list.Add(line);
}

TEST(TqlxWideStrings, SetTextStrSplitsAtEveryBreakKind) {
  struct Case {
    QString text;
    QStringList lines;
  };
  const Case cases[] = {
      {"one line\t\x0B\x0C\x0E", {"one line\t\x0B\x0C\x0E"}},
      {"a\r\nb\rc\n", {"a", "b", "c"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {QString("a") + kLineSeparator + "b", {"a", "b"}},
      {QString("a\r\n") + kLineSeparator + "b", {"a", "b"}},  // CR, LF and U+2028 make one break
      {QString("a") + kLineSeparator + "\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {QString("a\r\nb") + QChar(0) + "c\r\nd", {"a", "b"}},  // NUL ends the text
      {"\r\n", {""}},
      {"", {}},
      {QString(QChar(0)) + "x", {}},
      {QString("a\r\n") + QChar(0) + "b", {"a"}},
      {QString("a\r") + QChar(0), {"a"}},
      {QString("ab") + QChar(0), {"ab"}},
      {"1\n2\n3\n4\n5\n6\n7\n8\r\n9\r\n\r\n", {"1", "2", "3", "4", "5", "6", "7", "8", "9", ""}},
      {"1\n2\n3\n4\n5\n6\n7\n8", {"1", "2", "3", "4", "5", "6", "7", "8"}},
  };
  TqlxWideStrings list;
  for (const Case &c : cases) {
    list.Add("old");
    list.SetTextStr(c.text);
    EXPECT_EQ(WideTextLines(list), c.lines) << c.text.toStdString();
    list.Add("old");
    const QByteArray utf8 = c.text.toUtf8();
    list.SetTextUtf8(std::string_view(utf8.constData(), size_t(utf8.size())));
    EXPECT_EQ(WideTextLines(list), c.lines) << "UTF-8: " << c.text.toStdString();
    list.Add("old");
    list.SetTextUtf16(c.text.toStdU16String());
    EXPECT_EQ(WideTextLines(list), c.lines) << "UTF-16: " << c.text.toStdString();
    if (c.text.contains(QChar(0)) || c.text.contains('\r') || c.text.contains('\n') || c.text.contains(kLineSeparator))
      continue;
    list.Add("old");
    list.SetUnbrokenText(c.text.toStdU16String());
    EXPECT_EQ(WideTextLines(list), c.lines) << "unbroken: " << c.text.toStdString();
  }
  FillWide(list, {"a", "b"});
  EXPECT_EQ(list.GetTextStr(), "a\r\nb\r\n");
  FillWide(list, {"", ""});
  EXPECT_EQ(list.Text(), "\r\n\r\n");
  list.Clear();
  EXPECT_EQ(list.GetTextStr(), "");
}

// The text is kept between changes: after every kind of change, read once
// before it, the text is that of the lines the list then holds.
TEST(TqlxWideStrings, TheTextFollowsEveryChange) {
  auto joined = [](const TqlxWideStrings &list) {
    QString text;
    for (const QString &line : WideTextLines(list))
      text += line + "\r\n";
    return text;
  };
  TqlxWideStrings other;
  FillWide(other, {"x", "y"});
  TStringList narrow;
  narrow.Add("n1");
  narrow.Add("n2");
  const std::vector<std::pair<const char *, std::function<void(TqlxWideStrings &)>>> changes = {
      {"SetTextStr plain", [](TqlxWideStrings &l) { l.SetTextStr("p\r\nq\r\n"); }},
      {"SetTextStr lone breaks", [](TqlxWideStrings &l) { l.SetTextStr("p\rq\nr"); }},
      {"SetTextStr separator", [](TqlxWideStrings &l) { l.SetTextStr(QString("p\r\n") + kLineSeparator + "q\r\n"); }},
      {"SetTextStr NUL", [](TqlxWideStrings &l) { l.SetTextStr(QString("p\r\n") + QChar(0) + "q\r\n"); }},
      {"SetTextStr empty", [](TqlxWideStrings &l) { l.SetTextStr(""); }},
      {"SetTextStr own text", [](TqlxWideStrings &l) { l.SetTextStr(l.GetTextStr()); }},
      {"Add", [](TqlxWideStrings &l) { l.Add("added"); }},
      {"Insert", [](TqlxWideStrings &l) { l.Insert(0, "first"); }},
      {"Put at end", [](TqlxWideStrings &l) { l.Put(l.Count(), "last"); }},
      {"Delete", [](TqlxWideStrings &l) { l.Delete(0); }},
      {"Clear", [](TqlxWideStrings &l) { l.Clear(); }},
      {"AddStrings itself", [](TqlxWideStrings &l) { l.AddStrings(l); }},
      {"Assign wide", [&](TqlxWideStrings &l) { l.Assign(other); }},
      {"Assign narrow", [&](TqlxWideStrings &l) { l.Assign(narrow); }},
      {"SetTextUtf8", [](TqlxWideStrings &l) { l.SetTextUtf8("u\r\nv"); }},
      {"SetTextUtf16", [](TqlxWideStrings &l) { l.SetTextUtf16(u"u\nv"); }},
      {"SetUnbrokenText", [](TqlxWideStrings &l) { l.SetUnbrokenText(u"whole"); }},
      {"ReadUTF8Property", [](TqlxWideStrings &l) { l.ReadUTF8Property({"r1", "r2"}); }},
      {"ReadStringsProperty", [](TqlxWideStrings &l) { l.ReadStringsProperty({AnsiString("s1"), QString("s2")}); }},
  };
  for (const auto &[name, change] : changes) {
    TqlxWideStrings list;
    list.SetTextStr("a\r\nb\r\n");
    ASSERT_EQ(list.GetTextStr(), "a\r\nb\r\n");
    change(list);
    EXPECT_EQ(list.GetTextStr(), joined(list)) << name;
    list.Add("then");
    EXPECT_EQ(list.GetTextStr(), joined(list)) << name << ", then Add";
  }
  // Its own text given back still clears the lines' objects and tags.
  TqlxWideStrings list;
  list.SetTextStr("a\r\nb\r\n");
  list.PutObject(0, &other);
  list.PutTag(1, 7);
  list.SetTextStr(list.GetTextStr());
  EXPECT_EQ(list.GetObject(0), nullptr);
  EXPECT_EQ(list.GetTag(1), 0);
  EXPECT_EQ(WideTextLines(list), QStringList({"a", "b"}));
}

// Splitting the bytes gives the lines of the decoded text, also where broken
// sequences meet a break or mimic the line separator's bytes.
TEST(TqlxWideStrings, SetTextUtf8SplitsAsTheDecodedText) {
  const std::string texts[] = {
      "Stra\xC3\x9F" "e\r\nline two",
      "a\xE2\x80\xA8" "b",
      "a\xE2\x80\r\nb",          // a sequence cut short by a break
      "a\xE2\r\xA8" "b",
      "a\xE1\xE2\x80\xA8" "b",      // a broken lead before the separator
      "a\xF0\x9F\x98\x80\nb\xF0\x9F",
      "\xE2\x80\xA8\xE2\x80\xA8x",
      "\xEF\xBB\xBFmark\r\n\xEF\xBB\xBF",
      "\xEF\xBB\xBF\xEF\xBB\xBF" "a\n\xEF\xBB\xBF\xEF\xBB\xBF" "b\r\n\xEF\xBB",
      "a\xC0\x8A" "b\xED\xA0\x80\n",  // overlong and surrogate forms
      std::string("a\xE2\x80\0b\nc", 8),
      "\x80\x80\r\xFF",
  };
  TqlxWideStrings bytes, decoded;
  for (const std::string &text : texts) {
    bytes.SetTextUtf8(text);
    decoded.SetTextStr(QString::fromUtf8(text.data(), qsizetype(text.size())));
    EXPECT_EQ(WideTextLines(bytes), WideTextLines(decoded)) << text;
    EXPECT_EQ(bytes.GetTextStr(), decoded.GetTextStr()) << text;
  }
  // Texts mixed from the bytes that matter, past the eight the scanner takes at once.
  const std::string alphabet("ab\r\n\t\0\xE2\x80\xA8\xEF\xBB\xBF\xC3\x9F\xFF", 15);
  std::uint32_t seed = 12345;
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    seed = seed * 1103515245u + 12345u;
    for (std::uint32_t n = (seed >> 16) % 40; n > 0; --n) {
      seed = seed * 1103515245u + 12345u;
      text += alphabet[(seed >> 16) % alphabet.size()];
    }
    bytes.SetTextUtf8(text);
    decoded.SetTextStr(QString::fromUtf8(text.data(), qsizetype(text.size())));
    ASSERT_EQ(WideTextLines(bytes), WideTextLines(decoded)) << QByteArray::fromStdString(text).toHex().toStdString();
  }
}

TEST(TqlxWideStrings, InsertReplacesWithinTheListAndAppendsAtTheEnd) {
  struct Case {
    int index;
    QStringList result;  // empty: the edit raises
  };
  const Case cases[] = {{0, {"x", "b"}}, {1, {"a", "x"}}, {2, {"a", "b", "x"}}, {3, {}}, {-1, {}}};
  TObject object;
  for (const Case &c : cases) {
    for (bool viaPut : {false, true}) {
      TqlxWideStrings list;
      FillWide(list, {"a", "b"});
      list.PutObject(0, &object);
      try {
        viaPut ? list.Put(c.index, "x") : list.Insert(c.index, "x");
        EXPECT_EQ(WideTextLines(list), c.result) << c.index;
        EXPECT_EQ(list.GetObject(0), &object);  // the line's object stays
      } catch (const EListError &e) {
        EXPECT_TRUE(c.result.isEmpty()) << c.index;
        EXPECT_EQ(e.Message(), "Wide String Out of Bounds");
        EXPECT_EQ(WideTextLines(list), (QStringList{"a", "b"}));
      }
    }
  }
}

TEST(TqlxWideStrings, ReadsOutsideTheRangeAreQuietDeleteIsNot) {
  TqlxWideStrings list;
  TObject object;
  list.AddObject("a", &object);
  list.AddTagged("b", 3);
  EXPECT_EQ(list.Get(-1), "");
  EXPECT_EQ(list.Get(2), "");
  EXPECT_EQ(list.GetObject(2), nullptr);
  EXPECT_EQ(list.GetTag(5), 0);
  list.PutObject(7, &object);
  list.PutTag(-1, 9);
  EXPECT_EQ(list.GetObject(0), &object);
  EXPECT_EQ(list.GetTag(1), 3);
  EXPECT_EQ(list.IndexOf("A"), -1);
  EXPECT_EQ(list.IndexOf("b"), 1);
  try {
    list.Delete(2);
    ADD_FAILURE() << "Delete(2) accepted";
  } catch (const EListError &e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (2)");
  }
  list.Delete(0);
  EXPECT_EQ(WideTextLines(list), QStringList{"b"});
  EXPECT_EQ(list.GetTag(0), 3);
}

TEST(TqlxWideStrings, LoadFromStreamDetectsUtf16ByItsMark) {
  struct Case {
    std::string bytes;
    QStringList lines;
  };
  const Case cases[] = {
      {std::string("\xFF\xFE" "A\0", 4), {"A"}},
      {std::string("\xFF\xFE" "a\0\r\0\n\0\x2C\x01\x28\x20z\0", 14), {"a", QString(QChar(0x12C)), "z"}},
      {std::string("\xFF\xFE" "A\0B", 5), {"A"}},  // an odd last byte is ignored
      {"ab", {"ab"}},
      {"\xE9t\xE9\r\n\x80", {QString::fromUtf8("\xC3\xA9t\xC3\xA9"), QString::fromUtf8("\xE2\x82\xAC")}},
      {"\xFF\xFE", {}},  // only the mark: an empty text
      {"", {}},
  };
  for (const Case &c : cases) {
    TqlxWideStrings list;
    list.Add("old");
    TMemoryStream stream(c.bytes);
    list.LoadFromStream(stream);
    EXPECT_EQ(WideTextLines(list), c.lines) << c.bytes;
  }
  // Reading starts at the stream's position.
  TMemoryStream stream(std::string("xx\xFF\xFE" "B\0", 6));
  stream.SetPosition(2);
  TqlxWideStrings list;
  list.LoadFromStream(stream);
  EXPECT_EQ(WideTextLines(list), QStringList{"B"});
}

TEST(TqlxWideStrings, FilesAreUtf16WithoutMarkAndLoadBack) {
  qlx::test::ScratchDir dir;
  const QString file = dir.File("memo.txt");
  TqlxWideStrings list;
  const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");
  FillWide(list, {"A", smiley});
  list.SaveToFile(file);
  EXPECT_EQ(qlx::test::ReadFile(file), std::string("A\0\r\0\n\0\x3D\xD8\x00\xDE\r\0\n\0", 14));

  // Without a mark the file reads as 8-bit text; LoadUTF16Text reads it as UTF-16.
  TFileStream stream(file, fmOpenRead);
  TqlxWideStrings back;
  LoadUTF16Text(back, stream);
  EXPECT_EQ(WideTextLines(back), (QStringList{"A", smiley}));

  qlx::test::WriteFile(file, std::string("\xFF\xFE" "x\0", 4));
  back.LoadFromFile(file);
  EXPECT_EQ(WideTextLines(back), QStringList{"x"});
  EXPECT_THROW(back.LoadFromFile(dir.File("missing")), EFOpenError);
  EXPECT_EQ(WideTextLines(back), QStringList{"x"});

  TMemoryStream memory;
  back.SaveToStream(memory);
  EXPECT_EQ(memory.Bytes(), std::string("x\0\r\0\n\0", 6));
}

TEST(TqlxWideStrings, AssignmentWithStringListsKeepsObjectsAndTags) {
  TObject object;
  TqlxWideStrings wide;
  wide.AddObject(QString::fromUtf8("\xC5\xA1"), &object);
  wide.AddTagged("flags", 3);

  TStringList narrow;
  narrow.Add("old");
  QStringList events;
  narrow.SetOnChange([&](TObject *) { events << "change"; });
  wide.AssignTo(narrow);
  EXPECT_EQ(events, QStringList{"change"});  // one update bracket
  ASSERT_EQ(narrow.Count(), 2);
  EXPECT_EQ(narrow.Get(0), QString::fromUtf8("\xC5\xA1"));
  EXPECT_EQ(narrow.Objects(0), &object);
  EXPECT_EQ(narrow.Tags(1), 3);

  TqlxWideStrings back;
  back.Add("old");
  back.Assign(narrow);
  EXPECT_EQ(WideTextLines(back), WideTextLines(wide));
  EXPECT_EQ(back.GetObject(0), &object);
  EXPECT_EQ(back.GetTag(1), 3);

  TqlxWideStrings other;
  wide.AssignTo(other);
  EXPECT_EQ(WideTextLines(other), WideTextLines(wide));
  EXPECT_EQ(other.GetTag(1), 3);
  other.AddStrings(other);
  EXPECT_EQ(other.Count(), 4);
  other.Assign(other);
  EXPECT_EQ(other.Count(), 4);
}

TEST(TqlxWideStrings, TemplateStreamLines) {
  TqlxWideStrings list;
  EXPECT_FALSE(list.HasStreamData());
  FillWide(list, {QString::fromUtf8("\xC3\xA9"), "", "x"});
  EXPECT_TRUE(list.HasStreamData());
  const std::vector<AnsiString> utf8 = list.WriteUTF8Property();
  EXPECT_EQ(utf8, (std::vector<AnsiString>{"\xC3\xA9", "", "x"}));

  TqlxWideStrings back;
  back.Add("old");
  back.ReadUTF8Property(utf8);
  EXPECT_EQ(WideTextLines(back), WideTextLines(list));
  back.ReadUTF8Property({"\xFF" "a"});
  EXPECT_EQ(WideTextLines(back), QStringList{QString(QChar(0xFFFD)) + "a"});

  back.ReadStringsProperty({AnsiString("\xE9"), QString(QChar(0x3042)), AnsiString("")});
  EXPECT_EQ(WideTextLines(back), (QStringList{QString(QChar(0xE9)), QString(QChar(0x3042)), ""}));
}

TEST(Charsets, CodePagesAndLocales) {
  struct Case {
    int charset, codePage, locale;
  };
  const int thread = GetThreadLocale();
  const Case cases[] = {
      {0, 1252, thread},    {1, SystemCodePage(), thread}, {2, 42, thread},      {77, 2, thread},
      {128, 932, 1041},     {129, 949, 1042},              {130, 1361, 2066},    {134, 936, 2052},
      {136, 950, 3076},     {161, 1253, 1032},             {162, 1254, 1055},    {163, 1258, 1066},
      {177, 1255, 1037},    {178, 1256, 13313},            {186, 1257, 1061},    {204, 1251, 1049},
      {222, 874, 1054},     {238, 1250, 1029},             {255, 1, thread},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(CharsetToCodePage(c.charset), c.codePage) << c.charset;
    EXPECT_EQ(CharsetToLocale(c.charset), c.locale) << c.charset;
  }
  for (int unknown : {3, 100, 200, -1})
    EXPECT_THROW(CharsetToCodePage(unknown), EOSError) << unknown;
  EXPECT_EQ(CharsetToLocale(3), thread);
}

TEST(Charsets, ConversionsByCharsetOrCodePage) {
  EXPECT_EQ(AnsiToWide("\xC0", 204), QString(QChar(0x410)));
  EXPECT_EQ(AnsiToWide("\xC0", 204, 1253), QString(QChar(0x390)));  // the code page wins
  EXPECT_EQ(WideToAnsi(QString(QChar(0x410)), 204), "\xC0");
  EXPECT_EQ(AnsiToWide("\x80", MAC_CHARSET), QString(QChar(0xC4)));
  EXPECT_EQ(AnsiToWide("A", SYMBOL_CHARSET), QString(QChar(0xF041)));
  EXPECT_EQ(AnsiToWide("", 128), "");
  EXPECT_EQ(WideToAnsi("", 128), "");
  EXPECT_THROW(AnsiToWide("x", 3), EOSError);

  const int savedOem = OemCodePage();
  SetOemCodePage(437);
  EXPECT_EQ(AnsiToWide("\x82", OEM_CHARSET), QString(QChar(0xE9)));
  // box drawing has no place in 1252: each byte still gives one byte
  EXPECT_EQ(OemToAnsiText("\x82t\x82\xC4!"), "\xE9t\xE9?!");
  SetOemCodePage(savedOem);
}

} // namespace
