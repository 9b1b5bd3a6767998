// The common dialogs over the UI services.
#include "platform/forms/common_dialogs.h"

#include "platform/forms/ui_services.h"
#include "platform/graphics/graphics_objects.h"
#include "platform/rtl/property_metadata.h"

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
  if (chosen.isEmpty())
    return false;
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

bool TColorDialog::Execute() { return UIServices().ColorDialog(color_); }

const TClassInfo &TFontDialog::StaticClassInfo() {
  using T = TFontDialog;
  static const TClassInfo info =
      TClassBuilder<T, TCommonDialog>("TFontDialog").Property("Font", &T::Font, &T::SetFont);
  return info;
}

TFontDialog::TFontDialog(TComponent *owner) : TCommonDialog(owner), font_(std::make_unique<TFont>()) {}
TFontDialog::~TFontDialog() = default;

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
