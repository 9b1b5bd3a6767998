/*
 * Carries out one formatting command on the designer's selection. ApplyFormat reads the size or
 * width text before it touches an object, then hands each modifiable object to ApplyTag, whose
 * switch picks the change by tag. Each text object handled passes its look to the sample format,
 * and one ObjectModified closes the command. EditSelectionHighlight works apart from the tags: the
 * highlight is edited on the first object and copied to the others.
 */
#include "designer/toolbars/format_commands.h"

#include "designer/designer_controller.h"
#include "designer/toolbars/sample_format.h"
#include "report/dialogs/dialog_control.h"
#include "report/dialogs/dialog_page.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/frame.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/text/number_text.h"

#include <cmath>

namespace {

// The font dialog changes the font as the font buttons do: a text object keeps
// its style only while it looks like it, or reloading the template would bring
// the style's font back over the chosen one.
bool IsFontTag(int tag) { return (tag >= ftFontName && tag <= ftFontColor) || tag == ftFont; }
// The range from ftFrameTop to ftFrameWidth, 20 to 29, takes in ftFillColor as well, so a new fill
// colour also parts a text object from its style.
bool IsFrameTag(int tag) { return (tag >= ftFrameTop && tag <= ftFrameWidth) || tag == ftShadow; }

// The frame line tags go top, bottom, left, right.
constexpr TqlxFrameType FrameLineOfTag[] = {ftTop, ftBottom, ftLeft, ftRight};

// The first button that is down wins, in the order left, centre, right. With none of these down
// the text is justified, so releasing the button that was down also ends in haBlock.
TqlxHAlign HAlignOf(const std::array<bool, 4> &down) {
  return down[0] ? haLeft : down[1] ? haCenter : down[2] ? haRight : haBlock;
}

// With neither top nor middle down, the text goes to the bottom.
TqlxVAlign VAlignOf(const std::array<bool, 3> &down) { return down[0] ? vaTop : down[1] ? vaCenter : vaBottom; }

void SetFontStyle(TFont &font, TFontStyle style, bool on) {
  TFontStyles styles = font.Style();
  if (on)
    styles.Include(style);
  else
    styles.Exclude(style);
  font.SetStyle(styles);
}

void SetFillColor(TqlxDesignerController &designer, TqlxComponent *object, TColor color) {
  if (auto *view = dynamic_cast<TqlxView *>(object)) {
    view->SetColor(color);
  } else if (auto *page = dynamic_cast<TqlxReportPage *>(object)) {
    page->SetColor(color);
  } else if (auto *dialog = dynamic_cast<TqlxDialogPage *>(object)) {
    dialog->SetColor(color);
    // The workspace has a page colour of its own that must follow the dialog's. ColorToRGB first
    // turns a system colour into its actual RGB value.
    designer.Workspace().SetPageColor(ColorToRGB(color));
  } else if (auto *control = dynamic_cast<TqlxDialogControl *>(object)) {
    control->SetColor(color);
  }
}

// Returns whether the object is a T, not whether the bit changed. The caller can so chain the
// types with || and stop at the first that fits.
template <typename T> bool ToggleDMPBit(TqlxComponent *object, TqlxDMPFontStyle bit, bool checked) {
  auto *target = dynamic_cast<T *>(object);
  if (!target)
    return false;
  TqlxDMPFontStyles styles = target->FontStyle();
  if (checked)
    styles.Exclude(bit);
  else
    styles.Include(bit);
  target->SetFontStyle(styles);
  return true;
}

// Rounds to the nearest multiple of step: 17 with a step of 5 gives 3.4 steps, so 3, and the
// result is 15. The step must not be 0.
double Snapped(double value, double step) { return std::nearbyint(value / step) * step; }

void FitToGrid(TqlxDesignerController &designer, TqlxComponent *object) {
  const double gx = designer.Workspace().GridX(), gy = designer.Workspace().GridY();
  // Without a positive step in both directions there is no grid to fit to, and Snapped would
  // divide by zero.
  if (gx <= 0 || gy <= 0)
    return;
  double width = Snapped(object->Width(), gx), height = Snapped(object->Height(), gy);
  // A size under half a step rounds to nothing, which would make the object vanish, so it gets one
  // whole step: with a grid of 10, a width of 4 snaps to 0 and becomes 10.
  if (width == 0)
    width = gx;
  if (height == 0)
    height = gy;
  object->SetBounds(Snapped(object->Left(), gx), Snapped(object->Top(), gy), width, height);
}

void ApplyTag(TqlxDesignerController &designer, TqlxComponent *object, const TqlxFormatRequest &r, int fontSize,
              double frameWidth) {
  const TqlxFormatControls &c = r.Controls;
  auto *memo = dynamic_cast<TqlxCustomMemoView *>(object);
  TqlxFrame *frame = FrameOf(object);
  TFont &font = *object->Font();
  switch (r.Tag) {
  case ftFontName: font.SetName(c.FontName); break;
  case ftFontSize: font.SetSize(fontSize); break;
  case ftBold: SetFontStyle(font, fsBold, c.Bold); break;
  case ftItalic: SetFontStyle(font, fsItalic, c.Italic); break;
  case ftUnderline: SetFontStyle(font, fsUnderline, c.Underline); break;
  case ftFontColor: font.SetColor(r.Color); break;
  case ftAlignLeft:
  case ftAlignCenter:
  case ftAlignRight:
  case ftAlignJustify:
    if (memo)
      memo->SetHAlign(HAlignOf(c.HAlign));
    break;
  case ftAlignTop:
  case ftAlignMiddle:
  case ftAlignBottom:
    if (memo)
      memo->SetVAlign(VAlignOf(c.VAlign));
    break;
  case ftFrameTop:
  case ftFrameBottom:
  case ftFrameLeft:
  case ftFrameRight:
    if (frame) {
      // One index serves both arrays, so the tags, FrameLines and FrameLineOfTag must keep the
      // same order of top, bottom, left, right: ftFrameLeft gives 22 - 20 = 2, the left line in
      // each.
      const int line = r.Tag - ftFrameTop;
      TqlxFrameTypes typ = frame->Typ();
      if (c.FrameLines[line])
        typ.Include(FrameLineOfTag[line]);
      else
        typ.Exclude(FrameLineOfTag[line]);
      frame->SetTyp(typ);
    }
    break;
  case ftFrameAll:
  case ftFrameNone:
    if (frame)
      frame->SetTyp(r.Tag == ftFrameAll ? TqlxFrameTypes{ftLeft, ftRight, ftTop, ftBottom} : TqlxFrameTypes{});
    break;
  case ftFillColor: SetFillColor(designer, object, r.Color); break;
  case ftFrameColor:
    if (frame)
      frame->SetColor(r.Color);
    break;
  case ftFrameStyle:
    if (frame)
      frame->SetStyle(TqlxFrameStyle(r.LineStyle));
    break;
  case ftFrameWidth:
    if (frame)
      frame->SetWidth(frameWidth);
    break;
  case ftRotation:
    if (memo)
      memo->SetRotation(r.Rotation);
    break;
  case ftFitToGrid: FitToGrid(designer, object); break;
  case ftShadow:
    if (frame)
      frame->SetDropShadow(c.Shadow);
    break;
  case ftStyle:
    // Index 0 or below is the combo's item for no style and clears the name, whatever StyleText
    // holds.
    if (memo)
      memo->SetStyle(c.StyleIndex <= 0 ? QString() : c.StyleText);
    break;
  case ftFont:
    if (r.Font)
      font.Assign(const_cast<TFont *>(r.Font));
    break;
  default:
    if (r.Tag >= ftDMPBold && r.Tag <= ftDMP15cpi) {
      // The tags follow the order of the style bits, so the offset is the bit: tag 34 gives bit 0,
      // tag 42 gives bit 8. Reordering either enum breaks this cast.
      const auto bit = TqlxDMPFontStyle(r.Tag - ftDMPBold);
      ToggleDMPBit<TqlxDMPMemoView>(object, bit, r.DMPChecked) ||
          ToggleDMPBit<TqlxDMPLineView>(object, bit, r.DMPChecked) ||
          ToggleDMPBit<TqlxDMPPage>(object, bit, r.DMPChecked);
    }
    break;
  }
  if (memo && (IsFontTag(r.Tag) || IsFrameTag(r.Tag)))
    memo->SetStyle(QString());
}

} // namespace

TqlxFrame *FrameOf(const TqlxComponent *object) {
  if (auto *view = dynamic_cast<const TqlxView *>(object))
    return view->Frame();
  if (auto *page = dynamic_cast<const TqlxReportPage *>(object))
    return page->Frame();
  return nullptr;
}

bool ApplyFormat(TqlxDesignerController &designer, const TqlxFormatRequest &request) {
  // A size or width that is no number changes nothing rather than half the
  // selection; nor does a font size of 0, a font of no size.
  bool ok = true;
  // For other tags ok stays true and the 0 is not used. Text such as " 12 " is trimmed and gives
  // 12, while "12.5" or an empty text clears ok and ends the command before an object is touched.
  const int fontSize = request.Tag == ftFontSize ? request.Controls.FontSize.trimmed().toInt(&ok) : 0;
  if (!ok || (request.Tag == ftFontSize && fontSize == 0))
    return false;
  double frameWidth = 0;
  if (request.Tag == ftFrameWidth) {
    if (!IsFloatText(request.Controls.FrameWidth))
      return false;
    frameWidth = StrToFloatAny(request.Controls.FrameWidth);
  }
  bool changed = false;
  for (TqlxComponent *object : designer.SelectedObjects()) {
    // A protected object is left out on its own; the objects after it are still formatted.
    if (object->Restrictions().Contains(rfDontModify))
      continue;
    ApplyTag(designer, object, request, fontSize, frameWidth);
    // This runs for each text object in turn and overwrites the sample, so in the end the sample
    // has the look of the last modifiable text object in the selection.
    if (auto *memo = dynamic_cast<TqlxCustomMemoView *>(object))
      designer.SampleFormat().TakeFrom(*memo);
    changed = true;
  }
  if (changed)
    designer.ObjectModified(TqlxDesignerController::lmWindow);
  return changed;
}

bool EditSelectionHighlight(TqlxDesignerController &designer, const std::function<bool(TqlxMemoView &)> &edit) {
  const std::vector<TqlxComponent *> &selection = designer.SelectedObjects();
  auto *first = selection.empty() ? nullptr : dynamic_cast<TqlxMemoView *>(selection.front());
  // The tests go from left to right and edit comes last, so the editor opens only when the front
  // object of the selection is a text object that may be modified. With a line selected first and
  // a text second, nothing opens. A false from edit, as on cancel, leaves the others untouched.
  if (!first || first->Restrictions().Contains(rfDontModify) || !edit || !edit(*first))
    return false;
  for (TqlxComponent *object : selection)
    if (auto *memo = dynamic_cast<TqlxMemoView *>(object);
        memo && memo != first && !memo->Restrictions().Contains(rfDontModify))
      memo->SetHighlight(first->Highlight());
  designer.DialogConfirmed(TqlxDesignerController::lmWindow);
  return true;
}
