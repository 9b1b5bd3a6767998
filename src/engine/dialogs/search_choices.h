// What the find dialog asks for, and the text of the last confirmed search,
// which the next find dialog offers again.
#pragma once

#include <QString>

struct TqlxSearchChoices {
  QString Text;
  // Only when the dialog shows its replace field.
  QString ReplaceWith;
  bool FromBeginning = false;
  bool CaseSensitive = false;
};

const QString &LastSearchText();
void SetLastSearchText(const QString &text);
