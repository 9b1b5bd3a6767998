// TStringList: delimited and line text forms, Name=Value access, sorted lists with
// Find and duplicates, change notifications, files and the index errors.
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Reads the lines through Count and Get instead of a text form, so quoting and splitting cannot
// hide a difference between the list and the expected lines.
QStringList Lines(const TStrings &list) {
  QStringList out;
  for (int i = 0; i < list.Count(); ++i)
    out << list.Get(i);
  return out;
}

// Adds line by line without parsing, so commas, quotes and blanks arrive as given. Add still
// follows the list's own settings, such as its sort order.
void Fill(TStrings &list, const QStringList &lines) {
  list.Clear();
  for (const QString &line : lines)
    list.Add(line);
}

TEST(TStringList, SettingCommaText) {
  struct Case {
    QString text;
    QStringList lines;
  };
  // A closing quote ends a line even without a comma after it: "ab"cd,e gives ab, cd and e. A zero
  // character ends the whole text, so the b behind it is dropped.
  const Case cases[] = {
      {"a,b,c", {"a", "b", "c"}},
      {"\"a b\",c", {"a b", "c"}},
      {"a b,c", {"a", "b", "c"}},  // blanks outside quotes separate too
      {"a\tb", {"a", "b"}},
      {"\"a\"\"b\",c", {"a\"b", "c"}},
      {"a,\"b,c\"", {"a", "b,c"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},  // a delimiter at the very end adds an empty line
      {"a, ", {"a"}},     // ... but not when blanks follow it
      {",a", {"", "a"}},
      {"  a  ,  b  ", {"a", "b"}},
      {"", {}},
      {"   ", {}},
      {"\"\"", {""}},
      {"\"\",\"\"", {"", ""}},
      {"\"ab\"cd,e", {"ab", "cd", "e"}},
      {"\"unterminated", {"unterminated"}},  // nothing of an unclosed quote is lost
      {QString("a") + QChar(0) + ",b", {"a"}},
  };
  TStringList list;
  for (const Case &c : cases) {
    // The list is reused from row to row, so setting the text must replace the earlier lines, also
    // when the new text yields none.
    list.SetCommaText(c.text);
    EXPECT_EQ(Lines(list), c.lines) << c.text.toStdString();
  }
}

TEST(TStringList, GettingCommaTextRoundTrips) {
  struct Case {
    QStringList lines;
    QString text;
  };
  // Blanks, tabs, commas and quotes force quoting, and inner quotes are doubled. A lone empty line
  // is written as a pair of quotes to tell it from an empty list, while two empty lines need just
  // the comma between them. The literals in the last row are split because a hex escape would
  // otherwise take the following e as another digit.
  const Case cases[] = {
      {{"a", "b", "c"}, "a,b,c"},
      {{"a b"}, "\"a b\""},
      {{""}, "\"\""},
      {{}, ""},
      {{"a", "", "b"}, "a,,b"},
      {{"", ""}, ","},
      {{"a\"b"}, "\"a\"\"b\""},
      {{"b,c"}, "\"b,c\""},
      {{"x\ty"}, "\"x\ty\""},
      {{" lead", "trail "}, "\" lead\",\"trail \""},
      {{QString::fromUtf8("\xC5\xA1" "e\xC5\xA1")}, QString::fromUtf8("\xC5\xA1" "e\xC5\xA1")},
  };
  TStringList list;
  TStringList back;
  for (const Case &c : cases) {
    Fill(list, c.lines);
    EXPECT_EQ(list.CommaText(), c.text);
    // Parses the text just produced, not the expected one, so writer and parser must agree with
    // each other.
    back.SetCommaText(list.CommaText());
    EXPECT_EQ(Lines(back), c.lines) << c.text.toStdString();
  }
}

TEST(TStringList, DelimitedTextUsesItsOwnDelimiterAndQuote) {
  TStringList list;
  list.SetDelimiter(';');
  list.SetQuoteChar('\'');
  Fill(list, {"it's", "x;y", "z", "a,b"});
  // Quoting follows the characters set above: it's is quoted and its apostrophe doubled, while a,b
  // needs no quotes. CommaText below ignores both settings and keeps to comma and double quote.
  EXPECT_EQ(list.DelimitedText(), "'it''s';'x;y';z;a,b");
  EXPECT_EQ(list.CommaText(), "it's,x;y,z,\"a,b\"");
  // The blank after the closing quote separates r from p;q, the doubled delimiter gives an empty
  // line, and the last one adds another at the end.
  list.SetDelimitedText("'p;q' r;;s;");
  EXPECT_EQ(Lines(list), (QStringList{"p;q", "r", "", "s", ""}));
}

TEST(TStringList, TextSplitsAtCrLfOrCrLf) {
  struct Case {
    QString text;
    QStringList lines;
  };
  // CR followed by LF is one break, but LF followed by CR is two, which puts an empty line between
  // a and b. A break at the end closes its line without starting a new one.
  const Case cases[] = {
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"", {}},
      {QString("a\r\nb") + QChar(0) + "c", {"a", "b"}},
  };
  TStringList list;
  for (const Case &c : cases) {
    list.SetText(c.text);
    EXPECT_EQ(Lines(list), c.lines) << c.text.toStdString();
  }
  Fill(list, {"a", "", "b"});
  // Each line is followed by its own break, the last one included, so reading this text back gives
  // the same three lines.
  EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
  list.Clear();
  EXPECT_EQ(list.Text(), "");
}

TEST(TStringList, NamesAndValues) {
  TStringList list;
  // The first separator splits a line, so B=2=3 has the name B and the value 2=3. A line without a
  // separator reports both name and value as empty.
  Fill(list, {"a=1", "B=2=3", "plain", "=x", "d="});
  const QStringList names = {"a", "B", "", "", "d"};
  const QStringList values = {"1", "2=3", "", "x", ""};
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list.Names(i), names[i]) << i;
    EXPECT_EQ(list.ValueFromIndex(i), values[i]) << i;
  }
  EXPECT_EQ(list.Values("b"), "2=3");  // names compare without regard to case
  EXPECT_EQ(list.Values("plain"), "");
  EXPECT_EQ(list.Values(""), "x");
  EXPECT_EQ(list.IndexOfName("D"), 4);
  EXPECT_EQ(list.IndexOfName("missing"), -1);

  // An existing name is changed in place and an unknown one is appended. The empty value given to
  // B removes its line, which moves plain up to index 1.
  list.SetValues("a", "9");
  list.SetValues("new", "v");
  list.SetValues("B", "");
  EXPECT_EQ(Lines(list), (QStringList{"a=9", "plain", "=x", "d=", "new=v"}));
  // Index 1 is plain, which has no name to keep, so its whole text is replaced by =w.
  list.SetValueFromIndex(1, "w");
  EXPECT_EQ(list.Get(1), "=w");
  // A negative index appends a line instead of raising, unlike the positional calls that report an
  // index error.
  list.SetValueFromIndex(-1, "z");
  EXPECT_EQ(list.Get(list.Count() - 1), "=z");

  list.SetNameValueSeparator(':');
  list.SetText("k:v\r\nk2:v2");
  EXPECT_EQ(list.Values("K2"), "v2");
  EXPECT_EQ(list.Names(0), "k");
}

TEST(TStringList, SortedAddFindAndDuplicates) {
  TStringList list;
  list.SetSorted(true);
  for (const char *s : {"pear", "Apple", "fig", "apple"})
    list.Add(s);
  // dupIgnore (the default) keeps the first of equal lines and returns its index
  EXPECT_EQ(Lines(list), (QStringList{"Apple", "fig", "pear"}));
  EXPECT_EQ(list.Add("FIG"), 1);

  int index = -1;
  EXPECT_TRUE(list.Find("PEAR", index));
  EXPECT_EQ(index, 2);
  // On a miss, index receives the place where the line would be inserted: 1 for banana, between
  // Apple and fig, and 3, the line count, for zzz.
  EXPECT_FALSE(list.Find("banana", index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(list.Find("zzz", index));
  EXPECT_EQ(index, 3);
  EXPECT_EQ(list.IndexOf("apple"), 0);
  EXPECT_EQ(list.IndexOf("kiwi"), -1);

  list.SetDuplicates(dupError);
  try {
    list.Add("APPLE");
    ADD_FAILURE() << "duplicate accepted";
  } catch (const EStringListError &e) {
    EXPECT_EQ(e.Message(), "String list does not allow duplicates");
  }
  // The refused duplicate must not have been inserted before the exception.
  EXPECT_EQ(list.Count(), 3);

  list.SetDuplicates(dupAccept);
  EXPECT_EQ(list.Add("apple"), 0);  // before the equal line already there
  EXPECT_EQ(list.Add("Fig"), 2);
  EXPECT_EQ(Lines(list), (QStringList{"apple", "Apple", "Fig", "fig", "pear"}));
  // Among equal lines Find gives the first, so the answer is Fig at 2 and not fig at 3.
  EXPECT_TRUE(list.Find("FIG", index));
  EXPECT_EQ(index, 2);
}

TEST(TStringList, SortedListRefusesPositionalEditsWithoutLosingLines) {
  TStringList list;
  Fill(list, {"c", "a", "b"});
  list.SetSorted(true);
  EXPECT_EQ(Lines(list), (QStringList{"a", "b", "c"}));
  // The three edits run one after another on the same list. Comparing the lines after each shows
  // whether an edit took a line out before it raised.
  for (auto edit : std::vector<std::function<void()>>{[&] { list.Insert(0, "z"); },
                                                      [&] { list.SetStrings(0, "z"); },
                                                      [&] { list.Move(0, 2); }}) {
    try {
      edit();
      ADD_FAILURE() << "edit of a sorted list accepted";
    } catch (const EStringListError &e) {
      EXPECT_EQ(e.Message(), "Operation not allowed on sorted list");
    }
    EXPECT_EQ(Lines(list), (QStringList{"a", "b", "c"}));
  }
}

TEST(TStringList, CaseSensitivityDecidesOrderAndSearch) {
  TStringList list;
  list.SetDuplicates(dupAccept);
  Fill(list, {"B", "a", "b", "A"});
  list.SetSorted(true);
  EXPECT_EQ(Lines(list), (QStringList{"a", "A", "B", "b"}));  // stable among equals
  // Changing the case rule re-sorts a sorted list at once. Lower case goes before upper case
  // within a letter; this is not byte order, which would put A and B first.
  list.SetCaseSensitive(true);
  EXPECT_EQ(Lines(list), (QStringList{"a", "A", "b", "B"}));
  EXPECT_EQ(list.IndexOf("B"), 3);
  EXPECT_EQ(list.IndexOf("b"), 2);
  // Turning sorting off leaves the lines where they are, so B is still found at 3.
  list.SetSorted(false);
  EXPECT_EQ(list.IndexOf("B"), 3);
  list.SetCaseSensitive(false);
  // The list is no longer sorted, so the lines stay put, and ignoring case the search stops at b,
  // the first match.
  EXPECT_EQ(list.IndexOf("B"), 2);
  EXPECT_EQ(list.IndexOfName("x"), -1);
}

TEST(TStringList, CustomSortAndAnInconsistentCompare) {
  TStringList list;
  Fill(list, {"10", "9", "100", "9"});
  // The compare function receives the list and two indexes, not the lines themselves. Going by
  // number puts 9 before 10, where text order would put it last.
  list.CustomSort([](const TStringList &l, int a, int b) { return l.Get(a).toInt() - l.Get(b).toInt(); });
  EXPECT_EQ(Lines(list), (QStringList{"9", "9", "10", "100"}));

  // The fixed seed makes each run repeat the same sequence.
  std::mt19937 random(3);
  QStringList many;
  for (int i = 0; i < 300; ++i)
    many << QString::number(i);
  Fill(list, many);
  // The answers -1, 0 and 1 come at random, so they describe no valid order. std::sort has
  // undefined behaviour with such a comparison; CustomSort has to end and keep the lines intact.
  list.CustomSort([&](const TStringList &, int, int) { return int(random() % 3) - 1; });
  QStringList after = Lines(list);
  // The resulting order is arbitrary, so both sides are sorted as text and just their contents are
  // compared.
  after.sort();
  many.sort();
  EXPECT_EQ(after, many);
}

TEST(TStringList, ObjectsAndTagsTravelWithTheirLines) {
  // These are locals declared before the list, so they outlive it, and the list may point at them
  // but must not delete them.
  TObject one, two;
  TStringList list;
  list.AddObject("b", &one);
  list.AddTagged("a", 42);
  // Inserting at the front shifts b to 1 and a to 2, and their object and tag must move with them.
  list.InsertObject(0, "c", &two);
  EXPECT_EQ(list.IndexOfObject(&one), 1);
  EXPECT_EQ(list.IndexOfTag(42), 2);
  list.Sort();
  EXPECT_EQ(Lines(list), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(list.Tags(0), 42);
  EXPECT_EQ(list.Objects(1), &one);
  EXPECT_EQ(list.Objects(2), &two);
  // From a, b, c the exchange gives c, b, a; the move then takes c out and puts it back at 1,
  // giving b, c, a.
  list.Exchange(0, 2);
  list.Move(0, 1);
  EXPECT_EQ(Lines(list), (QStringList{"b", "c", "a"}));
  EXPECT_EQ(list.Objects(1), &two);
  EXPECT_EQ(list.Tags(2), 42);
  // Replacing the text of a line leaves its tag alone.
  list.SetStrings(2, "z");
  EXPECT_EQ(list.Tags(2), 42);

  TStringList copy;
  copy.Add("old");
  copy.Assign(list);
  EXPECT_TRUE(copy.Equals(list));
  EXPECT_EQ(copy.Objects(0), &one);
  EXPECT_EQ(copy.Tags(2), 42);
  // The list is its own source here. The three lines must be taken once, giving 6; a loop that
  // followed the growing count would not end.
  copy.AddStrings(copy);
  EXPECT_EQ(copy.Count(), 6);
  EXPECT_FALSE(copy.Equals(list));
  copy.SetStrings(0, "B");
  // Assign has to replace the six lines, one of them changed, instead of adding to them.
  copy.Assign(list);
  EXPECT_TRUE(copy.Equals(list));
}

TEST(TStringList, ChangeNotificationsFollowUpdateBrackets) {
  TStringList list;
  QStringList events;
  // Both handlers record the count at the moment they are called, which shows that OnChanging
  // comes before the edit and OnChange after it.
  list.SetOnChanging([&](TObject *sender) {
    EXPECT_EQ(sender, &list);
    events << QString("changing %1").arg(list.Count());
  });
  list.SetOnChange([&](TObject *) { events << QString("change %1").arg(list.Count()); });
  list.Add("a");
  EXPECT_EQ(events, (QStringList{"changing 0", "change 1"}));

  events.clear();
  // With nested brackets one pair of events covers everything inside. OnChanging reports the
  // single line present at the start, and OnChange waits for the outer EndUpdate, when x, y and z
  // make three.
  list.BeginUpdate();
  list.BeginUpdate();
  list.Add("b");
  list.SetCommaText("x,y,z");
  list.EndUpdate();
  EXPECT_EQ(events, (QStringList{"changing 1"}));
  list.EndUpdate();
  EXPECT_EQ(events, (QStringList{"changing 1", "change 3"}));

  events.clear();
  list.EndUpdate();  // unmatched: ignored
  // The surplus EndUpdate must not upset the nesting, so this edit again raises exactly one pair,
  // with 3 lines before and 2 after.
  list.SetText("p\r\nq");
  EXPECT_EQ(events, (QStringList{"changing 3", "change 2"}));
}

TEST(TStringList, IndexErrorsNameTheIndex) {
  TStringList list;
  Fill(list, {"a", "b"});
  struct Case {
    std::function<void()> call;
    int index;
  };
  // The list has two lines, so 2 is already out of range for reading, yet Insert takes an index up
  // to 2 and fails at 3. Where a call has two indexes, the message must name the bad one: the
  // second for Exchange, the first for Move.
  const Case cases[] = {
      {[&] { list.Get(2); }, 2},           {[&] { list.Get(-1); }, -1},
      {[&] { list.Objects(5); }, 5},       {[&] { list.SetObjects(2, nullptr); }, 2},
      {[&] { list.Delete(2); }, 2},        {[&] { list.Insert(3, "x"); }, 3},
      {[&] { list.Exchange(0, 2); }, 2},   {[&] { list.Move(2, 0); }, 2},
      {[&] { list.SetStrings(-3, "x"); }, -3}, {[&] { list.Names(7); }, 7},
  };
  for (const Case &c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no error for index " << c.index;
    } catch (const EStringListError &e) {
      EXPECT_EQ(e.Message(), QString("List index out of bounds (%1)").arg(c.index));
    }
  }
  // None of the refused calls may have altered the list.
  EXPECT_EQ(Lines(list), (QStringList{"a", "b"}));
}

TEST(TStringList, FilesHoldSystemCodePageText) {
  qlx::test::ScratchDir dir;
  const QString file = dir.File("lines.txt");
  TStringList list;
  Fill(list, {QString::fromUtf8("\xC5\xA1um"), QString::fromUtf8("\xE2\x82\xAC 5"), QString::fromUtf8("\xE4\xB8\xAD")});
  list.SaveToFile(file);
  // The euro sign and the s with caron each become one byte of the system code page, and the
  // Chinese character, which has no place there, becomes a question mark. The expected bytes
  // therefore depend on the code page in force when the test starts.
  EXPECT_EQ(qlx::test::ReadFile(file), "\x9Aum\r\n\x80 5\r\n?\r\n");

  const int saved = SystemCodePage();
  SetSystemCodePage(1251);
  qlx::test::WriteFile(file, "\xC0\xE1\r\n\x88");
  list.LoadFromFile(file);
  // The code page is shared by the whole process and matters while the file is being decoded, so
  // it is put back before the lines are checked. In 1251 the euro sign is byte 88, not 80 as in
  // the file saved above.
  SetSystemCodePage(saved);
  EXPECT_EQ(Lines(list), (QStringList{QString::fromUtf8("\xD0\x90\xD0\xB1"), QString::fromUtf8("\xE2\x82\xAC")}));

  TMemoryStream stream("skip|one\ntwo");
  // Loading starts at the current position, so the five characters of skip| are left out.
  stream.SetPosition(5);
  list.LoadFromStream(stream);
  EXPECT_EQ(Lines(list), (QStringList{"one", "two"}));
  TMemoryStream out;
  list.SaveToStream(out);
  // The single LF of the source is not remembered: saving writes CR LF after each line, the last
  // one too.
  EXPECT_EQ(out.Bytes(), "one\r\ntwo\r\n");
  EXPECT_THROW(list.LoadFromFile(dir.File("missing.txt")), EFOpenError);
  // A load that cannot open its file must leave the old lines, so they may not be cleared before
  // the file is open.
  EXPECT_EQ(Lines(list), (QStringList{"one", "two"}));
}

} // namespace
