// Output of prepared pages: painting a page on a canvas, driving an export
// filter over the selected pages, and answering the mouse over a page in the
// preview (cursor, hints, hyperlinks, drill-down groups, click events).
#include "engine/prepared/preview_pages.h"

#include "engine/class_test.h"
#include "engine/prepared/pages_rebuilt_ahead.h"
#include "engine/prepared/rebuild_context.h"
#include "engine/prepared/section_values.h"
#include "platform/forms/forms.h"
#include "platform/forms/ui_services.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/held_pixels.h"
#include "platform/graphics/recording_surface.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_lists.h"
#include "report/data/report_errors.h"
#include "report/document/custom_engine.h"
#include "report/document/custom_preview.h"
#include "report/document/export_filter.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/report_page.h"
#include "report/resources/message_boxes.h"
#include "report/text/page_list.h"

#include <QUrl>

using namespace qlx::prepared;

namespace {

// The platform's hand-point cursor.
constexpr int crHandPoint = -21;
// Objects are drawn when they come this close to the visible region, so that
// frames and shadows at their edges are not cut off.
constexpr int kVisibilityMargin = 20;
// Pages each export worker may have rebuilt ahead of the exporting thread: a
// worker the machine stops for a moment holds one page back, and the others
// go on until the window is full (a page of a list takes about a megabyte).
constexpr int kPagesAheadPerWorker = 4;

// Exchanges a page's left and right margins for one use and back afterwards.
class TMirroredMargins {
public:
  TMirroredMargins(TqlxReportPage &page, bool mirror) : page_(page), mirror_(mirror) { Swap(); }
  ~TMirroredMargins() { Swap(); }
  TMirroredMargins(const TMirroredMargins &) = delete;
  TMirroredMargins &operator=(const TMirroredMargins &) = delete;

private:
  void Swap() {
    if (!mirror_)
      return;
    const double left = page_.LeftMargin();
    page_.SetLeftMargin(page_.RightMargin());
    page_.SetRightMargin(left);
  }
  TqlxReportPage &page_;
  bool mirror_;
};

bool Intersects(const TRect &a, const TRect &b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The object's rectangle at the scale, moved by the offsets.
TRect ScaledRect(const TqlxComponent &object, double scaleX, double scaleY, double offsetX, double offsetY,
                 int margin) {
  const int dx = HeldPixels(offsetX), dy = HeldPixels(offsetY);
  return Rect(HeldPixels(object.AbsLeft() * scaleX) - margin + dx, HeldPixels(object.AbsTop() * scaleY) - margin + dy,
              HeldPixels((object.AbsLeft() + object.Width()) * scaleX + margin) + dx,
              HeldPixels((object.AbsTop() + object.Height()) * scaleY + margin) + dy);
}

// The parts of a hint before and after "|"; both the whole text without one.
QString ShortHint(const QString &hint) { return hint.section('|', 0, 0); }
QString LongHint(const QString &hint) {
  const qsizetype bar = hint.indexOf('|');
  return bar < 0 ? hint : hint.mid(bar + 1);
}

double MarginOffset(const TqlxReportPage &page, int index) {
  const bool mirrored = page.MirrorMargins() && index % 2 == 1;
  return (mirrored ? page.RightMargin() : page.LeftMargin()) * qx01cm;
}

// Puts the page of index where an export has it: every object's AbsLeft and
// AbsTop then count from the paper's corner.
void PlaceOnPaper(TqlxReportPage &page, int index) {
  page.SetLeft(MarginOffset(page, index));
  page.SetTop(page.TopMargin() * qx01cm);
}

// What an export sets on a text object just before it is exported: the
// highlight's font, the page total and the copy, and the page macros expanded.
void PrepareTextForExport(TqlxCustomMemoView &memo, int pageCount) {
  if (memo.Highlight()->Active())
    memo.SetFont(memo.Highlight()->Font());
  memo.SetTotalPages(pageCount);
  memo.SetCopyNumber(1);
  memo.ExpandPageMacros();
}

// Calls act with each text object an export of page index may write, the
// page placed where its export places it and then left where it was.
template <typename Act> void ForEachTextOnPaper(TqlxReportPage &page, int index, Act act) {
  const double left = page.Left(), top = page.Top();
  PlaceOnPaper(page, index);
  auto visit = [&](TqlxComponent *object) {
    if (auto *memo = ClassAs<TqlxCustomMemoView>(object))
      act(*memo);
  };
  for (TqlxComponent *child : page.Objects()) {
    visit(child);
    for (TqlxComponent *object : child->Objects())
      visit(object);
  }
  page.SetLeft(left);
  page.SetTop(top);
}

// The text objects of page index laid out where its export lays them out, by
// a renderer of the calling thread, a worker that ends before the font faces
// do (and measures with known faces only), for the exporting thread to take
// the layouts over.
void LayOutTextsAhead(TqlxReportPage &page, int index, TqlxDrawText &renderer) {
  ForEachTextOnPaper(page, index, [&](TqlxCustomMemoView &memo) {
    try {
      memo.LayOutAhead(renderer);
    } catch (const EFaceNotKnown &) {
      // Its font is the exporting thread's to load; that thread lays it out.
    }
  });
}

// Hands visit the objects an export gives its filter of page index (of
// pageCount) in their order, the page background first, with the page placed
// on paper; false once a visit answers false.
template <typename Visit>
bool VisitExportedObjects(TqlxReportPage &page, int index, int pageCount, bool omitInnerHeadersFooters,
                          Visit visit) {
  PlaceOnPaper(page, index);
  {
    // Filters recognise the page background by this name.
    TqlxPictureView background(nullptr);
    background.SetName(QStringLiteral("_pagebackground"));
    background.SetColor(page.Color());
    background.SetFrame(page.Frame());
    background.SetPicture(page.BackPicture());
    background.SetStretched(true);
    background.SetKeepAspectRatio(false);
    background.SetBounds(page.Left(), page.Top(), page.Width() - (page.LeftMargin() + page.RightMargin()) * qx01cm,
                         page.Height() - (page.TopMargin() + page.BottomMargin()) * qx01cm);
    if (!visit(&background))
      return false;
  }
  for (TqlxComponent *child : std::vector<TqlxComponent *>(page.Objects())) {
    if (omitInnerHeadersFooters && ((dynamic_cast<TqlxPageHeader *>(child) && index != 0) ||
                                    (dynamic_cast<TqlxPageFooter *>(child) && index != pageCount - 1)))
      continue;
    if (!visit(child))
      return false;
    for (TqlxComponent *object : std::vector<TqlxComponent *>(child->Objects()))
      if (!visit(object))
        return false;
  }
  return true;
}

// Page index (of pageCount), rebuilt and its texts prepared, written by the
// writer of a worker that measures with known faces only; nullptr leaves it
// to the exporting thread.
std::unique_ptr<TqlxPageWrittenAside> WritePageAside(TqlxPageWriterAside &writer, TqlxReportPage &page, int index,
                                                      int pageCount, bool omitInnerHeadersFooters) {
  try {
    writer.BeginPage(&page);
    const bool written =
        VisitExportedObjects(page, index, pageCount, omitInnerHeadersFooters, [&](TqlxComponent *object) {
          // Fitting its width moves a text, which the exporting thread does.
          auto *memo = ClassAs<TqlxCustomMemoView>(object);
          return !(memo && memo->AutoWidth()) && writer.ExportView(object);
        });
    return written ? writer.EndPage() : nullptr;
  } catch (const std::exception &) {
    // The exporting thread writes the page again, and reports what fails then.
    return nullptr;
  }
}

} // namespace

// --- Painting ---------------------------------------------------------------------------------------------

void TqlxPreviewPages::PaintPage(int index, TCanvas *canvas, double scaleX, double scaleY, double offsetX,
                                 double offsetY) {
  if (!canvas || index < 0 || index >= PageCount())
    return;
  TqlxReportPage *page = PageAt(index);
  if (!page)
    return;
  TMirroredMargins margins(*page, page->MirrorMargins() && index % 2 == 1);
  const bool printing = canvas->IsPrinter();
  const bool metafile = dynamic_cast<TRecordingSurface *>(canvas->Surface()) != nullptr;
  std::unique_ptr<TClipSaver> clip;
  if (!printing && canvas->HandleAllocated()) {
    clip = std::make_unique<TClipSaver>(*canvas);
    canvas->IntersectClipRect(Rect(HeldPixels(offsetX), HeldPixels(offsetY),
                                   HeldPixels(page->PaperWidth() * qx01cm * scaleX + offsetX) - 1,
                                   HeldPixels(page->PaperHeight() * qx01cm * scaleY + offsetY) - 1));
  }
  page->SetIsPrinting(printing);
  page->DrawBackPicture(canvas, scaleX, scaleY, offsetX, offsetY);
  offsetX += page->LeftMargin() * qx01cm * scaleX;
  offsetY += page->TopMargin() * qx01cm * scaleY;
  const TRect visible = canvas->ClipRect();
  for (TqlxComponent *object : std::vector<TqlxComponent *>(page->AllObjects())) {
    auto *view = ClassAs<TqlxView>(object);
    if (!view || (printing && !view->Printable()))
      continue;
    if (!metafile && !Intersects(ScaledRect(*view, scaleX, scaleY, offsetX, offsetY, kVisibilityMargin), visible))
      continue;
    view->SetIsPrinting(printing);
    if (auto *memo = ClassAs<TqlxCustomMemoView>(view)) {
      memo->SetTotalPages(PageCount());
      memo->SetCopyNumber(CurrentCopy);
      memo->SetOutputScale(SheetScale);
    }
    view->Draw(canvas, scaleX, scaleY, offsetX, offsetY);
    view->SetIsPrinting(false);
  }
  page->SetIsPrinting(false);
}

// --- Export -----------------------------------------------------------------------------------------------

bool TqlxPreviewPages::ExportTo(TqlxCustomExportFilter *filter) {
  CurrentCopy = 0;
  if (!filter || !Report())
    return false;
  TqlxReport *report = Report();
  filter->SetReport(report);
  if (filter->ShowDialog() && filter->ShowSettingsDialog() != mrOk)
    return false;
  if (filter->CurrentPageOnly)
    filter->PageRange = report->Preview() ? QString::number(ShownPage) : QStringLiteral("1");
  report->SetTerminated(false);
  const bool dotMatrix = filter == DotMatrixExport();
  if (dotMatrix && report->OnPrintReport)
    report->OnPrintReport(report);
  bool result = false;
  try {
    TStringList pageList;
    ParsePageList(filter->PageRange, pageList, PageCount());
    // A range of pages this document does not have would leave an empty file
    // in place of the one chosen, and no word why: it is refused before the
    // filter starts.
    if (pageList.Count() == 0 && !filter->PageRange.trimmed().isEmpty())
      throw Exception(NoPageInRangeText(filter->PageRange, PageCount()));
    TBitmap workBitmap;
    result = ExportPages(*filter, pageList, workBitmap);
  } catch (const std::exception &e) {
    result = false;
    const auto *error = dynamic_cast<const Exception *>(&e);
    report->Errors().Clear();
    report->Errors().Add(error ? error->Message() : QString::fromUtf8(e.what()));
    ReportErrorList(report);
  }
  if (dotMatrix && report->OnAfterPrintReport)
    report->OnAfterPrintReport(report);
  return result;
}

bool TqlxPreviewPages::ExportPages(TqlxCustomExportFilter &filter, const TStrings &pageList, TBitmap &workBitmap) {
  filter.Failed = false;
  // A filter that cannot start (no file, a cancelled question) exported nothing.
  if (!filter.BeginExport())
    return false;
  TqlxReport *report = Report();
  TqlxCustomPreview *preview = report->Preview();
  if (preview) {
    preview->Lock();
    preview->Repaint();
  }
  const bool showProgress = filter.ShowProgress();
  if (showProgress)
    report->BeginProgress(pkExporting);
  // The window repaints again however the export ends and whoever started it:
  // a host calling ExportTo has no preview command to release it afterwards.
  auto finish = [&] {
    if (preview) {
      preview->HideMessage();
      preview->Unlock();
    }
    if (showProgress)
      report->EndProgress(pkExporting);
    filter.EndExport();
  };
  try {
    // A page range that selects nothing in this document exports nothing; only
    // an empty range means every page.
    const bool selected = !filter.PageRange.trimmed().isEmpty();
    const int count = PageCount();
    std::vector<int> chosen;
    for (int i = 0; i < count; ++i)
      if (!selected || pageList.IndexOf(QString::number(i + 1)) >= 0)
        chosen.push_back(i);
    std::unique_ptr<TqlxPagesRebuiltAhead> ahead = RebuildAhead(chosen, filter);
    for (int i : chosen) {
      if (!ahead) {
        if (TqlxReportPage *page = PageAt(i))
          ExportPage(filter, i, *page, workBitmap);
      } else {
        TqlxPagesRebuiltAhead::TRebuilt rebuilt = ahead->TakeNext();
        for (const QString &line : rebuilt.errors)
          report->Errors().Add(line);
        if (rebuilt.written) {
          if (filter.ShowProgress())
            report->StepProgress(pkExporting, i + 1);
          filter.AddPageWrittenAside(std::move(rebuilt.written), i);
        } else {
          // A page the workers leave to this thread is rebuilt (and freed) here.
          if (!rebuilt.page && (rebuilt.page = RebuildPage(i))) {
            rebuilt.page->ArrangeChildren();
            rebuilt.worker = -1;
          }
          if (rebuilt.page)
            ExportPage(filter, i, *rebuilt.page, workBitmap, rebuilt.textsPrepared);
        }
        ahead->Dispose(std::move(rebuilt));
      }
      if (report->Terminated())
        break;
      UIServices().ProcessMessages();
    }
  } catch (...) {
    filter.Failed = true;
    finish();
    throw;
  }
  finish();
  return true;
}

std::unique_ptr<TqlxPagesRebuiltAhead> TqlxPreviewPages::RebuildAhead(const std::vector<int> &indexes,
                                                                      TqlxCustomExportFilter &filter) {
  const int workers = TqlxPagesRebuiltAhead::WorkersFor(ExportThreads);
  // A preview shows the exported pages again from the page cache, and pages
  // being built may still change.
  if (workers == 0 || indexes.size() < 2 || Report()->Preview() || (Engine() && Engine()->Running()))
    return nullptr;
  // Every worker starts with the source pages' copies written here: writing
  // a source page is no work for several threads at once.
  for (const std::unique_ptr<TqlxReportPage> &source : sourcePages_)
    SourcePageCopy(*source, *rebuild_);
  std::vector<TqlxXMLItem *> elements;
  for (int index : indexes)
    elements.push_back(PageElement(index));
  auto contexts = std::make_shared<std::vector<std::unique_ptr<TRebuildContext>>>();
  for (int i = 0; i < workers; ++i) {
    contexts->push_back(std::make_unique<TRebuildContext>());
    contexts->back()->sourcePageCopies = rebuild_->sourcePageCopies;
  }
  // Position by page index: the workers are handed the chosen indexes in order.
  auto positions = std::make_shared<std::unordered_map<int, TqlxXMLItem *>>();
  for (std::size_t i = 0; i < indexes.size(); ++i)
    (*positions)[indexes[i]] = elements[i];
  // A writer for each worker, or none.
  auto writers = std::make_shared<std::vector<std::unique_ptr<TqlxPageWriterAside>>>();
  for (int i = 0; i < workers; ++i)
    if (std::unique_ptr<TqlxPageWriterAside> writer = filter.NewPageWriterAside())
      writers->push_back(std::move(writer));
  const bool omitInnerHeadersFooters = filter.OmitInnerHeadersFooters;
  const int pageCount = PageCount();
  return std::make_unique<TqlxPagesRebuiltAhead>(
      indexes, workers, kPagesAheadPerWorker * workers,
      [this, contexts, positions, writers, pageCount, omitInnerHeadersFooters](int index, int worker) {
        TqlxPagesRebuiltAhead::TRebuilt rebuilt;
        TqlxXMLItem &element = *positions->at(index);
        if (!RebuildsAside(element))
          return rebuilt;
        TRebuildContext &context = *(*contexts)[std::size_t(worker)];
        rebuilt.page = RebuildBuiltPage(element, context);
        rebuilt.page->ArrangeChildren();
        TKnownFacesOnly knownFaces;
        ForEachTextOnPaper(*rebuilt.page, index,
                           [&](TqlxCustomMemoView &memo) { PrepareTextForExport(memo, pageCount); });
        rebuilt.textsPrepared = true;
        if (std::size_t(worker) < writers->size()) {
          rebuilt.written = WritePageAside(*(*writers)[std::size_t(worker)], *rebuilt.page, index, pageCount,
                                           omitInnerHeadersFooters);
          // Written: nothing is left to do with the page, which this thread frees.
          if (rebuilt.written)
            rebuilt.page.reset();
        }
        // Laying the texts out is the larger part of exporting them: done
        // here, the exporting thread takes the layouts over.
        if (rebuilt.page)
          LayOutTextsAhead(*rebuilt.page, index, context.renderer);
        TStringList &errors = context.reader.Errors();
        for (int i = 0; i < errors.Count(); ++i)
          rebuilt.errors.append(errors.Strings(i));
        errors.Clear();
        return rebuilt;
      });
}

void TqlxPreviewPages::ExportPage(TqlxCustomExportFilter &filter, int index, TqlxReportPage &pageObject,
                                  TBitmap &workBitmap, bool textsPrepared) {
  TqlxReportPage *page = &pageObject;
  TqlxReport *report = Report();
  if (filter.ShowProgress())
    report->StepProgress(pkExporting, index + 1);
  filter.BeginPage(page, index);
  try {
    const int pageCount = PageCount();
    VisitExportedObjects(*page, index, pageCount, filter.OmitInnerHeadersFooters, [&](TqlxComponent *object) {
      ExportOneObject(filter, object, pageCount, workBitmap, textsPrepared);
      return true;
    });
  } catch (...) {
    filter.EndPage(page, index);
    throw;
  }
  filter.EndPage(page, index);
  if (report->Preview()) {
    page->SetLeft(0);
    page->SetTop(0);
  } else {
    // Without a preview nobody shows the page again: one page object at a time.
    ClearPageCache();
  }
}

void TqlxPreviewPages::ExportOneObject(TqlxCustomExportFilter &filter, TqlxComponent *object, int pageCount,
                                       TBitmap &workBitmap, bool textPrepared) {
  if (auto *memo = ClassAs<TqlxCustomMemoView>(object)) {
    if (!textPrepared)
      PrepareTextForExport(*memo, pageCount);
    // Drawn once so that the width it takes is final.
    if (memo->AutoWidth())
      memo->Draw(workBitmap.Canvas(), 1, 1, 0, 0);
  }
  filter.ExportView(object);
}

// --- The mouse --------------------------------------------------------------------------------------------

void TqlxPreviewPages::HitTestPage(int index, int x, int y, TMouseButton button, TShiftState shift, double scale,
                                   double offsetX, double offsetY, bool isClick, int &cursor, bool isDoubleClick) {
  if (index < 0 || index >= PageCount() || (Engine() && Engine()->Running()) || !Report())
    return;
  TqlxReportPage *page = PageAt(index);
  if (!page)
    return;
  TqlxReport *report = Report();
  TqlxCustomPreview *preview = report->Preview();
  const bool reportHints = preview && preview->UseReportHints;
  offsetX += MarginOffset(*page, index) * scale;
  offsetY += page->TopMargin() * qx01cm * scale;
  report->SetProgressMessage(QString(), false);
  report->SetProgressMessage(QString(), true);

  const TPoint point = Point(x, y);
  auto contains = [&](const TqlxComponent &object) {
    const TRect r = ScaledRect(object, scale, scale, offsetX, offsetY, 0);
    return point.X >= r.Left && point.X < r.Right && point.Y >= r.Top && point.Y < r.Bottom;
  };
  TqlxGroupHeader *drill = nullptr;
  const std::vector<TqlxComponent *> objects = page->AllObjects();
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    TqlxComponent *object = *it;
    auto *group = dynamic_cast<TqlxGroupHeader *>(object);
    if (group && group->DrillDown() && contains(*group))
      drill = group;
    auto *view = dynamic_cast<TqlxView *>(object);
    if (!view || !contains(*view)) {
      if (view && view->ShowHint() && reportHints)
        preview->SetShowHint(false);
      continue;
    }
    if (auto *parent = dynamic_cast<TqlxGroupHeader *>(view->Parent()); parent && parent->DrillDown())
      drill = parent;
    if (view->Cursor() != 0)
      cursor = view->Cursor();
    if (!view->URL().isEmpty()) {
      report->SetProgressMessage(view->URL(), false);
      if (view->Cursor() == 0)
        cursor = crHandPoint;
    }
    if (!view->Hint().isEmpty() && view->ShowHint() && reportHints) {
      report->SetProgressMessage(LongHint(view->Hint()), true);
      preview->SetHint(ShortHint(view->Hint()));
      preview->SetShowHint(true);
    }
    if (!isClick || drill) {
      if (report->OnMouseOverObject)
        report->OnMouseOverObject(view);
    } else {
      if (!view->URL().isEmpty())
        FollowURL(view->URL());
      bool modified = false;
      report->FirePreviewClick(view, int(button), int(shift.Mask()), modified, isDoubleClick);
      // A handler that rebuilt or edited the pages took the page object with them.
      if (modified && IsCached(page)) {
        ReplacePage(index, page);
        if (preview)
          preview->Repaint();
      }
    }
    break;
  }
  if (!drill)
    return;
  cursor = crHandPoint;
  if (isClick && button == mbLeft) {
    QStringList &state = report->DrillState();
    if (!state.removeOne(drill->DrillName()))
      state.append(drill->DrillName());
    if (preview)
      preview->Rebuild();
  }
}

void TqlxPreviewPages::FollowURL(const QString &url) {
  TqlxCustomPreview *preview = Report()->Preview();
  if (url.startsWith('@')) {
    bool ok = false;
    const int page = url.mid(1).trimmed().toInt(&ok);
    if (ok && preview)
      preview->GoToPage(page);
  } else if (url.startsWith('#')) {
    if (const TqlxXMLItem *anchor = FindAnchor(url.mid(1)); anchor && preview)
      preview->ScrollToPage(IntProp(*anchor, "page") + 1, IntProp(*anchor, "top"));
  } else {
    // The desktop's opener gets the address as one argument, never a command
    // line, so a link cannot run commands. Web and mail addresses open at once;
    // anything else (a local file, another program's scheme) only when the user agrees.
    const QString scheme = QUrl(url).scheme().toLower();
    const bool safe = scheme == "http" || scheme == "https" || scheme == "mailto";
    if (safe || AskConfirmation(QStringLiteral("Open \"%1\"?").arg(url), MB_YESNO) == IDYES)
      UIServices().OpenDocument(url);
  }
}
