// Icons cut from the preview button strip, with the mask colour left out.
#include "engine_ui/preview/preview_images.h"

#include "platform/graphics/image_list.h"
#include "report/resources/resources.h"

#include <QPixmap>

// Turns one picture of the button strip into an icon by copying it to 32-bit ARGB and zeroing the
// pixels that match the mask colour, which makes them transparent; an index outside the strip
// gives an empty icon.
QIcon PreviewButtonIcon(int index) {
  const TImageList &list = qlxResources().PreviewButtonsList();
  if (index < 0 || index >= list.Count())
    return {};
  QImage image = list.Image(index).convertToFormat(QImage::Format_ARGB32);
  const TColor mask = list.MaskColor(index);
  if (mask != clNone) {
    // Alpha is cut off on both sides, so pixels compare by colour alone.
    const QRgb maskRgb = ColorToQColor(mask).rgb() & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
      auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if ((line[x] & 0xFFFFFF) == maskRgb)
          line[x] = 0;
    }
  }
  return QIcon(QPixmap::fromImage(image));
}
