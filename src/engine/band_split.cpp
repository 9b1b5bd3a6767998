// A band that does not fit, output in parts across pages or columns: text
// objects continue where the previous part stopped, objects below them keep
// their distance, and every part makes progress.
#include "engine/engine.h"

#include "engine/band_objects.h"
#include "engine/class_test.h"

#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/stretcheable.h"
#include "report/objects/subreport.h"
#include "report/objects/view.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
// A split prints the rest of a stretched object on page after page; beyond
// this many pages of height what is left can only be empty space.
constexpr double kMaxPagesOfOneObject = 1000;

// Whether object lies below above and shares some of its width.
bool LiesBelow(const TqlxReportComponent *object, const TqlxReportComponent *above) {
  return object != above && object->Top() >= above->Top() + above->Height() &&
         object->Left() < above->Left() + above->Width() && above->Left() < object->Left() + object->Width();
}

// How far each object has moved down in one part.
using TMoves = std::vector<std::pair<TqlxReportComponent *, double>>;

// Moves the objects of the list that lie below above so that each has moved
// down by the largest amount of the objects above it: under two texts that
// leave different room at the bottom of their pieces, an object stays under
// both.
void ShiftBelow(const std::vector<TqlxReportComponent *> &list, TqlxReportComponent *above, double amount,
                TMoves &moved) {
  for (TqlxReportComponent *object : list) {
    if (!LiesBelow(object, above))
      continue;
    auto done = std::find_if(moved.begin(), moved.end(), [&](const auto &move) { return move.first == object; });
    if (done == moved.end()) {
      object->SetTop(object->Top() + amount);
      moved.emplace_back(object, amount);
    } else if (amount > done->second) {
      object->SetTop(object->Top() + amount - done->second);
      done->second = amount;
    }
  }
}

// The rest of a text laid out in pieces is as high as the text's measured
// height less what the pieces before took, each piece measured apart and
// rounded, which can fall short of what the rest needs. Each rest of ending
// (rests that fit the part as they stand) gets room for all of it, so its
// last lines are not cut off; what lies below moves down by the largest
// growth above it.
void RoomForLastPieces(const std::vector<TqlxReportComponent *> &list, const std::vector<TqlxStretcheable *> &ending) {
  TMoves grown, belowGrown;
  for (TqlxStretcheable *rest : ending)
    if (const double needed = rest->PartsLeftHeight(); needed > rest->Height())
      grown.emplace_back(rest, needed - rest->Height());
  for (const auto &[rest, growth] : grown)
    ShiftBelow(list, rest, growth, belowGrown);
  for (const auto &[rest, growth] : grown) {
    rest->SetHeight(rest->Height() + growth);
    ClassAs<TqlxStretcheable>(rest)->SetSavedHeight(rest->Height());
  }
}
} // namespace

// An object taller than kMaxPagesOfOneObject pages (a mistyped or damaged
// height) would be split into pages without end: it is cut after its content,
// with an error line, so the report ends.
void TqlxEngine::CutEndlessStretch(TqlxReportComponent *object) {
  auto *stretcheable = ClassAs<TqlxStretcheable>(object);
  const double limit = kMaxPagesOfOneObject * std::max(1.0, PageHeight() - PageFootersHeight());
  if (!stretcheable || object->Top() + object->Height() <= limit)
    return;
  const double tall = object->Height();
  object->SetHeight(std::max(0.0, std::min(stretcheable->CalcHeight(), limit - std::max(0.0, object->Top()))));
  if (reportedTooTall_.insert(object).second)
    Report()->Errors().Add(QString("Object \"%1\" is taller than %2 pages (%3 pixels high) and is cut after its content")
                               .arg(object->Name())
                               .arg(kMaxPagesOfOneObject)
                               .arg(tall, 0, 'g', 4));
}

void TqlxEngine::SplitBand(TqlxBand *band) {
  TBandObjects objects(band);
  std::vector<TqlxReportComponent *> splitList;
  for (TqlxComponent *object : objects.Everything()) {
    auto *component = ClassAs<TqlxReportComponent>(object);
    if (!component || ClassAs<TqlxSubreport>(object))
      continue;
    splitList.push_back(component);
    CutEndlessStretch(component);
    if (auto *stretcheable = ClassAs<TqlxStretcheable>(object)) {
      stretcheable->InitPart();
      stretcheable->SetSavedHeight(stretcheable->Height());
    }
  }
  const size_t initialCount = splitList.size();
  // Objects already laid out in pieces: only these go on with their rest.
  // One that fits whole from the start is output as it stands, as in a band
  // that is not split; laying it out in pieces would keep only the lines that
  // fit its bounds (none at all when it is lower than one line).
  std::vector<TqlxStretcheable *> begun;
  auto isBegun = [&](TqlxStretcheable *stretcheable) {
    return std::find(begun.begin(), begun.end(), stretcheable) != begun.end();
  };
  auto drawPiece = [&](TqlxStretcheable *stretcheable, bool atLeastOneLine) {
    if (!isBegun(stretcheable))
      begun.push_back(stretcheable);
    return atLeastOneLine ? stretcheable->DrawPartAtLeastOneLine() : stretcheable->DrawPart();
  };
  bool partDrawn = false, previousPartEmpty = false;
  // A part as high as a fresh page or column gives: a line that does not fit
  // there, with no object of the band above it to leave room for the next
  // part, fits no page, so it is output here, cut at the part's bottom,
  // rather than moved on from page to page and lost.
  bool freshPart = CurY() <= PageHeadersHeight() + 0.01;
  double freeH = FreeSpace();
  while (!splitList.empty()) {
    // Where the objects stand as the part begins: a part that takes none of
    // them moves on as it stood, nothing shifted by the pieces tried here.
    std::vector<double> partTops;
    for (TqlxReportComponent *object : splitList)
      partTops.push_back(object->Top());
    std::vector<TqlxStretcheable *> ending;
    for (TqlxReportComponent *object : splitList)
      if (auto *stretcheable = ClassAs<TqlxStretcheable>(object);
          stretcheable && isBegun(stretcheable) && object->Top() + object->Height() <= freeH)
        ending.push_back(stretcheable);
    RoomForLastPieces(splitList, ending);

    std::vector<TqlxReportComponent *> part;
    TMoves shifted;
    auto shiftBelow = [&](TqlxReportComponent *above, double amount) { ShiftBelow(splitList, above, amount, shifted); };
    auto highest = [&](TqlxReportComponent *object) {
      auto above = [&](TqlxReportComponent *other) { return other != object && other->Top() < object->Top(); };
      return std::none_of(splitList.begin(), splitList.end(), above) && std::none_of(part.begin(), part.end(), above);
    };
    for (size_t i = 0; i < splitList.size();) {
      TqlxReportComponent *object = splitList[i];
      auto *stretcheable = ClassAs<TqlxStretcheable>(object);
      if (object->Top() + object->Height() <= freeH) {
        part.push_back(object);
        splitList.erase(splitList.begin() + ptrdiff_t(i));
        if (stretcheable && isBegun(stretcheable))
          stretcheable->DrawPart();
        continue;
      }
      if (stretcheable) {
        stretcheable->SetSavedTop(object->Top());
        if (object->Top() < freeH) {
          object->SetHeight(freeH - object->Top());
          const double left = drawPiece(stretcheable, freshPart && highest(object));
          if (std::abs(left - object->Height()) < 0.0001) {
            // Nothing fitted: the object goes whole to the next part, and
            // what lay under its whole height goes down as far, keeping its
            // distance instead of ending under the moved object.
            object->SetHeight(stretcheable->SavedHeight());
            shiftBelow(object, left);
            object->SetTop(freeH);
          } else {
            shiftBelow(object, left);
            part.push_back(object);
            stretcheable->SetSavedHeight(stretcheable->SavedHeight() - object->Height() + left);
            partDrawn = true;
            // An overrunning line that was the last ends the object: its cut
            // at the part's bottom is all there is to output.
            if (left < 0 && !stretcheable->HasPartsLeft()) {
              splitList.erase(splitList.begin() + ptrdiff_t(i));
              continue;
            }
          }
        }
      } else if (object->Height() > PageHeight() - PageFootersHeight()) {
        part.push_back(object);
        splitList.erase(splitList.begin() + ptrdiff_t(i));
        continue;
      } else if (object->Top() < freeH) {
        shiftBelow(object, freeH - object->Top());
        object->SetTop(freeH);
      }
      ++i;
    }
    // A fresh page or column that takes nothing either (not one line of a
    // text, or no free height at all): the rest goes out whole and is clipped
    // at the page's edge, so the output always moves on.
    if (part.empty() && previousPartEmpty) {
      for (TqlxReportComponent *object : splitList) {
        if (auto *stretcheable = ClassAs<TqlxStretcheable>(object)) {
          object->SetTop(stretcheable->SavedTop());
          object->SetHeight(stretcheable->SavedHeight());
          stretcheable->DrawPart();
        }
        object->SetTop(std::max(0.0, std::min(object->Top(), freeH)));
        part.push_back(object);
      }
      splitList.clear();
    }

    // The part's height; the last part honours bottom alignment and maximal
    // height.
    double height = 0;
    for (TqlxReportComponent *object : part)
      height = std::max(height, object->Top() + object->Height());
    band->SetHeight(height);
    if (splitList.empty())
      for (TqlxReportComponent *object : part) {
        if (auto *view = ClassAs<TqlxView>(object); view && view->Align() == baBottom)
          object->SetTop(band->Height() - object->Height());
        if (auto *stretcheable = ClassAs<TqlxStretcheable>(object);
            stretcheable && stretcheable->StretchMode() == smMaxHeight)
          object->SetHeight(band->Height() - object->Top());
      }

    if (!part.empty() && !firstPartStart_)
      firstPartStart_ = TPartStart{PreviewPages()->CurrentPageIndex, CurY()};
    band->SetLeft(CurX());
    band->SetTop(CurY());
    lastPartTop_ = CurY();
    objects.Show(part);
    AppendObject(band);
    // A row of which nothing fitted here counts where its first piece prints.
    if (!part.empty())
      CountRowWherePrinted();
    objects.Show(objects.Everything());
    SetCurY(CurY() + band->Height());
    currentBand_ = band;
    if (!splitList.empty())
      NewColumn();
    if (part.empty() && splitList.size() == partTops.size()) {
      for (size_t i = 0; i < splitList.size(); ++i) {
        splitList[i]->SetTop(partTops[i]);
        if (auto *stretcheable = ClassAs<TqlxStretcheable>(splitList[i]))
          splitList[i]->SetHeight(stretcheable->SavedHeight());
      }
    } else {
      for (TqlxReportComponent *object : splitList) {
        object->SetTop(object->Top() - freeH);
        if (auto *stretcheable = ClassAs<TqlxStretcheable>(object)) {
          if (!partDrawn && splitList.size() == initialCount)
            object->SetTop(stretcheable->SavedTop());
          object->SetHeight(stretcheable->SavedHeight());
        }
        if (object->Top() < 0)
          object->SetTop(0);
      }
    }
    freeH = FreeSpace();
    freshPart = true;
    previousPartEmpty = part.empty();
  }
}
