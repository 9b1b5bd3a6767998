// The prepared-report file (.qp3): saving and loading the store's document
// with its source pages, dictionary and pictures, rebuilding a page object
// from its element, and editing the page list.
//
// Everything read from a file is checked before it is used: element names
// that should carry numbers, dictionary entries and page references that lead
// nowhere make the load fail with "Invalid file format", never an index past
// the text or the lists. The pages shown before stay until a file has loaded
// whole: the user may have edited them and has nothing else.
#include "engine/prepared/preview_pages.h"

#include "engine/prepared/outline.h"
#include "engine/prepared/rebuild_context.h"
#include "engine/prepared/section_values.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_lists.h"
#include "platform/rtl/temp_files.h"
#include "report/components/xml_serializer.h"
#include "report/data/report_errors.h"
#include "report/data/report_options.h"
#include "report/document/compressor.h"
#include "report/document/report.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/picture_view.h"
#include "report/resources/resources.h"
#include "report/xml/xml_code_page_text.h"
#include "report/xml/xml_element_source.h"
#include "report/xml/xml_exception.h"

#include <QFile>
#include <charconv>
#include <set>

using namespace qlx::prepared;

namespace {

constexpr std::string_view kReportPageClass = "TqlxReportPage";
constexpr std::string_view kDotMatrixPageClass = "TqlxDMPPage";
// The longest object name a dictionary entry may give.
constexpr int kMaxObjectName = 255;

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsWholePage(const TqlxXMLItem &element) {
  return SameText(element.Name(), kReportPageClass) || SameText(element.Name(), kDotMatrixPageClass);
}

// The number text holds entirely; false for anything else (no digits, signs,
// trailing characters or a value outside int).
bool ParseIndex(std::string_view text, int &value) {
  if (text.empty() || text.front() == '+')
    return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The source page index of a built page's element name ("page12" gives 12).
bool BuiltPageIndex(std::string_view name, int &index) {
  return name.size() > 4 && SameText(name.substr(0, 4), "page") && ParseIndex(name.substr(4), index);
}

[[noreturn]] void InvalidFormat(const QString &detail) { throw TqlxInvalidXMLException(detail); }

// Outline items and anchors give their page and top as numbers, read whenever
// the outline is shown or exported or a link followed; a file where one is no
// number is refused now, while the pages shown can still stay.
void CheckPlaceNumbers(const TqlxXMLItem &section, const char *what) {
  std::vector<const TqlxXMLItem *> pending{&section};
  while (!pending.empty()) {
    const TqlxXMLItem *item = pending.back();
    pending.pop_back();
    for (int i = 0; i < item->Count(); ++i)
      pending.push_back(item->Items(i));
    if (item == &section)
      continue;
    for (const char *name : {"page", "top"}) {
      const AnsiString text = item->Prop(name);
      int value = 0;
      if (!text.empty() && !TryStrToInt(SystemToWide(text), value))
        InvalidFormat(QStringLiteral("%1 \"%2\" has the %3 \"%4\", which is no number")
                          .arg(QLatin1String(what), item->TextProp("text"), QLatin1String(name), SystemToWide(text)));
    }
  }
}

// Each object of a built page is made when the page is shown, printed or
// exported, from its source (an alias of the dictionary) or, without one, from
// its element name as a class. A name that makes no object (a class this
// program lacks) is refused now, while the pages shown can still stay.
void CheckObjectsCanBeMade(const TqlxXMLItem &page, int number, const TqlxDictionary &dictionary,
                           std::set<AnsiString> &madeNames) {
  std::vector<const TqlxXMLItem *> pending;
  for (int i = 0; i < page.Count(); ++i)
    pending.push_back(page.Items(i));
  while (!pending.empty()) {
    const TqlxXMLItem *item = pending.back();
    pending.pop_back();
    for (int i = 0; i < item->Count(); ++i)
      pending.push_back(item->Items(i));
    if (madeNames.count(item->Name()) != 0)
      continue;
    if (!dictionary.ObjectOf(SystemToWide(item->Name()))) {
      try {
        std::string_view attributes;
        TqlxXMLSerializer::ClassOfObjectText(item->Name(), attributes);
      } catch (const std::exception &e) {
        InvalidFormat(QStringLiteral("page %1 holds the object \"%2\", which cannot be made: %3")
                          .arg(number)
                          .arg(QString::fromLatin1(item->Name()), QString::fromUtf8(e.what())));
      }
    }
    madeNames.insert(item->Name());
  }
}

void TakeErrors(TqlxReport *report, TqlxXMLSerializer &serializer) {
  if (report)
    for (int i = 0; i < serializer.Errors().Count(); ++i)
      report->Errors().Add(serializer.Errors().Strings(i));
}

AnsiString FlagText(bool value) { return value ? "1" : "0"; }

std::unique_ptr<TqlxReportPage> NewPageLike(bool dotMatrix) {
  if (dotMatrix)
    return std::make_unique<TqlxDMPPage>(nullptr);
  return std::make_unique<TqlxReportPage>(nullptr);
}

// What page->LoadFromStream does with a copy of a source page, for a new page
// of no report, by a reader kept from page to page: a new reader would work
// the routes of every attribute of the page class out again. As for a page
// of no report, the lines of what failed are dropped.
void LoadPageCopy(TqlxReportPage &page, const AnsiString &copy, TMemoryStream &stream, TqlxXMLSerializer &reader) {
  stream.Clear();
  stream.WriteBuffer(copy.data(), Int64(copy.size()));
  stream.SetPosition(0);
  // The page itself, as for a page of no report, is what names resolve against.
  reader.SetOwner(nullptr);
  try {
    reader.ReadRoot(&page);
  } catch (...) {
    reader.Errors().Clear();
    throw;
  }
  reader.Errors().Clear();
}

} // namespace

// --- Saving ---------------------------------------------------------------------------------------------------

void TqlxPreviewPages::SaveToStream(TStream &stream) {
  TStream *target = &stream;
  std::unique_ptr<TqlxCustomCompressor> compressor;
  if (Report() && Report()->ReportOptions()->Compressed() && CompressorClass()) {
    compressor = CreateCurrentCompressor();
    compressor->SetReport(Report());
    compressor->CreateStream();
    target = compressor->Stream();
  }
  WriteSections();
  document_->SaveToStream(*target);
  if (compressor)
    compressor->Compress(stream);
}

void TqlxPreviewPages::SaveToFile(const QString &fileName) {
  TSafeFileWriter file(fileName);
  SaveToStream(file.Stream());
  file.Commit();
}

void TqlxPreviewPages::WriteSections() {
  TqlxXMLItem *report = Section(ReportSection);
  report->Clear();
  if (Report()) {
    TqlxXMLItem *options = report->Add();
    options->SetName(WideToSystem(Report()->ClassName()));
    options->SetText("DotMatrixReport=\"" + FlagText(Report()->DotMatrixReport()) +
                     "\" PreviewOptions.OutlineVisible=\"" + FlagText(Report()->PreviewOptions()->OutlineVisible()) +
                     "\" PreviewOptions.OutlineWidth=\"" + std::to_string(Report()->PreviewOptions()->OutlineWidth()) +
                     "\" ReportOptions.Name=\"" + XMLEscapeSystemText(Report()->ReportOptions()->Name()) + "\"");
  }

  TqlxXMLItem *sources = Section(SourcePagesSection);
  sources->Clear();
  for (const std::unique_ptr<TqlxReportPage> &page : sourcePages_) {
    TqlxXMLSerializer serializer;
    serializer.WriteRoot(page.get(), true, sources->Add());
  }

  TqlxXMLItem *dictionary = Section(DictionarySection);
  dictionary->Clear();
  for (const auto &[alias, sourceName] : dictionary_.Entries()) {
    TqlxXMLItem *entry = dictionary->Add();
    entry->SetName(WideToSystem(alias));
    entry->SetText("name=\"" + WideToSystem(sourceName) + "\"");
  }

  pictureCache_->WriteToXML(Section(PictureCacheSection));
}

// --- Loading --------------------------------------------------------------------------------------------------

// Declared so that the cached pages go first and the source pages after what
// refers to them.
struct TqlxPreviewPages::TContent {
  std::unique_ptr<TqlxXMLDocument> document;
  std::unique_ptr<TqlxPictureCache> pictureCache;
  std::vector<std::unique_ptr<TqlxReportPage>> sourcePages;
  TqlxDictionary dictionary;
  std::unique_ptr<TRebuildContext> rebuild;
  std::vector<TCachedPage> pageCache;
  TqlxXMLItem *outlineItem = nullptr;
  int currentPageIndex = -1;
  Int64 bytesSinceSwap = 0;
  int logicalCounter = 0;
  int firstPassPage = -1;
  int firstPassObjects = 0;
  int firstPassOutline = 0;
};

TqlxPreviewPages::TContent TqlxPreviewPages::EmptyContent() const {
  TContent content;
  content.document = std::make_unique<TqlxXMLDocument>();
  content.document->Root()->SetName("preparedreport");
  content.document->SetTempDir(document_->TempDir());
  content.pictureCache = std::make_unique<TqlxPictureCache>();
  content.pictureCache->SetTempDir(pictureCache_->TempDir());
  content.pictureCache->SetUseFileCache(pictureCache_->UseFileCache());
  content.rebuild = std::make_unique<TRebuildContext>();
  return content;
}

void TqlxPreviewPages::SwapContent(TContent &other) {
  std::swap(document_, other.document);
  std::swap(pictureCache_, other.pictureCache);
  std::swap(sourcePages_, other.sourcePages);
  std::swap(dictionary_, other.dictionary);
  std::swap(rebuild_, other.rebuild);
  std::swap(pageCache_, other.pageCache);
  if (Outline()) {
    TqlxXMLItem *item = Outline()->CurItem();
    Outline()->SetCurItem(other.outlineItem);
    other.outlineItem = item;
  }
  std::swap(CurrentPageIndex, other.currentPageIndex);
  std::swap(bytesSinceSwap_, other.bytesSinceSwap);
  std::swap(logicalCounter_, other.logicalCounter);
  std::swap(firstPassPage_, other.firstPassPage);
  std::swap(firstPassObjects_, other.firstPassObjects);
  std::swap(firstPassOutline_, other.firstPassOutline);
}

bool TqlxPreviewPages::LoadFromFile(const QString &fileName, bool raiseIfMissing) {
  const bool exists = QFile::exists(fileName);
  if (!exists && !raiseIfMissing)
    return false;
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
  return exists;
}

void TqlxPreviewPages::LoadFromStream(TStream &stream, bool allowPartial) {
  // The document defers elements only on a stream it owns; the store is lent
  // the stream, so allowPartial cannot apply and every page is read now.
  (void)allowPartial;
  // The shown pages wait here; what a failed load read goes with the swap back.
  TContent shown = EmptyContent();
  SwapContent(shown);
  TStream *source = &stream;
  std::unique_ptr<TqlxCustomCompressor> compressor = CreateCurrentCompressor();
  if (compressor) {
    compressor->SetReport(Report());
    try {
      if (compressor->Decompress(stream))
        source = compressor->Stream();
    } catch (const std::exception &) {
      compressor.reset();
      SwapContent(shown);
      if (Report()) {
        const QString text = qlxResources().Get("clDecompressError");
        Report()->Errors().Add(text == "clDecompressError" ? QStringLiteral("Stream decompress error") : text);
        ReportErrorList(Report());
      }
      return;
    }
  }
  try {
    document_->LoadFromStream(*source);
    if (!SameText(document_->Root()->Name(), "preparedreport"))
      InvalidFormat("the document is no prepared report: its root is \"" +
                    QString::fromLatin1(document_->Root()->Name()) + "\"");
    document_->Root()->SetName("preparedreport");
    ReadSections();
  } catch (...) {
    SwapContent(shown);
    throw;
  }
}

void TqlxPreviewPages::ReadSections() {
  if (TqlxXMLItem *sources = FindSection(SourcePagesSection))
    ReadSourcePages(sources);
  if (TqlxXMLItem *dictionary = FindSection(DictionarySection))
    ReadDictionary(dictionary);
  if (TqlxXMLItem *pictures = FindSection(PictureCacheSection))
    pictureCache_->ReadFromXML(pictures);
  // A block cut and not pasted when the file was written belongs to no page.
  if (TqlxXMLItem *cut = FindSection(CutSection))
    document_->Root()->Delete(document_->Root()->IndexOf(cut));
  if (const TqlxXMLItem *outline = FindSection(OutlineSection))
    CheckPlaceNumbers(*outline, "outline item");
  if (const TqlxXMLItem *anchors = FindSection(AnchorsSection))
    CheckPlaceNumbers(*anchors, "anchor");
  if (TqlxXMLItem *pages = FindSection(PagesSection)) {
    std::set<AnsiString> madeNames;
    for (int i = 0; i < pages->Count(); ++i) {
      const TqlxXMLItem &page = *pages->Items(i);
      if (IsWholePage(page))
        continue;
      int source = -1;
      if (!BuiltPageIndex(page.Name(), source) || source < 0 || source >= int(sourcePages_.size()))
        InvalidFormat(QStringLiteral("page %1 (\"%2\") names no source page")
                          .arg(i + 1)
                          .arg(QString::fromLatin1(page.Name())));
      CheckObjectsCanBeMade(page, i + 1, dictionary_, madeNames);
    }
  }
  // The report takes the file's settings only from a file that loaded whole.
  if (TqlxXMLItem *report = FindSection(ReportSection); report && report->Count() > 0 && Report()) {
    const TqlxXMLItem &options = *report->Items(0);
    Report()->SetDotMatrixReport(options.Prop("DotMatrixReport") == "1");
    Report()->PreviewOptions()->SetOutlineVisible(options.Prop("PreviewOptions.OutlineVisible") == "1");
    Report()->PreviewOptions()->SetOutlineWidth(
        IntProp(options, "PreviewOptions.OutlineWidth", Report()->PreviewOptions()->OutlineWidth()));
    Report()->ReportOptions()->SetName(options.TextProp("ReportOptions.Name"));
  }
}

void TqlxPreviewPages::ReadSourcePages(TqlxXMLItem *section) {
  sourcePages_.clear();
  for (int i = 0; i < section->Count(); ++i) {
    TqlxXMLItem *element = section->Items(i);
    std::unique_ptr<TqlxReportPage> page = NewPageLike(SameText(element->Name(), kDotMatrixPageClass));
    TqlxXMLSerializer serializer;
    serializer.SetOwner(page.get());
    serializer.ReadRoot(page.get(), element);
    TakeErrors(Report(), serializer);
    // Objects stored as their whole state are rebuilt on a default object, as
    // while the report was built: on the template's attributes a value back at
    // its default (a check box printed checked) would take the template's.
    for (TqlxComponent *object : std::vector<TqlxComponent *>(page->AllObjects()))
      object->SetBaseName(ReferenceText(*object, serializer));
    sourcePages_.push_back(std::move(page));
  }
  section->Clear();
}

void TqlxPreviewPages::ReadDictionary(TqlxXMLItem *section) {
  dictionary_.Clear();
  ForgetRebuildSources();
  for (int i = 0; i < section->Count(); ++i) {
    const TqlxXMLItem &entry = *section->Items(i);
    const AnsiString &text = entry.Text();
    // The one attribute name="PageN.Object".
    const std::string_view head = "name=\"";
    if (text.size() < head.size() + 1 || !SameText(std::string_view(text).substr(0, head.size()), head) ||
        text.back() != '"')
      InvalidFormat("dictionary entry \"" + QString::fromLatin1(entry.Name()) + "\" is malformed");
    const std::string_view sourceName = std::string_view(text).substr(head.size(), text.size() - head.size() - 1);
    const size_t dot = sourceName.find('.');
    int pageIndex = -1;
    if (dot == std::string_view::npos || dot < 4 || !SameText(sourceName.substr(0, 4), "Page") ||
        !ParseIndex(sourceName.substr(4, dot - 4), pageIndex) || pageIndex < 0 ||
        pageIndex >= int(sourcePages_.size()))
      InvalidFormat("dictionary entry \"" + QString::fromLatin1(entry.Name()) + "\" names no source page");
    const QString objectName = SystemToWide(AnsiString(sourceName.substr(dot + 1))).left(kMaxObjectName);
    TqlxComponent *object = sourcePages_[size_t(pageIndex)]->FindObject(objectName);
    dictionary_.Add(SystemToWide(entry.Name()), SystemToWide(AnsiString(sourceName)), object);
  }
}

// --- Rebuilding pages --------------------------------------------------------------------------------------------

TqlxReportPage *TqlxPreviewPages::SourcePageOfElement(const TqlxXMLItem &element) const {
  int index = -1;
  if (!BuiltPageIndex(element.Name(), index) || index < 0 || index >= int(sourcePages_.size()))
    InvalidFormat("page element \"" + QString::fromLatin1(element.Name()) + "\" names no source page");
  return sourcePages_[size_t(index)].get();
}

std::unique_ptr<TqlxReportPage> TqlxPreviewPages::RebuildPage(int index) {
  TqlxXMLItem *element = PageElement(index);
  if (!IsWholePage(*element)) {
    std::unique_ptr<TqlxReportPage> page = RebuildBuiltPage(*element, *rebuild_);
    TakeErrors(Report(), rebuild_->reader);
    rebuild_->reader.Errors().Clear();
    return page;
  }
  if (element->Deferred())
    document_->ReloadItem(element);
  std::unique_ptr<TqlxReportPage> page = NewPageLike(SameText(element->Name(), kDotMatrixPageClass));
  TqlxXMLSerializer serializer;
  serializer.SetOwner(page.get());
  serializer.ReadRoot(page.get(), element);
  TakeErrors(Report(), serializer);
  return page;
}

bool TqlxPreviewPages::RebuildsAside(const TqlxXMLItem &element) const {
  return !IsWholePage(element) && (!element.Deferred() || TqlxXMLDocument::StoredCopyInMemory(element));
}

std::unique_ptr<TqlxReportPage> TqlxPreviewPages::RebuildBuiltPage(TqlxXMLItem &element, TRebuildContext &context) {
  TqlxReportPage *source = SourcePageOfElement(element);
  std::unique_ptr<TqlxReportPage> page = NewPageLike(dynamic_cast<TqlxDMPPage *>(source) != nullptr);
  LoadPageCopy(*page, SourcePageCopy(*source, context), context.pageCopy, context.pageReader);
  // A page out of memory is read from its stored copy as it stands, without
  // building its elements again.
  const auto rebuild = [&](TqlxXMLElementSource &events) { RebuildObjects(events, page.get(), context); };
  if (!document_->ReadStoredCopy(element, rebuild)) {
    TqlxXMLItemSource events(&element);
    rebuild(events);
  }
  return page;
}

// The events start with the page element's own; each object is made under the
// object of the enclosing element, the source's attributes first, then the
// differences stored for the page. The subtree of an element that makes no
// object is skipped. Errors stay in the context's reader.
void TqlxPreviewPages::RebuildObjects(TqlxXMLElementSource &events, TqlxComponent *page, TRebuildContext &context) {
  std::vector<TqlxComponent *> parents;
  for (auto event = events.Next(); event != TqlxXMLElementSource::kDone; event = events.Next()) {
    if (event == TqlxXMLElementSource::kEnd) {
      parents.pop_back();
      continue;
    }
    if (parents.empty()) {
      parents.push_back(page);
      continue;
    }
    TqlxComponent *parent = parents.back();
    parents.push_back(parent ? RebuildObject(events.Name(), events.Text(), parent, context) : nullptr);
  }
}

TqlxComponent *TqlxPreviewPages::RebuildObject(std::string_view alias, std::string_view differences,
                                               TqlxComponent *parent, TRebuildContext &context) {
  TqlxXMLSerializer &serializer = context.reader;
  const TRebuildSource *source = RebuildSourceOf(alias, context);
  if (!source)
    return serializer.ObjectFromText(parent, AnsiString(alias) + " " + AnsiString(differences), true);
  if (!source->cls)
    return nullptr;
  TqlxComponent *object = serializer.ObjectOfClass(*source->table, parent, differences, true);
  object->SetNameOf(*source->source);
  object->SetAliasName(source->alias);
  if (source->picture)
    if (auto *picture = dynamic_cast<TqlxPictureView *>(object);
        picture && (!picture->Picture()->Graphic() || picture->Picture()->Graphic()->Empty())) {
      std::lock_guard<std::mutex> lock(pictureLock_);
      pictureCache_->RestorePicture(picture);
    }
  return object;
}

const TqlxPreviewPages::TRebuildSource *TqlxPreviewPages::RebuildSourceOf(std::string_view alias,
                                                                          TRebuildContext &context) {
  if (auto found = context.sources.find(alias); found != context.sources.end())
    return &found->second;
  const QString aliasText = SystemToWide(AnsiString(alias));
  TqlxComponent *source = dictionary_.ObjectOf(aliasText);
  // An element naming no source object stands for itself: its name is its class.
  if (!source)
    return nullptr;
  // A source's text always starts with its class name, so the two parts
  // rebuild as the joined text would. A text naming no class raises here, as
  // it would when the object is made, and is not kept. The map's entries stay
  // in place, so the attributes may refer into the entry's text.
  TRebuildSource &entry = context.sources[AnsiString(alias)];
  entry.source = source;
  entry.alias = aliasText;
  entry.text = source->BaseName().toLatin1().toStdString();
  try {
    entry.cls = TqlxXMLSerializer::ClassOfObjectText(entry.text, entry.attributes);
  } catch (...) {
    context.sources.erase(AnsiString(alias));
    throw;
  }
  if (entry.cls)
    entry.table = std::make_shared<TqlxAttributeTable>(*entry.cls, entry.attributes);
  entry.picture = dynamic_cast<TqlxPictureView *>(source) != nullptr;
  return &entry;
}

const AnsiString &TqlxPreviewPages::SourcePageCopy(TqlxReportPage &source, TRebuildContext &context) {
  auto [entry, added] = context.sourcePageCopies.try_emplace(&source);
  if (added) {
    TMemoryStream copy;
    source.SaveToStream(copy, false, true);
    entry->second = copy.TakeBytes();
  }
  return entry->second;
}

void TqlxPreviewPages::ForgetRebuildSources() {
  rebuild_->sources.clear();
  rebuild_->sourcePageCopies.clear();
}

QSizeF TqlxPreviewPages::PageSizeAt(int index) {
  if (index < 0 || index >= PageCount())
    return {};
  const TqlxXMLItem &element = *PageElement(index);
  const TqlxReportPage *page = IsWholePage(element) ? PageAt(index) : SourcePageOfElement(element);
  return QSizeF(double(Round(page->Width())), double(Round(page->Height())));
}

// --- Editing the page list --------------------------------------------------------------------------------------

namespace {

// Outline items and anchors refer to pages by index: after a page was
// inserted at index (delta 1) or removed there (delta -1) they must still lead
// to the same pages; those of a removed page lead to the page now in its place.
void RenumberPageReferences(TqlxXMLItem *section, int index, int delta, int pageCount) {
  if (!section)
    return;
  std::vector<TqlxXMLItem *> pending{section};
  while (!pending.empty()) {
    TqlxXMLItem *item = pending.back();
    pending.pop_back();
    for (int i = 0; i < item->Count(); ++i)
      pending.push_back(item->Items(i));
    if (item == section || !item->HasProp("page"))
      continue;
    int page = IntProp(*item, "page");
    if (delta > 0 && page >= index)
      page += delta;
    else if (delta < 0 && page > index)
      page += delta;
    item->SetProp("page", std::to_string(std::min(page, pageCount - 1)));
  }
}

// Rewrites the logical numbers n (from 1 in each group) and the totals t
// (where the group had them) from the groups' first pages.
void RenumberLogicalGroups(TqlxXMLItem *numbers, const std::vector<bool> &groupStarts) {
  const int count = std::min(numbers->Count(), int(groupStarts.size()));
  for (int first = 0; first < count;) {
    int end = first + 1;
    while (end < count && !groupStarts[size_t(end)])
      ++end;
    bool closed = false;
    for (int i = first; i < end; ++i)
      closed = closed || numbers->Items(i)->HasProp("t");
    for (int i = first; i < end; ++i) {
      numbers->Items(i)->SetProp("n", std::to_string(i - first + 1));
      if (closed)
        numbers->Items(i)->SetProp("t", std::to_string(end - first));
    }
    first = end;
  }
}

std::vector<bool> LogicalGroupStarts(const TqlxXMLItem &numbers) {
  std::vector<bool> starts;
  for (int i = 0; i < numbers.Count(); ++i)
    starts.push_back(i == 0 || numbers.Items(i)->Prop("n") == "1");
  return starts;
}

} // namespace

void TqlxPreviewPages::InsertBlankPage(int index) {
  if (PageCount() == 0)
    return;
  TqlxXMLItem *pages = Section(PagesSection);
  const AnsiString name = PageElement(index)->Name();
  auto blank = std::make_unique<TqlxXMLItem>();
  blank->SetName(name);
  pages->InsertItem(index, std::move(blank));
  ClearPageCache();

  // The blank page joins the logical group of the page it was put before.
  if (TqlxXMLItem *numbers = FindSection(LogicalPagesSection); numbers && index <= numbers->Count()) {
    std::vector<bool> starts = LogicalGroupStarts(*numbers);
    auto number = std::make_unique<TqlxXMLItem>();
    number->SetName("page");
    numbers->InsertItem(index, std::move(number));
    starts.insert(starts.begin() + index, index < int(starts.size()) ? bool(starts[size_t(index)]) : false);
    if (index + 1 < int(starts.size()))
      starts[size_t(index) + 1] = false;
    RenumberLogicalGroups(numbers, starts);
  }
  RenumberPageReferences(FindSection(OutlineSection), index, 1, PageCount());
  RenumberPageReferences(FindSection(AnchorsSection), index, 1, PageCount());
}

void TqlxPreviewPages::RemovePage(int index) {
  if (PageCount() < 2)
    return;
  Section(PagesSection)->Delete(index);
  ClearPageCache();
  if (CurrentPageIndex >= PageCount())
    CurrentPageIndex = PageCount() - 1;

  if (TqlxXMLItem *numbers = FindSection(LogicalPagesSection); numbers && index < numbers->Count()) {
    std::vector<bool> starts = LogicalGroupStarts(*numbers);
    // The page after a removed first page starts its group.
    if (starts[size_t(index)] && index + 1 < int(starts.size()))
      starts[size_t(index) + 1] = true;
    starts.erase(starts.begin() + index);
    numbers->Delete(index);
    RenumberLogicalGroups(numbers, starts);
  }
  RenumberPageReferences(FindSection(OutlineSection), index, -1, PageCount());
  RenumberPageReferences(FindSection(AnchorsSection), index, -1, PageCount());
}

void TqlxPreviewPages::WritePageElement(TqlxReportPage *page, TqlxXMLItem *element) {
  element->Clear();
  TqlxXMLSerializer serializer;
  serializer.WriteRoot(page, true, element);
  element->SetUnloadable(false);
}

void TqlxPreviewPages::ReplacePage(int index, TqlxReportPage *page) {
  if (!page)
    throw EInvalidOperation(QStringLiteral("No page object was given to replace page %1").arg(index + 1));
  WritePageElement(page, PageElement(index));
  ClearPageCache();
}

void TqlxPreviewPages::AppendReport(TqlxReport *report) {
  TqlxCustomPreviewPages *other = report ? report->PreviewPages() : nullptr;
  if (!other)
    return;
  if (other == this)
    throw EInvalidOperation("A report cannot append its own prepared pages");
  const int first = PageCount();
  const int count = other->PageCount();
  for (int i = 0; i < count; ++i)
    WritePageElement(other->PageAt(i), Section(PagesSection)->Add());

  TqlxCustomOutline *from = other->Outline();
  TqlxCustomOutline *to = Outline();
  if (from && to) {
    from->LevelRoot();
    to->LevelRoot();
    // Depth-first over the other outline, one level per entry of the stack.
    struct TLevel {
      int next;
      int count;
    };
    std::vector<TLevel> levels{{0, from->ItemCount()}};
    while (!levels.empty()) {
      TLevel &level = levels.back();
      if (level.next >= level.count) {
        levels.pop_back();
        if (!levels.empty()) {
          from->LevelUp();
          to->LevelUp();
        }
        continue;
      }
      QString text;
      int page = 0, top = 0;
      from->ReadItem(level.next, text, page, top);
      CurrentPageIndex = first + page;
      to->AddItem(text, top);
      from->EnterItem(level.next);
      ++level.next;
      levels.push_back({0, from->ItemCount()});
    }
    from->LevelRoot();
    to->LevelRoot();
  }
  ClearPageCache();
}
