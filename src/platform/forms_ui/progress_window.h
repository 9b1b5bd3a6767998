// The progress window on Qt Widgets: a borderless window with a message, a bar
// and a Cancel button, driven by non-window code through IProgressView.
#pragma once

#include "platform/forms/ui_services.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

// Object names, for tests and style sheets: the window "qlxProgress", its
// panel "Panel1", the message "LMessage", the bar "Bar", the button "CancelB".
// The controls are mirrored in a right-to-left user interface. The window can
// be dragged by any point outside the button.
class TProgressWindow : public QWidget, public IProgressView {
public:
  // Disables formToDisable (when given and enabled) until the window is
  // hidden or destroyed; the window starts centred on the primary screen.
  explicit TProgressWindow(QWidget *formToDisable);
  ~TProgressWindow() override;

  void SetCancelCaption(const QString &caption) override;
  void SetCancelVisible(bool visible) override;
  void SetMessage(const QString &text) override;
  void SetBarVisible(bool visible) override;
  void SetBarMaximum(int maximum) override;
  void SetBarPosition(int position) override;
  void Show() override;
  void Hide() override;
  void BringToFront() override;
  void SetOnCancel(std::function<void()> handler) override;

protected:
  void keyPressEvent(QKeyEvent *event) override;
  // A close request from the window manager counts as Cancel when Cancel is
  // offered; otherwise the window stays, since the work cannot be stopped.
  void closeEvent(QCloseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  void Place(QWidget *widget, int x, int y, int width, int height);
  // Runs the cancel handler; an error it raises is shown, never passed on to
  // the event loop.
  void CancelClicked();
  void ReleaseForm();
  void MoveOntoScreenOf(const QWidget *form);

  QLabel *message_ = nullptr;
  QProgressBar *bar_ = nullptr;
  QPushButton *cancel_ = nullptr;
  bool mirrored_ = false;
  QPointer<QWidget> form_;
  bool formDisabled_ = false;
  std::function<void()> onCancel_;
  std::optional<QPoint> dragOffset_;
};
