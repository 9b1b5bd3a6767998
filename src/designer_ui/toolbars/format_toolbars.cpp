/*
 * Builds the Text, Frame and Align toolbars and keeps them in step with the selection. Most
 * formatting controls end in Run, which packs what the controls show into a request, applies it to
 * the form and then calls Refresh; Refresh reads the state back from the form into the controls.
 * The refreshing_ flag stops Run while controls are being filled. Buttons are found by tag in
 * buttons_, so the Text and Frame bars must both exist before Controls or Refresh runs. Texts go
 * through Bind, which lets ApplyTexts set them again.
 */
#include "designer_ui/toolbars/format_toolbars.h"

#include "designer/toolbars/align_commands.h"
#include "designer/toolbars/toolbar_state.h"
#include "designer_ui/designer_form.h"
#include "designer_ui/selectors/color_selector.h"
#include "designer_ui/selectors/line_selector.h"
#include "designer_ui/ui_guard.h"
#include "engine_ui/controls/font_combo_box.h"
#include "platform/forms/ui_services.h"
#include "platform/graphics/graphics_objects.h"
#include "export_ui/export_dialog_parts.h"
#include "platform/graphics/image_list.h"
#include "platform/rtl/string_lists.h"
#include "report/document/report.h"
#include "report/objects/frame.h"
#include "report/objects/styles.h"
#include "report/objects/view.h"
#include "report/resources/resources.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace qlx::designer_ui {

namespace {

// The resource key is the number in decimal digits: 2320 is looked up as "2320".
QString Text(int number) { return qlxResources().Get(QString::number(number)); }

// One row of a button table: the command tag, the index in the button image list, the resource
// number of the hint, and whether the button stays down.
struct TButtonSpec {
  int tag, image, hint;
  bool checkable;
};

} // namespace

TFormatToolbars::TFormatToolbars(TqlxDesignerForm &form, QMainWindow &window)
    : QObject(&window), form_(form), window_(window) {
  // The Align palette (hidden at first) beside the Standard toolbar, where a
  // maximized window has room for it; Text and Frame fill a row of their own.
  window.addToolBar(Qt::TopToolBarArea, BuildAlignBar(window));
  window.addToolBarBreak(Qt::TopToolBarArea);
  window.addToolBar(Qt::TopToolBarArea, BuildTextBar(window));
  window.addToolBar(Qt::TopToolBarArea, BuildFrameBar(window));
  RefreshStyles();
}

// Must run after the constructor has built the bars, because the closing Refresh touches their
// buttons as well as the new ones.
void TFormatToolbars::AddGridButtons(QToolBar &bar, QAction *before) {
  auto add = [&](int number, int image, bool checkable) {
    auto *action = new QAction(ImageListIcon(qlxResources().DesgnButtonsList(), image), QString(), &bar);
    action->setCheckable(checkable);
    Bind(number, [action](const QString &t) {
      action->setText(t);
      action->setToolTip(t);
    });
    // Every action goes in front of the same one, so the buttons stand in the order of the add
    // calls.
    bar.insertAction(before, action);
    return action;
  };
  showGrid_ = add(2367, 16, true);
  showGrid_->setObjectName("ShowGridB");
  // The triggered signal comes from the user's click and not from setChecked, so Refresh can set
  // the mark without writing the option back to the workspace.
  connect(showGrid_, &QAction::triggered, this, [this](bool on) {
    form_.Workspace().SetShowGrid(on);
    form_.RepaintPage();
  });
  alignToGrid_ = add(2368, 17, true);
  alignToGrid_->setObjectName("AlignToGridB");
  connect(alignToGrid_, &QAction::triggered, this, [this](bool on) { form_.Workspace().SetGridAlign(on); });
  QAction *fit = add(2369, 18, false);
  fit->setObjectName("Format31");
  // Filed under its tag like the other command buttons, so Button and Refresh find it.
  buttons_[ftFitToGrid] = fit;
  connect(fit, &QAction::triggered, this, [this] { Run(ftFitToGrid); });
  bar.insertSeparator(before);
  Refresh();
}

// Gives nullptr for a tag that has no button, such as ftFitToGrid before AddGridButtons; the at()
// calls elsewhere would throw.
QAction *TFormatToolbars::Button(int tag) const {
  auto it = buttons_.find(tag);
  return it == buttons_.end() ? nullptr : it->second;
}

void TFormatToolbars::ApplyTexts() {
  for (const auto &[number, set] : texts_)
    set(Text(number));
  // The "No style" item is a resource text too, so the list is rebuilt; that loses the chosen
  // item, which Refresh then restores.
  RefreshStyles();
  Refresh();
}

// The setter is kept for as long as this object lives and captures its control by pointer, so the
// control has to live as long as ApplyTexts may be called.
void TFormatToolbars::Bind(int number, std::function<void(const QString &)> set) {
  set(Text(number));
  texts_.emplace_back(number, std::move(set));
}

// Creates the button without text and files it under its tag; connecting it to a command is left
// to the caller.
QAction *TFormatToolbars::AddButton(QToolBar *bar, int tag, int image, bool checkable) {
  auto *action = bar->addAction(ImageListIcon(qlxResources().DesgnButtonsList(), image), QString());
  action->setCheckable(checkable);
  action->setObjectName(QStringLiteral("Format%1").arg(tag));
  buttons_[tag] = action;
  return action;
}

QComboBox *TFormatToolbars::AddCombo(QToolBar *bar, int tag, const QStringList &items, int width) {
  auto *combo = new QComboBox(bar);
  combo->setObjectName(QStringLiteral("Format%1").arg(tag));
  combo->setEditable(true);
  combo->addItems(items);
  combo->setMaxVisibleItems(12);
  combo->setFixedWidth(width);
  bar->addWidget(combo);
  // A choice from the list and Enter in the edit field lead to the same command; Run takes the
  // value from the combo's text, so typed sizes outside the list work too.
  auto apply = [this, tag] { Run(tag); };
  connect(combo, &QComboBox::activated, this, apply);
  connect(combo->lineEdit(), &QLineEdit::returnPressed, this, apply);
  return combo;
}

QToolBar *TFormatToolbars::BuildTextBar(QMainWindow &window) {
  auto *bar = new QToolBar(&window);
  Bind(2320, [bar](const QString &t) { bar->setWindowTitle(t); });
  bar->setObjectName("TextTB");
  style_ = new QComboBox(bar);
  style_->setObjectName("Format33");
  style_->setFixedWidth(110);
  Hint(style_, 2321);
  bar->addWidget(style_);
  connect(style_, &QComboBox::activated, this, [this] { Run(ftStyle); });
  fontName_ = new TqlxFontComboBox(bar);
  fontName_->setObjectName("Format0");
  fontName_->setFixedWidth(140);
  fontName_->setMaxVisibleItems(12);
  Hint(fontName_, 2322);
  fontName_->PopulateList();
  bar->addWidget(fontName_);
  connect(fontName_, &QComboBox::activated, this, [this](int index) {
    // Run reads the font name from the combo, so ChooseFont has to come first.
    fontName_->ChooseFont(index);
    Run(ftFontName);
  });
  fontSize_ = AddCombo(bar, ftFontSize,
                       {"5", "6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36",
                        "48", "72"},
                       50);
  Hint(fontSize_, 2323);
  const TButtonSpec text[] = {{ftBold, 19, 2324, true}, {ftItalic, 20, 2325, true}, {ftUnderline, 21, 2326, true},
                              {ftFont, 22, 2461, false}, {ftFontColor, 23, 2327, false},
                              {ftHighlight, 24, 2328, false}};
  for (const TButtonSpec &b : text)
    Hint(AddButton(bar, b.tag, b.image, b.checkable), b.hint);
  // Shown once a highlight editor is given.
  buttons_[ftHighlight]->setVisible(false);
  // Highlighting does not go through Run: the editor changes the object itself and needs nothing
  // from the toolbar controls.
  connect(buttons_[ftHighlight], &QAction::triggered, this, [this] {
    Guarded(&window_, [&] {
      if (EditSelectionHighlight(form_, HighlightEditor) && OnChanged)
        OnChanged();
    });
  });
  auto *rotation = new QToolButton(bar);
  rotation->setIcon(ImageListIcon(qlxResources().DesgnButtonsList(), 26));
  Hint(rotation, 2329);
  rotation->setPopupMode(QToolButton::InstantPopup);
  rotation->setObjectName("RotationB");
  auto *angles = new QMenu(rotation);
  const int degrees[] = {0, 45, 90, 180, 270};
  for (int i = 0; i < 5; ++i) {
    QAction *item = angles->addAction(QString());
    // The menu texts follow the order of the angles: index 2 is 90 degrees with text 2458.
    Bind(2456 + i, [item](const QString &t) { item->setText(t); });
    connect(item, &QAction::triggered, this, [this, angle = degrees[i]] {
      Run(ftRotation, angle);
    });
  }
  rotation->setMenu(angles);
  // The bar wraps the tool button in an action; that action is filed, so Refresh can enable
  // rotation like any other button.
  buttons_[ftRotation] = bar->addWidget(rotation);
  bar->addSeparator();
  for (int group = 0; group < 2; ++group) {
    // One button of a group at most is down; a selection of several shows none.
    auto *exclusive = new QActionGroup(bar);
    exclusive->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const int first = group == 0 ? ftAlignLeft : ftAlignTop, last = group == 0 ? ftAlignJustify : ftAlignBottom;
    for (int tag = first; tag <= last; ++tag) {
      // The distance from ftAlignLeft picks both image and hint: ftAlignLeft gets image 27 and
      // hint 2330, the tag two above it image 29 and hint 2332. New tags in between would shift
      // both.
      QAction *action = AddButton(bar, tag, 27 + tag - ftAlignLeft, true);
      Hint(action, 2330 + tag - ftAlignLeft);
      exclusive->addAction(action);
    }
  }
  // These tags need nothing beyond the state of the controls. Font colour opens a selector first,
  // and highlight and rotation were connected above.
  for (int tag : {int(ftBold), int(ftItalic), int(ftUnderline), int(ftFont), int(ftAlignLeft), int(ftAlignCenter),
                  int(ftAlignRight), int(ftAlignJustify), int(ftAlignTop), int(ftAlignMiddle), int(ftAlignBottom)})
    connect(buttons_[tag], &QAction::triggered, this, [this, tag] { Run(tag); });
  connect(buttons_[ftFontColor], &QAction::triggered, this, [this] { ChooseColor(ftFontColor); });
  // Built for every report but attached to the font button by Refresh only when the report is a
  // dot-matrix one.
  dotMatrixFont_ = new QMenu(bar);
  dotMatrixFont_->setObjectName("DotMatrixFontMenu");
  // The items must stay in tag order, since Refresh matches them by position with the state's
  // DotMatrixChecks.
  for (int tag = ftDMPBold; tag <= ftDMP15cpi; ++tag) {
    QAction *item = dotMatrixFont_->addAction(QString());
    item->setCheckable(true);
    Bind(2462 + tag - ftDMPBold, [item](const QString &t) { item->setText(t); });
    // The click has already toggled the mark: the command wants it as it was.
    connect(item, &QAction::triggered, this, [this, tag](bool checked) { Run(tag, 0, !checked); });
  }
  return bar;
}

QToolBar *TFormatToolbars::BuildFrameBar(QMainWindow &window) {
  auto *bar = new QToolBar(&window);
  Bind(2337, [bar](const QString &t) { bar->setWindowTitle(t); });
  bar->setObjectName("FrameTB");
  // The checkable buttons mirror a property of the selection; the others perform an action or open
  // a selector and never stay down.
  const TButtonSpec frame[] = {{ftFrameTop, 34, 2338, true},     {ftFrameBottom, 35, 2339, true},
                               {ftFrameLeft, 36, 2340, true},    {ftFrameRight, 37, 2341, true},
                               {ftFrameAll, 38, 2342, false},    {ftFrameNone, 39, 2343, false},
                               {ftShadow, 40, 2344, true},       {ftFillColor, 41, 2345, false},
                               {ftFrameColor, 42, 2346, false},  {ftFrameStyle, 43, 2347, false}};
  for (const TButtonSpec &b : frame)
    Hint(AddButton(bar, b.tag, b.image, b.checkable), b.hint);
  for (int tag : {int(ftFrameTop), int(ftFrameBottom), int(ftFrameLeft), int(ftFrameRight), int(ftFrameAll),
                  int(ftFrameNone), int(ftShadow)})
    connect(buttons_[tag], &QAction::triggered, this, [this, tag] { Run(tag); });
  // Both wait for a colour from the popup before the command runs.
  for (int tag : {int(ftFillColor), int(ftFrameColor)})
    connect(buttons_[tag], &QAction::triggered, this, [this, tag] { ChooseColor(tag); });
  connect(buttons_[ftFrameStyle], &QAction::triggered, this, [this] { ChooseLineStyle(); });
  frameWidth_ = AddCombo(bar, ftFrameWidth,
                         {"0,1", "0,5", "1", "1,5", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 50);
  Hint(frameWidth_, 2348);
  return bar;
}

QToolBar *TFormatToolbars::BuildAlignBar(QMainWindow &window) {
  auto *bar = new QToolBar(&window);
  Bind(2307, [bar](const QString &t) { bar->setWindowTitle(t); });
  bar->setObjectName("AlignTB");
  // A table because the image numbers jump from 51 to 55. It needs one entry for each command up
  // to acSameHeight.
  const int images[] = {45, 46, 47, 48, 49, 50, 51, 55, 56, 57, 58, 59};
  // The index is the command's value and also its place in alignButtons_: command 7 has image 55,
  // hint 2315 and the name Align7.
  for (int i = 0; i <= acSameHeight; ++i) {
    QAction *action = bar->addAction(ImageListIcon(qlxResources().DesgnButtonsList(), images[i]), QString());
    Hint(action, 2308 + i);
    action->setObjectName(QStringLiteral("Align%1").arg(i));
    alignButtons_.push_back(action);
    connect(action, &QAction::triggered, this, [this, i] {
      Guarded(&window_, [&] {
        if (RunAlignCommand(form_, TqlxAlignCommand(i)) && OnChanged)
          OnChanged();
      });
    });
  }
  return bar;
}

// Item 0 is "No style" and the report's styles follow; without a report it stands alone.
// Afterwards item 0 is current until Refresh selects the real style.
void TFormatToolbars::RefreshStyles() {
  refreshing_ = true;
  style_->clear();
  style_->addItem(qlxResources().Get("dsNoStyle"));
  if (TqlxReport *report = form_.Report()) {
    TStringList names;
    report->Styles().GetList(names);
    for (int i = 0; i < names.Count(); ++i)
      style_->addItem(names.Get(i));
  }
  refreshing_ = false;
}

// A snapshot of what the controls show now. The alignment and frame lists keep the order in which
// Refresh fills them, so both places must change together.
TqlxFormatControls TFormatToolbars::Controls() const {
  TqlxFormatControls c;
  c.FontName = fontName_->currentText();
  c.FontSize = fontSize_->currentText();
  auto down = [this](int tag) { return buttons_.at(tag)->isChecked(); };
  c.Bold = down(ftBold), c.Italic = down(ftItalic), c.Underline = down(ftUnderline);
  c.HAlign = {down(ftAlignLeft), down(ftAlignCenter), down(ftAlignRight), down(ftAlignJustify)};
  c.VAlign = {down(ftAlignTop), down(ftAlignMiddle), down(ftAlignBottom)};
  c.FrameLines = {down(ftFrameTop), down(ftFrameBottom), down(ftFrameLeft), down(ftFrameRight)};
  c.Shadow = down(ftShadow);
  c.FrameWidth = frameWidth_->currentText();
  c.StyleIndex = style_->currentIndex();
  c.StyleText = style_->currentText();
  return c;
}

// Every call starts from the current controls and ends in a Refresh, except when it is turned away
// at the top.
void TFormatToolbars::Run(int tag, int rotation, bool checked) {
  // On a dot-matrix report the font-settings button only drops down its menu.
  if (refreshing_ || (tag == ftFont && dotMatrixReport_))
    return;
  TqlxFormatRequest request;
  request.Tag = tag;
  request.Rotation = rotation;
  request.DMPChecked = checked;
  // A check button has toggled before its signal arrives, so the request carries the state the
  // user wants, not the old one.
  request.Controls = Controls();
  request.Color = lastColor_;
  request.LineStyle = lastLineStyle_;
  Guarded(&window_, [&] {
    // The request points at this font, so ApplyFormat has to be called inside the same block,
    // while the font still exists.
    TFont chosen;
    if (request.Tag == ftFont) {
      const std::vector<TqlxComponent *> &selection = form_.SelectedObjects();
      if (selection.empty())
        return;
      // The dialog opens with the font of the first selected object. An empty selection or Cancel
      // leaves just this block, without applying anything.
      chosen.Assign(selection.front()->Font());
      if (!UIServices().FontDialog(chosen))
        return;
      request.Font = &chosen;
    }
    if (ApplyFormat(form_, request) && OnChanged)
      OnChanged();
  });
  // Runs after a cancelled dialog or a refused value as well, and puts the controls back to what
  // the selection really has.
  Refresh();
}

void TFormatToolbars::ChooseColor(int tag) {
  // The popup hangs under the button the bar made for the action. Font colour sits on the Text bar
  // and the other two on the Frame bar; both are found by object name, so the names must stay as
  // set in the build methods.
  QWidget *anchor = window_.findChild<QToolBar *>(tag == ftFontColor ? "TextTB" : "FrameTB")->widgetForAction(buttons_[tag]);
  auto *selector = new TqlxColorSelector(anchor);
  const std::vector<TqlxComponent *> &selection = form_.SelectedObjects();
  // With nothing selected, or a first object that is not a view, the selector keeps its own
  // starting colour.
  if (auto *view = selection.empty() ? nullptr : dynamic_cast<TqlxView *>(selection.front()))
    selector->SetColor(tag == ftFontColor ? view->Font()->Color()
                       : tag == ftFrameColor ? view->Frame()->Color()
                                             : view->Color());
  selector->OnColorChanged = [this, tag](TColor color) {
    // Run copies lastColor_ into its request, so the colour must be stored first.
    lastColor_ = color;
    Run(tag);
  };
}

// Returns at once; the command runs later from the callback, when a row has been chosen.
void TFormatToolbars::ChooseLineStyle() {
  auto *selector = new TqlxLineSelector(window_.findChild<QToolBar *>("FrameTB")->widgetForAction(buttons_[ftFrameStyle]));
  selector->OnStyleChanged = [this](int style) {
    lastLineStyle_ = style;
    Run(ftFrameStyle);
  };
}

// Fills the controls from the state computed for the selection. It must not change the selection
// itself, hence the flag around the updates.
void TFormatToolbars::Refresh() {
  const TqlxFormatToolbarState state = ToolbarStateOf(form_);
  const TqlxFormatControls &shown = state.Shown;
  refreshing_ = true;
  // A font missing from the list gives index -1, which empties the field, so the name is written
  // afterwards and still shows.
  fontName_->setCurrentIndex(fontName_->findText(shown.FontName));
  fontName_->setEditText(shown.FontName);
  fontSize_->setEditText(shown.FontSize);
  frameWidth_->setEditText(shown.FrameWidth);
  // "No style" is found by its place because its text depends on the language; the other styles
  // are found by name, and an unknown name leaves the combo blank.
  if (shown.StyleIndex == 0)
    style_->setCurrentIndex(0);
  else
    style_->setCurrentIndex(style_->findText(shown.StyleText));
  // A disabled button is also shown up, so it never displays a state that does not apply.
  auto show = [this](int tag, bool enabled, bool down) {
    QAction *action = buttons_.at(tag);
    action->setEnabled(enabled);
    action->setChecked(down && enabled);
  };
  show(ftBold, state.FontEnabled, shown.Bold);
  show(ftItalic, state.FontEnabled, shown.Italic);
  show(ftUnderline, state.FontEnabled, shown.Underline);
  show(ftFontColor, state.FontEnabled, false);
  fontName_->setEnabled(state.FontEnabled);
  fontSize_->setEnabled(state.FontEnabled);
  show(ftFont, state.FontSettingsEnabled, false);
  // Relies on the four horizontal tags being consecutive and in the order left, centre, right,
  // justify.
  for (int i = 0; i < 4; ++i)
    show(ftAlignLeft + i, state.TextAlignEnabled, shown.HAlign[i]);
  for (int i = 0; i < 3; ++i)
    show(ftAlignTop + i, state.TextAlignEnabled, shown.VAlign[i]);
  style_->setEnabled(state.StyleEnabled);
  buttons_.at(ftRotation)->setEnabled(state.StyleEnabled);
  // An editor assigned to HighlightEditor makes the button appear at the next Refresh, not at
  // once.
  buttons_.at(ftHighlight)->setVisible(bool(HighlightEditor));
  buttons_.at(ftHighlight)->setEnabled(state.StyleEnabled);
  for (int i = 0; i < 4; ++i)
    show(ftFrameTop + i, state.FrameLinesEnabled, shown.FrameLines[i]);
  show(ftFrameAll, state.FrameLinesEnabled, false);
  show(ftFrameNone, state.FrameLinesEnabled, false);
  show(ftShadow, state.FrameLinesEnabled, shown.Shadow);
  show(ftFrameColor, state.FrameLookEnabled, false);
  show(ftFrameStyle, state.FrameLookEnabled, false);
  frameWidth_->setEnabled(state.FrameLookEnabled);
  show(ftFillColor, state.FillEnabled, false);
  // Flag and menu change together: with the menu attached Run ignores ftFont, without it a click
  // opens the font dialog.
  dotMatrixReport_ = state.DotMatrixFontMenu;
  buttons_.at(ftFont)->setMenu(dotMatrixReport_ ? dotMatrixFont_ : nullptr);
  for (int i = 0; i < int(alignButtons_.size()); ++i)
    alignButtons_[i]->setEnabled(AlignCommandEnabled(form_, TqlxAlignCommand(i)));
  // The grid buttons are made together and only by AddGridButtons, so testing one of them covers
  // all three.
  if (showGrid_) {
    showGrid_->setChecked(form_.Workspace().ShowGrid());
    alignToGrid_->setChecked(form_.Workspace().GridAlign());
    buttons_.at(ftFitToGrid)->setEnabled(form_.Workspace().SelectedCount() > 0);
  }
  const QList<QAction *> bits = dotMatrixFont_->actions();
  for (int bit = 0; bit < int(bits.size()); ++bit)
    bits[bit]->setChecked(state.DotMatrixChecks[bit]);
  refreshing_ = false;
}

} // namespace qlx::designer_ui
