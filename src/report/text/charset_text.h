// The text as a font of an 8-bit character set shows it: each character goes
// through the character set's code page, so characters the code page lacks
// become "?" as they do when such a font draws 8-bit text.
#pragma once

#include <QString>

// One character out for each UTF-16 unit in (a surrogate half becomes "?"), so
// per-character records stay aligned. A character set without a known code
// page leaves the text as it is.
QString ThroughFontCharset(const QString &text, int charset);
