// Report pages and the data page: paper, orientation, margins, columns, the
// arrangement of bands and the background picture.
#include "report/objects/report_page.h"

#include "platform/rtl/conversions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_lists.h"
#include "report/components/class_kind_cache.h"
#include "report/components/class_kinds.h"
#include "report/components/model_floats.h"
#include "report/data/data_set.h"
#include "report/objects/bands.h"
#include "report/objects/column_bounds.h"
#include "report/objects/frame.h"
#include "report/objects/paper_table.h"
#include "report/objects/picture_view.h"
#include "report/objects/printers.h"
#include "report/resources/resources.h"
#include "report/text/layout_rounding.h"

#include <utility>

using qlx::layout::RoundInt;

// The unnamed argument serves to pick the overload; its value is not used.
const TEnumInfo &GetEnumInfo(TPrinterOrientation) {
  static const TEnumInfo info("TPrinterOrientation", {"poPortrait", "poLandscape"});
  return info;
}

const TEnumInfo &GetEnumInfo(TqlxDuplexMode) {
  // The order of the names matters beyond storage: the printers take the duplex mode plus 1, so
  // dmSimplex arrives there as 4.
  static const TEnumInfo info("TqlxDuplexMode", {"dmNone", "dmVertical", "dmHorizontal", "dmSimplex"});
  return info;
}

// --- TqlxPage ----------------------------------------------------------------------

const TClassInfo &TqlxPage::StaticClassInfo() {
  using T = TqlxPage;
  // Modifiers such as Stored and Default belong to the property named just before them, so a new
  // property must not be put between the two.
  static const TClassInfo info = TClassBuilder<T, TqlxComponent>("TqlxPage")
                                     .Property("Font", &T::Font, &T::SetFont)
                                     .Stored(&T::IsFontStored)
                                     .Property("Visible", &T::Visible, &T::SetVisible)
                                     .Default(true)
                                     .Abstract();
  return info;
}

// --- TqlxReportPage -------------------------------------------------------------------

const TClassInfo &TqlxReportPage::StaticClassInfo() {
  using T = TqlxReportPage;
  // The order counts when values are applied one after another. SetOrientation swaps the paper
  // size and turns the margins, so it stands before them. SetPaperWidth and SetPaperHeight make
  // the paper custom, so PaperSize follows to restore the number. SetColumns divides the printable
  // width and refills ColumnWidth and ColumnPositions, so it stands after the margins and before
  // those two.
  static const TClassInfo info =
      TClassBuilder<T, TqlxPage>("TqlxReportPage")
          .Property("Orientation", &T::Orientation, &T::SetOrientation)
          .Default(poPortrait)
          .Property("PaperWidth", &T::PaperWidth, &T::SetPaperWidth)
          .Property("PaperHeight", &T::PaperHeight, &T::SetPaperHeight)
          .Property("PaperSize", &T::PaperSize, &T::SetPaperSize)
          .Property("LeftMargin", &T::LeftMargin, &T::SetLeftMargin)
          .Property("RightMargin", &T::RightMargin, &T::SetRightMargin)
          .Property("TopMargin", &T::TopMargin, &T::SetTopMargin)
          .Property("BottomMargin", &T::BottomMargin, &T::SetBottomMargin)
          .Property("MirrorMargins", &T::MirrorMargins, &T::SetMirrorMargins)
          .Default(false)
          .Property("Columns", &T::Columns, &T::SetColumns)
          .Default(0)
          .Property("ColumnWidth", &T::ColumnWidth, &T::SetColumnWidth)
          .Property("ColumnPositions", &T::ColumnPositions, &T::SetColumnPositions)
          .Property("Bin", &T::Bin, &T::SetBin)
          .Default(7)
          .Property("BinOtherPages", &T::BinOtherPages, &T::SetBinOtherPages)
          .Default(7)
          .Property("BackPicture", &T::BackPicture, &T::SetBackPicture)
          .Property("BackPictureVisible", &T::BackPictureVisible, &T::SetBackPictureVisible)
          .Default(true)
          .Property("BackPicturePrintable", &T::BackPicturePrintable, &T::SetBackPicturePrintable)
          .Default(true)
          .Property("PageCount", &T::PageCount, &T::SetPageCount)
          .Default(1)
          .Property("Color", &T::Color, &T::SetColor)
          .TypeName("TColor")
          .Default(clTransparent)
          .Property("DataSet", &T::DataSet, &T::SetDataSet)
          .Property("DataSetName", &T::DataSetName, &T::SetDataSetName)
          .Property("Duplex", &T::Duplex, &T::SetDuplex)
          .Default(dmNone)
          .Property("Frame", &T::Frame, &T::SetFrame)
          .Property("EndlessHeight", &T::EndlessHeight, &T::SetEndlessHeight)
          .Default(false)
          .Property("EndlessWidth", &T::EndlessWidth, &T::SetEndlessWidth)
          .Default(false)
          .Property("LargeDesignHeight", &T::LargeDesignHeight, &T::SetLargeDesignHeight)
          .Default(false)
          .Property("OutlineText", &T::OutlineText, &T::SetOutlineText)
          .Property("PrintIfEmpty", &T::PrintIfEmpty, &T::SetPrintIfEmpty)
          .Default(true)
          .Property("PrintOnPreviousPage", &T::PrintOnPreviousPage, &T::SetPrintOnPreviousPage)
          .Default(false)
          .Property("ResetPageNumbers", &T::ResetPageNumbers, &T::SetResetPageNumbers)
          .Default(false)
          .Property("TitleBeforeHeader", &T::TitleBeforeHeader, &T::SetTitleBeforeHeader)
          .Default(true)
          .Property("HGuides", &T::HGuides, &T::SetHGuides)
          .Property("VGuides", &T::VGuides, &T::SetVGuides)
          .Event("OnAfterPrint", "TqlxNotifyEvent", &T::OnAfterPrint, &T::SetOnAfterPrint)
          .Event("OnBeforePrint", "TqlxNotifyEvent", &T::OnBeforePrint, &T::SetOnBeforePrint)
          .Event("OnManualBuild", "TqlxNotifyEvent", &T::OnManualBuild, &T::SetOnManualBuild);
  return info;
}

// The background picture object gets no owner: the unique_ptr alone frees it.
TqlxReportPage::TqlxReportPage(TComponent *owner)
    : TqlxPage(owner), columnPositions_(std::make_unique<TStringList>()), hGuides_(std::make_unique<TStringList>()),
      vGuides_(std::make_unique<TStringList>()), backPicture_(std::make_unique<TqlxPictureView>(nullptr)) {
  SetBaseName("Page");
  backPicture_->SetColor(clTransparent);
  // The picture object stretches by default; without the fixed aspect ratio the background fills
  // the whole printable area.
  backPicture_->SetKeepAspectRatio(false);
  // Paper number 9 is A4. The call also computes the page's width and height, so it stands last.
  SetPaperSize(9);
}

TqlxReportPage::~TqlxReportPage() {
  // The subreport may outlive its page and must not keep a pointer to it.
  if (subReport_)
    subReport_->SetPage(nullptr);
}

QString TqlxReportPage::ClassDescription() const { return qlxResources().Get("obRepPage"); }

void TqlxReportPage::Notification(TComponent *component, TOperation operation) {
  TqlxPage::Notification(component, operation);
  // Drops the reference when the data set itself is being destroyed, so that no dangling pointer
  // remains.
  if (operation == opRemove)
    dataSet_.Removed(component);
}

void TqlxReportPage::SetPaperWidth(double value) {
  paperWidth_ = RoundTo8Places(value);
  // A size entered by hand makes the paper custom, even when it happens to equal a standard one.
  paperSize_ = CustomPaperSize;
  UpdateDimensions();
}

void TqlxReportPage::SetPaperHeight(double value) {
  paperHeight_ = RoundTo8Places(value);
  paperSize_ = CustomPaperSize;
  UpdateDimensions();
}

void TqlxReportPage::SetPaperSize(int value) {
  paperSize_ = value;
  // Custom numbers keep the present width and height, so there is nothing to recompute.
  if (value >= CustomPaperSize)
    return;
  double width = 0, height = 0;
  // Sizes are looked up upright and swapped for landscape: number 9 gives 210 x 297 in portrait
  // and 297 x 210 in landscape. A number missing from the table is stored, but the size stays.
  if (LookupPaperSize(value, width, height)) {
    if (orientation_ == poLandscape)
      std::swap(width, height);
    paperWidth_ = width;
    paperHeight_ = height;
  }
  UpdateDimensions();
}

void TqlxReportPage::SetDefaults() {
  leftMargin_ = rightMargin_ = topMargin_ = bottomMargin_ = 10;
  if (const TqlxCustomPrinter *printer = SharedPrinters().Current()) {
    StorePaper(printer->DefaultPaperNumber(), printer->DefaultPaperWidth(), printer->DefaultPaperHeight());
    // Set directly instead of through SetOrientation: the printer's default size was measured in
    // its default orientation, and the setter would swap it once more and turn the margins.
    if (printer->DefaultLandscape())
      orientation_ = poLandscape;
  }
  UpdateDimensions();
}

// Converts the paper size from millimetres to the model's units and rounds to whole ones. Each
// change of the paper size has to end here, or the page object and its paper disagree.
void TqlxReportPage::UpdateDimensions() {
  SetWidth(RoundInt(paperWidth_ * qx01cm));
  SetHeight(RoundInt(paperHeight_ * qx01cm));
}

void TqlxReportPage::SetSizeAndDimensions(int paperSize, double paperWidth, double paperHeight) {
  // SetPaperWidth and SetPaperHeight are avoided because each would turn the given paper number
  // into the custom one.
  StorePaper(paperSize, RoundTo8Places(paperWidth), RoundTo8Places(paperHeight));
  UpdateDimensions();
}

void TqlxReportPage::ClearGuides() {
  hGuides_->Clear();
  vGuides_->Clear();
}

// Returns the first match in object order, derived classes included. The cast relies on bandClass
// being a band class; any other class would make the returned pointer wrong.
TqlxBand *TqlxReportPage::FindBandOfClass(const TClassInfo &bandClass) const {
  for (TqlxComponent *object : Objects())
    if (const TClassInfo *info = object->ClassInfo(); info && info->InheritsFrom(bandClass))
      return static_cast<TqlxBand *>(object);
  return nullptr;
}

void TqlxReportPage::SetOrientation(TPrinterOrientation value) {
  if (value != orientation_) {
    std::swap(paperWidth_, paperHeight_);
    // The copies are needed because the margins are overwritten one by one. Margins turn with the
    // sheet: left 10, right 20, top 30, bottom 40 in portrait become left 30, right 40, top 20,
    // bottom 10 in landscape, and the other branch restores the first set exactly.
    const double left = leftMargin_, right = rightMargin_, top = topMargin_, bottom = bottomMargin_;
    if (value == poLandscape) {
      leftMargin_ = top;
      rightMargin_ = bottom;
      topMargin_ = right;
      bottomMargin_ = left;
    } else {
      leftMargin_ = bottom;
      rightMargin_ = top;
      topMargin_ = left;
      bottomMargin_ = right;
    }
    orientation_ = value;
    UpdateDimensions();
  }
  orientation_ = value;
}

void TqlxReportPage::SetColumns(int value) {
  // Checked before anything changes, and against the printable width, so paper size and margins
  // should be set first.
  CheckColumnsFit(Name(), value, PrintableWidth() * qx01cm);
  columns_ = value;
  columnPositions_->Clear();
  // For 0 or less the position list stays empty and columnWidth_ keeps its last value.
  if (value <= 0)
    return;
  // Evenly spaced columns without gaps: 190 mm of printable width and 2 columns give a width of 95
  // and the positions 0 and 95.
  columnWidth_ = PrintableWidth() / value;
  for (int i = 0; i < value; ++i)
    columnPositions_->Add(FloatToStr(i * columnWidth_));
}

void TqlxReportPage::SetColumnPositions(TStringList *value) { columnPositions_->Assign(value); }
void TqlxReportPage::SetHGuides(TStringList *value) { hGuides_->Assign(value); }
void TqlxReportPage::SetVGuides(TStringList *value) { vGuides_->Assign(value); }

// Picture, colour and frame of the page all live in backPicture_, so a single Draw in
// DrawBackPicture paints them together.
TPicture *TqlxReportPage::BackPicture() const { return backPicture_->Picture(); }
void TqlxReportPage::SetBackPicture(TPicture *value) { backPicture_->SetPicture(value); }
TColor TqlxReportPage::Color() const { return backPicture_->Color(); }
void TqlxReportPage::SetColor(TColor value) { backPicture_->SetColor(value); }
TqlxFrame *TqlxReportPage::Frame() const { return backPicture_->Frame(); }
void TqlxReportPage::SetFrame(TqlxFrame *value) { backPicture_->SetFrame(value); }

void TqlxReportPage::SetPageCount(int value) {
  // Zero and negative counts are ignored and the previous count stays.
  if (value > 0)
    pageCount_ = value;
}

void TqlxReportPage::ArrangeChildren() {
  // The page shrinks to its printable area for the time of the arrangement, so that children are
  // aligned between the margins. UpdateDimensions at the end restores the full paper size; an
  // early return in between would leave the page too small.
  SetWidth(PrintableWidth() * qx01cm);
  SetHeight(PrintableHeight() * qx01cm);
  TqlxPage::ArrangeChildren();
  const double printableHeight = PrintableHeight() * qx01cm;
  for (TqlxComponent *object : Objects()) {
    // Told by the kind remembered for the class: a rebuilt page is arranged
    // each time, and a cast would walk the deep band hierarchy for every child.
    if (!qlx::IsOfKnownKind(object, qlx::BandKind))
      continue;
    // Needs no runtime check, as the kind test above has let through bands alone.
    auto *band = static_cast<TqlxBand *>(object);
    if (band->Vertical()) {
      // Vertical bands reach from their top down to the lower margin.
      band->SetHeight(printableHeight - band->Top());
    } else if (columns_ >= 2 && !dynamic_cast<TqlxNullBand *>(band) && !dynamic_cast<TqlxReportSummary *>(band) &&
               !dynamic_cast<TqlxPageHeader *>(band) && !dynamic_cast<TqlxPageFooter *>(band) &&
               !dynamic_cast<TqlxReportTitle *>(band)) {
      // With two or more columns a band gets the width of one column. The classes excluded in the
      // condition belong to the page or report as a whole and keep the full width.
      band->SetWidth(columnWidth_ * qx01cm);
    } else {
      // Width() is still the printable width here, so the band ends at the right margin.
      band->SetWidth(Width() - band->Left());
    }
    // Comes after the band's own size is settled, because its children are aligned within that
    // size.
    band->ArrangeChildren();
  }
  UpdateDimensions();
}

void TqlxReportPage::DrawBackPicture(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  // The size is refreshed on each call, before the visibility test, because paper and margins may
  // have changed since the last drawing.
  backPicture_->SetWidth(PrintableWidth() * qx01cm);
  backPicture_->SetHeight(PrintableHeight() * qx01cm);
  if (!backPictureVisible_ || (IsPrinting() && !backPicturePrintable_))
    return;
  // The margins are scaled like the rest of the page: at scaleX 2 a left margin of 10 mm moves the
  // picture right by 20 * qx01cm.
  backPicture_->Draw(canvas, scaleX, scaleY, offsetX + scaleX * leftMargin_ * qx01cm,
                     offsetY + scaleY * topMargin_ * qx01cm);
}

// --- TqlxDataPage ------------------------------------------------------------------------

const TClassInfo &TqlxDataPage::StaticClassInfo() {
  using T = TqlxDataPage;
  // A data page has no paper, so its position and size are published directly, whereas a report
  // page derives its size from the paper.
  static const TClassInfo info = TClassBuilder<T, TqlxPage>("TqlxDataPage")
                                     .Property("Height", &T::Height, &T::SetHeight)
                                     .Property("Left", &T::Left, &T::SetLeft)
                                     .Property("Top", &T::Top, &T::SetTop)
                                     .Property("Width", &T::Width, &T::SetWidth);
  return info;
}

TqlxDataPage::TqlxDataPage(TComponent *owner) : TqlxPage(owner) {
  SetWidth(1000);
  SetHeight(1000);
}

QString TqlxDataPage::ClassDescription() const { return qlxResources().Get("obDataPage"); }
