// The colour table, the light-theme system palette and the colour conversions.
#include "platform/graphics/colors.h"

#include "platform/rtl/conversions.h"

#include <array>

namespace {

// RGB values (0x00BBGGRR) of the system colour indexes 0..30, a light theme.
constexpr std::array<TColor, 31> SystemPalette = {
    0xC8C8C8, // 0 scroll bar
    0x000000, // 1 background
    0xD1B499, // 2 active caption
    0xDBCDBF, // 3 inactive caption
    0xF0F0F0, // 4 menu
    0xFFFFFF, // 5 window
    0x646464, // 6 window frame
    0x000000, // 7 menu text
    0x000000, // 8 window text
    0x000000, // 9 caption text
    0xB4B4B4, // 10 active border
    0xFCF7F4, // 11 inactive border
    0xABABAB, // 12 application work space
    0xD77800, // 13 highlight
    0xFFFFFF, // 14 highlight text
    0xF0F0F0, // 15 button face
    0xA0A0A0, // 16 button shadow
    0x6D6D6D, // 17 gray text
    0x000000, // 18 button text
    0x000000, // 19 inactive caption text
    0xFFFFFF, // 20 button highlight
    0x696969, // 21 3D dark shadow
    0xE3E3E3, // 22 3D light
    0x000000, // 23 info text
    0xE1FFFF, // 24 info background
    0x000000, // 25 unused index
    0xCC6600, // 26 hot light
    0xEAD1B9, // 27 gradient active caption
    0xF2E4D7, // 28 gradient inactive caption
    0xFF9933, // 29 menu highlight
    0xF0F0F0, // 30 menu bar
};

} // namespace

const std::vector<TColorName> &ColorNames() {
  static const std::vector<TColorName> names = {
      {clBlack, "clBlack"},
      {clMaroon, "clMaroon"},
      {clGreen, "clGreen"},
      {clOlive, "clOlive"},
      {clNavy, "clNavy"},
      {clPurple, "clPurple"},
      {clTeal, "clTeal"},
      {clGray, "clGray"},
      {clSilver, "clSilver"},
      {clRed, "clRed"},
      {clLime, "clLime"},
      {clYellow, "clYellow"},
      {clBlue, "clBlue"},
      {clFuchsia, "clFuchsia"},
      {clAqua, "clAqua"},
      {clWhite, "clWhite"},
      {clMoneyGreen, "clMoneyGreen"},
      {clSkyBlue, "clSkyBlue"},
      {clCream, "clCream"},
      {clMedGray, "clMedGray"},
      {clActiveBorder, "clActiveBorder"},
      {clActiveCaption, "clActiveCaption"},
      {clAppWorkSpace, "clAppWorkSpace"},
      {clBackground, "clBackground"},
      {clBtnFace, "clBtnFace"},
      {clBtnHighlight, "clBtnHighlight"},
      {clBtnShadow, "clBtnShadow"},
      {clBtnText, "clBtnText"},
      {clCaptionText, "clCaptionText"},
      {clDefault, "clDefault"},
      {clGradientActiveCaption, "clGradientActiveCaption"},
      {clGradientInactiveCaption, "clGradientInactiveCaption"},
      {clGrayText, "clGrayText"},
      {clHighlight, "clHighlight"},
      {clHighlightText, "clHighlightText"},
      {clHotLight, "clHotLight"},
      {clInactiveBorder, "clInactiveBorder"},
      {clInactiveCaption, "clInactiveCaption"},
      {clInactiveCaptionText, "clInactiveCaptionText"},
      {clZozoBk, "clZozoBk"},
      {clZozoText, "clZozoText"},
      {clMenu, "clMenu"},
      {clMenuBar, "clMenuBar"},
      {clMenuHighlight, "clMenuHighlight"},
      {clMenuText, "clMenuText"},
      {clNone, "clNone"},
      {clScrollBar, "clScrollBar"},
      {cl3DDkShadow, "cl3DDkShadow"},
      {cl3DLight, "cl3DLight"},
      {clWindow, "clWindow"},
      {clWindowFrame, "clWindowFrame"},
      {clWindowText, "clWindowText"},
  };
  return names;
}

TColor SystemColorRGB(int index) {
  return index >= 0 && index < int(SystemPalette.size()) ? SystemPalette[std::size_t(index)] : 0;
}

TColor ColorToRGB(TColor color) { return color < 0 ? SystemColorRGB(color & 0xFF) : color; }

QColor ColorToQColor(TColor color) {
  if (color == clNone)
    return QColor(0, 0, 0, 0);
  TColor rgb = ColorToRGB(color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor QColorToColor(const QColor &color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

bool ColorToIdent(TColor color, QString &name) {
  for (const TColorName &entry : ColorNames())
    if (entry.value == color) {
      name = QString::fromLatin1(entry.name);
      return true;
    }
  return false;
}

bool IdentToColor(const QString &name, TColor &color) {
  for (const TColorName &entry : ColorNames())
    if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
      color = entry.value;
      return true;
    }
  return false;
}

QString ColorToString(TColor color) {
  QString name;
  if (ColorToIdent(color, name))
    return name;
  return "$" + IntToHex(color, 8);
}

TColor StringToColor(const QString &text) {
  TColor color = 0;
  if (IdentToColor(text, color))
    return color;
  return StrToInt(text);
}

QString ColorToHtml(TColor color) {
  TColor rgb = ColorToRGB(color);
  return QStringLiteral("#%1%2%3")
      .arg(rgb & 0xFF, 2, 16, QChar('0'))
      .arg((rgb >> 8) & 0xFF, 2, 16, QChar('0'))
      .arg((rgb >> 16) & 0xFF, 2, 16, QChar('0'))
      .toUpper();
}
