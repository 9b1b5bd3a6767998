// The prepared-page attributes of a view and its frame: what differs from the
// reference object, as ` name="value"` pairs.
#include "report/objects/view.h"

#include "report/components/diff_attributes.h"
#include "report/components/model_floats.h"

#include <utility>

namespace {

// The attribute names of one frame side.
struct TSideNames {
  const char *color, *style, *width;
};

// A side's values: where the frame-wide value was written, the side follows
// its own stored rule; otherwise it is compared with the reference side.
void SideDiff(TqlxDiffAttributes &diff, const TSideNames &names, const TqlxFrameLine &line,
              const TqlxFrameLine &reference, bool colorWritten, bool styleWritten, bool widthWritten) {
  if (colorWritten ? line.IsColorStored() : line.Color() != reference.Color())
    diff.Int(names.color, line.Color());
  if (styleWritten ? line.IsStyleStored() : line.Style() != reference.Style())
    diff.Int(names.style, line.Style());
  if (widthWritten ? line.IsWidthStored() : FloatDiffers(line.Width(), reference.Width()))
    diff.Float(names.width, line.Width());
}

void FrameDiff(TqlxDiffAttributes &diff, const TqlxFrame &frame, const TqlxFrame &reference) {
  const bool color = frame.Color() != reference.Color();
  if (color)
    diff.Int("Frame.Color", frame.Color());
  if (frame.DropShadow() != reference.DropShadow())
    diff.Flag("Frame.DropShadow", frame.DropShadow());
  if (frame.ShadowColor() != reference.ShadowColor())
    diff.Int("Frame.ShadowColor", frame.ShadowColor());
  if (FloatDiffers(frame.ShadowWidth(), reference.ShadowWidth()))
    diff.Float("Frame.ShadowWidth", frame.ShadowWidth());
  const bool style = frame.Style() != reference.Style();
  if (style)
    diff.Int("Frame.Style", frame.Style());
  if (frame.Typ() != reference.Typ())
    diff.Int("Frame.Typ", frame.Typ().Mask());
  const bool width = FloatDiffers(frame.Width(), reference.Width());
  if (width)
    diff.Float("Frame.Width", frame.Width());
  static constexpr std::pair<TSideNames, TqlxFrameType> sides[] = {
      {{"Frame.LeftLine.Color", "Frame.LeftLine.Style", "Frame.LeftLine.Width"}, ftLeft},
      {{"Frame.TopLine.Color", "Frame.TopLine.Style", "Frame.TopLine.Width"}, ftTop},
      {{"Frame.RightLine.Color", "Frame.RightLine.Style", "Frame.RightLine.Width"}, ftRight},
      {{"Frame.BottomLine.Color", "Frame.BottomLine.Style", "Frame.BottomLine.Width"}, ftBottom}};
  for (const auto &[names, side] : sides)
    SideDiff(diff, names, *frame.Line(side), *reference.Line(side), color, style, width);
}

} // namespace

AnsiString TqlxView::WriteDiff(TqlxComponent *reference) {
  auto *other = DiffReferenceAs<TqlxView>(*this, reference);
  if (!other)
    return TqlxReportComponent::WriteDiff(reference);
  // Position, size, visibility, font and Tag: an object printed unchanged
  // writes nothing of its own.
  AnsiString text = WriteCommonDiff(reference);
  TqlxDiffAttributes diff;
  if (brushStyle_ != other->brushStyle_)
    diff.Int("BrushStyle", brushStyle_);
  if (align_ != other->align_)
    diff.Int("Align", align_);
  if (color_ != other->color_)
    diff.Int("Color", color_);
  FrameDiff(diff, frame_, other->frame_);
  if (cursor_ != other->cursor_)
    diff.Int("Cursor", cursor_);
  if (printable_ != other->printable_)
    diff.Flag("Printable", printable_);
  if (tagStr_ != other->tagStr_)
    diff.Text("TagStr", tagStr_);
  if (url_ != other->url_)
    diff.Text("URL", url_);
  text += diff.Result();
  return text;
}
