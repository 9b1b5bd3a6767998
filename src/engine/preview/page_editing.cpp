// Copies of prepared and template pages for the designer.
#include "engine/preview/page_editing.h"

#include "engine/prepared/preview_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_utils.h"
#include "report/data/model_globals.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/report_page.h"
#include "report/objects/view.h"

#include <QSet>
#include <vector>

namespace {

// A new object of source's class under parent, with source's name and properties but none of its children.
TqlxComponent *CopyOne(TqlxComponent &source, TqlxComponent *parent) {
  auto *copy = dynamic_cast<TqlxComponent *>(source.ClassInfo()->Create(parent));
  if (!copy)
    throw EInvalidOperation(QStringLiteral("%1 cannot be copied").arg(source.ClassName()));
  // Nobody else holds the copy yet, so a failing Assign or SetName has to delete it here.
  try {
    copy->Assign(&source);
    copy->SetName(source.Name());
  } catch (...) {
    delete copy;
    throw;
  }
  return copy;
}

// The temporary report holds page; its objects stay without owner.
std::unique_ptr<TqlxReport> ReportHolding(std::unique_ptr<TqlxReportPage> page) {
  auto report = std::make_unique<TqlxReport>();
  page.release()->SetParent(report.get());
  return report;
}

} // namespace

// Walks the object tree with an explicit stack instead of recursion. Each entry pairs a source
// object with the already copied parent it belongs under, so a parent's copy exists before its
// children's. The caller owns the result.
std::unique_ptr<TqlxReportPage> CopyPageObjects(TqlxReportPage &page) {
  std::unique_ptr<TqlxReportPage> copy(dynamic_cast<TqlxReportPage *>(CopyOne(page, nullptr)));
  struct TPending {
    TqlxComponent *source;
    TqlxComponent *parent;
  };
  std::vector<TPending> pending;
  // Pushed in reverse because entries are taken from the back: children A, B go on as B, A, so A
  // is copied first and siblings keep their order.
  for (auto it = page.Objects().rbegin(); it != page.Objects().rend(); ++it)
    pending.push_back({*it, copy.get()});
  while (!pending.empty()) {
    // Taken by value, since pop_back and the pushes below would invalidate a reference into the
    // vector.
    const TPending current = pending.back();
    pending.pop_back();
    TqlxComponent *object = CopyOne(*current.source, current.parent);
    const std::vector<TqlxComponent *> &children = current.source->Objects();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      pending.push_back({*it, object});
  }
  return copy;
}

void FlattenPage(TqlxReportPage &page) {
  // A parent comes before its children, so each parent is on the page when its children move.
  const std::vector<TqlxComponent *> all = page.AllObjects();
  for (TqlxComponent *object : all) {
    auto *view = dynamic_cast<TqlxView *>(object);
    if (view) {
      // The copy shows finished content, so its views are cut loose from their data and lose their
      // restrictions before editing.
      view->SetDataField(QString());
      view->SetDataSet(nullptr);
      view->SetRestrictions({});
    }
    if (object->Parent() == &page)
      continue;
    // Read before SetParent, as the position depends on the parent: a view at top 5 in a band at
    // top 100 gets Top 105 on the page.
    const double left = object->AbsLeft();
    const double top = object->AbsTop();
    // Before the move: on the page it would otherwise take the page's font.
    object->SetParentFont(false);
    object->SetParent(&page);
    object->SetLeft(left);
    object->SetTop(top);
    // These alignments would now apply to the whole page instead of the former parent. Objects
    // already directly on the page skip this and keep theirs.
    if (view && (view->Align() == baBottom || view->Align() == baClient))
      view->SetAlign(baNone);
  }
  // Needs its own pass: by now each object sits directly on the page, so deleting a band takes no
  // other entry of the list with it.
  for (TqlxComponent *object : all)
    if (dynamic_cast<TqlxBand *>(object))
      delete object;
}

// The first holder of a name keeps it, and later ones get a numbered suffix. Names compare without
// regard to case, and the result maps each new name in upper case to the old one for RestoreNames.
std::map<QString, QString> GiveUniqueNames(TqlxReportPage &page) {
  const std::vector<TqlxComponent *> all = page.AllObjects();
  QSet<QString> used{UpperCase(page.Name())};
  for (TqlxComponent *object : all)
    used.insert(UpperCase(object->Name()));
  // Unlike used, which holds every name from the start, kept grows as first holders are passed. It
  // starts with the page's name, so an object sharing that is renamed too.
  QSet<QString> kept{UpperCase(page.Name())};
  std::map<QString, QString> originals;
  for (TqlxComponent *object : all) {
    const QString name = object->Name();
    // An object without a name is never matched by name.
    if (name.isEmpty())
      continue;
    if (!kept.contains(UpperCase(name))) {
      kept.insert(UpperCase(name));
      continue;
    }
    // With Memo1, memo1 and Memo1_2 on the page, the second becomes memo1_3, because MEMO1_2 is
    // already in used.
    int n = 2;
    while (used.contains(UpperCase(name + '_' + QString::number(n))))
      ++n;
    const QString unique = name + '_' + QString::number(n);
    used.insert(UpperCase(unique));
    object->SetName(unique);
    originals[UpperCase(unique)] = name;
  }
  return originals;
}

// An object whose current name is not in the map, such as one renamed in the designer, keeps that
// name.
void RestoreNames(TqlxReportPage &page, const std::map<QString, QString> &originals) {
  for (TqlxComponent *object : page.AllObjects())
    if (const auto found = originals.find(UpperCase(object->Name())); found != originals.end())
      object->SetName(found->second);
}

// Edits a copy, so the prepared page itself stays as it was. Null means there is nothing to take
// over: no designer, no such page, or an edit that was not accepted or left no page.
std::unique_ptr<TqlxReportPage> EditPageInDesigner(TqlxCustomPreviewPages &pages, int index) {
  if (!DesignerFormClass() || index < 0 || index >= pages.PageCount())
    return nullptr;
  TqlxReportPage *prepared = pages.PageAt(index);
  if (!prepared)
    return nullptr;
  std::unique_ptr<TqlxReportPage> copy = CopyPageObjects(*prepared);
  // Flattening comes first so that the names of deleted bands no longer count as taken. Both steps
  // precede ReportHolding, since the report needs unique names.
  FlattenPage(*copy);
  const std::map<QString, QString> originals = GiveUniqueNames(*copy);
  std::unique_ptr<TqlxReport> report = ReportHolding(std::move(copy));
  // The page is fetched again from the report after editing, as the pointer was given away with
  // the copy and the designer may have changed the pages.
  auto *edited = report->EditPreparedPage() && report->PagesCount() > 0
                     ? dynamic_cast<TqlxReportPage *>(report->Pages(0))
                     : nullptr;
  if (!edited)
    return nullptr;
  // Taken out of the report, whose ownership of names would refuse the repeated ones.
  std::unique_ptr<TqlxReportPage> result = CopyPageObjects(*edited);
  RestoreNames(*result, originals);
  return result;
}

bool DesignSourcePages(TqlxCustomPreviewPages &pages) {
  auto *store = dynamic_cast<TqlxPreviewPages *>(&pages);
  if (!DesignerFormClass() || !store || store->SourcePages().empty())
    return false;
  // This report owns the copies and is destroyed on return; nothing here carries edits back to the
  // store's source pages.
  auto report = std::make_unique<TqlxReport>();
  for (const std::unique_ptr<TqlxReportPage> &source : store->SourcePages())
    CopyPageObjects(*source).release()->SetParent(report.get());
  report->OpenDesigner(true, false);
  return true;
}
