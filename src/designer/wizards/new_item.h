// The new-item dialog as a model: its Items list (the registered wizards) and
// its Templates list (the template folder's files), and what runs once the
// dialog has closed with OK.
#pragma once

#include "designer/palette/wizard_buttons.h"

#include <QStringList>

class TqlxReportCommands;

struct TqlxNewItemChoice {
  // The Templates tab; else the Items tab.
  bool Templates = false;
  // The chosen row of that tab's list; -1: none.
  int Index = -1;
  // "Inherit the report" checked.
  bool Inherit = false;
};

class TqlxNewItems {
public:
  // The image of every template in the wizard images.
  static constexpr int TemplateImage = 5;

  // The registry's wizards in its order (a wizard's own bitmap added through
  // addImage once) and the template files, sorted by full name.
  // applicationFolder: where the template folder and inherited templates'
  // relative paths start (the report's ApplicationFolder).
  TqlxNewItems(TqlxDesignerController &designer, TqlxWizardCollection &registry,
               const std::function<int(TBitmap *)> &addImage, const QString &applicationFolder);

  const std::vector<TqlxWizardButton> &Items() const { return items_; }
  // Full file names; the list shows their file name parts.
  const QStringList &TemplateFiles() const { return templates_; }

  // Runs the choice once the dialog has closed: nothing without a row;
  // otherwise the save question first (a cancelled or failed save stops it),
  // then the wizard, or the report made from the template. A template that
  // cannot be loaded leaves an empty unnamed report and its error shown.
  void Run(TqlxReportCommands &commands, const TqlxNewItemChoice &choice);

private:
  void LoadTemplate(const QString &fileName, bool inherit);

  TqlxDesignerController &designer_;
  TqlxWizardCollection &registry_;
  QString applicationFolder_;
  std::vector<TqlxWizardButton> items_;
  QStringList templates_;
};
