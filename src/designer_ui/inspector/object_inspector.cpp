// The object inspector window: the objects combo, the two tabs, the grid with
// its in-place edit and buttons, and the description panel.
#include "designer_ui/inspector/object_inspector.h"

#include "designer_ui/inspector/inspector_grid_painting.h"
#include "designer_ui/inspector/property_painting.h"
#include "engine_ui/controls/popup_form.h"
#include "platform/graphics/colors.h"
#include "platform/rtl/exceptions.h"
#include "report/resources/message_boxes.h"
#include "report/resources/resources.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

namespace {

// Runs an event's work; an error raised by an editor or by the owner's
// callbacks is shown instead of reaching the event loop.
template <class Work> auto Safely(Work work) -> decltype(work()) {
  // After an error the caller gets a value-initialized result: nothing for void, false for bool.
  // In eventFilter that false lets the event go on to the edit box.
  try {
    return work();
  } catch (const Exception &e) {
    ShowErrorBox(e.Message());
  } catch (const std::exception &e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
  return decltype(work())();
}

// Whether the pointer is over the visible part of area.
bool PointerIsOver(const QWidget *area) { return area->rect().contains(area->mapFromGlobal(QCursor::pos())); }

// The hint that shows a cut name or value whole lies over it, under the
// pointer. It lets the pointer through to the grid as a hint window should:
// the row under it can be clicked, and the grid's hover does not end on it.
class TInspectorHintLabel : public QLabel {
public:
  // The ToolTip flag makes the label a window of its own even though it has an owner, so positions
  // pass between it and the grid by way of global coordinates.
  TInspectorHintLabel(QWidget *owner, QWidget *grid, QWidget *visibleArea)
      : QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint), grid_(grid), visibleArea_(visibleArea) {}

protected:
  bool event(QEvent *event) override {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      // The event is rebuilt with its position in grid coordinates, so the grid's handlers find
      // the same row and column as if the label were not there. Returning true keeps QLabel from
      // handling it as well.
      const auto *mouse = static_cast<QMouseEvent *>(event);
      QMouseEvent passed(mouse->type(), grid_->mapFromGlobal(mouse->globalPosition()), mouse->globalPosition(),
                         mouse->button(), mouse->buttons(), mouse->modifiers());
      QApplication::sendEvent(grid_, &passed);
      return true;
    }
    // Leaving the label for another visible spot of the grid keeps it shown, as the grid's next
    // mouse move decides about the hint.
    case QEvent::Leave:
      if (!PointerIsOver(visibleArea_))
        hide();
      return true;
    default:
      return QLabel::event(event);
    }
  }

private:
  QWidget *grid_;
  QWidget *visibleArea_;
};

} // namespace

// The grid: draws the model's rows and passes the mouse to the inspector.
class TqlxInspectorGrid : public QWidget {
public:
  explicit TqlxInspectorGrid(TqlxObjectInspector *inspector) : QWidget(nullptr), inspector_(inspector) {
    // Without tracking, moves would arrive only while a button is held, and neither the hints nor
    // the divider's cursor would work.
    setMouseTracking(true);
    setAutoFillBackground(false);
  }
  QColor Background = Qt::white;

protected:
  void paintEvent(QPaintEvent *) override {
    // Nothing is drawn while updates are disabled; EnableUpdates asks for the missed repaint
    // through UpdateEditor.
    if (inspector_->disableUpdate_)
      return;
    QPainter painter(this);
    painter.setFont(font());
    try {
      PaintInspectorGrid(painter, inspector_->model_, Background);
    } catch (const std::exception &) {
      // A value that cannot be read leaves its row unfinished; the next paint tries again.
    }
  }
  void mousePressEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton)
      Safely([&] { inspector_->GridMouseDown(event); });
  }
  void mouseMoveEvent(QMouseEvent *event) override { Safely([&] { inspector_->GridMouseMove(event); }); }
  void mouseReleaseEvent(QMouseEvent *) override { inspector_->draggingSplitter_ = false; }
  void mouseDoubleClickEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton)
      Safely([&] { inspector_->GridDoubleClick(); });
  }
  // Onto the hint over the pointer is no leaving.
  void leaveEvent(QEvent *) override {
    if (!PointerIsOver(inspector_->box_->viewport()))
      inspector_->HideHint();
  }
  // One row per wheel step.
  void wheelEvent(QWheelEvent *event) override {
    // A wheel notch is 120 units: a delta of 240 at a row height of 18 scrolls up by 36 pixels. A
    // delta below one notch gives 0 steps and is left to the base class.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0)
      return QWidget::wheelEvent(event);
    QScrollBar *bar = inspector_->box_->verticalScrollBar();
    bar->setValue(bar->value() - steps * inspector_->model_.Geometry.RowHeight);
    event->accept();
  }

private:
  TqlxObjectInspector *inspector_;
};

namespace {

// Owner-drawn entries of a drop-down list, drawn by the row's editor.
class TDropDownDelegate : public QStyledItemDelegate {
public:
  // The editor is kept by reference and must outlive the list that uses this delegate.
  TDropDownDelegate(TqlxPropertyEditor &editor, QObject *parent) : QStyledItemDelegate(parent), editor_(editor) {}
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // The row number goes to the editor as the index of the value, so the list must keep its
    // entries in the order of the model's ValueList.
    PaintPropertyListItem(*painter, editor_, index.row(), option.rect,
                          option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    painter->restore();
  }

private:
  TqlxPropertyEditor &editor_;
};

// Enter in a drop-down list takes its current entry, as a click on it does.
class TListEnterFilter : public QObject {
public:
  // The filter is a child of the list it watches and is freed with it, so whoever creates it need
  // not keep it.
  TListEnterFilter(QListWidget *list, std::function<void(QListWidgetItem *)> take)
      : QObject(list), list_(list), take_(std::move(take)) {
    list->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::KeyPress)
      return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Other keys, and Enter without a current entry, go on to the list.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !list_->currentItem())
      return false;
    take_(list_->currentItem());
    return true;
  }

private:
  QListWidget *list_;
  std::function<void(QListWidgetItem *)> take_;
};

// The button takes no focus, so pressing it leaves the focus in the edit box and does not set off
// the commit on FocusOut. It stays hidden until UpdateEditor finds a row that needs it.
QToolButton *MakeButton(QWidget *parent, const QString &text) {
  auto *button = new QToolButton(parent);
  button->setText(text);
  button->setAutoRaise(false);
  button->setFocusPolicy(Qt::NoFocus);
  button->hide();
  return button;
}

} // namespace

// Builds the widgets, then sets the row geometry and the model's callbacks, and connects the
// signals last. Adding the first tab already emits currentChanged, which therefore does not reach
// TabChanged during construction.
TqlxObjectInspector::TqlxObjectInspector(TqlxCustomDesigner *designer, QWidget *parent)
    : QWidget(parent), model_(designer) {
  setWindowTitle(qlxResources().ResourceText(2000));
  objectsCB_ = new QComboBox(this);
  objectsCB_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  tabs_ = new QTabBar(this);
  tabs_->addTab(qlxResources().Get("oiProp"));
  tabs_->addTab(qlxResources().Get("oiEvent"));
  tabs_->setExpanding(false);
  tabs_->setDrawBase(false);

  splitter_ = new QSplitter(Qt::Vertical, this);
  box_ = new QScrollArea(splitter_);
  box_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The grid's size is set by FormResize from the number of rows; the scroll area must not stretch
  // it.
  box_->setWidgetResizable(false);
  box_->setBackgroundRole(QPalette::Base);
  grid_ = new TqlxInspectorGrid(this);
  box_->setWidget(grid_);
  // The edit box and both buttons are children of the grid: they scroll with the rows, and the
  // rectangles of the model's geometry apply to them directly.
  edit_ = new QLineEdit(grid_);
  edit_->setFrame(false);
  edit_->hide();
  edit_->installEventFilter(this);
  dialogBtn_ = MakeButton(grid_, "...");
  listBtn_ = MakeButton(grid_, QString());
  listBtn_->setArrowType(Qt::DownArrow);

  auto *hintPanel = new QWidget(splitter_);
  auto *hintLayout = new QVBoxLayout(hintPanel);
  hintLayout->setContentsMargins(2, 2, 2, 2);
  hintLayout->setSpacing(2);
  propL_ = new QLabel(hintPanel);
  QFont bold = propL_->font();
  bold.setBold(true);
  propL_->setFont(bold);
  propL_->setAutoFillBackground(true);
  QPalette infoPalette = propL_->palette();
  infoPalette.setColor(QPalette::Window, ColorToQColor(clZozoBk));
  propL_->setPalette(infoPalette);
  descrL_ = new QLabel(hintPanel);
  descrL_->setWordWrap(true);
  descrL_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  hintLayout->addWidget(propL_);
  hintLayout->addWidget(descrL_, 1);
  splitter_->addWidget(box_);
  splitter_->addWidget(hintPanel);
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);
  splitter_->setChildrenCollapsible(false);
  SetHintPanelHeight(65);

  hint_ = new TInspectorHintLabel(this, grid_, box_->viewport());
  hint_->setAutoFillBackground(true);
  hint_->setPalette(infoPalette);
  hint_->setFrameShape(QFrame::Box);
  hint_->hide();

  // Text height of "Wg" plus room for the line under each row.
  model_.Geometry.RowHeight = QFontMetrics(font()).height() + 3;
  model_.Geometry.Dpi = logicalDpiY();
  box_->verticalScrollBar()->setSingleStep(model_.Geometry.RowHeight);
  model_.OnModify = [this] { ItemChanged(); };
  model_.OnSelectionChanged = [this] {
    if (OnSelectionChanged)
      OnSelectionChanged();
  };

  connect(objectsCB_, &QComboBox::activated, this, [this](int index) {
    if (fillingCombo_)
      return;
    // The combo holds each object as a void pointer made from a TObject pointer, so the cast back
    // must name exactly that type.
    Safely([&] { model_.SelectObject(static_cast<TObject *>(objectsCB_->itemData(index).value<void *>())); });
    SelectComboEntry();
    FormResize();
    UpdateLabels();
    edit_->setFocus();
  });
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { Safely([&] { TabChanged(index); }); });
  // textEdited fires for typing only. The setText calls in UpdateEditor and the drop-down thus do
  // not come back to the model as user input.
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString &text) { model_.SetEditText(text); });
  connect(dialogBtn_, &QToolButton::clicked, this, [this] { Safely([&] { RunDialog(); }); });
  connect(listBtn_, &QToolButton::pressed, this, [this] { Safely([&] { ShowDropDown(); }); });
  connect(splitter_, &QSplitter::splitterMoved, this, [this] { FormResize(); });
  resize(220, 400);
}

TqlxObjectInspector::~TqlxObjectInspector() {
  // The callback captures this and touches the widgets, so it is cleared before anything is torn
  // down. The drop-down is disconnected before its deletion, or its destroyed signal would run the
  // handler that writes dropDown_.
  model_.OnModify = nullptr;
  if (dropDown_) {
    dropDown_->disconnect(this);
    delete dropDown_;
  }
}

QWidget *TqlxObjectInspector::Grid() const { return grid_; }

QLabel *TqlxObjectInspector::HintWindow() const { return hint_->isVisible() ? hint_ : nullptr; }

QWidget *TqlxObjectInspector::DropDown() const { return dropDown_; }

// The model comes first, as the other steps read from it. FormResize is needed because other
// objects can bring another number of rows, and it ends by refilling the edit box through
// UpdateEditor.
void TqlxObjectInspector::SetObjects(const std::vector<TObject *> &objects) {
  model_.SetObjects(objects);
  SelectComboEntry();
  FormResize();
  UpdateLabels();
}

// Selects the same objects again to reread their properties. A copy is passed, so the model does
// not replace its list from that very list.
void TqlxObjectInspector::UpdateProperties() { SetObjects(std::vector<TObject *>(model_.SelectedObjects())); }

void TqlxObjectInspector::SetObjectList(const std::vector<TObject *> &objects) {
  model_.SetObjectList(objects);
  FillCombo();
}

void TqlxObjectInspector::InspectObjects(const std::vector<TObject *> &objects) {
  SetObjectList(objects);
  SetObjects(objects);
}

// Sorts a copy by caption without regard to case; equal captions keep the order of the model's
// list. fillingCombo_ must be lowered before SelectComboEntry, which raises and lowers the same
// flag itself.
void TqlxObjectInspector::FillCombo() {
  fillingCombo_ = true;
  objectsCB_->clear();
  std::vector<TObject *> sorted = model_.ObjectList();
  std::stable_sort(sorted.begin(), sorted.end(), [](TObject *a, TObject *b) {
    return TqlxInspectorModel::ObjectCaption(a).compare(TqlxInspectorModel::ObjectCaption(b), Qt::CaseInsensitive) <
           0;
  });
  for (TObject *object : sorted)
    objectsCB_->addItem(TqlxInspectorModel::ObjectCaption(object), QVariant::fromValue(static_cast<void *>(object)));
  fillingCombo_ = false;
  SelectComboEntry();
}

// Brings the combo in line with the model's object. Without an object the index is -1 and the
// combo shows no entry. An object missing from the list is appended at the end, outside the sorted
// order, until FillCombo runs again.
void TqlxObjectInspector::SelectComboEntry() {
  fillingCombo_ = true;
  TObject *object = model_.ComboObject();
  int index = -1;
  if (object) {
    index = objectsCB_->findData(QVariant::fromValue(static_cast<void *>(object)));
    if (index < 0) {
      objectsCB_->addItem(TqlxInspectorModel::ObjectCaption(object), QVariant::fromValue(static_cast<void *>(object)));
      index = objectsCB_->count() - 1;
    } else {
      // The name may have changed.
      objectsCB_->setItemText(index, TqlxInspectorModel::ObjectCaption(object));
    }
  }
  objectsCB_->setCurrentIndex(index);
  fillingCombo_ = false;
}

void TqlxObjectInspector::SetItemIndex(int index) {
  model_.SetItemIndex(index);
  UpdateLabels();
  UpdateEditor();
}

// Selecting the current row again makes the model take the pending text, and the edit box is then
// refilled with what the model holds. While updates are disabled this does nothing.
void TqlxObjectInspector::CommitEdit() {
  if (!disableUpdate_)
    SetItemIndex(model_.ItemIndex());
}

// The state is a flag and not a count: after nested calls the first EnableUpdates ends them all.
// ShowDropDown uses the same flag and leaves it lowered.
void TqlxObjectInspector::DisableUpdates() { disableUpdate_ = true; }

void TqlxObjectInspector::EnableUpdates() {
  disableUpdate_ = false;
  UpdateEditor();
}

// When the splitter reports no size for the panel, the panel's own height answers.
// SetHintPanelHeight sets that height too, so a value set early can be read back.
int TqlxObjectInspector::HintPanelHeight() const {
  const QList<int> sizes = splitter_->sizes();
  return sizes.size() == 2 && sizes[1] > 0 ? sizes[1] : splitter_->widget(1)->height();
}

void TqlxObjectInspector::SetHintPanelHeight(int height) {
  splitter_->widget(1)->resize(splitter_->widget(1)->width(), height);
  // The grid's part gets at least 40 pixels in the request: a height of 65 in a splitter of 30
  // asks for 40 and 65, and the splitter fits these to its real height.
  const int total = std::max(splitter_->height(), height + 40);
  splitter_->setSizes({total - height, height});
}

// From here on FormResize keeps this position and no longer halves the grid. The value is taken as
// it is; dragging checks it with SplitPosAllowed beforehand.
void TqlxObjectInspector::SetSplitPos(int x) {
  splitPosPlaced_ = true;
  model_.Geometry.SplitPos = x;
  UpdateEditor();
}

void TqlxObjectInspector::SetGridColor(const QColor &color) {
  // The grid paints its own background, while the box's palette colours the area below the last
  // row, so both need the colour.
  grid_->Background = color;
  QPalette palette = objectsCB_->palette();
  palette.setColor(QPalette::Base, color);
  objectsCB_->setPalette(palette);
  QPalette boxPalette = box_->palette();
  boxPalette.setColor(QPalette::Base, color);
  box_->setPalette(boxPalette);
  grid_->update();
}

void TqlxObjectInspector::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TqlxObjectInspector::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    // Row height follows the font by the same formula as in the constructor; the scroll step and
    // the whole layout depend on it.
    model_.Geometry.RowHeight = QFontMetrics(font()).height() + 3;
    box_->verticalScrollBar()->setSingleStep(model_.Geometry.RowHeight);
    FormResize();
  }
}

void TqlxObjectInspector::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  FormResize();
}

// Lays out combo, tabs and splitter, then derives the grid's size. With a combo 24 high at 96 dpi,
// the tabs start at 28 and the splitter at 24 + 4 + 22 - 1 = 49, overlapping the tabs by one
// pixel; its height is the window's less 49. Call it after any change in the number of rows, since
// the grid's height comes from there.
void TqlxObjectInspector::FormResize() {
  const int comboHeight = objectsCB_->sizeHint().height();
  objectsCB_->setGeometry(0, 0, width(), comboHeight);
  const int tabHeight = logicalDpiY() > 96 ? 26 : 22;
  tabs_->setGeometry(0, comboHeight + 4, width(), tabHeight);
  splitter_->setGeometry(0, comboHeight + 4 + tabHeight - 1, width(), height() - (comboHeight + 3 + tabHeight));
  TqlxInspectorGeometry &g = model_.Geometry;
  // The scroll bar's presence follows the new height: decide it here rather
  // than take the viewport's width of the previous rows.
  const int rowsHeight = model_.RowCount() * model_.Geometry.RowHeight;
  const int frame = 2 * box_->frameWidth();
  // For example, 20 rows of 18 need 360 pixels; a box 300 high with a frame of 1 offers 298, so
  // the bar is counted. At a box width of 220 and a bar of 16 the grid gets 220 - 2 - 16 = 202.
  const bool scrollBar = rowsHeight > box_->height() - frame;
  const int gridWidth =
      std::max(box_->width() - frame - (scrollBar ? box_->verticalScrollBar()->sizeHint().width() : 0), 0);
  // Until the user or the settings place the divider it halves the grid.
  if (!splitPosPlaced_)
    g.SplitPos = gridWidth / 2;
  g.Width = gridWidth;
  grid_->resize(gridWidth, std::max(rowsHeight, 1));
  UpdateEditor();
}

// Places the edit box and buttons over the current row and loads the model's text into the box.
// Without a current row all three are hidden. Whatever changes the current row, its text or the
// geometry must end here, or the controls stay where they were.
void TqlxObjectInspector::UpdateEditor() {
  if (disableUpdate_)
    return;
  TqlxPropertyItem *row = model_.CurrentRow();
  if (!row) {
    edit_->hide();
    dialogBtn_->hide();
    listBtn_->hide();
    grid_->update();
    return;
  }
  const TqlxEditorFlags flags = row->Editor->GetEditorFlags();
  const bool dialog = flags & efDialog, list = flags & efValueList;
  const int index = model_.ItemIndex();
  const TqlxInspectorGeometry &g = model_.Geometry;
  dialogBtn_->setVisible(dialog);
  listBtn_->setVisible(list);
  if (dialog)
    dialogBtn_->setGeometry(ToQRect(g.DialogButtonRect(index)));
  // The places depend on each other: the list button's rectangle takes into account whether there
  // is a dialog button, and the edit's whether there is either.
  if (list)
    listBtn_->setGeometry(ToQRect(g.ListButtonRect(index, dialog)));
  edit_->setReadOnly(flags & efReadOnly);
  edit_->setText(model_.EditText);
  // This has to follow setText, which resets the box's modified flag.
  edit_->setModified(model_.EditModified);
  edit_->setGeometry(ToQRect(g.EditRect(index, dialog, list)));
  edit_->show();
  SelectEditText();
  const int top = g.RowTop(index);
  // Scrolls just far enough to show the whole row. A row of 18 at top 90 gives the point 99 with a
  // margin of 10, so 89 to 109 becomes visible.
  box_->ensureVisible(0, top + g.RowHeight / 2, 0, g.RowHeight / 2 + 1);
  grid_->update();
}

void TqlxObjectInspector::SelectEditText() {
  // Selected from the end backwards, so a long text shows its beginning.
  const int length = int(edit_->text().size());
  edit_->setSelection(length, -length);
}

void TqlxObjectInspector::UpdateLabels() {
  propL_->setText(model_.PropCaption());
  descrL_->setText(model_.Description());
}

// Runs from the model's OnModify. The combo is refreshed before the owner is told, because the
// changed property may be the object's name.
void TqlxObjectInspector::ItemChanged() {
  SelectComboEntry();
  if (OnModify)
    OnModify();
  grid_->update();
}

// Reached from the dialog button and from a double click in the edit box. The box is refilled
// afterwards, as the dialog may have changed the value.
void TqlxObjectInspector::RunDialog() {
  model_.RunDialog();
  UpdateEditor();
  edit_->setFocus();
}

void TqlxObjectInspector::TabChanged(int index) {
  if (switchingTab_)
    return;
  model_.SetTab(index == 1 ? TqlxInspectorTab::Events : TqlxInspectorTab::Properties);
  // The model may end up on another tab than the one clicked. The tab bar is then set to the
  // model's, with switchingTab_ keeping the currentChanged of that correction from coming back in
  // here.
  const int shown = model_.Tab() == TqlxInspectorTab::Events ? 1 : 0;
  if (shown != index) {
    switchingTab_ = true;
    tabs_->setCurrentIndex(shown);
    switchingTab_ = false;
  }
  FormResize();
  UpdateLabels();
}

// Returns true when the key has been used up. Escape, Enter and the vertical movement keys go to
// the model; the rest, such as Left and Right, stay with the edit box, as does everything when
// there are no rows.
bool TqlxObjectInspector::EditKey(QKeyEvent *event) {
  const int key = event->key();
  // Tab leaves the edit for the window's next control, which may lie within
  // the inspector: the typing is taken as on leaving the window, and the
  // focus still moves on.
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    CommitEdit();
    return false;
  }
  const bool navigation = key == Qt::Key_Escape || key == Qt::Key_Up || key == Qt::Key_Down ||
                          key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Return ||
                          key == Qt::Key_Enter;
  if (!navigation || model_.RowCount() == 0)
    return false;
  // Whole rows that fit, 300 / 18 = 16 for example. In a very low window a page is still one row.
  const int pageRows = std::max(box_->viewport()->height() / model_.Geometry.RowHeight, 1);
  model_.KeyDown(key, pageRows);
  UpdateLabels();
  UpdateEditor();
  return true;
}

namespace {

// Whether one of the commands of the window the inspector serves answers the
// key; a floating tool window counts as part of the window it floats over.
bool IsWindowCommandKey(QWidget &inside, const QKeySequence &key) {
  // A floating dock is its own window and would yield only its own actions, so the search moves to
  // the window of its parent. A docked inspector already gets the main window here.
  QWidget *window = inside.window();
  if (qobject_cast<QDockWidget *>(window) && window->parentWidget())
    window = window->parentWidget()->window();
  for (const QAction *action : window->findChildren<QAction *>())
    if (action->shortcuts().contains(key))
      return true;
  return false;
}

} // namespace

// ShortcutOverride arrives before the shortcut's command runs, so a value committed here is in the
// report by then. The edit's event() is called directly, because sending the event would pass
// through this filter again. EditEvent returns true afterwards, as the box has already seen the
// event.
void TqlxObjectInspector::CommitBeforeWindowCommand(QKeyEvent *event) {
  // The edit box keeps the keys it needs itself (Ctrl+Z, Ctrl+C...).
  static_cast<QObject *>(edit_)->event(event);
  if (event->isAccepted() || !IsWindowCommandKey(*this, QKeySequence(event->keyCombination())))
    return;
  // Any other command key takes the typing first, as leaving the box would:
  // Save then sees the changed report and saves the value.
  CommitEdit();
}

bool TqlxObjectInspector::eventFilter(QObject *watched, QEvent *event) {
  if (watched != edit_)
    return QWidget::eventFilter(watched, event);
  return Safely([&] { return EditEvent(event); });
}

bool TqlxObjectInspector::EditEvent(QEvent *event) {
  switch (event->type()) {
  case QEvent::KeyPress: return EditKey(static_cast<QKeyEvent *>(event));
  case QEvent::ShortcutOverride: CommitBeforeWindowCommand(static_cast<QKeyEvent *>(event)); return true;
  case QEvent::MouseButtonDblClick: RunDialog(); return true;
  // The first click on a row puts the edit box under the pointer, so the second click of a double
  // click arrives here as a plain press. Grid click at 1000, press at 1300 and an interval of 400
  // count as a double click. lastGridDown_ is then reset so that a third click does not open the
  // dialog again.
  case QEvent::MouseButtonPress:
    if (lastGridDown_ >= 0 && TqlxPopupForm::Now() - lastGridDown_ < QApplication::doubleClickInterval() &&
        model_.CurrentRow()) {
      lastGridDown_ = -1;
      RunDialog();
      return true;
    }
    return false;
  // The event is never used up here, so the box still handles its own loss of focus. With no focus
  // widget at all, as when another application comes to the front, the typing is committed too.
  case QEvent::FocusOut:
    // Leaving the inspector commits the typing; the drop-down and the
    // dialogs are part of the work in progress.
    if (!dropDown_ && !isAncestorOf(QApplication::focusWidget()) && !QApplication::activeModalWidget())
      CommitEdit();
    return false;
  default: return false;
  }
}

// With a designer callback set, the keys that reach the inspector go there instead of to the base
// class.
void TqlxObjectInspector::keyPressEvent(QKeyEvent *event) {
  if (OnDesignerKey)
    Safely([&] { OnDesignerKey(event); });
  else
    QWidget::keyPressEvent(event);
}

void TqlxObjectInspector::GridMouseDown(QMouseEvent *event) {
  ignoreDoubleClick_ = false;
  HideHint();
  const QPoint at = event->position().toPoint();
  // The model decides what the click means and has already changed its state when it returns. Only
  // Expanded and MadeCurrent go on to the labels, the focus and the time stamp that lets a
  // following press in the edit box count as a double click.
  const TqlxGridClick click = model_.MouseDown(at.x(), at.y());
  switch (click) {
  case TqlxGridClick::Nothing: return;
  case TqlxGridClick::StartSplitterDrag: draggingSplitter_ = true; return;
  case TqlxGridClick::Toggled: UpdateEditor(); return;
  case TqlxGridClick::Expanded:
    // This press has already expanded or collapsed the row; the double click that may follow would
    // undo it. The next press lowers the flag again.
    ignoreDoubleClick_ = true;
    FormResize();
    break;
  case TqlxGridClick::MadeCurrent: UpdateEditor(); break;
  }
  UpdateLabels();
  edit_->setFocus();
  lastGridDown_ = TqlxPopupForm::Now();
}

void TqlxObjectInspector::GridDoubleClick() {
  if (ignoreDoubleClick_) {
    ignoreDoubleClick_ = false;
    return;
  }
  if (model_.ToggleExpanded(model_.ItemIndex()))
    FormResize();
}

// While the divider is dragged, moves serve only that. Otherwise the cursor is set and the name or
// value under the pointer is offered to ShowHint.
void TqlxObjectInspector::GridMouseMove(QMouseEvent *event) {
  const QPoint at = event->position().toPoint();
  TqlxInspectorGeometry &g = model_.Geometry;
  if (draggingSplitter_) {
    // Positions outside the allowed range are skipped, so the divider stays at the last allowed
    // one.
    if (g.SplitPosAllowed(at.x()))
      SetSplitPos(at.x());
    return;
  }
  if (model_.RowCount() == 0)
    return;
  grid_->setCursor(g.OnSplitter(at.x()) ? Qt::SplitHCursor : Qt::ArrowCursor);
  const int index = g.RowAt(at.y());
  TqlxPropertyItem *row = index >= 0 && index < model_.RowCount() ? model_.Row(index) : nullptr;
  // The first 12 pixels, at the left edge where top-level rows begin, show no hint.
  if (!row || at.x() <= 12) {
    HideHint();
    return;
  }
  QString text;
  int place, room;
  // The value side begins slightly before the divider: with SplitPos 100, x 97 belongs to the
  // value and x 96 to the name.
  if (at.x() > g.SplitPos - 4) {
    try {
      text = row->Editor->GetValueText();
    } catch (const std::exception &) {
      HideHint();
      return;
    }
    // The current row's value can be read in its edit box, so its hint appears only for texts
    // wider than 1000 pixels.
    room = index == model_.ItemIndex() ? 1000 : g.Width - g.SplitPos;
    place = g.SplitPos + 1;
  } else {
    text = row->Editor->GetPropName();
    place = g.CaptionLeft(model_.RowLevel(index), TqlxInspectorModel::HasSubRows(*row));
    room = g.SplitPos - place;
  }
  ShowHint(text, QPoint(place, g.RowTop(index)), room, g.RowTop(index));
}

// Shows the hint only for a text that is cut off: 95 pixels in a room of 80 give a label 101 wide,
// while 80 or fewer hide it. The label starts two pixels left of and above the given place.
void TqlxObjectInspector::ShowHint(const QString &text, const QPoint &place, int room, int rowTop) {
  const int textWidth = QFontMetrics(grid_->font()).horizontalAdvance(text);
  if (textWidth <= room) {
    HideHint();
    return;
  }
  hint_->setFont(grid_->font());
  hint_->setText(text);
  hint_->setFixedSize(std::min(textWidth + 6, 1000), model_.Geometry.RowHeight + 2);
  hint_->move(grid_->mapToGlobal(QPoint(place.x() - 2, rowTop - 2)));
  hint_->show();
}

void TqlxObjectInspector::HideHint() { hint_->hide(); }

void TqlxObjectInspector::ShowDropDown() {
  // The click that closed the list (or reaches the button while it is open)
  // must not open it again.
  if (dropDown_)
    dropDown_->close();
  // dropDown_ is cleared by the popup's destroyed signal, so it can still be set right after
  // close(). The time check covers a popup that is already gone when the click that closed it
  // reaches the button.
  if (dropDown_ || TqlxPopupForm::IsCloseClick(TqlxPopupForm::Now())) {
    edit_->setFocus();
    return;
  }
  TqlxPropertyItem *row = model_.CurrentRow();
  if (!row)
    return;
  TqlxPropertyEditor &editor = *row->Editor;
  const QStringList values = model_.ValueList();
  const bool ownerDrawn = editor.GetEditorFlags() & efOwnerDrawn;

  auto *popup = new TqlxPopupForm(this);
  auto *list = new QListWidget(popup);
  list->setFrameShape(QFrame::Box);
  list->setUniformItemSizes(true);
  list->setFont(grid_->font());
  if (ownerDrawn)
    list->setItemDelegate(new TDropDownDelegate(editor, list));
  for (const QString &value : values) {
    auto *item = new QListWidgetItem(value, list);
    item->setSizeHint(QSize(0, model_.Geometry.RowHeight));
  }
  const QString current = edit_->text();
  // Case is ignored, and if several entries match, the last one becomes current.
  for (int i = 0; i < values.size(); ++i)
    if (values[i].compare(current, Qt::CaseInsensitive) == 0)
      list->setCurrentRow(i);

  // Rounded up: a text a fraction of a pixel wider than its room is cut off.
  const QFontMetricsF metrics(list->font());
  TqlxDropDownRequest request;
  // A width of 80.2 counts as 81.
  for (const QString &value : values)
    request.WidestEntry = std::max(request.WidestEntry, int(std::ceil(metrics.horizontalAdvance(value))));
  request.SampleWidth = ownerDrawn ? editor.GetListSampleWidth() : 0;
  // The list's frame and the style's margins on both sides of an item's text, or the widest entry
  // ends in an ellipsis.
  const int textMargin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
  // With a frame of 1 and a focus margin of 2, the text margin is 3 and the sum 2 + 6 = 8.
  request.EntryMargins = 2 * list->frameWidth() + 2 * textMargin;
  request.Count = int(values.size());
  request.ItemHeight = model_.Geometry.RowHeight;
  request.ScrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The popup is a separate window, so the edit's place and the grid's right edge are given in
  // screen coordinates, like the screen's own rectangle.
  request.Edit = FromQRect(QRect(grid_->mapToGlobal(edit_->geometry().topLeft()), edit_->size()));
  request.ValueColumnWidth = model_.Geometry.Width - model_.Geometry.SplitPos;
  request.GridRight = grid_->mapToGlobal(QPoint(model_.Geometry.Width, 0)).x();
  const QScreen *screen = this->screen();
  request.Screen = FromQRect(screen ? screen->availableGeometry() : QRect(0, 0, 1 << 14, 1 << 14));
  const QRect place = ToQRect(DropDownRect(request));
  popup->setGeometry(place);
  list->setGeometry(0, 0, place.width(), place.height());
  list->setVerticalScrollBarPolicy(values.size() > DropDownMaxVisible ? Qt::ScrollBarAlwaysOn
                                                                      : Qt::ScrollBarAlwaysOff);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  // The text is copied before the popup hides, since the item goes with the list. The edit box
  // shows it at once, but the model gets it only through PickValue. With this as the timer's
  // context, the call is dropped if the inspector is destroyed first.
  const auto take = [this, popup](QListWidgetItem *item) {
    const QString text = item->text();
    popup->hide();
    edit_->setText(text);
    edit_->setFocus();
    // Taken once the list has finished its click: the error box a value may
    // raise runs events that free the closed list under its own handler.
    QTimer::singleShot(0, this, [this, text] {
      Safely([&] { model_.PickValue(text); });
      UpdateLabels();
      UpdateEditor();
    });
  };
  connect(list, &QListWidget::itemClicked, this, take);
  new TListEnterFilter(list, take);
  connect(popup, &QObject::destroyed, this, [this] { dropDown_ = nullptr; });
  // Set before show(): the FocusOut that follows in the edit box then sees an open drop-down and
  // does not commit the old typing.
  dropDown_ = popup;
  // The grid must not repaint while the list takes the focus from the edit.
  disableUpdate_ = true;
  popup->show();
  list->setFocus();
  disableUpdate_ = false;
}
