// The designer controller without a window: it shows nothing, answers the save
// question with `answer` and a save with `saveWorks`, and counts both.
#pragma once

#include "designer/designer_controller.h"
#include "platform/forms/ui_services.h"

#include <QStringList>
#include <memory>

namespace qlx::test {

class TFakeDesigner : public TqlxDesignerController {
public:
  using TqlxDesignerController::TqlxDesignerController;
  int answer = IDYES;
  bool saveWorks = true;
  int asked = 0, saved = 0;
  void ShowModal() override {}
  void Show(std::unique_ptr<TqlxCustomDesigner>, bool) override {}
  void QueueStartupScreen() override {}

protected:
  int AskSave() override { return ++asked, answer; }
  bool SaveReport() override { return ++saved, saveWorks; }
};

// Keeps where the code page's caret was put.
class TCaretDesigner : public TFakeDesigner {
public:
  using TFakeDesigner::TFakeDesigner;
  int line = 0, column = 0;

protected:
  void PlaceScriptCaret(int l, int c) override { line = l, column = c; }
};

// How many lines declare procedure name ("name(" on the line).
inline int CountDeclarations(const QStringList &lines, const QString &name) {
  int count = 0;
  for (const QString &line : lines)
    count += line.contains(name + "(");
  return count;
}

} // namespace qlx::test
