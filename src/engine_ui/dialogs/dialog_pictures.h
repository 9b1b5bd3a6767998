// The small pictures of the print and page settings dialogs, drawn rather
// than loaded: the four print modes, collated and uncollated copies, and a
// sheet in portrait or landscape.
#pragma once

#include "report/data/report_options.h"

#include <QPixmap>

// 64 x 32: how the mode puts pages (white) on sheets (grey outline).
QPixmap PrintModePicture(TqlxPrintMode mode);
// Collated: two stacks of pages 1 to 3 (74 x 53); uncollated: the pages in
// pairs 1 1, 2 2, 3 3 (92 x 40).
QPixmap CopiesPicture(bool collate);
// A sheet with lines of text, 32 x 40 upright or 40 x 32 lying.
QPixmap OrientationPicture(bool landscape);
