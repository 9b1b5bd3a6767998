// The band tree of a report page: group chains, headers and footers of data
// bands and the master/detail levels, found from the bands' order on the page.
#include "engine/engine.h"

#include "report/data/data_set.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/report_page.h"
#include "report/resources/resources.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

template <typename T> bool Is(const TqlxBand *band) { return dynamic_cast<const T *>(band) != nullptr; }

bool HasDataSet(TqlxBand *band) {
  auto *data = dynamic_cast<TqlxDataBand *>(band);
  return data && data->DataSet();
}

// The bands of one orientation that take part in the tree (headers, footers,
// data bands, group headers and footers), by position. Bands at the same
// position all take part, in object order.
std::vector<TqlxBand *> WorkingList(TqlxReportPage *page, bool vertical) {
  std::vector<TqlxBand *> list;
  for (TqlxComponent *object : page->Objects())
    if (auto *band = dynamic_cast<TqlxBand *>(object); band && band->Vertical() == vertical) {
      const int kind = band->KindIndex();
      if (kind >= 4 && kind <= 13)
        list.push_back(band);
    }
  auto key = [vertical](const TqlxBand *band) { return std::round((vertical ? band->Left() : band->Top()) * 100); };
  std::stable_sort(list.begin(), list.end(), [&key](const TqlxBand *a, const TqlxBand *b) { return key(a) < key(b); });
  return list;
}

// The objects of horizontal bands that lie within a vertical band become its
// cells; they are output with each row of their band. A band whose cells a
// vertical band holds from an earlier run has them still.
void GiveCrossCells(TqlxReportPage *page) {
  std::vector<TqlxBand *> vertical, horizontal;
  for (TqlxComponent *object : page->Objects())
    if (auto *band = dynamic_cast<TqlxBand *>(object))
      (band->Vertical() ? vertical : horizontal).push_back(band);
  if (vertical.empty())
    return;
  for (TqlxBand *band : horizontal) {
    if (Is<TqlxOverlay>(band))
      continue;
    for (TqlxBand *column : vertical) {
      const std::vector<TqlxComponent *> objects = band->Objects();
      for (TqlxComponent *object : objects)
        if (object->Left() >= column->Left() - 0.0001 &&
            column->Left() + column->Width() + 0.0001 >= object->Left() + object->Width()) {
          object->SetParent(column);
          object->SetSourceBand(band);
          object->SetLeft(object->Left() - column->Left());
        }
      for (TqlxComponent *object : column->Objects())
        if (object->SourceBand() == band)
          band->HasCrossBands = true;
    }
  }
}

void Compact(std::vector<TqlxBand *> &list) { list.erase(std::remove(list.begin(), list.end(), nullptr), list.end()); }

} // namespace

void TqlxEngine::ReportError(const QString &stringKey, const QString &name) {
  Report()->Errors().Add(qlxResources().Get(stringKey) + " " + name);
}

void TqlxEngine::BuildBandTree(TqlxReportPage *page) {
  page->ArrangeChildren();
  for (const bool vertical : {false, true}) {
    std::vector<TqlxBand *> &masters = vertical ? page->VMasterBands() : page->MasterBands();
    masters.clear();
    if (!vertical) {
      for (TqlxComponent *object : page->Objects())
        if (auto *band = dynamic_cast<TqlxBand *>(object))
          band->HasCrossBands = false;
      GiveCrossCells(page);
    }
    for (TqlxComponent *object : page->Objects()) {
      auto *band = dynamic_cast<TqlxBand *>(object);
      if (!band || band->Vertical() != vertical)
        continue;
      BuildShiftTree(band);
      band->Details().clear();
      band->HeaderBand = band->FooterBand = band->GroupChain = nullptr;
      if (auto *data = dynamic_cast<TqlxDataBand *>(band); data && !data->DataSet() && data->RowCount() > 0) {
        data->SetDataSet(data->VirtualDataSet());
        data->DataSet()->Initialize();
      }
    }
    std::vector<TqlxBand *> list = WorkingList(page, vertical);

    // Group chains: consecutive group headers, owned by the data band after
    // them.
    for (size_t i = 0; i < list.size(); ++i) {
      if (!Is<TqlxGroupHeader>(list[i]))
        continue;
      TqlxBand *chain = list[i];
      chain->Details().clear();
      size_t j = i;
      for (; j < list.size() && Is<TqlxGroupHeader>(list[j]); ++j)
        chain->Details().push_back(list[j]);
      auto data =
          std::find_if(list.begin() + ptrdiff_t(j), list.end(), [](TqlxBand *b) { return Is<TqlxDataBand>(b); });
      if (data != list.end())
        (*data)->GroupChain = chain;
      else
        ReportError("enUnconnGroup", chain->Name());
      i = j - 1;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i] || !Is<TqlxGroupFooter>(list[i]))
        continue;
      for (size_t h = i; h-- > 0;)
        if (list[h] && Is<TqlxGroupHeader>(list[h])) {
          list[h]->FooterBand = list[i];
          list[h] = list[i] = nullptr;
          break;
        }
    }
    for (TqlxBand *&band : list)
      if (band && Is<TqlxGroupHeader>(band)) {
        band = nullptr;
      } else if (band && Is<TqlxGroupFooter>(band)) {
        ReportError("enUnconnGFooter", band->Name());
        band = nullptr;
      }
    Compact(list);

    // Headers and footers of data bands.
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i] || !Is<TqlxDataBand>(list[i]))
        continue;
      if (i > 0 && list[i - 1] && Is<TqlxHeader>(list[i - 1])) {
        list[i]->HeaderBand = list[i - 1];
        list[i - 1] = nullptr;
      }
      if (i + 1 < list.size() && Is<TqlxFooter>(list[i + 1])) {
        list[i]->FooterBand = list[i + 1];
        list[i + 1] = nullptr;
      }
    }
    for (TqlxBand *&band : list)
      if (band && (Is<TqlxHeader>(band) || Is<TqlxFooter>(band))) {
        ReportError("enUnconnHeader", band->Name());
        band = nullptr;
      }
    Compact(list);

    // Data levels below each master band.
    std::function<void(TqlxBand *, size_t)> collectLevel = [&](TqlxBand *owner, size_t from) {
      const int ownerKind = owner->KindIndex();
      for (size_t k = from; k < list.size(); ++k) {
        TqlxBand *band = list[k];
        if (!band)
          continue;
        const int kind = band->KindIndex();
        if (kind <= ownerKind)
          return;
        if (kind != ownerKind + 1)
          continue;
        if (HasDataSet(band))
          owner->Details().push_back(band);
        list[k] = nullptr;
        if (!Is<TqlxDataBand6>(band))
          collectLevel(band, k + 1);
      }
    };
    for (size_t i = 0; i < list.size(); ++i) {
      TqlxBand *band = list[i];
      if (!band || !Is<TqlxMasterData>(band))
        continue;
      if (HasDataSet(band))
        masters.push_back(band);
      list[i] = nullptr;
      collectLevel(band, i + 1);
    }
    for (TqlxBand *band : list)
      if (band)
        ReportError("enBandPos", band->Name());
  }
}
