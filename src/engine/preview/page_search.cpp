// Recording the texts of a page and walking the matches page by page.
#include "engine/preview/page_search.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/font_face.h"
#include "platform/rtl/string_utils.h"

#include <algorithm>
#include <memory>
#include <numeric>

// Finds text by painting a page onto a recording surface and testing each recorded output in
// drawing order. Start puts the wanted text into the process-wide state and sets the page; each
// FindNext then resumes after the last match and records a page again only when the page number
// changes. ForgetRecording must therefore follow a change of the pages, or old texts are searched.
void TqlxTextRecordingSurface::TextOut(const TTextOutput &text, const TDrawState &state) {
  TRecordingSurface::TextOut(text, state);
  const TFontFace &face = GetFontFace(state.font);
  // Explicit character advances, when given, decide the drawn width, not the font's own measure.
  const int width = text.dx.empty() ? face.TextWidth(text.text) : std::accumulate(text.dx.begin(), text.dx.end(), 0);
  TRect bounds = Bounds(text.x, text.y, width, face.Metrics().Height);
  if (text.options & ETO_CLIPPED) {
    bounds.Left = std::max(bounds.Left, text.rect.Left);
    bounds.Top = std::max(bounds.Top, text.rect.Top);
    bounds.Right = std::min(bounds.Right, text.rect.Right);
    bounds.Bottom = std::min(bounds.Bottom, text.rect.Bottom);
  }
  texts_.push_back({text.text, bounds});
}

TqlxSearchState &SharedSearchState() {
  static TqlxSearchState state;
  return state;
}

void TqlxPageSearch::Start(const QString &text, bool caseSensitive, int startPage) {
  TqlxSearchState &state = SharedSearchState();
  state.text = text;
  state.caseSensitive = caseSensitive;
  state.found = false;
  state.lastMatch = -1;
  searchPage_ = std::max(0, startPage);
}

bool TqlxPageSearch::FindNext(int pageCount, const TqlxPagePainter &paint) {
  TqlxSearchState &state = SharedSearchState();
  state.found = false;
  if (state.text.isEmpty())
    return false;
  const QString wanted = state.caseSensitive ? state.text : AnsiUpperCase(state.text);
  while (searchPage_ < pageCount) {
    if (recordedPage_ != searchPage_) {
      auto surface = std::make_unique<TqlxTextRecordingSurface>();
      // The canvas takes over the surface, so this pointer is used only while the canvas lives,
      // and the texts are copied out before it goes.
      TqlxTextRecordingSurface *recorder = surface.get();
      TCanvas canvas(std::move(surface));
      paint(searchPage_, canvas);
      texts_ = recorder->Texts();
      recordedPage_ = searchPage_;
    }
    for (int i = state.lastMatch + 1; i < int(texts_.size()); ++i) {
      const QString &text = texts_[std::size_t(i)].text;
      if ((state.caseSensitive ? text : AnsiUpperCase(text)).contains(wanted)) {
        state.found = true;
        state.lastMatch = i;
        state.matchRect = texts_[std::size_t(i)].bounds;
        state.matchPage = searchPage_;
        return true;
      }
    }
    // The next page is tested from its first output; the old index would skip texts there.
    state.lastMatch = -1;
    ++searchPage_;
  }
  return false;
}
