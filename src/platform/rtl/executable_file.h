// The running program's file, with or without a Qt application made yet.
#pragma once

#include <QString>

// The program's absolute file name.
QString ExecutableFileName();
