/*
 * Works out what the formatting toolbars show for the current selection. ToolbarStateOf fills the
 * shown values through ShowObject when exactly one object is selected, then derives the enabled
 * flags from the first object's type and published properties, the number of objects and the kind
 * of page. Last, it releases the check buttons of disabled groups, so that step has to follow the
 * flags.
 */
#include "designer/toolbars/toolbar_state.h"

#include "designer/designer_controller.h"
#include "report/document/report.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/frame.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/objects/shape_view.h"
#include "report/text/number_text.h"

namespace {

// Asks the class's runtime information, so the answer depends on the type and not on a value. A
// null object publishes nothing, which lets the caller pass the first object of an empty
// selection.
bool Publishes(const TqlxComponent *object, const char *property) {
  return object && object->ClassInfo()->FindProperty(QString::fromLatin1(property));
}

// Leaves styles untouched when the object is not a T, so the caller can try one type after another
// on the same variable.
template <typename T> bool DMPStyles(const TqlxComponent *object, TqlxDMPFontStyles &styles) {
  if (auto *target = dynamic_cast<const T *>(object)) {
    styles = target->FontStyle();
    return true;
  }
  return false;
}

void ShowObject(TqlxFormatControls &shown, const TqlxComponent *s) {
  const TFont &font = *s->Font();
  shown.FontName = font.Name();
  shown.FontSize = QString::number(font.Size());
  shown.Bold = font.Style().Contains(fsBold);
  shown.Italic = font.Style().Contains(fsItalic);
  shown.Underline = font.Style().Contains(fsUnderline);
  if (auto *memo = dynamic_cast<const TqlxCustomMemoView *>(s)) {
    const TqlxHAlign h = memo->HAlign();
    shown.HAlign = {h == haLeft, h == haCenter, h == haRight, h == haBlock};
    const TqlxVAlign v = memo->VAlign();
    shown.VAlign = {v == vaTop, v == vaCenter, v == vaBottom};
    // For a dot-matrix text the style combo keeps its defaults: index 0 and no text.
    if (!dynamic_cast<const TqlxDMPMemoView *>(s)) {
      shown.StyleText = memo->Style();
      // The index only tells whether there is a style: 1 stands for any named style, and StyleText
      // says which.
      shown.StyleIndex = memo->Style().isEmpty() ? 0 : 1;
    }
  }
  if (const TqlxFrame *frame = FrameOf(s)) {
    const TqlxFrameTypes typ = frame->Typ();
    shown.FrameLines = {typ.Contains(ftTop), typ.Contains(ftBottom), typ.Contains(ftLeft), typ.Contains(ftRight)};
    shown.Shadow = frame->DropShadow();
    shown.FrameWidth = FloatToStrShort(frame->Width());
  }
}

} // namespace

TqlxFormatToolbarState ToolbarStateOf(TqlxDesignerController &designer) {
  TqlxFormatToolbarState state;
  const std::vector<TqlxComponent *> &selection = designer.SelectedObjects();
  const TqlxComponent *s = selection.empty() ? nullptr : selection.front();
  const bool several = selection.size() > 1;
  const bool page = designer.Page() != nullptr;
  const bool dotMatrixPage = dynamic_cast<TqlxDMPPage *>(designer.Page()) != nullptr;
  const bool sIsDMPPage = dynamic_cast<const TqlxDMPPage *>(s) != nullptr;
  const bool sIsMemo = dynamic_cast<const TqlxCustomMemoView *>(s) != nullptr;
  const bool sFont = Publishes(s, "Font") && !sIsDMPPage;
  const bool sFrame = Publishes(s, "Frame");
  TqlxDMPFontStyles dmpStyles;
  const bool sDMP = DMPStyles<TqlxDMPMemoView>(s, dmpStyles) || DMPStyles<TqlxDMPLineView>(s, dmpStyles) ||
                    DMPStyles<TqlxDMPPage>(s, dmpStyles);

  if (selection.size() == 1)
    ShowObject(state.Shown, s);
  // Several selected objects enable the group whatever their types, but a dot-matrix page turns it
  // off in both cases.
  state.FontEnabled = ((sFont && page) || several) && !dotMatrixPage;
  state.FontSettingsEnabled = (sFont && page) || sDMP || dynamic_cast<const TqlxDMPCommand *>(s) || several;
  state.TextAlignEnabled = (sIsMemo && page) || several;
  state.StyleEnabled = ((sIsMemo && page) || several) && !dotMatrixPage;
  // A line or a shape selected alone gets no frame line buttons, though FrameLookEnabled can still
  // let its frame's colour, style and width be set.
  state.FrameLinesEnabled = (sFrame && !dynamic_cast<const TqlxCustomLineView *>(s) &&
                             !dynamic_cast<const TqlxShapeView *>(s) && !sIsDMPPage && page) ||
                            several;
  state.FrameLookEnabled = ((sFrame && !sIsDMPPage && page) || several) && !dotMatrixPage;
  // Unlike the other groups, fill is not enabled by several objects alone: the first one must
  // publish Color.
  state.FillEnabled = Publishes(s, "Color") && !sIsDMPPage && page && !dotMatrixPage;

  TqlxFormatControls &shown = state.Shown;
  // Only the check buttons are released; the font name and size stay as ShowObject left them.
  if (!state.FontEnabled)
    shown.Bold = shown.Italic = shown.Underline = false;
  if (!state.TextAlignEnabled) {
    shown.HAlign.fill(false);
    shown.VAlign.fill(false);
  }
  if (!state.FrameLinesEnabled) {
    shown.FrameLines.fill(false);
    shown.Shadow = false;
  }

  state.DotMatrixFontMenu = designer.Report() && designer.Report()->DotMatrixReport();
  // The bits 0 to 8 fill the nine checks in the order of the tags from ftDMPBold to ftDMP15cpi.
  // For a first object without dot-matrix styles all checks stay false.
  if (sDMP)
    for (int bit = 0; bit < 9; ++bit)
      state.DotMatrixChecks[bit] = dmpStyles.Contains(TqlxDMPFontStyle(bit));
  return state;
}
