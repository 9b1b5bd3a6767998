// JPEG decoding and encoding over libjpeg. Decoding reads only the bytes it is
// given (a memory source) and turns every error of the library into
// EInvalidGraphic "JPEG image is not valid: <why>"; data that ends early or is
// cut inside a segment counts as an error, not as a grey-filled picture. Images
// beyond MaxBitmapPixels are refused before any pixel memory is taken.
#pragma once

#include "platform/rtl/types.h"

#include <QImage>

struct TJpegInfo {
  int width = 0;
  int height = 0;
  int components = 0; // 1 grey, 3 colour, 4 CMYK
  bool progressive = false;
};

// The frame header of a JPEG (no pixels are decoded).
TJpegInfo ReadJpegInfo(const char *data, Int64 size);

// Decodes a whole JPEG into a Format_RGB32 image; grayscale gives grey pixels
// whatever the file holds. CMYK files are converted to RGB.
QImage DecodeJpeg(const char *data, Int64 size, bool grayscale = false);

// The pixels in grey as JPEG computes it (0.299 R + 0.587 G + 0.114 B), as
// Format_RGB32.
QImage GrayscaleImage(const QImage &image);

// Encodes image as a baseline JFIF file with quality 1 to 100 (a grey one with
// grayscale); pixels with transparency are laid on white first. A positive
// dotsPerInch is stored as the file's resolution (at most 65,535, the field's
// limit), so that viewers and documents give the image its intended size;
// otherwise the file states only square pixels. EInvalidGraphic for an empty
// image, one beyond the format's 65,500 pixels per side, or a quality out of
// range.
AnsiString EncodeJpeg(const QImage &image, int quality, bool grayscale = false, int dotsPerInch = 0);
