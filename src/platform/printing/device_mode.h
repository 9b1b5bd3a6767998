// The printer settings of one job or context (the platform's device mode): paper,
// orientation, copies, source bin and duplex, with the platform's numbers for them.
#pragma once

// Fields of a device mode that a change asks the device to take.
inline constexpr unsigned DM_ORIENTATION = 0x00000001;
inline constexpr unsigned DM_PAPERSIZE = 0x00000002;
inline constexpr unsigned DM_PAPERLENGTH = 0x00000004;
inline constexpr unsigned DM_PAPERWIDTH = 0x00000008;
inline constexpr unsigned DM_COPIES = 0x00000100;
inline constexpr unsigned DM_DEFAULTSOURCE = 0x00000200;
inline constexpr unsigned DM_DUPLEX = 0x00001000;

inline constexpr int DMORIENT_PORTRAIT = 1;
inline constexpr int DMORIENT_LANDSCAPE = 2;

inline constexpr int DMDUP_SIMPLEX = 1;
inline constexpr int DMDUP_VERTICAL = 2;   // both sides, turned on the long edge
inline constexpr int DMDUP_HORIZONTAL = 3; // both sides, turned on the short edge

// Paper numbers used by name in code; the full list is in paper_sizes.h.
inline constexpr int DMPAPER_LETTER = 1;
inline constexpr int DMPAPER_A4 = 9;
// A size given in millimetres instead of a number; numbers above it are the
// device's own papers.
inline constexpr int DMPAPER_USER = 256;

// Bin numbers: the automatic bin and the first number of a device's own bins.
inline constexpr int DMBIN_UPPER = 1;
inline constexpr int DMBIN_LOWER = 2;
inline constexpr int DMBIN_MIDDLE = 3;
inline constexpr int DMBIN_MANUAL = 4;
inline constexpr int DMBIN_ENVELOPE = 5;
inline constexpr int DMBIN_AUTO = 7;
inline constexpr int DMBIN_TRACTOR = 8;
inline constexpr int DMBIN_LARGECAPACITY = 11;
inline constexpr int DMBIN_USER = 256;

struct TDeviceMode {
  // Which of the values below the last change set (DM_ flags).
  unsigned fields = 0;
  int orientation = DMORIENT_PORTRAIT;
  int paperSize = DMPAPER_A4;
  // Tenths of a millimetre; with DM_PAPERLENGTH and DM_PAPERWIDTH set and both
  // above 0 they give the paper instead of paperSize.
  int paperLength = 0;
  int paperWidth = 0;
  int copies = 1;
  int defaultSource = DMBIN_AUTO;
  int duplex = DMDUP_SIMPLEX;

  bool Landscape() const { return orientation == DMORIENT_LANDSCAPE; }
  // True when the paper is given by its length and width.
  bool HasCustomSize() const {
    return (fields & DM_PAPERLENGTH) && (fields & DM_PAPERWIDTH) && paperLength > 0 && paperWidth > 0;
  }
  friend bool operator==(const TDeviceMode &, const TDeviceMode &) = default;
};
