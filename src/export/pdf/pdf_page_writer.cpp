// The writers of PDF pages on worker threads.
#include "export/pdf/pdf_page_writer.h"

#include "export/pdf/pdf_output.h"
#include "report/objects/report_page.h"

TqlxPDFPageWriter::TqlxPDFPageWriter(TqlxPDFFile &file, bool exportNotPrintable)
    : file_(file), exportNotPrintable_(exportNotPrintable),
      deflater_(std::make_unique<TqlxPDFDeflater>(TqlxPDFFile::PageCompressionLevel())) {}

TqlxPDFPageWriter::~TqlxPDFPageWriter() = default;

// Each call replaces both size_ and page_, so one writer can serve page after page, including
// after a page it gave up.
void TqlxPDFPageWriter::BeginPage(TqlxComponent *page) {
  size_ = PdfPageSize(dynamic_cast<TqlxReportPage *>(page));
  // The page's place among the others is the exporting thread's to give.
  page_ = std::make_unique<TqlxPDFPage>(file_, size_, 0, this);
}

bool TqlxPDFPageWriter::ExportView(TqlxComponent *object) {
  TqlxView *view = TqlxPDFPage::ExportedView(object, exportNotPrintable_);
  if (!view || !page_)
    return true;
  try {
    page_->AddObject(view);
  } catch (const TqlxPDFPageLeft &) {
    // Dropping the half-written page makes later ExportView calls return true without doing
    // anything and EndPage return null, until the next BeginPage.
    page_.reset();
    return false;
  }
  return true;
}

std::unique_ptr<TqlxPageWrittenAside> TqlxPDFPageWriter::EndPage() {
  if (!page_)
    return nullptr;
  auto written = std::make_unique<TqlxPDFPageWritten>();
  // The content has to be taken before the page is destroyed, and its uncompressed length is kept
  // because compression replaces the bytes.
  const std::string content = page_->TakeContent();
  page_.reset();
  written->size = size_;
  written->plainLength = qsizetype(content.size());
  written->content = file_.Compressed ? deflater_->Compress(content.data(), written->plainLength)
                                      : QByteArray(content.data(), written->plainLength);
  return written;
}

// Searches this thread's copy first and goes to the document only on a miss. The second search
// starts at the old size: with 3 fonts known and 5 after copying, only indexes 3 and 4 are tested.
// A font still missing abandons the page through the exception that ExportView catches.
int TqlxPDFPageWriter::NumberedFont(const QString &name, TFontStyles style, int charset) {
  auto find = [&](std::size_t from) {
    for (std::size_t i = from; i < numbered_.size(); ++i)
      if (numbered_[i].Matches(name, style, charset))
        return int(i);
    return -1;
  };
  int index = find(0);
  if (index < 0) {
    const std::size_t known = numbered_.size();
    file_.CopyNumberedFonts(numbered_);
    index = find(known);
  }
  if (index < 0)
    throw TqlxPDFPageLeft();
  return index;
}
