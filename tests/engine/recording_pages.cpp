// The recording prepared-page store of the engine's tests.
#include "recording_pages.h"

#include "report/document/custom_engine.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"

#include <cmath>

namespace qlx::test {

namespace {

// Rounds to two decimals, and QString::number then drops trailing zeros: 18.896 becomes "18.9".
// This keeps small floating-point differences out of the dumped lines.
QString Number(double value) { return QString::number(std::round(value * 100) / 100); }

// True for derived classes too, and false for a null pointer.
template <typename T> bool Is(const TqlxComponent *object) { return dynamic_cast<const T *>(object) != nullptr; }

} // namespace

// A band with two texts gives "Name 0 20: A|B"; one without texts ends after the height.
QString TRecordingPages::TEntry::Line() const {
  QString line = name + " " + Number(top) + " " + Number(height);
  if (!texts.isEmpty())
    line += ": " + texts.join('|');
  return line;
}

std::vector<QStringList> TRecordingPages::Dump() const {
  std::vector<QStringList> dump;
  for (const auto &page : pages_) {
    QStringList lines;
    for (const TEntry &entry : page)
      lines << entry.Line();
    dump.push_back(lines);
  }
  return dump;
}

QStringList TRecordingPages::Texts(int index) const {
  QStringList texts;
  // The checked access throws for a page that does not exist. A negative index becomes a huge
  // unsigned one and throws as well.
  for (const TEntry &entry : pages_.at(size_t(index)))
    texts << entry.texts;
  return texts;
}

void TRecordingPages::Clear() {
  pages_.clear();
  cut_.clear();
  // -1 means no page yet; the next AppendPage raises it to 0 and adds the first page.
  CurrentPageIndex = -1;
}

// Keeps the pages up to the index noted by StartPass. With index 1 two pages stay; with -1 none
// do, and the current index says so too.
void TRecordingPages::DropFirstPassPages() {
  pages_.resize(size_t(firstPassPage_ + 1));
  CurrentPageIndex = firstPassPage_;
}

// Steps to the following page and reuses it if it exists and the mode allows. Otherwise the new
// page goes to the end: from page 0 of 3 it gets index 3. The mode then returns to reuse, so a
// request for a new page holds for one call.
void TRecordingPages::AppendPage(TqlxReportPage *) {
  ++CurrentPageIndex;
  if (CurrentPageIndex < PageCount() && PageAddMode == pamReuse)
    return;
  pages_.emplace_back();
  PageAddMode = pamReuse;
  CurrentPageIndex = PageCount() - 1;
}

// Copies the values, since the engine may change the band later; only the band pointer still
// refers to the live object. Objects that are no memos add no text, so texts can be shorter than
// objects and lefts.
void TRecordingPages::AppendObject(TqlxComponent *object) {
  TEntry entry;
  entry.band = object;
  entry.name = object->Name();
  entry.left = object->Left();
  entry.top = object->Top();
  entry.width = object->Width();
  entry.height = object->Height();
  for (TqlxComponent *child : object->Objects()) {
    entry.objects << child->Name() + " " + Number(child->Top()) + " " + Number(child->Height());
    entry.lefts.push_back(child->Left());
    if (auto *memo = dynamic_cast<TqlxCustomMemoView *>(child))
      entry.texts << memo->Text().trimmed();
  }
  Current().push_back(entry);
}

// Without a page Current() would throw, so that case is answered with 0.
int TRecordingPages::CurrentPageObjectCount() { return CurrentPageIndex < 0 ? 0 : int(Current().size()); }

// Moves the entries from mark on, in order, behind those already cut. Each erase shifts the next
// entry to mark: of 5 entries with mark 3, the fourth and then the fifth go.
void TRecordingPages::CutObjectsFrom(int mark) {
  std::vector<TEntry> &page = Current();
  while (int(page.size()) > mark) {
    cut_.push_back(page[size_t(mark)]);
    page.erase(page.begin() + mark);
  }
}

void TRecordingPages::PasteCutObjects(double x, double y) {
  if (cut_.empty())
    return;
  // Taken before the loop, which moves the first entry and with it the origin. All entries shift
  // by the same distance: cut at 700 and 720 and pasted at 100, they land at 100 and 120.
  const QPointF origin = CutOrigin();
  for (TEntry &entry : cut_) {
    entry.left += x - origin.x();
    entry.top += y - origin.y();
    Current().push_back(entry);
  }
  cut_.clear();
}

QPointF TRecordingPages::CutOrigin() {
  return cut_.empty() ? QPointF() : QPointF(cut_.front().left, cut_.front().top);
}

// Footers match by kind, so any page footer on the page answers for another one; other bands must
// be the same object.
bool TRecordingPages::PageHasBand(TqlxComponent *band) {
  for (const TEntry &entry : Current())
    if (entry.band == band || (Is<TqlxPageFooter>(band) && Is<TqlxPageFooter>(entry.band)) ||
        (Is<TqlxColumnFooter>(band) && Is<TqlxColumnFooter>(entry.band)))
      return true;
  return false;
}

// Page footers and overlays do not push content down. Page headers and report titles count for
// every column; other bands count if their left edge is within 0.001 of columnX, or always when
// columnX is 0.
double TRecordingPages::BottomOfContent(double columnX) {
  double bottom = 0;
  for (const TEntry &entry : Current()) {
    if (Is<TqlxPageFooter>(entry.band) || Is<TqlxOverlay>(entry.band))
      continue;
    const bool always = Is<TqlxPageHeader>(entry.band) || Is<TqlxReportTitle>(entry.band);
    if (always || columnX == 0 || std::abs(entry.left - columnX) < 0.001)
      bottom = std::max(bottom, entry.top + entry.height);
  }
  return bottom;
}

int TRecordingPages::LogicalTotalPages() { return Engine() ? Engine()->TotalPages() : 0; }

// Both current classes are saved by the initializers before the body replaces them, so the
// destructor can restore them.
TRecordingPagesClass::TRecordingPagesClass() : previous_(PreviewPagesClass()), previousOutline_(OutlineClass()) {
  SetOutlineClass(nullptr);
  SetPreviewPagesClass([](TqlxReport *report) -> std::unique_ptr<TqlxCustomPreviewPages> {
    return std::make_unique<TRecordingPages>(report);
  });
}

TRecordingPagesClass::~TRecordingPagesClass() {
  SetPreviewPagesClass(previous_);
  SetOutlineClass(previousOutline_);
}

} // namespace qlx::test
