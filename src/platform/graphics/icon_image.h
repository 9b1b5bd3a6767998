// TIcon: an icon picture (.ico). It keeps the file's bytes, which it saves back
// unchanged, and shows the image nearest to 32 x 32 pixels with its
// transparency. Its size follows from that image and cannot be set.
#pragma once

#include "platform/graphics/graphic.h"

#include <QImage>

class TIcon : public TGraphic {
  QLX_CLASS_INFO(TIcon)
public:
  TIcon();
  ~TIcon() override;

  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }
  // EInvalidGraphic "Cannot change the size of an icon" for any other size.
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  bool Empty() const override { return data_.empty(); }

  // The image shown (Format_ARGB32; null when empty).
  const QImage &Image() const { return image_; }
  // The icon file's bytes.
  const AnsiString &Data() const { return data_; }

  void Draw(TCanvas &canvas, const TRect &rect) override;
  // Reads one icon file from the stream's position; the stream then stands
  // behind its last image (on error, back where it was).
  void LoadFromStream(TStream &stream) override;
  // Writes the icon file; nothing for an empty icon.
  void SaveToStream(TStream &stream) override;
  // Copies another icon; nullptr empties.
  void Assign(TPersistent *source) override;

private:
  void CheckSize(int width, int height) const;

  QImage image_;
  AnsiString data_;
};
