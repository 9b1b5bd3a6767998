// The about window with its scrolling credits.
#include "shell_ui/about_window.h"

#include "platform/graphics/font_substitution.h"
#include "shell_ui/image_button.h"
#include "shell_ui/skin_pictures.h"

#include <QEventLoop>
#include <QPainter>
#include <QTimer>

namespace {

// Builds a modal window with two animations, each driven by its own timer: a row of dots that runs
// from construction, and a credits strip that starts when the window is shown. Each tick only
// advances a counter and asks for a repaint, and painting works out every position from that
// counter.
const int kScrollDelayMs = 90;

const QStringList kCredits = {
    "Quillax Designer",
    "Report templates, sample data,",
    "preview and export",
    "Development team:",
    "the Quillax report team",
    "Design and programming",
    "Testing and documentation",
};

// A row of dots around which a light runs.
class TQXRunningLight : public QWidget {
public:
  explicit TQXRunningLight(QWidget *parent) : QWidget(parent), timer_(new QTimer(this)) {
    connect(timer_, &QTimer::timeout, this, [this] {
      phase_ = (phase_ + 1) % kDots;
      update();
    });
    timer_->start(150);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double step = double(width()) / kDots;
    for (int i = 0; i < kDots; ++i) {
      // Steps from the lit dot to this one, wrapping round the row. With phase_ 2, dot 2 gets
      // distance 0 and opacity 255, dot 3 gets 1 and 225, and dot 1 gets 7 and 45.
      const int distance = (i - phase_ + kDots) % kDots;
      painter.setBrush(QColor(0xFF, 0xB4, 0x46, 255 - distance * 30));
      painter.drawEllipse(QPointF(step * (i + 0.5), height() / 2.0), height() / 3.0, height() / 3.0);
    }
  }

private:
  // The opacity falls by 30 per dot, so more than nine dots would take it below zero.
  static constexpr int kDots = 8;
  QTimer *timer_;
  int phase_ = 0;
};

} // namespace

TfmAbout::TfmAbout(QWidget *owner) : TQXSkinnedWindow(AboutWindowSkin(), owner) {
  setObjectName("fmAbout");
  auto *close = new TQXImageButton(TQXGlyph::Close, 24, "Exit", this);
  close->setObjectName("imgClose");
  close->move(283, 10);
  // The local variable close hides the method of that name, hence this->close().
  connect(close, &QAbstractButton::clicked, this, [this] { this->close(); });
  (new TQXRunningLight(this))->setGeometry(86, 62, 150, 14);
  credits_ = new TQXCreditsStrip(kCredits, this);
  credits_->setGeometry(24, 124, 271, 22);
}

void TfmAbout::Exec() {
  setWindowModality(Qt::ApplicationModal);
  show();
  QEventLoop loop;
  // Closing hides the window, which ends this loop; until then it sleeps between events.
  while (isVisible())
    loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void TfmAbout::showEvent(QShowEvent *event) {
  TQXSkinnedWindow::showEvent(event);
  // Every show event starts the credits again from the first line.
  credits_->StartScrolling();
}

TQXCreditsStrip::TQXCreditsStrip(const QStringList &lines, QWidget *parent)
    : QWidget(parent), lines_(lines), timer_(new QTimer(this)) {
  setObjectName("Credits");
  QFont font(QtFontFamily("Tahoma"), 9);
  setFont(font);
  timer_->setInterval(kScrollDelayMs);
  connect(timer_, &QTimer::timeout, this, [this] { Step(); });
}

void TQXCreditsStrip::StartScrolling() {
  // The first line stands in the strip when the window shows.
  offset_ = height();
  update();
  timer_->start();
}

bool TQXCreditsStrip::Scrolling() const { return timer_->isActive(); }

void TQXCreditsStrip::Step() {
  // The text runs in from below and leaves at the top before it starts again.
  const int run = height() * (int(lines_.size()) + 1);
  // With seven lines in a strip 22 pixels high the run is 176. At offset 0 the first line lies
  // just below the strip, at 22; at 175 the last line has one pixel row left, and the next step
  // wraps to 0.
  offset_ = (offset_ + 1) % run;
  update();
}

void TQXCreditsStrip::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(rect(), 4, 4);
  painter.setPen(Qt::gray);
  const int lineHeight = height();
  for (int i = 0; i < lines_.size(); ++i) {
    // Line i fills the strip exactly when the offset is (i + 1) line heights. In between, two
    // neighbouring lines can show in part, and the widget clips them.
    const QRect line(0, lineHeight * (i + 1) - offset_, width(), lineHeight);
    if (line.intersects(rect()))
      painter.drawText(line, Qt::AlignCenter, lines_[i]);
  }
}
