// The progress window's state and how it drives the window of the UI services.
#include "report/resources/progress_form.h"

#include "platform/forms/ui_services.h"
#include "report/resources/resources.h"

#include <algorithm>

TqlxProgress::TqlxProgress() : view_(UIServices().CreateProgressView()) {
  view_->SetCancelCaption(qlxResources().ResourceText(2));
  view_->SetOnCancel([this] { SetTerminated(true); });
  view_->SetBarMaximum(barMaximum_);
  SetPosition(0);
}

TqlxProgress::~TqlxProgress() = default;

void TqlxProgress::Start(int maximum, const QString &message, bool showCancel, bool showBar) {
  SetTerminated(false);
  view_->SetCancelVisible(showCancel);
  SetShowBar(showBar);
  Reset();
  // A bar cannot end below its start; an empty job (no pages) shows an empty bar.
  barMaximum_ = std::max(0, maximum);
  view_->SetBarMaximum(barMaximum_);
  SetMessage(message);
  view_->Show();
  UIServices().ProcessMessages();
}

void TqlxProgress::Step() {
  if (position_ >= 0 && position_ < barMaximum_)
    SetPosition(position_ + 1);
}

void TqlxProgress::SetPosition(int value) {
  position_ = value;
  view_->SetBarPosition(std::clamp(value, 0, barMaximum_));
  view_->BringToFront();
  UIServices().ProcessMessages();
}

void TqlxProgress::SetMessage(const QString &text) {
  message_ = text;
  view_->SetMessage(text);
}

void TqlxProgress::SetShowBar(bool value) {
  showBar_ = value;
  view_->SetBarVisible(value);
}

void TqlxProgress::SetTerminated(bool value) {
  terminated_ = value;
  if (value)
    view_->Hide();
}
