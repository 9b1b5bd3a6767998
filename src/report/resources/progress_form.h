// TqlxProgress: the progress window that long work (building, printing,
// exporting) shows, with a message, an optional bar and an optional Cancel
// button; the window itself comes from the UI services.
#pragma once

#include <QString>
#include <memory>

class IProgressView;

// Created by its user, started with Start, advanced with Step or SetPosition
// and freed by its user. While it exists the window that was active at its
// creation is disabled (until Cancel hides it); the caller polls Terminated to
// stop its work. Every position change lets pending events run, so Cancel
// stays responsive during long work on the user-interface thread.
class TqlxProgress {
public:
  // The Cancel caption from the string store, a bar from 0 to 100 at 0.
  TqlxProgress();
  ~TqlxProgress();
  TqlxProgress(const TqlxProgress &) = delete;
  TqlxProgress &operator=(const TqlxProgress &) = delete;

  // Clears Terminated, shows or hides the Cancel button and the bar, sets the
  // bar to 0..maximum at 0 (a negative maximum counts as 0) and the message,
  // shows the window and lets pending events run.
  void Start(int maximum, const QString &message, bool showCancel, bool showBar);
  // Advances the position by one while it lies within the bar's range and
  // below its maximum.
  void Step();
  void Reset() { SetPosition(0); }

  int Position() const { return position_; }
  // The bar shows the value limited to its range; the window comes to the
  // front and pending events run.
  void SetPosition(int value);
  const QString &Message() const { return message_; }
  void SetMessage(const QString &text);
  bool ShowBar() const { return showBar_; }
  // The message moves into the bar's place while the bar is hidden.
  void SetShowBar(bool value);
  bool Terminated() const { return terminated_; }
  // True also hides the window, which enables the disabled window again.
  void SetTerminated(bool value);
  int BarMaximum() const { return barMaximum_; }

private:
  std::unique_ptr<IProgressView> view_;
  int position_ = 0;
  int barMaximum_ = 100;
  QString message_;
  bool terminated_ = false;
  bool showBar_ = true;
};
