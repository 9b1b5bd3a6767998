/*
 * Shows and reads lengths in the units chosen in the designer, and registers the report designer's
 * editors. Object lengths are held in pixels, 96 to the inch, and page lengths in millimetres;
 * ToUnits and FromUnits convert each kind, and CharRatio supplies the character size along the
 * axis concerned. Typed text is converted and checked before anything is written, for pages also
 * against the room the margins leave. The registration at the end ties editors to classes and
 * property names and hides properties from the inspector.
 */
#include "designer/inspector/unit_editors.h"

#include "designer/inspector/binding_editors.h"
#include "designer/inspector/choice_editors.h"
#include "designer/inspector/dialog_editors.h"
#include "designer/inspector/editor_registries.h"
#include "designer/inspector/event_editor.h"
#include "designer/inspector/sample_editors.h"
#include "designer/settings/designer_units.h"
#include "engine/dialogs/page_lengths.h"
#include "platform/graphics/graphics_objects.h"
#include "platform/rtl/conversions.h"
#include "report/document/custom_designer.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/memo_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/report_page.h"
#include "report/objects/subreport.h"
#include "report/resources/resources.h"
#include "report/text/number_text.h"

#include <cmath>

namespace {

// A character cell is 9.6 by 17 pixels, so an inch across holds 10 characters.
constexpr double kPixelsPerInch = 96, kMillimetresPerInch = 25.4, kCharWidth = 9.6, kCharHeight = 17;

// An editor without a designer works in pixels.
int UnitsOf(const TqlxCustomDesigner *designer) { return designer ? designer->Units() : duPixels; }

// Kilometres of paper: beyond any sheet, and well inside the whole pixels the
// designer rounds lengths to and draws them in at any zoom.
constexpr double kLongestLengthPixels = 1e7;

// The length typed, in pixels; one beyond any sheet is an invalid value.
double CheckedLength(double pixels) {
  // Written as a negated <= so that NaN, for which every ordered comparison is false, is refused
  // too; a plain > would let it through. The absolute value applies the limit to negative lengths
  // as well.
  if (!(std::fabs(pixels) <= kLongestLengthPixels))
    throw Exception(qlxResources().Get("prInvProp"));
  return pixels;
}

} // namespace

// Only the text is rounded; the stored value keeps its full precision.
QString TqlxLocSizeXProperty::GetValueText() const {
  // To the designer's 8 decimals first: 25.4 mm are 96 pixels, not 95.99999999999999.
  return FloatToStrShort(std::round(ToUnits(UnitsOf(Designer()), GetFloatValue()) * 1e8) / 1e8);
}

void TqlxLocSizeXProperty::SetValueText(const QString &text) {
  // The limit is in pixels, so the conversion has to come before the check. A refused length
  // throws before SetFloatValue and leaves the old value in place.
  SetFloatValue(CheckedLength(FromUnits(UnitsOf(Designer()), StrToFloatAny(text))));
}

double TqlxLocSizeXProperty::CharRatio() const { return kCharWidth; }

// For 96 pixels this gives 2.54 cm, 1 inch or, at 9.6 pixels a character, 10 characters. Pixels
// and unknown units take the default branch unchanged.
double TqlxLocSizeXProperty::ToUnits(int units, double value) const {
  switch (units) {
  case duCM: return value / kPixelsPerInch * 2.54;
  case duInches: return value / kPixelsPerInch;
  case duChars: return value / CharRatio();
  default: return value;
  }
}

// Has to stay the exact inverse of ToUnits, or setting the text just shown would change the value.
double TqlxLocSizeXProperty::FromUnits(int units, double value) const {
  switch (units) {
  case duCM: return value * kPixelsPerInch / 2.54;
  case duInches: return value * kPixelsPerInch;
  case duChars: return value * CharRatio();
  default: return value;
  }
}

double TqlxLocSizeYProperty::CharRatio() const { return kCharHeight; }

double TqlxPaperXProperty::ToUnits(int units, double value) const {
  switch (units) {
  case duCM: return value / 10;
  case duInches: return value / kMillimetresPerInch;
  case duChars: return value * kPixelsPerInch / kMillimetresPerInch / CharRatio();
  default: return value * kPixelsPerInch / kMillimetresPerInch;
  }
}

// The result is in millimetres: 21 typed as centimetres gives 210, and 96 pixels give 25.4.
double TqlxPaperXProperty::FromUnits(int units, double value) const {
  switch (units) {
  case duCM: return value * 10;
  case duInches: return value * kMillimetresPerInch;
  case duChars: return value * kMillimetresPerInch / kPixelsPerInch * CharRatio();
  default: return value * kMillimetresPerInch / kPixelsPerInch;
  }
}

void TqlxPaperXProperty::SetValueText(const QString &text) {
  const double value = FromUnits(UnitsOf(Designer()), StrToFloatAny(text));
  // Called only for its exception. The limit is in pixels, so the millimetres are converted for
  // the test and the result is dropped.
  CheckedLength(value * kPixelsPerInch / kMillimetresPerInch);
  // Every selected page is checked before the single write below, so one page without room stops
  // the change for all. EditedObjects and PropInfos run in parallel: the same index gives an
  // object and its property.
  for (size_t i = 0; i < EditedObjects().size(); ++i) {
    const auto *page = dynamic_cast<const TqlxReportPage *>(EditedObjects()[i]);
    if (!page)
      continue;
    const QString &name = PropInfos()[i]->Name();
    // Puts the typed value in place of the property being edited and keeps the other lengths, so
    // the check sees the page as it would be afterwards. With LeftMargin edited to 20 on a page
    // 210 wide, it yields 20 for LeftMargin and still 210 for PaperWidth.
    const auto lengthOr = [&](const char *property, double current) { return name == property ? value : current; };
    const QString room = PaperRoomError(
        lengthOr("PaperWidth", page->PaperWidth()), lengthOr("PaperHeight", page->PaperHeight()),
        lengthOr("LeftMargin", page->LeftMargin()), lengthOr("RightMargin", page->RightMargin()),
        lengthOr("TopMargin", page->TopMargin()), lengthOr("BottomMargin", page->BottomMargin()));
    if (!room.isEmpty())
      throw Exception(room);
  }
  SetFloatValue(value);
}

double TqlxPaperYProperty::CharRatio() const { return kCharHeight; }

void TqlxFontSizeProperty::SetValueText(const QString &text) {
  // Compares the number and not the text, so "00" is refused like "0". Negative numbers pass this
  // test.
  if (StrToInt(text) == 0)
    ThrowInvalidValue();
  TqlxIntegerProperty::SetValueText(text);
}

void RegisterDesignerPropertyEditors() {
  TqlxPropertyEditorCollection &editors = PropertyEditorRegistry();
  const TClassInfo *component = &TqlxComponent::StaticClassInfo();
  const TClassInfo *page = &TqlxReportPage::StaticClassInfo();
  const TClassInfo *dataBand = &TqlxDataBand::StaticClassInfo();
  const auto *x = PropertyEditorClass<TqlxLocSizeXProperty>();
  const auto *y = PropertyEditorClass<TqlxLocSizeYProperty>();
  editors.RegisterPropertyEditor("Extended", component, "Left", x);
  editors.RegisterPropertyEditor("Extended", component, "Top", y);
  editors.RegisterPropertyEditor("Extended", component, "Width", x);
  editors.RegisterPropertyEditor("Extended", component, "Height", y);
  // Page lengths are in millimetres, so they need these editors instead of the pixel ones above.
  // Widths and side margins take the horizontal editor, heights and the top and bottom margins the
  // vertical one; the two differ in character size.
  editors.RegisterPropertyEditor("Extended", page, "PaperWidth", PropertyEditorClass<TqlxPaperXProperty>());
  editors.RegisterPropertyEditor("Extended", page, "PaperHeight", PropertyEditorClass<TqlxPaperYProperty>());
  editors.RegisterPropertyEditor("Extended", page, "LeftMargin", PropertyEditorClass<TqlxPaperXProperty>());
  editors.RegisterPropertyEditor("Extended", page, "RightMargin", PropertyEditorClass<TqlxPaperXProperty>());
  editors.RegisterPropertyEditor("Extended", page, "TopMargin", PropertyEditorClass<TqlxPaperYProperty>());
  editors.RegisterPropertyEditor("Extended", page, "BottomMargin", PropertyEditorClass<TqlxPaperYProperty>());
  editors.RegisterPropertyEditor("Integer", page, "PaperSize", PropertyEditorClass<TqlxPaperProperty>());
  editors.RegisterPropertyEditor("Integer", &TFont::StaticClassInfo(), "Size",
                                 PropertyEditorClass<TqlxFontSizeProperty>());
  editors.RegisterEventEditor(PropertyEditorClass<TqlxEventProperty>());
  RegisterSamplePropertyEditors();
  editors.RegisterPropertyEditor("String", &TqlxMemoView::StaticClassInfo(), "Style",
                                 PropertyEditorClass<TqlxStyleProperty>());
  editors.RegisterPropertyEditor("Extended", dataBand, "ColumnWidth", x);
  editors.RegisterPropertyEditor("Extended", dataBand, "ColumnGap", x);
  const TClassInfo *printOptions = &TqlxPrintOptions::StaticClassInfo();
  editors.RegisterPropertyEditor("String", printOptions, "Printer", PropertyEditorClass<TqlxPrinterProperty>());
  editors.RegisterPropertyEditor("Integer", printOptions, "PrintOnSheet", PropertyEditorClass<TqlxSheetProperty>());
  // These three are registered by type and property name without a class.
  editors.RegisterPropertyEditor("Extended", nullptr, "NextCrossGap", x);
  editors.RegisterPropertyEditor("Extended", nullptr, "AddWidth", x);
  editors.RegisterPropertyEditor("Extended", nullptr, "AddHeight", y);
  RegisterDialogPropertyEditors();
  RegisterBindingPropertyEditors();

  // The names form one list separated by semicolons. Adjacent literals are joined as they stand,
  // so a literal that another follows must end in a semicolon, or two names would merge into one.
  editors.HideProperties(&TqlxReport::StaticClassInfo(),
                         "DefaultLanguage;IniFile;Name;Preview;ScriptLanguage;ScriptText;Tag;Variables;DataSetName;"
                         "DotMatrixReport;OldStyleProgress;ShowProgress;StoreInDFM;ParentReport");
  editors.HideProperties(&TqlxEngineOptions::StaticClassInfo(),
                         "NewSilentMode;MaxMemSize;PrintIfEmpty;SilentMode;TempDir;UseFileCache");
  editors.HideProperties(&TqlxPreviewOptions::StaticClassInfo(),
                         "AllowEdit;Buttons;DoubleBuffered;Maximized;MDIChild;Modal;ShowCaptions;Zoom;ZoomMode");
  editors.HideProperties(&TqlxReportOptions::StaticClassInfo(), "CreateDate;LastChange;Compressed;Password");
  // ColumnWidth is hidden here for pages, while data bands have theirs registered above with the
  // horizontal pixel editor.
  editors.HideProperties(page, "Bin;BinOtherPages;ColumnWidth;ColumnPositions;DataSetName;HGuides;VGuides");
  editors.HideProperties(&TqlxDMPPage::StaticClassInfo(), "BackPicture;Color;Font;Frame");
  editors.HideProperties(&TqlxReportComponent::StaticClassInfo(), "GroupIndex");
  editors.HideProperties(&TqlxView::StaticClassInfo(), "DataSetName");
  editors.HideProperties(&TqlxBand::StaticClassInfo(), "Vertical");
  editors.HideProperties(dataBand, "DataSetName");
  editors.HideProperties(&TqlxGroupHeader::StaticClassInfo(), "DrillName");
  editors.HideProperties(&TFont::StaticClassInfo(), "Height;Pitch");
  editors.HideProperties(&TqlxHighlight::StaticClassInfo(), "Active");
  editors.HideProperties(&TqlxPictureView::StaticClassInfo(), "ImageIndex");
  editors.HideProperties(&TqlxSubreport::StaticClassInfo(), "Page");
  editors.HideProperties(&TqlxDataPage::StaticClassInfo(), "Left;Tag;Top;Visible");
  editors.HideProperties(&TqlxCustomMemoView::StaticClassInfo(), "FirstParaBreak;LastParaBreak");
}
