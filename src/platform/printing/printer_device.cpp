// An opened printer: capabilities mapped to the platform's numbers, metrics of
// a setting, drawn documents rendered to PDF and raw documents.
#include "platform/printing/printer_device.h"

#include "platform/graphics/qt_surface.h"
#include "platform/printing/information_surface.h"
#include "platform/printing/paper_sizes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/temp_files.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <utility>

namespace {

// Maps a printer's attributes to platform numbers and carries documents to its queue. Open fills
// the papers, bins and default mode, from which Geometry derives the page that metrics, surfaces,
// page layout and custom media names are based on. A drawn document goes through StartDocument,
// StartPage and EndPage for each page, and EndDocument; its pages collect in a temporary PDF, and
// a spooler job is opened only at the end. Raw documents skip the PDF and write straight to a job
// of their own, held apart from the drawn document.
constexpr qint64 SpoolChunkSize = 1 << 20;

// Rounds to the nearest pixel: 21000 (210 mm) at 600 dpi is 4960.6, which gives 4961.
int ToPixels(int hundredthsOfMm, int dpi) { return int(std::lround(hundredthsOfMm / 2540.0 * dpi)); }

// Values other than the two two-sided ones count as simplex; Open relies on this to tell whether
// the printer can do duplex at all.
int DuplexOfSides(const QString &sides) {
  if (sides == QLatin1String(SidesLongEdge))
    return DMDUP_VERTICAL;
  if (sides == QLatin1String(SidesShortEdge))
    return DMDUP_HORIZONTAL;
  return DMDUP_SIMPLEX;
}

QString SidesOfDuplex(int duplex) {
  switch (duplex) {
  case DMDUP_VERTICAL:
    return QString::fromLatin1(SidesLongEdge);
  case DMDUP_HORIZONTAL:
    return QString::fromLatin1(SidesShortEdge);
  default:
    return QString::fromLatin1(SidesOneSided);
  }
}

// One dialog for the whole process, created empty at first use; the reference lets the setter
// replace it in place.
TDevicePropertiesDialog &PropertiesDialog() {
  static TDevicePropertiesDialog dialog;
  return dialog;
}

} // namespace

// The paper of a setting: its size and margins as the page lies (turned in
// landscape), in hundredths of a millimetre.
struct TPrinterDevice::TGeometry {
  // The upright sheet is kept beside the turned page because the PDF layout and the custom media
  // name need the sheet, while the metrics need the page as it lies.
  int portraitWidth = 0;
  int portraitLength = 0;
  bool landscape = false;
  int width = 0;
  int length = 0;
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The state of one drawn document, shared by the device and its page surfaces. It lives, with its
// temporary file, until the last of them lets go.
struct TPrinterDevice::TDocument {
  QString title;
  QString outputFile;
  QString tempFile;
  std::unique_ptr<QPdfWriter> writer;
  QPainter painter;
  TDeviceMode mode;
  // Set when the first page starts. The job has a single ticket, so later mode changes affect page
  // layout but not the ticket.
  std::optional<TDeviceMode> firstPageMode;
  bool pageOpen = false;
  // Counts pages started, while pages counts those ended; the serial tells a surface whether the
  // open page is its own.
  int pageSerial = 0;
  int pages = 0;

  // The order matters: the saved painter state is restored, then the painter ends while its writer
  // still exists, then the writer lets go of the file, and only then is the file removed. This
  // also cleans up after an abort or an exception.
  ~TDocument() {
    if (pageOpen)
      painter.restore();
    if (painter.isActive())
      painter.end();
    writer.reset();
    if (!tempFile.isEmpty())
      QFile::remove(tempFile);
  }
};

// The surface of one page. It keeps its document alive and draws only while
// its page is open, so a canvas that still holds it afterwards draws nothing
// instead of reaching a finished painter or freed memory.
class TPrinterDevice::TPageSurface : public TQtSurface {
public:
  // The base takes the painter's address before the pointer is moved from; page_ reads through
  // document_, which works because document_ is declared, and so initialised, before it.
  TPageSurface(std::shared_ptr<TDocument> document, TDeviceCaps caps)
      : TQtSurface(&document->painter, caps), document_(std::move(document)), page_(document_->pageSerial) {}

  void Line(TPoint from, TPoint to, const TDrawState &state) override {
    if (Live())
      TQtSurface::Line(from, to, state);
  }
  void Polyline(const std::vector<TPoint> &points, const TDrawState &state) override {
    if (Live())
      TQtSurface::Polyline(points, state);
  }
  void Polygon(const std::vector<TPoint> &points, const TDrawState &state) override {
    if (Live())
      TQtSurface::Polygon(points, state);
  }
  void Rectangle(const TRect &rect, const TDrawState &state) override {
    if (Live())
      TQtSurface::Rectangle(rect, state);
  }
  void RoundRect(const TRect &rect, int ellipseWidth, int ellipseHeight, const TDrawState &state) override {
    if (Live())
      TQtSurface::RoundRect(rect, ellipseWidth, ellipseHeight, state);
  }
  void Ellipse(const TRect &rect, const TDrawState &state) override {
    if (Live())
      TQtSurface::Ellipse(rect, state);
  }
  void FillRect(const TRect &rect, const TDrawState &state) override {
    if (Live())
      TQtSurface::FillRect(rect, state);
  }
  void FrameRect(const TRect &rect, const TDrawState &state) override {
    if (Live())
      TQtSurface::FrameRect(rect, state);
  }
  void TextOut(const TTextOutput &text, const TDrawState &state) override {
    if (Live())
      TQtSurface::TextOut(text, state);
  }
  void DrawImage(const TRect &dest, const QImage &image, const TImageDrawing &how, const TDrawState &state) override {
    if (Live())
      TQtSurface::DrawImage(dest, image, how, state);
  }
  void SetPixel(int x, int y, TColor color) override {
    if (Live())
      TQtSurface::SetPixel(x, y, color);
  }
  TColor GetPixel(int x, int y) override { return Live() ? TQtSurface::GetPixel(x, y) : CLR_INVALID; }

private:
  // An open page is not enough: once page 2 is open, a canvas left over from page 1 would draw on
  // it if the serials were not compared.
  bool Live() const { return document_->pageOpen && document_->pageSerial == page_; }

  std::shared_ptr<TDocument> document_;
  int page_;
};

TPrinterDevice::TPrinterDevice(std::shared_ptr<TPrinterBackEnd> backEnd, QString name)
    : backEnd_(std::move(backEnd)), name_(std::move(name)) {}

TPrinterDevice::~TPrinterDevice() = default;

// Returns false before touching anything when the spooler has no attributes, so values of an
// earlier successful call stay. A repeated call rebuilds the lists.
bool TPrinterDevice::Open() {
  std::optional<TPrinterAttributes> attributes = backEnd_->Attributes(name_);
  if (!attributes)
    return false;
  dpiX_ = attributes->dpiX;
  dpiY_ = attributes->dpiY;
  papers_.clear();
  std::vector<TMediaSize> sizes;
  for (const TMediaInfo &medium : attributes->media)
    sizes.push_back({medium.pwgName, medium.width, medium.length});
  std::vector<int> numbers = NumberMedia(sizes);
  // The numbers run parallel to the media; 0 marks a variant or duplicate, which gets no entry in
  // papers_.
  for (size_t i = 0; i < attributes->media.size(); ++i)
    if (numbers[i] != 0)
      papers_.push_back({numbers[i], attributes->media[i].displayName, attributes->media[i]});
  bins_.clear();
  std::vector<QString> keywords;
  for (const TTrayInfo &tray : attributes->trays)
    keywords.push_back(tray.keyword);
  std::vector<int> binNumbers = NumberTrays(keywords);
  for (size_t i = 0; i < attributes->trays.size(); ++i)
    bins_.push_back({binNumbers[i], attributes->trays[i].displayName, attributes->trays[i].keyword});
  duplexSupported_ = false;
  for (const QString &sides : attributes->sides)
    duplexSupported_ = duplexSupported_ || DuplexOfSides(sides) != DMDUP_SIMPLEX;

  defaultMode_ = TDeviceMode();
  defaultMode_.fields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE | DM_DUPLEX;
  // The first paper is the fallback, overridden below when the named default is found.
  if (!papers_.empty())
    defaultMode_.paperSize = papers_.front().number;
  // The spooler may list the default medium as a variant of its name.
  const QString defaultMedium = BaseMediaName(attributes->defaultMedia);
  // Both names are stripped of their variant suffix, since NumberMedia may have dropped the very
  // variant the spooler names: a default of "iso_a4_210x297mm_borderless" still selects the plain
  // A4 entry.
  for (const TDevicePaper &paper : papers_)
    if (BaseMediaName(paper.medium.pwgName).compare(defaultMedium, Qt::CaseInsensitive) == 0)
      defaultMode_.paperSize = paper.number;
  defaultMode_.orientation = attributes->defaultLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  // Without a matching tray the source stays DMBIN_AUTO from the fresh TDeviceMode.
  for (const TDeviceBin &bin : bins_)
    if (bin.keyword == attributes->defaultTray)
      defaultMode_.defaultSource = bin.number;
  defaultMode_.duplex = DuplexOfSides(attributes->defaultSides);
  open_ = true;
  return true;
}

const TDevicePaper *TPrinterDevice::FindPaper(int number) const {
  for (const TDevicePaper &paper : papers_)
    if (paper.number == number)
      return &paper;
  return nullptr;
}

// The size comes from the first source that has one: a custom size, the device's paper, the
// standard table, the default paper, and last A4. Margins start as those of the default paper and
// are replaced only when the device itself lists the requested paper.
TPrinterDevice::TGeometry TPrinterDevice::Geometry(const TDeviceMode &mode) const {
  TGeometry g;
  TMediaInfo margins;
  if (const TDevicePaper *fallback = FindPaper(defaultMode_.paperSize))
    margins = fallback->medium;
  const TDevicePaper *paper = FindPaper(mode.paperSize);
  const TStandardPaper *standard = FindStandardPaper(mode.paperSize);
  if (mode.HasCustomSize()) {
    // Device modes count tenths of a millimetre, geometry hundredths. A landscape custom size of
    // 2970 by 2100 becomes 29700 x 21000, is swapped to the upright 21000 x 29700, and is turned
    // back below.
    g.portraitWidth = mode.paperWidth * 10;
    g.portraitLength = mode.paperLength * 10;
    // A custom paper turned to landscape lies with its long side across,
    // whichever of its sides the setting names as the width: callers give a
    // landscape page's size either as it lies or as the upright sheet.
    if (mode.Landscape() && g.portraitWidth > g.portraitLength)
      std::swap(g.portraitWidth, g.portraitLength);
  } else if (paper) {
    margins = paper->medium;
    g.portraitWidth = paper->medium.width;
    g.portraitLength = paper->medium.length;
  } else if (standard) {
    g.portraitWidth = standard->width * 10;
    g.portraitLength = standard->height * 10;
  } else if (margins.width > 0 && margins.length > 0) {
    g.portraitWidth = margins.width;
    g.portraitLength = margins.length;
  } else {
    const TStandardPaper *a4 = FindStandardPaper(DMPAPER_A4);
    g.portraitWidth = a4->width * 10;
    g.portraitLength = a4->height * 10;
  }
  // Margins that leave no printable area are not the device's real ones.
  if (margins.left + margins.right >= g.portraitWidth || margins.top + margins.bottom >= g.portraitLength)
    margins.left = margins.top = margins.right = margins.bottom = 0;
  g.landscape = mode.Landscape();
  if (g.landscape) {
    // The page is turned a quarter counter-clockwise: its top lies along the
    // sheet's left edge.
    g.width = g.portraitLength;
    g.length = g.portraitWidth;
    // The margins turn with the page: sheet margins of left 100, top 200, right 300 and bottom 400
    // become left 400, top 100, right 200 and bottom 300.
    g.left = margins.bottom;
    g.top = margins.left;
    g.right = margins.top;
    g.bottom = margins.right;
  } else {
    g.width = g.portraitWidth;
    g.length = g.portraitLength;
    g.left = margins.left;
    g.top = margins.top;
    g.right = margins.right;
    g.bottom = margins.bottom;
  }
  return g;
}

TDeviceMetrics TPrinterDevice::Metrics(const TDeviceMode &mode) const {
  TGeometry g = Geometry(mode);
  TDeviceMetrics metrics;
  metrics.dpiX = dpiX_;
  metrics.dpiY = dpiY_;
  metrics.physicalWidth = ToPixels(g.width, dpiX_);
  metrics.physicalHeight = ToPixels(g.length, dpiY_);
  metrics.physicalOffsetX = ToPixels(g.left, dpiX_);
  metrics.physicalOffsetY = ToPixels(g.top, dpiY_);
  // Subtracting rounded margins from the rounded size makes the parts add up exactly to the
  // physical width. A4 at 600 dpi with margins of 423 has 4961 - 100 - 100 = 4761 pixels.
  metrics.printableWidth = metrics.physicalWidth - metrics.physicalOffsetX - ToPixels(g.right, dpiX_);
  metrics.printableHeight = metrics.physicalHeight - metrics.physicalOffsetY - ToPixels(g.bottom, dpiY_);
  return metrics;
}

TDeviceCaps TPrinterDevice::Caps(const TDeviceMode &mode) const {
  TDeviceMetrics metrics = Metrics(mode);
  TDeviceCaps caps;
  caps.dpiX = metrics.dpiX;
  caps.dpiY = metrics.dpiY;
  caps.isPrinter = true;
  // A canvas sees only the printable area, so its origin is the printable corner and not the
  // corner of the sheet.
  caps.width = metrics.printableWidth;
  caps.height = metrics.printableHeight;
  return caps;
}

std::unique_ptr<TCanvasSurface> TPrinterDevice::InformationSurface(const TDeviceMode &mode) const {
  return std::make_unique<TInformationSurface>(Caps(mode));
}

TJobTicket TPrinterDevice::Ticket(const QString &title, const TDeviceMode &mode) const {
  TJobTicket ticket;
  ticket.title = title;
  // A mode with zero or negative copies still asks for one.
  ticket.copies = std::max(1, mode.copies);
  // A custom size wins over paperSize here as it does in Geometry, so the ticket names the same
  // paper the pages were laid out for.
  if (const TDevicePaper *paper = mode.HasCustomSize() ? nullptr : FindPaper(mode.paperSize)) {
    ticket.media = paper->medium.pwgName;
  } else {
    // Uses the upright size even in landscape, as the PDF layout does. A custom paper 1000 wide
    // and 1500 long, in tenths of a millimetre, becomes "Custom.100x150mm".
    TGeometry g = Geometry(mode);
    ticket.media = QStringLiteral("Custom.%1x%2mm")
                       .arg(QString::number(g.portraitWidth / 100.0), QString::number(g.portraitLength / 100.0));
  }
  // The automatic bin leaves the tray empty, which hands the choice to the printer's default.
  for (const TDeviceBin &bin : bins_)
    if (bin.number == mode.defaultSource && bin.number != DMBIN_AUTO)
      ticket.tray = bin.keyword;
  // Sides stay empty on a printer without duplex, so the job does not ask for a setting it lacks.
  if (duplexSupported_)
    ticket.sides = SidesOfDuplex(mode.duplex);
  return ticket;
}

TPrinterDevice::TDocument &TPrinterDevice::RequireDocument() {
  if (!document_)
    throw EPrinter(QStringLiteral("No document is being printed on printer \"%1\"").arg(name_));
  return *document_;
}

void TPrinterDevice::StartDocument(const QString &title, const QString &outputFile, const TDeviceMode &mode) {
  if (document_)
    throw EPrinter(QStringLiteral("A document is being printed on printer \"%1\" already").arg(name_));
  // Checked before the temporary file is made; the resolution later divides and scales in
  // StartPage.
  if (dpiX_ <= 0 || dpiY_ <= 0)
    throw EPrinter(QStringLiteral("Printer \"%1\" states no resolution").arg(name_));
  auto document = std::make_shared<TDocument>();
  document->title = title;
  document->outputFile = outputFile;
  document->tempFile = CreateTempFile(QString(), QStringLiteral("qlxprint"));
  document->writer = std::make_unique<QPdfWriter>(document->tempFile);
  document->writer->setResolution(dpiX_);
  document->writer->setTitle(title);
  document->writer->setCreator(QStringLiteral("Quillax Designer"));
  document->mode = mode;
  // Stored last, so a failure above leaves the device without a document, and the local pointer
  // cleans up. The painter is not started yet, because the first page's layout has to be set
  // before it begins.
  document_ = std::move(document);
}

// Takes effect at the next StartPage; a page already open keeps its layout. Before the first page
// it also changes the mode the ticket is made from.
void TPrinterDevice::ResetMode(const TDeviceMode &mode) {
  if (document_)
    document_->mode = mode;
}

std::unique_ptr<TCanvasSurface> TPrinterDevice::StartPage() {
  TDocument &document = RequireDocument();
  if (document.pageOpen)
    throw EPrinter(QStringLiteral("A page is open on printer \"%1\" already").arg(name_));
  TGeometry g = Geometry(document.mode);
  QPageLayout layout(QPageSize(QSizeF(g.portraitWidth / 100.0, g.portraitLength / 100.0), QPageSize::Millimeter,
                               QString(), QPageSize::ExactMatch),
                     g.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(g.left / 100.0, g.top / 100.0, g.right / 100.0, g.bottom / 100.0),
                     QPageLayout::Millimeter, QMarginsF());
  // QPdfWriter applies a layout to the page that begins next, so this must come before begin or
  // newPage.
  document.writer->setPageLayout(layout);
  if (!document.painter.isActive()) {
    if (!document.painter.begin(document.writer.get()))
      throw EPrinter(QStringLiteral("Cannot write the print file \"%1\" of printer \"%2\"")
                         .arg(document.tempFile, name_));
    document.firstPageMode = document.mode;
  } else {
    document.writer->newPage();
  }
  TDeviceCaps caps = Caps(document.mode);
  // Paired with the restore in EndPage, so scale, clip and drawing state do not carry over to the
  // next page.
  document.painter.save();
  // The PDF has one resolution; a printer with another one down than across
  // gets its vertical pixels scaled to it.
  if (dpiY_ != dpiX_)
    document.painter.scale(1.0, double(dpiX_) / dpiY_);
  // Set after the scaling, so the rectangle is in the printer's own pixels: at 600 dpi across and
  // 1200 down, a height of 1200 pixels covers 600 units of the PDF.
  document.painter.setClipRect(QRect(0, 0, caps.width, caps.height));
  document.pageOpen = true;
  // Raised before the surface is created, because the surface copies the serial as its own page.
  ++document.pageSerial;
  return std::make_unique<TPageSurface>(document_, caps);
}

// Does nothing when no page is open, which lets EndDocument call it unconditionally; without a
// document it raises EPrinter.
void TPrinterDevice::EndPage() {
  TDocument &document = RequireDocument();
  if (!document.pageOpen)
    return;
  document.painter.restore();
  document.pageOpen = false;
  ++document.pages;
}

int TPrinterDevice::PageCount() const { return document_ ? document_->pages : 0; }

int TPrinterDevice::EndDocument() {
  EndPage();
  // Taken out of the device before anything can fail, so an exception below leaves the printer
  // ready for a new document.
  std::shared_ptr<TDocument> document = std::move(document_);
  // The painter starts with the first page, so a document without pages creates neither a job nor
  // an output file.
  if (!document->painter.isActive())
    return 0;
  // Painter and writer have to finish before the file is read, or the PDF would be incomplete.
  document->painter.end();
  document->writer.reset();
  // Printing to a file involves no spooler, so there is no job number to return and 0 stands for
  // none.
  if (!document->outputFile.isEmpty()) {
    WriteFileBytesSafely(document->outputFile, ReadFileBytes(document->tempFile));
    return 0;
  }
  QFile file(document->tempFile);
  if (!file.open(QIODevice::ReadOnly))
    throw EPrinter(QStringLiteral("Cannot read the print file \"%1\" of printer \"%2\"").arg(document->tempFile, name_));
  std::unique_ptr<TSpoolJob> job =
      backEnd_->StartJob(name_, Ticket(document->title, *document->firstPageMode), QString::fromLatin1(FormatPdf));
  // Sent in pieces of at most 1 MiB to keep a long document out of memory; 2.5 MiB takes three
  // writes. An exception in the loop destroys the unfinished job, which cancels it.
  while (!file.atEnd()) {
    QByteArray chunk = file.read(SpoolChunkSize);
    if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
      throw EPrinter(QStringLiteral("Cannot read the print file \"%1\" of printer \"%2\"").arg(document->tempFile, name_));
    job->Write(chunk);
  }
  return job->Finish();
}

// No spooler job exists before EndDocument, so there is nothing to cancel; the temporary file goes
// with the last holder of the document.
void TPrinterDevice::AbortDocument() { document_.reset(); }

void TPrinterDevice::StartRawDocument(const QString &title) {
  if (rawJob_)
    throw EPrinter(QStringLiteral("A raw document is being printed on printer \"%1\" already").arg(name_));
  TJobTicket ticket;
  ticket.title = title;
  // Only the title is set, leaving paper, tray and sides to the printer. The job opens at once, so
  // a refusal surfaces here and rawJob_ stays empty.
  rawJob_ = backEnd_->StartJob(name_, ticket, QString::fromLatin1(FormatRaw));
}

void TPrinterDevice::WriteRaw(const QByteArray &bytes) {
  if (!rawJob_)
    throw EPrinter(QStringLiteral("No raw document is being printed on printer \"%1\"").arg(name_));
  try {
    rawJob_->Write(bytes);
  } catch (...) {
    // The document is lost; dropping the job cancels it on the spooler and
    // leaves the printer free for the next one.
    rawJob_.reset();
    throw;
  }
}

int TPrinterDevice::EndRawDocument() {
  if (!rawJob_)
    throw EPrinter(QStringLiteral("No raw document is being printed on printer \"%1\"").arg(name_));
  // Moved out first, so that the device is free again even if Finish raises.
  std::unique_ptr<TSpoolJob> job = std::move(rawJob_);
  return job->Finish();
}

// Destroying the unfinished job cancels it; without a raw document this does nothing.
void TPrinterDevice::AbortRawDocument() { rawJob_.reset(); }

void SetDevicePropertiesDialog(TDevicePropertiesDialog dialog) { PropertiesDialog() = std::move(dialog); }

// Returns false when no dialog has been set, leaving the mode unchanged; otherwise the result is
// the dialog's own.
bool ShowDevicePropertiesDialog(TPrinterDevice &device, TDeviceMode &mode) {
  return PropertiesDialog() && PropertiesDialog()(device, mode);
}
