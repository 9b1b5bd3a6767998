// Skin pictures of the main and about windows.
#include "shell_ui/skin_pictures.h"

#include <QBitmap>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Paints the two window pictures with QPainter and turns a picture's alpha channel into a window
// region. A picture starts fully transparent and receives body, emblem and title in that order,
// each layer over the one before. Whatever the body outline leaves uncovered stays transparent and
// so falls outside the region that SkinOutline returns. Coordinates are pixels of the picture.
const QColor kEdge(0x5F, 0xA8, 0xD3);
const QColor kTop(0x17, 0x41, 0x6E);
const QColor kBottom(0x0A, 0x1C, 0x31);

QPainterPath RoundedRect(const QRectF &rect, double radius) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

// Fills the outline with the dark blue body, a sheen across its upper part and a light edge.
void PaintBody(QPainter &painter, const QPainterPath &outline, double height) {
  QLinearGradient body(0, 0, 0, height);
  body.setColorAt(0, kTop);
  body.setColorAt(1, kBottom);
  painter.fillPath(outline, body);
  // The sheen runs diagonally and is gone at 45 percent of its way. For a height of 402 it goes
  // from (0, 0) towards (241.2, 402).
  QLinearGradient sheen(0, 0, height * 0.6, height);
  sheen.setColorAt(0, QColor(255, 255, 255, 48));
  sheen.setColorAt(0.45, QColor(255, 255, 255, 0));
  painter.fillPath(outline, sheen);
  // The pen is centred on the outline, so one of its 2 pixels falls outside. The outlines leave
  // that pixel free: in the main picture 1 + 623 = 624 of 625.
  painter.setPen(QPen(kEdge, 2));
  painter.drawPath(outline);
}

// The emblem: an orange ring with a tail, in box.
void PaintEmblem(QPainter &painter, const QRectF &box) {
  painter.save();
  QRadialGradient glow(box.center(), box.width() * 0.7);
  glow.setColorAt(0, QColor(0xFF, 0xC8, 0x64));
  glow.setColorAt(1, QColor(0xE0, 0x78, 0x14));
  painter.setPen(QPen(QBrush(glow), box.width() * 0.16, Qt::SolidLine, Qt::RoundCap));
  // Half the pen is 8 percent of the box width, so an inset of 12 percent keeps the stroke inside.
  // In a box of 42 the inset is 5.04 and half the pen 3.36.
  const QRectF ring = box.adjusted(box.width() * 0.12, box.height() * 0.12, -box.width() * 0.12, -box.height() * 0.12);
  painter.drawEllipse(ring);
  painter.drawLine(ring.center() + QPointF(ring.width() * 0.18, ring.height() * 0.18), box.bottomRight());
  painter.restore();
}

void PaintTitle(QPainter &painter, const QPointF &baseline, double pixelSize, const QString &text) {
  QFont font("DejaVu Sans", -1, QFont::Bold);
  font.setPixelSize(int(pixelSize));
  painter.setFont(font);
  painter.setPen(QColor(0, 0, 0, 110));
  // The shadow has to come first, or it would darken the white text.
  painter.drawText(baseline + QPointF(1.5, 1.5), text);
  painter.setPen(Qt::white);
  painter.drawText(baseline, text);
}

QImage NewPicture(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  // QImage leaves new pixels uninitialised; without the fill, leftover memory could show and end
  // up in the window outline.
  image.fill(Qt::transparent);
  return image;
}

} // namespace

QImage MainWindowSkin() {
  QImage image = NewPicture(625, 402);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The tab and the ear overlap the body, so the three are united into one contour. Drawn
  // separately, their edges would cross the inside of the window.
  const QPainterPath outline = RoundedRect(QRectF(1, 34, 623, 367), 28)
                                   .united(RoundedRect(QRectF(16, 1, 300, 72), 22))
                                   .united(RoundedRect(QRectF(560, 1, 64, 64), 32))
                                   .simplified();
  PaintBody(painter, outline, 402);
  PaintEmblem(painter, QRectF(34, 12, 42, 42));
  PaintTitle(painter, QPointF(88, 44), 24, "Quillax Designer");
  // The panel under the table list and the grid.
  painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
  painter.setBrush(QColor(255, 255, 255, 26));
  painter.drawRoundedRect(QRectF(14, 196, 597, 192), 14, 14);
  return image;
}

QImage AboutWindowSkin() {
  QImage image = NewPicture(319, 186);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintBody(painter, RoundedRect(QRectF(1, 1, 317, 184), 22), 186);
  PaintEmblem(painter, QRectF(20, 18, 52, 52));
  PaintTitle(painter, QPointF(84, 52), 20, "Quillax Designer");
  return image;
}

// A region knows no partial coverage, so an antialiased edge pixel is either wholly inside or
// wholly outside.
QRegion SkinOutline(const QImage &skin) {
  // Pixels at least half opaque belong to the window (threshold alpha dithering).
  return QRegion(QBitmap::fromImage(skin.createAlphaMask()));
}
