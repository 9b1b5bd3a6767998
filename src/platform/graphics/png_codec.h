// PNG reading and writing. Before any byte reaches the decoder (Qt's PNG
// reader) the file is walked chunk by chunk: the signature, every chunk's
// length against the bytes that are really there, its type and CRC, the
// header's size, bit depth and colour type, and the final IEND. A malformed
// file raises EInvalidGraphic "PNG image is not valid: <why>"; images beyond
// MaxBitmapPixels are refused before they are decoded.
#pragma once

#include "platform/rtl/streams.h"

#include <QImage>

struct TPngInfo {
  int width = 0;
  int height = 0;
  int bitDepth = 0;
  int colorType = 0; // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
  bool interlaced = false;
};

inline constexpr char PngSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};

// Reads one PNG file from the stream's position, checking it as above, and
// returns its bytes (signature to IEND). Afterwards the stream stands behind
// IEND; on error it is back at the start.
AnsiString ReadPngFile(TStream &stream, TPngInfo *info = nullptr);

// Checks and decodes one PNG file held in memory: Format_ARGB32 when the file
// has transparency (an alpha channel or a tRNS chunk), Format_RGB32 otherwise.
QImage DecodePng(const AnsiString &bytes);

// Writes image as a PNG file (with its alpha channel when it has one).
AnsiString EncodePng(const QImage &image);
