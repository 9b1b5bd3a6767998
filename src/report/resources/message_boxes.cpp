// Standard message boxes over IUIServices.
#include "report/resources/message_boxes.h"

#include "platform/forms/ui_services.h"
#include "report/resources/resources.h"

// Shows messages through the UI services and looks up each caption in the string store at the time
// of the call, so a language loaded later shows in the next box.
void ShowErrorBox(const QString &message) {
  UIServices().MessageBox(message, qlxResources().Get("mbError"), MB_OK | MB_ICONERROR);
}

// The error's bytes are taken as UTF-8.
void ShowErrorBox(const std::exception &error) { ShowErrorBox(QString::fromUtf8(error.what())); }

int AskConfirmation(const QString &message, unsigned buttons) {
  return UIServices().MessageBox(message, qlxResources().Get("mbConfirm"), buttons | MB_ICONQUESTION);
}

void ShowZozoBox(const QString &message) {
  UIServices().MessageBox(message, qlxResources().Get("mbZozo"), MB_OK | MB_ICONINFORMATION);
}
