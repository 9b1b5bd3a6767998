// The password dialog's texts and its modal run through the UI services.
#include "report/resources/password_form.h"

#include "report/resources/resources.h"

TqlxPasswordForm::TqlxPasswordForm()
    : texts_{qlxResources().ResourceText(5000), qlxResources().ResourceText(5001), qlxResources().ResourceText(1),
             qlxResources().ResourceText(2)} {}

bool TqlxPasswordForm::ShowModal(QString &password) const { return UIServices().PasswordQuery(texts_, password); }
