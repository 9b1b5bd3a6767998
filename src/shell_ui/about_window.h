// TfmAbout: the about window, shaped by its skin picture like the main window:
// a close picture at the top right, an animated picture and the credits, which
// scroll through a strip one line high from the moment the window shows.
#pragma once

#include "shell_ui/skinned_window.h"

class QTimer;
class TQXCreditsStrip;

class TfmAbout : public TQXSkinnedWindow {
public:
  explicit TfmAbout(QWidget *owner);
  // Shows the window modally until it is closed.
  void Exec();
  TQXCreditsStrip *Credits() const { return credits_; }

protected:
  void showEvent(QShowEvent *event) override;

private:
  TQXCreditsStrip *credits_;
};

// The credits: centred grey Tahoma lines on white that move up one pixel per
// step, every 90 ms while scrolling, and start again after the last line.
class TQXCreditsStrip : public QWidget {
public:
  TQXCreditsStrip(const QStringList &lines, QWidget *parent);
  void StartScrolling();
  bool Scrolling() const;
  // One step of the scroll (the timer's tick).
  void Step();
  int Offset() const { return offset_; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QStringList lines_;
  QTimer *timer_;
  int offset_ = 0;
};
