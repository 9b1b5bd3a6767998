// The prepared-page attributes of a view and its frame: what differs from the
// reference object, as ` name="value"` pairs.
#include "report/view.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "report/model_floats.h"
#include "report/xml_escape.h"

namespace {

// Builds the attribute text of a view by comparing it with a reference view; equal values are left
// out, except that frame sides can follow a stored rule of their own. TqlxView::WriteDiff starts
// from the common attributes, then gathers the view's and the frame's pairs in one TDiffText. Each
// pair brings its own leading space, so the pieces join without separators. Add puts the value in
// unescaped, so free text has to go through Text.
class TDiffText {
public:
  void Add(const QString &key, const AnsiString &value) {
    text_ += ' ';
    text_ += WideToSystem(key);
    text_ += "=\"";
    text_ += value;
    text_ += '"';
  }
  void Int(const QString &key, Int64 value) { Add(key, WideToSystem(IntToStr(value))); }
  void Flag(const QString &key, bool value) { Add(key, value ? "1" : "0"); }
  void Float(const QString &key, double value) { Add(key, WideToSystem(FloatToStr(value))); }
  void Text(const QString &key, const QString &value) { Add(key, XMLEscape(WideToSystem(value))); }
  const AnsiString &Result() const { return text_; }

private:
  AnsiString text_;
};

// A side's values: where the frame-wide value was written, the side follows
// its own stored rule; otherwise it is compared with the reference side.
void SideDiff(TDiffText &diff, const QString &name, const TqlxFrameLine &line, const TqlxFrameLine &reference,
              bool colorWritten, bool styleWritten, bool widthWritten) {
  // Say Frame.Color was written because the frames differ: the left line's colour is then written
  // when IsColorStored() holds, even if it equals the reference's left line, and skipped when it
  // does not hold, even if the two differ. Colour, style and width are decided separately.
  if (colorWritten ? line.IsColorStored() : line.Color() != reference.Color())
    diff.Int(name + ".Color", line.Color());
  if (styleWritten ? line.IsStyleStored() : line.Style() != reference.Style())
    diff.Int(name + ".Style", line.Style());
  if (widthWritten ? line.IsWidthStored() : FloatDiffers(line.Width(), reference.Width()))
    diff.Float(name + ".Width", line.Width());
}

void FrameDiff(TDiffText &diff, const TqlxFrame &frame, const TqlxFrame &reference) {
  // Kept beyond its own pair: the sides at the end choose their rule by whether the frame-wide
  // colour was written, and likewise for style and width.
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
  const std::pair<const char *, TqlxFrameType> sides[] = {
      {"Frame.LeftLine", ftLeft}, {"Frame.TopLine", ftTop}, {"Frame.RightLine", ftRight}, {"Frame.BottomLine", ftBottom}};
  for (const auto &[name, side] : sides)
    SideDiff(diff, QString::fromLatin1(name), *frame.Line(side), *reference.Line(side), color, style, width);
}

} // namespace

AnsiString TqlxView::WriteDiff(TqlxComponent *reference) {
  // A null reference, or one that is no TqlxView, gives null here; there are then no view fields
  // to compare, so the base class does the whole job.
  auto *other = dynamic_cast<TqlxView *>(reference);
  if (!other)
    return TqlxReportComponent::WriteDiff(reference);
  // Position, size, visibility, font and Tag: an object printed unchanged
  // writes nothing of its own.
  AnsiString text = WriteCommonDiff(reference);
  TDiffText diff;
  if (brushStyle_ != other->brushStyle_)
    diff.Int("BrushStyle", brushStyle_);
  if (align_ != other->align_)
    diff.Int("Align", align_);
  if (color_ != other->color_)
    diff.Int("Color", color_);
  FrameDiff(diff, *frame_, *other->frame_);
  if (cursor_ != other->cursor_)
    diff.Int("Cursor", cursor_);
  if (printable_ != other->printable_)
    diff.Flag("Printable", printable_);
  if (tagStr_ != other->tagStr_)
    diff.Text("TagStr", tagStr_);
  if (url_ != other->url_)
    diff.Text("URL", url_);
  return text + diff.Result();
}
