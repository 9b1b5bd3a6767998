// The platform's numbered paper sizes and how the spooler's media and trays map
// onto paper and bin numbers.
//
// The spooler names media by their PWG self-describing names
// ("iso_a4_210x297mm") and gives their sizes; a medium takes the number of the
// standard paper of the same size (within a millimetre each way, the closest
// first, then the first in table order), and a medium with no standard size
// takes one of the device's own numbers, above DMPAPER_USER. Trays are named by
// keywords ("auto", "manual", "tray-1"); well-known keywords take the platform's
// bin numbers, the rest numbers from DMBIN_USER on.
#pragma once

#include <QString>
#include <span>
#include <vector>

struct TStandardPaper {
  int number;
  int width;  // tenths of a millimetre, portrait
  int height;
};

// The 66 standard papers in number order (numbers 1 to 68; 48 and 49 do not exist).
std::span<const TStandardPaper> StandardPapers();
// The standard paper with that number; nullptr when there is none.
const TStandardPaper *FindStandardPaper(int number);

// The name without a variant suffix ("iso_a4_210x297mm_borderless" is
// "iso_a4_210x297mm"): the medium's size, however its margins are.
QString BaseMediaName(const QString &pwgName);

// The standard paper number of a medium of width x length hundredths of a
// millimetre; 0 when no standard paper has that size.
int StandardPaperNumber(const QString &pwgName, int width, int length);

// Numbers for the media of one device, in their order: standard numbers where
// the size is standard, else the device's own numbers DMPAPER_USER + 1, + 2, ...
// A medium whose name (without a "_borderless" suffix) or number an earlier
// medium took already gets 0 (left out).
struct TMediaSize {
  QString pwgName;
  int width;  // hundredths of a millimetre
  int length;
};
std::vector<int> NumberMedia(const std::vector<TMediaSize> &media);

// Bin numbers for the trays of one device, in their order: DMBIN_AUTO for
// "auto", the platform's bins for "top"/"main", "bottom", "middle", "manual",
// "envelope", "tractor" and "large-capacity", else DMBIN_USER, + 1, ...; a
// keyword whose number an earlier tray took gets the next device number.
std::vector<int> NumberTrays(const std::vector<QString> &keywords);
