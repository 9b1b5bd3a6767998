/*
 * Stateless helpers that turn a picture and its size into what the editor displays, with captions
 * from the string store.
 */
#include "designer/dialogs/picture_status.h"

#include "platform/graphics/graphic.h"
#include "platform/graphics/picture.h"
#include "report/resources/resources.h"

QString PictureStatusText(const TPicture &picture) {
  if (!picture.Graphic() || picture.Graphic()->Empty())
    return qlxResources().Get("piEmpty");
  return QStringLiteral("%1 x %2").arg(picture.Width()).arg(picture.Height());
}

bool PictureIsStretched(QSize picture, QSize area) {
  // A picture of exactly the area's size is not stretched.
  return picture.width() > area.width() || picture.height() > area.height();
}

QString PictureFileFilter() {
  // "|" parts captions from patterns, and ";" parts the patterns of one entry.
  return qlxResources().Get("ftPictures") + " (*.bmp " + "*.jpg " + "*.png " + "*.ico *.wmf *.emf)|*.bmp;" +
         "*.jpg;" + "*.png;" + "*.ico;*.wmf;*.emf|" + qlxResources().Get("ftAllFiles") + "|*.*";
}
