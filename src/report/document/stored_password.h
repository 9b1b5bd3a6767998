// The form in which an unencrypted template keeps its password: scrambled so
// that it cannot be read at a glance, and plain ASCII so that every password
// survives the template's 8-bit attribute text in any system code page.
#pragma once

#include <QString>

// Printable ASCII up to 'y' moves up by a fixed amount; every other UTF-16
// unit becomes "$" and four upper-case hexadecimal digits.
QString ScramblePassword(const QString &password);

// The inverse. "$" and four hexadecimal digits is one UTF-16 unit; any other
// character moves down by the fixed amount, so that forms written before the
// escapes existed read as they always did ("$" stood for a control character
// there, which no one types into a password).
QString UnscramblePassword(const QString &stored);
