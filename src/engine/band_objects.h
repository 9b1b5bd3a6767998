// A band's objects while the engine stores only some of them (the part of a
// split band, the cells of one page of a cross band): the band shows the
// chosen objects, and all of them come back in their order afterwards, also
// when the output raises.
#pragma once

#include "report/objects/bands.h"

#include <vector>

class TBandObjects {
public:
  explicit TBandObjects(TqlxBand *band) : band_(band), everything_(band->Objects()) {}
  ~TBandObjects() { Show(everything_); }
  TBandObjects(const TBandObjects &) = delete;
  TBandObjects &operator=(const TBandObjects &) = delete;

  const std::vector<TqlxComponent *> &Everything() const { return everything_; }

  template <typename List> void Show(const List &objects) {
    const std::vector<TqlxComponent *> current = band_->Objects();
    for (TqlxComponent *object : current)
      object->SetParent(nullptr);
    for (TqlxComponent *object : objects)
      object->SetParent(band_);
  }

private:
  TqlxBand *band_;
  std::vector<TqlxComponent *> everything_;
};
