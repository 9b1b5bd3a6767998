// The three standard message boxes of the report generator, captioned from the
// UI string store and shown through the UI services.
#pragma once

#include "platform/rtl/property_metadata.h"

#include <QString>

// Error icon, OK button, caption "mbError".
void ShowErrorBox(const QString &message);
// Question icon with the given MB_ buttons, caption "mbConfirm"; returns the
// pressed button (IDYES, IDNO, ...).
int AskConfirmation(const QString &message, unsigned buttons);
// Information icon, OK button, caption "mbZozo".
void ShowZozoBox(const QString &message);

// How an error of a load or an export is reported.
enum TqlxSilentMode { simMessageBoxes, simSilent, simReThrow };

const TEnumInfo &GetEnumInfo(TqlxSilentMode);

// The one place where load and export errors are shown (an error box),
// swallowed or raised again (as Exception with the message).
void HandleReportError(TqlxSilentMode mode, const QString &message);
