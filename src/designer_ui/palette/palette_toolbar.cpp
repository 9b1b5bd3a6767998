/*
 * Turns the palette model's buttons into toolbar actions and passes clicks on to insertion_, which
 * holds the current tool or the object armed for insertion. Tool, object and category actions
 * share an exclusive group, so one of them is down at a time, while the band button only opens a
 * menu. When the model changes its tool by itself, FollowTool brings the checked button back in
 * line. The actions are created once; a change of page only shows, hides, enables or disables them
 * through UpdateButtons.
 */
#include "designer_ui/palette/palette_toolbar.h"
#include "designer_ui/ui_guard.h"

#include "designer/designer_controller.h"
#include "designer/workspace/workspace_objects.h"
#include "export_ui/export_dialog_parts.h"
#include "platform/graphics/image_list.h"
#include "report/resources/resources.h"

#include <QActionGroup>
#include <QMenu>
#include <QToolButton>

namespace qlx::designer_ui {

namespace {

// The first of the band popup's numbered captions.
constexpr int kFirstBandText = 2429;

QIcon ObjectIcon(int index) { return ImageListIcon(qlxResources().ObjectButtonsList(), index); }

} // namespace

TPaletteToolBar::TPaletteToolBar(TqlxDesignerController &designer, QWidget *parent)
    : QToolBar("Objects", parent), designer_(designer), insertion_(designer) {
  setObjectName("ObjectsTB1");
  setOrientation(Qt::Vertical);
  setMovable(true);
  setIconSize({16, 16});
  group_ = new QActionGroup(this);
  group_->setExclusive(true);
  objectsMenu_ = new QMenu(this);
  BuildBandMenu();
  Build();
  // Queued, so the buttons follow only after the code that reported the insertion has returned.
  // With this as the context, the call is dropped if the toolbar is destroyed first.
  insertion_.OnObjectInserted = [this](TqlxComponent *) { QMetaObject::invokeMethod(this, [this] { FollowTool(); }, Qt::QueuedConnection); };
}

void TPaletteToolBar::Build() {
  palette_.Build([](TBitmap *bitmap) {
    TImageList &list = qlxResources().ObjectButtonsList();
    // The count is read before the bitmap is handed over, as it is the index returned: with 40
    // images in the list the callback returns 40.
    const int index = list.Count();
    qlxResources().SetObjectButtons(bitmap, false);
    return index;
  });
  for (const TqlxPaletteButton &button : palette_.Buttons()) {
    QAction *action = addAction(ObjectIcon(button.ImageIndex), button.Hint);
    action->setToolTip(button.Hint);
    // The band button is not checkable and stays out of the group, so opening its menu leaves the
    // current tool's button down.
    if (button.Kind == pbInsertBand) {
      connect(action, &QAction::triggered, this, [this, action] {
        auto *widget = static_cast<QToolButton *>(widgetForAction(action));
        bandMenu_->popup(widget->mapToGlobal(QPoint(widget->width(), 0)));
      });
    } else {
      action->setCheckable(true);
      group_->addAction(action);
      if (button.Kind == pbTool) {
        // Copied, since the lambda runs long after the loop and should not hold on to the
        // palette's entry.
        const TqlxPaletteTool tool = button.Tool;
        connect(action, &QAction::triggered, this, [this, tool] { ToolClicked(tool); });
      } else {
        const int tag = button.Tag;
        connect(action, &QAction::triggered, this,
                [this, tag, action] { ObjectClicked(tag, static_cast<QToolButton *>(widgetForAction(action))); });
      }
    }
    // Buttons of every kind are added, so actions_[i] belongs to palette_.Buttons()[i]. ButtonOf,
    // UpdateButtons and FollowTool index both lists together and rely on this.
    actions_.push_back(action);
  }
  // The palette must have at least one button here, as front() of an empty vector is undefined.
  actions_.front()->setChecked(true);
}

void TPaletteToolBar::BuildBandMenu() {
  bandMenu_ = new QMenu(this);
  bandMenu_->setObjectName("BandsPopup");
  auto add = [this](QMenu *menu, int tag) {
    QAction *action = menu->addAction(BandCaption(tag));
    // The tag is kept in the action as well as in the lambda, because the aboutToShow handler
    // reads it back to enable the entry.
    action->setData(tag);
    connect(action, &QAction::triggered, this, [this, tag] { BandChosen(tag); });
  };
  for (int tag = 0; tag < kBandMenuCount; ++tag)
    add(bandMenu_, tag);
  bandMenu_->addSeparator();
  QMenu *vertical = bandMenu_->addMenu("Vertical bands");
  for (int tag : {104, 105, 106, 107, 108, 112, 113, 114})
    add(vertical, tag);
  ApplyTexts();
  // What can be inserted is asked anew at each opening. Only direct entries are updated; the
  // separator and the submenu carry no band tag and are passed over.
  connect(bandMenu_, &QMenu::aboutToShow, this, [this] {
    for (QAction *action : bandMenu_->actions())
      if (!action->isSeparator() && !action->menu())
        action->setEnabled(insertion_.BandItemEnabled(action->data().toInt()));
  });
}

void TPaletteToolBar::ApplyTexts() {
  // The band popup's captions are numbered in menu order, the submenu's items following its title.
  int number = kFirstBandText;
  for (QAction *action : bandMenu_->actions()) {
    if (action->isSeparator())
      continue;
    // Separators use up no number: the first entry gets 2429, the submenu's title 2429 +
    // kBandMenuCount, and its first item the number after that. Adding or reordering entries
    // therefore shifts the captions.
    action->setText(qlxResources().ResourceText(number++));
    if (QMenu *submenu = action->menu())
      for (QAction *item : submenu->actions())
        item->setText(qlxResources().ResourceText(number++));
  }
}

QToolButton *TPaletteToolBar::ButtonOf(int tag) const {
  const auto &buttons = palette_.Buttons();
  // The kind is checked along with the tag, so a tool or band button with an equal Tag is not
  // taken for a registry entry.
  for (size_t i = 0; i < buttons.size(); ++i)
    if ((buttons[i].Kind == pbObject || buttons[i].Kind == pbCategory) && buttons[i].Tag == tag)
      return static_cast<QToolButton *>(widgetForAction(actions_[i]));
  return nullptr;
}

void TPaletteToolBar::UpdateButtons() {
  insertion_.SelectTool(ptSelect);
  FollowTool();
  palette_.Update(designer_.Page(), designer_.EditingPreparedPage());
  const auto &buttons = palette_.Buttons();
  for (size_t i = 0; i < buttons.size(); ++i) {
    actions_[i]->setVisible(buttons[i].Visible);
    actions_[i]->setEnabled(buttons[i].Enabled);
  }
}

// Leaves the buttons alone while a component class is armed, so the object's button stays down.
// Otherwise checking the tool's button releases the others through the group; setChecked does not
// emit triggered, so ToolClicked is not called again.
void TPaletteToolBar::FollowTool() {
  const auto &buttons = palette_.Buttons();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].Kind == pbTool && buttons[i].Tool == insertion_.Tool() &&
        !designer_.Workspace().Insertion().ComponentClass)
      actions_[i]->setChecked(true);
}

void TPaletteToolBar::ToolClicked(TqlxPaletteTool tool) { insertion_.SelectTool(tool); }

void TPaletteToolBar::ObjectClicked(int tag, QToolButton *button) {
  Guarded(this, [&] {
    if (!designer_.Page())
      return;
    const TqlxObjectItem &item = palette_.Registry().GetItem(tag);
    // An entry with a class is armed at once. One without is a category: the select tool is taken
    // first, and an object is armed only when an entry of the menu is chosen.
    if (item.ObjectClass) {
      insertion_.ArmObject(item);
      return;
    }
    insertion_.SelectTool(ptSelect);
    // One menu serves all categories; clear() deletes the actions it owns, and their connections
    // go with them.
    objectsMenu_->clear();
    const bool dotMatrix = PageKindOf(designer_.Page()) == pkDotMatrix;
    for (const TqlxPaletteItem &entry : palette_.CategoryItems(tag, dotMatrix)) {
      QAction *action = objectsMenu_->addAction(ObjectIcon(entry.ImageIndex), entry.Caption);
      const int entryTag = entry.Tag;
      connect(action, &QAction::triggered, this, [this, entryTag] {
        Guarded(this, [&] { insertion_.ArmObject(palette_.Registry().GetItem(entryTag)); });
      });
    }
    if (button)
      objectsMenu_->popup(button->mapToGlobal(QPoint(button->width(), 0)));
  });
}

void TPaletteToolBar::BandChosen(int tag) {
  Guarded(this, [&] { insertion_.InsertBand(tag); });
  // Runs after the insertion, so the checked button shows the tool InsertBand left selected.
  FollowTool();
}

} // namespace qlx::designer_ui
