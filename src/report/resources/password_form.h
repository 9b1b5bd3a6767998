// TqlxPasswordForm: the dialog that asks for the password of an encrypted
// template, shown through the UI services.
#pragma once

#include "platform/forms/ui_services.h"

class TqlxPasswordForm {
public:
  // Takes the caption, the prompt and the button captions from the resource
  // store.
  TqlxPasswordForm();

  const QString &Caption() const { return texts_.caption; }
  const QString &Prompt() const { return texts_.prompt; }
  // Shows the dialog modally; true when the user pressed OK, with the typed
  // text in password (untouched otherwise).
  bool ShowModal(QString &password) const;

private:
  TPasswordRequest texts_;
};
