// User-interface services that answer every question with Cancel.
#include "shell/silent_ui_services.h"

#include "platform/forms/forms.h"

// previous_ must bind before this object is installed, or calls passed on would come back here;
// nested instances must end in reverse order.
TSilentUIServices::TSilentUIServices() : previous_(UIServices()) { SetUIServices(this); }

TSilentUIServices::~TSilentUIServices() { SetUIServices(&previous_); }

int TSilentUIServices::MessageBox(const QString &, const QString &, unsigned) {
  ++suppressed_;
  return IDCANCEL;
}

// The value argument stays untouched, so a caller's proposed text survives the refusal.
bool TSilentUIServices::InputQuery(const QString &, const QString &, QString &) {
  ++suppressed_;
  return false;
}

bool TSilentUIServices::PasswordQuery(const TPasswordRequest &, QString &) {
  ++suppressed_;
  return false;
}

// An empty path stands for a cancelled dialog.
QString TSilentUIServices::FileDialog(const TFileDialogRequest &) {
  ++suppressed_;
  return {};
}

int TSilentUIServices::ShowModal(TForm &) {
  ++suppressed_;
  return mrCancel;
}
