// A designer class without a window: its modal run hands the designer to the
// test's edit, whose result becomes the designer's Modified flag. Installed as
// the designer class for the life of TScopedScriptedDesigner.
#pragma once

#include "platform/rtl/property_metadata.h"
#include "report/data/model_globals.h"
#include "report/document/custom_designer.h"

#include <functional>

namespace qlx::test {

class TScriptedDesigner : public TqlxCustomDesigner {
  QLX_CLASS_INFO(TScriptedDesigner)
public:
  using TqlxCustomDesigner::TqlxCustomDesigner;
  void GetScriptLines(TStrings &) override {}
  QString EditExpression(const QString &expression) override { return expression; }
  void SuspendEditing() override {}
  void RebuildPageTabs(int) override {}
  void LoadReportIntoDesigner() override {}
  void RefreshDataTree() override {}
  void RepaintPage() override {}
  void ShowModal() override {
    ++opened;
    if (edit)
      SetModified(edit(*this));
  }
  void Show(std::unique_ptr<TqlxCustomDesigner>, bool) override {}
  void QueueStartupScreen() override {}

  // Returns whether it changed anything.
  static inline std::function<bool(TqlxCustomDesigner &)> edit;
  static inline int opened = 0;
};

inline const TClassInfo &TScriptedDesigner::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TScriptedDesigner, TqlxCustomDesigner>("TScriptedDesigner");
  return info;
}

class TScopedScriptedDesigner {
public:
  TScopedScriptedDesigner() : previous_(DesignerFormClass()) {
    SetDesignerFormClass(&TScriptedDesigner::StaticClassInfo());
    TScriptedDesigner::edit = nullptr;
    TScriptedDesigner::opened = 0;
  }
  ~TScopedScriptedDesigner() {
    SetDesignerFormClass(previous_);
    TScriptedDesigner::edit = nullptr;
  }
  TScopedScriptedDesigner(const TScopedScriptedDesigner &) = delete;
  TScopedScriptedDesigner &operator=(const TScopedScriptedDesigner &) = delete;

private:
  const TClassInfo *previous_;
};

} // namespace qlx::test
