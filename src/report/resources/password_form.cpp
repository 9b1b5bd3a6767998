// The password dialog's texts and its modal run through the UI services.
#include "report/resources/password_form.h"

#include "platform/forms/ui_services.h"
#include "report/resources/resources.h"

TqlxPasswordForm::TqlxPasswordForm()
    : caption_(qlxResources().ResourceText(5000)), prompt_(qlxResources().ResourceText(5001)) {}

bool TqlxPasswordForm::ShowModal(QString &password) const {
  return UIServices().PasswordQuery(caption_, prompt_, password);
}
