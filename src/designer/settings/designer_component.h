// TqlxDesigner: the component a host program puts on its main form to fix what
// the designer does before its window exists: defaults for new reports, the
// toolbars' look, folders and the template extension, hooks replacing loading,
// saving and the template list, and restrictions that switch commands off. The
// last one created is the current one; with none every feature is allowed.
#pragma once

#include "platform/graphics/colors.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/sets.h"
#include "report/objects/report_page.h"

#include <QString>
#include <functional>
#include <memory>

class TFont;
class TStrings;
class TqlxReport;

enum TqlxDesignerRestriction {
  drDontInsertObject,
  drDontDeletePage,
  drDontCreatePage,
  drDontChangePageOptions,
  drDontCreateReport,
  drDontLoadReport,
  drDontSaveReport,
  drDontPreviewReport,
  drDontEditVariables,
  drDontChangeReportOptions,
  drDontEditReportData,
  drDontShowRecentFiles,
  drDontEditReportScript,
  drDontEditInternalDatasets
};
const TEnumInfo &GetEnumInfo(TqlxDesignerRestriction);
using TqlxDesignerRestrictions = TSet<TqlxDesignerRestriction>;

// Host hooks: a true result of a load hook tells that a report was loaded, of
// the save hook that it was saved.
using TqlxLoadReportEvent = std::function<bool(TqlxReport *report)>;
using TqlxLoadRecentReportEvent = std::function<bool(TqlxReport *report, const QString &fileName)>;
using TqlxSaveReportEvent = std::function<bool(TqlxReport *report, bool saveAs)>;
using TqlxGetTemplateListEvent = std::function<void(TStrings &list)>;
using TqlxNotifyHook = std::function<void(TObject *sender)>;

class TqlxDesigner : public TComponent {
  QLX_CLASS_INFO(TqlxDesigner)
public:
  // Becomes the current designer component.
  explicit TqlxDesigner(TComponent *owner);
  // Leaves no current designer component, whichever one was current.
  ~TqlxDesigner() override;

  bool CloseQuery() const { return closeQuery_; }
  void SetCloseQuery(bool value) { closeQuery_ = value; }
  const QString &DefaultScriptLanguage() const { return defaultScriptLanguage_; }
  void SetDefaultScriptLanguage(const QString &value) { defaultScriptLanguage_ = value; }
  TFont *DefaultFont() const { return defaultFont_.get(); }
  // Copies the font.
  void SetDefaultFont(TFont *value);
  double DefaultLeftMargin() const { return defaultLeftMargin_; }
  void SetDefaultLeftMargin(double value) { defaultLeftMargin_ = value; }
  double DefaultRightMargin() const { return defaultRightMargin_; }
  void SetDefaultRightMargin(double value) { defaultRightMargin_ = value; }
  double DefaultTopMargin() const { return defaultTopMargin_; }
  void SetDefaultTopMargin(double value) { defaultTopMargin_ = value; }
  double DefaultBottomMargin() const { return defaultBottomMargin_; }
  void SetDefaultBottomMargin(double value) { defaultBottomMargin_ = value; }
  int DefaultPaperSize() const { return defaultPaperSize_; }
  void SetDefaultPaperSize(int value) { defaultPaperSize_ = value; }
  TPrinterOrientation DefaultOrientation() const { return defaultOrientation_; }
  void SetDefaultOrientation(TPrinterOrientation value) { defaultOrientation_ = value; }
  bool Gradient() const { return gradient_; }
  void SetGradient(bool value) { gradient_ = value; }
  TColor GradientEnd() const { return gradientEnd_; }
  void SetGradientEnd(TColor value) { gradientEnd_ = value; }
  TColor GradientStart() const { return gradientStart_; }
  void SetGradientStart(TColor value) { gradientStart_ = value; }
  const QString &OpenDir() const { return openDir_; }
  void SetOpenDir(const QString &value) { openDir_ = value; }
  const QString &SaveDir() const { return saveDir_; }
  void SetSaveDir(const QString &value) { saveDir_ = value; }
  const QString &TemplatesExt() const { return templatesExt_; }
  void SetTemplatesExt(const QString &value) { templatesExt_ = value; }
  const QString &TemplateDir() const { return templateDir_; }
  void SetTemplateDir(const QString &value) { templateDir_ = value; }
  bool Standalone() const { return standalone_; }
  void SetStandalone(bool value) { standalone_ = value; }
  TqlxDesignerRestrictions Restrictions() const { return restrictions_; }
  void SetRestrictions(TqlxDesignerRestrictions value) { restrictions_ = value; }
  bool RTLLanguage() const { return rtlLanguage_; }
  void SetRTLLanguage(bool value) { rtlLanguage_ = value; }
  bool MemoParentFont() const { return memoParentFont_; }
  void SetMemoParentFont(bool value) { memoParentFont_ = value; }

  TqlxLoadReportEvent OnLoadReport;
  TqlxLoadRecentReportEvent OnLoadRecentReport;
  TqlxSaveReportEvent OnSaveReport;
  TqlxNotifyHook OnShow;
  TqlxNotifyHook OnInsertObject;
  TqlxNotifyHook OnShowStartupScreen;
  TqlxGetTemplateListEvent OnGetTemplateList;

private:
  bool closeQuery_ = true;
  QString defaultScriptLanguage_ = "PascalScript";
  std::unique_ptr<TFont> defaultFont_;
  double defaultLeftMargin_ = 10, defaultRightMargin_ = 10, defaultTopMargin_ = 10, defaultBottomMargin_ = 10;
  int defaultPaperSize_ = 9; // A4
  TPrinterOrientation defaultOrientation_ = poPortrait;
  bool gradient_ = false;
  TColor gradientEnd_ = 0xB6D6DA;
  TColor gradientStart_ = clWindow;
  QString openDir_, saveDir_, templatesExt_ = "qx3", templateDir_;
  bool standalone_ = false;
  TqlxDesignerRestrictions restrictions_;
  bool rtlLanguage_ = false;
  bool memoParentFont_ = false;
};

// The current designer component; nullptr when none exists.
TqlxDesigner *CurrentDesigner();
// Replaces the current designer component (a preview's designer window does
// so for its lifetime); returns the one it replaces.
TqlxDesigner *SetCurrentDesigner(TqlxDesigner *designer);

// True without a current designer component, else unless its Restrictions hold restriction.
bool IsRestrictionAllowed(TqlxDesignerRestriction restriction);

// The template extension the designer window uses: TemplatesExt without a
// leading dot (a single "." stays), "qx3" without a designer component.
QString DesignerTemplateExtension();
