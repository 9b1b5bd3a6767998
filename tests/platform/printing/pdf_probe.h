// Test helper: page count and page sizes of a PDF as pdfinfo reads them.
#pragma once

#include "support/test_support.h"

#include <QByteArray>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <QString>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qlx::test {

struct PdfPages {
  int count = 0;
  std::vector<std::pair<int, int>> sizes; // points, rounded
};

// Reads fileName with pdfinfo; no value when pdfinfo is missing or rejects it
// (why says which).
inline std::optional<PdfPages> ProbePdf(const QString &fileName, std::string &why) {
  if (!HaveTool("pdfinfo")) {
    why = "pdfinfo is not installed";
    return std::nullopt;
  }
  ToolResult result = RunTool("pdfinfo", {"-f", "1", "-l", "9999", fileName}, {}, 60000);
  if (result.exitCode != 0) {
    why = "pdfinfo rejected " + fileName.toStdString() + ": " + result.err;
    return std::nullopt;
  }
  PdfPages pages;
  QString text = QString::fromStdString(result.out);
  QRegularExpressionMatch count = QRegularExpression(R"(^Pages:\s+(\d+))", QRegularExpression::MultilineOption)
                                      .match(text);
  pages.count = count.hasMatch() ? count.captured(1).toInt() : 0;
  QRegularExpression size(R"(^Page\s+\d+\s+size:\s+([\d.]+) x ([\d.]+) pts)", QRegularExpression::MultilineOption);
  for (auto it = size.globalMatch(text); it.hasNext();) {
    QRegularExpressionMatch match = it.next();
    pages.sizes.emplace_back(qRound(match.captured(1).toDouble()), qRound(match.captured(2).toDouble()));
  }
  return pages;
}

// ProbePdf of bytes written to a file of scratch; a failure of the running
// test when they cannot be read.
inline std::optional<PdfPages> ExpectPdf(const QByteArray &pdf, const ScratchDir &scratch) {
  QString file = scratch.File("probe.pdf");
  WriteFile(file, pdf.toStdString());
  std::string why;
  std::optional<PdfPages> pages = ProbePdf(file, why);
  if (!pages)
    ADD_FAILURE() << why;
  return pages;
}

} // namespace qlx::test
