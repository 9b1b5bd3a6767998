// The non-visual report object base and its design-time icon.
#include "report/data/dialog_component.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/colors.h"
#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/property_metadata.h"
#include "report/components/design_registries.h"
#include "report/resources/resources.h"
#include "report/text/bitmap_drawing.h"

#include <algorithm>

// Base of report objects that appear only as an icon while a report is designed. The constructor
// fixes the size and takes the object out of prepared output, DefineProperties stores the position
// as whole numbers, and Draw paints the button face, the class's picture from the object registry
// and the name. Draw works from the object's own position and ignores the scale and offset it is
// given.
const TClassInfo &TqlxDialogComponent::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TqlxDialogComponent, TqlxReportComponent>("TqlxDialogComponent").Abstract();
  return info;
}

TqlxDialogComponent::TqlxDialogComponent(TComponent *owner) : TqlxReportComponent(owner) {
  // This is a local copy, so the change takes effect only through SetComponentStyle.
  TqlxComponentStyle style = ComponentStyle();
  style.Exclude(sfPrepared);
  SetComponentStyle(style);
  SetWidth(IconSize);
  SetHeight(IconSize);
}

// The reset clears the pointer before deleting, so Component() already answers nullptr if the
// wrapped component calls back while it is being destroyed.
TqlxDialogComponent::~TqlxDialogComponent() { component_.reset(); }

void TqlxDialogComponent::DefineProperties(TFiler &filer) {
  TqlxReportComponent::DefineProperties(filer);
  bool inReport = OwnerReport() != nullptr;
  // Fractions are lost on writing: a Left of 10.6 is stored as 11.
  filer.DefineProperty(
      "pLeft", [this](TReader &reader) { SetLeft(reader.ReadInteger()); },
      [this](TWriter &writer) { writer.WriteInteger(Round(Left())); }, inReport);
  filer.DefineProperty(
      "pTop", [this](TReader &reader) { SetTop(reader.ReadInteger()); },
      [this](TWriter &writer) { writer.WriteInteger(Round(Top())); }, inReport);
}

void TqlxDialogComponent::DrawPaletteImage(TCanvas &canvas, int x, int y) const {
  TqlxObjectCollection &registry = ObjectRegistry();
  for (int i = 0; i < registry.Count(); ++i) {
    const TqlxObjectItem &item = registry.GetItem(i);
    // The class must match exactly; a descendant without an entry of its own gets no picture from
    // its base's entry.
    if (item.ObjectClass != ClassInfo())
      continue;
    // An icon index of 0 or more takes precedence over a bitmap. The first entry for the class
    // ends the search even if it has neither.
    if (item.IconIndex >= 0)
      qlxResources().ObjectButtonsList().Draw(canvas, x, y, item.IconIndex);
    else if (item.Bitmap)
      DrawBitmapMasked(canvas, x, y, item.Bitmap);
    return;
  }
}

void TqlxDialogComponent::Draw(TCanvas *canvas, double, double, double, double) {
  // Restores the fixed size on every draw, undoing any resizing since the last one.
  SetWidth(IconSize);
  SetHeight(IconSize);
  const TRect r = Rect(int(Round(Left())), int(Round(Top())), int(Round(Left() + IconSize)),
                       int(Round(Top() + IconSize)));
  canvas->Brush()->SetColor(clBtnFace);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(r);
  // A raised edge: light on the top and left, shadow on the bottom and right.
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetColor(clBtnHighlight);
  canvas->Polyline({Point(r.Left, r.Bottom - 1), Point(r.Left, r.Top), Point(r.Right - 1, r.Top)});
  canvas->Pen()->SetColor(clBtnShadow);
  // Drawn after the highlight, so the top right and bottom left corners, which both lines touch,
  // end up in shadow.
  canvas->Polyline({Point(r.Right - 1, r.Top), Point(r.Right - 1, r.Bottom - 1), Point(r.Left - 1, r.Bottom - 1)});
  DrawPaletteImage(*canvas, r.Left + 6, r.Top + 6);

  TFont font;
  font.SetName("Tahoma");
  font.SetSize(8);
  font.SetColor(clBlack);
  canvas->SetFont(&font);
  canvas->Brush()->SetColor(clWindow);
  // Centred under the icon, but not left of the page: an icon at the page's
  // left edge would lose the start of its name.
  const int x = r.Left - (canvas->TextWidth(Name()) - IconSize) / 2;
  // With r.Left at 10, a name 88 pixels wide gives 10 - 30 = -20 and is moved to 0; one 20 wide
  // gives 10 + 4 = 14.
  canvas->TextOut(std::max(x, 0), r.Bottom + 4, Name());
}
