// A small prepared-page store for the engine's tests: it keeps, per page, a
// line for every band the engine stores (name, position, size and the texts
// of its objects as they were at that moment) and implements the page, keep
// and numbering operations the engine relies on the way the real store does.
#pragma once

#include "support/null_preview_pages.h"

#include <QStringList>
#include <vector>

namespace qlx::test {

class TRecordingPages : public TNullPreviewPages {
public:
  using TNullPreviewPages::TNullPreviewPages;

  // One stored band.
  struct TEntry {
    TqlxComponent *band = nullptr;
    QString name;
    double left = 0, top = 0, width = 0, height = 0;
    QStringList texts;
    // "Name top height" of every object of the band.
    QStringList objects;
    // The Left of every object of the band, in the same order.
    std::vector<double> lefts;
    // "Name top height: text|text"
    QString Line() const;
  };

  // Every page as its lines.
  std::vector<QStringList> Dump() const;
  // The texts of all objects on page index, in order.
  QStringList Texts(int index) const;
  const std::vector<TEntry> &Entries(int index) const { return pages_.at(size_t(index)); }

  int PageCount() override { return int(pages_.size()); }
  void Clear() override;
  void StartPass() override { firstPassPage_ = PageCount() - 1; }
  void DropFirstPassPages() override;
  void AppendPage(TqlxReportPage *designPage) override;
  void AppendObject(TqlxComponent *object) override;
  int CurrentPageObjectCount() override;
  void CutObjectsFrom(int mark) override;
  void PasteCutObjects(double x, double y) override;
  QPointF CutOrigin() override;
  bool PageHasBand(TqlxComponent *band) override;
  double BottomOfContent(double columnX) override;
  int LogicalTotalPages() override;

private:
  std::vector<TEntry> &Current() { return pages_.at(size_t(CurrentPageIndex)); }

  std::vector<std::vector<TEntry>> pages_;
  std::vector<TEntry> cut_;
  int firstPassPage_ = -1;
};

// Installs TRecordingPages as the store class, without an outline, for its
// lifetime.
class TRecordingPagesClass {
public:
  TRecordingPagesClass();
  ~TRecordingPagesClass();
  TRecordingPagesClass(const TRecordingPagesClass &) = delete;
  TRecordingPagesClass &operator=(const TRecordingPagesClass &) = delete;

private:
  TqlxPreviewPagesClass previous_;
  TqlxOutlineClass previousOutline_;
};

} // namespace qlx::test
