// TqlxCustomDesigner: the designer window as the report model and every
// design-time piece see it. The designer lives in a higher layer and installs
// its class as the designer class at start-up (SetDesignerFormClass); the
// report makes the window from it when it opens its designer.
#pragma once

#include "platform/rtl/classes.h"

#include <QString>
#include <memory>
#include <vector>

class TStrings;
class TqlxComponent;
class TqlxReport;

class TqlxCustomDesigner : public TComponent {
  QLX_CLASS_INFO(TqlxCustomDesigner)
public:
  explicit TqlxCustomDesigner(TComponent *owner) : TComponent(owner) {}
  // Tells the report that its designer is gone.
  ~TqlxCustomDesigner() override;

  // Right after creation: the report being designed and whether a prepared
  // page is edited.
  void Setup(TqlxReport *report, bool editingPreparedPage);

  // True also sets the report's Modified.
  virtual void SetModified(bool value);
  // None: the script page.
  virtual void SetPage(TqlxComponent *page) { page_ = page; }
  // The script text as edited in the designer.
  virtual void GetScriptLines(TStrings &lines) = 0;
  // Lets the user edit an expression; empty on cancel.
  virtual QString EditExpression(const QString &expression) = 0;
  // Empties the object and selection lists and stops updating the views.
  virtual void SuspendEditing() = 0;
  // Selects a page after rebuilding the tabs (-1 the script page, -2 the first
  // page that is not a data page).
  virtual void RebuildPageTabs(int index) = 0;
  virtual void LoadReportIntoDesigner() = 0;
  virtual void RefreshDataTree() = 0;
  virtual void RepaintPage() = 0;

  // The window: modally (the caller frees it afterwards), or on its own (it
  // then owns itself and is freed when it closes).
  virtual void ShowModal() = 0;
  virtual void Show(std::unique_ptr<TqlxCustomDesigner> self, bool mdiChild) = 0;
  // Queued for the window's first turn: the start-up screen when the settings ask for it.
  virtual void QueueStartupScreen() = 0;

  TqlxReport *Report() const { return report_; }
  bool EditingPreparedPage() const { return editingPreparedPage_; }
  bool Modified() const { return modified_; }
  TqlxComponent *Page() const { return page_; }
  std::vector<TqlxComponent *> &Objects() { return objects_; }
  std::vector<TqlxComponent *> &SelectedObjects() { return selectedObjects_; }

  // The designer's units: 0 centimetres, 1 inches, 2 pixels, 3 characters.
  int Units() const { return units_; }
  virtual void SetUnits(int value) { units_ = value; }
  // The font of new text objects, unless they take the object's own (from the settings).
  const QString &MemoFontName() const { return memoFontName_; }
  void SetMemoFontName(const QString &value) { memoFontName_ = value; }
  int MemoFontSize() const { return memoFontSize_; }
  void SetMemoFontSize(int value) { memoFontSize_ = value; }
  bool UseObjectFont() const { return useObjectFont_; }
  void SetUseObjectFont(bool value) { useObjectFont_ = value; }

private:
  TqlxReport *report_ = nullptr;
  bool editingPreparedPage_ = false;
  bool modified_ = false;
  TqlxComponent *page_ = nullptr;
  int units_ = 0;
  QString memoFontName_ = "Arial";
  int memoFontSize_ = 10;
  bool useObjectFont_ = true;
  std::vector<TqlxComponent *> objects_, selectedObjects_;
};
