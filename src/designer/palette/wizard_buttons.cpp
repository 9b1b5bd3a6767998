/*
 * Lists the registry's wizards as buttons and runs a chosen one. Both paths make a fresh wizard
 * through MakeWizard: listing only reads its description, running calls Execute, and the
 * unique_ptr frees it straight afterwards. Of the functions here only RunToolbarWizard marks the
 * report modified.
 */
#include "designer/palette/wizard_buttons.h"

#include "designer/designer_controller.h"
#include "report/document/custom_wizard.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"

#include <memory>

namespace {

std::unique_ptr<TqlxCustomWizard> MakeWizard(TqlxDesignerController &designer, const TqlxWizardItem &item) {
  std::unique_ptr<TPersistent> made(item.WizardClass->Create(&designer));
  // The first pointer keeps the object until the cast has succeeded, so an object that is no
  // wizard is freed when the exception leaves.
  auto *wizard = dynamic_cast<TqlxCustomWizard *>(made.get());
  if (!wizard)
    throw EInvalidOperation(QString("%1 is no wizard").arg(item.WizardClass->ClassName()));
  made.release();
  return std::unique_ptr<TqlxCustomWizard>(wizard);
}

std::vector<TqlxWizardButton> ListWizards(TqlxDesignerController &designer, TqlxWizardCollection &registry,
                                          const std::function<int(TBitmap *)> &addImage, bool toolbarOnly) {
  std::vector<TqlxWizardButton> buttons;
  for (int i = 0; i < registry.Count(); ++i) {
    TqlxWizardItem &item = registry.GetItem(i);
    // Skipped entries leave gaps, so a button leads back to its wizard by its tag, not by its
    // place in the list.
    if ((toolbarOnly && !item.OnToolbar) || !item.WizardClass)
      continue;
    // The index is stored in the registry item, so the toolbar and the dialog share one image.
    if (item.Bitmap && item.IconIndex == -1 && addImage)
      item.IconIndex = addImage(item.Bitmap);
    // An exception from MakeWizard ends the whole listing.
    buttons.push_back({i, item.IconIndex, MakeWizard(designer, item)->WizardDescription()});
  }
  return buttons;
}

} // namespace

std::vector<TqlxWizardButton> RegisteredWizards(TqlxDesignerController &designer, TqlxWizardCollection &registry,
                                                const std::function<int(TBitmap *)> &addImage) {
  return ListWizards(designer, registry, addImage, false);
}

std::vector<TqlxWizardButton> ToolbarWizards(TqlxDesignerController &designer, TqlxWizardCollection &registry,
                                             const std::function<int(TBitmap *)> &addImage) {
  return ListWizards(designer, registry, addImage, true);
}

bool ExecuteWizard(TqlxDesignerController &designer, const TqlxWizardItem &item) {
  return MakeWizard(designer, item)->Execute();
}

bool RunToolbarWizard(TqlxDesignerController &designer, const TqlxWizardItem &item) {
  const bool changed = ExecuteWizard(designer, item);
  if (changed)
    designer.SetModified(true);
  return changed;
}
