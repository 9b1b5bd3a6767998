/*
 * Builds the frame dialog over a model constructed from the caller's frame and turns what the user
 * does into calls on that model. Button clicks arrive in Click by tag; the colour and style
 * selectors it opens answer later, through ChooseColor and ChooseStyle. Those paths end in
 * Refresh, which writes the model's state back into the controls while refreshing_ keeps the
 * resulting signals from being taken as input. The caller's frame is written in EditFrame alone,
 * after OK, so a cancelled dialog leaves it as it was.
 */
#include "designer_ui/dialogs/frame_editor.h"

#include "designer_ui/dialogs/dialog_placement.h"
#include "designer_ui/selectors/color_selector.h"
#include "designer_ui/selectors/line_selector.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "export_ui/export_dialog_parts.h"
#include "report/resources/resources.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace qlx::designer_ui {

TqlxFrameEditorForm::TqlxFrameEditorForm(TqlxReport *report, const TqlxFrame &frame, QWidget *parent)
    : QDialog(parent), model_(frame) {
  setObjectName("TqlxFrameEditorForm");
  setWindowTitle(UIText("5200"));
  auto *grid = new QGridLayout;

  QToolBar *lines = Bar("FrameTB");
  AddButton(lines, feTopLine, 34, "5204", true);
  AddButton(lines, feBottomLine, 35, "5205", true);
  AddButton(lines, feLeftLine, 36, "5206", true);
  AddButton(lines, feRightLine, 37, "5207", true);
  // Not checkable, as this and the next button are one-shot commands; their effect shows in the
  // four side buttons once Refresh has run.
  AddButton(lines, feAllLines, 38, "5208", false);
  AddButton(lines, feNoFrame, 39, "5209", false);
  grid->addWidget(Named(new QLabel(UIText("5201"), this), "FrameL"), 0, 0);
  grid->addWidget(lines, 0, 1);

  lineList_ = Named(new QComboBox(this), "FrameLineCB");
  // The row number goes to the model as its item number, so this order must agree with the fli
  // constants: all lines, left, right, top, bottom.
  for (const char *key : {"5208", "5206", "5207", "5204", "5205"})
    lineList_->addItem(UIText(key));
  lineList_->setCurrentIndex(fliLeft);
  connect(lineList_, &QComboBox::currentIndexChanged, this, [this](int item) {
    if (refreshing_)
      return;
    model_.SetCurrentItem(item);
    Refresh();
  });
  grid->addWidget(Named(new QLabel(UIText("5202"), this), "FLineL"), 1, 0);
  grid->addWidget(lineList_, 1, 1);

  QToolBar *style = Bar("StyleTB");
  AddButton(style, feFrameColor, 42, "5210", false);
  AddButton(style, feFrameStyle, 43, "5211", false);
  width_ = AddWidthList(style, feFrameWidth, TqlxFrameEditorModel::WidthChoices(), "FrameWidthCB");
  grid->addWidget(Named(new QLabel(UIText("2321"), this), "LineL"), 2, 0);
  grid->addWidget(style, 2, 1);

  QToolBar *shadow = Bar("ShadowTB");
  AddButton(shadow, feShadow, 40, "5213", true);
  AddButton(shadow, feShadowColor, 42, "5214", false);
  shadowWidth_ = AddWidthList(shadow, feShadowWidth, TqlxFrameEditorModel::ShadowWidthChoices(), "ShadowWidthCB");
  grid->addWidget(Named(new QLabel(UIText("5203"), this), "ShadowL"), 3, 0);
  grid->addWidget(shadow, 3, 1);

  auto *layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addLayout(grid);
  layout->addLayout(OkCancelRow(*this, "OkB", [this] { accept(); }));
  KeepDialogPlace(*this, report);
  // Must come last: Refresh dereferences the side and shadow buttons and all three lists.
  Refresh();
}

QToolBar *TqlxFrameEditorForm::Bar(const char *name) {
  auto *bar = Named(new QToolBar(this), name);
  bar->setIconSize(QSize(16, 16));
  return bar;
}

QAction *TqlxFrameEditorForm::AddButton(QToolBar *bar, int tag, int image, const char *hint, bool checkable) {
  // The bar becomes the action's parent, which ButtonWidget relies on to find the bar again.
  QAction *action = bar->addAction(ImageListIcon(qlxResources().DesgnButtonsList(), image), UIText(hint));
  action->setToolTip(UIText(hint));
  action->setCheckable(checkable);
  action->setData(tag);
  buttons_[tag] = action;
  // Qt emits triggered for a click but not for setChecked, and only after a checkable action has
  // flipped, so Click sees the new state.
  connect(action, &QAction::triggered, this, [this, tag] {
    if (!refreshing_)
      Click(tag);
  });
  return action;
}

QComboBox *TqlxFrameEditorForm::AddWidthList(QToolBar *bar, int tag, const QStringList &choices, const char *name) {
  auto *list = Named(new QComboBox(bar), name);
  list->setEditable(true);
  list->addItems(choices);
  list->setFixedWidth(60);
  list->setToolTip(UIText(tag == feFrameWidth ? "5212" : "5215"));
  bar->addWidget(list);
  // Taken on every change once the text is a number; a text typed half-way waits.
  connect(list, &QComboBox::editTextChanged, this, [this, tag](const QString &text) {
    if (refreshing_)
      return;
    if (tag == feFrameWidth)
      model_.SetWidthText(text);
    else
      model_.SetShadowWidthText(text);
  });
  return list;
}

QWidget *TqlxFrameEditorForm::ButtonWidget(int tag) const {
  // An unknown tag throws std::out_of_range here, whereas operator[] would add a null entry.
  QAction *action = buttons_.at(tag);
  return static_cast<QToolBar *>(action->parent())->widgetForAction(action);
}

// The side and shadow tags read the button's present check state and do not flip it, so a direct
// caller has to set the check first.
void TqlxFrameEditorForm::Click(int tag) {
  switch (tag) {
  case feTopLine: model_.SetSide(ftTop, buttons_[tag]->isChecked()); break;
  case feBottomLine: model_.SetSide(ftBottom, buttons_[tag]->isChecked()); break;
  case feLeftLine: model_.SetSide(ftLeft, buttons_[tag]->isChecked()); break;
  case feRightLine: model_.SetSide(ftRight, buttons_[tag]->isChecked()); break;
  case feAllLines: model_.SetAllSides(true); break;
  case feNoFrame: model_.SetAllSides(false); break;
  case feShadow: model_.SetShadow(buttons_[tag]->isChecked()); break;
  case feFrameColor:
  case feShadowColor: {
    // The selector reports through its callback, so this branch returns without Refresh; nothing
    // in the model has changed yet.
    auto *selector = new TqlxColorSelector(ButtonWidget(tag));
    selector->SetColor(tag == feFrameColor ? model_.CurrentLine()->Color() : model_.Frame().ShadowColor());
    const int chosen = tag == feFrameColor ? feFrameColorChosen : feShadowColorChosen;
    selector->OnColorChanged = [this, chosen](TColor color) { ChooseColor(chosen, color); };
    return;
  }
  case feFrameStyle: {
    auto *selector = new TqlxLineSelector(ButtonWidget(tag));
    selector->SetStyle(model_.CurrentLine()->Style());
    selector->OnStyleChanged = [this](int style) { ChooseStyle(style); };
    return;
  }
  default: return;
  }
  Refresh();
}

void TqlxFrameEditorForm::ChooseColor(int tag, TColor color) {
  // Any tag other than feShadowColorChosen colours the current line.
  if (tag == feShadowColorChosen)
    model_.SetShadowColor(color);
  else
    model_.SetColor(color);
  Refresh();
}

void TqlxFrameEditorForm::ChooseStyle(int style) {
  model_.SetStyle(TqlxFrameStyle(style));
  Refresh();
}

void TqlxFrameEditorForm::Refresh() {
  // setCurrentIndex and setEditText emit their signals at once. Without the flag, the list's
  // handler would call Refresh again from inside Refresh, and the width texts would be fed back
  // into the model.
  refreshing_ = true;
  const TqlxFrameTypes typ = model_.Frame().Typ();
  buttons_[feTopLine]->setChecked(typ.Contains(ftTop));
  buttons_[feBottomLine]->setChecked(typ.Contains(ftBottom));
  buttons_[feLeftLine]->setChecked(typ.Contains(ftLeft));
  buttons_[feRightLine]->setChecked(typ.Contains(ftRight));
  buttons_[feShadow]->setChecked(model_.Frame().DropShadow());
  lineList_->setCurrentIndex(model_.CurrentItem());
  width_->setEditText(model_.WidthText());
  shadowWidth_->setEditText(model_.ShadowWidthText());
  refreshing_ = false;
}

bool EditFrame(TqlxReport *report, TqlxFrame &frame, QWidget *parent) {
  TqlxFrameEditorForm dialog(report, frame, parent);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  // Copied while the dialog still lives, because the edited frame belongs to its model.
  frame.Assign(&dialog.Model().Frame());
  return true;
}

} // namespace qlx::designer_ui
