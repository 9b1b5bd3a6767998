// TPNGObject: a PNG picture. It keeps the bytes it was loaded from and saves
// them back unchanged, and it keeps the decoded pixels with their
// transparency, which it draws blended. New pixels (SetImage, assigning
// another graphic, a new size) are encoded when the picture is saved next.
#pragma once

#include "platform/graphics/graphic.h"

#include <QImage>

class TPNGObject : public TGraphic {
  QLX_CLASS_INFO(TPNGObject)
public:
  TPNGObject();
  ~TPNGObject() override;

  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }
  // A new size keeps the pixels that still fit; new pixels are transparent.
  void SetWidth(int value) override { SetSize(value, Height()); }
  void SetHeight(int value) override { SetSize(Width(), value); }
  void SetSize(int width, int height);
  bool Empty() const override { return image_.isNull(); }

  // The decoded pixels: Format_ARGB32 with transparency, else Format_RGB32.
  const QImage &Image() const { return image_; }
  void SetImage(const QImage &image);
  // The PNG file's bytes (pending pixels are encoded first); empty when empty.
  const AnsiString &Data();

  void Draw(TCanvas &canvas, const TRect &rect) override;
  // Reads one PNG file from the stream's position; the stream then stands
  // behind its IEND chunk (on error, back where it was).
  void LoadFromStream(TStream &stream) override;
  // Writes the PNG file; nothing for an empty picture.
  void SaveToStream(TStream &stream) override;
  // Copies a PNG picture or takes a bitmap's pixels; any other graphic is
  // drawn on a transparent area of its size. nullptr empties.
  void Assign(TPersistent *source) override;

private:
  QImage image_;
  AnsiString data_; // empty while pixels wait to be encoded
};
