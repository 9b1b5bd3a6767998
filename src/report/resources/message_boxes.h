// The three standard message boxes of the report generator, captioned from the
// UI string store and shown through the UI services.
#pragma once

#include <QString>
#include <exception>

// Error icon, OK button, caption "mbError".
void ShowErrorBox(const QString &message);
// The same with the error's own text.
void ShowErrorBox(const std::exception &error);
// Question icon with the given MB_ buttons, caption "mbConfirm"; returns the
// pressed button (IDYES, IDNO, ...).
int AskConfirmation(const QString &message, unsigned buttons);
// Information icon, OK button, caption "mbZozo".
void ShowZozoBox(const QString &message);

