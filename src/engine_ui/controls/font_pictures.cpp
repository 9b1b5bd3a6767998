// The font type marks.
#include "engine_ui/controls/font_pictures.h"

#include <QPainter>

namespace {

constexpr int TrueTypeBit = 4;
constexpr int DeviceBit = 2;

// Images, not pixmaps, live in the statics: they may outlast the application.
QImage Blank() {
  QImage picture(14, 12, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  return picture;
}

// A T of the given colour, its bar at (x, y).
void DrawT(QPainter &painter, int x, int y, const QColor &color) {
  painter.fillRect(x, y, 7, 2, color);
  painter.fillRect(x + 2, y + 2, 3, 7, color);
}

} // namespace

QPixmap TrueTypeFontPicture() {
  static const QImage picture = [] {
    QImage result = Blank();
    QPainter painter(&result);
    DrawT(painter, 1, 1, QColor(0x80, 0x80, 0x80));
    DrawT(painter, 6, 3, QColor(0x00, 0x00, 0x00));
    return result;
  }();
  return QPixmap::fromImage(picture);
}

QPixmap DeviceFontPicture() {
  static const QImage picture = [] {
    QImage result = Blank();
    QPainter painter(&result);
    const QColor outline(0x40, 0x40, 0x40);
    painter.fillRect(4, 1, 6, 4, Qt::white); // the paper
    painter.setPen(outline);
    painter.drawRect(4, 1, 5, 3);
    painter.fillRect(1, 5, 12, 5, QColor(0xC0, 0xC0, 0xC0)); // the body
    painter.drawRect(1, 5, 11, 4);
    painter.fillRect(10, 6, 2, 1, QColor(0x00, 0x80, 0x00)); // the lamp
    painter.fillRect(4, 10, 6, 2, Qt::white);
    painter.drawRect(4, 10, 5, 1);
    return result;
  }();
  return QPixmap::fromImage(picture);
}

QPixmap FontTypePicture(int typeBits) {
  if (typeBits & TrueTypeBit)
    return TrueTypeFontPicture();
  if (typeBits & DeviceBit)
    return DeviceFontPicture();
  return {};
}
