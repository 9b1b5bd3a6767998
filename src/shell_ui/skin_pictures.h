// The skin pictures of the shell's shaped windows, drawn in code: the
// transparent parts of a picture lie outside the window's outline.
#pragma once

#include <QImage>
#include <QRegion>

// The main window's picture, 625 x 402: a body with a tab that carries the
// program's emblem and name, an ear for the close button at the top right,
// and a lighter panel for the table list and the grid.
QImage MainWindowSkin();
// The about window's picture, 319 x 186.
QImage AboutWindowSkin();
// The window outline of a skin picture: its opaque pixels.
QRegion SkinOutline(const QImage &skin);
