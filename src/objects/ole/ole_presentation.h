// The cached picture of an embedded object: the presentation stream of the
// compound file an OLE container saved ("\x02OlePres000"), a bitmap (a DIB)
// or a metafile, with the object's extent in HIMETRIC units.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace qlx::ole {

struct TOlePresentation {
  enum TKind { None, Bitmap, Metafile };
  TKind kind = None;
  QImage image;         // a bitmap presentation
  QByteArray metafile;  // a metafile presentation's bytes
  int width = 0;        // the extent, HIMETRIC (0.01 mm)
  int height = 0;
};

// The presentation of the container bytes: a compound file, at their start
// or after a short header of the container. None with error set when the
// bytes hold no compound file or it cannot be read; None without an error
// when it has no presentation the system can show.
TOlePresentation ReadPresentation(const QByteArray &containerBytes, QString &error);

} // namespace qlx::ole
