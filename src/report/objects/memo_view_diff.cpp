// The prepared-page attributes of text objects: what differs from the template
// object, the text itself, and the paragraph flags of split pieces.
#include "report/components/diff_attributes.h"
#include "report/components/model_floats.h"
#include "report/objects/memo_view.h"

// Builds the attributes that set a text object apart from its template: the base class's first,
// then the settings here that differ from the reference, and the text itself without comparison.
// If the reference is not a text object, only the base attributes come back and the paragraph
// flags stay as they are. Otherwise the call also moves those flags on to the next piece, so it
// must run once for each piece.
AnsiString TqlxCustomMemoView::WriteDiff(TqlxComponent *reference) {
  AnsiString text = TqlxStretcheable::WriteDiff(reference);
  auto *other = DiffReferenceAs<TqlxCustomMemoView>(*this, reference);
  if (!other)
    return text;
  TqlxDiffAttributes diff;
  if (autoWidth_ != other->autoWidth_)
    diff.Flag("AutoWidth", autoWidth_);
  if (FloatDiffers(charSpacing_, other->charSpacing_))
    diff.Float("CharSpacing", charSpacing_);
  if (FloatDiffers(gapX_, other->gapX_))
    diff.Float("GapX", gapX_);
  if (FloatDiffers(gapY_, other->gapY_))
    diff.Float("GapY", gapY_);
  if (hAlign_ != other->hAlign_)
    diff.Int("HAlign", hAlign_);
  if (highlight_.Active() != other->highlight_.Active())
    diff.Flag("Highlight.Active", highlight_.Active());
  if (FloatDiffers(lineSpacing_, other->lineSpacing_))
    diff.Float("LineSpacing", lineSpacing_);
  if (useDefaultCharset_ != other->useDefaultCharset_)
    diff.Flag("UseDefaultCharset", useDefaultCharset_);

  diff.Utf8Text("u", memo_.StoredText());

  if (FloatDiffers(paragraphGap_, other->paragraphGap_))
    diff.Float("ParagraphGap", paragraphGap_);
  if (rotation_ != other->rotation_)
    diff.Int("Rotation", rotation_);
  if (rtlReading_ != other->rtlReading_)
    diff.Flag("RTLReading", rtlReading_);
  if (underlines_ != other->underlines_)
    diff.Flag("Underlines", underlines_);
  if (vAlign_ != other->vAlign_)
    diff.Int("VAlign", vAlign_);
  if (wordWrap_ != other->wordWrap_)
    diff.Flag("WordWrap", wordWrap_);
  // Break flags are written only when set, whatever the template holds.
  if (firstParaBreak_)
    diff.Add("FirstParaBreak", "1");
  if (lastParaBreak_)
    diff.Add("LastParaBreak", "1");
  // The next piece starts inside the paragraph this one left open.
  firstParaBreak_ = lastParaBreak_;
  // DrawPiece sets this again for the next piece. A paragraph over three pieces writes
  // LastParaBreak, then both flags, then FirstParaBreak.
  lastParaBreak_ = false;
  text += diff.Result();
  return text;
}
