/*
 * Replaces the selected part of a text, clamping Start first because the longest allowed Length
 * depends on it.
 */
#include "designer/dialogs/text_insertion.h"

#include <algorithm>

void InsertAtSelection(TqlxTextSelection &edit, const QString &insert) {
  const int start = std::clamp(edit.Start, 0, int(edit.Text.size()));
  const int length = std::clamp(edit.Length, 0, int(edit.Text.size()) - start);
  edit.Text.replace(start, length, insert);
  edit.Start = start + int(insert.size());
  edit.Length = 0;
}
