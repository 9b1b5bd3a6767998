// The drawing a metafile canvas records into its metafile: every primitive
// with the pens, brushes and fonts it was drawn with, played back onto any
// canvas, scaled from the metafile's frame to the rectangle it is drawn into.
#pragma once

#include "platform/graphics/canvas_surface.h"

#include <functional>
#include <memory>
#include <vector>

class TCanvas;

class TMetafileRecording {
public:
  // A surface that appends what is drawn on it to recording; its device is
  // the screen.
  static std::unique_ptr<TCanvasSurface> CreateSurface(std::shared_ptr<TMetafileRecording> recording);

  bool Empty() const { return records_.empty(); }
  // What the records cover (text by its advances or an estimate of them);
  // empty when nothing was drawn.
  const TRect &Bounds() const { return bounds_; }

  // Plays the records onto canvas, frame (the metafile's own coordinates)
  // mapped onto target and everything clipped to target. The canvas's tools,
  // pen position, background and clip are as before afterwards.
  void Play(TCanvas &canvas, const TRect &frame, const TRect &target) const;

  // How a record is played: coordinates and sizes from the frame to the target.
  struct TPlayback;
  using TRecord = std::function<void(TPlayback &)>;
  void Add(TRecord record, const TRect &covered);

private:
  std::vector<TRecord> records_;
  TRect bounds_{};
};
