// TQXImageButton: a round, borderless button that draws its own picture (one
// of the main window's glyphs) and lights up under the mouse; its hint is the
// tool tip.
#pragma once

#include <QAbstractButton>

enum class TQXGlyph { InsertTable, DeleteTable, DeleteAllTables, SaveTable, DesignNow, Close };

class TQXImageButton : public QAbstractButton {
public:
  TQXImageButton(TQXGlyph glyph, int size, const QString &hint, QWidget *parent);
  QSize sizeHint() const override { return {size_, size_}; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  // The badge's colour: the glyph's own, grey while disabled.
  QColor Badge() const;
  void PaintGlyph(QPainter &painter, const QRectF &box) const;

  TQXGlyph glyph_;
  int size_;
};
