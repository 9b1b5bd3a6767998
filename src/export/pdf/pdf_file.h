// TqlxPDFFile: one PDF 1.5 document made of prepared pages. The export filter
// makes one per export, adds a page for every prepared page and hands it the
// page's objects (pdf_page.h), then saves the whole document at once: catalog,
// information, outlines, fonts (pdf_font.h), pages, page tree, cross-reference
// table and trailer. Page content waits in a cache (memory, or a temporary file
// for long reports) until the save; it is compressed on worker threads where
// the machine has cores to spare (pdf_content_compressor.h).
#pragma once

#include "export/pdf/pdf_security.h"
#include "platform/graphics/graphics_objects.h"

#include <QString>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TFontFace;
class TStream;
class TqlxCustomOutline;
class TqlxPDFFont;
class TqlxPDFContentCompressor;
class TqlxPDFDeflater;
class TqlxPDFOutput;
class TqlxPDFPage;
class TqlxPDFPageWritten;
struct TqlxPDFOutlineNode;
class TqlxReportPage;

class TqlxPDFFile {
public:
  // useCacheFile: page content waits in a new temporary file in tempDir.
  TqlxPDFFile(bool useCacheFile, const QString &tempDir);
  ~TqlxPDFFile();
  TqlxPDFFile(const TqlxPDFFile &) = delete;
  TqlxPDFFile &operator=(const TqlxPDFFile &) = delete;

  // Frees every page and font and allows everything again.
  void Clear();
  // A new page of the prepared page's size (pixels); page may be nullptr for
  // an A4 page without margins.
  TqlxPDFPage *AddPage(TqlxReportPage *page);
  // The next page, written on another thread (pdf_page_writer.h).
  TqlxPDFPage *AddWrittenPage(TqlxPDFPageWritten &written);
  // The 0-based position of the font in the font list; a font with the same
  // name, style (bold, italic) and character set shares one entry.
  int AddFont(const QString &name, TFontStyles style, int charset);
  // The position of the Type0 font of face's glyphs (text beyond a code page),
  // one per font file.
  int AddType0Font(const TFontFace &face);
  // A text font as AddFont numbers it, known to any thread; the glyph fonts
  // hold their places in the list without a name.
  struct TNumberedFont {
    QString name;
    TFontStyles style;
    int charset = -1;
    bool Matches(const QString &otherName, TFontStyles otherStyle, int otherCharset) const {
      return name == otherName && style == otherStyle && charset == otherCharset && charset >= 0;
    }
  };
  // Appends the fonts numbered since the last call to numbered (which holds
  // the first ones): any thread may ask while the exporting thread adds more.
  void CopyNumberedFonts(std::vector<TNumberedFont> &numbered) const;
  // Writes the whole document.
  void SaveToStream(TStream &stream);

  // Security (pdf_security.h).
  void SetProtectionFlags(TqlxPDFEncBits flags);
  // A new identifier; when Protected also the password entries and the key.
  void NewDocumentID();
  void PrepareEncryption();
  const QString &DocumentID() const { return documentID_; }
  int P() const { return p_; }
  TqlxPDFEncBits ProtectionFlags() const { return protectionFlags_; }
  const QByteArray &OwnerEntry() const { return encryption_.Owner; }
  const QByteArray &UserEntry() const { return encryption_.User; }
  const QByteArray &DocumentKey() const { return encryption_.Key; }

  const std::vector<std::unique_ptr<TqlxPDFPage>> &Pages() const { return pages_; }
  const std::vector<std::unique_ptr<TqlxPDFFont>> &Fonts() const { return fonts_; }
  // The cache file of page content; nullptr when pages keep it in memory.
  TStream *CacheFile() const { return cache_.get(); }
  const QString &CacheFileName() const { return cacheFileName_; }
  // The compressor of page content.
  TqlxPDFDeflater &PageDeflater() { return *pageDeflater_; }
  // The level page content is compressed at.
  static int PageCompressionLevel();

  // Options, set by the filter before the first page.
  bool Compressed = true;
  bool EmbeddedFonts = false;
  bool PrintOptimized = false;
  bool Outline = false;
  bool Background = false;
  bool HTMLTags = true;
  QString Title;
  QString Author;
  QString Subject;
  QString Keywords;
  QString Creator;
  QString Producer;
  bool PrintScaling = false;
  bool FitWindow = false;
  bool HideMenubar = false;
  bool CenterWindow = false;
  bool HideWindowUI = false;
  bool HideToolbar = false;
  // The page list the export is limited to (empty for all) and the number of
  // prepared pages; they decide which outline items are written.
  QString PageRangeText;
  int PageCount = 0;
  TqlxCustomOutline *OutlineSource = nullptr;
  // Threads that compress page content beside the one that builds pages (one
  // at most, which keeps up): -1 one where the machine has a core to spare, 0 none.
  int ContentThreads = -1;
  bool Protected = false;
  QString OwnerPassword;
  QString UserPassword;

private:
  void BeginObject(TqlxPDFOutput &out, int number);
  void WriteCatalog(TqlxPDFOutput &out, int pagesObject, bool outlines);
  void WriteInformation(TqlxPDFOutput &out);
  void WriteTrailer(TqlxPDFOutput &out, Int64 xrefOffset);
  template <typename Position>
  void WriteOutlineItems(TqlxPDFOutput &out, const TqlxPDFOutlineNode &parent, int parentObject, int firstPageObject,
                         Position pagePosition);
  // The "/F" lines of a page's font resources.
  void WriteFontResources(TqlxPDFOutput &out);

  // Page content on its way through the compressor's workers (pdf_page.cpp):
  // false when this machine has no core to spare for them.
  bool QueueContent(TqlxPDFPage &page, std::string &content);
  // Hands the compressed contents back to their pages, oldest first, until
  // no more than keep wait.
  void FinishQueuedContent(std::size_t keep = 0);

  friend class TqlxPDFPage;
  friend class TqlxPDFFont;

  std::vector<std::unique_ptr<TqlxPDFPage>> pages_;
  std::vector<std::unique_ptr<TqlxPDFFont>> fonts_;
  // What workers may read of fonts_.
  mutable std::mutex numberedLock_;
  std::vector<TNumberedFont> numbered_;
  std::vector<Int64> offsets_; // by object number; [0] unused
  std::unique_ptr<TStream> cache_;
  QString cacheFileName_;
  QString documentID_;
  int p_ = -4;
  TqlxPDFEncBits protectionFlags_;
  TqlxPDFEncryption encryption_;
  QByteArray fontResources_;
  std::unique_ptr<TqlxPDFDeflater> pageDeflater_;
  std::unique_ptr<TqlxPDFContentCompressor> contentCompressor_;
  std::deque<TqlxPDFPage *> queuedPages_;
  int contentWorkers_ = 0; // of the compressor, once made
};
