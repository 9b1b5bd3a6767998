// TqlxPreviewPages: the prepared pages of a report run. They are not kept as
// page objects but as one XML document: every page is an element, every
// printed object a child element that names its source object by a short
// alias and carries only the attributes in which it differs from it. The
// source objects are copies of the design pages taken when the build starts
// (source pages); the dictionary maps aliases to them. A page object is
// rebuilt from its element on demand and kept in a small cache. Finished
// pages leave memory as they are built: kept as their XML text, or with the
// file cache written to a swap file once the document outgrows its limit.
//
// The same document holds the outline, the anchors of hyperlinks, the logical
// page numbers and, while a block is being moved, the cut objects. The
// document is also the prepared-report file (.qp3) with the source pages, the
// dictionary and the pictures written beside the pages.
//
// Building (preview_pages.cpp), the file and page editing
// (preview_pages_file.cpp) and output (preview_pages_output.cpp) share this class.
#pragma once

#include "engine/prepared/dictionary.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/picture_cache.h"
#include "report/objects/prepared_pictures.h"
#include "report/xml/xml_document.h"

#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

class TBitmap;
class TClassInfo;
class TqlxAttributeTable;
class TqlxXMLElementSource;
class TqlxXMLSerializer;
class TStrings;
class TqlxCustomPrinter;
struct TqlxPrintSettings;
class TqlxOutline;
class TqlxPagesRebuiltAhead;

// It also takes the pictures of the report's picture objects while they are
// stored (the report hands them on), so each picture is kept once.
class TqlxPreviewPages : public TqlxCustomPreviewPages, public IqlxPreparedPictures {
public:
  explicit TqlxPreviewPages(TqlxReport *report);
  ~TqlxPreviewPages() override;

  int PageCount() override;
  TqlxReportPage *PageAt(int index) override;
  QSizeF PageSizeAt(int index) override;
  void Clear() override;

  void PrepareStorage() override;
  void RegisterSourcePage(TqlxReportPage *designPage) override;
  void AddSourceObject(TqlxComponent *object) override;
  void StartPass() override;
  void DropFirstPassPages() override;
  void AppendPage(TqlxReportPage *designPage) override;
  void AppendObject(TqlxComponent *object) override;
  void CachePicture(TqlxPictureView *pictureObject) override;
  void CompleteBuild() override;
  void NextLogicalPage() override;
  void RestartLogicalNumbering() override;
  int CurrentPageObjectCount() override;
  void CutObjectsFrom(int mark) override;
  void PasteCutObjects(double x, double y) override;
  QPointF CutOrigin() override;
  int LastAnchorIndex() override;
  void ShiftAnchorsFrom(int mark, int newTop) override;
  int AnchorCount() const override;
  void MoveAnchorsFrom(int first, int dy) override;
  bool PageHasBand(TqlxComponent *band) override;
  double BottomOfContent(double columnX) override;
  void AddAnchor(const QString &text) override;
  int GetAnchorPage(const QString &text) override;
  void ResizeSourcePage(TqlxReportPage *designPage, double width, double height) override;
  void ClearPageCache() override;
  int LogicalPageNo() override;
  int LogicalTotalPages() override;

  void InsertBlankPage(int index) override;
  void RemovePage(int index) override;
  void ReplacePage(int index, TqlxReportPage *page) override;
  void PaintPage(int index, TCanvas *canvas, double scaleX, double scaleY, double offsetX,
                 double offsetY) override;
  void HitTestPage(int index, int x, int y, TMouseButton button, TShiftState shift, double scale, double offsetX,
                   double offsetY, bool isClick, int &cursor, bool isDoubleClick) override;
  void AppendReport(TqlxReport *report) override;
  // A corrupt file raises TqlxInvalidXMLException ("Invalid file format");
  // data that cannot be unpacked adds an error line and goes through the
  // report's error handling. Either way the store keeps the pages it had.
  void LoadFromStream(TStream &stream, bool allowPartial = false) override;
  void SaveToStream(TStream &stream) override;
  bool LoadFromFile(const QString &fileName, bool raiseIfMissing = false) override;
  // Writes a sibling temporary file and renames it over fileName, so a failed
  // save leaves the old file intact.
  void SaveToFile(const QString &fileName) override;
  bool PrintToPrinter() override;
  bool ExportTo(TqlxCustomExportFilter *filter) override;

  // --- Shared with the outline, the tests and the dump ----------------------------
  TqlxXMLDocument &Document() { return *document_; }
  // The section of that name, created when missing.
  TqlxXMLItem *Section(std::string_view name);
  // The section of that name; nullptr when missing.
  TqlxXMLItem *FindSection(std::string_view name) const;
  TqlxDictionary &Dictionary() { return dictionary_; }
  TqlxPictureCache &PictureCache() { return *pictureCache_; }
  const std::vector<std::unique_ptr<TqlxReportPage>> &SourcePages() const { return sourcePages_; }
  // The anchor named text (ignoring case), searched from the last; nullptr when none.
  TqlxXMLItem *FindAnchor(const QString &text) const;
  // How many page objects the cache holds, and whether it holds page.
  int CachedPageCount() const { return int(pageCache_.size()); }
  bool IsCached(const TqlxReportPage *page) const;
  Int64 BytesSinceSwap() const { return bytesSinceSwap_; }

  // The copy being printed (0 outside printing and export) and the scale of
  // the scale print mode (1 otherwise).
  int CurrentCopy = 0;
  double SheetScale = 1;

private:
  struct TCachedPage {
    int index;
    std::unique_ptr<TqlxReportPage> page;
  };

  TqlxXMLItem *PageElement(int index) const;
  TqlxXMLItem *CurrentPageElement() const;
  bool FirstPassOfTwo() const;
  bool FinalPassOfTwo() const;
  int SourcePageIndexOf(const TqlxComponent *designPage) const;
  TqlxReportPage *SourcePageOfElement(const TqlxXMLItem &element) const;
  void SwapIfNeeded();
  void StoreObject(TqlxComponent *object, TqlxXMLItem *parent);
  // The job of PrintToPrinter on a prepared printer: the pages, the progress and
  // the run. False when the printer's device could not be read.
  bool PrintOnPrinter(TqlxCustomPrinter &printer, TqlxPrintSettings settings);
  QString SourceNameOf(const TqlxComponent &object) const;
  void ResetOutline();

  // What rebuilding pages learns and keeps from page to page: the store's
  // own, and one for each thread that rebuilds pages ahead of an export.
  struct TRebuildContext;
  // The file (preview_pages_file.cpp). A context other than the store's own
  // touches nothing else the store has but the document (read only), the
  // dictionary and the source pages (read only) and the picture cache (under
  // pictureLock_): what lets threads rebuild pages side by side.
  std::unique_ptr<TqlxReportPage> RebuildPage(int index);
  std::unique_ptr<TqlxReportPage> RebuildBuiltPage(TqlxXMLItem &element, TRebuildContext &context);
  // Whether a thread with its own context may rebuild the page of element:
  // a page built from a source page whose stored copy is at hand in memory.
  bool RebuildsAside(const TqlxXMLItem &element) const;
  void RebuildObjects(TqlxXMLElementSource &events, TqlxComponent *page, TRebuildContext &context);
  // The object of one stored element under parent; nullptr when none is made.
  TqlxComponent *RebuildObject(std::string_view alias, std::string_view differences, TqlxComponent *parent,
                               TRebuildContext &context);
  // What rebuilding needs of an element's alias, looked up once per alias:
  // the source object, the alias as a string, the source's text ("ClassName
  // attributes"), the class it names (nullptr for none) and the attributes
  // within it, and whether its objects are pictures (which may need theirs
  // from the picture cache). nullptr for an alias without a source object.
  struct TRebuildSource {
    TqlxComponent *source = nullptr;
    QString alias;
    AnsiString text;
    const TClassInfo *cls = nullptr;
    std::string_view attributes;
    // The attributes worked out once for all the alias's objects (text outlives it).
    std::shared_ptr<TqlxAttributeTable> table;
    bool picture = false;
  };
  const TRebuildSource *RebuildSourceOf(std::string_view alias, TRebuildContext &context);
  // What Assign copies of a source page (its own attributes, written whole),
  // written once: every page built from the source starts as a copy of it.
  const AnsiString &SourcePageCopy(TqlxReportPage &source, TRebuildContext &context);
  // The aliases' sources and the source pages change only while source pages
  // are registered, read or resized, and until the build completes.
  void ForgetRebuildSources();
  // What a load replaces: the pages with everything they are read and shown
  // from. A file is read into an empty set while the shown one waits aside,
  // so a file that fails to load leaves the pages as they were.
  struct TContent;
  // An empty set that keeps this store's storage settings (temporary folder,
  // picture file cache).
  TContent EmptyContent() const;
  void SwapContent(TContent &other);
  void WriteSections();
  void ReadSections();
  void ReadSourcePages(TqlxXMLItem *section);
  // The text a source object is rebuilt from: its class name alone for objects
  // written as their difference from a default object, otherwise the class name
  // and every attribute the serializer writes. Kept as bytes in a QString.
  static QString ReferenceText(TqlxComponent &object, TqlxXMLSerializer &serializer);
  void ReadDictionary(TqlxXMLItem *section);
  void WritePageElement(TqlxReportPage *page, TqlxXMLItem *element);

  // Output (preview_pages_output.cpp).
  // False when the filter could not start.
  bool ExportPages(TqlxCustomExportFilter &filter, const TStrings &pageList, TBitmap &workBitmap);
  // Workers that rebuild the pages of indexes ahead of their export (and
  // write them for filter where it has writers for other threads), or
  // nullptr where pages are rebuilt as they are exported (no threads to
  // spare, fewer than two pages, a preview that keeps the pages, a build
  // still running).
  std::unique_ptr<TqlxPagesRebuiltAhead> RebuildAhead(const std::vector<int> &indexes,
                                                      TqlxCustomExportFilter &filter);
  // page: the page object of index, from the page cache or rebuilt ahead;
  // textsPrepared: a worker prepared its text objects for export.
  void ExportPage(TqlxCustomExportFilter &filter, int index, TqlxReportPage &page, TBitmap &workBitmap,
                  bool textsPrepared = false);
  void ExportOneObject(TqlxCustomExportFilter &filter, TqlxComponent *object, int pageCount, TBitmap &workBitmap,
                       bool textPrepared);
  void FollowURL(const QString &url);

  std::unique_ptr<TqlxXMLDocument> document_;
  std::vector<std::unique_ptr<TqlxReportPage>> sourcePages_;
  TqlxDictionary dictionary_;
  std::vector<TCachedPage> pageCache_;
  std::unique_ptr<TRebuildContext> rebuild_;
  std::unique_ptr<TqlxPictureCache> pictureCache_;
  std::mutex pictureLock_;
  int firstPassPage_ = -1;
  int firstPassObjects_ = 0;
  int firstPassOutline_ = 0;
  int logicalCounter_ = 0;
  Int64 bytesSinceSwap_ = 0;
};

// Installs the store and outline classes (engine start-up).
void RegisterPreviewPagesClasses();
