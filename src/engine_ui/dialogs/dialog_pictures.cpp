// Drawing the dialogs' pictures.
#include "engine_ui/dialogs/dialog_pictures.h"

#include <QPainter>

namespace {

const QColor Ink(64, 64, 64);
const QColor Sheet(255, 255, 255);
const QColor Fold(128, 128, 128);
const QColor Text(120, 140, 200);

QPixmap Transparent(int width, int height) {
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// A page with a few text lines, or with a number in its top right corner
// (the part that shows when pages lie fanned out, the later ones behind).
void DrawPage(QPainter &painter, const QRect &r, const QString &number = QString()) {
  painter.setPen(Ink);
  painter.setBrush(Sheet);
  painter.drawRect(r.adjusted(0, 0, -1, -1));
  if (!number.isEmpty()) {
    QFont font = painter.font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(r.right() - 9, r.top() + 2, 9, 11), Qt::AlignCenter, number);
    return;
  }
  painter.setPen(Text);
  for (int y = r.top() + 3; y < r.bottom() - 2; y += 3)
    painter.drawLine(r.left() + 3, y, r.right() - 3, y);
}

// A sheet of paper drawn as a dashed outline around what is printed on it.
void DrawSheet(QPainter &painter, const QRect &r) {
  painter.setPen(QPen(Fold, 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace

QPixmap PrintModePicture(TqlxPrintMode mode) {
  QPixmap pixmap = Transparent(64, 32);
  QPainter painter(&pixmap);
  switch (mode) {
  case pmDefault:
    DrawPage(painter, {8, 2, 20, 28});
    DrawPage(painter, {36, 2, 20, 28});
    break;
  case pmSplit:
    // One big page over four sheets.
    DrawPage(painter, {4, 2, 56, 28});
    DrawSheet(painter, {4, 2, 29, 15});
    DrawSheet(painter, {31, 2, 29, 15});
    DrawSheet(painter, {4, 15, 29, 15});
    DrawSheet(painter, {31, 15, 29, 15});
    break;
  case pmJoin:
    // Four small pages on one sheet.
    DrawSheet(painter, {18, 1, 28, 30});
    DrawPage(painter, {20, 3, 12, 13});
    DrawPage(painter, {32, 3, 12, 13});
    DrawPage(painter, {20, 16, 12, 13});
    DrawPage(painter, {32, 16, 12, 13});
    break;
  case pmScale:
    DrawPage(painter, {6, 10, 14, 18});
    painter.setPen(QPen(Ink, 2));
    painter.drawLine(24, 16, 34, 16);
    painter.drawLine(31, 13, 34, 16);
    painter.drawLine(31, 19, 34, 16);
    DrawPage(painter, {38, 2, 20, 28});
    break;
  }
  return pixmap;
}

QPixmap CopiesPicture(bool collate) {
  // Page n of a group lies behind page n - 1, moved right and up.
  auto fan = [](QPainter &painter, int left, int bottom, const std::initializer_list<int> &numbers) {
    const int count = int(numbers.size());
    for (int i = count - 1; i >= 0; --i)
      DrawPage(painter, {left + i * 8, bottom - 30 - i * 6, 20, 30}, QString::number(*(numbers.begin() + i)));
  };
  if (collate) {
    QPixmap pixmap = Transparent(74, 53);
    QPainter painter(&pixmap);
    fan(painter, 0, 53, {1, 2, 3});
    fan(painter, 38, 53, {1, 2, 3});
    return pixmap;
  }
  QPixmap pixmap = Transparent(92, 40);
  QPainter painter(&pixmap);
  for (int page = 1; page <= 3; ++page)
    fan(painter, (page - 1) * 32, 40, {page, page});
  return pixmap;
}

QPixmap OrientationPicture(bool landscape) {
  const QRect sheet = landscape ? QRect(0, 0, 40, 32) : QRect(0, 0, 32, 40);
  QPixmap pixmap = Transparent(sheet.width(), sheet.height());
  QPainter painter(&pixmap);
  DrawPage(painter, sheet.adjusted(1, 1, -1, -1));
  return pixmap;
}
