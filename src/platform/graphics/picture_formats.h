// The picture formats besides the bitmap: JPEG, PNG, metafiles and icons,
// registered with the graphic format registry so that pictures recognise them
// by their first bytes, in this order of tests: JPEG (FF D8), PNG (its
// signature), placeable metafile (key 9AC6CDD7, at least 22 bytes), enhanced
// metafile (" EMF" at offset 40, at least 100 bytes), icon (a 16-bit 0 or 1 at
// offset 2, at least 6 bytes; the loosest test, so tried last).
#pragma once

namespace qlx::graphics {
void RegisterPictureFormats();
void UnregisterPictureFormats();
} // namespace qlx::graphics
