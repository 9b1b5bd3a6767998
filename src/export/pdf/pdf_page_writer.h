// Pages of a PDF document written on worker threads, one writer each, while
// the exporting thread adds the pages before them: each page's content stream,
// compressed as the document stores it, which the exporting thread then only
// files in its turn. A worker writes a page in fonts the pages before it
// numbered already (the font list is numbered by first use, in page order), so
// its content is the one the exporting thread would write; a page that uses a
// font not numbered yet, needs glyphs beyond its fonts' code pages or draws an
// object as an image is left to the exporting thread.
#pragma once

#include "export/pdf/pdf_file.h"
#include "export/pdf/pdf_page.h"
#include "report/document/export_filter.h"
#include "report/text/draw_text.h"

#include <QByteArray>
#include <memory>
#include <vector>

class TqlxPDFDeflater;

// Raised inside a page written aside where the page needs the exporting thread.
struct TqlxPDFPageLeft {};

class TqlxPDFPageWritten : public TqlxPageWrittenAside {
public:
  TqlxPDFPageSize size;
  QByteArray content; // as the document stores it: compressed when it is
  qsizetype plainLength = 0;
};

class TqlxPDFPageWriter : public TqlxPageWriterAside {
public:
  // file: the document being exported, whose options stay as they are while
  // pages are written.
  TqlxPDFPageWriter(TqlxPDFFile &file, bool exportNotPrintable);
  ~TqlxPDFPageWriter() override;

  void BeginPage(TqlxComponent *page) override;
  bool ExportView(TqlxComponent *object) override;
  std::unique_ptr<TqlxPageWrittenAside> EndPage() override;

  // The number the document gave the text font, for a page written here;
  // TqlxPDFPageLeft when no page before numbered it.
  int NumberedFont(const QString &name, TFontStyles style, int charset);
  // This thread's renderers: the one that lays texts out (as a text object's
  // own does) and the one that measures in the PDF fonts (as the shared one).
  TqlxDrawText &LayoutRenderer() { return layoutRenderer_; }
  TqlxDrawText &MeasuringRenderer() { return measuringRenderer_; }

private:
  TqlxPDFFile &file_;
  bool exportNotPrintable_;
  TqlxDrawText layoutRenderer_;
  TqlxDrawText measuringRenderer_;
  std::unique_ptr<TqlxPDFDeflater> deflater_;
  // The document's first fonts, copied as far as this thread needed them.
  std::vector<TqlxPDFFile::TNumberedFont> numbered_;
  std::unique_ptr<TqlxPDFPage> page_;
  TqlxPDFPageSize size_;
};
