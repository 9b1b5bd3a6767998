// The wizards of the wizard registry that have a button on the designer's
// Extra Tools toolbar, and running one of them from its button.
#pragma once

#include "report/components/design_registries.h"

#include <QString>
#include <functional>
#include <vector>

class TqlxDesignerController;

struct TqlxWizardButton {
  // The registry index of the wizard.
  int Tag = 0;
  int ImageIndex = -1;
  QString Hint;
};

// The toolbar wizards in registry order; a wizard's bitmap is added through addImage
// when its image index is still -1. Empty: the toolbar is hidden.
std::vector<TqlxWizardButton> ToolbarWizards(TqlxDesignerController &designer, TqlxWizardCollection &registry,
                                             const std::function<int(TBitmap *)> &addImage);
// Makes the wizard, owned by the designer, runs it and frees it; a wizard that
// changed the report marks it modified. Answers what the wizard answered.
bool RunToolbarWizard(TqlxDesignerController &designer, const TqlxWizardItem &item);
