// Registration of the JPEG, PNG, metafile and icon formats.
#include "platform/graphics/picture_formats.h"

#include "platform/graphics/graphic.h"
#include "platform/graphics/graphic_data.h"
#include "platform/graphics/icon_image.h"
#include "platform/graphics/jpeg_image.h"
#include "platform/graphics/metafile.h"
#include "platform/graphics/png_codec.h"
#include "platform/graphics/png_image.h"

#include <cstring>

namespace qlx::graphics {

namespace {

// Describes four picture formats to the graphic format registry. Format builds each description
// from a class, a test on the leading bytes and a factory for empty graphics; the priorities 20,
// 30, 40 and 100 put the loosest test last. This reader does not check bounds, so the tests
// compare the size before they call it.
quint32 U32At(const QByteArray &head, int offset) {
  return LittleEndian32(reinterpret_cast<const uchar *>(head.constData()) + offset);
}

// T needs a default constructor and must derive from TGraphic, since create hands it out as one.
template <typename T>
TGraphicFormat Format(const char *className, const char *extension, const char *description, int priority,
                      int minimumSize, std::function<bool(const QByteArray &)> matches) {
  TGraphicFormat format;
  format.className = QString::fromLatin1(className);
  format.extension = QString::fromLatin1(extension);
  format.description = QString::fromLatin1(description);
  format.priority = priority;
  format.minimumSize = minimumSize;
  format.matches = std::move(matches);
  format.create = [] { return std::make_unique<T>(); };
  return format;
}

} // namespace

void RegisterPictureFormats() {
  RegisterGraphicFormat(Format<TJPEGImage>("TJPEGImage", "jpg", "JPEG Image File", 20, 2, [](const QByteArray &head) {
    // The casts matter where char is signed: the byte FF would otherwise compare as -1.
    return head.size() >= 2 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8;
  }));
  RegisterGraphicFormat(Format<TPNGObject>("TPNGObject", "png", "Portable Network Graphics", 30, 8,
                                           [](const QByteArray &head) {
                                             return head.size() >= 8 && std::memcmp(head.constData(), PngSignature, 8) == 0;
                                           }));
  RegisterGraphicFormat(Format<TMetafile>("TMetafile", "emf", "Enhanced Metafiles", 40, 22, [](const QByteArray &head) {
    if (head.size() >= 22 && U32At(head, 0) == 0x9AC6CDD7)
      return true;
    // The bytes 20 45 4D 46 at offset 40 read as this little-endian value.
    return head.size() >= 100 && U32At(head, 40) == 0x464D4520;
  }));
  RegisterGraphicFormat(Format<TIcon>("TIcon", "ico", "Icons", 100, 6, [](const QByteArray &head) {
    // Bytes 2 and 3 form a little-endian 16-bit number, so 00 00 01 00 passes.
    return head.size() >= 4 && head[3] == 0 && (head[2] == 0 || head[2] == 1);
  }));
}

void UnregisterPictureFormats() {
  // These names must match the class names registered above.
  for (const char *name : {"TJPEGImage", "TPNGObject", "TMetafile", "TIcon"})
    UnregisterGraphicFormat(QString::fromLatin1(name));
}

} // namespace qlx::graphics
