// The common dialogs over the UI services.
#include "platform/forms/common_dialogs.h"

#include "platform/forms/ui_services.h"
#include "platform/graphics/graphics_objects.h"
#include "platform/rtl/property_metadata.h"

#include <algorithm>

// Runs the common dialogs by asking the UI services and never opens a window itself. The file and
// print dialogs copy their properties into a request, the font dialog hands over a copy of its
// font, and what comes back is stored only after a confirmation. The two print dialogs also share
// one installed TPrinterChoice, through which they list the printers and make the chosen one
// current. The StaticClassInfo functions describe the classes and their properties by name.
const TEnumInfo &GetEnumInfo(TOpenOption) {
  static const TEnumInfo info(
      "TOpenOption",
      {"ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp", "ofNoValidate",
       "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist", "ofCreatePrompt",
       "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate", "ofNoNetworkButton", "ofNoLongNames",
       "ofOldStyleDialog", "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing"});
  return info;
}

const TClassInfo &TCommonDialog::StaticClassInfo() {
  // Marked abstract because Execute is pure virtual here, so only the derived dialogs can be
  // created.
  static const TClassInfo info = TClassBuilder<TCommonDialog, TComponent>("TCommonDialog").Abstract();
  return info;
}

const TClassInfo &TOpenDialog::StaticClassInfo() {
  using T = TOpenDialog;
  static const TClassInfo info = TClassBuilder<T, TCommonDialog>("TOpenDialog")
                                     .Property("DefaultExt", &T::DefaultExt, &T::SetDefaultExt)
                                     .Property("FileName", &T::FileName, &T::SetFileName)
                                     .Property("Filter", &T::Filter, &T::SetFilter)
                                     .Property("InitialDir", &T::InitialDir, &T::SetInitialDir)
                                     .Property("Options", &T::Options, &T::SetOptions)
                                     .Property("Title", &T::Title, &T::SetTitle);
  return info;
}

// Adds no properties and no Execute of its own: the inherited one asks ForSaving, and that answer
// is the whole difference from the open dialog.
const TClassInfo &TSaveDialog::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TSaveDialog, TOpenDialog>("TSaveDialog");
  return info;
}

bool TOpenDialog::Execute() {
  TFileDialogRequest request;
  request.title = title_;
  request.filter = filter_;
  request.initialDir = initialDir_;
  request.fileName = fileName_;
  request.save = ForSaving();
  QString chosen = UIServices().FileDialog(request);
  // An empty name stands for a cancel; FileName then keeps its old value.
  if (chosen.isEmpty())
    return false;
  // Only the part after the last slash is searched for a dot, so a dot in a folder name does not
  // count: with "txt", "/data.v1/report" becomes "/data.v1/report.txt", while "report.csv" stays
  // as it is. The dot is added here, so DefaultExt is expected without one.
  if (!defaultExt_.isEmpty() && !chosen.section('/', -1).contains('.'))
    chosen += '.' + defaultExt_;
  fileName_ = chosen;
  return true;
}

const TClassInfo &TColorDialog::StaticClassInfo() {
  using T = TColorDialog;
  static const TClassInfo info =
      TClassBuilder<T, TCommonDialog>("TColorDialog").Property("Color", &T::Color, &T::SetColor).TypeName("TColor");
  return info;
}

// color_ itself serves as the starting colour and as the place for the answer. There is no copy as
// in the font dialog, so keeping the colour on a cancel is up to the service.
bool TColorDialog::Execute() { return UIServices().ColorDialog(color_); }

const TClassInfo &TFontDialog::StaticClassInfo() {
  using T = TFontDialog;
  static const TClassInfo info =
      TClassBuilder<T, TCommonDialog>("TFontDialog").Property("Font", &T::Font, &T::SetFont);
  return info;
}

TFontDialog::TFontDialog(TComponent *owner) : TCommonDialog(owner), font_(std::make_unique<TFont>()) {}
TFontDialog::~TFontDialog() = default;

// Assigns into the dialog's own font and never replaces the object, so the caller keeps its font
// and a pointer from Font() stays valid.
void TFontDialog::SetFont(TFont *value) { font_->Assign(value); }

bool TFontDialog::Execute() {
  // The dialog works on a copy, so that a cancel leaves Font as it was.
  TFont chosen;
  chosen.Assign(font_.get());
  if (!UIServices().FontDialog(chosen))
    return false;
  font_->Assign(&chosen);
  return true;
}

// --- Print dialogs ---------------------------------------------------------------

const TEnumInfo &GetEnumInfo(TPrintRange) {
  static const TEnumInfo info("TPrintRange", {"prAllPages", "prSelection", "prPageNums"});
  return info;
}

const TEnumInfo &GetEnumInfo(TPrintDialogOption) {
  static const TEnumInfo info("TPrintDialogOption", {"poPrintToFile", "poPageNums", "poSelection", "poWarning",
                                                     "poHelp", "poDisablePrintToFile"});
  return info;
}

namespace {

// A static inside a function is built on first use, so a printer list may install itself while
// other global objects are still being set up.
TPrinterChoice &InstalledPrinterChoice() {
  static TPrinterChoice choice;
  return choice;
}

// The printers on offer and the current one, into request.
void OfferPrinters(TPrintDialogRequest &request) {
  const TPrinterChoice &choice = InstalledPrinterChoice();
  // With no printer list installed the request keeps its own defaults.
  if (!choice.names)
    return;
  request.printers = choice.names();
  // -1 says that no current printer is known.
  request.printerIndex = choice.current ? choice.current() : -1;
}

// Makes the printer the user chose current, when it is another one.
void TakePrinter(const TPrintDialogRequest &before, const TPrintDialogRequest &chosen) {
  const TPrinterChoice &choice = InstalledPrinterChoice();
  // The answer counts only if it differs from the printer offered and lies within the list
  // offered. With three printers and 0 current, an answer of 2 calls choose(2), while 0, -1 and 3
  // change nothing.
  if (choice.choose && chosen.printerIndex != before.printerIndex && chosen.printerIndex >= 0 &&
      chosen.printerIndex < before.printers.size())
    choice.choose(chosen.printerIndex);
}

} // namespace

// Replaces all three functions together; an empty choice takes the printers out of the dialogs
// again.
void SetPrinterChoice(TPrinterChoice choice) { InstalledPrinterChoice() = std::move(choice); }

const TClassInfo &TPrintDialog::StaticClassInfo() {
  using T = TPrintDialog;
  static const TClassInfo info = TClassBuilder<T, TCommonDialog>("TPrintDialog")
                                     .Property("Collate", &T::Collate, &T::SetCollate)
                                     .Property("Copies", &T::Copies, &T::SetCopies)
                                     .Property("FromPage", &T::FromPage, &T::SetFromPage)
                                     .Property("MinPage", &T::MinPage, &T::SetMinPage)
                                     .Property("MaxPage", &T::MaxPage, &T::SetMaxPage)
                                     .Property("Options", &T::Options, &T::SetOptions)
                                     .Property("PrintRange", &T::PrintRange, &T::SetPrintRange)
                                     .Property("PrintToFile", &T::PrintToFile, &T::SetPrintToFile)
                                     .Property("ToPage", &T::ToPage, &T::SetToPage);
  return info;
}

bool TPrintDialog::Execute() {
  TPrintDialogRequest request;
  OfferPrinters(request);
  request.offerSelection = options_.Contains(poSelection);
  request.offerPageNumbers = options_.Contains(poPageNums);
  request.offerPrintToFile = options_.Contains(poPrintToFile);
  // The option is worded as a prohibition, so it is turned round here. It is separate from
  // poPrintToFile, which decides whether the box is offered.
  request.printToFileEnabled = !options_.Contains(poDisablePrintToFile);
  request.range = int(printRange_);
  request.fromPage = fromPage_;
  request.toPage = toPage_;
  request.minPage = minPage_;
  request.maxPage = maxPage_;
  request.copies = copies_;
  request.collate = collate_;
  request.printToFile = printToFile_;
  // Taken after the printers are filled in and before the service writes its answer into request,
  // so that TakePrinter can compare the two.
  const TPrintDialogRequest before = request;
  if (!UIServices().PrintDialog(request))
    return false;
  TakePrinter(before, request);
  // A range other than the two named ones, say 7, becomes prAllPages, so the cast never makes a
  // value outside the enum.
  printRange_ = request.range == prSelection || request.range == prPageNums ? TPrintRange(request.range) : prAllPages;
  fromPage_ = request.fromPage;
  toPage_ = request.toPage;
  // An answer of 0 or less counts as one copy. The page limits are not read back, as they only go
  // into the dialog.
  copies_ = std::max(1, request.copies);
  collate_ = request.collate;
  printToFile_ = request.printToFile;
  return true;
}

const TClassInfo &TPrinterSetupDialog::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TPrinterSetupDialog, TCommonDialog>("TPrinterSetupDialog");
  return info;
}

bool TPrinterSetupDialog::Execute() {
  TPrintDialogRequest request;
  // Both print dialogs use the same service call, and this flag tells it that only the setup is
  // wanted.
  request.setup = true;
  OfferPrinters(request);
  const TPrintDialogRequest before = request;
  if (!UIServices().PrintDialog(request))
    return false;
  // The printer is the one thing taken from the answer; this dialog has no properties to store the
  // rest.
  TakePrinter(before, request);
  return true;
}
