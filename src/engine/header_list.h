// TqlxHeaderList: the bands the engine prints again at the top of a new page
// or column, each with the sub-report origin it was registered at.
#pragma once

#include <algorithm>
#include <vector>

class TqlxBand;

struct TqlxHeaderListItem {
  TqlxBand *Band = nullptr;
  double X = 0;
};

class TqlxHeaderList {
public:
  void Clear() { items_.clear(); }
  int Count() const { return int(items_.size()); }
  TqlxHeaderListItem &Items(int index) { return items_.at(size_t(index)); }
  // A missing band is added too; it is skipped where the list is printed.
  void Add(TqlxBand *band, double x) { items_.push_back({band, x}); }
  // Removes the first item of band; nothing when there is none.
  void Remove(TqlxBand *band) {
    auto it =
        std::find_if(items_.begin(), items_.end(), [band](const TqlxHeaderListItem &i) { return i.Band == band; });
    if (it != items_.end())
      items_.erase(it);
  }

private:
  std::vector<TqlxHeaderListItem> items_;
};
