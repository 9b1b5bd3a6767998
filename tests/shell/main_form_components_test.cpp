// The main window's components: what creating them registers and what
// freeing them puts back, and the settings the window stores for them.
#include "shell/main_form_components.h"

#include "designer/settings/designer_component.h"
#include "export/pdf/pdf_export.h"
#include "objects/chart/chart_view.h"
#include "platform/graphics/graphics_objects.h"
#include "report/components/design_registries.h"
#include "report/document/export_filter.h"
#include "report/document/compressor.h"
#include "report/document/crypter.h"
#include "report/document/report.h"

#include <gtest/gtest.h>

namespace {

TEST(MainFormComponents, RegisterFiltersAndLayersForTheirLifetime) {
  // Both values are read before the components exist, so the test holds whatever was registered
  // earlier.
  const int filters = ExportFilterRegistry().Count();
  const TClassInfo *compressor = CompressorClass();
  {
    // The inner block ends the object's life before the last four checks, which look at what its
    // destructor put back.
    TQXDesComponents components;
    QStringList added;
    // New filters are appended, so counting from the old total lists just those added here, in
    // their order of registration.
    for (int i = filters; i < ExportFilterRegistry().Count(); ++i)
      added << ExportFilterRegistry().GetItem(i).Filter->ClassInfo()->ClassName();
    EXPECT_EQ(added, QStringList({"TqlxTXTExport", "TqlxHTMLExport", "TqlxXLSExport", "TqlxPDFExport", "TqlxXMLExport", "TqlxJPEGExport",
                                  "TqlxDotMatrixExport"}));
    // Compares addresses: the global accessor must return the very object that the form owns under
    // this name.
    EXPECT_EQ(DotMatrixExport(), components.Form().FindComponent("qlxDotMatrixExport1"));
    EXPECT_NE(dynamic_cast<TqlxChartObject *>(components.Form().FindComponent("qlxChartObject1")), nullptr);
    EXPECT_EQ(CompressorClass(), &TqlxGZipCompressor::StaticClassInfo());
    EXPECT_EQ(CrypterClass(), &TqlxCrypt::StaticClassInfo());
    EXPECT_EQ(CurrentDesigner(), &components.Designer());

    auto *pdf = dynamic_cast<TqlxPDFExport *>(components.Form().FindComponent("qlxPDFExport1"));
    // The cast gives null for a missing component or one of another type, and the lines below
    // dereference it.
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->Author(), QStringLiteral("Quillax®"));
    EXPECT_EQ(pdf->Subject(), QStringLiteral("Quillax® PDF export"));
    EXPECT_FALSE(pdf->OverwritePrompt());
    EXPECT_EQ(components.Report().IniFile(), "\\Software\\Brennick");
    EXPECT_EQ(components.Designer().DefaultFont()->Name(), "Arial");
    EXPECT_EQ(components.Designer().DefaultFont()->Height(), -13);
  }
  EXPECT_EQ(ExportFilterRegistry().Count(), filters);
  // The compressor returns to the class set before, whatever it was, while the designer and the
  // dot-matrix filter go back to null.
  EXPECT_EQ(CompressorClass(), compressor);
  EXPECT_EQ(CurrentDesigner(), nullptr);
  EXPECT_EQ(DotMatrixExport(), nullptr);
}

} // namespace
