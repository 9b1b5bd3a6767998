// The executable's file name and folder, and new temporary files with the
// report generator's "qx" prefix. TempFolderPath comes from the platform.
#pragma once

#include "platform/rtl/temp_files.h"

#include <QString>

// The full file name of the running executable (no length limit).
QString AppFileName();
// The executable's folder with a trailing "/".
QString GetAppPath();
// A new, created, uniquely named file "qx..." in the system temporary folder;
// its full path. EFCreateError when none can be created.
QString GetTempFile();
// The same in folder, or in the system temporary folder when folder is empty
// or does not exist.
QString GetTempFileIn(const QString &folder);
