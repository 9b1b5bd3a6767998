// The screen's table of extra cursors: an id, the cursor's picture and its hot
// spot. The picture is XPM text (what a cursor resource is to us), so the table
// needs no graphics library; the Qt side turns an entry into a QCursor.
#pragma once

// Cursors of the report model, also seen by scripts.
enum : int { crHand = 150, crZoom = 151, crFormat = 152 };

struct TScreenCursor {
  // XPM lines: the header "width height colours 1", the colours, the rows.
  // The data is static; the table keeps only the pointer.
  const char *const *xpm = nullptr;
  int hotX = 0;
  int hotY = 0;
};

// Sets (or replaces) the cursor with the id.
void SetScreenCursor(int id, const TScreenCursor &cursor);
// The cursor with the id; nullptr when none is set.
const TScreenCursor *ScreenCursor(int id);
