// The designer controller without a window: it shows nothing, answers the save
// question with `answer` and a save with `saveWorks`, and counts both.
#pragma once

#include "designer/designer_controller.h"
#include "platform/forms/ui_services.h"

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

} // namespace qlx::test
