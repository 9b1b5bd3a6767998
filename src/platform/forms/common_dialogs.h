// The common dialogs scripts and templates create: TCommonDialog, the file,
// colour and font dialogs, which ask through the UI services (headless runs
// answer them).
#pragma once

#include "platform/graphics/colors.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/sets.h"

#include <QString>
#include <memory>

class TFont;

enum TOpenOption {
  ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect,
  ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
  ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks,
  ofEnableIncludeNotify, ofEnableSizing
};
using TOpenOptions = TSet<TOpenOption>;
class TEnumInfo;
const TEnumInfo &GetEnumInfo(TOpenOption);

class TCommonDialog : public TComponent {
  QLX_CLASS_INFO(TCommonDialog)
public:
  using TComponent::TComponent;
  // Runs the dialog modally; true when the user confirmed.
  virtual bool Execute() = 0;
};

class TOpenDialog : public TCommonDialog {
  QLX_CLASS_INFO(TOpenDialog)
public:
  using TCommonDialog::TCommonDialog;
  // Asks for a file; a confirmed name goes to FileName.
  bool Execute() override;

  const QString &DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(const QString &value) { defaultExt_ = value; }
  const QString &FileName() const { return fileName_; }
  void SetFileName(const QString &value) { fileName_ = value; }
  // "Description|*.ext|Other|*.a;*.b".
  const QString &Filter() const { return filter_; }
  void SetFilter(const QString &value) { filter_ = value; }
  const QString &InitialDir() const { return initialDir_; }
  void SetInitialDir(const QString &value) { initialDir_ = value; }
  TOpenOptions Options() const { return options_; }
  void SetOptions(TOpenOptions value) { options_ = value; }
  const QString &Title() const { return title_; }
  void SetTitle(const QString &value) { title_ = value; }

protected:
  virtual bool ForSaving() const { return false; }

private:
  QString defaultExt_, fileName_, filter_, initialDir_, title_;
  TOpenOptions options_{ofHideReadOnly, ofEnableSizing};
};

class TSaveDialog : public TOpenDialog {
  QLX_CLASS_INFO(TSaveDialog)
public:
  using TOpenDialog::TOpenDialog;

protected:
  bool ForSaving() const override { return true; }
};

class TColorDialog : public TCommonDialog {
  QLX_CLASS_INFO(TColorDialog)
public:
  using TCommonDialog::TCommonDialog;
  // Asks for a colour starting at Color; a confirmed one goes to Color.
  bool Execute() override;
  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }

private:
  TColor color_ = clBlack;
};

class TFontDialog : public TCommonDialog {
  QLX_CLASS_INFO(TFontDialog)
public:
  explicit TFontDialog(TComponent *owner);
  ~TFontDialog() override;
  // Asks for a font starting at Font; a confirmed one goes to Font.
  bool Execute() override;
  TFont *Font() const { return font_.get(); }
  void SetFont(TFont *value);

private:
  std::unique_ptr<TFont> font_;
};
