/*
 * Builds text objects, puts them on the pages of a PDF, saves it and hands back its bytes, and
 * turns a qpdf run into a string that is empty on success.
 */
#include "export/pdf/pdf_test_support.h"

#include "export/pdf/pdf_page.h"
#include "platform/rtl/streams.h"
#include "report/objects/memo_view.h"

#include <QFile>

namespace qlx::test {

std::unique_ptr<TqlxView> MakeMemo(const QString &text, double left, double top, double width, double height,
                                   const QString &font, int charset) {
  auto memo = std::make_unique<TqlxMemoView>(nullptr);
  memo->SetBounds(left, top, width, height);
  memo->Font()->SetName(font);
  memo->Font()->SetSize(10);
  memo->Font()->SetCharset(charset);
  memo->Memo()->SetText(text);
  return memo;
}

std::string SavePdf(TqlxPDFFile &file, const std::vector<std::vector<TqlxView *>> &pages, const QString &path) {
  // An identifier the caller has already made is kept.
  if (file.DocumentID().isEmpty())
    file.NewDocumentID();
  // An empty inner list still adds its page, so {{memo}, {}} gives two pages, the second blank.
  for (const auto &objects : pages) {
    TqlxPDFPage *page = file.AddPage(nullptr);
    for (TqlxView *view : objects)
      page->AddObject(view);
  }
  {
    // The inner block destroys the stream before ReadFile opens the same path.
    TFileStream stream(path, fmCreate);
    file.SaveToStream(stream);
  }
  return ReadFile(path);
}

std::string QpdfProblems(const QString &path, const QString &password) {
  QStringList arguments{"--check"};
  if (!password.isEmpty())
    arguments << "--password=" + password;
  ToolResult result = RunTool("qpdf", arguments << path);
  // A zero exit code is not enough: error output or a WARNING also counts as a problem.
  if (result.exitCode == 0 && result.err.empty() && result.out.find("WARNING") == std::string::npos)
    return {};
  return result.out + result.err;
}

} // namespace qlx::test
