// TColor (0x00BBGGRR with system colours and the special values), the colour-name
// table, and the conversions to RGB, QColor, names, hexadecimal text and HTML.
//
// A colour whose high bit is set is a system colour: its low byte is the index
// into the system palette (a fixed light theme here). clNone (0x1FFFFFFF, also
// spelled clTransparent: "no colour") and clDefault (0x20000000) are markers that
// ColorToRGB leaves as they are.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <vector>

using TColor = int;

inline constexpr TColor clSystemColor = TColor(0xFF000000u);

inline constexpr TColor clScrollBar = clSystemColor | 0;
inline constexpr TColor clBackground = clSystemColor | 1;
inline constexpr TColor clActiveCaption = clSystemColor | 2;
inline constexpr TColor clInactiveCaption = clSystemColor | 3;
inline constexpr TColor clMenu = clSystemColor | 4;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowFrame = clSystemColor | 6;
inline constexpr TColor clMenuText = clSystemColor | 7;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clCaptionText = clSystemColor | 9;
inline constexpr TColor clActiveBorder = clSystemColor | 10;
inline constexpr TColor clInactiveBorder = clSystemColor | 11;
inline constexpr TColor clAppWorkSpace = clSystemColor | 12;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clInactiveCaptionText = clSystemColor | 19;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor cl3DDkShadow = clSystemColor | 21;
inline constexpr TColor cl3DLight = clSystemColor | 22;
inline constexpr TColor clZozoText = clSystemColor | 23;
inline constexpr TColor clZozoBk = clSystemColor | 24;
inline constexpr TColor clHotLight = clSystemColor | 26;
inline constexpr TColor clGradientActiveCaption = clSystemColor | 27;
inline constexpr TColor clGradientInactiveCaption = clSystemColor | 28;
inline constexpr TColor clMenuHighlight = clSystemColor | 29;
inline constexpr TColor clMenuBar = clSystemColor | 30;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clTransparent = clNone;
inline constexpr TColor clDefault = 0x20000000;

// The value GetPixel-like queries answer where there is no pixel to read.
inline constexpr TColor CLR_INVALID = TColor(0xFFFFFFFFu);

// One entry of the colour-name table.
struct TColorName {
  TColor value;
  const char *name;
};

// The platform's colour table in its order: the 20 fixed colours, then the
// system colours and the special values sorted by name (52 names).
const std::vector<TColorName> &ColorNames();

// A system colour becomes its RGB value from the system palette (an unknown
// index gives 0); every other value is returned as it is.
TColor ColorToRGB(TColor color);
// The colour resolved by ColorToRGB as an opaque QColor; clNone gives a fully
// transparent QColor (nothing is painted with it).
QColor ColorToQColor(TColor color);
// The platform colour of an RGB QColor (alpha ignored).
TColor QColorToColor(const QColor &color);
// The system palette entry of an index; 0 for an unknown index.
TColor SystemColorRGB(int index);

// The table name ("clRed") when the value has one, else "$" and 8 upper-case
// hexadecimal digits ("$00123456").
QString ColorToString(TColor color);
// A table name (case-insensitive) or an integer text (decimal, "$hex" or
// "0xhex"); EConvertError "'<text>' is not a valid integer value" otherwise.
TColor StringToColor(const QString &text);
// The table name of a value; false when it has none.
bool ColorToIdent(TColor color, QString &name);
// The value of a table name (case-insensitive); false for an unknown name.
bool IdentToColor(const QString &name, TColor &color);

// "#RRGGBB" with upper-case digits, system colours resolved first.
QString ColorToHtml(TColor color);
