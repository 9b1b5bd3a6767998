/*
 * Loads a memo's highlight into plain fields and writes them back in Store. Whether the background
 * is transparent is held apart from its colour, in other_, so choosing "Other" keeps the current
 * colour until another is picked.
 */
#include "designer/dialogs/highlight_editor_model.h"

#include "report/objects/memo_view.h"

TqlxHighlightEditorModel::TqlxHighlightEditorModel(const TqlxCustomMemoView &memo) {
  const TqlxHighlight &highlight = *memo.Highlight();
  Condition = highlight.Condition();
  const TFontStyles style = highlight.Font()->Style();
  Bold = style.Contains(fsBold);
  Italic = style.Contains(fsItalic);
  Underline = style.Contains(fsUnderline);
  FontColor = highlight.Font()->Color();
  Background = highlight.Color();
  other_ = Background != clTransparent;
}

void TqlxHighlightEditorModel::ChooseTransparent() {
  other_ = false;
  Background = clTransparent;
}

void TqlxHighlightEditorModel::Store(TqlxCustomMemoView &memo) const {
  TqlxHighlight &highlight = *memo.Highlight();
  highlight.SetCondition(Condition);
  TFont font;
  // Name and size come from the memo's font, but the style is built from an empty set, so a bold
  // memo font gives a bold highlight only when Bold is checked.
  font.Assign(memo.Font());
  TFontStyles style;
  if (Bold)
    style.Include(fsBold);
  if (Italic)
    style.Include(fsItalic);
  if (Underline)
    style.Include(fsUnderline);
  font.SetStyle(style);
  font.SetColor(FontColor);
  highlight.SetFont(&font);
  highlight.SetColor(other_ ? Background : clTransparent);
}
