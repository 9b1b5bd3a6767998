// Documents for the PDF tests: objects placed on pages and saved through the
// writer, and the checks of the poppler and qpdf tools.
#pragma once

#include "export/pdf/pdf_file.h"
#include "support/test_support.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

class TqlxView;

namespace qlx::test {

// A text object at (left, top) in pixels on an unowned report.
std::unique_ptr<TqlxView> MakeMemo(const QString &text, double left, double top, double width = 300,
                                   double height = 20, const QString &font = "Arial", int charset = 1);

// Saves file with every page holding the given objects into path and returns
// the bytes.
std::string SavePdf(TqlxPDFFile &file, const std::vector<std::vector<TqlxView *>> &pages, const QString &path);

// "" when qpdf --check passes without warnings; its output otherwise.
std::string QpdfProblems(const QString &path, const QString &password = {});

// The tools every PDF test needs; the test is skipped when one is missing.
#define QLX_NEED_PDF_TOOLS()                                                                                      \
  do {                                                                                                            \
    for (const char *tool : {"qpdf", "pdfinfo", "pdffonts", "pdftotext"})                                        \
      if (!qlx::test::HaveTool(tool))                                                                             \
        GTEST_SKIP() << tool << " is not installed";                                                              \
  } while (false)

} // namespace qlx::test
