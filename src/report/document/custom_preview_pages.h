// TqlxCustomPreviewPages and TqlxCustomOutline: the prepared-page store and its
// outline as the report model sees them. The store proper lives in a higher
// layer and installs its classes at start-up (SetPreviewPagesClass,
// SetOutlineClass); a report makes its store from that class and the store's
// base makes the outline.
//
// The engine writes pages through these operations while it builds; the
// preview, printing and exports read them back.
#pragma once

#include "platform/rtl/classes.h"

#include "platform/forms/control_events.h"
#include "report/objects/outline_mark.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <memory>

class TCanvas;
class TStream;
class TqlxComponent;
class TqlxCustomEngine;
class TqlxCustomExportFilter;
class TqlxCustomOutline;
class TqlxPictureView;
class TqlxReport;
class TqlxReportPage;
class TqlxXMLItem;

enum TqlxPageAddMode { pamReuse, pamAppend };

class TqlxCustomPreviewPages {
public:
  // Keeps the report and makes the outline from the installed outline class
  // (none when no class is installed).
  explicit TqlxCustomPreviewPages(TqlxReport *report);
  virtual ~TqlxCustomPreviewPages();
  TqlxCustomPreviewPages(const TqlxCustomPreviewPages &) = delete;
  TqlxCustomPreviewPages &operator=(const TqlxCustomPreviewPages &) = delete;

  virtual int PageCount() = 0;
  // The page object rebuilt from the store (kept in the page cache); nullptr
  // when the store is empty.
  virtual TqlxReportPage *PageAt(int index) = 0;
  // Width and height of a page in pixels; an empty size for an index out of range.
  virtual QSizeF PageSizeAt(int index) = 0;
  // Empties the store.
  virtual void Clear() = 0;

  // --- Building (called by the engine, in this order) -------------------------------
  // Applies the cache and temporary-folder options before a build.
  virtual void PrepareStorage() = 0;
  // Copies a design page as a source page and gives its objects their aliases.
  virtual void RegisterSourcePage(TqlxReportPage *designPage) = 0;
  // Makes an object created during the run a source object of the last source page.
  virtual void AddSourceObject(TqlxComponent *object) = 0;
  // Remembers where the pass starts; DropFirstPassPages removes what came after.
  virtual void StartPass() = 0;
  virtual void DropFirstPassPages() = 0;
  // Starts a new page of designPage, or moves to the next existing one.
  virtual void AppendPage(TqlxReportPage *designPage) = 0;
  // Stores a printed object (with its children) on the current page.
  virtual void AppendObject(TqlxComponent *object) = 0;
  // Stores a picture once in the picture cache and sets the object's ImageIndex.
  virtual void CachePicture(TqlxPictureView *pictureObject) = 0;
  // Releases build-time caches after a build.
  virtual void CompleteBuild() = 0;
  // Logical page numbering ("Page" and "TotalPages" restarting at groups).
  virtual void NextLogicalPage() = 0;
  virtual void RestartLogicalNumbering() = 0;
  // Keeping a block together: marks, cutting the block from the current page
  // and pasting it at (x, y) of the next one.
  virtual int CurrentPageObjectCount() = 0;
  virtual void CutObjectsFrom(int mark) = 0;
  virtual void PasteCutObjects(double x, double y) = 0;
  // The left and top of the first cut object, from which PasteCutObjects
  // measures the move; (0, 0) when nothing is cut.
  virtual QPointF CutOrigin() = 0;
  virtual int LastAnchorIndex() = 0;
  // Moves the anchors after mark to the current page, at newTop.
  virtual void ShiftAnchorsFrom(int mark, int newTop) = 0;
  // The number of anchors set so far; unlike LastAnchorIndex it adds no empty
  // anchors section to the store.
  virtual int AnchorCount() const = 0;
  // Moves the anchors from index first on to the current page, dy lower (higher
  // when negative) than they were.
  virtual void MoveAnchorsFrom(int first, int dy) = 0;
  // Whether the current page already holds band (or any page/column footer when
  // band is one).
  virtual bool PageHasBand(TqlxComponent *band) = 0;
  // Lowest bottom of the bands on the current page in the column at columnX
  // (all columns when 0).
  virtual double BottomOfContent(double columnX) = 0;
  // Hyperlink targets inside the report: added at the engine's CurY on the
  // current page; the page (from 1) of the last anchor named text, 1 when none.
  virtual void AddAnchor(const QString &text) = 0;
  virtual int GetAnchorPage(const QString &text) = 0;
  // Gives the source page of an endless design page its final size (pixels).
  virtual void ResizeSourcePage(TqlxReportPage *designPage, double width, double height) = 0;
  // Frees every cached page object.
  virtual void ClearPageCache() = 0;

  // Logical page number of the current page and the logical page total
  // (system variables "Page" and "TotalPages").
  virtual int LogicalPageNo() = 0;
  virtual int LogicalTotalPages() = 0;

  // --- Editing, output and files -----------------------------------------------------
  virtual void InsertBlankPage(int index) = 0;
  virtual void RemovePage(int index) = 0;
  // Stores an edited page object in place of page index.
  virtual void ReplacePage(int index, TqlxReportPage *page) = 0;
  // Draws page index on canvas, scaled and offset (pixels).
  virtual void PaintPage(int index, TCanvas *canvas, double scaleX, double scaleY, double offsetX,
                         double offsetY) = 0;
  // The mouse over page index at (x, y): hints, links and click events; cursor
  // receives the cursor id to show.
  virtual void HitTestPage(int index, int x, int y, TMouseButton button, TShiftState shift, double scale,
                           double offsetX, double offsetY, bool isClick, int &cursor, bool isDoubleClick) = 0;
  // Appends the prepared pages of another report.
  virtual void AppendReport(TqlxReport *report) = 0;
  // allowPartial: elements marked for deferred loading stay on disk until needed.
  virtual void LoadFromStream(TStream &stream, bool allowPartial = false) = 0;
  virtual void SaveToStream(TStream &stream) = 0;
  // Returns whether the file existed; raises only for a missing file when raiseIfMissing.
  virtual bool LoadFromFile(const QString &fileName, bool raiseIfMissing = false) = 0;
  virtual void SaveToFile(const QString &fileName) = 0;
  // Prints the pages; false when nothing was printed.
  virtual bool PrintToPrinter() = 0;
  // Drives filter over the pages it selects; false when the filter could not start.
  virtual bool ExportTo(TqlxCustomExportFilter *filter) = 0;

  TqlxReport *Report() const { return report_; }
  TqlxCustomEngine *Engine() const { return engine_; }
  void SetEngine(TqlxCustomEngine *engine) { engine_ = engine; }
  TqlxCustomOutline *Outline() const { return outline_.get(); }
  // The page the engine writes to; -1 when the store is empty.
  int CurrentPageIndex = -1;
  int RunStartPage = 0;
  TqlxPageAddMode PageAddMode = pamReuse;
  int ShownPage = 0;
  // Threads an export may use beside the one that runs it: N rebuild pages
  // ahead and one of them compresses PDF content; 0 none; -1 (the default)
  // one compressing PDF content where the machine has a core to spare, the
  // pages rebuilt by the exporting thread. The files are the same whatever
  // the number.
  int ExportThreads = -1;

private:
  TqlxReport *report_;
  TqlxCustomEngine *engine_ = nullptr;
  std::unique_ptr<TqlxCustomOutline> outline_;
};

class TqlxCustomOutline : public TPersistent {
  QLX_CLASS_INFO(TqlxCustomOutline)
public:
  explicit TqlxCustomOutline(TqlxCustomPreviewPages *previewPages) : previewPages_(previewPages) {}

  // The levels of items an outline holds; items added deeper go beside the
  // deepest ones, so that every reader can walk the outline and a saved file
  // loads again.
  static constexpr int MaxDepth = 256;

  // Number of children of the current item.
  virtual int ItemCount() = 0;
  // Adds an item (text, current page, top) under the current item and makes it current.
  virtual void AddItem(const QString &text, int top) = 0;
  // Makes the child at index current.
  virtual void EnterItem(int index) = 0;
  virtual void LevelRoot() = 0;
  virtual void LevelUp() = 0;
  // Reads a child of the current item.
  virtual void ReadItem(int index, QString &text, int &page, int &top) = 0;
  // Moves the items after mark to the current page (where a kept block was
  // pasted), at newTop.
  virtual void ShiftItemsFrom(TqlxXMLItem *mark, int newTop) = 0;
  // The last child of the current item, as a mark; nullptr when there is none.
  virtual TqlxXMLItem *LastItemMark() = 0;
  // Where the next item added under the current item goes.
  virtual TqlxOutlineMark NextItemMark() = 0;
  // Moves the items added at mark and after it, under the item it was taken
  // at, with their descendants, to the current page, dy lower (higher when
  // negative) than they were: each keeps its place beside what it points at.
  virtual void MoveItemsFrom(const TqlxOutlineMark &mark, int dy) = 0;

  TqlxCustomPreviewPages *PreviewPages() const { return previewPages_; }
  TqlxCustomEngine *Engine() const { return previewPages_ ? previewPages_->Engine() : nullptr; }
  TqlxXMLItem *CurItem() const { return curItem_; }
  void SetCurItem(TqlxXMLItem *item) { curItem_ = item; }

private:
  TqlxCustomPreviewPages *previewPages_;
  TqlxXMLItem *curItem_ = nullptr;
};

using TqlxPreviewPagesClass = std::unique_ptr<TqlxCustomPreviewPages> (*)(TqlxReport *report);
using TqlxOutlineClass = std::unique_ptr<TqlxCustomOutline> (*)(TqlxCustomPreviewPages *previewPages);
// nullptr until the store's start-up installs them.
TqlxPreviewPagesClass PreviewPagesClass();
void SetPreviewPagesClass(TqlxPreviewPagesClass value);
TqlxOutlineClass OutlineClass();
void SetOutlineClass(TqlxOutlineClass value);
