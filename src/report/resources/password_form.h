// TqlxPasswordForm: the dialog that asks for the password of an encrypted
// template, shown through the UI services.
#pragma once

#include <QString>

class TqlxPasswordForm {
public:
  // Takes the caption and the prompt from the resource store.
  TqlxPasswordForm();

  const QString &Caption() const { return caption_; }
  const QString &Prompt() const { return prompt_; }
  // Shows the dialog modally; true when the user pressed OK, with the typed
  // text in password (untouched otherwise).
  bool ShowModal(QString &password) const;

private:
  QString caption_;
  QString prompt_;
};
