// The designer's object palette: a vertical toolbar with the tool buttons, the
// band menu and one button per object or category of the object registry,
// shown by the kind of the current page. Choices go to the palette model.
#pragma once

#include "designer/palette/object_palette.h"
#include "designer/palette/palette_insertion.h"

#include <QToolBar>
#include <vector>

class QActionGroup;
class QMenu;
class QToolButton;

namespace qlx::designer_ui {

class TPaletteToolBar : public QToolBar {
public:
  TPaletteToolBar(TqlxDesignerController &designer, QWidget *parent);
  // After every change of page: the select tool goes down and the buttons suit the page.
  void UpdateButtons();
  // The band popup's captions from the resource texts (again, after a language change).
  void ApplyTexts();
  TqlxPaletteInsertion &Insertion() { return insertion_; }
  QMenu *BandMenu() const { return bandMenu_; }
  // The button of a palette entry (by registry index), nullptr when none.
  QToolButton *ButtonOf(int tag) const;

private:
  void Build();
  void BuildBandMenu();
  void ToolClicked(TqlxPaletteTool tool);
  void ObjectClicked(int tag, QToolButton *button);
  void BandChosen(int tag);
  // Takes the select tool after the model put it down.
  void FollowTool();

  TqlxDesignerController &designer_;
  TqlxObjectPalette palette_;
  TqlxPaletteInsertion insertion_;
  QActionGroup *group_ = nullptr;
  std::vector<QAction *> actions_;
  QMenu *bandMenu_ = nullptr;
  QMenu *objectsMenu_ = nullptr;
};

} // namespace qlx::designer_ui
