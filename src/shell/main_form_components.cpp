// The main window's components and the settings its form stores for them.
#include "shell/main_form_components.h"

#include "designer/settings/designer_component.h"
#include "export/dot_matrix/dmp_export.h"
#include "export/html/html_export.h"
#include "export/image/image_export.h"
#include "export/pdf/pdf_export.h"
#include "export/text/txt_export.h"
#include "export/xlsx/xls_export.h"
#include "export/xml_spreadsheet/xml_export.h"
#include "objects/chart/chart_view.h"
#include "objects/db/db_data_set.h"
#include "objects/dialog_controls.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/graphics/graphics_objects.h"
#include "platform/rtl/exceptions.h"
#include "report/components/xml_serializer.h"
#include "report/document/compressor.h"
#include "report/document/crypter.h"
#include "report/document/report.h"
#include "report/xml/xml_variant_text.h"

#include <initializer_list>
#include <utility>

namespace {

using TStoredValues = std::initializer_list<std::pair<const char *, Variant>>;

// Reads stored values as the form's resource gives them, through the same
// published properties a template sets; a name the class does not publish is
// a fault of this table and raises.
void ReadStoredValues(TPersistent &component, TStoredValues values) {
  // The values become the attribute text of an XML element, Name="value" pairs each followed by a
  // space, which is the form XMLToProps reads. An empty list gives an empty text and so sets
  // nothing.
  AnsiString attributes;
  for (const auto &[name, value] : values)
    attributes += AnsiString(name) + "=\"" + VariantToXMLText(value) + "\" ";
  TqlxXMLSerializer serializer;
  serializer.XMLToProps(attributes, &component);
  // XMLToProps gathers its faults in Errors, so without this test a bad name would pass unnoticed
  // and its setting would be missing.
  if (serializer.Errors().Count() > 0)
    throw Exception("The main window's settings cannot be read: " + serializer.Errors().Text().trimmed());
}

// T needs a constructor that takes its owner. The pointer returned must not be deleted by the
// caller. As the form frees its components newest first, the order of the Add calls also fixes the
// order in which they go.
template <typename T> T *Add(TComponent &form, const QString &name) {
  auto *component = new T(&form); // owned by the form from here on
  component->SetName(name);
  return component;
}

// What all export filters of the window store.
void ReadFilterValues(TComponent &filter, TStoredValues values) {
  // The shared settings are read first, so a filter's own list can override one of them by naming
  // it again.
  ReadStoredValues(filter, {{"UseFileCache", true}, {"ShowProgress", true}, {"OverwritePrompt", false}});
  ReadStoredValues(filter, values);
}

} // namespace

void AddExportFilters(TComponent &owner) {
  ReadFilterValues(*Add<TqlxTXTExport>(owner, "qlxTXTExport1"), {{"ScaleWidth", 1.0},
                                                                  {"ScaleHeight", 1.0},
                                                                  {"Borders", false},
                                                                  {"Pseudogrpahic", false},
                                                                  {"PageBreaks", true},
                                                                  {"OEMCodepage", false},
                                                                  {"EmptyLines", false},
                                                                  {"LeadSpaces", false},
                                                                  {"PrintAfter", false},
                                                                  {"PrinterDialog", true},
                                                                  {"UseSavedProps", true}});
  ReadFilterValues(*Add<TqlxHTMLExport>(owner, "qlxHTMLExport1"),
                   {{"FixedWidth", true}, {"Background", false}, {"Centered", false}, {"EmptyLines", true}});
  ReadFilterValues(*Add<TqlxXLSExport>(owner, "qlxXLSExport1"), {{"ExportEMF", true},
                                                                  {"AsText", false},
                                                                  {"Background", true},
                                                                  {"FastExport", true},
                                                                  {"PageBreaks", true},
                                                                  {"EmptyLines", true},
                                                                  {"SuppressPageHeadersFooters", false}});
  auto *pdf = Add<TqlxPDFExport>(owner, "qlxPDFExport1");
  // The permissions go in through the setter as a typed value, not as text through
  // ReadStoredValues like the settings below.
  pdf->SetProtectionFlags(AllPdfPermissions());
  ReadFilterValues(*pdf,
                   {{"PrintOptimized", false},
                    {"Outline", false},
                    {"Background", false},
                    {"HTMLTags", true},
                    {"Author", QStringLiteral("Quillax®")},
                    {"Subject", QStringLiteral("Quillax® PDF export")},
                    {"Creator", QStringLiteral("Quillax®")},
                    {"HideToolbar", false},
                    {"HideMenubar", false},
                    {"HideWindowUI", false},
                    {"FitWindow", false},
                    {"CenterWindow", false},
                    {"PrintScaling", false}});
  ReadFilterValues(*Add<TqlxXMLExport>(owner, "qlxXMLExport1"), {{"Background", true},
                                                                  {"Creator", QStringLiteral("Quillax®")},
                                                                  {"EmptyLines", true},
                                                                  {"SuppressPageHeadersFooters", false}});
  // This filter has no settings of its own: the empty list leaves it with the three shared ones.
  ReadFilterValues(*Add<TqlxJPEGExport>(owner, "qlxJPEGExport1"), {});
  ReadFilterValues(*Add<TqlxDotMatrixExport>(owner, "qlxDotMatrixExport1"),
                   {{"EscModel", 0}, {"GraphicFrames", false}, {"SaveToFile", false}, {"UseIniSettings", true}});
}

// The form has no owner, so form_ alone frees it. It is made before the body runs, so each Add
// below has an owner; if a later step raises, the destruction of form_ frees the components added
// so far. The raw pointer members point into the form and own nothing.
TQXDesComponents::TQXDesComponents() : form_(std::make_unique<TComponent>(nullptr)) {
  form_->SetName("fmQX_Des");
  report_ = Add<TqlxReport>(*form_, "qlxReport1");
  report_->SetIniFile("\\Software\\Brennick");

  designer_ = Add<TqlxDesigner>(*form_, "qlxDesigner1");
  TFont font;
  font.SetName("Arial");
  // As in the VCL and GDI, a negative height is the character height in pixels without the
  // internal leading; 13 pixels are 9.75 points at 96 dpi.
  font.SetHeight(-13);
  designer_->SetDefaultFont(&font);

  cdsDummy_ = Add<TClientDataSet>(*form_, "cdsDummy");
  // CreateDataSet builds the table from the field definitions, so they have to come first. This
  // column just gives the table something to open with: BuildPlaceholder in the controller closes
  // it, clears definitions and fields, and defines its own.
  cdsDummy_->FieldDefs().Add("dummycol", ftString, 10);
  cdsDummy_->CreateDataSet();
  // No member keeps the adapter; after the constructor it is reached through Form by its name.
  auto *adapter = Add<TqlxDBDataset>(*form_, "qlxDBDataset1");
  adapter->SetUserName("qlxDBDataset1");
  // The source has no data set yet; the controller's SelectCDS connects it to the table chosen.
  gridSource_ = Add<TDataSource>(*form_, "DataSource1");

  Add<TqlxChartObject>(*form_, "qlxChartObject1");
  Add<TqlxDialogControls>(*form_, "qlxDialogControls1");
  Add<TqlxGZipCompressor>(*form_, "qlxGZipCompressor1");
  Add<TqlxCrypt>(*form_, "qlxCrypt1");

  // Added last and therefore freed first: the filters are gone before the crypter, the compressor,
  // the designer and the report. A component added after this line would go before them.
  AddExportFilters(*form_);
}

// The form frees its components newest first, so the compressor and crypter
// hand back the classes that were current before them.
TQXDesComponents::~TQXDesComponents() = default;
