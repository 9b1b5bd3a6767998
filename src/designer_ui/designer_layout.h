// The designer window's layout in the settings store: its form state, the
// standard toolbar and the dock arrangement (the main window's state as
// hexadecimal text), restored onto the screens that exist.
#pragma once

#include <QRect>

class QMainWindow;
class TCustomIniFile;

namespace qlx::designer_ui {

void SaveWindowLayout(QMainWindow &window, TCustomIniFile &store);
// positionsOnly: the window's own form state only.
void RestoreWindowLayout(QMainWindow &window, TCustomIniFile &store, bool positionsOnly);
// rect moved and shrunk so that it lies on one of the screens' available areas
// (the first, when it touches none).
QRect ClampToScreens(const QRect &rect);

} // namespace qlx::designer_ui
