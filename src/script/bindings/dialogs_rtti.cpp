// Registrations of the dialogs. Every dialog asks through the UI services, so a
// headless run answers it.
#include "script/bindings/dialogs_rtti.h"

#include "platform/forms/common_dialogs.h"
#include "platform/forms/ui_services.h"
#include "script/bindings/binding_support.h"

#include <QCoreApplication>

namespace qlx::bindings::dialogs_rtti {

namespace {

// The order has to match the names registered for TMsgDlgType, because MessageDlg compares the
// script's integer with these values.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
// Bit n belongs to name n in the TMsgDlgButtons list: mbCancel is the fourth name, so 1 << 3 = 8.
// The last four names of that list have no constant here, as no message box below offers them.
enum TMsgDlgBtn : unsigned {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
};

// Runs first, so the types are known by the time AddFunctions registers a signature that names
// TMsgDlgType and TMsgDlgButtons.
void AddTypes(TvnScript &script) {
  script.AddEnumSet("TOpenOptions",
                    "ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, "
                    "ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, "
                    "ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, "
                    "ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing");
  script.AddEnum("TFileEditStyle", "fsEdit, fsComboBox");
  script.AddEnumSet("TColorDialogOptions", "cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor");
  script.AddEnumSet("TFontDialogOptions",
                    "fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel, "
                    "fdNoOEMFonts, fdNoSimulations, fdNoSizeSel, fdNoStyleSel, fdNoVectorFonts, fdShowHelp, "
                    "fdWysiwyg, fdLimitSize, fdScalableOnly, fdApplyButton");
  script.AddEnum("TFontDialogDevice", "fdScreen, fdPrinter, fdBoth");
  script.AddEnum("TPrintRange", "prAllPages, prSelection, prPageNums");
  script.AddEnumSet("TPrintDialogOptions",
                    "poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile");
  script.AddEnum("TMsgDlgType", "mtWarning, mtError, mtInformation, mtConfirmation, mtCustom");
  script.AddEnumSet("TMsgDlgButtons",
                    "mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp");
}

// The message box that shows the buttons asked for; a set no message box has
// falls back to the nearest one (OK).
unsigned ButtonFlags(unsigned buttons) {
  // True when the whole combination is present; further buttons don't matter. Larger sets must
  // therefore be tested first: Yes, No and Cancel make 1 + 2 + 8 = 11, which also contains Yes and
  // No (3) and would lose its Cancel button if that pair came earlier.
  const auto has = [buttons](unsigned set) { return (buttons & set) == set; };
  if (has(mbYes | mbNo | mbCancel))
    return MB_YESNOCANCEL;
  if (has(mbYes | mbNo))
    return MB_YESNO;
  if (has(mbAbort | mbRetry | mbIgnore))
    return MB_ABORTRETRYIGNORE;
  // Tested before OK and Cancel, so a set with Retry, OK and Cancel (32 + 4 + 8 = 44) shows Retry
  // and Cancel. Yes with Cancel but without No (9) matches nothing and ends as OK.
  if (has(mbRetry | mbCancel))
    return MB_RETRYCANCEL;
  if (has(mbOK | mbCancel))
    return MB_OKCANCEL;
  return MB_OK;
}

int MessageDlg(const QString &text, int type, unsigned buttons) {
  unsigned icon = 0;
  QString caption = QCoreApplication::applicationName();
  // Icon and caption are chosen together. The icon bits don't overlap the button bits, so the two
  // can be joined with a plain OR at the end.
  switch (type) {
  case mtWarning:
    icon = MB_ICONWARNING;
    caption = "Warning";
    break;
  case mtError:
    icon = MB_ICONERROR;
    caption = "Error";
    break;
  case mtInformation:
    icon = MB_ICONINFORMATION;
    caption = "Information";
    break;
  case mtConfirmation:
    icon = MB_ICONQUESTION;
    caption = "Confirm";
    break;
  // mtCustom and values outside the enumeration keep the application's name as caption and show no
  // icon.
  default: break;
  }
  // The message-box results are the modal results of the same buttons.
  return UIServices().MessageBox(text, caption, ButtonFlags(buttons) | icon);
}

// Execute is registered once on the common ancestor, which therefore comes first; the six dialogs
// after it add nothing of their own.
void AddDialogClasses(TvnScript &script) {
  RegisterClass(script, HostClass<TCommonDialog>(), "TComponent", [](TvnClassVariable &c) {
    c.AddMethod("function Execute: Boolean", Method<TCommonDialog>([](TCommonDialog &self, TvnMethodHelper &) {
                  return Variant(self.Execute());
                }));
  });
  RegisterClass(script, HostClass<TOpenDialog>(), "TCommonDialog");
  RegisterClass(script, HostClass<TSaveDialog>(), "TCommonDialog");
  RegisterClass(script, HostClass<TColorDialog>(), "TCommonDialog");
  RegisterClass(script, HostClass<TFontDialog>(), "TCommonDialog");
  RegisterClass(script, HostClass<TPrintDialog>(), "TCommonDialog");
  RegisterClass(script, HostClass<TPrinterSetupDialog>(), "TCommonDialog");
}

void AddFunctions(TvnScript &script) {
  script.AddMethod("function MessageDlg(Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons; HelpCtx: Longint): Integer",
                   Function([](TvnMethodHelper &caller) {
                     return Variant(MessageDlg(StrArg(caller, 0), IntArg(caller, 1), SetArg(caller, 2)));
                   }),
                   "ctOther");
  script.AddMethod("function InputBox(ACaption, APrompt, ADefault: string): string", Function([](TvnMethodHelper &caller) {
                     // The default doubles as the text first shown. InputQuery may change the
                     // variable, so after a cancel the default is read from the parameters again.
                     QString value = StrArg(caller, 2);
                     if (!UIServices().InputQuery(StrArg(caller, 0), StrArg(caller, 1), value))
                       value = StrArg(caller, 2);
                     return Variant(value);
                   }),
                   "ctOther");
  // Value is written back either way: the edited text, or the old one after a cancel.
  script.AddMethod("function InputQuery(ACaption, APrompt: string; var Value: string): Boolean",
                   Function([](TvnMethodHelper &caller) {
                     // Kept apart from the edited copy, so that a cancel can restore it whatever
                     // InputQuery has left in value.
                     const QString old = StrArg(caller, 2);
                     QString value = old;
                     const bool confirmed = UIServices().InputQuery(StrArg(caller, 0), StrArg(caller, 1), value);
                     // Position 2 is the var parameter Value. If it held "A" and the user types
                     // "B", confirming writes "B" and cancelling writes "A" again.
                     caller.SetParamValue(2, Variant(confirmed ? value : old));
                     return Variant(confirmed);
                   }),
                   "ctOther");
}

} // namespace

TFunctions::TFunctions(TvnScript &script) : TvnRTTIModule(script) {
  AddTypes(script);
  AddDialogClasses(script);
  AddFunctions(script);
}

} // namespace qlx::bindings::dialogs_rtti
