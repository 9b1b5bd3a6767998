// Printers of the report model: the printer canvas, the spooler's printers, the
// virtual printer and the process-wide printer list.
#include "report/objects/printers.h"

#include "platform/printing/cups_back_end.h"
#include "platform/printing/information_surface.h"
#include "platform/printing/printer_device.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "report/objects/paper_table.h"
#include "report/resources/message_boxes.h"
#include "report/resources/resources.h"

#include <utility>

namespace {

// This number and DefaultBin tag the first entry of the paper and bin lists, and LoadDeviceZozo
// skips device entries carrying the same number so that neither appears twice.
constexpr int CustomPaper = DMPAPER_USER;
constexpr int DefaultBin = DMBIN_AUTO;
constexpr int VirtualDpi = 600;
// SelectPaper of the virtual printer applies this margin to all four sides.
constexpr double VirtualOffset = 4; // millimetres
// The duplex code ApplyPrintSettings receives for a page that asks for one side.
constexpr int DuplexCodeSimplex = 4;

// Gives whole millimetres: 4960 pixels at 600 dpi are 209.97 mm and become 210. dpi must not be 0,
// which ReadDeviceCaps checks before its first call.
int RoundMm(int pixels, int dpi) { return int(Round(pixels / double(dpi) * 25.4)); }

// An unknown name falls back to entry 0. That entry exists because the constructor of
// TqlxCustomPrinter puts one into each list before anything else.
int NumberByName(const TStringList &list, const QString &name) {
  int index = list.IndexOf(name);
  return list.Tags(index < 0 ? 0 : index);
}

} // namespace

// ---------------------------------------------------------------------------
// TqlxPrinterCanvas

void TqlxPrinterCanvas::UpdateFont() {
  // The resolution of the context the canvas draws on. The printer's DpiY is
  // read from that same context, so the two agree during a job; before the
  // printer has read it, DpiY is 0 and no font may be scaled to that.
  int dpi = DpiY();
  if (Font()->PixelsPerInch() == dpi)
    return;
  // The size has to be read under the old resolution and written back under the new one; read
  // after the change, it could already be a different point size.
  int size = Font()->Size();
  Font()->SetPixelsPerInch(dpi);
  Font()->SetSize(size);
}

// The font is adjusted before the inherited hook runs, so whatever that hook does already sees the
// printer's resolution.
void TqlxPrinterCanvas::Changing() {
  UpdateFont();
  TCanvas::Changing();
}

// ---------------------------------------------------------------------------
// TqlxCustomPrinter

TqlxCustomPrinter::TqlxCustomPrinter(const QString &name, const QString &port)
    : printerName_(name), portName_(port), binList_(std::make_unique<TStringList>()),
      paperList_(std::make_unique<TStringList>()), canvas_(std::make_unique<TqlxPrinterCanvas>(this)) {
  // These entries must go in first: NumberByName answers an unknown name with entry 0, which makes
  // the automatic bin and the custom paper the fallbacks.
  binList_->AddTagged(qlxResources().Get(QStringLiteral("prDefault")), DefaultBin);
  paperList_->AddTagged(qlxResources().Get(QStringLiteral("prCustom")), CustomPaper);
}

TqlxCustomPrinter::~TqlxCustomPrinter() = default;

// Takes ownership of the surface. With no handle behind the canvas there is no resolution to scale
// to, so the font is left as it is.
void TqlxCustomPrinter::SetContext(std::unique_ptr<TCanvasSurface> surface) {
  canvas_->SetSurface(std::move(surface));
  if (canvas_->HandleAllocated())
    canvas_->UpdateFont();
}

int TqlxCustomPrinter::IndexOfBin(int number) const { return binList_->IndexOfTag(number); }

int TqlxCustomPrinter::IndexOfPaper(int number) const { return paperList_->IndexOfTag(number); }

int TqlxCustomPrinter::BinNumberByName(const QString &name) const { return NumberByName(*binList_, name); }

int TqlxCustomPrinter::PaperNumberByName(const QString &name) const { return NumberByName(*paperList_, name); }

// ---------------------------------------------------------------------------
// TqlxPrinter

TqlxPrinter::TqlxPrinter(const QString &name, const QString &port, std::shared_ptr<TPrinterBackEnd> backEnd)
    : TqlxCustomPrinter(name, port), device_(std::make_unique<TPrinterDevice>(std::move(backEnd), name)) {}

TqlxPrinter::~TqlxPrinter() {
  // The canvas lets go of the device's pages before the device goes.
  canvas_->SetSurface(nullptr);
}

// During a job the canvas keeps its present surface and the device alone learns the new mode;
// StartSheet brings the surface for the next page. Outside a job the canvas gets a fresh measuring
// surface.
void TqlxPrinter::RecreateContext() {
  if (printing_)
    device_->ResetMode(mode_);
  else
    SetContext(device_->InformationSurface(mode_));
}

// Measures mode_, so callers must have finished changing it. On failure the paper size and margins
// keep their earlier values, because the return comes before the divisions by the resolution.
bool TqlxPrinter::ReadDeviceCaps() {
  TDeviceMetrics metrics = device_->Metrics(mode_);
  dpiX_ = metrics.dpiX;
  dpiY_ = metrics.dpiY;
  if (dpiX_ == 0 || dpiY_ == 0) {
    ShowErrorBox(QStringLiteral("Printer selected is not valid"));
    return false;
  }
  paperHeight_ = RoundMm(metrics.physicalHeight, dpiY_);
  paperWidth_ = RoundMm(metrics.physicalWidth, dpiX_);
  offsetLeft_ = RoundMm(metrics.physicalOffsetX, dpiX_);
  offsetTop_ = RoundMm(metrics.physicalOffsetY, dpiY_);
  // The far margins are what remains of the sheet. At 600 dpi, a width of 4960 pixels (210 mm),
  // 4760 printable (202 mm) and an offset of 100 (4 mm) leave 210 - 202 - 4 = 4 mm on the right.
  offsetRight_ = paperWidth_ - RoundMm(metrics.printableWidth, dpiX_) - offsetLeft_;
  offsetBottom_ = paperHeight_ - RoundMm(metrics.printableHeight, dpiY_) - offsetTop_;
  return true;
}

// Clearing haveMode_ makes SelectPaper, ApplyPrintSettings and ShowPropertiesDialog return at once
// until a later load succeeds.
void TqlxPrinter::ReleaseHandles() {
  canvas_->SetSurface(nullptr);
  haveMode_ = false;
}

void TqlxPrinter::LoadDeviceZozo() {
  // The flag is set at the very end, so a device that could not be opened or measured is tried
  // again on the next call. The lists are filled after both checks, so such a retry adds no entry
  // twice.
  if (deviceZozoLoaded_)
    return;
  if (!device_->Open())
    return;
  // The mode must be in place before RecreateContext and ReadDeviceCaps, since both work from it.
  mode_ = device_->DefaultMode();
  haveMode_ = true;
  RecreateContext();
  if (!ReadDeviceCaps()) {
    ReleaseHandles();
    return;
  }
  // The defaults are copied after the measurement, because paperWidth_ and paperHeight_ hold the
  // device's own sheet from then on.
  defaultPaperNumber_ = paperNumber_ = mode_.paperSize;
  defaultPaperWidth_ = paperWidth_;
  defaultPaperHeight_ = paperHeight_;
  defaultLandscape_ = landscape_ = mode_.Landscape();
  // The device lists every paper and bin; nothing is cut at a fixed count.
  for (const TDevicePaper &paper : device_->Papers())
    if (paper.number != CustomPaper)
      paperList_->AddTagged(paper.name, paper.number);
  for (const TDeviceBin &bin : device_->Bins())
    if (bin.number != DefaultBin)
      binList_->AddTagged(bin.name, bin.number);
  binOverride_ = duplexOverride_ = -1;
  deviceZozoLoaded_ = true;
}

void TqlxPrinter::SelectPaper(int paper, bool landscape, double width, double height) {
  if (!haveMode_)
    return;
  // The inner call ends after one level, as A4 is not the custom number. Width and height are
  // overwritten after it, because its ReadDeviceCaps stores the measured A4 size in the same
  // fields.
  if (paper == CustomPaper) {
    // A custom size lies on A4 for the device; the margins stay those of A4.
    SelectPaper(DMPAPER_A4, landscape, 0, 0);
    paperWidth_ = width;
    paperHeight_ = height;
    return;
  }
  // Assigned rather than added to, so that flags left by earlier print settings, such as a custom
  // length and width, no longer count for this selection.
  mode_.fields = DM_ORIENTATION | DM_PAPERSIZE;
  mode_.paperSize = paper;
  mode_.orientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  RecreateContext();
  if (!ReadDeviceCaps())
    return;
  // Number and orientation are taken over once the device has been measured; after a failure the
  // previous ones stay.
  paperNumber_ = paper;
  landscape_ = landscape;
}

void TqlxPrinter::ApplyPrintSettings(int paper, bool landscape, double width, double height, int bin, int duplex,
                                     int copies) {
  if (!haveMode_)
    return;
  mode_.fields |= DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
  if (duplex != mode_.duplex)
    mode_.fields |= DM_DUPLEX;
  if (bin != mode_.defaultSource)
    mode_.fields |= DM_DEFAULTSOURCE;
  if (paper == CustomPaper) {
    mode_.fields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    bool swap = landscape && swapPageSize_;
    // The device mode counts in tenths of a millimetre. A custom sheet of 100 x 150 mm gives width
    // 1000 and length 1500; in landscape with swapPageSize_ set, the two change places and give
    // width 1500 and length 1000.
    mode_.paperLength = int(Round((swap ? width : height) * 10));
    mode_.paperWidth = int(Round((swap ? height : width) * 10));
  } else {
    // Wipes the size that an earlier custom sheet may have left in mode_.
    mode_.paperLength = 0;
    mode_.paperWidth = 0;
  }
  mode_.paperSize = paper;
  mode_.orientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  mode_.copies = copies;
  // A bin picked in the properties dialog beats the one the caller passes; -1 means that nothing
  // was picked.
  int useBin = binOverride_ != -1 ? binOverride_ : bin;
  if (useBin != mode_.defaultSource)
    mode_.defaultSource = useBin;
  int useDuplex = duplexOverride_ != -1 ? duplexOverride_ : duplex;
  // Code 4 has no counterpart among the device's duplex values and is translated to DMDUP_SIMPLEX.
  // Codes 1 to 3 equal the device's simplex, vertical and horizontal values and go through as they
  // are.
  if (useDuplex == DuplexCodeSimplex)
    mode_.duplex = DMDUP_SIMPLEX;
  else if (useDuplex != mode_.duplex)
    mode_.duplex = useDuplex;
  // Runs after the last change to mode_, so that the device and the measurement below see the
  // complete settings.
  RecreateContext();
  if (!ReadDeviceCaps())
    return;
  paperNumber_ = paper;
  landscape_ = landscape;
}

void TqlxPrinter::ShowPropertiesDialog() {
  if (!haveMode_)
    return;
  // The dialog edits a copy, so cancelling it leaves mode_ and the overrides untouched.
  TDeviceMode mode = mode_;
  if (!ShowDevicePropertiesDialog(*device_, mode))
    return;
  binOverride_ = mode.defaultSource;
  // Must be compared before mode_ is replaced below, as the two would be equal afterwards. The bin
  // becomes an override even when unchanged, the duplex mode when it differs.
  if (mode.duplex != mode_.duplex)
    duplexOverride_ = mode.duplex;
  mode_ = mode;
  RecreateContext();
}

void TqlxPrinter::StartJob() {
  printing_ = true;
  try {
    device_->StartDocument(docTitle_.isEmpty() ? QStringLiteral("Quillax Document") : docTitle_, outputFile_, mode_);
  } catch (...) {
    // Without this reset a job that failed to start would still count as printing, and
    // RecreateContext would go on feeding the device instead of renewing the canvas surface.
    printing_ = false;
    throw;
  }
}

void TqlxPrinter::StartSheet() { SetContext(device_->StartPage()); }

void TqlxPrinter::EndSheet() {
  // The canvas is moved off the page's surface before the device finishes that page, so it does
  // not hold on to a page that has ended.
  SetContext(device_->InformationSurface(mode_));
  device_->EndPage();
}

void TqlxPrinter::EndJob() {
  // Shared by the normal and the failing way out: the canvas returns to a measuring surface, and
  // the dialog's overrides expire with the job they were chosen for.
  auto leaveJob = [this] {
    printing_ = false;
    SetContext(device_->InformationSurface(mode_));
    binOverride_ = duplexOverride_ = -1;
  };
  try {
    // AbortJob also ends here after aborting the document; the check keeps EndDocument from being
    // called when none is open.
    if (device_->InDocument())
      device_->EndDocument();
  } catch (...) {
    // A printout the spooler refused is reported, never taken for printed.
    leaveJob();
    throw;
  }
  leaveJob();
}

void TqlxPrinter::AbortJob() {
  // As in EndSheet, the canvas leaves the page before the device drops the document. EndJob then
  // resets the job state.
  SetContext(device_->InformationSurface(mode_));
  device_->AbortDocument();
  EndJob();
}

// Leaves printing_ alone, so Printing() does not report a raw job, and outside a drawn job the
// canvas gets a measuring surface here.
void TqlxPrinter::StartRawJob() {
  if (haveMode_)
    RecreateContext();
  device_->StartRawDocument(portName_.isEmpty() ? docTitle_ : portName_);
}

void TqlxPrinter::WriteRaw(const AnsiString &bytes) {
  // The length is passed explicitly, so zero bytes inside printer commands do not cut the data
  // short.
  device_->WriteRaw(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

void TqlxPrinter::EndRawJob() { device_->EndRawDocument(); }

// ---------------------------------------------------------------------------
// TqlxVirtualPrinter

TqlxVirtualPrinter::TqlxVirtualPrinter() : TqlxCustomPrinter(qlxResources().Get(QStringLiteral("prVirtual")), {}) {}

void TqlxVirtualPrinter::LoadDeviceZozo() {
  if (deviceZozoLoaded_)
    return;
  dpiX_ = dpiY_ = VirtualDpi;
  defaultPaperNumber_ = paperNumber_ = DMPAPER_A4;
  defaultLandscape_ = landscape_ = false;
  LookupPaperSize(DMPAPER_A4, defaultPaperWidth_, defaultPaperHeight_);
  paperWidth_ = defaultPaperWidth_;
  paperHeight_ = defaultPaperHeight_;
  for (const TPaperZozo &paper : PaperTable())
    paperList_->AddTagged(paper.Name, paper.Number);
  binOverride_ = duplexOverride_ = -1;
  // Needs the paper size set above, from which the extent of the surface is computed.
  UpdateContext();
  deviceZozoLoaded_ = true;
}

void TqlxVirtualPrinter::UpdateContext() {
  TDeviceCaps caps;
  caps.dpiX = caps.dpiY = VirtualDpi;
  caps.isPrinter = true;
  // The printable area in pixels: A4 with 4 mm margins gives (210 - 8) / 25.4 * 600, rounded to
  // 4772.
  caps.width = int(Round((paperWidth_ - offsetLeft_ - offsetRight_) / 25.4 * VirtualDpi));
  caps.height = int(Round((paperHeight_ - offsetTop_ - offsetBottom_) / 25.4 * VirtualDpi));
  SetContext(std::make_unique<TInformationSurface>(caps));
}

void TqlxVirtualPrinter::SelectPaper(int paper, bool landscape, double width, double height) {
  double paperWidth = 0;
  double paperHeight = 0;
  // A number the paper table does not know is treated like a custom size and takes the caller's
  // width and height unswapped. Table sizes are swapped for landscape, so A4 becomes 297 x 210.
  if (paper != CustomPaper && LookupPaperSize(paper, paperWidth, paperHeight)) {
    if (landscape)
      std::swap(paperWidth, paperHeight);
  } else {
    paper = CustomPaper;
    paperWidth = width;
    paperHeight = height;
  }
  paperNumber_ = paper;
  landscape_ = landscape;
  paperWidth_ = paperWidth;
  paperHeight_ = paperHeight;
  offsetLeft_ = offsetTop_ = offsetRight_ = offsetBottom_ = VirtualOffset;
  UpdateContext();
}

void TqlxVirtualPrinter::ApplyPrintSettings(int paper, bool landscape, double width, double height, int bin, int,
                                            int) {
  SelectPaper(paper, landscape, width, height);
  // The bin is merely remembered here; duplex and copies have no effect on this printer.
  binOverride_ = bin;
}

// ---------------------------------------------------------------------------
// TqlxPrinters

TqlxPrinters::TqlxPrinters(std::shared_ptr<TPrinterBackEnd> backEnd)
    : backEnd_(std::move(backEnd)), printerNames_(std::make_unique<TStringList>()) {
  EnumeratePrinters();
  if (!printers_.empty()) {
    hasRealPrinters_ = true;
    // IndexOf gives -1 for a default that is not listed, and SetPrinterIndex resolves that to the
    // first printer.
    SetPrinterIndex(IndexOf(DefaultPrinterName()));
    if (currentIndex_ == -1)
      SetPrinterIndex(0);
    return;
  }
  printers_.push_back(std::make_unique<TqlxVirtualPrinter>());
  // The name is added as well, because both lists must stay parallel.
  printerNames_->Add(printers_.back()->PrinterName());
  hasRealPrinters_ = false;
  SetPrinterIndex(0);
}

TqlxPrinters::~TqlxPrinters() = default;

void TqlxPrinters::EnumeratePrinters() {
  // Starts from empty lists so that a repeated enumeration cannot double the printers. Each
  // printer shares the back end and thereby keeps it alive.
  Clear();
  for (const TPrinterEntry &entry : backEnd_->Printers()) {
    printers_.push_back(std::make_unique<TqlxPrinter>(entry.name, QString(), backEnd_));
    printerNames_->Add(entry.name);
  }
}

TqlxCustomPrinter *TqlxPrinters::Items(int index) const {
  // Covers the index -1 too, which is how Current returns nullptr while no printer is selected.
  if (index < 0 || index >= Count())
    return nullptr;
  return printers_[size_t(index)].get();
}

int TqlxPrinters::IndexOf(const QString &name) const {
  for (int i = 0; i < Count(); ++i)
    if (printers_[size_t(i)]->PrinterName().compare(name, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

void TqlxPrinters::SetPrinterIndex(int index) {
  if (index < -1 || index >= Count())
    throw EListError(QStringLiteral("Printer index out of range (%1)").arg(index));
  if (index == -1) {
    index = IndexOf(DefaultPrinterName());
    // A default printer the list does not hold leaves the first one current
    // rather than none, so Current always has a printer while the list has one.
    if (index == -1 && Count() > 0)
      index = 0;
  }
  // With an empty list the index is still -1 here and nothing is loaded. A device is opened when
  // its printer becomes current, not when it is listed.
  currentIndex_ = index;
  if (TqlxCustomPrinter *printer = Current())
    printer->LoadDeviceZozo();
}

QString TqlxPrinters::DefaultPrinterName() const { return backEnd_->DefaultPrinter(); }

void TqlxPrinters::Clear() {
  printers_.clear();
  printerNames_->Clear();
  // Reset along with the list, so that Current cannot pick a printer by an outdated index after a
  // refill.
  currentIndex_ = -1;
}

// ---------------------------------------------------------------------------
// The shared list

namespace {

// Members are destroyed in reverse order, so the printers go before the struct's own reference to
// the back end.
struct TSharedPrinters {
  std::shared_ptr<TPrinterBackEnd> backEnd;
  std::unique_ptr<TqlxPrinters> printers;
};

TSharedPrinters &Shared() {
  // Created on the first call, which makes it usable from other static initialisers whatever their
  // order.
  static TSharedPrinters shared;
  return shared;
}

} // namespace

TqlxPrinters &SharedPrinters() {
  TSharedPrinters &shared = Shared();
  if (!shared.printers) {
    // A back end set through SetSharedPrinterBackEnd is kept; CUPS is the choice when there is
    // none.
    if (!shared.backEnd)
      shared.backEnd = std::make_shared<TCupsBackEnd>();
    shared.printers = std::make_unique<TqlxPrinters>(shared.backEnd);
  }
  return *shared.printers;
}

namespace qlx::report {

// References obtained earlier from SharedPrinters are invalid afterwards, since the old list is
// destroyed and a new one built at once. A null back end leads to the CUPS one.
void SetSharedPrinterBackEnd(std::shared_ptr<TPrinterBackEnd> backEnd) {
  TSharedPrinters &shared = Shared();
  shared.printers.reset();
  shared.backEnd = std::move(backEnd);
  SharedPrinters();
}

void FreeSharedPrinters() {
  TSharedPrinters &shared = Shared();
  shared.printers.reset();
  // The back end is dropped too, so the next SharedPrinters starts with CUPS even if another one
  // had been set.
  shared.backEnd.reset();
}

} // namespace qlx::report
