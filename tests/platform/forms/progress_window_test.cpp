// The Qt progress window: layout and texts, Cancel by button, Escape and close,
// errors of the cancel handler, the disabled form, placement and dragging.
#include "platform/forms/ui_services.h"
#include "platform/forms_ui/progress_window.h"
#include "platform/forms_ui/qt_ui_services.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A missing child is reported with its name but null is still returned, because ASSERT_TRUE cannot
// be used in a function that returns a value.
template <class T> T *Child(QWidget &window, const char *name) {
  T *child = window.findChild<T *>(name);
  EXPECT_TRUE(child) << name;
  return child;
}

// A window that counts the Cancel presses it reports.
struct CountingWindow {
  // The handler keeps a pointer to this object, so the object must stay where it was built. It is
  // set in the constructor body, when cancels already has its starting value.
  explicit CountingWindow(QWidget *form = nullptr) : window(form) {
    window.SetOnCancel([this] { ++cancels; });
    window.SetCancelCaption("Cancel");
  }
  QPushButton *Cancel() { return Child<QPushButton>(window, "CancelB"); }
  TProgressWindow window;
  int cancels = 0;
};

} // namespace

TEST(ProgressWindow, LayoutMirroredForRightToLeft) {
  for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    // The application's direction is changed only around the construction, so other windows in
    // this process stay left to right. The mirrored positions must survive the switch back.
    QApplication::setLayoutDirection(direction);
    TProgressWindow window(nullptr);
    QApplication::setLayoutDirection(Qt::LeftToRight);
    const bool rtl = direction == Qt::RightToLeft;
    // Mirrors a span inside the 271 pixel wide window: the label at 16 with width 237 moves to 271
    // - 16 - 237 = 18, the button at 100 with width 75 to 96.
    auto x = [rtl](int left, int width) { return rtl ? 271 - left - width : left; };

    EXPECT_EQ(window.objectName(), "qlxProgress");
    EXPECT_EQ(window.size(), QSize(271, 101));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(Child<QWidget>(window, "Panel1")->geometry(), QRect(0, 0, 271, 101));
    EXPECT_EQ(Child<QLabel>(window, "LMessage")->geometry(), QRect(x(16, 237), 11, 237, 20));
    EXPECT_EQ(Child<QProgressBar>(window, "Bar")->geometry(), QRect(x(16, 237), 37, 237, 17));
    auto *cancel = Child<QPushButton>(window, "CancelB");
    EXPECT_EQ(cancel->geometry(), QRect(x(100, 75), 64, 75, 25));
    EXPECT_EQ(cancel->font().family(), "Tahoma");
    EXPECT_EQ(cancel->font().pixelSize(), 11);
  }
}

// The window names its fonts through the stand-in faces: the texts are drawn
// in Tahoma whether or not another window has made the stand-ins known first.
TEST(ProgressWindow, TextsAreDrawnInTheStandInFace) {
  TProgressWindow window(nullptr);
  for (QWidget *widget : {static_cast<QWidget *>(&window), Child<QWidget>(window, "LMessage"),
                          Child<QWidget>(window, "CancelB")}) {
    EXPECT_EQ(widget->font().family().toStdString(), "Tahoma") << widget->objectName().toStdString();
    EXPECT_EQ(QFontInfo(widget->font()).family().toStdString(), "Tahoma") << widget->objectName().toStdString();
    EXPECT_EQ(widget->font().pixelSize(), 11);
  }
}

TEST(ProgressWindow, TextsBarAndMessagePlacementAppearInTheWidgets) {
  TProgressWindow window(nullptr);
  window.SetCancelCaption("Abbrechen");
  window.SetMessage("Exporting page 3");
  // The maximum comes before the position because QProgressBar ignores a value outside its current
  // range.
  window.SetBarMaximum(10);
  window.SetBarPosition(4);
  // A child of a hidden window reports isVisible() as false, so the visibility checks below need
  // the window shown.
  window.Show();
  auto *label = Child<QLabel>(window, "LMessage");
  auto *bar = Child<QProgressBar>(window, "Bar");
  EXPECT_EQ(label->text(), "Exporting page 3");
  EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(Child<QPushButton>(window, "CancelB")->text(), "Abbrechen");
  EXPECT_EQ(bar->maximum(), 10);
  EXPECT_EQ(bar->value(), 4);

  for (bool barShown : {false, true}) {
    window.SetBarVisible(barShown);
    EXPECT_EQ(bar->isVisible(), barShown);
    // The message moves down to 35 when there is no bar under it and back up to 15 when the bar
    // returns.
    EXPECT_EQ(label->y(), barShown ? 15 : 35);
  }
  window.SetCancelVisible(false);
  EXPECT_FALSE(Child<QPushButton>(window, "CancelB")->isVisible());
  window.Hide();
  EXPECT_FALSE(window.isVisible());
}

TEST(ProgressWindow, ButtonEscapeAndCloseReachTheCancelHandler) {
  CountingWindow w;
  w.window.Show();
  QTest::mouseClick(w.Cancel(), Qt::LeftButton);
  EXPECT_EQ(w.cancels, 1);
  QTest::keyClick(&w.window, Qt::Key_Escape);
  EXPECT_EQ(w.cancels, 2);
  EXPECT_FALSE(w.window.close()) << "a close request is a Cancel, the handler decides";
  EXPECT_EQ(w.cancels, 3);

  // Hiding the button turns off the other two ways to cancel as well: Escape and close are then
  // swallowed, the count stays at 3 and the window stays open.
  w.window.SetCancelVisible(false);
  QTest::keyClick(&w.window, Qt::Key_Escape);
  EXPECT_FALSE(w.window.close());
  EXPECT_EQ(w.cancels, 3) << "no Cancel while the button is hidden";
  EXPECT_TRUE(w.window.isVisible());
}

TEST(ProgressWindow, AClickQueuedDuringTheWorkArrivesThroughTheEventPump) {
  CountingWindow w;
  w.window.Show();
  const QPoint centre = w.Cancel()->rect().center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // postEvent takes ownership of the heap-allocated event and only queues it, as happens to a
    // click made while the program is busy. Nothing reaches the button until the queue is
    // processed, hence the count of 0 below.
    QApplication::postEvent(w.Cancel(), new QMouseEvent(type, centre, w.Cancel()->mapToGlobal(centre), Qt::LeftButton,
                                                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                        Qt::NoModifier));
  }
  EXPECT_EQ(w.cancels, 0);
  TQtUIServices services;
  // Delivers the queued press and release, which together make one click.
  services.ProcessMessages();
  EXPECT_EQ(w.cancels, 1);
}

TEST(ProgressWindow, AnErrorOfTheCancelHandlerIsShownNotThrown) {
  // Records the message box instead of showing it, which would block the test.
  TScopedHeadlessUI ui;
  TProgressWindow window(nullptr);
  // The handler runs inside Qt's event delivery, through which exceptions must not pass, so the
  // window has to catch the error and report it.
  window.SetOnCancel([] { throw std::runtime_error("cannot stop now"); });
  window.Show();
  QTest::mouseClick(window.findChild<QPushButton *>("CancelB"), Qt::LeftButton);
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, "cannot stop now");
  EXPECT_EQ(ui->messages[0].flags, unsigned(MB_OK | MB_ICONERROR));
}

TEST(ProgressWindow, TheFormIsDisabledUntilHideOrDestruction) {
  QWidget form;
  {
    TProgressWindow window(&form);
    // The form is disabled by the constructor already, before the window is shown.
    EXPECT_FALSE(form.isEnabled());
    window.Show();
    EXPECT_FALSE(form.isEnabled());
    window.Hide();
    EXPECT_TRUE(form.isEnabled());
    // Disables the form again after Hide has released it. The destructor, which runs at the end of
    // this block, must not enable it a second time.
    form.setEnabled(false);
  }
  EXPECT_FALSE(form.isEnabled()) << "hiding released the form once; later changes are not ours";

  // Here the window is destroyed without Show or Hide, so the destructor alone has to release the
  // form.
  form.setEnabled(true);
  { TProgressWindow window(&form); }
  EXPECT_TRUE(form.isEnabled());

  form.setEnabled(false);
  { TProgressWindow window(&form); }
  EXPECT_FALSE(form.isEnabled()) << "a form disabled by someone else stays disabled";

  // The form dies before the window. The window is a local variable, so the form must not delete
  // it as a child, and Show and Hide must cope with the form being gone.
  auto gone = std::make_unique<QWidget>();
  TProgressWindow window(gone.get());
  gone.reset();
  window.Show();
  window.Hide();
}

TEST(ProgressWindow, QtServicesDisableTheActiveWindow) {
  QWidget main;
  main.show();
  main.activateWindow();
  if (!QTest::qWaitForWindowActive(&main))
    GTEST_SKIP() << "the platform does not activate windows";
  TQtUIServices services;
  // No form is passed in: the services pick the active window themselves, which is why the test
  // needs a platform that activates windows.
  auto view = services.CreateProgressView();
  EXPECT_FALSE(main.isEnabled());
  view.reset();
  EXPECT_TRUE(main.isEnabled());
}

TEST(ProgressWindow, ShowMovesTheWindowFullyOntoTheFormsScreen) {
  QWidget form;
  TProgressWindow window(&form);
  const QRect area = form.screen()->geometry();
  // Puts the window 220 pixels past the right edge and 40 above the top, so both coordinates have
  // to be corrected.
  window.move(area.right() - 50, area.top() - 40);
  window.Show();
  // QRect::right() is the last column inside the area, so the first column outside is right() + 1,
  // and the window's left edge belongs 271 pixels before that.
  EXPECT_EQ(window.pos(), QPoint(area.right() + 1 - 271, area.top()));

  TProgressWindow free(nullptr);
  free.move(area.left() - 30, area.top() + 5);
  free.Show();
  EXPECT_EQ(free.pos(), QPoint(area.left() - 30, area.top() + 5)) << "no form: left where it is";
}

TEST(ProgressWindow, DraggedByAnyPointOutsideTheButton) {
  if (QGuiApplication::platformName() != "offscreen")
    GTEST_SKIP() << "the window manager moves windows on " << QGuiApplication::platformName().toStdString();
  TProgressWindow window(nullptr);
  window.move(100, 100);
  window.Show();
  // The global position is worked out from where the window is at the time of sending, so the same
  // local point means another screen point once the window has moved.
  auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, local, window.mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
  };
  send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  // The press was at screen point (105, 105) and this move is at (135, 125), so the window follows
  // by (30, 20) from (100, 100) to (130, 120).
  send(QEvent::MouseMove, {35, 25}, Qt::NoButton, Qt::LeftButton);
  // The window has moved by now, so this local point lies at (165, 145) on the screen. The release
  // must end the drag without moving the window there.
  send(QEvent::MouseButtonRelease, {35, 25}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(window.pos(), QPoint(130, 120));
  send(QEvent::MouseMove, {60, 60}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(window.pos(), QPoint(130, 120)) << "released: no longer dragged";
}

TEST(ProgressWindow, CancelIsClickableAboveAModalWindow) {
  // The preview and the designer's dialogs run modally; work they start shows
  // its progress above them, and the user must still be able to stop it.
  QWidget modal;
  // The modality has to be set before the window is shown to take effect.
  modal.setWindowModality(Qt::ApplicationModal);
  modal.show();
  CountingWindow w(&modal);
  w.window.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
  // The input goes to the native window and not to the widget, so it passes the point where Qt
  // drops events for windows blocked by a modal one.
  QWindow *handle = w.window.windowHandle();
  // An event sent to the window needs window coordinates, so the button's centre is mapped to
  // them.
  const QPoint button = w.Cancel()->mapTo(&w.window, w.Cancel()->rect().center());
  QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, button);
  EXPECT_EQ(w.cancels, 1);
  QTest::keyClick(handle, Qt::Key_Escape);
  EXPECT_EQ(w.cancels, 2);
}
