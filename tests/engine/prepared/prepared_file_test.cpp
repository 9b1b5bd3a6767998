// The prepared-report file: round trips plain and gzip-compressed, the
// deferral marks, the report section, corrupt and truncated files, and the
// page-list edits with the references that must follow them.
#include "engine/prepared/outline.h"
#include "engine/prepared/page_dump.h"
#include "engine/prepared/section_values.h"
#include "prepared_fixture.h"
#include "report/data/report_options.h"
#include "platform/graphics/bitmap.h"
#include "report/document/compressor.h"
#include "report/objects/picture_view.h"
#include "report/xml/xml_exception.h"
#include "report/xml/xml_item.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using qlx::test::ReadFile;
using qlx::test::ScratchDir;
using qlx::test::TPreparedFixture;
using qlx::test::TScopedCompressor;

namespace {

// Builds small reports with TPreparedFixture, writes their pages to bytes and loads these into a
// second fixture, then compares page dumps taken on both sides to see whether anything was lost.
// The corrupt-file test makes most of its inputs by replacing text in one good file, so it depends
// on the exact spelling of the saved XML. The editing tests change the page list in place and read
// outline items, anchors and logical page numbers back. The outline has a current level, so its
// items are read after LevelRoot, or after EnterItem for a nested one.
AnsiString Saved(TqlxPreviewPages &pages) {
  TMemoryStream stream;
  pages.SaveToStream(stream);
  return stream.Bytes();
}

// Loads bytes into a fresh report's store; the dump of what it holds.
QString LoadedDump(const AnsiString &bytes) {
  TPreparedFixture other;
  TMemoryStream stream(bytes);
  // Build is not called on this fixture, so the dumped pages come out of the bytes and not from an
  // earlier build.
  other.Pages().LoadFromStream(stream);
  return DumpPreparedPages(other.Pages());
}

int Occurrences(const AnsiString &text, const AnsiString &part) {
  int count = 0;
  // The search goes on one character past each hit, so overlapping matches count too: "aaa" holds
  // "aa" twice.
  for (size_t at = text.find(part); at != AnsiString::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Reads the XML item behind a page, which PageAt does not show. The index counts from 0 and must
// name an existing page, because the item is used unchecked.
std::string PageElementName(TqlxPreviewPages &pages, int index) {
  return pages.FindSection(qlx::prepared::PagesSection)->Items(index)->Name();
}

} // namespace

TEST(PreparedFile, PlainAndCompressedFilesLoadBackTheSamePages) {
  // Sets the global compressor class that the packed save and load below need, and puts the
  // previous one back when the test ends.
  TScopedCompressor compressor;
  TPreparedFixture f;
  f.report.ReportOptions()->SetName("Sales & more");
  f.Build(3);
  // Umlauts, the euro sign, quotes, markup characters and a line break pass through the escaping
  // in one text. Top 300 lies below the rows of Build, which stand at 40 and 60.
  f.AppendRow(QString::fromUtf8("Größe \"€\" <&>\r\nzwei"), 300);
  const QString dump = DumpPreparedPages(f.Pages());
  // The dump escapes the quote and writes CR LF as \n. Finding the text here makes sure that the
  // later comparisons of dumps cover it.
  ASSERT_TRUE(dump.contains(QString::fromUtf8("\"Größe \\\"€\\\" <&>\\nzwei"))) << dump.toStdString();

  const AnsiString plain = Saved(f.Pages());
  // rfind from position 0 can match at the start alone, which makes this a test of the prefix.
  EXPECT_EQ(plain.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?><preparedreport><previewpages><page0>", 0), 0u);
  EXPECT_EQ(plain.find('\n'), AnsiString::npos);
  EXPECT_NE(plain.find("<TqlxReport DotMatrixReport=\"0\" PreviewOptions.OutlineVisible=\"0\" "
                       "PreviewOptions.OutlineWidth=\"120\" ReportOptions.Name=\"Sales &#38; more\"/>"),
            AnsiString::npos);
  // The alias m2 belongs to Memo1 of the first source page. The corrupt-file cases search for this
  // very spelling.
  EXPECT_NE(plain.find("<m2 name=\"Page0.Memo1\"/>"), AnsiString::npos);
  // Only pages from the third on may leave memory.
  EXPECT_EQ(Occurrences(plain, "<page0>"), 2);
  // The third page's start tag carries the ld attribute, so it is found by "<page0 " with a space
  // and is not among the two counted above.
  EXPECT_EQ(Occurrences(plain, "ld=\"0\""), 1);
  EXPECT_EQ(Occurrences(plain, "<page0 "), 1);
  EXPECT_EQ(LoadedDump(plain), dump);

  // The same pages are saved again, now packed, and must still match the dump taken before the
  // switch.
  f.report.ReportOptions()->SetCompressed(true);
  ScratchDir dir;
  const QString file = dir.File("report.qp3");
  f.Pages().SaveToFile(file);
  const std::string packed = ReadFile(file);
  ASSERT_GE(packed.size(), 2u);
  // 1f 8b is the signature at the start of a gzip stream.
  EXPECT_EQ(packed.substr(0, 2), "\x1f\x8b");
  // The outside tool is optional; without it the load below still covers the unpacking.
  if (qlx::test::HaveTool("gzip")) {
    EXPECT_EQ(qlx::test::RunTool("gzip", {"-t", file}).exitCode, 0);
  }
  TPreparedFixture other;
  // Differs from the saved name, so the last check proves that the load replaced it.
  other.report.ReportOptions()->SetName("before");
  EXPECT_TRUE(other.Pages().LoadFromFile(file));
  EXPECT_EQ(DumpPreparedPages(other.Pages()), dump);
  EXPECT_EQ(other.report.ReportOptions()->Name(), "Sales & more");
}

// A printed text whose last line is empty keeps that line in the file; the
// text without one is stored without its final line break, as before.
TEST(PreparedFile, APrintedTextKeepsAnEmptyLastLine) {
  TPreparedFixture f;
  f.Build(1);
  // Ends in an empty line, so both breaks must reach the file. The text of the third row ends in a
  // single break, which the file drops.
  f.AppendRow("total\r\n\r\n", 300);
  // Nothing but empty lines; the comparison of dumps at the end is what checks this row.
  f.AppendRow("\r\n\r\n", 330);
  f.AppendRow("one\r\ntwo\r\n", 360);
  const QString dump = DumpPreparedPages(f.Pages());
  ASSERT_TRUE(dump.contains("\"total\\n\\n\"")) << dump.toStdString();
  const AnsiString saved = Saved(f.Pages());
  // The closing quote belongs to the searched text, so one break too few or too many fails the
  // check.
  EXPECT_NE(saved.find("u=\"total&#13;&#10;&#13;&#10;\""), AnsiString::npos) << saved;
  EXPECT_NE(saved.find("u=\"one&#13;&#10;two\""), AnsiString::npos) << saved;
  EXPECT_EQ(LoadedDump(saved), dump);
}

// The report's name, an object's hint, outline items and anchors in Cyrillic
// and Chinese, which the system code page cannot hold, and with an "&quot;",
// come back from the file as they were.
TEST(PreparedFile, TextOutsideTheSystemCodePageComesBackFromTheFile) {
  // The literal &quot; must come back as these six characters and not be decoded to a quote mark.
  const QString text = QString::fromUtf8("\u041e\u0442\u0447\u0451\u0442 \u6708\u5831 & \u00fc &quot;");
  TPreparedFixture f;
  f.report.ReportOptions()->SetName(text);
  // Set before Build, since the memo is stored on the page as it is at that moment.
  f.memo->SetHint(text);
  f.Build(1);
  f.Pages().Outline()->LevelRoot();
  f.Pages().Outline()->AddItem(text, 0);
  f.Pages().AddAnchor(text);
  const AnsiString saved = Saved(f.Pages());
  // Letters lost in a conversion to a code page turn into question marks, and this text has
  // several such letters in a row.
  EXPECT_EQ(saved.find("??"), AnsiString::npos) << saved;

  TPreparedFixture other;
  TMemoryStream stream(saved);
  other.Pages().LoadFromStream(stream);
  EXPECT_EQ(other.report.ReportOptions()->Name(), text);
  other.Pages().Outline()->LevelRoot();
  ASSERT_EQ(other.Pages().Outline()->ItemCount(), 1);
  QString item;
  int page = -1, top = -1;
  other.Pages().Outline()->ReadItem(0, item, page, top);
  EXPECT_EQ(item, text);
  EXPECT_NE(other.Pages().FindAnchor(text), nullptr);
  int hints = 0;
  // HeaderMemo passes the cast as well but has no hint, so the comparison leaves the Memo1 objects
  // of the rows.
  for (TqlxComponent *object : other.Pages().PageAt(0)->AllObjects())
    if (auto *memo = dynamic_cast<TqlxMemoView *>(object); memo && memo->Hint() == text)
      ++hints;
  EXPECT_EQ(hints, 2) << "the memo on each of the two rows";
}

TEST(PreparedFile, APicturePrintedOnEveryRowIsStoredOnceAndComesBackFromTheFile) {
  TPreparedFixture f;
  auto *picture = new TqlxPictureView(f.band);
  picture->SetName("Picture1");
  picture->SetBounds(200, 0, 30, 18);
  TBitmap bitmap;
  bitmap.SetSize(7, 5);
  picture->Picture()->Assign(&bitmap);
  f.Build(3);
  // Three pages of two rows print the picture six times, yet the cache holds one entry for all of
  // them.
  EXPECT_EQ(f.Pages().PictureCache().Count(), 1);
  EXPECT_TRUE(picture->IsPictureStored()) << "the design picture stores its picture again";

  TPreparedFixture other;
  TMemoryStream stream(Saved(f.Pages()));
  other.Pages().LoadFromStream(stream);
  int pictures = 0;
  for (TqlxComponent *object : other.Pages().PageAt(2)->AllObjects())
    if (auto *view = dynamic_cast<TqlxPictureView *>(object)) {
      ++pictures;
      // Ends the test here if the graphic is null, before its width is read.
      ASSERT_NE(view->Picture()->Graphic(), nullptr);
      EXPECT_EQ(view->Picture()->Graphic()->Width(), 7);
    }
  EXPECT_EQ(pictures, 2);
}

TEST(PreparedFile, ReplacedAndAppendedPagesAreWholePagesThatSurviveARoundTrip) {
  TPreparedFixture f;
  f.Build(3);
  TqlxPreviewPages &pages = f.Pages();
  TqlxReportPage *third = pages.PageAt(2);
  // The page holds the header first, so Objects()[1] is the band of the first row and its first
  // object is Memo1, moved from left 10 to 55.
  third->Objects()[1]->Objects()[0]->SetLeft(55);
  // Stores the changed page in full, under its class name instead of the source page's element
  // name.
  pages.ReplacePage(2, third);
  const AnsiString saved = Saved(pages);
  // A third page built in the usual way is saved with this mark; the replaced one no longer
  // carries it.
  EXPECT_EQ(saved.find("ld=\"0\""), AnsiString::npos);
  EXPECT_NE(saved.find("<TqlxReportPage"), AnsiString::npos);
  const QString dump = DumpPreparedPages(pages);
  EXPECT_TRUE(dump.contains("TqlxMemoView 55.00 40.00 100.00 18.00 \"Row 3.1")) << dump.toStdString();
  EXPECT_EQ(LoadedDump(saved), dump);
}

// Objects of a hand-written template may have no name. Each must still be
// found again when the file is loaded, and not mistaken for a named object
// ("Memo1", later in the page) whose name a nameless one could be given.
TEST(PreparedFile, NamelessObjectsComeBackFromTheFile) {
  TPreparedFixture f;
  f.headerMemo->SetName(QString());
  f.band->SetName(QString());
  f.Build(2);
  const QString dump = DumpPreparedPages(f.Pages());
  // Without a name the header memo is looked up by its size, 200 by 20, and its text.
  ASSERT_TRUE(dump.contains(" 200.00 20.00 \"Title")) << dump.toStdString();
  const AnsiString saved = Saved(f.Pages());
  // An empty name would give the entry "Page0.", which both nameless objects would then share.
  EXPECT_EQ(saved.find("name=\"Page0.\""), AnsiString::npos) << saved;
  EXPECT_NE(saved.find("name=\"Page0.Memo1\""), AnsiString::npos) << saved;
  EXPECT_EQ(LoadedDump(saved), dump);
  // Whatever name the file needs for a nameless object must not be left on the template.
  EXPECT_TRUE(f.headerMemo->Name().isEmpty());
}

// The same aliases name other source objects in another file: a store that
// rebuilt pages before must rebuild the loaded ones from the new sources.
TEST(PreparedFile, AStoreLoadedAgainRebuildsItsPagesFromTheNewSourceObjects) {
  TPreparedFixture wide;
  // The width, 150 instead of 100, is what tells pages built from these sources from those of the
  // other fixture; the row texts are the same.
  wide.memo->SetWidth(150);
  wide.Build(2);
  const AnsiString second = Saved(wide.Pages());

  TPreparedFixture f;
  f.Build(2);
  const QString first = DumpPreparedPages(f.Pages());
  TMemoryStream stream(second);
  f.Pages().LoadFromStream(stream);
  const QString loaded = DumpPreparedPages(f.Pages());
  // If the width made no difference in the dump, old and new sources could not be told apart and
  // the test would prove nothing.
  EXPECT_NE(loaded, first);
  EXPECT_TRUE(loaded.contains(" 150.00 18.00 ")) << loaded.toStdString();
  EXPECT_EQ(loaded, LoadedDump(second));
}

TEST(PreparedFile, AMissingFileLoadsNothingUnlessItMustExist) {
  TPreparedFixture f;
  f.Build(2);
  ScratchDir dir;
  // By default a missing file gives false and leaves the two pages in place; with true as the
  // second argument it throws.
  EXPECT_FALSE(f.Pages().LoadFromFile(dir.File("missing.qp3")));
  EXPECT_EQ(f.Pages().PageCount(), 2);
  EXPECT_THROW(f.Pages().LoadFromFile(dir.File("missing.qp3"), true), Exception);
}

// The root items of the outline as "text@page/top", one per line.
QString OutlineText(TqlxPreviewPages &pages) {
  TqlxCustomOutline &outline = *pages.Outline();
  // Leaves the outline at its root level. Nested items are not listed, so the "under" items of the
  // test below do not appear.
  outline.LevelRoot();
  QString text;
  for (int i = 0; i < outline.ItemCount(); ++i) {
    QString item;
    int page = -1, top = -1;
    outline.ReadItem(i, item, page, top);
    text += QStringLiteral("%1@%2/%3\n").arg(item).arg(page).arg(top);
  }
  return text;
}

// A file that fails to load is no reason to lose the report on screen: the
// store keeps the pages, the outline and the report's settings it had.
TEST(PreparedFile, CorruptFilesFailWithInvalidFileFormatAndKeepThePagesShown) {
  TPreparedFixture f;
  f.Build(3);
  for (int page = 0; page < 3; ++page) {
    f.Pages().CurrentPageIndex = page;
    // AddItem goes one level down with each call, so "under 1" becomes a child of "part 1".
    // Without the return to the root the next part would be nested as well. The nested tops are 5,
    // 15 and 25, and one case below searches for top="15".
    f.Pages().Outline()->LevelRoot();
    f.Pages().Outline()->AddItem("part " + QString::number(page + 1), 10 * page);
    f.Pages().Outline()->AddItem("under " + QString::number(page + 1), 10 * page + 5);
    f.Pages().AddAnchor("mark " + QString::number(page + 1));
  }
  f.report.ReportOptions()->SetName("from the file");
  const AnsiString good = Saved(f.Pages());
  TPreparedFixture shown;
  {
    TMemoryStream stream(good);
    shown.Pages().LoadFromStream(stream);
  }
  // Set after the load, which brought in "from the file". A bad file that changed the settings
  // before failing would put that name back.
  shown.report.ReportOptions()->SetName("shown");
  const QString pages = DumpPreparedPages(shown.Pages());
  const QString outline = OutlineText(shown.Pages());
  // The saved bytes also cover what OutlineText leaves out, such as the nested items.
  const AnsiString shownFile = Saved(shown.Pages());
  ASSERT_EQ(shown.Pages().PageCount(), 3);
  ASSERT_EQ(pages, DumpPreparedPages(f.Pages()));
  ASSERT_EQ(outline, "part 1@0/0\npart 2@1/10\npart 3@2/20\n");
  AnsiString garbage;
  // A fixed formula gives the same bytes on each run. 37 and 256 have no common factor, so every
  // byte value occurs among the 600.
  for (int i = 0; i < 600; ++i)
    garbage += char((i * 37 + 11) % 256);
  // The first occurrence of each text replaced.
  auto replaced = [&](std::initializer_list<std::pair<std::string, std::string>> changes) {
    // Works on a copy, so the good file stays intact for the next case.
    AnsiString bytes = good;
    for (const auto &[from, to] : changes) {
      const size_t at = bytes.find(from);
      // A text that is not found would leave the good file unchanged and the case meaningless, so
      // this is a failure of its own. ASSERT cannot be used in a lambda that returns a value.
      EXPECT_NE(at, AnsiString::npos) << from;
      if (at != AnsiString::npos)
        bytes.replace(at, from.size(), to);
    }
    return bytes;
  };
  // The first page element renamed, start and end tag.
  auto renamedPage = [&](const std::string &name) {
    // Both tags change, so the XML stays well formed and the load has to fail on the page name,
    // not on a mismatched tag.
    return replaced({{"<page0>", "<" + name + ">"}, {"</page0>", "</" + name + ">"}});
  };
  // One damaged file: what labels it in the failure output, bytes is its whole content. The cases
  // go from bytes that are no XML, through broken tags, to well-formed files whose names or
  // numbers cannot be resolved. The cut inside a tag, for instance, keeps two characters of "<m2",
  // so that file ends in "<m".
  struct Case {
    const char *what;
    AnsiString bytes;
  } cases[] = {
      {"empty", ""},
      {"garbage", garbage},
      {"cut after the first pages", good.substr(0, good.size() / 2)},
      {"no header", "<preparedreport/>"},
      {"a template", "<?xml version=\"1.0\"?><TqlxReport/>"},
      {"cut inside a tag", good.substr(0, good.find("<m2") + 2)},
      {"mismatched end tag", replaced({{"</previewpages>", "</sections>"}})},
      {"page of no source page", renamedPage("page7")},
      {"page name without number", renamedPage("pagex")},
      {"page name of a huge number", renamedPage("page99999999999")},
      {"dictionary entry without attribute", replaced({{"<m2 name=\"Page0.Memo1\"/>", "<m2 n/>"}})},
      {"dictionary entry too short", replaced({{"<m2 name=\"Page0.Memo1\"/>", "<m2 name=\"/>"}})},
      {"dictionary entry without page", replaced({{"name=\"Page0.Memo1\"", "name=\"Memo1\""}})},
      {"dictionary entry of a missing page", replaced({{"name=\"Page0.Memo1\"", "name=\"Page9.Memo1\""}})},
      {"outline item on a page that is no number", replaced({{"text=\"part 2\" page=\"1\"", "text=\"part 2\" page=\"x\""}})},
      {"nested outline item at a top that is no number", replaced({{"top=\"15\"", "top=\"1 5\""}})},
      {"outline item on a page beyond any number", replaced({{"page=\"2\"", "page=\"99999999999\""}})},
      {"anchor on a page that is no number", replaced({{"text=\"mark 3\" page=\"2\"", "text=\"mark 3\" page=\"two\""}})},
      {"object of a class this program lacks", replaced({{"</page0>", "<TqlxNoSuchView/></page0>"}})},
      {"object of no dictionary entry or class", replaced({{"</page0>", "<m77/></page0>"}})},
      {"object of a class that is no report object", replaced({{"</page0>", "<TStringList/></page0>"}})},
  };
  // The same store takes one bad file after another, so a remnant of one failed load shows in the
  // checks of that round or a later one.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TMemoryStream stream(c.bytes);
    // Written out because EXPECT_THROW does not check the message, which has to be the same for
    // each kind of damage.
    try {
      shown.Pages().LoadFromStream(stream);
      ADD_FAILURE() << "loaded";
    } catch (const TqlxInvalidXMLException &e) {
      EXPECT_EQ(e.Message(), "Invalid file format");
    }
    EXPECT_EQ(shown.Pages().PageCount(), 3);
    EXPECT_EQ(DumpPreparedPages(shown.Pages()), pages);
    EXPECT_EQ(OutlineText(shown.Pages()), outline);
    EXPECT_EQ(shown.report.ReportOptions()->Name(), "shown");
  }
  // The store still saves what it shows, and a good file still replaces it.
  EXPECT_EQ(Saved(shown.Pages()), shownFile);
  // One page, no outline and another name: each differs from the report shown, so a leftover of it
  // would be noticed.
  TPreparedFixture onePage;
  onePage.report.ReportOptions()->SetName("one page");
  onePage.Build(1);
  TMemoryStream other(Saved(onePage.Pages()));
  shown.Pages().LoadFromStream(other);
  EXPECT_EQ(shown.Pages().PageCount(), 1);
  EXPECT_EQ(OutlineText(shown.Pages()), "");
  EXPECT_EQ(shown.report.ReportOptions()->Name(), "one page");
}

TEST(PreparedFile, DataThatCannotBeUnpackedIsReportedAndKeepsThePages) {
  TScopedCompressor compressor;
  TPreparedFixture f;
  // The failure is read from Errors() at the end of the test.
  f.report.EngineOptions().SetNewSilentMode(simSilent);
  f.Build(1);
  const QString pages = DumpPreparedPages(f.Pages());
  // A gzip signature followed by data that cannot be unpacked. The length is given because the
  // literal holds a zero byte, where a plain C string would end: 4 bytes and the 7 of "garbage"
  // make 11.
  TMemoryStream stream(AnsiString("\x1f\x8b\x08\x00garbage", 11));
  // Unlike the corrupt XML above, a failed unpacking throws nothing; it goes to the report's error
  // list.
  f.Pages().LoadFromStream(stream);
  EXPECT_EQ(f.Pages().PageCount(), 1);
  EXPECT_EQ(DumpPreparedPages(f.Pages()), pages);
  EXPECT_EQ(f.report.Errors().Text().trimmed(), "Stream decompress error");
}

TEST(PreparedEditing, InsertedAndRemovedPagesKeepReferencesOnTheirPages) {
  TPreparedFixture f;
  f.Build(4);
  TqlxPreviewPages &pages = f.Pages();
  // Pages 3 and 4 (indexes 2, 3) are a logical group of their own.
  auto *numbers = pages.FindSection(qlx::prepared::LogicalPagesSection);
  for (int i = 0; i < 4; ++i) {
    // Gives 1/2 2/2 1/2 2/2 over the four pages, n being the number within the group and t the
    // size of the group.
    numbers->Items(i)->SetProp("n", std::to_string(i < 2 ? i + 1 : i - 1));
    numbers->Items(i)->SetProp("t", "2");
  }
  for (int page : {1, 2, 3}) {
    // AddItem and AddAnchor take their page from CurrentPageIndex, so it is set first. Each name
    // holds the page's present index, which makes a later shift visible, as in "item 2@3".
    pages.CurrentPageIndex = page;
    pages.Outline()->LevelRoot();
    pages.Outline()->AddItem("item " + QString::number(page), 0);
    pages.AddAnchor("anchor " + QString::number(page));
  }
  // Puts the outline items as name@page, the anchors' pages and n/t of each page on one line. Item
  // pages count from 0 and anchor pages from 1, so "item 1@1" and the anchor page 2 mean the same
  // page.
  auto references = [&] {
    std::string text;
    pages.Outline()->LevelRoot();
    for (int i = 0; i < pages.Outline()->ItemCount(); ++i) {
      QString name;
      int page = -1, top = 0;
      pages.Outline()->ReadItem(i, name, page, top);
      text += name.toStdString() + "@" + std::to_string(page) + " ";
    }
    for (int page : {1, 2, 3})
      text += std::to_string(pages.GetAnchorPage("anchor " + QString::number(page))) + " ";
    for (int i = 0; i < numbers->Count(); ++i)
      text += numbers->Items(i)->Prop("n") + "/" + numbers->Items(i)->Prop("t") + " ";
    return text;
  };

  // The pages at 2 and 3 move to 3 and 4 with their references. The blank page joins the group
  // that follows it, whose 1/2 2/2 becomes 1/3 2/3 3/3.
  pages.InsertBlankPage(2);
  EXPECT_EQ(pages.PageCount(), 5);
  EXPECT_EQ(PageElementName(pages, 2), "page0");
  EXPECT_EQ(pages.PageAt(2)->AllObjects().size(), 0u);
  EXPECT_EQ(references(), "item 1@1 item 2@3 item 3@4 2 4 5 1/2 2/2 1/3 2/3 3/3 ");
  // Removes the page of item 2 and anchor 2. Their references are not dropped but pass to the page
  // that takes its place, so items 2 and 3 both give 3. The group shrinks back to two pages.
  pages.RemovePage(3);
  EXPECT_EQ(references(), "item 1@1 item 2@3 item 3@3 2 4 4 1/2 2/2 1/2 2/2 ");
  // No reference stood on the first page, so the others move down by one, and the first group is
  // left with a single page, 1/1.
  pages.RemovePage(0);
  EXPECT_EQ(references(), "item 1@0 item 2@2 item 3@2 1 3 3 1/1 1/2 2/2 ");
}

TEST(PreparedEditing, EditsOfEmptyOrSinglePageStoresAndSizesOutsideThePagesDoNothing) {
  TPreparedFixture f;
  TqlxPreviewPages &pages = f.Pages();
  pages.InsertBlankPage(0);
  EXPECT_EQ(pages.PageCount(), 0);
  EXPECT_TRUE(pages.PageSizeAt(0).isEmpty());
  f.Build(1);
  // The last remaining page cannot be removed.
  pages.RemovePage(0);
  EXPECT_EQ(pages.PageCount(), 1);
  for (int index : {-1, 1})
    EXPECT_TRUE(pages.PageSizeAt(index).isEmpty()) << index;
  // A4 is 210 by 297 mm, which at 96 dots per inch is 793.7 by 1122.5, rounded here to whole
  // pixels.
  EXPECT_EQ(pages.PageSizeAt(0), QSizeF(794, 1123));
}

TEST(PreparedEditing, AppendingAReportAddsItsPagesAndOutlineAfterTheLastPage) {
  TPreparedFixture f, other;
  f.Build(5);
  other.Build(2);
  TqlxCustomOutline &outline = *other.Pages().Outline();
  other.Pages().CurrentPageIndex = 0;
  outline.LevelRoot();
  outline.AddItem("A", 3);
  other.Pages().CurrentPageIndex = 1;
  // There is no LevelRoot before this call, so B is nested in A, and the merged outline must keep
  // that level.
  outline.AddItem("B", 4);

  // The appended pages get the indexes 5 and 6 behind the five of f, so A moves from page 0 to 5
  // and B from 1 to 6, while their tops stay 3 and 4.
  f.Pages().AppendReport(&other.report);
  EXPECT_EQ(f.Pages().PageCount(), 7);
  EXPECT_TRUE(DumpPreparedPages(f.Pages()).contains("\"Row 2.2")) ;
  TqlxCustomOutline &merged = *f.Pages().Outline();
  merged.LevelRoot();
  ASSERT_EQ(merged.ItemCount(), 1);
  QString text;
  int page = -1, top = -1;
  merged.ReadItem(0, text, page, top);
  EXPECT_EQ(text + " " + QString::number(page) + " " + QString::number(top), "A 5 3");
  // Goes down into A, so index 0 now means its first child, B.
  merged.EnterItem(0);
  merged.ReadItem(0, text, page, top);
  EXPECT_EQ(text + " " + QString::number(page) + " " + QString::number(top), "B 6 4");
  // A report cannot be appended to itself.
  EXPECT_THROW(f.Pages().AppendReport(&f.report), Exception);
}
