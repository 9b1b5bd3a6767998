// TqlxPopupForm: the borderless window of drop-down lists. It closes (and is
// freed) when it loses activation and notes the moment, so that the click on
// the drop-down button that took the activation away does not open it again.
#pragma once

#include <QWidget>

class TqlxPopupForm : public QWidget {
public:
  explicit TqlxPopupForm(QWidget *parent = nullptr);

  // Milliseconds of a monotonic clock when the last popup closed; -1 before any.
  static qint64 LastCloseTick();
  // Whether a drop-down click at now (same clock) comes within 100 ms of that close.
  static bool IsCloseClick(qint64 now);
  static qint64 Now();

protected:
  void hideEvent(QHideEvent *event) override;
};
