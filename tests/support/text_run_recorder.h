// A recording surface that also keeps the text runs drawn, as they came, for
// tests that look at how text was cut into runs and where each was placed.
#pragma once

#include "platform/graphics/recording_surface.h"

#include <vector>

class TTextRunRecorder : public TRecordingSurface {
public:
  using TRecordingSurface::TRecordingSurface;
  void TextOut(const TTextOutput &text, const TDrawState &state) override {
    runs.push_back(text);
    TRecordingSurface::TextOut(text, state);
  }
  std::vector<TTextOutput> runs;
};
