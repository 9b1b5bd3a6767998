/*
 * Gathers pages and fonts while a report is exported, then writes them as one PDF in a single
 * pass. Adding a page stores the content of the page before it, so at most the newest page is
 * still open; contents queued for compression come back in the order they were queued. The save
 * fixes the object numbers before it writes: catalog 1, information 2, outline root 3 and its
 * items from 4 if there are any, then the page tree, the fonts and two numbers for each page.
 * References can therefore point forward. BeginObject notes where each object starts, and the
 * cross-reference table is printed from those notes.
 */
#include "export/pdf/pdf_file.h"

#include "export/pdf/pdf_content_compressor.h"
#include "export/pdf/pdf_font.h"
#include "export/pdf/pdf_outline.h"
#include "export/pdf/pdf_output.h"
#include "export/pdf/pdf_page.h"
#include "export/pdf/pdf_page_writer.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"
#include "report/document/custom_preview_pages.h"
#include "report/objects/report_page.h"
#include "report/resources/app_paths.h"
#include "report/text/page_list.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <cmath>

namespace {

// Page content is compressed for speed: the fastest level.
constexpr int kPageCompressionLevel = 1;

} // namespace

// Copies the items at the source's current level into parent, depth first. An item whose page is
// not selected is skipped before EnterItem, so its whole subtree goes with it, even where a nested
// item points to a selected page.
template <typename Selected>
void BuildPdfOutline(TqlxCustomOutline &source, TqlxPDFOutlineNode &parent, Selected selected, int depth) {
  const int count = source.ItemCount();
  for (int i = 0; i < count; ++i) {
    QString text;
    int page = 0, top = 0;
    source.ReadItem(i, text, page, top);
    if (!selected(page))
      continue;
    auto node = std::make_unique<TqlxPDFOutlineNode>();
    node->Text = text;
    node->PageIndex = page;
    node->PageTop = top;
    // No outline nests deeper; the bound keeps a faulty source from running on.
    if (depth < TqlxCustomOutline::MaxDepth) {
      // The source is a cursor with one current level: LevelUp has to undo EnterItem, or the next
      // ReadItem of this loop would read from the wrong level.
      source.EnterItem(i);
      BuildPdfOutline(source, *node, selected, depth + 1);
      source.LevelUp();
    }
    // Only now, after the recursion, is the node's own count complete. A node with two leaf
    // children adds 3 here: the two leaves and itself.
    parent.DescendantCount += node->DescendantCount + 1;
    parent.Children.push_back(std::move(node));
  }
}

// Numbers the items parent first, then its children, then its next sibling, and returns the first
// number left free. From 4, two items of which the first has one child get 4, 6 and 5 for that
// child, and 7 is returned for the page tree.
int NumberPdfOutline(TqlxPDFOutlineNode &root, int first) {
  for (auto &child : root.Children) {
    child->ObjectNumber = first++;
    first = NumberPdfOutline(*child, first);
  }
  return first;
}

TqlxPDFFile::TqlxPDFFile(bool useCacheFile, const QString &tempDir)
    : pageDeflater_(std::make_unique<TqlxPDFDeflater>(kPageCompressionLevel)) {
  if (useCacheFile) {
    cacheFileName_ = GetTempFileIn(tempDir);
    cache_ = std::make_unique<TFileStream>(cacheFileName_, fmOpenReadWrite);
  }
  // Sets the flags and p_ together, so p_ does not keep its initial value from the class.
  SetProtectionFlags(AllPdfPermissions());
}

// The pages go first, then the stream, and the file last: some platforms refuse to delete a file
// that is still open.
TqlxPDFFile::~TqlxPDFFile() {
  Clear();
  cache_.reset();
  if (!cacheFileName_.isEmpty())
    QFile::remove(cacheFileName_);
}

void TqlxPDFFile::Clear() {
  // The workers stop before the pages their contents belong to go.
  queuedPages_.clear();
  contentCompressor_.reset();
  pages_.clear();
  fonts_.clear();
  {
    // Other threads may be copying this list through CopyNumberedFonts; fonts_ has no such lock
    // and belongs to the exporting thread alone.
    std::lock_guard lock(numberedLock_);
    numbered_.clear();
  }
  offsets_.clear();
  SetProtectionFlags(AllPdfPermissions());
}

// The number passed to the page is 1-based, so the first page gets 1. The returned pointer stays
// valid while more pages are added, since the vector moves only the owning pointers; Clear ends
// it.
TqlxPDFPage *TqlxPDFFile::AddPage(TqlxReportPage *page) {
  if (!pages_.empty())
    pages_.back()->StoreContent();
  pages_.push_back(std::make_unique<TqlxPDFPage>(*this, PdfPageSize(page), int(pages_.size()) + 1));
  return pages_.back().get();
}

TqlxPDFPage *TqlxPDFFile::AddWrittenPage(TqlxPDFPageWritten &written) {
  if (!pages_.empty())
    pages_.back()->StoreContent();
  pages_.push_back(std::make_unique<TqlxPDFPage>(*this, written.size, int(pages_.size()) + 1));
  // Takes the content out of written, which must not be used for it again; plainLength goes along
  // because the moved bytes alone need not tell it.
  pages_.back()->KeepStoredContent(std::move(written.content), written.plainLength);
  return pages_.back().get();
}

int TqlxPDFFile::PageCompressionLevel() { return kPageCompressionLevel; }

// Makes the compressor at the first content that needs it. On false the content has not been
// touched and is still the caller's to deal with; on true it has been moved away and the page gets
// it back later through KeepContent.
bool TqlxPDFFile::QueueContent(TqlxPDFPage &page, std::string &content) {
  if (!contentCompressor_) {
    const int workers = TqlxPDFContentCompressor::WorkersFor(ContentThreads);
    if (workers == 0)
      return false;
    contentCompressor_ = std::make_unique<TqlxPDFContentCompressor>(kPageCompressionLevel, workers);
    contentWorkers_ = workers;
  }
  // Submit and push_back must stay paired: TakeOldest returns contents in the order submitted, and
  // the front of queuedPages_ is the only record of which page each belongs to.
  contentCompressor_->Submit(std::move(content));
  queuedPages_.push_back(&page);
  // Two contents a worker keep every worker busy while pages are built.
  FinishQueuedContent(2 * std::size_t(contentWorkers_));
  return true;
}

// With keep at 2 and three pages queued, the oldest page gets its content and two stay queued; the
// default of 0 empties the queue, as the save needs.
void TqlxPDFFile::FinishQueuedContent(std::size_t keep) {
  while (queuedPages_.size() > keep) {
    TqlxPDFPage *page = queuedPages_.front();
    queuedPages_.pop_front();
    page->KeepContent(contentCompressor_->TakeOldest());
  }
}

// A new font at position i gets the index i + 1, while the resource name is built from the index
// less one, so "/F" carries the position returned here.
int TqlxPDFFile::AddFont(const QString &name, TFontStyles style, int charset) {
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i]->Matches(name, style, charset))
      return int(i);
  fonts_.push_back(std::make_unique<TqlxPDFFont>(name, style, charset, int(fonts_.size()) + 1));
  std::lock_guard lock(numberedLock_);
  // numbered_ gets an entry for each entry of fonts_, so that a position means the same font in
  // both lists.
  numbered_.push_back({name, style, charset});
  return int(fonts_.size()) - 1;
}

int TqlxPDFFile::AddType0Font(const TFontFace &face) {
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i]->MatchesFace(face))
      return int(i);
  fonts_.push_back(std::make_unique<TqlxPDFFont>(face, int(fonts_.size()) + 1));
  std::lock_guard lock(numberedLock_);
  // The blank entry has charset -1, which TNumberedFont::Matches refuses, so it only keeps later
  // positions in step.
  numbered_.emplace_back();
  return int(fonts_.size()) - 1;
}

// The caller's size tells how much it already has: with 3 entries held and 5 numbered, entries 3
// and 4 are appended. The minimum keeps the start within numbered_ when the caller holds more, and
// then nothing is added.
void TqlxPDFFile::CopyNumberedFonts(std::vector<TNumberedFont> &numbered) const {
  std::lock_guard lock(numberedLock_);
  numbered.insert(numbered.end(), numbered_.begin() + std::ptrdiff_t(std::min(numbered.size(), numbered_.size())),
                  numbered_.end());
}

// The password entries and the key are computed from p_, and the trailer prints p_ again. Flags
// changed after PrepareEncryption therefore need another call of it.
void TqlxPDFFile::SetProtectionFlags(TqlxPDFEncBits flags) {
  protectionFlags_ = flags;
  p_ = PdfPermissionValue(flags);
}

// The identifier is an input of the encryption, so the entries and key made for an earlier one no
// longer fit and are made anew.
void TqlxPDFFile::NewDocumentID() {
  documentID_ = NewPdfDocumentID();
  if (Protected)
    PrepareEncryption();
}

void TqlxPDFFile::PrepareEncryption() {
  encryption_ = PreparePdfEncryption(OwnerPassword, UserPassword, p_, documentID_);
}

// Call it directly before the object's "n 0 obj" line, as it records the current output position.
// Objects may be begun in any order of number; the table grows with zeros for numbers not yet
// reached, and each of those must be begun before the table is printed.
void TqlxPDFFile::BeginObject(TqlxPDFOutput &out, int number) {
  if (std::size_t(number) >= offsets_.size())
    offsets_.resize(std::size_t(number) + 1, 0);
  offsets_[std::size_t(number)] = out.Position();
}

void TqlxPDFFile::WriteFontResources(TqlxPDFOutput &out) {
  out.Write(fontResources_);
}

// Everything that decides an object number happens before the header is written. The last page is
// stored and the queue emptied first, because no later page will do that for them.
void TqlxPDFFile::SaveToStream(TStream &stream) {
  if (!pages_.empty())
    pages_.back()->StoreContent();
  FinishQueuedContent();
  if (documentID_.isEmpty())
    NewDocumentID();
  // Entry 0 stands for the free entry at the head of the cross-reference table. Assigning also
  // drops the offsets of an earlier save.
  offsets_.assign(1, 0);
  TqlxPDFOutput out(stream);

  // The outline of the exported pages.
  std::vector<int> selectedPages; // 1-based prepared pages, in page order
  if (!PageRangeText.isEmpty()) {
    TStringList list;
    ParsePageList(PageRangeText, list, PageCount);
    for (int i = 0; i < list.Count(); ++i)
      selectedPages.push_back(list.Strings(i).toInt());
    // The pages of a range are exported in the document's order, each once,
    // whatever order the range names them in ("3,1", "1,1").
    std::sort(selectedPages.begin(), selectedPages.end());
    selectedPages.erase(std::unique(selectedPages.begin(), selectedPages.end()), selectedPages.end());
  }
  // With the range "3,1" selectedPages is {1, 3}: page index 2 is at position 1, and page index 1
  // gives -1. The check against pages_ keeps a position from naming a page that was not added.
  auto pagePosition = [&](int page) -> int { // 0-based position in the document, -1 when not exported
    if (PageRangeText.isEmpty())
      return page >= 0 && page < int(pages_.size()) ? page : -1;
    for (std::size_t i = 0; i < selectedPages.size() && i < pages_.size(); ++i)
      if (selectedPages[i] == page + 1)
        return int(i);
    return -1;
  };
  TqlxPDFOutlineNode root;
  if (Outline && OutlineSource) {
    // The source remembers its level between uses, so the walk has to start from the root
    // explicitly.
    OutlineSource->LevelRoot();
    BuildPdfOutline(*OutlineSource, root, [&](int page) { return pagePosition(page) >= 0; });
  }
  const bool outlines = root.DescendantCount > 0;
  // Three outline items take 4 to 6 and leave 7 for the page tree; without outlines the page tree
  // moves down to 3.
  const int pagesObject = outlines ? NumberPdfOutline(root, 4) : 3;

  int fontObjects = 0;
  std::vector<int> fontObjectCounts;
  // Each font must be prepared before the first object is written, as the counts place all pages.
  // With the page tree at 3 and fonts of 3 and 2 objects, the fonts take 4 to 8 and the first page
  // starts at 9.
  for (auto &font : fonts_)
    fontObjects += fontObjectCounts.emplace_back(font->Prepare(EmbeddedFonts));
  const int firstPageObject = pagesObject + 1 + fontObjects;

  out.WriteLn("%PDF-1.5");
  // A comment line of bytes above 127 near the top tells transfer programs that the file is
  // binary.
  out.WriteLn("%\xE2\xE3\xCF\xD3");
  WriteCatalog(out, pagesObject, outlines);
  WriteInformation(out);
  if (outlines) {
    BeginObject(out, 3);
    out.WriteLn("3 0 obj");
    out.WriteLn("<<");
    // Readers take the count as the number of items shown below the root.
    out.WriteLn("/Count " + QByteArray::number(root.DescendantCount));
    out.WriteLn("/First " + PdfRef(root.Children.front()->ObjectNumber));
    out.WriteLn("/Last " + PdfRef(root.Children.back()->ObjectNumber));
    out.WriteLn(">>");
    out.WriteLn("endobj");
    WriteOutlineItems(out, root, 3, firstPageObject, pagePosition);
  }

  // The resource lines are complete before the pages are saved. Both loops step by the same
  // counts, so each reference meets the object its font writes.
  fontResources_.clear();
  int object = pagesObject + 1;
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    fontResources_ += "/F" + QByteArray::number(fonts_[i]->Index() - 1) + ' ' + PdfRef(object) + "\r\n";
    object += fontObjectCounts[i];
  }
  object = pagesObject + 1;
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    fonts_[i]->SaveToStream(*this, out, object);
    object += fontObjectCounts[i];
  }
  for (std::size_t i = 0; i < pages_.size(); ++i)
    pages_[i]->SaveToStream(out, firstPageObject + 2 * int(i), pagesObject);

  // The page tree has a lower number than the fonts and pages but is written after them; readers
  // find it through the table, not by its place in the file.
  BeginObject(out, pagesObject);
  out.WriteLn(QByteArray::number(pagesObject) + " 0 obj");
  out.WriteLn("<<");
  out.WriteLn("/Type /Pages");
  QByteArray kids = "/Kids [";
  for (std::size_t i = 0; i < pages_.size(); ++i)
    kids += PdfRef(firstPageObject + 2 * int(i)) + ' ';
  out.WriteLn(kids + "]");
  out.WriteLn("/Count " + QByteArray::number(qsizetype(pages_.size())));
  out.WriteLn(">>");
  out.WriteLn("endobj");

  // Taken before the "xref" keyword is written, since startxref has to point at the keyword
  // itself.
  const Int64 xrefOffset = out.Position();
  out.WriteLn("xref");
  out.WriteLn("0 " + QByteArray::number(qsizetype(offsets_.size())));
  out.WriteLn("0000000000 65535 f");
  // The format fixes the width of an entry, so an offset of 1234 is printed as 0000001234.
  for (std::size_t i = 1; i < offsets_.size(); ++i)
    out.WriteLn(QByteArray::number(offsets_[i]).rightJustified(10, '0') + " 00000 n");
  WriteTrailer(out, xrefOffset);
  out.Flush();
}

void TqlxPDFFile::WriteCatalog(TqlxPDFOutput &out, int pagesObject, bool outlines) {
  BeginObject(out, 1);
  out.WriteLn("1 0 obj");
  out.WriteLn("<<");
  out.WriteLn("/Type /Catalog");
  out.WriteLn("/Pages " + PdfRef(pagesObject));
  out.WriteLn(outlines ? "/PageMode /UseOutlines" : "/PageMode /UseNone");
  if (outlines)
    out.WriteLn("/Outlines 3 0 R");
  out.WriteLn("/ViewerPreferences <<");
  if (!Title.isEmpty())
    out.WriteLn("/DisplayDocTitle true");
  if (HideToolbar)
    out.WriteLn("/HideToolbar true");
  if (HideMenubar)
    out.WriteLn("/HideMenubar true");
  if (HideWindowUI)
    out.WriteLn("/HideWindowUI true");
  if (FitWindow)
    out.WriteLn("/FitWindow true");
  if (CenterWindow)
    out.WriteLn("/CenterWindow true");
  // Written when the option is off: without the entry, a reader applies its own default scaling.
  if (!PrintScaling)
    out.WriteLn("/PrintScaling /None");
  out.WriteLn(">>");
  out.WriteLn(">>");
  out.WriteLn("endobj");
}

void TqlxPDFFile::WriteInformation(TqlxPDFOutput &out) {
  BeginObject(out, 2);
  out.WriteLn("2 0 obj");
  out.WriteLn("<<");
  const std::pair<const char *, const QString *> entries[] = {{"/Title ", &Title},       {"/Author ", &Author},
                                                              {"/Subject ", &Subject},   {"/Keywords ", &Keywords},
                                                              {"/Creator ", &Creator},   {"/Producer ", &Producer}};
  // Empty values are written too. The 2 is this object's number, which the encryption of its
  // strings depends on.
  for (const auto &[key, value] : entries)
    out.WriteLn(key + PdfTextString(*value, DocumentKey(), Protected, 2));
  const QString now = QDateTime::currentDateTime().toString(QStringLiteral("'D:'yyyyMMddHHmmss"));
  const QByteArray date = Protected ? PdfTextString(now, DocumentKey(), true, 2) : "(" + now.toLatin1() + ")";
  out.WriteLn("/CreationDate " + date);
  out.WriteLn("/ModDate " + date);
  out.WriteLn(">>");
  out.WriteLn("endobj");
}

// Writes the items of one level, each followed by its own subtree, using the numbers
// NumberPdfOutline gave out. The siblings are linked by Prev and Next, and the parent names just
// its first and last child.
template <typename Position>
void TqlxPDFFile::WriteOutlineItems(TqlxPDFOutput &out, const TqlxPDFOutlineNode &parent, int parentObject,
                                    int firstPageObject, Position pagePosition) {
  for (std::size_t i = 0; i < parent.Children.size(); ++i) {
    const TqlxPDFOutlineNode &node = *parent.Children[i];
    BeginObject(out, node.ObjectNumber);
    out.WriteLn(QByteArray::number(node.ObjectNumber) + " 0 obj");
    out.WriteLn("<<");
    out.WriteLn("/Title " + PdfTextString(node.Text, DocumentKey(), Protected, node.ObjectNumber));
    out.WriteLn("/Parent " + PdfRef(parentObject));
    if (i > 0)
      out.WriteLn("/Prev " + PdfRef(parent.Children[i - 1]->ObjectNumber));
    if (!node.Children.empty()) {
      out.WriteLn("/First " + PdfRef(node.Children.front()->ObjectNumber));
      out.WriteLn("/Last " + PdfRef(node.Children.back()->ObjectNumber));
      // A positive count shows the item opened; it covers the descendants at all levels, not just
      // the children.
      out.WriteLn("/Count " + QByteArray::number(node.DescendantCount));
    }
    if (i + 1 < parent.Children.size())
      out.WriteLn("/Next " + PdfRef(parent.Children[i + 1]->ObjectNumber));
    const int position = pagePosition(node.PageIndex);
    if (position >= 0) {
      // PDF measures upwards from the bottom edge, so the scaled top is taken from the height: a
      // height of 842 and a PageTop of 100 give 842 - 75 = 767.
      const int top = int(std::lround(pages_[std::size_t(position)]->Height() - node.PageTop * 0.75));
      // The last 0 leaves the reader's zoom as it is.
      out.WriteLn("/Dest [" + PdfRef(firstPageObject + 2 * position) + " /XYZ 0 " + QByteArray::number(top) + " 0]");
    }
    out.WriteLn(">>");
    out.WriteLn("endobj");
    WriteOutlineItems(out, node, node.ObjectNumber, firstPageObject, pagePosition);
  }
}

void TqlxPDFFile::WriteTrailer(TqlxPDFOutput &out, Int64 xrefOffset) {
  out.WriteLn("trailer");
  out.WriteLn("<<");
  // One more than the highest object number, because entry 0 is counted.
  out.WriteLn("/Size " + QByteArray::number(qsizetype(offsets_.size())));
  out.WriteLn("/Root 1 0 R");
  out.WriteLn("/Info 2 0 R");
  const QByteArray id = documentID_.toLatin1();
  // The first part names the document for good and the second its current state; in a newly
  // written file they are equal.
  out.WriteLn("/ID [<" + id + "><" + id + ">]");
  if (Protected) {
    // The dictionary stands directly in the trailer, and its strings are not encrypted: a reader
    // needs them to work out the key. The version, revision and length printed here have to agree
    // with how PreparePdfEncryption made the entries.
    out.WriteLn("/Encrypt <<");
    out.WriteLn("/Filter /Standard");
    out.WriteLn("/V 2");
    out.WriteLn("/R 3");
    out.WriteLn("/Length 128");
    out.WriteLn("/P " + QByteArray::number(p_));
    // The entries are raw bytes that may contain parentheses or backslashes, hence the escaping.
    out.WriteLn("/O (" + EscapePdfString(encryption_.Owner) + ")");
    out.WriteLn("/U (" + EscapePdfString(encryption_.User) + ")");
    out.WriteLn(">>");
  }
  out.WriteLn(">>");
  out.WriteLn("startxref");
  out.WriteLn(QByteArray::number(xrefOffset));
  out.WriteLn("%%EOF");
}
