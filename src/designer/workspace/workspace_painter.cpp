// Painting of the design workspace on a canvas.
#include "designer/workspace/workspace_painter.h"

#include "designer/workspace/designer_workspace.h"
#include "designer/workspace/workspace_objects.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/colors.h"
#include "platform/rtl/string_lists.h"
#include "report/data/data_set.h"
#include "report/dialogs/dialog_control.h"
#include "report/objects/bands.h"
#include "report/objects/line_view.h"
#include "report/objects/report_page.h"
#include "report/objects/view.h"
#include "report/resources/resources.h"
#include "report/text/number_text.h"

#include <cmath>

namespace {

// Pictures of the designer's image list.
constexpr int kDataSetImage = 53;
constexpr int kInheritedImage = 99;
// Page guides and virtual guides.
constexpr TColor kGuideColor = 0xFFCC00;

// Sets colour, style, width and mode together, so no pen state left behind by an object's own Draw
// carries over into the designer's marks.
void SetPen(TCanvas &canvas, TColor color, TPenStyle style = psSolid) {
  canvas.Pen()->SetColor(color);
  canvas.Pen()->SetStyle(style);
  canvas.Pen()->SetWidth(1);
  canvas.Pen()->SetMode(pmCopy);
}

// Draws both directions in one loop that runs to the longer side; lines past the shorter side fall
// outside the canvas. The scale must be above zero, because the loop ends only when n * step has
// grown past the extent.
void PaintLineGrid(TCanvas &canvas, const TqlxDesignerWorkspace &ws, int width, int height) {
  const bool cm = ws.GridKind() == gkCentimetres;
  // At 96 pixels per inch, 3.77953 pixels are one millimetre and 9.6 are a tenth of an inch, so
  // every tenth line is a full centimetre or inch.
  const double step = (cm ? 3.77953 : 9.6) * ws.Scale();
  const TColor base = ws.GridLCD() ? 0xE2E2E2 : 0xE8E8E8;
  const int extent = std::max(width, height);
  for (int n = 0; n * step < extent; ++n) {
    TColor color = base;
    if (n % 10 != 0) {
      // In centimetres just the half-centimetre lines remain between the full ones: at scale 1
      // lines fall at 0, 19, 38 and so on. In inches every tenth is drawn.
      if (cm && n % 5 != 0)
        continue;
      // Lightens each colour channel by 0x10 without a carry: 0xE8E8E8 becomes 0xF8F8F8, so the
      // lines in between look fainter than the full ones.
      color = base + 0x101010;
    }
    SetPen(canvas, color);
    // Rounds n * step afresh for each line instead of adding up rounded steps, so the error stays
    // within half a pixel across the page.
    const int p = RoundPixel(n * step);
    canvas.MoveTo(p, 0);
    canvas.LineTo(p, height);
    canvas.MoveTo(0, p);
    canvas.LineTo(width, p);
  }
}

void PaintDotGrid(TCanvas &canvas, const TqlxDesignerWorkspace &ws, int width, int height) {
  const double a = ws.GridX() * ws.Scale(), b = ws.GridY() * ws.Scale();
  // Dots 2 pixels apart or closer would merge into a grey area, and a zero step would never let
  // the loops end. A grid of 4 at scale 0.5 gives exactly 2 and is not drawn.
  if (a <= 2 || b <= 2)
    return;
  const TColor color = ws.GridKind() == gkDialog ? clBlack : TColor(0x808080);
  for (int k = 0; k * b < height; ++k)
    for (int j = 0; j * a < width; ++j)
      canvas.SetPixels(RoundPixel(j * a), RoundPixel(k * b), color);
}

void PaintGrid(TCanvas &canvas, const TqlxDesignerWorkspace &ws, int width, int height) {
  switch (ws.GridKind()) {
  case gkCentimetres:
  case gkInches:
    PaintLineGrid(canvas, ws, width, height);
    break;
  case gkPixels:
  case gkDialog:
  case gkCharacters:
    PaintDotGrid(canvas, ws, width, height);
    break;
  case gkDataPage:
    break;
  }
}

// Sets the whole font, including orientation 0, since the canvas font is shared and vertical
// captions turn it. A caller that wants turned text must set the orientation after this call, not
// before.
void CaptionFont(TCanvas &canvas, double scale, bool bold) {
  TFont *font = canvas.Font();
  font->SetName("Tahoma");
  font->SetSize(RoundPixel(8 * scale));
  font->SetColor(clBlack);
  font->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
  font->SetOrientation(0);
}

// The bands that take the width of a single column on a page with several columns; other kinds
// keep their own width.
bool HasColumnWidth(const TqlxBand *band) {
  return dynamic_cast<const TqlxHeader *>(band) || dynamic_cast<const TqlxFooter *>(band) ||
         dynamic_cast<const TqlxDataBand *>(band) || dynamic_cast<const TqlxGroupHeader *>(band) ||
         dynamic_cast<const TqlxGroupFooter *>(band) || dynamic_cast<const TqlxChild *>(band) ||
         dynamic_cast<const TqlxColumnHeader *>(band) || dynamic_cast<const TqlxColumnFooter *>(band);
}

void PaintHorizontalBand(TCanvas &canvas, TqlxDesignerWorkspace &ws, TqlxBand *band) {
  const double s = ws.Scale(), caption = ws.BandCaptionHeight();
  // Painting writes to the band here: its width becomes the page's column width in millimetres
  // turned into pixels at scale 1, so 100 gives 377.953. The right edge below already uses the new
  // width.
  if (auto *page = dynamic_cast<TqlxReportPage *>(ws.Page()); page && page->Columns() > 1 && HasColumnWidth(band))
    band->SetWidth(page->ColumnWidth() * 3.77953);
  // The caption lies above the band's Top, in space of its own. With Top 40, a caption of 18 and
  // scale 1, the frame starts at 22 and the body at 40.
  const int y1 = RoundPixel((band->Top() - caption) * s);
  const int right = RoundPixel(band->Width() * s);
  SetPen(canvas, 0x808080);
  canvas.Brush()->SetStyle(bsClear);
  // The frame encloses caption and body. Rectangle leaves out its right and bottom edge, hence the
  // + 1 on both.
  canvas.Rectangle(0, y1, right + 1, RoundPixel((band->Top() + band->Height()) * s) + 1);
  auto *dataBand = dynamic_cast<TqlxDataBand *>(band);
  if (ws.ShowBandCaptions()) {
    canvas.Brush()->SetColor(dataBand ? TColor(0x30A7E0) : clBtnFace);
    canvas.FillRect(Rect(1, y1 + 1, right, RoundPixel(band->Top() * s)));
    canvas.Brush()->SetStyle(bsClear);
    CaptionFont(canvas, s, true);
    const QString shortName = band->ShortName();
    canvas.TextOut(6, y1 + 2, shortName);
    // Measured while the bold font is still set; after the switch to the regular font below, the
    // width would be wrong and the name would overlap or drift away.
    const int x = 6 + canvas.TextWidth(shortName);
    CaptionFont(canvas, s, false);
    canvas.TextOut(x, y1 + 2, ": " + band->Name());
    // A data band shows its data set's name or, without one, its row count unless that is 0; a
    // group header shows its condition. Other bands leave the note empty.
    QString note;
    if (dataBand)
      note = dataBand->DataSet() ? dataBand->DataSet()->UserName()
                                 : (dataBand->RowCount() ? QString::number(dataBand->RowCount()) : QString());
    else if (auto *group = dynamic_cast<TqlxGroupHeader *>(band))
      note = group->Condition();
    const int noteWidth = note.isEmpty() ? 0 : canvas.TextWidth(note);
    if (!note.isEmpty())
      canvas.TextOut(right - noteWidth - 3, y1 + 3, note);
    // The picture sits to the left of the right-aligned note, and an empty note counts as width 0,
    // so it then moves to the right end. At a zoom of 0.7 or less it is left out.
    if (dataBand && s > 0.7)
      qlxResources().DesgnButtonsList().Draw(canvas, right - noteWidth - 24, RoundPixel(2 * s + y1), kDataSetImage);
  }
  // The band's own columns are outlined even when captions are hidden. Each starts one width plus
  // one gap after the last: width 100 and gap 10 give 0, 110, 220.
  if (dataBand && dataBand->Columns() > 1) {
    SetPen(canvas, clBlack, psDot);
    for (int i = 0; i < dataBand->Columns(); ++i) {
      const double x = i * (dataBand->ColumnWidth() + dataBand->ColumnGap());
      canvas.Rectangle(RoundPixel(x * s), RoundPixel(band->Top() * s), RoundPixel((x + dataBand->ColumnWidth()) * s),
                       RoundPixel((band->Top() + band->Height()) * s));
    }
  }
}

// The counterpart of PaintHorizontalBand with the axes swapped: the caption is a strip to the left
// of the band's Left, and the frame always starts at the top of the page.
void PaintVerticalBand(TCanvas &canvas, TqlxDesignerWorkspace &ws, TqlxBand *band) {
  const double s = ws.Scale(), caption = ws.BandCaptionHeight();
  const int x1 = RoundPixel((band->Left() - caption) * s), bottom = RoundPixel(band->Height() * s);
  SetPen(canvas, 0x808080);
  canvas.Brush()->SetStyle(bsClear);
  canvas.Rectangle(x1, 0, RoundPixel((band->Left() + band->Width()) * s) + 1, bottom);
  if (!ws.ShowBandCaptions())
    return;
  canvas.Brush()->SetColor(dynamic_cast<TqlxDataBand *>(band) ? TColor(0xEEBB00) : clBtnFace);
  canvas.FillRect(Rect(x1 + 1, 1, RoundPixel(band->Left() * s), bottom));
  canvas.Brush()->SetStyle(bsClear);
  CaptionFont(canvas, s, false);
  // Orientation counts in tenths of a degree, so 900 makes the text run upwards from its start
  // point.
  canvas.Font()->SetOrientation(900);
  const int nameWidth = canvas.TextWidth(band->Name());
  // Turned text grows towards smaller y, so the start lies below the text by its width. A name 50
  // wide starts at 54 and ends at 4; a short name 40 wide starts at 96 and ends at 56, so the two
  // read upwards as short name, then name.
  canvas.TextOut(x1 + 2, nameWidth + 4, band->Name());
  CaptionFont(canvas, s, true);
  // CaptionFont has just set the orientation back to 0, so it has to be turned again.
  canvas.Font()->SetOrientation(900);
  const QString shortName = band->ShortName() + ": ";
  canvas.TextOut(x1 + 2, nameWidth + canvas.TextWidth(shortName) + 6, shortName);
}

// True as soon as one of the tested handlers has a text. A band or dialog control whose own
// handlers are all empty still goes on to the print and preview handlers shared by printable
// objects.
bool HasEvent(TqlxComponent *object) {
  if (auto *band = dynamic_cast<TqlxBand *>(object); band && !band->OnAfterCalcHeight().isEmpty())
    return true;
  if (auto *control = dynamic_cast<TqlxDialogControl *>(object)) {
    for (const QString *handler : {&control->OnClick(), &control->OnDblClick(), &control->OnEnter(), &control->OnExit(),
                                   &control->OnKeyDown(), &control->OnKeyPress(), &control->OnKeyUp(),
                                   &control->OnMouseDown(), &control->OnMouseMove(), &control->OnMouseUp()})
      if (!handler->isEmpty())
        return true;
  }
  auto *printable = dynamic_cast<TqlxReportComponent *>(object);
  return printable && (!printable->OnBeforePrint().isEmpty() || !printable->OnAfterPrint().isEmpty() ||
                       !printable->OnAfterData().isEmpty() || !printable->OnPreviewClick().isEmpty());
}

void PaintMarks(TCanvas &canvas, TqlxDesignerWorkspace &ws, TqlxComponent *object) {
  const double s = ws.Scale();
  const double l = object->AbsLeft(), t = object->AbsTop(), r = l + object->Width(), b = t + object->Height();
  auto *view = dynamic_cast<TqlxView *>(object);
  // Corner marks make a view visible when its frame does not already outline it, so a view with
  // all four frame sides gets none, while one with three sides still does.
  if (view && !dynamic_cast<TqlxCustomLineView *>(object) && !dynamic_cast<TqlxDialogControl *>(object) &&
      !dynamic_cast<TqlxDataPage *>(ws.Page()) && view->Frame()->Typ() != TqlxFrameTypes{ftLeft, ftRight, ftTop, ftBottom}) {
    SetPen(canvas, clBlack);
    // Takes page coordinates and scales them itself, so the marks grow with the zoom.
    auto stroke = [&](double x1, double y1, double x2, double y2) {
      canvas.MoveTo(RoundPixel(x1 * s), RoundPixel(y1 * s));
      canvas.LineTo(RoundPixel(x2 * s), RoundPixel(y2 * s));
    };
    stroke(l, t, l, t + 3), stroke(l, t, l + 4, t);
    stroke(r, t, r, t + 3), stroke(r, t, r - 4, t);
    stroke(l, b, l, b - 3), stroke(l, b, l + 4, b);
    stroke(r, b, r, b - 3), stroke(r, b, r - 4, b);
  }
  if (HasEvent(object)) {
    // For a horizontal band the mark moves up into the caption: with Top 40 and a caption of 18
    // the first stroke starts at 25 instead of 41.
    const double d = IsHorizontalBand(object) ? 2 - ws.BandCaptionHeight() : 0;
    SetPen(canvas, clRed);
    // Four upright strokes, each 2 shorter and starting 1 lower than the one before, form a red
    // triangle pointing right.
    const double lengths[4] = {7, 5, 3, 1};
    for (int i = 0; i < 4; ++i) {
      const double x = l + 2 + i, y = t + d + 1 + i;
      canvas.MoveTo(RoundPixel(x * s), RoundPixel(y * s));
      canvas.LineTo(RoundPixel(x * s), RoundPixel((y + lengths[i]) * s));
    }
  }
}

// Objects that come from the report this one inherits carry a mark of their own.
void PaintInheritedMark(TCanvas &canvas, double scale, TqlxComponent *object) {
  if (object->IsAncestor())
    qlxResources().DesgnButtonsList().Draw(canvas, RoundPixel((object->AbsLeft() + 2) * scale), RoundPixel((object->AbsTop() + 1) * scale),
                                          kInheritedImage);
}

void PaintHandle(TCanvas &canvas, double scale, double x, double y, TColor color) {
  // Handles keep a whole pixel size instead of following the zoom: 7 pixels wide above 1.7, 5 from
  // 0.7 to 1.7, and 3 below. The extra 1 in the rectangle makes up for FillRect leaving out the
  // right and bottom edge.
  const int half = scale > 1.7 ? 3 : scale >= 0.7 ? 2 : 1;
  const int cx = RoundPixel(x * scale), cy = RoundPixel(y * scale);
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(color);
  canvas.FillRect(Rect(cx - half, cy - half, cx + half + 1, cy + half + 1));
}

void PaintHandles(TCanvas &canvas, TqlxDesignerWorkspace &ws) {
  const int count = ws.SelectedCount();
  if (count == 0)
    return;
  // With several objects selected, the lower right handle of this one gets a colour of its own.
  // For a single object it stays null, which matches no object in the loop.
  TqlxComponent *corner = count > 1 ? ws.BottomRightObject() : nullptr;
  const double s = ws.Scale();
  for (TqlxComponent *object : ws.SelectedObjects()) {
    if (object == ws.Page() || IsReportObject(object))
      continue;
    const double l = object->AbsLeft(), t = object->AbsTop(), w = object->Width(), h = object->Height();
    const bool line = dynamic_cast<TqlxCustomLineView *>(object);
    PaintHandle(canvas, s, l, t, clBlack);
    PaintHandle(canvas, s, l + w, t + h, object == corner ? TColor(0x808000) : clBlack);
    // A line has handles just at its two ends. Other objects get all four corners, and the middles
    // of the sides too when selected alone.
    if (!line) {
      PaintHandle(canvas, s, l + w, t, clBlack);
      PaintHandle(canvas, s, l, t + h, clBlack);
      if (count == 1) {
        PaintHandle(canvas, s, l + w / 2, t, clBlack);
        PaintHandle(canvas, s, l + w / 2, t + h, clBlack);
        PaintHandle(canvas, s, l, t + h / 2, clBlack);
        PaintHandle(canvas, s, l + w, t + h / 2, clBlack);
      }
    }
  }
}

void PaintTransient(TCanvas &canvas, TqlxDesignerWorkspace &ws) {
  canvas.Brush()->SetStyle(bsClear);
  if (ws.IsMouseDown() && ws.EditAction() == waRubberBand) {
    // The selection rectangle is already in canvas pixels and is not scaled, unlike the insertion
    // below. Dragging left or up makes its sizes negative: Left 100 and Width -40 are drawn from
    // 60 to 101.
    const TqlxFloatBounds &r = ws.SelectionRect();
    SetPen(canvas, 0x808080, psDot);
    canvas.Rectangle(RoundPixel(std::min(r.Left, r.Left + r.Width)), RoundPixel(std::min(r.Top, r.Top + r.Height)),
                     RoundPixel(std::max(r.Left, r.Left + r.Width)) + 1, RoundPixel(std::max(r.Top, r.Top + r.Height)) + 1);
  }
  if (ws.EditAction() == waInsertLine && ws.InsertState() != 0) {
    // A cross at the start point, and while dragging the line to the end point
    // (along the longer axis only, unless the line is diagonal).
    const TqlxInsertion &i = ws.Insertion();
    const double s = ws.Scale();
    double x = i.Left, y = i.Top;
    if (ws.IsMouseDown()) {
      // Without the diagonal flag the shorter direction is dropped: a drag of 50 across and 20
      // down ends at Left + 50 on the starting height. Equal distances give a vertical line.
      const bool diagonal = i.Flags != 0, wide = std::abs(i.Width) > std::abs(i.Height);
      x = i.Left + (diagonal || wide ? i.Width : 0);
      y = i.Top + (diagonal || !wide ? i.Height : 0);
      SetPen(canvas, 0x808080);
      canvas.MoveTo(RoundPixel(i.Left * s), RoundPixel(i.Top * s));
      canvas.LineTo(RoundPixel(x * s), RoundPixel(y * s));
    }
    SetPen(canvas, 0x808080);
    // The cross sits at x and y, so during a drag it marks the line's end rather than its start.
    // LineTo leaves out the last pixel, so + 5 gives arms of 4 pixels on both sides.
    canvas.MoveTo(RoundPixel(x * s) - 4, RoundPixel(y * s));
    canvas.LineTo(RoundPixel(x * s) + 5, RoundPixel(y * s));
    canvas.MoveTo(RoundPixel(x * s), RoundPixel(y * s) - 4);
    canvas.LineTo(RoundPixel(x * s), RoundPixel(y * s) + 5);
  }
  if (ws.ShowsInsertion()) {
    const TqlxInsertion &i = ws.Insertion();
    const double s = ws.Scale();
    SetPen(canvas, clBlack, psDot);
    // An insertion dragged left or up has negative sizes, so the corners are put in order first.
    const double l = std::min(i.Left, i.Left + i.Width), r = std::max(i.Left, i.Left + i.Width);
    const double t = std::min(i.Top, i.Top + i.Height), b = std::max(i.Top, i.Top + i.Height);
    canvas.Rectangle(RoundPixel(l * s), RoundPixel(t * s), RoundPixel(r * s) + 1, RoundPixel(b * s) + 1);
  }
}

// A guide's text as its position; a text that is no number is not drawn.
bool GuidePosition(const TStrings &list, int index, double &value) {
  try {
    value = StrToFloatAny(list.Strings(index));
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

// The column lines of a page with several columns.
void PaintColumnLines(TCanvas &canvas, TqlxDesignerWorkspace &ws, TqlxReportPage &page, int height) {
  if (page.Columns() <= 1)
    return;
  SetPen(canvas, 0xC0C0C0);
  const TStringList &columns = *page.ColumnPositions();
  for (int i = 0; i < columns.Count(); ++i) {
    double position = 0;
    if (!GuidePosition(columns, i, position))
      continue;
    const int x = RoundPixel(position * qx01cm * ws.Scale());
    // A column at position 0 begins at the page's left edge and needs no line.
    if (x != 0) {
      canvas.MoveTo(x, 0);
      canvas.LineTo(x, height);
    }
  }
}

// The page guides, over the objects: bands would hide them otherwise.
void PaintPageGuides(TCanvas &canvas, TqlxDesignerWorkspace &ws, TqlxReportPage &page, int width, int height) {
  const double s = ws.Scale();
  if (!ws.ShowGuides())
    return;
  SetPen(canvas, kGuideColor);
  for (bool vertical : {false, true}) {
    const TStringList &guides = vertical ? *page.VGuides() : *page.HGuides();
    for (int i = 0; i < guides.Count(); ++i) {
      double position = 0;
      if (!GuidePosition(guides, i, position))
        continue;
      // Guides are stored in page coordinates, so the scale is enough here, unlike the column
      // positions above.
      const int p = RoundPixel(position * s);
      canvas.MoveTo(vertical ? p : 0, vertical ? 0 : p);
      canvas.LineTo(vertical ? p : width, vertical ? height : p);
    }
  }
}

// The drop-down button of the text object under the mouse: a button face with
// a small black triangle pointing down.
void PaintDropDownButton(TCanvas &canvas, const TqlxDesignerWorkspace &ws) {
  if (!ws.DropDownMemo() || !ws.DropFields())
    return;
  // The same rectangle that DropDownMouseDown tests, so the picture and the place that takes the
  // press stay together. It has a fixed pixel size at any zoom.
  const TRect b = ws.DropDownButton();
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(clBtnFace);
  SetPen(canvas, 0x808080);
  canvas.Rectangle(b.Left, b.Top, b.Right, b.Bottom);
  canvas.Brush()->SetColor(clBlack);
  SetPen(canvas, clBlack);
  // With the button's corner at 284, 52 the points are 288, 58 and 291, 61 and 294, 58.
  canvas.Polygon({Point(b.Left + 4, b.Top + 6), Point(b.Left + 7, b.Top + 9), Point(b.Left + 10, b.Top + 6)});
}

void PaintGuideLines(TCanvas &canvas, const TqlxDesignerWorkspace &ws, int width, int height) {
  const double s = ws.Scale();
  // Virtual guides belong to a running drag or insertion. An armed insertion shows them before the
  // button is pressed, which is why the mouse state alone is not enough.
  const bool inserting = ws.InsertState() != 0 && (ws.EditAction() == waInsertObject || ws.EditAction() == waInsertLine);
  if (ws.IsMouseDown() || inserting) {
    SetPen(canvas, kGuideColor);
    for (const TqlxGuideLine &g : ws.VirtualGuides()) {
      canvas.MoveTo(RoundPixel(g.X1 * s), RoundPixel(g.Y1 * s));
      canvas.LineTo(RoundPixel(g.X2 * s), RoundPixel(g.Y2 * s));
    }
  }
  // The preview is already a pixel position, so it is not scaled; a negative value means that no
  // guide is being dragged from a ruler.
  if (const int p = ws.RulerGuidePreview(); p >= 0) {
    SetPen(canvas, clBlack);
    const bool vertical = ws.RulerGuideVertical();
    canvas.MoveTo(vertical ? p : 0, vertical ? 0 : p);
    canvas.LineTo(vertical ? p : width, vertical ? height : p);
  }
}

} // namespace

// Paints from back to front: page colour, grid, back picture, column lines, objects with their
// marks, page guides, handles, drop-down button, and last whatever a drag or insertion shows. A
// step moved forward would be covered by the ones after it.
void PaintWorkspace(TCanvas &canvas, TqlxDesignerWorkspace &ws) {
  const int width = ws.WorkspaceWidth(), height = ws.WorkspaceHeight();
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(ws.PageColor());
  canvas.FillRect(Rect(0, 0, width, height));
  if (ws.ShowGrid())
    PaintGrid(canvas, ws, width, height);
  // While updates are disabled neither the layout nor the objects are touched; just the background
  // and the grid appear.
  if (ws.DisableUpdate())
    return;
  const double s = ws.Scale();
  // Comes before any object is drawn, since the painting below reads the positions that the
  // arrangement leaves.
  ws.ArrangePage();
  auto *page = dynamic_cast<TqlxReportPage *>(ws.Page());
  if (page) {
    // The canvas starts inside the margins, so the picture is shifted back by them to begin at the
    // paper's corner: a left margin of 38 at scale 2 gives an offset of -76.
    page->DrawBackPicture(&canvas, s, s, -ws.Margins()[0] * s, -ws.Margins()[1] * s);
    PaintColumnLines(canvas, ws, *page, height);
  }
  for (TqlxComponent *object : ws.Objects()) {
    auto *printable = dynamic_cast<TqlxReportComponent *>(object);
    if (!printable)
      continue;
    // Has to be set before Draw, so that the object draws itself in its design state.
    printable->SetIsDesigning(true);
    printable->Draw(&canvas, s, s, 0, 0);
    // The frame and caption come after the band's own Draw, which could otherwise paint over them.
    if (auto *band = dynamic_cast<TqlxBand *>(object))
      band->Vertical() ? PaintVerticalBand(canvas, ws, band) : PaintHorizontalBand(canvas, ws, band);
    PaintMarks(canvas, ws, object);
    PaintInheritedMark(canvas, s, object);
  }
  if (page)
    PaintPageGuides(canvas, ws, *page, width, height);
  // Handles disappear while the button is held, so they do not cover the objects being dragged.
  if (!ws.IsMouseDown())
    PaintHandles(canvas, ws);
  PaintDropDownButton(canvas, ws);
  PaintTransient(canvas, ws);
  PaintGuideLines(canvas, ws, width, height);
}

// Draws the sheet around the workspace. Width and height are those of the whole sheet in pixels,
// margins included, and the solid brush lets Rectangle fill it with the page colour.
void PaintMargins(TCanvas &canvas, const TqlxDesignerWorkspace &ws, int width, int height) {
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(ws.PageColor());
  SetPen(canvas, 0x505050);
  canvas.Rectangle(0, 0, width - 1, height - 1);
  // A second line along the bottom and right edges makes them thicker, like a shadow; the two
  // pixels set below soften its ends.
  canvas.Polyline({Point(1, height - 1), Point(width - 1, height - 1), Point(width - 1, 0)});
  canvas.SetPixels(0, height - 1, 0x808080);
  canvas.SetPixels(width - 1, 0, 0x808080);
  const double s = ws.Scale();
  const int l = RoundPixel(ws.Margins()[0] * s), t = RoundPixel(ws.Margins()[1] * s);
  // The right and bottom margins are measured back from the far edges. A sheet 794 wide with
  // margins of 38 has its dotted lines at 37 and 757, just outside the printable area.
  const int r = width - RoundPixel(ws.Margins()[2] * s) + 1, b = height - RoundPixel(ws.Margins()[3] * s) + 1;
  SetPen(canvas, 0xC0C0C0, psDot);
  canvas.Polyline({Point(l - 1, t - 1), Point(l - 1, b), Point(r, b), Point(r, t - 1), Point(l - 1, t - 1)});
}

// Draws each printable object at scale 1 for the effect that drawing has on the object itself; the
// one-pixel picture is thrown away. The design flag is set first, as in PaintWorkspace, so both
// draw in the same state.
void TakeDrawnSizes(const std::vector<TqlxComponent *> &objects) {
  TBitmap scratch;
  scratch.SetSize(1, 1);
  for (TqlxComponent *object : objects) {
    if (auto *printable = dynamic_cast<TqlxReportComponent *>(object)) {
      printable->SetIsDesigning(true);
      printable->Draw(scratch.Canvas(), 1, 1, 0, 0);
    }
  }
}
