// TqlxXMLDocument: writing, partial loading, swapping out and reading back.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/temp_files.h"
#include "report/xml/xml_document.h"
#include "report/xml/xml_exception.h"
#include "support/test_support.h"
#include "xml_test_support.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using qlx::test::kXMLHeader;
using qlx::test::LoadText;
using qlx::test::LoadTextPartially;
using qlx::test::SaveText;

// A prepared-report shape: pages from the third on are Unloadable.
void BuildPages(TqlxXMLDocument &doc, int pageCount) {
  TqlxXMLItem *root = doc.Root();
  root->SetName("preparedreport");
  TqlxXMLItem *pages = root->Add();
  pages->SetName("previewpages");
  for (int p = 0; p < pageCount; ++p) {
    TqlxXMLItem *page = pages->Add();
    page->SetName("page0");
    // Pages 0 and 1 stay ordinary, so tests can use them as the counterexample that is neither
    // deferred by a partial load nor swapped out.
    page->SetUnloadable(p >= 2);
    for (int o = 0; o < 3; ++o) {
      TqlxXMLItem *object = page->Add();
      object->SetName("m" + std::to_string(o));
      // The value encodes page and object, so a subtree read from the wrong place shows up: object
      // 1 of page 3 holds 31.
      object->SetProp("l", std::to_string(p * 10 + o));
      // Ampersand, quotes and line break all need escaping, so each trip through stored text also
      // exercises escape and unescape.
      object->SetProp("u", "Page " + std::to_string(p) + " & \"text\"\r\n");
    }
  }
  root->Add()->SetName("outline");
}

// Relies on the page list being the root's first child, as BuildPages lays it out; the index is
// the page's position, since all pages share one name.
TqlxXMLItem *Page(TqlxXMLDocument &doc, int index) { return doc.Root()->Items(0)->Items(index); }

TEST(XMLWriter, WritesCompactOrIndentedText) {
  TqlxXMLDocument doc;
  TqlxXMLItem *root = doc.Root();
  root->SetName("TqlxReport");
  root->SetProp("Version", "4.7.176");
  TqlxXMLItem *data = root->Add();
  data->SetName("TqlxDataPage");
  // SetText takes the attributes as raw text; the leading blank given here does not double the one
  // in the expected output.
  data->SetText(" Name=\"Data\"");
  TqlxXMLItem *page = root->Add();
  page->SetName("TqlxReportPage");
  page->Add()->SetName("TqlxMasterData");
  TqlxXMLItem *unloadable = root->Add();
  unloadable->SetName("page2");
  unloadable->SetUnloadable(true);
  // An Unloadable element gets the ld mark even without children. Its own text is empty, so two
  // blanks stand before the mark; the tests below look for that exact spelling.
  EXPECT_EQ(SaveText(doc), kXMLHeader +
                               "<TqlxReport Version=\"4.7.176\"><TqlxDataPage Name=\"Data\"/><TqlxReportPage>"
                               "<TqlxMasterData/></TqlxReportPage><page2  ld=\"0\"/></TqlxReport>");
  doc.SetAutoIndent(true);
  EXPECT_EQ(SaveText(doc), kXMLHeader + "\r\n" +
                               "<TqlxReport Version=\"4.7.176\">\r\n"
                               "  <TqlxDataPage Name=\"Data\"/>\r\n"
                               "  <TqlxReportPage>\r\n"
                               "    <TqlxMasterData/>\r\n"
                               "  </TqlxReportPage>\r\n"
                               "  <page2  ld=\"0\"/>\r\n"
                               "</TqlxReport>\r\n");
}

TEST(XMLWriter, VeryDeepTreeIsWrittenWithoutRecursion) {
  TqlxXMLDocument doc;
  TqlxXMLItem *item = doc.Root();
  for (int i = 0; i < 200000; ++i) {
    item->SetName("e");
    item = item->Add();
  }
  item->SetName("e");
  const std::string text = SaveText(doc);
  // Each of the 200000 outer levels costs 7 bytes, an opening tag of 3 and a closing tag of 4, and
  // the innermost empty element takes 4.
  EXPECT_EQ(text.size(), kXMLHeader.size() + 200000 * 7 + 4);
}

TEST(XMLDeferral, DeferMarkIsRemovedWhereverItStands) {
  const std::string text = kXMLHeader + "<r><a ld=\"0\" x=\"1\"><c/></a><b x=\"1\" LD=\"0\" y=\"2\"><c/></b>"
                                        "<d ld=\"0\"/><e  ld=\"0\"><c/></e><f x=\"ld=&#34;0&#34;\"><c/></f></r>";
  // Both ways of loading must strip the mark from the text, but only the partial one acts on it.
  // After a full load the elements are neither deferred nor Unloadable.
  for (bool partial : {false, true}) {
    TqlxXMLDocument doc;
    if (partial)
      LoadTextPartially(doc, text);
    else
      LoadText(doc, text);
    TqlxXMLItem *r = doc.Root();
    // The last element only mentions the mark inside an attribute value, with escaped quotes, so
    // its text must stay as it is and it is never deferred.
    const char *texts[] = {"x=\"1\"", "x=\"1\" y=\"2\"", "", "", "x=\"ld=&#34;0&#34;\""};
    for (int i = 0; i < 5; ++i) {
      TqlxXMLItem *item = r->Items(i);
      EXPECT_EQ(item->Text(), texts[i]) << item->Name();
      const bool deferred = partial && i < 4;
      EXPECT_EQ(item->Deferred(), deferred) << item->Name();
      EXPECT_EQ(item->Unloadable(), deferred) << item->Name();
      // The condition groups as (deferred or i == 2): a deferred element shows no children yet,
      // and the third element has none in either mode.
      EXPECT_EQ(item->Count(), deferred || i == 2 ? 0 : 1) << item->Name();
    }
  }
}

TEST(XMLDeferral, PartialLoadDefersMarkedElementsAndWritesThemBackComplete) {
  TqlxXMLDocument source;
  BuildPages(source, 4);
  const std::string text = SaveText(source);
  EXPECT_NE(text.find("<page0  ld=\"0\"><m0"), std::string::npos);

  TqlxXMLDocument doc;
  LoadTextPartially(doc, text);
  EXPECT_FALSE(Page(doc, 1)->Deferred());
  EXPECT_EQ(Page(doc, 1)->Count(), 3);
  for (int p : {2, 3}) {
    EXPECT_TRUE(Page(doc, p)->Deferred());
    EXPECT_EQ(Page(doc, p)->Count(), 0);
    EXPECT_EQ(Page(doc, p)->Text(), "");
  }
  // Saving must copy the children of deferred pages from the loaded stream, as the tree holds none
  // for them at this point.
  EXPECT_EQ(SaveText(doc), text);
  EXPECT_TRUE(Page(doc, 2)->Deferred()); // the writer leaves it deferred again
  doc.SetAutoIndent(true);
  source.SetAutoIndent(true);
  // With indentation on, the stored compact text cannot simply be copied byte for byte; it has to
  // come out laid out like the fully built source.
  EXPECT_EQ(SaveText(doc), SaveText(source));

  doc.ReloadItem(Page(doc, 3));
  EXPECT_TRUE(Page(doc, 3)->Loaded());
  // Reloading brings the children back but keeps the Unloadable flag, so the page can be swapped
  // out again later.
  EXPECT_TRUE(Page(doc, 3)->Unloadable());
  ASSERT_EQ(Page(doc, 3)->Count(), 3);
  EXPECT_EQ(Page(doc, 3)->Items(2)->Prop("u"), "Page 3 & \"text\"\r\n");
}

// Swapped out to the swap file or kept as text in memory, a subtree reads back
// as it was, also after it was changed and swapped out again.
TEST(XMLDeferral, SwapOutAndReloadRoundTrip) {
  for (bool inMemory : {false, true}) {
    SCOPED_TRACE(inMemory ? "in memory" : "swap file");
    qlx::test::ScratchDir dir;
    TqlxXMLDocument doc;
    doc.SetTempDir(dir.Path());
    doc.SetSwapInMemory(inMemory);
    BuildPages(doc, 5);
    const std::string before = SaveText(doc);
    doc.SwapOutItem(Page(doc, 1)); // not Unloadable: stays
    EXPECT_TRUE(Page(doc, 1)->Loaded());
    // The order 4, 2, 3 differs from page order, so finding a subtree again must not depend on
    // where its page stands in the document.
    for (int p : {4, 2, 3})
      doc.SwapOutItem(Page(doc, p));
    for (int p : {2, 3, 4}) {
      EXPECT_TRUE(Page(doc, p)->Deferred());
      EXPECT_EQ(Page(doc, p)->Count(), 0);
    }
    // The three swapped-out pages share one swap file; in memory mode no file is created at all.
    EXPECT_EQ(QDir(dir.Path()).entryList({"qx*"}, QDir::Files).size(), inMemory ? 0 : 1);
    EXPECT_EQ(SaveText(doc), before);
    // Each round reads what the previous one stored: round 0 finds the original 31, round 1 finds
    // 100, round 2 finds 101, and the reload after the loop finds 102. An outdated copy from an
    // earlier swap would break this chain.
    for (int round = 0; round < 3; ++round) {
      doc.ReloadItem(Page(doc, 3));
      ASSERT_EQ(Page(doc, 3)->Count(), 3);
      EXPECT_EQ(Page(doc, 3)->Items(1)->Prop("l"), round == 0 ? "31" : std::to_string(99 + round));
      Page(doc, 3)->Items(1)->SetProp("l", std::to_string(100 + round));
      doc.SwapOutItem(Page(doc, 3));
    }
    doc.ReloadItem(Page(doc, 3));
    EXPECT_EQ(Page(doc, 3)->Items(1)->Prop("l"), "102");

    // A stored subtree is also read as it stands, without building it.
    std::string events;
    // The source hands out attribute text still escaped, as it is stored, and without the ld mark.
    // The page itself stays deferred with no children built.
    EXPECT_TRUE(doc.ReadStoredCopy(*Page(doc, 4), [&](TqlxXMLElementSource &source) {
      for (auto event = source.Next(); event != TqlxXMLElementSource::kDone; event = source.Next())
        events += event == TqlxXMLElementSource::kEnd ? ")" : "(" + std::string(source.Name()) + " " + std::string(source.Text());
    }));
    EXPECT_EQ(events, "(page0 (m0 l=\"40\" u=\"Page 4 &#38; &#34;text&#34;&#13;&#10;\")"
                      "(m1 l=\"41\" u=\"Page 4 &#38; &#34;text&#34;&#13;&#10;\")"
                      "(m2 l=\"42\" u=\"Page 4 &#38; &#34;text&#34;&#13;&#10;\"))");
    EXPECT_TRUE(Page(doc, 4)->Deferred());
    // Page 1 was never swapped out, so there is no stored copy: the call returns false and must
    // not run the callback.
    EXPECT_FALSE(doc.ReadStoredCopy(*Page(doc, 1), [](TqlxXMLElementSource &) { ADD_FAILURE(); }));
  }
}

TEST(XMLDeferral, NameAndTextChangedWhileDeferredAreKept) {
  TqlxXMLDocument doc;
  BuildPages(doc, 3);
  doc.SwapOutItem(Page(doc, 2));
  Page(doc, 2)->SetName("page1");
  Page(doc, 2)->SetProp("n", "7");
  const std::string text = SaveText(doc);
  // The new name and attributes replace those of the stored element while its children still come
  // from the stored copy. With text present, a single blank precedes the mark.
  EXPECT_NE(text.find("<page1 n=\"7\" ld=\"0\"><m0 "), std::string::npos);
  EXPECT_EQ(Page(doc, 2)->Prop("n"), "7");
  doc.ReloadItem(Page(doc, 2));
  EXPECT_EQ(Page(doc, 2)->Name(), "page1");
  // After the reload the changed name and text must win over the old ones in the stored copy, and
  // the mark does not show up in the text.
  EXPECT_EQ(Page(doc, 2)->Text(), "n=\"7\"");
  EXPECT_EQ(Page(doc, 2)->Count(), 3);
}

// Elements deferred by a partial load refer to positions in the loaded stream;
// swapped-out ones to the swap file. Swapping must never write into the
// stream the document was loaded from.
TEST(XMLDeferral, SwappingAfterPartialLoadLeavesTheLoadedStreamAlone) {
  TqlxXMLDocument source;
  BuildPages(source, 5);
  const std::string text = SaveText(source);
  qlx::test::ScratchDir dir;
  TqlxXMLDocument doc;
  doc.SetTempDir(dir.Path());
  // The returned pointer is used to compare bytes later, so that must happen before Clear, which
  // releases a partially loaded stream.
  TMemoryStream *loaded = LoadTextPartially(doc, text);
  doc.ReloadItem(Page(doc, 2));
  Page(doc, 2)->Items(0)->SetProp("l", "changed");
  doc.SwapOutItem(Page(doc, 2));
  doc.ReloadItem(Page(doc, 4));
  doc.SwapOutItem(Page(doc, 4));
  // By now pages 2 and 4 have moved to the swap file while page 3 still refers to the stream, so a
  // changed byte here could corrupt page 3.
  EXPECT_EQ(loaded->Bytes(), text);
  EXPECT_EQ(QDir(dir.Path()).entryList({"qx*"}, QDir::Files).size(), 1);

  doc.ReloadItem(Page(doc, 2));
  EXPECT_EQ(Page(doc, 2)->Items(0)->Prop("l"), "changed");
  doc.ReloadItem(Page(doc, 3)); // still read from the loaded stream
  EXPECT_EQ(Page(doc, 3)->Items(0)->Prop("l"), "30");
  doc.ReloadItem(Page(doc, 4));
  EXPECT_EQ(Page(doc, 4)->Items(2)->Prop("l"), "42");
  // Clearing the document also deletes its swap file; CloseSwapFile, used in the next test, does
  // so without clearing the tree.
  doc.Clear();
  EXPECT_TRUE(QDir(dir.Path()).entryList({"qx*"}, QDir::Files).isEmpty());
}

TEST(XMLDeferral, SwapFileGoesToTempDirWhateverItsLength) {
  qlx::test::ScratchDir dir;
  const QString longFolder =
      dir.Path() + "/a-folder-name-that-makes-the-path-much-longer-than-sixty-four-characters/and-deeper";
  ASSERT_TRUE(QDir().mkpath(longFolder));
  ASSERT_GT(longFolder.size(), 64);
  TqlxXMLDocument doc;
  doc.SetTempDir(longFolder);
  BuildPages(doc, 3);
  doc.SwapOutItem(Page(doc, 2));
  EXPECT_EQ(QDir(longFolder).entryList({"qx*"}, QDir::Files).size(), 1);
  // The page is reloaded before the swap file is closed, because its children exist only in that
  // file until then.
  doc.ReloadItem(Page(doc, 2));
  EXPECT_EQ(Page(doc, 2)->Count(), 3);
  doc.CloseSwapFile();
  EXPECT_TRUE(QDir(longFolder).entryList({"qx*"}, QDir::Files).isEmpty());
}

// A cleared element holds exactly the children it is given afterwards, whether
// its old subtree was swapped out, kept in memory, left in the loaded stream,
// or never stored while another element's subtree lies at the start of the
// swap file.
TEST(XMLDeferral, ClearedElementKeepsOnlyItsNewChildren) {
  // The four values are the places where the old subtree may lie when the element is cleared. In
  // the last one page 2 has no stored copy while page 3 does, so a default position of zero taken
  // as valid would bring in page 3's objects.
  enum TStart { SwappedOut, KeptInMemory, DeferredByLoad, NeverStored };
  for (TStart start : {SwappedOut, KeptInMemory, DeferredByLoad, NeverStored}) {
    SCOPED_TRACE(int(start));
    TqlxXMLDocument source;
    BuildPages(source, 4);
    TqlxXMLDocument doc;
    if (start == DeferredByLoad)
      LoadTextPartially(doc, SaveText(source));
    else
      BuildPages(doc, 4);
    doc.SetSwapInMemory(start == KeptInMemory);
    if (start == SwappedOut || start == KeptInMemory)
      doc.SwapOutItem(Page(doc, 2));
    if (start == NeverStored)
      doc.SwapOutItem(Page(doc, 3)); // its subtree now starts the swap file
    TqlxXMLItem *page = Page(doc, 2);
    page->Clear();
    // Clearing ends the deferred state at once, so the child added next joins an empty, loaded
    // element and not a stored one.
    EXPECT_TRUE(page->Loaded());
    EXPECT_TRUE(page->Unloadable());
    page->Add()->SetName("fresh");

    const std::string text = SaveText(doc);
    EXPECT_NE(text.find("<page0  ld=\"0\"><fresh/></page0>"), std::string::npos) << text;
    ASSERT_EQ(page->Count(), 1);
    EXPECT_EQ(page->Items(0)->Name(), "fresh");

    // A second swap must store the new content; if the old position were still in use, the reload
    // would return the three original objects.
    doc.SwapOutItem(page);
    doc.ReloadItem(page);
    ASSERT_EQ(page->Count(), 1);
    EXPECT_EQ(page->Items(0)->Name(), "fresh");
  }
}

// Reports its own destruction through a flag held by reference, so the flag must outlive the
// stream. This lets the test see when the document lets go of a stream it took over by unique_ptr.
class TTrackedStream : public TMemoryStream {
public:
  TTrackedStream(std::string bytes, bool &freed) : TMemoryStream(std::move(bytes)), freed_(freed) {}
  ~TTrackedStream() override { freed_ = true; }

private:
  bool &freed_;
};

TEST(XMLDeferral, DocumentOwnsThePartiallyLoadedStream) {
  const std::string text = kXMLHeader + "<r><p ld=\"0\"><o/></p></r>";
  bool freed = false;
  TqlxXMLDocument doc;
  doc.LoadFromStream(std::make_unique<TTrackedStream>(text, freed), true);
  EXPECT_FALSE(freed);
  // The deferred element still needs the stream after loading, so it lives on until the tree that
  // refers to it is cleared.
  doc.Clear();
  EXPECT_TRUE(freed);

  freed = false;
  doc.LoadFromStream(std::make_unique<TTrackedStream>(text, freed), false);
  EXPECT_TRUE(freed); // without deferral nothing needs it
  EXPECT_EQ(doc.Root()->Items(0)->Count(), 1);

  freed = false;
  // The root element is never closed, so loading fails; the stream must be released even then,
  // although partial loading was asked for.
  EXPECT_THROW(doc.LoadFromStream(std::make_unique<TTrackedStream>(kXMLHeader + "<r>", freed), true),
               TqlxInvalidXMLException);
  EXPECT_TRUE(freed);
}

TEST(XMLDeferral, DamagedStoredCopyRaisesAndLeavesTheElementDeferred) {
  TqlxXMLDocument doc;
  TMemoryStream *loaded = LoadTextPartially(doc, kXMLHeader + "<r><p a=\"1\" ld=\"0\"><o/></p></r>");
  const size_t at = loaded->Bytes().find("<o/>");
  // Turns the child's tag into two opening brackets in place, without changing the length. The
  // damage comes after loading, so it is met only when the stored copy is read.
  loaded->Memory()[at + 1] = '<';
  TqlxXMLItem *p = doc.Root()->Items(0);
  EXPECT_THROW(doc.ReloadItem(p), TqlxInvalidXMLException);
  EXPECT_TRUE(p->Deferred());
  // A failed reload must not leave half-built children behind. Saving reads the same stored copy
  // and therefore raises as well, again without changing the element's state.
  EXPECT_EQ(p->Count(), 0);
  EXPECT_THROW(SaveText(doc), TqlxInvalidXMLException);
  EXPECT_TRUE(p->Deferred());
}

TEST(XMLDeferral, SavingIntoTheLoadedStreamIsRefused) {
  TqlxXMLDocument doc;
  TMemoryStream *loaded = LoadTextPartially(doc, kXMLHeader + "<r><p ld=\"0\"><o/></p></r>");
  // The deferred element's children are still to be read from this very stream, so writing into it
  // would overwrite data the save itself needs.
  EXPECT_THROW(doc.SaveToStream(*loaded), EInvalidOperation);
}

TEST(XMLDocumentFiles, SavingOverTheFileDeferredElementsComeFromKeepsThem) {
  qlx::test::ScratchDir dir;
  const QString fileName = dir.File("report.qp3");
  TqlxXMLDocument source;
  BuildPages(source, 6);
  source.SaveToFile(fileName);
  const std::string original = qlx::test::ReadFile(fileName);

  TqlxXMLDocument doc;
  doc.LoadFromFile(fileName);
  ASSERT_TRUE(Page(doc, 4)->Deferred());
  Page(doc, 0)->Items(0)->SetProp("l", "edited");
  // The target file is also the source of the deferred pages, so their text must be read before
  // the old content is lost.
  doc.SaveToFile(fileName);
  doc.SaveToFile(fileName); // again, with the first save's file now in place
  const std::string saved = qlx::test::ReadFile(fileName);
  std::string expected = original;
  // The first match is object 0 of page 0, the edited one; the 5 characters replaced are the whole
  // attribute. The rest of the file must stay identical to the original.
  expected.replace(expected.find("l=\"0\""), 5, "l=\"edited\"");
  EXPECT_EQ(saved, expected);

  TqlxXMLDocument check;
  // A full load into a separate document proves the saved file complete by itself, with no help
  // from what the first document still holds.
  check.LoadFromStream(std::make_unique<TMemoryStream>(saved), false);
  EXPECT_EQ(check.Root()->Items(0)->Items(5)->Items(2)->Prop("l"), "52");
  doc.ReloadItem(Page(doc, 5)); // still readable from the replaced file
  EXPECT_EQ(Page(doc, 5)->Items(2)->Prop("l"), "52");
  // Hidden files are counted too, so a temporary file left over from either save would make this
  // fail.
  EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(XMLDocumentFiles, MissingFileRaisesFileOpenError) {
  qlx::test::ScratchDir dir;
  TqlxXMLDocument doc;
  EXPECT_THROW(doc.LoadFromFile(dir.File("none.qp3")), EFOpenError);
}

} // namespace
