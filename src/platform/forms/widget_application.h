// Whether widgets can be made: controls and forms need a widget application
// (QApplication); without one Qt would abort the process.
#pragma once

#include <QString>

bool WidgetsAvailable();
// EInvalidOperation naming what needed the widgets when none can be made.
void RequireWidgetApplication(const QString &what);
