// TqlxCustomPreviewPages and TqlxCustomOutline: the prepared-page store and its
// outline as the report model sees them. The store proper lives in a higher
// layer and installs its classes at start-up (SetPreviewPagesClass,
// SetOutlineClass); a report makes its store from that class and the store's
// base makes the outline.
//
// Declared here are the operations the report and its scripts use; the store's
// own layer adds the ones only the engine and the preview call.
#pragma once

#include "platform/rtl/classes.h"

#include <QString>
#include <memory>

class TStream;
class TqlxCustomEngine;
class TqlxCustomExportFilter;
class TqlxCustomOutline;
class TqlxReport;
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
  // Empties the store.
  virtual void Clear() = 0;
  // Logical page number of the current page and the logical page total
  // (system variables "Page" and "TotalPages").
  virtual int LogicalPageNo() = 0;
  virtual int LogicalTotalPages() = 0;
  virtual void LoadFromStream(TStream &stream) = 0;
  virtual void SaveToStream(TStream &stream) = 0;
  virtual bool LoadFromFile(const QString &fileName) = 0;
  virtual void SaveToFile(const QString &fileName) = 0;
  // Prints the pages; false when nothing was printed.
  virtual bool PrintToPrinter() = 0;
  // Drives filter over the pages it selects.
  virtual void ExportTo(TqlxCustomExportFilter *filter) = 0;

  TqlxReport *Report() const { return report_; }
  TqlxCustomEngine *Engine() const { return engine_; }
  void SetEngine(TqlxCustomEngine *engine) { engine_ = engine; }
  TqlxCustomOutline *Outline() const { return outline_.get(); }
  // The page the engine writes to; -1 when the store is empty.
  int CurrentPageIndex = -1;
  int RunStartPage = 0;
  TqlxPageAddMode PageAddMode = pamReuse;
  int ShownPage = 0;

private:
  TqlxReport *report_;
  TqlxCustomEngine *engine_ = nullptr;
  std::unique_ptr<TqlxCustomOutline> outline_;
};

class TqlxCustomOutline : public TPersistent {
  QLX_CLASS_INFO(TqlxCustomOutline)
public:
  explicit TqlxCustomOutline(TqlxCustomPreviewPages *previewPages) : previewPages_(previewPages) {}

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
  // Moves the items after mark to the next page, at newTop.
  virtual void ShiftItemsFrom(TqlxXMLItem *mark, int newTop) = 0;
  // The last child of the current item, as a mark; nullptr when there is none.
  virtual TqlxXMLItem *LastItemMark() = 0;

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
