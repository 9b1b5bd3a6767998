// The prepared-page store: its life, the operations the engine builds pages
// with, the keep-together marks, anchors, logical page numbers and the page cache.
#include "engine/prepared/preview_pages.h"

#include "engine/prepared/outline.h"
#include "engine/prepared/rebuild_context.h"
#include "engine/prepared/section_values.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_utils.h"
#include "report/components/numbered_name.h"
#include "report/components/xml_serializer.h"
#include "report/data/report_options.h"
#include "report/document/custom_engine.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/report_page.h"

#include <QSet>
#include <algorithm>
#include <cmath>

using namespace qlx::prepared;

namespace {

// The XML size estimate of one stored object beyond its name and attributes.
constexpr Int64 kElementOverhead = 64;

// Where a stored object stands on its page: its l and t; an object stored
// whole, without a source object (a cross-tab's output band), carries its
// own Left and Top instead.
QPointF StoredPosition(const TqlxXMLItem &element) {
  // l and t win over Left and Top, so an object stored whole that PasteCutObjects has moved
  // answers with its new place.
  return {FloatProp(element, "l", FloatProp(element, "Left", 0)),
          FloatProp(element, "t", FloatProp(element, "Top", 0))};
}

// A first character lower-cased, only A to Z changing.
QString AliasPrefix(const QString &baseName) {
  if (baseName.isEmpty())
    return QStringLiteral("o");
  const QChar first = baseName.at(0);
  // "Memo" gives "m"; a first character outside A to Z is kept as it is.
  return QString(first >= 'A' && first <= 'Z' ? QChar(first.unicode() + ('a' - 'A')) : first);
}

// The text without its leading blanks, in a buffer not much larger than it:
// the spare capacity of a text built piece by piece would otherwise stay with
// the stored element for the life of the store.
AnsiString WithoutLeadingBlanks(AnsiString text) {
  // What the allocator rounds a small buffer up to anyway.
  constexpr size_t kSpareKept = 16;
  const size_t start = text.find_first_not_of(' ');
  if (start == AnsiString::npos)
    return AnsiString();
  // With 50 characters, one leading blank and a capacity of 200, 151 bytes would lie idle, so a
  // tight copy is made; with a capacity of 60 only 11 would, and the blank is erased in place.
  if (text.capacity() - (text.size() - start) > kSpareKept)
    return text.substr(start);
  text.erase(0, start);
  return text;
}

TqlxComponent *NewObjectOfClass(const TqlxComponent &model, TComponent *owner) {
  // Until the object proves to be a report object the pointer owns it, so the throw below frees
  // it.
  std::unique_ptr<TPersistent> made(model.ClassInfo()->Create(owner));
  TqlxComponent *object = AsReportObject(made.get());
  if (!object)
    throw EInvalidOperation("Class \"" + model.ClassName() + "\" makes no report object");
  // An owner holds the new object as its child; without one the caller takes it.
  made.release();
  return object;
}

// Copies designObject (when it is printed) and its printed children under
// parentCopy, remembering each pair in registration order.
void CopyPrintedTree(TqlxComponent *designObject, TqlxComponent *parentCopy,
                     std::vector<std::pair<TqlxComponent *, TqlxComponent *>> &pairs) {
  // An object that is not printed takes its whole subtree with it, even children that are printed
  // themselves.
  if (!designObject->ComponentStyle().Contains(sfPrepared))
    return;
  TqlxComponent *copy = NewObjectOfClass(*designObject, parentCopy);
  auto *picture = dynamic_cast<TqlxPictureView *>(designObject);
  const bool pictureStored = picture && picture->IsPictureStored();
  // The mark is off only while Assign copies the object; both the normal and the failing path put
  // it back, so the design object ends as it was.
  if (picture)
    picture->SetPictureStored(false);
  try {
    copy->Assign(designObject);
  } catch (...) {
    if (picture)
      picture->SetPictureStored(pictureStored);
    throw;
  }
  if (picture)
    picture->SetPictureStored(pictureStored);
  copy->SetName(designObject->Name());
  // A parent is recorded before its children, and RegisterSourcePage gives out aliases in that
  // order.
  pairs.emplace_back(designObject, copy);
  for (TqlxComponent *child : std::vector<TqlxComponent *>(designObject->Objects()))
    CopyPrintedTree(child, copy, pairs);
}

// Names each nameless copy on the page BaseName + the smallest n from 1 no
// object of the page is named: the dictionary finds its source objects by name
// when the file is loaded, and a nameless one would be found by none. Names
// given in the template are kept, so their entries stay as they were.
void NameNamelessCopies(TqlxReportPage &pageCopy) {
  const std::vector<TqlxComponent *> objects = pageCopy.AllObjects();
  QSet<QString> names;
  // Names are compared in upper case, so "memo1" also blocks "Memo1".
  for (const TqlxComponent *object : objects)
    names.insert(UpperCase(object->Name()));
  for (TqlxComponent *object : objects) {
    if (!object->Name().isEmpty())
      continue;
    object->SetName(FreeNumberedName(object->BaseName(), names));
    // Each new name is taken at once: with Memo1 on the page, two nameless memos become Memo2 and
    // Memo3.
    names.insert(UpperCase(object->Name()));
  }
}

// Tells whether a band element adds to the height used in the column at columnX. Page footers and
// overlays never do; page headers and report titles do for every column. Other bands must start at
// columnX within 0.001, while a columnX of 0 accepts them all: for 300, a band at 300.0004 counts
// and one at 0 does not.
bool IsBandElementCounted(const TqlxComponent *source, double columnX, double left) {
  if (dynamic_cast<const TqlxPageFooter *>(source) || dynamic_cast<const TqlxOverlay *>(source))
    return false;
  if (dynamic_cast<const TqlxPageHeader *>(source) || dynamic_cast<const TqlxReportTitle *>(source))
    return true;
  return columnX == 0 || std::fabs(left - columnX) < 0.001;
}

} // namespace

// The reference a source copy carries as its BaseName: just the class name for sfDefaultDiff
// objects, which StoreObject writes with WriteFullDiff, else the copy's serialized properties.
QString TqlxPreviewPages::ReferenceText(TqlxComponent &object, TqlxXMLSerializer &serializer) {
  if (object.ComponentStyle().Contains(sfDefaultDiff))
    return object.ClassName();
  return QString::fromLatin1(serializer.ComponentToStr(&object));
}

TqlxPreviewPages::TqlxPreviewPages(TqlxReport *report)
    : TqlxCustomPreviewPages(report), document_(std::make_unique<TqlxXMLDocument>()),
      rebuild_(std::make_unique<TRebuildContext>()), pictureCache_(std::make_unique<TqlxPictureCache>()) {
  document_->Root()->SetName("preparedreport");
  // The report hands the pictures of its picture objects to the store it makes.
  if (report)
    report->SetPreparedPictures(this);
}

// The cached pages go while the document, the dictionary and the source pages still exist.
TqlxPreviewPages::~TqlxPreviewPages() { ClearPageCache(); }

// Must run before a report asks for its store or outline, since it installs the factories for
// both.
void RegisterPreviewPagesClasses() {
  SetPreviewPagesClass([](TqlxReport *report) -> std::unique_ptr<TqlxCustomPreviewPages> {
    return std::make_unique<TqlxPreviewPages>(report);
  });
  SetOutlineClass([](TqlxCustomPreviewPages *pages) -> std::unique_ptr<TqlxCustomOutline> {
    return std::make_unique<TqlxOutline>(pages);
  });
}

// --- Sections and elements -------------------------------------------------------------------------

TqlxXMLItem *TqlxPreviewPages::Section(std::string_view name) { return document_->Root()->FindItem(name); }

// Unlike Section, this leaves the document as it is when the section is missing, so plain queries
// add no empty sections.
TqlxXMLItem *TqlxPreviewPages::FindSection(std::string_view name) const {
  const int index = document_->Root()->Find(name);
  return index < 0 ? nullptr : document_->Root()->Items(index);
}

TqlxXMLItem *TqlxPreviewPages::PageElement(int index) const {
  TqlxXMLItem *pages = FindSection(PagesSection);
  if (!pages)
    throw EListError(QStringLiteral("Page index out of bounds (%1): the store holds no pages").arg(index));
  return pages->Items(index);
}

TqlxXMLItem *TqlxPreviewPages::CurrentPageElement() const {
  TqlxXMLItem *pages = FindSection(PagesSection);
  // CurrentPageIndex is -1 before the first page, so callers must expect nullptr.
  if (!pages || CurrentPageIndex < 0 || CurrentPageIndex >= pages->Count())
    return nullptr;
  TqlxXMLItem *element = pages->Items(CurrentPageIndex);
  // The engine may write to a page it left earlier; one swapped out meanwhile
  // must hold its objects again before new ones join them.
  if (element->Deferred())
    document_->ReloadItem(element);
  return element;
}

int TqlxPreviewPages::PageCount() {
  TqlxXMLItem *pages = FindSection(PagesSection);
  return pages ? pages->Count() : 0;
}

// In a report with a single pass both this and FinalPassOfTwo are false, as they are without an
// engine.
bool TqlxPreviewPages::FirstPassOfTwo() const {
  return Engine() && Engine()->DoublePass() && !Engine()->FinalPass();
}

bool TqlxPreviewPages::FinalPassOfTwo() const {
  return Engine() && Engine()->DoublePass() && Engine()->FinalPass();
}

int TqlxPreviewPages::SourcePageIndexOf(const TqlxComponent *designPage) const {
  // The link from copy to design page exists only until CompleteBuild cuts it; after that no
  // design page is found here.
  for (size_t i = 0; i < sourcePages_.size(); ++i)
    if (sourcePages_[i]->SourceObject() == designPage)
      return int(i);
  return -1;
}

void TqlxPreviewPages::ResetOutline() {
  // The current item points into the document, so it must be dropped whenever outline items are
  // deleted; the outline then starts from its root again.
  if (Outline())
    Outline()->SetCurItem(nullptr);
}

// --- Life ----------------------------------------------------------------------------------------------

void TqlxPreviewPages::Clear() {
  ClearPageCache();
  sourcePages_.clear();
  document_->Clear();
  dictionary_.Clear();
  ForgetRebuildSources();
  pictureCache_->Clear();
  ResetOutline();
  CurrentPageIndex = -1;
  bytesSinceSwap_ = 0;
  logicalCounter_ = 0;
  // -1 means that no page stood before the pass.
  firstPassPage_ = -1;
  firstPassObjects_ = 0;
  firstPassOutline_ = 0;
}

void TqlxPreviewPages::PrepareStorage() {
  if (!Report())
    return;
  const QString &tempDir = Report()->EngineOptions().TempDir();
  pictureCache_->SetUseFileCache(Report()->PreviewOptions()->PictureCacheInFile());
  pictureCache_->SetTempDir(tempDir);
  document_->SetTempDir(tempDir);
  // Opens the progress that CompleteBuild closes, so the two calls must come in pairs.
  Report()->BeginProgress(pkBuilding);
}

void TqlxPreviewPages::CompleteBuild() {
  ClearPageCache();
  // The page copies outlive the build, so they must not keep pointing at the design pages.
  for (const std::unique_ptr<TqlxReportPage> &page : sourcePages_)
    page->SetSourceObject(nullptr);
  ForgetRebuildSources();
  if (Report())
    Report()->EndProgress(pkBuilding);
}

void TqlxPreviewPages::ClearPageCache() { pageCache_.clear(); }

bool TqlxPreviewPages::IsCached(const TqlxReportPage *page) const {
  return std::any_of(pageCache_.begin(), pageCache_.end(),
                     [page](const TCachedPage &entry) { return entry.page.get() == page; });
}

// --- Source pages ----------------------------------------------------------------------------------------

void TqlxPreviewPages::RegisterSourcePage(TqlxReportPage *designPage) {
  // Copies the printed part of a design page to serve as the reference for stored objects, which
  // are then written as differences from these copies. The copies must all have names before the
  // aliases are given, because the dictionary entries are built from those names.
  std::vector<std::pair<TqlxComponent *, TqlxComponent *>> pairs;
  std::unique_ptr<TqlxReportPage> pageCopy(static_cast<TqlxReportPage *>(NewObjectOfClass(*designPage, nullptr)));
  pageCopy->Assign(designPage);
  pageCopy->SetName(designPage->Name());
  for (TqlxComponent *child : std::vector<TqlxComponent *>(designPage->Objects()))
    CopyPrintedTree(child, pageCopy.get(), pairs);
  NameNamelessCopies(*pageCopy);
  pageCopy->SetSourceObject(designPage);
  sourcePages_.push_back(std::move(pageCopy));

  const QString pagePrefix = QStringLiteral("Page%1.").arg(sourcePages_.size() - 1);
  TqlxXMLSerializer serializer;
  for (auto [designObject, copy] : pairs) {
    // The links run both ways: StoreObject goes from the design object to the copy it is compared
    // with, PageHasBand from the copy back to the design band.
    designObject->SetSourceObject(copy);
    copy->SetSourceObject(designObject);
    // The prefix comes from BaseName, so it must be read before SetBaseName below replaces that
    // with the reference text.
    const QString prefix = dynamic_cast<TqlxBand *>(copy) ? QStringLiteral("b") : AliasPrefix(copy->BaseName());
    // The first memo of the second source page is entered as "Page1.Memo1", under "m1" if no alias
    // with that prefix exists yet.
    const QString alias = dictionary_.AddWithNewAlias(prefix, pagePrefix + copy->Name(), copy);
    if (auto *memo = dynamic_cast<TqlxCustomMemoView *>(copy)) {
      memo->SetDataSet(nullptr);
      memo->SetDataField(QString());
    }
    copy->SetBaseName(ReferenceText(*copy, serializer));
    copy->SetAliasName(alias);
    designObject->SetAliasName(alias);
  }
  // Every change to the source pages ends with this call, so that no page is rebuilt from what was
  // derived from the old ones.
  ForgetRebuildSources();
}

void TqlxPreviewPages::AddSourceObject(TqlxComponent *object) {
  // The object joins the page registered last, so at least one RegisterSourcePage must have come
  // before.
  if (sourcePages_.empty())
    throw EInvalidOperation("No source page is registered to take the object \"" + object->Name() + "\"");
  TqlxReportPage *page = sourcePages_.back().get();
  TqlxComponent *copy = NewObjectOfClass(*object, page);
  copy->Assign(object);
  // The page may already hold an object of this name, and the dictionary entry needs one that is
  // unique there.
  copy->MakeUniqueName();
  const QString sourceName = QStringLiteral("Page%1.").arg(sourcePages_.size() - 1) + copy->Name();
  const QString alias = dictionary_.AddWithNewAlias(AliasPrefix(copy->BaseName()), sourceName, copy);
  TqlxXMLSerializer serializer;
  copy->SetBaseName(ReferenceText(*copy, serializer));
  object->SetSourceObject(copy);
  object->SetAliasName(alias);
  copy->SetAliasName(alias);
  ForgetRebuildSources();
}

void TqlxPreviewPages::ResizeSourcePage(TqlxReportPage *designPage, double width, double height) {
  const int index = SourcePageIndexOf(designPage);
  // A page that was never registered is ignored; otherwise only the copy changes and the design
  // page keeps its size.
  if (index < 0)
    return;
  TqlxReportPage *page = sourcePages_[size_t(index)].get();
  page->SetPaperSize(CustomPaperSize);
  page->SetPaperWidth(width / qx01cm);
  page->SetPaperHeight(height / qx01cm);
  ForgetRebuildSources();
}

// --- Pages and objects --------------------------------------------------------------------------------------

// With the file cache, finished pages go to the swap file once the store
// outgrows its memory limit. Without it they are kept as their XML text at
// once: a page's elements take several times the memory of its text, and
// a finished page is read again only to be shown, printed or exported.
void TqlxPreviewPages::SwapIfNeeded() {
  if (!Report())
    return;
  const bool toFile = Report()->EngineOptions().UseFileCache();
  // The limit is in units of 1048576 bytes: a MaxMemSize of 10 lets about 10485760 estimated bytes
  // gather between two swaps. Without the file cache there is no threshold.
  if (toFile && bytesSinceSwap_ <= Int64(Report()->EngineOptions().MaxMemSize()) * 1048576)
    return;
  document_->SetSwapInMemory(!toFile);
  // The last page stays loaded: with 5 pages stored, the walk goes from index 3 down to 0.
  if (TqlxXMLItem *pages = FindSection(PagesSection))
    for (int i = pages->Count() - 2; i >= 0; --i) {
      TqlxXMLItem *element = pages->Items(i);
      // The pages before it went out at an earlier swap.
      if (!element->Loaded())
        break;
      document_->SwapOutItem(element);
    }
  bytesSinceSwap_ = 0;
}

void TqlxPreviewPages::AppendPage(TqlxReportPage *designPage) {
  // Runs before the new page is added, so the page just finished is the one that stays in memory.
  SwapIfNeeded();
  ++CurrentPageIndex;
  // With pamReuse, a page that already exists at the next index is written on, and it keeps its
  // logical number.
  if (CurrentPageIndex < PageCount() && PageAddMode == pamReuse)
    return;
  TqlxXMLItem *pages = Section(PagesSection);
  TqlxXMLItem *element = pages->Add();
  // The name carries the index of the source page, which links the stored page to its copy.
  element->SetName("page" + std::to_string(SourcePageIndexOf(designPage)));
  // The first two pages never leave memory.
  if (pages->Count() > 2)
    element->SetUnloadable(true);
  if (Report())
    Report()->StepProgress(pkBuilding, CurrentPageIndex + 1);
  PageAddMode = pamReuse;
  // A new page is always added at the end, so the index may jump: from page 2 of 5, with a mode
  // other than pamReuse, it goes to 5.
  CurrentPageIndex = PageCount() - 1;
  NextLogicalPage();
}

void TqlxPreviewPages::AppendObject(TqlxComponent *object) {
  TqlxXMLItem *page = CurrentPageElement();
  if (!page)
    throw EInvalidOperation("An object cannot be stored before the first page is started");
  StoreObject(object, page);
}

void TqlxPreviewPages::StoreObject(TqlxComponent *object, TqlxXMLItem *parent) {
  // A hidden or unprinted object is left out together with its children.
  if (!object->Visible() || !object->ComponentStyle().Contains(sfPrepared))
    return;
  TqlxXMLItem *element = parent->Add();
  AnsiString text;
  if (TqlxComponent *source = object->SourceObject()) {
    element->SetName(WideToSystem(object->AliasName()));
    // The pages of a first pass are dropped before the final one, so they take the common
    // difference instead of the object's own.
    if (FirstPassOfTwo())
      text = object->WriteCommonDiff(source);
    else if (object->ComponentStyle().Contains(sfDefaultDiff))
      text = object->WriteFullDiff(source);
    else
      text = object->WriteDiff(source);
  } else {
    // With no copy to compare with, the element is named after the class and carries the object's
    // full properties.
    element->SetName(WideToSystem(object->ClassName()));
    text = object->WriteFullDiff(nullptr);
  }
  element->SetText(WithoutLeadingBlanks(std::move(text)));
  // Only an estimate that drives SwapIfNeeded: a name of 2 characters with a text of 40 counts as
  // 106.
  bytesSinceSwap_ += Int64(element->Name().size() + element->Text().size()) + kElementOverhead;
  // Storing writes nothing into the objects' tree, so the list stays valid.
  element->ReserveChildren(int(object->Objects().size()));
  for (TqlxComponent *child : object->Objects())
    StoreObject(child, element);
}

void TqlxPreviewPages::CachePicture(TqlxPictureView *pictureObject) { pictureCache_->StorePicture(pictureObject); }

// --- Page cache ----------------------------------------------------------------------------------------------

TqlxReportPage *TqlxPreviewPages::PageAt(int index) {
  // The store owns the page returned; it is valid until it falls out of the cache or the cache is
  // cleared, so callers must not keep it over later calls.
  if (PageCount() == 0)
    return nullptr;
  // During a build the engine may rewrite pages it left, so cached objects
  // could be stale.
  const bool building = Engine() && Engine()->Running();
  if (!building)
    for (size_t i = 0; i < pageCache_.size(); ++i)
      if (pageCache_[i].index == index) {
        // A hit moves to the front, away from the end where pages are dropped.
        std::swap(pageCache_[0], pageCache_[i]);
        return pageCache_[0].page.get();
      }
  std::unique_ptr<TqlxReportPage> page = RebuildPage(index);
  page->ArrangeChildren();
  pageCache_.insert(pageCache_.begin(), TCachedPage{index, std::move(page)});
  const int limit = Report() ? Report()->PreviewOptions()->PagesInCache() : 50;
  // The size test keeps the page just rebuilt even with a limit of 0. With a limit of 3, the
  // fourth page pushes out the last entry.
  if (pageCache_.size() > 1 && int(pageCache_.size()) > limit) {
    TqlxXMLItem *element = PageElement(pageCache_.back().index);
    // Rebuilding may have read the element back from the swap file, so it goes out again with its
    // page.
    if (Report() && Report()->EngineOptions().UseFileCache() && element->Unloadable())
      document_->SwapOutItem(element);
    pageCache_.pop_back();
  }
  return pageCache_.front().page.get();
}

// --- Logical page numbers -------------------------------------------------------------------------------------

void TqlxPreviewPages::NextLogicalPage() {
  // The final pass reads the entries the first pass wrote, so it must add none of its own.
  if (FinalPassOfTwo())
    return;
  ++logicalCounter_;
  TqlxXMLItem *element = Section(LogicalPagesSection)->Add();
  element->SetName("page");
  element->SetProp("n", std::to_string(logicalCounter_));
}

void TqlxPreviewPages::RestartLogicalNumbering() {
  // With no page in an open group there is nothing to close: walking back
  // would write a total of 0 over the group closed before.
  if (FinalPassOfTwo() || logicalCounter_ == 0)
    return;
  // Closes the open group by walking back from the current page to the one numbered 1: after three
  // pages each of them gets a total of 3. Pages up to firstPassPage_ belong to an earlier run and
  // are not touched.
  if (TqlxXMLItem *numbers = FindSection(LogicalPagesSection))
    for (int i = std::min(CurrentPageIndex, numbers->Count() - 1); i > firstPassPage_; --i) {
      TqlxXMLItem *element = numbers->Items(i);
      element->SetProp("t", std::to_string(logicalCounter_));
      if (element->Prop("n") == "1")
        break;
    }
  logicalCounter_ = 0;
}

int TqlxPreviewPages::LogicalPageNo() {
  TqlxXMLItem *numbers = FindSection(LogicalPagesSection);
  if (numbers && CurrentPageIndex >= 0 && CurrentPageIndex < numbers->Count())
    return IntProp(*numbers->Items(CurrentPageIndex), "n");
  // Without an entry the number counts from the start of the run: index 4 with RunStartPage 3
  // gives 2.
  return CurrentPageIndex - RunStartPage + 1;
}

int TqlxPreviewPages::LogicalTotalPages() {
  TqlxXMLItem *numbers = FindSection(LogicalPagesSection);
  // The total is written only when RestartLogicalNumbering closes the group, so it can be relied
  // on in the final pass but not while the group is still growing.
  if (numbers && CurrentPageIndex >= 0 && CurrentPageIndex < numbers->Count())
    return IntProp(*numbers->Items(CurrentPageIndex), "t");
  return (Engine() ? Engine()->TotalPages() : 0) - RunStartPage;
}

// --- Passes ----------------------------------------------------------------------------------------------------

void TqlxPreviewPages::StartPass() {
  // Notes how far the document reaches before the pass, so that DropFirstPassPages can cut it back
  // to exactly this state.
  firstPassPage_ = PageCount() - 1;
  if (firstPassPage_ >= 0) {
    TqlxXMLItem *page = PageElement(firstPassPage_);
    // The object count is right only once a swapped-out page holds its objects again.
    if (page->Deferred())
      document_->ReloadItem(page);
    firstPassObjects_ = page->Count();
    firstPassOutline_ = FindSection(OutlineSection) ? FindSection(OutlineSection)->Count() : 0;
  }
  // firstPassPage_ is already set, so this writes no total on pages that stood before the pass.
  RestartLogicalNumbering();
}

void TqlxPreviewPages::DropFirstPassPages() {
  ClearPageCache();
  if (firstPassPage_ == -1) {
    // The anchors and the logical numbers of the first pass tell the final
    // pass where references lead and how many pages each group has.
    TqlxXMLItem *root = document_->Root();
    for (int i = 0; i < root->Count(); ++i) {
      TqlxXMLItem *section = root->Items(i);
      if (section->Name() != AnchorsSection && section->Name() != LogicalPagesSection)
        section->Clear();
    }
  } else {
    // Pages of an earlier run stay. If it left 4 pages with 12 objects on the last, page 3 is cut
    // back to 12 objects and the pages from 4 on are deleted.
    TqlxXMLItem *pages = Section(PagesSection);
    TqlxXMLItem *page = pages->Items(firstPassPage_);
    if (page->Deferred())
      document_->ReloadItem(page);
    while (page->Count() > firstPassObjects_)
      page->Delete(page->Count() - 1);
    while (pages->Count() > firstPassPage_ + 1)
      pages->Delete(pages->Count() - 1);
    if (TqlxXMLItem *outline = FindSection(OutlineSection))
      while (outline->Count() > firstPassOutline_)
        outline->Delete(outline->Count() - 1);
  }
  // The outline's current item may be among those just deleted.
  ResetOutline();
  RestartLogicalNumbering();
  // Set only after RestartLogicalNumbering, which walks back from the old index.
  CurrentPageIndex = firstPassPage_;
  bytesSinceSwap_ = 0;
}

// --- Anchors ---------------------------------------------------------------------------------------------------

void TqlxPreviewPages::AddAnchor(const QString &text) {
  TqlxXMLItem *anchor = Section(AnchorsSection)->Add();
  anchor->SetName("item");
  anchor->SetTextProp("text", text);
  // The page is kept counting from 0; GetAnchorPage adds the 1.
  anchor->SetProp("page", std::to_string(CurrentPageIndex));
  anchor->SetProp("top", std::to_string(Engine() ? Round(Engine()->CurY()) : 0));
}

TqlxXMLItem *TqlxPreviewPages::FindAnchor(const QString &text) const {
  TqlxXMLItem *anchors = FindSection(AnchorsSection);
  // The search runs backwards, so the latest of several equal texts wins. In a final pass, an
  // anchor set again replaces the first pass's one, which until then answers references that lead
  // forward.
  for (int i = anchors ? anchors->Count() - 1 : -1; i >= 0; --i)
    if (anchors->Items(i)->TextProp("text").compare(text, Qt::CaseInsensitive) == 0)
      return anchors->Items(i);
  return nullptr;
}

int TqlxPreviewPages::GetAnchorPage(const QString &text) {
  Section(AnchorsSection);
  const TqlxXMLItem *anchor = FindAnchor(text);
  // An unknown anchor leads to page 1.
  return anchor ? IntProp(*anchor, "page") + 1 : 1;
}

// Taken before a block is built, this is the mark for ShiftAnchorsFrom; it is -1 when there are no
// anchors, and the shift then starts with the first.
int TqlxPreviewPages::LastAnchorIndex() { return Section(AnchorsSection)->Count() - 1; }

void TqlxPreviewPages::ShiftAnchorsFrom(int mark, int newTop) {
  TqlxXMLItem *anchors = Section(AnchorsSection);
  const int first = std::max(mark + 1, 0);
  if (first >= anchors->Count())
    return;
  // Read before the loop, which overwrites it. With tops 500 and 530 and a newTop of 40, the
  // anchors end at 40 and 70.
  const int firstTop = IntProp(*anchors->Items(first), "top");
  for (int i = first; i < anchors->Count(); ++i) {
    TqlxXMLItem *anchor = anchors->Items(i);
    anchor->SetProp("page", std::to_string(CurrentPageIndex));
    anchor->SetProp("top", std::to_string(newTop + IntProp(*anchor, "top") - firstTop));
  }
}

int TqlxPreviewPages::AnchorCount() const {
  const TqlxXMLItem *anchors = FindSection(AnchorsSection);
  return anchors ? anchors->Count() : 0;
}

void TqlxPreviewPages::MoveAnchorsFrom(int first, int dy) {
  TqlxXMLItem *anchors = FindSection(AnchorsSection);
  // first is an AnchorCount taken before the block, thus the index of its first anchor, not of the
  // one before it as in ShiftAnchorsFrom.
  for (int i = std::max(first, 0); anchors && i < anchors->Count(); ++i) {
    anchors->Items(i)->SetProp("page", std::to_string(CurrentPageIndex));
    AddToIntProp(*anchors->Items(i), "top", dy);
  }
}

// --- Keeping a block together -------------------------------------------------------------------------------------

int TqlxPreviewPages::CurrentPageObjectCount() {
  // Taken before a block is printed, the count is the mark from which CutObjectsFrom later takes
  // the block's objects.
  const TqlxXMLItem *page = CurrentPageElement();
  return page ? page->Count() : 0;
}

void TqlxPreviewPages::CutObjectsFrom(int mark) {
  TqlxXMLItem *page = CurrentPageElement();
  if (!page)
    return;
  mark = std::max(mark, 0);
  if (page->Count() <= mark)
    return;
  TqlxXMLItem *cut = Section(CutSection);
  // AddItem takes the element off the page, so the next one slides to the same index and the order
  // is kept.
  while (page->Count() > mark)
    cut->AddItem(page->Items(mark));
}

void TqlxPreviewPages::PasteCutObjects(double x, double y) {
  TqlxXMLItem *cut = FindSection(CutSection);
  if (!cut)
    return;
  TqlxXMLItem *page = CurrentPageElement();
  if (page && cut->Count() > 0) {
    // Read before the loop, because the first element leaves the section at once. With the origin
    // at a top of 700 and y at 50, an element at 720 lands at 70.
    const QPointF origin = CutOrigin();
    while (cut->Count() > 0) {
      TqlxXMLItem *element = cut->Items(0);
      const QPointF at = StoredPosition(*element);
      // Only the outer elements are moved; their children keep the positions they were stored
      // with.
      SetFloatProp(*element, "l", at.x() + (x - origin.x()));
      SetFloatProp(*element, "t", at.y() + (y - origin.y()));
      page->AddItem(element);
    }
  }
  // The section must go, or the next block cut would take its origin from what was left here.
  document_->Root()->Delete(document_->Root()->IndexOf(cut));
}

QPointF TqlxPreviewPages::CutOrigin() {
  const TqlxXMLItem *cut = FindSection(CutSection);
  if (!cut || cut->Count() == 0)
    return {};
  return StoredPosition(*cut->Items(0));
}

bool TqlxPreviewPages::PageHasBand(TqlxComponent *band) {
  const TqlxXMLItem *page = CurrentPageElement();
  const bool anyPageFooter = dynamic_cast<TqlxPageFooter *>(band) != nullptr;
  const bool anyColumnFooter = dynamic_cast<TqlxColumnFooter *>(band) != nullptr;
  for (int i = 0; page && i < page->Count(); ++i) {
    // Elements carry aliases, so the dictionary leads to the source copy and that one's
    // SourceObject to the design band. An element whose name is no alias is passed over.
    const TqlxComponent *source = dictionary_.ObjectOf(QString::fromLatin1(page->Items(i)->Name()));
    if (!source)
      continue;
    // For page and column footers any band of the same kind counts, not just this one.
    if (source->SourceObject() == band || (anyPageFooter && dynamic_cast<const TqlxPageFooter *>(source)) ||
        (anyColumnFooter && dynamic_cast<const TqlxColumnFooter *>(source)))
      return true;
  }
  return false;
}

double TqlxPreviewPages::BottomOfContent(double columnX) {
  const TqlxXMLItem *page = CurrentPageElement();
  double bottom = 0;
  for (int i = 0; page && i < page->Count(); ++i) {
    const TqlxXMLItem &element = *page->Items(i);
    const TqlxComponent *source = dictionary_.ObjectOf(QString::fromLatin1(element.Name()));
    // A name unknown to the dictionary gives nullptr, which the cast passes on, so such elements
    // are skipped as well.
    if (!dynamic_cast<const TqlxBand *>(source))
      continue;
    if (!IsBandElementCounted(source, columnX, FloatProp(element, "l", source->Left())))
      continue;
    // A value missing from the element is taken from the source copy. A band with a stored t of
    // 100 and no h, whose copy is 20 high, reaches down to 120.
    bottom = std::max(bottom, FloatProp(element, "t", source->Top()) + FloatProp(element, "h", source->Height()));
  }
  return bottom;
}
