/*
 * Fills a new toolbar with the buttons ToolbarWizards returns and runs the matching wizard of the
 * registry on a click. The buttons are made once, so wizards registered later get none on this
 * bar.
 */
#include "designer_ui/palette/wizard_toolbar.h"

#include "designer/designer_controller.h"
#include "designer/palette/wizard_buttons.h"
#include "export_ui/export_dialog_parts.h"
#include "platform/graphics/image_list.h"
#include "report/resources/resources.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QToolBar>

namespace qlx::designer_ui {

QToolBar *AddExtraToolsBar(TqlxDesignerController &designer, QMainWindow &window) {
  auto *bar = new QToolBar("Extra Tools", &window);
  bar->setObjectName("ExtraToolsTB");
  bar->setIconSize({22, 22});
  window.addToolBar(bar);
  const auto buttons = ToolbarWizards(designer, WizardRegistry(), [](TBitmap *bitmap) {
    const int index = qlxResources().DesgnButtonsList().Count();
    qlxResources().SetDesgnButtons(bitmap, false);
    return index;
  });
  for (const TqlxWizardButton &button : buttons) {
    QAction *action = bar->addAction(ImageListIcon(qlxResources().DesgnButtonsList(), button.ImageIndex), button.Hint);
    // Only the tag is kept and the wizard is looked up at the click. The lambda holds designer by
    // reference, so the controller must outlive the bar.
    const int tag = button.Tag;
    QObject::connect(action, &QAction::triggered, bar, [&designer, bar, tag] {
      // Exceptions are caught here because they must not pass through Qt's event handling.
      try {
        RunToolbarWizard(designer, WizardRegistry().GetItem(tag));
      } catch (const std::exception &error) {
        QMessageBox::warning(bar, "Designer", QString::fromUtf8(error.what()));
      }
    });
  }
  bar->setVisible(!buttons.empty());
  return bar;
}

} // namespace qlx::designer_ui
