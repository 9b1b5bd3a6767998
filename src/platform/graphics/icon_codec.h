// Reading icon files (.ico): the directory and the embedded images, BMP
// (device-independent bitmaps with their AND masks) or PNG. Every offset and
// length is checked against the bytes that are really there; a malformed icon
// raises EInvalidGraphic "Icon image is not valid: <why>".
#pragma once

#include "platform/rtl/streams.h"

#include <QImage>
#include <vector>

struct TIconEntry {
  int width = 0;  // from the directory (0 there means 256)
  int height = 0;
  int bitCount = 0;
  quint32 offset = 0; // of the image in the file
  quint32 size = 0;
};

struct TIconFile {
  AnsiString bytes; // the whole file: directory and images
  std::vector<TIconEntry> entries;
};

// The size icons are shown at when a file offers several.
inline constexpr int PreferredIconSize = 32;

// Reads one icon file from the stream's position: the directory (resource
// type 0 or 1) and as many bytes as its images reach. Afterwards the stream
// stands behind the last image; on error it is back at the start.
TIconFile ReadIconFile(TStream &stream);

// The entry shown: the one whose area is nearest to PreferredIconSize
// squared, the one with more colours among equals.
int ChooseIconEntry(const std::vector<TIconEntry> &entries);

// Decodes entry index of file as Format_ARGB32 (transparency from the alpha
// channel of 32-bit images or from the AND mask).
QImage DecodeIconImage(const TIconFile &file, int index);
