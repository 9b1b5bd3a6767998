// Registers the bitmap format for pictures; frees the font caches at shutdown.
#include "platform/graphics/startup.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/picture_formats.h"

namespace qlx::graphics {

void Startup() {
  TGraphicFormat bitmap;
  bitmap.className = QStringLiteral("TBitmap");
  bitmap.extension = QStringLiteral("bmp");
  bitmap.description = QStringLiteral("Bitmaps");
  bitmap.priority = 10;
  bitmap.minimumSize = 14;
  bitmap.matches = [](const QByteArray &head) { return head.startsWith("BM"); };
  bitmap.create = [] { return std::make_unique<TBitmap>(); };
  RegisterGraphicFormat(std::move(bitmap));
  RegisterPictureFormats();
}

void Shutdown() {
  UnregisterPictureFormats();
  UnregisterGraphicFormat(QStringLiteral("TBitmap"));
  ClearFontFaces();
  ClearFontMatches();
}

} // namespace qlx::graphics
