// What the picture editor shows of its picture: the status text, whether the
// picture is stretched into the image area, and the open dialog's filter.
#pragma once

#include <QSize>
#include <QString>

class TPicture;

// "Empty" (resource "piEmpty") for an empty picture, else "width x height".
QString PictureStatusText(const TPicture &picture);
// A picture larger than the area in either direction is stretched into it;
// a smaller one is shown at its size.
bool PictureIsStretched(QSize picture, QSize area);
// Pictures (*.bmp *.jpg *.png *.ico *.wmf *.emf), then all files.
QString PictureFileFilter();
