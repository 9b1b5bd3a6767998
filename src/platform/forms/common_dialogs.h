// The common dialogs scripts and templates create: TCommonDialog, the file,
// colour, font, print and printer setup dialogs, which ask through the UI
// services (headless runs answer them).
#pragma once

#include "platform/graphics/colors.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/sets.h"

#include <QString>
#include <QStringList>
#include <functional>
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

enum TPrintRange { prAllPages, prSelection, prPageNums };
const TEnumInfo &GetEnumInfo(TPrintRange);
enum TPrintDialogOption { poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile };
using TPrintDialogOptions = TSet<TPrintDialogOption>;
const TEnumInfo &GetEnumInfo(TPrintDialogOption);

// The machine's printers as the print dialogs offer them: their names, the
// position of the current one, and how a choice makes another one current.
// The program's printer list installs itself; without it the dialogs offer
// no printer.
struct TPrinterChoice {
  std::function<QStringList()> names;
  std::function<int()> current;
  std::function<void(int index)> choose;
};
void SetPrinterChoice(TPrinterChoice choice);

// Asks which printer, which pages, how many copies and whether to a file; a
// confirmed choice goes to the properties and the chosen printer becomes the
// current one. Options decide what is offered: poPageNums the page range,
// poSelection the selection, poPrintToFile the print-to-file box
// (poDisablePrintToFile greys it).
class TPrintDialog : public TCommonDialog {
  QLX_CLASS_INFO(TPrintDialog)
public:
  using TCommonDialog::TCommonDialog;
  bool Execute() override;

  bool Collate() const { return collate_; }
  void SetCollate(bool value) { collate_ = value; }
  int Copies() const { return copies_; }
  void SetCopies(int value) { copies_ = value; }
  int FromPage() const { return fromPage_; }
  void SetFromPage(int value) { fromPage_ = value; }
  int ToPage() const { return toPage_; }
  void SetToPage(int value) { toPage_ = value; }
  int MinPage() const { return minPage_; }
  void SetMinPage(int value) { minPage_ = value; }
  int MaxPage() const { return maxPage_; }
  void SetMaxPage(int value) { maxPage_ = value; }
  TPrintDialogOptions Options() const { return options_; }
  void SetOptions(TPrintDialogOptions value) { options_ = value; }
  TPrintRange PrintRange() const { return printRange_; }
  void SetPrintRange(TPrintRange value) { printRange_ = value; }
  bool PrintToFile() const { return printToFile_; }
  void SetPrintToFile(bool value) { printToFile_ = value; }

private:
  bool collate_ = false;
  int copies_ = 1;
  int fromPage_ = 0, toPage_ = 0, minPage_ = 0, maxPage_ = 0;
  TPrintDialogOptions options_;
  TPrintRange printRange_ = prAllPages;
  bool printToFile_ = false;
};

// Asks which printer to print on; a confirmed one becomes the current printer.
class TPrinterSetupDialog : public TCommonDialog {
  QLX_CLASS_INFO(TPrinterSetupDialog)
public:
  using TCommonDialog::TCommonDialog;
  bool Execute() override;
};
