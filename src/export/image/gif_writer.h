// A GIF89a writer: a picture reduced to a 256-colour palette, coded with LZW.
#pragma once

#include <QByteArray>
#include <QString>

class QImage;
class TBitmap;
class TStream;

// The GIF89a file of image: its 8-bit palette form (the palette padded to 256
// entries), a graphic control and a comment extension, one image with LZW data.
QByteArray EncodeGIF(const QImage &image);
void WriteGIF(TStream &stream, TBitmap &bitmap);
// A new file in place of an existing one, written whole or not at all;
// raises EFCreateError or EWriteError naming the file.
void SaveBitmapAsGIF(const QString &fileName, TBitmap &bitmap);
