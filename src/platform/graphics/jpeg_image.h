// TJPEGImage: a JPEG picture. It keeps the bytes it was loaded from and saves
// them back unchanged, and it keeps the decoded pixels, which it draws. New
// pixels (SetImage, assigning a bitmap, a new size) or a new quality are
// encoded when the image is saved next or Compress is called. Loading decodes
// at once, so a malformed file fails where it is loaded.
#pragma once

#include "platform/graphics/graphic.h"

#include <QImage>

class TJPEGImage : public TGraphic {
  QLX_CLASS_INFO(TJPEGImage)
public:
  static constexpr int DefaultCompressionQuality = 90;

  TJPEGImage();
  ~TJPEGImage() override;

  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }
  // A new size keeps the pixels that still fit; new pixels are white.
  void SetWidth(int value) override { SetSize(value, Height()); }
  void SetHeight(int value) override { SetSize(Width(), value); }
  void SetSize(int width, int height);
  bool Empty() const override { return image_.isNull(); }

  // Quality (1 to 100) of the next encoding; a different value makes loaded
  // pixels be encoded again when saved. EInvalidGraphic outside 1 to 100.
  int CompressionQuality() const { return quality_; }
  void SetCompressionQuality(int value);
  // Grey pixels: loaded data is decoded again in grey (the data itself is kept),
  // new pixels are encoded as a grey JPEG.
  bool Grayscale() const { return grayscale_; }
  void SetGrayscale(bool value);

  // The decoded pixels (Format_RGB32; null when empty).
  const QImage &Image() const { return image_; }
  // New pixels, encoded on the next save.
  void SetImage(const QImage &image);
  // Encodes pending pixels now.
  void Compress();
  // The JPEG file's bytes (pending pixels are encoded first); empty when empty.
  const AnsiString &Data();

  void Draw(TCanvas &canvas, const TRect &rect) override;
  // Reads the bytes from the stream's position to its end (on error the
  // stream goes back to where it was).
  void LoadFromStream(TStream &stream) override;
  // Writes the JPEG file; nothing for an empty image.
  void SaveToStream(TStream &stream) override;
  // The picture data form: a 4-byte length, then the JPEG file (length 0: empty).
  void ReadData(TStream &stream) override;
  void WriteData(TStream &stream) override;
  // Copies a JPEG image (its bytes and settings) or takes a bitmap's pixels;
  // any other graphic is drawn on white at its own size. nullptr empties.
  void Assign(TPersistent *source) override;

private:
  // Decodes bytes and keeps them; no bytes make an empty image when
  // emptyIsNone, else they are an error like any other malformed file.
  void LoadBytes(AnsiString bytes, bool emptyIsNone);

  QImage image_;
  AnsiString data_; // empty while pixels wait to be encoded
  int quality_ = DefaultCompressionQuality;
  bool grayscale_ = false;
};
