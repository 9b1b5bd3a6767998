// LibreOffice as an independent reader and writer of the formats the exports
// and importers handle.
#pragma once

#include "support/test_support.h"

#include <QString>
#include <QStringList>

namespace qlx::test {

// Converts every file to format ("csv:...", "doc:MS Word 97", "rtf") in one
// headless run with a profile of its own; each output lands in outDir under
// its input's base name. inFilter names the import filter where LibreOffice
// would guess wrong. A conversion depends only on LibreOffice's version, the
// options and the files' bytes, so its outputs are kept in the temporary
// folder under a key of all three and served to any later run with the same
// inputs: the sanitizer suite, and a rerun, do not start LibreOffice again for
// a file no code change altered. Failed runs are not kept.
ToolResult ConvertWithLibreOffice(const QStringList &files, const QString &format, const QString &outDir,
                                  const QString &inFilter = {}, int timeoutMs = 120000);

} // namespace qlx::test
