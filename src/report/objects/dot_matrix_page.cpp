// The dot-matrix report page: paper on the character grid and the printer font.
#include "report/objects/dot_matrix_page.h"

#include "platform/rtl/conversions.h"
#include "platform/rtl/property_metadata.h"

#include <vector>

// Keeps a report page's paper to whole character cells and hands its printer attributes on to its
// objects. Paper setters let the base class act first, then store the snapped size and recompute
// the page dimensions. A style change goes to the page font first and then to the objects that
// follow it.
const TClassInfo &TqlxDMPPage::StaticClassInfo() {
  using T = TqlxDMPPage;
  static const TClassInfo info = TClassBuilder<T, TqlxReportPage>("TqlxDMPPage")
                                     .Property("FontStyle", &T::FontStyle, &T::SetFontStyle)
                                     .NoDefault();
  return info;
}

TqlxDMPPage::TqlxDMPPage(TComponent *owner) : TqlxReportPage(owner) { SetPrinterFont(*Font(), fontStyle_); }

void TqlxDMPPage::SnapPaper(Int64 (*snap)(double)) {
  // Paper size is turned into pixels, then into a count of cells; that count is made whole and
  // converted back.
  const double width = double(snap(PaperWidth() * qx01cm / qx1CharX)) * qx1CharX / qx01cm;
  const double height = double(snap(PaperHeight() * qx01cm / qx1CharY)) * qx1CharY / qx01cm;
  StorePaper(PaperSize(), width, height);
  UpdateDimensions();
}

void TqlxDMPPage::SetPaperWidth(double value) {
  TqlxReportPage::SetPaperWidth(value);
  // Reads the width back after the base setter and snaps that; the height passes through
  // unchanged.
  StorePaper(PaperSize(), double(Round(PaperWidth() * qx01cm / qx1CharX)) * qx1CharX / qx01cm, PaperHeight());
  UpdateDimensions();
}

void TqlxDMPPage::SetPaperHeight(double value) {
  TqlxReportPage::SetPaperHeight(value);
  StorePaper(PaperSize(), PaperWidth(), double(Round(PaperHeight() * qx01cm / qx1CharY)) * qx1CharY / qx01cm);
  UpdateDimensions();
}

void TqlxDMPPage::SetPaperSize(int value) {
  TqlxReportPage::SetPaperSize(value);
  SnapPaper(&Round);
}

void TqlxDMPPage::SetDefaults() {
  TqlxReportPage::SetDefaults();
  SetLeftMargin(qx1CharX / qx01cm);
  SetRightMargin(qx1CharX / qx01cm);
  SetTopMargin(qx1CharY / qx01cm);
  SetBottomMargin(qx1CharY / qx01cm);
  // Cutting keeps the paper within its nominal size: 82.7 columns become 82, where rounding would
  // give 83.
  SnapPaper(&Trunc);
}

void TqlxDMPPage::SetFontStyle(TqlxDMPFontStyles value) {
  // Must be set before the loop, as the objects read the style back from this page.
  fontStyle_ = value;
  SetPrinterFont(*Font(), fontStyle_);
  // A copy, as AllObjects is refilled on every call.
  const std::vector<TqlxComponent *> objects = AllObjects();
  // ParentFont is already true here; setting it again makes a dot-matrix object fetch the new
  // style.
  for (TqlxComponent *object : objects)
    if (object->ParentFont())
      object->SetParentFont(true);
}
