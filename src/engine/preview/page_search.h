// Text search over what the prepared pages draw. A page is drawn at zoom 1 on
// a recording surface that also keeps every text output with its bounds; a
// match is one text output containing the search text. The search text and
// the last match are shared by every preview of the process.
#pragma once

#include "platform/graphics/recording_surface.h"

#include <QString>
#include <functional>
#include <vector>

class TCanvas;

// A recording surface that also keeps each text output and its bounding box.
class TqlxTextRecordingSurface : public TRecordingSurface {
public:
  struct TText {
    QString text;
    TRect bounds;
  };
  const std::vector<TText> &Texts() const { return texts_; }
  void TextOut(const TTextOutput &text, const TDrawState &state) override;

private:
  std::vector<TText> texts_;
};

// What every preview shares: the text looked for and the last match.
struct TqlxSearchState {
  QString text;
  bool caseSensitive = false;
  bool found = false;
  // Index of the matched text output on the search page; -1 before the first.
  int lastMatch = -1;
  // The match's bounds in page pixels at zoom 1, and its page index: every workspace
  // of the preview (the thumbnail strip too) marks it there.
  TRect matchRect;
  int matchPage = -1;
  // The preview whose pages hold the match: another preview's page of that
  // number shows other text, and no mark.
  const void *matchOwner = nullptr;
};
TqlxSearchState &SharedSearchState();

// Draws page index at zoom 1 and offset (0, 0) on a canvas.
using TqlxPagePainter = std::function<void(int index, TCanvas &canvas)>;

// One workspace's walk through the pages: where the next search starts and the
// recorded page it keeps while further matches are looked for there.
class TqlxPageSearch {
public:
  // Starts a new search at page index startPage (0-based).
  void Start(const QString &text, bool caseSensitive, int startPage);
  // The next match from the current position on: true and the state's found
  // flag and match set, or false when the pages ran out (later calls find
  // nothing more until Start).
  bool FindNext(int pageCount, const TqlxPagePainter &paint);
  // The page of the last match or where the search goes on.
  int SearchPage() const { return searchPage_; }
  // Forgets the recorded page (the pages changed).
  void ForgetRecording() { recordedPage_ = -1; }

private:
  int searchPage_ = 0;
  int recordedPage_ = -1;
  std::vector<TqlxTextRecordingSurface::TText> texts_;
};
