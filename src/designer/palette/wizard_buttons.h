// The wizards of the wizard registry as the designer offers them (all of them
// in the new-item dialog, those with a button on the Extra Tools toolbar), and
// running one.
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

// Every wizard of the registry in its order, as the new-item dialog lists
// them, with images added as for the toolbar.
std::vector<TqlxWizardButton> RegisteredWizards(TqlxDesignerController &designer, TqlxWizardCollection &registry,
                                                const std::function<int(TBitmap *)> &addImage);
// The toolbar wizards in registry order; a wizard's bitmap is added through addImage
// when its image index is still -1. Empty: the toolbar is hidden.
std::vector<TqlxWizardButton> ToolbarWizards(TqlxDesignerController &designer, TqlxWizardCollection &registry,
                                             const std::function<int(TBitmap *)> &addImage);
// Makes the wizard, owned by the designer, runs it and frees it; answers what
// the wizard answered (whether it changed the report). Marks nothing modified.
bool ExecuteWizard(TqlxDesignerController &designer, const TqlxWizardItem &item);
// ExecuteWizard for the toolbar and the new-item dialog alike; a wizard that
// changed the report marks it modified.
bool RunToolbarWizard(TqlxDesignerController &designer, const TqlxWizardItem &item);
