// Reading and writing BMP files. The reader checks every header field against
// the bytes that are really there before it allocates or reads: a malformed
// file raises EInvalidGraphic saying what is wrong and never reads past its data.
//
// Read: core (12-byte) and info headers of 40 to 124 bytes; 1, 4 and 8 bits with
// palettes, 16 and 32 bits plain or with bit fields, 24 bits; RLE8 and RLE4;
// bottom-up and top-down rows. Written: an info header of 40 bytes, rows
// bottom-up, 1/4/8 bits with a palette, 16 bits as 5-5-5 (or 5-6-5 with bit
// fields), 24 and 32 bits.
#pragma once

#include "platform/rtl/streams.h"

#include <QImage>
#include <QList>

// Images larger than this (in pixels) are refused.
inline constexpr long long MaxBitmapPixels = 1LL << 26;

struct TBmpImage {
  // Format_Indexed8 with a colour table of 2^bits entries for 1, 4 and 8 bits;
  // Format_RGB32 otherwise.
  QImage image;
  // 1 to 8 bits: the file's palette, as many colours as the file gives.
  QList<QRgb> palette;
  int bitCount = 24;
  // 16-bit images: true for 5-6-5 bit fields, false for 5-5-5.
  bool rgb565 = false;
};

// Reads one BMP file (its 14-byte file header first) from the stream's
// position. Afterwards the stream stands behind the file's bytes.
TBmpImage ReadBmp(TStream &stream);

// Writes image as a BMP file with bitCount bits per pixel (1, 4, 8, 16, 24 or
// 32). For 1 to 8 bits the pixels are written as indexes into palette (at most
// 2^bits colours; each pixel takes the nearest colour); an indexed image whose
// colour table starts with palette keeps its indexes. rgb565 chooses 5-6-5 for 16 bits.
void WriteBmp(TStream &stream, const QImage &image, int bitCount, const QList<QRgb> &palette, bool rgb565 = false);

// A palette for writing image with bitCount (1, 4 or 8) bits: its own colours
// when they fit, otherwise (and for an empty image) a fixed palette (black and white; the 16 standard
// colours; a 6x6x6 colour cube with 40 greys).
QList<QRgb> ChoosePalette(const QImage &image, int bitCount);
// The index of the palette colour nearest to rgb (exact matches first).
int NearestPaletteIndex(const QList<QRgb> &palette, QRgb rgb);
