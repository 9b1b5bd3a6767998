// TqlxRuler: the ruler above or left of the page. It draws what LayoutRuler
// gives for its settings; every setter repaints. A guide is dragged out of it
// onto the page: a vertical one from the left ruler, a horizontal one from the
// top ruler.
#pragma once

#include "designer/rulers/ruler_layout.h"

#include <QWidget>

class TqlxRuler : public QWidget {
public:
  // A vertical ruler stands left of the page, a horizontal one above it.
  TqlxRuler(Qt::Orientation orientation, QWidget *parent);
  bool Vertical() const { return vertical_; }

  int Offset() const { return settings_.Offset; }
  void SetOffset(int value);
  double Scale() const { return settings_.Scale; }
  // Scales at or below the smallest one become the smallest.
  void SetScale(double value);
  int Start() const { return settings_.Start; }
  void SetStart(int value);
  TqlxRulerUnits Units() const { return settings_.Units; }
  void SetUnits(TqlxRulerUnits value);
  double Position() const { return settings_.Position; }
  void SetPosition(double value);
  int Size() const { return settings_.Size; }
  void SetSize(int value);

  // The divisions, labels and marker as drawn at the current size.
  TqlxRulerLayout Layout() const;

  // The ruler's thickness across.
  static constexpr int Thickness = 21;
  // The drag of a guide: this MIME type, its data "V" (vertical guide) or "H".
  static constexpr const char *GuideMimeType = "application/x-quillax-guide";

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;

private:
  template <typename T> void Change(T &field, T value);
  bool vertical_;
  TqlxRulerSettings settings_;
  QPoint pressAt_;
  bool pressed_ = false;
};
