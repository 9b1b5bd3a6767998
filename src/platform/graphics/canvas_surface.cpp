// The clip stack shared by every drawing surface.
#include "platform/graphics/canvas_surface.h"

// Narrowing replaces the current clip, while saving and restoring copy it whole, including the
// valueless state that means unrestricted.
void TCanvasSurface::SaveClip() { savedClips_.push_back(clip_); }

void TCanvasSurface::RestoreClip() {
  if (savedClips_.empty())
    return;
  clip_ = std::move(savedClips_.back());
  savedClips_.pop_back();
}

void TCanvasSurface::IntersectClip(const TRect &rect) {
  // An empty rectangle becomes an empty region, not a missing one, so nothing stays drawable.
  QRegion area(rect.IsEmpty() ? QRect() : ToQRect(rect));
  if (clip_) {
    clip_ = clip_->intersected(area);
    return;
  }
  TDeviceCaps caps = DeviceCaps();
  // Cropping to an unknown 0 by 0 size would empty the clip.
  if (caps.width > 0 && caps.height > 0)
    area = area.intersected(QRect(0, 0, caps.width, caps.height));
  clip_ = area;
}

TRect TCanvasSurface::ClipBounds() const {
  if (clip_)
    return FromQRect(clip_->boundingRect());
  TDeviceCaps caps = DeviceCaps();
  return Rect(0, 0, caps.width, caps.height);
}
