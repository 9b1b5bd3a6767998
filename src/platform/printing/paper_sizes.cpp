// The standard paper table and the media and tray numbering of a device.
#include "platform/printing/paper_sizes.h"

#include "platform/printing/device_mode.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

// Translates the spooler's media and tray names into the platform's numbers and finds a paper's
// size by its number. A medium is matched by name first and then by size against this table, where
// row order decides between papers of equal size. The numbering functions work through a whole
// device list and remember what is taken only during that call, so the result depends on the order
// of the list.
constexpr TStandardPaper Papers[] = {
    {1, 2159, 2794},  {2, 2159, 2794},  {3, 2794, 4318},  {4, 4318, 2794},  {5, 2159, 3556},  {6, 1397, 2159},
    {7, 1842, 2667},  {8, 2970, 4200},  {9, 2100, 2970},  {10, 2100, 2970}, {11, 1480, 2100}, {12, 2500, 3540},
    {13, 1820, 2570}, {14, 2159, 3302}, {15, 2150, 2750}, {16, 2540, 3556}, {17, 2794, 4318}, {18, 2159, 2794},
    {19, 984, 2254},  {20, 1048, 2413}, {21, 1143, 2635}, {22, 1207, 2794}, {23, 1270, 2921}, {24, 4318, 5588},
    {25, 5588, 8636}, {26, 8636, 11176}, {27, 1100, 2200}, {28, 1620, 2290}, {29, 3240, 4580}, {30, 2290, 3240},
    {31, 1140, 1620}, {32, 1140, 2290}, {33, 2500, 3530}, {34, 1760, 2500}, {35, 1760, 1250}, {36, 1100, 2300},
    {37, 984, 1905},  {38, 920, 1651},  {39, 3778, 2794}, {40, 2159, 3048}, {41, 2159, 3302}, {42, 2500, 3530},
    {43, 1000, 1480}, {44, 2286, 2794}, {45, 2540, 2794}, {46, 3810, 2794}, {47, 2200, 2200}, {50, 2355, 3048},
    {51, 2355, 3810}, {52, 2969, 4572}, {53, 2354, 3223}, {54, 2101, 2794}, {55, 2100, 2970}, {56, 2355, 3048},
    {57, 2270, 3560}, {58, 3050, 4870}, {59, 2159, 3223}, {60, 2100, 3300}, {61, 1480, 2100}, {62, 1820, 2570},
    {63, 3220, 4450}, {64, 1740, 2350}, {65, 2010, 2760}, {66, 4200, 5940}, {67, 2970, 4200}, {68, 3220, 4450},
};

// Media whose size several standard papers share, and the paper they stand for.
struct TNamedPaper {
  const char *pwgName;
  int number;
};
// Papers 33 and 42 both measure 250 x 353 mm, and by size alone the earlier row, 33, would win.
constexpr TNamedPaper NamedPapers[] = {
    {"iso_b4_250x353mm", 42},
};

// Sizes count as the same within a millimetre each way (the spooler rounds
// inch sizes to hundredths of a millimetre, drivers to whole ones).
constexpr int SizeTolerance = 100; // hundredths of a millimetre

struct TTrayNumber {
  const char *keyword;
  int number;
};
constexpr TTrayNumber TrayNumbers[] = {
    {"auto", DMBIN_AUTO},         {"top", DMBIN_UPPER},         {"main", DMBIN_UPPER},
    {"bottom", DMBIN_LOWER},      {"middle", DMBIN_MIDDLE},     {"manual", DMBIN_MANUAL},
    {"envelope", DMBIN_ENVELOPE}, {"tractor", DMBIN_TRACTOR},   {"large-capacity", DMBIN_LARGECAPACITY},
};

} // namespace

QString BaseMediaName(const QString &pwgName) {
  QString name = pwgName;
  // The loop goes on after a match, so a name ending in ".fullbleed_borderless" loses both
  // suffixes.
  for (const char *suffix : {"_borderless", ".borderless", ".fullbleed"})
    if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
      name.chop(int(qstrlen(suffix)));
  return name;
}

std::span<const TStandardPaper> StandardPapers() { return Papers; }

const TStandardPaper *FindStandardPaper(int number) {
  for (const TStandardPaper &paper : Papers)
    if (paper.number == number)
      return &paper;
  return nullptr;
}

int StandardPaperNumber(const QString &pwgName, int width, int length) {
  QString base = BaseMediaName(pwgName);
  for (const TNamedPaper &named : NamedPapers)
    if (base.compare(QLatin1String(named.pwgName), Qt::CaseInsensitive) == 0)
      return named.number;
  int best = 0;
  int bestDistance = 0;
  for (const TStandardPaper &paper : Papers) {
    // The table holds tenths of a millimetre and the medium hundredths, hence the factor 10.
    int dw = std::abs(paper.width * 10 - width);
    int dh = std::abs(paper.height * 10 - length);
    if (dw > SizeTolerance || dh > SizeTolerance)
      continue;
    // Only a strictly smaller distance replaces the best, so ties stay with the earlier row: 21590
    // x 27940 fits papers 1, 2 and 18 exactly and gives 1.
    if (best == 0 || dw + dh < bestDistance) {
      best = paper.number;
      bestDistance = dw + dh;
    }
  }
  return best;
}

std::vector<int> NumberMedia(const std::vector<TMediaSize> &media) {
  std::vector<int> numbers;
  std::set<int> taken;
  std::set<QString> names;
  int nextOwn = DMPAPER_USER + 1;
  for (const TMediaSize &medium : media) {
    // Names are compared without suffix and case. The 0 keeps the result parallel to the input,
    // which callers index side by side: A4, borderless A4 and a 4 x 6 inch card give 9, 0, 257.
    if (!names.insert(BaseMediaName(medium.pwgName).toLower()).second) {
      numbers.push_back(0);
      continue;
    }
    int number = StandardPaperNumber(medium.pwgName, medium.width, medium.length);
    if (number == 0)
      number = nextOwn++;
    // Only standard numbers can collide here, when two differently named media match the same
    // paper; the device's own numbers start above the table's and keep rising.
    numbers.push_back(taken.insert(number).second ? number : 0);
  }
  return numbers;
}

// Unlike a medium, a tray is not left out when its number is taken: "top" and "main" both stand
// for DMBIN_UPPER, so listed together they give 1 and 256.
std::vector<int> NumberTrays(const std::vector<QString> &keywords) {
  std::vector<int> numbers;
  std::set<int> taken;
  int nextOwn = DMBIN_USER;
  for (const QString &keyword : keywords) {
    int number = 0;
    for (const TTrayNumber &known : TrayNumbers)
      if (keyword.compare(QLatin1String(known.keyword), Qt::CaseInsensitive) == 0)
        number = known.number;
    // The well-known bins all lie below DMBIN_USER, so a number from nextOwn cannot clash with one
    // of them.
    if (number == 0 || taken.count(number))
      number = nextOwn++;
    taken.insert(number);
    numbers.push_back(number);
  }
  return numbers;
}
