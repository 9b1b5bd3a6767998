// The cross-tab editor's widgets.
#include "objects_ui/cross/cross_editor_form.h"

#include "designer/dialogs/cross_style_sheet.h"
#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "objects/cross/cross_view.h"
#include "platform/forms/ui_services.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/string_lists.h"
#include "report/data/data_set.h"
#include "report/document/custom_designer.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "report/resources/resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace qlx::objects_ui {

using qlx::designer::TqlxCrossEditorModel;

namespace {

// The enum's value indexes the table, so the keys must stay in the order of TqlxCrossFunction. A
// value outside 0 to 5 is clamped rather than read past the end: 7 would show as "crCount".
QString FunctionName(TqlxCrossFunction function) {
  static const char *const keys[] = {"crNone", "crSum", "crMin", "crMax", "crAvg", "crCount"};
  return UIText(keys[std::clamp(int(function), 0, 5)]);
}

// Indexed by value like FunctionName, with the last key at 3. The sort menu in ClickLevel relies
// on the same order.
QString SortName(TqlxCrossSortOrder sort) {
  static const char *const keys[] = {"crAsc", "crDesc", "crNone", "crGroup"};
  return UIText(keys[std::clamp(int(sort), 0, 3)]);
}

// A level item: its text at 2, then at the model's columns the arrow box with
// the sort or function name, and on rows and columns but the last level the
// subtotal box with "Subtotal".
class TLevelDelegate : public QStyledItemDelegate {
public:
  // The list is the delegate's parent and deletes it. The form is still being constructed at this
  // point, so only its reference may be stored here.
  TLevelDelegate(TqlxCrossEditorForm &form, TCrossLevelList &list)
      : QStyledItemDelegate(&list), form_(form), list_(list) {}

  // The row number is the level. Sort, function and subtotal state are read from the cross-tab at
  // every paint and not kept in the item, so after a change of setting a repaint of the list is
  // enough.
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const QString text = index.data().toString();
    if (option.state & QStyle::State_Selected)
      painter->fillRect(option.rect, option.palette.highlight());
    painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                              : QPalette::Text));
    const QRect r = option.rect;
    const TqlxCrossEditorModel::TList kind = list_.Kind();
    // Field names carry no settings, so they get the whole width and neither boxes nor an
    // ellipsis.
    if (kind == TqlxCrossEditorModel::lkFields) {
      painter->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
      return;
    }
    // These offsets count from the item's left edge. The model owns them and also receives the x
    // of a click, so boxes should be moved there and not here.
    const TqlxCrossEditorModel::TLevelColumns &at = form_.Model().Columns();
    // A name too long for its room ends in an ellipsis rather than under the boxes.
    painter->drawText(QRect(r.left() + 2, r.top(), at.TextRoom(), r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                      option.fontMetrics.elidedText(text, Qt::ElideRight, at.TextRoom()));
    TqlxCustomCrossView &cross = form_.Cross();
    const int level = index.row();
    QString setting;
    if (kind == TqlxCrossEditorModel::lkCells)
      setting = FunctionName(cross.CellFunctions(level));
    else
      setting = SortName(kind == TqlxCrossEditorModel::lkRows ? cross.RowSort(level) : cross.ColumnSort(level));
    // Paints the plain background back over the highlight from the subtotal box to the right edge.
    // A selected item is thus highlighted only under its name, and what follows can use the normal
    // text colour.
    painter->fillRect(QRect(r.left() + at.SubtotalBox, r.top(), r.width() - at.SubtotalBox, r.height()),
                      option.palette.base());
    // Centres an 11 pixel box in the row: at a height of 17, (17 - 11) / 2 leaves 3 pixels above
    // it.
    const QRect arrow(r.left() + at.ArrowBox, r.top() + (r.height() - 11) / 2, 11, 11);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawRect(arrow);
    const QPoint c = arrow.center();
    painter->setBrush(option.palette.color(QPalette::Text));
    painter->drawPolygon(QPolygon({c + QPoint(-3, -1), c + QPoint(3, -1), c + QPoint(0, 2)}));
    // Without this reset the subtotal box below would be filled with the text colour and its check
    // mark would vanish.
    painter->setBrush(Qt::NoBrush);
    painter->drawText(QRect(r.left() + at.Setting(), r.top(), r.width() - at.Setting(), r.height()),
                      Qt::AlignVCenter, setting);
    // The last level has no subtotal box: with three levels, rows 0 and 1 get one and row 2 does
    // not.
    if (kind != TqlxCrossEditorModel::lkCells && level < list_.count() - 1) {
      TqlxCrossMemoList &totals =
          kind == TqlxCrossEditorModel::lkRows ? cross.RowTotalMemos() : cross.ColumnTotalMemos();
      // The subtotal switch of a level is the visibility of the total memo one further on, so
      // level 0 looks at memo 1. A missing memo shows as an unchecked box.
      const TqlxCustomMemoView *next = CrossMemoAt(totals, level + 1);
      const QRect box(r.left() + at.SubtotalBox, r.top() + (r.height() - 11) / 2, 11, 11);
      painter->drawRect(box);
      if (next && next->Visible())
        // Drawn as lines: a check glyph of a large font would spill out of the box.
        painter->drawPolyline(QPolygon({box.topLeft() + QPoint(2, 5), box.topLeft() + QPoint(4, 8),
                                        box.topLeft() + QPoint(9, 2)}));
      painter->drawText(QRect(r.left() + at.SubtotalCaption(), r.top(), at.ArrowBox - at.SubtotalCaption(), r.height()),
                        Qt::AlignVCenter, UIText("crSubtotal"));
    }
  }
  // The width of a level item ignores its name, since paint shortens a long one. The least height
  // of 17 keeps 3 pixels above and below the 11 pixel boxes.
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Room for the arrow box and a short setting name after it.
    const int levelWidth = form_.Model().Columns().Setting() + 60;
    return QSize(list_.Kind() == TqlxCrossEditorModel::lkFields ? size.width() : levelWidth, std::max(17, size.height()));
  }

private:
  TqlxCrossEditorForm &form_;
  TCrossLevelList &list_;
};

// The sample at (0, 0), scale 1, on the window colour.
class TCrossSample : public QWidget {
public:
  TCrossSample(TqlxCustomCrossView &cross, QWidget *parent) : QWidget(parent), cross_(cross) {}

protected:
  void paintEvent(QPaintEvent *) override {
    // Without a canvas the call serves only to get the size. It is measured at each paint because
    // a changed setting, level or style can resize the sample; the minimum size then makes the
    // surrounding scroll area scroll when it is too small.
    const QSizeF size = cross_.DrawSample(nullptr, 0, 0);
    setMinimumSize(int(size.width()) + 1, int(size.height()) + 1);
    TBitmap bitmap;
    // The bitmap is at least 1 by 1 even when the widget has no width or height yet.
    bitmap.SetSize(std::max(1, width()), std::max(1, height()));
    const QColor window = palette().color(QPalette::Window);
    // TColor keeps red in the lowest byte and blue in the third: red 240, green 200, blue 16
    // become 0x10C8F0.
    bitmap.Canvas()->Brush()->SetColor(TColor(window.red() | window.green() << 8 | window.blue() << 16));
    bitmap.Canvas()->FillRect(TRect(0, 0, width(), height()));
    cross_.DrawSample(bitmap.Canvas(), 0, 0);
    QPainter(this).drawImage(0, 0, bitmap.Image());
  }

private:
  TqlxCustomCrossView &cross_;
};

} // namespace

// --- TCrossLevelList ---------------------------------------------------------------

TCrossLevelList::TCrossLevelList(TqlxCrossEditorForm &form, TqlxCrossEditorModel::TList kind, QWidget *parent)
    : QListWidget(parent), form_(form), kind_(kind) {
  // The delegate also does the sizing, so it is needed on the field list too, not just on the
  // level lists.
  setItemDelegate(new TLevelDelegate(form, *this));
  // Dragging is only a default here: the form's constructor switches it off again when the
  // cross-tab does not take its levels from fields.
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
}

// Takes only drags that come from one of these lists; the cast gives null for another widget or
// another program. A current row is required because the form's Drop moves the source's current
// item and does not read the dragged data.
bool TCrossLevelList::Accepts(QDropEvent *event) const {
  auto *source = dynamic_cast<TCrossLevelList *>(event->source());
  return source && source->count() > 0 && source->currentRow() >= 0;
}

void TCrossLevelList::dragEnterEvent(QDragEnterEvent *event) {
  if (Accepts(event))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TCrossLevelList::dragMoveEvent(QDragMoveEvent *event) {
  if (Accepts(event))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TCrossLevelList::dropEvent(QDropEvent *event) {
  auto *source = dynamic_cast<TCrossLevelList *>(event->source());
  if (!Accepts(event) || !source)
    return event->ignore();
  // A drop on the empty space below the items has no valid index and is passed on as -1.
  const QModelIndex at = indexAt(event->position().toPoint());
  // The lists are filled again from the model: Qt must not move items itself.
  event->setDropAction(Qt::IgnoreAction);
  // Not acceptProposedAction, which would set the proposed action again and undo the IgnoreAction
  // above.
  event->accept();
  form_.Drop(*source, *this, at.isValid() ? at.row() : -1);
}

// The base class goes first so that the item is already current when a menu opens. Rows and
// columns react to the press, cells to the release; the last argument tells ClickLevel which one
// it was.
void TCrossLevelList::mousePressEvent(QMouseEvent *event) {
  QListWidget::mousePressEvent(event);
  const QModelIndex at = indexAt(event->position().toPoint());
  if (at.isValid() && (kind_ == TqlxCrossEditorModel::lkRows || kind_ == TqlxCrossEditorModel::lkColumns))
    form_.ClickLevel(*this, at.row(), int(event->position().x()), event->globalPosition().toPoint(), false);
}

// The cells' counterpart of mousePressEvent. The item is the one under the pointer at the release,
// which need not be the one pressed.
void TCrossLevelList::mouseReleaseEvent(QMouseEvent *event) {
  QListWidget::mouseReleaseEvent(event);
  const QModelIndex at = indexAt(event->position().toPoint());
  if (at.isValid() && kind_ == TqlxCrossEditorModel::lkCells)
    form_.ClickLevel(*this, at.row(), int(event->position().x()), event->globalPosition().toPoint(), true);
}

// Opens the expression editor for a level. The field list is left out, as its entries are the data
// set's own names.
void TCrossLevelList::mouseDoubleClickEvent(QMouseEvent *event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  if (at.isValid() && kind_ != TqlxCrossEditorModel::lkFields)
    form_.EditItem(*this, at.row());
}

// --- TqlxCrossEditorForm -----------------------------------------------------------

TqlxCrossEditorForm::TqlxCrossEditorForm(TqlxCustomCrossView &cross, TqlxCustomDesigner *designer, QWidget *parent)
    : QDialog(parent), cross_(cross), designer_(designer), model_(cross) {
  setObjectName("TqlxCrossEditorForm");
  setWindowTitle(UIText("4300"));
  // Has to come before BuildStyleMenu, which lists the loaded styles.
  qlx::designer::LoadCrossStyleSheet(styles_);
  // While this is set, the spin boxes and check boxes do not write to the cross-tab. It stays set
  // until the lists have been filled at the end of the constructor.
  updating_ = true;

  // Source: the data set and its fields, or the level counts.
  auto *dataSetBox = Named(new QGroupBox(UIText("4301"), this), "DatasetL");
  auto *dataSetLayout = new QVBoxLayout(dataSetBox);
  dataSets_ = Named(new QComboBox(dataSetBox), "DatasetCB");
  lists_[TqlxCrossEditorModel::lkFields] = Named(new TCrossLevelList(*this, TqlxCrossEditorModel::lkFields, dataSetBox), "FieldsLB");
  dataSetLayout->addWidget(dataSets_);
  dataSetLayout->addWidget(lists_[TqlxCrossEditorModel::lkFields], 1);
  auto *dimensionsBox = Named(new QGroupBox(UIText("4302"), this), "DimensionsL");
  auto *dimensionsLayout = new QGridLayout(dimensionsBox);
  const char *dimensionNames[] = {"RowsE", "ColumnsE", "CellsE"};
  const char *dimensionTexts[] = {"4303", "4304", "4305"};
  const int levels[] = {cross.RowLevels(), cross.ColumnLevels(), cross.CellLevels()};
  // The tag is 0 for rows, 1 for columns and 2 for cells. SetDimension gets the same number and
  // Refresh fills the boxes in the same order.
  for (int tag = 0; tag < 3; ++tag) {
    dimensionsLayout->addWidget(new QLabel(UIText(dimensionTexts[tag]), dimensionsBox), tag, 0);
    dimensions_[tag] = Named(new QSpinBox(dimensionsBox), dimensionNames[tag]);
    // Rows and columns may go down to no level at all, but one cell level has to remain.
    dimensions_[tag]->setRange(tag == 2 ? 1 : 0, 32);
    dimensions_[tag]->setValue(levels[tag]);
    dimensionsLayout->addWidget(dimensions_[tag], tag, 1);
    // Refresh sets these boxes itself, which sends this signal; without the check on updating_ it
    // would write to the model and refresh again from inside a refresh.
    connect(dimensions_[tag], &QSpinBox::valueChanged, this, [this, tag](int value) {
      if (updating_)
        return;
      model_.SetDimension(tag, value);
      Refresh();
    });
  }
  dimensionsLayout->setRowStretch(3, 1);

  // Structure.
  auto *structure = Named(new QGroupBox(UIText("4306"), this), "StructureL");
  auto *structureLayout = new QGridLayout(structure);
  const char *listNames[] = {"", "RowsLB", "ColumnsLB", "CellsLB"};
  // Counts on the kinds from lkRows to lkCells being consecutive, as they index both lists_ and
  // listNames. The first name is empty because the field list has been created and named above.
  for (int kind = TqlxCrossEditorModel::lkRows; kind <= TqlxCrossEditorModel::lkCells; ++kind)
    lists_[kind] = Named(new TCrossLevelList(*this, TqlxCrossEditorModel::TList(kind), structure), listNames[kind]);
  // The font decides how wide "Subtotal" is, so where the arrows can go.
  model_.FitSubtotalCaption(
      lists_[TqlxCrossEditorModel::lkRows]->fontMetrics().horizontalAdvance(UIText("crSubtotal")));
  // A loop of its own, because the width depends on the columns just fitted, and fitting them
  // needed the font of a list that already exists. The 70 leaves 10 pixels more than the 60
  // sizeHint reserves.
  for (int kind = TqlxCrossEditorModel::lkRows; kind <= TqlxCrossEditorModel::lkCells; ++kind)
    lists_[kind]->setMinimumWidth(model_.Columns().Setting() + 70);
  auto *swap = Named(new QToolButton(structure), "SwapB");
  swap->setText(QStringLiteral("\u21C5"));
  swap->setToolTip(UIText("4311"));
  structureLayout->addWidget(lists_[TqlxCrossEditorModel::lkColumns], 0, 1);
  structureLayout->addWidget(swap, 0, 0, Qt::AlignBottom | Qt::AlignRight);
  structureLayout->addWidget(lists_[TqlxCrossEditorModel::lkRows], 1, 0);
  structureLayout->addWidget(lists_[TqlxCrossEditorModel::lkCells], 1, 1);
  // Keeps one selection across the four lists: a press in one clears the others. Their current
  // rows stay, so Refresh can still restore them.
  for (TCrossLevelList *list : lists_)
    connect(list, &QListWidget::itemPressed, this, [this, list] {
      for (TCrossLevelList *other : lists_)
        if (other != list)
          other->clearSelection();
    });

  // Options and the sample.
  auto *options = Named(new QGroupBox(this), "OptionsL");
  auto *optionsLayout = new QGridLayout(options);
  using C = TqlxCustomCrossView;
  // Each entry ties a check box to a getter, which gives its first state, and a setter, which
  // ApplyChecks calls. A further switch needs only an entry here, as long as the grid has room.
  const struct {
    const char *name, *text;
    bool (C::*get)() const;
    void (C::*set)(bool);
  } switches[] = {
      {"TitleCB", "4314", &C::ShowTitle, &C::SetShowTitle},
      {"CornerCB", "4315", &C::ShowCorner, &C::SetShowCorner},
      {"ColumnHeaderCB", "4308", &C::ShowColumnHeader, &C::SetShowColumnHeader},
      {"RowHeaderCB", "4307", &C::ShowRowHeader, &C::SetShowRowHeader},
      {"ColumnTotalCB", "4310", &C::ShowColumnTotal, &C::SetShowColumnTotal},
      {"RowTotalCB", "4309", &C::ShowRowTotal, &C::SetShowRowTotal},
      {"AutoSizeCB", "4317", &C::AutoSize, &C::SetAutoSize},
      {"BorderCB", "4318", &C::Border, &C::SetBorder},
      {"DownAcrossCB", "4319", &C::DownThenAcross, &C::SetDownThenAcross},
      {"RepeatCB", "4316", &C::RepeatHeaders, &C::SetRepeatHeaders},
      {"PlainCB", "4320", &C::PlainCells, &C::SetPlainCells},
      {"JoinCB", "4321", &C::JoinEqualCells, &C::SetJoinEqualCells},
  };
  int row = 0;
  for (const auto &s : switches) {
    auto *box = Named(new QCheckBox(UIText(s.text), options), s.name);
    // Set before the signal is connected, so that showing the present state does not count as a
    // change.
    box->setChecked((cross.*s.get)());
    // Fills the grid down and then across, six to a column: entry 7, "BorderCB", lands in row 1 of
    // column 1. Rows 6 and 7 below hold the style button and the sample.
    optionsLayout->addWidget(box, row % 6, row / 6);
    ++row;
    // ApplyChecks walks this list, so a box missing from it would never reach the cross-tab.
    checks_.push_back({box, {s.get, s.set}});
    connect(box, &QCheckBox::toggled, this, [this] {
      if (!updating_)
        ApplyChecks();
    });
  }
  auto *styleButton = Named(new QToolButton(options), "StyleB");
  styleButton->setText(UIText("4312"));
  styleButton->setPopupMode(QToolButton::InstantPopup);
  styleMenu_ = Named(new QMenu(styleButton), "StylePopup");
  styleButton->setMenu(styleMenu_);
  auto *owner = dynamic_cast<TqlxReport *>(cross.OwnerReport());
  // Dot-matrix reports get no style button. A cross-tab whose owner is not a TqlxReport keeps it.
  styleButton->setVisible(!(owner && owner->DotMatrixReport()));
  auto *box = Named(new QScrollArea(options), "Box");
  box->setFrameShape(QFrame::StyledPanel);
  sample_ = Named(new TCrossSample(cross, box), "PaintBox");
  box->setWidget(sample_);
  // Lets the sample grow with the area; scroll bars appear only once the minimum size set in its
  // paintEvent is larger than the view.
  box->setWidgetResizable(true);
  box->setMinimumHeight(160);
  optionsLayout->addWidget(styleButton, 6, 0, Qt::AlignLeft);
  optionsLayout->addWidget(box, 7, 0, 1, 2);
  BuildStyleMenu();

  auto *top = new QHBoxLayout;
  top->addWidget(dataSetBox);
  top->addWidget(dimensionsBox);
  top->addWidget(structure, 1);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(options, 1);
  // OK has nothing left to store, since each change goes to the cross-tab as it is made. Undoing
  // them is the work of reject.
  layout->addLayout(OkCancelRow(*this, "OkB", [this] { accept(); }));
  resize(760, 620);

  // Showing: the source the object has, its lists and switches.
  const bool usesFields = model_.UsesFields();
  dataSetBox->setVisible(usesFields);
  dimensionsBox->setVisible(!usesFields);
  swap->setVisible(usesFields);
  for (TCrossLevelList *list : lists_)
    list->setDragEnabled(usesFields);
  if (auto *report = dynamic_cast<TqlxReport *>(cross.OwnerReport())) {
    TStringList names;
    report->GetDataSetList(names);
    for (int i = 0; i < names.Count(); ++i)
      dataSets_->addItem(names.Strings(i), QVariant::fromValue(static_cast<void *>(names.Objects(i))));
  }
  // Looks the cross-tab's data set up by its pointer, the same form in which the items hold theirs
  // and FillFields reads it back.
  const int current = dataSets_->findData(QVariant::fromValue(static_cast<void *>(cross.DataSet())));
  // If the data set is not in the list the first one is taken, and FillFields then gives it to a
  // cross-tab that uses fields. An empty list leaves nothing selected.
  dataSets_->setCurrentIndex(current >= 0 ? current : (dataSets_->count() ? 0 : -1));
  FillFields();
  Refresh();
  // From here on, changes in the boxes are the user's and take effect.
  updating_ = false;

  // activated is sent only for a choice by the user, not for setCurrentIndex, so opening the form
  // cannot clear the structure. Picking the same entry again does send it.
  connect(dataSets_, &QComboBox::activated, this, [this] {
    FillFields();
    // The levels refer to fields of the former data set, so each list is emptied by moving its
    // first item back to the field list until none is left. The loop ends only because Drop
    // shortens the list each time.
    for (int kind = TqlxCrossEditorModel::lkRows; kind <= TqlxCrossEditorModel::lkCells; ++kind)
      while (!model_.Items(TqlxCrossEditorModel::TList(kind)).isEmpty())
        model_.Drop(TqlxCrossEditorModel::TList(kind), 0, TqlxCrossEditorModel::lkFields, -1);
    model_.Apply(std::nullopt, true);
    Refresh();
  });
  connect(swap, &QToolButton::clicked, this, [this] {
    model_.Swap();
    Refresh();
  });
}

// Reads the data set from the current item. With no item the pointer is null, which clears the
// field list and, if the cross-tab uses fields, its data set as well.
void TqlxCrossEditorForm::FillFields() {
  auto *dataSet = static_cast<TqlxDataSet *>(dataSets_->currentData().value<void *>());
  if (model_.UsesFields())
    cross_.SetDataSet(dataSet);
  model_.SetFields(dataSet ? dataSet->ListedFieldNames() : QStringList());
}

// Fills the lists and level counts again from the model and the cross-tab; to be called after each
// change of the structure. The check boxes are not touched.
void TqlxCrossEditorForm::Refresh() {
  // The former value is put back at the end instead of false, so that the call from the
  // constructor does not release the handlers too early.
  const bool wasUpdating = updating_;
  updating_ = true;
  for (int kind = 0; kind < 4; ++kind) {
    QListWidget &list = *lists_[kind];
    // Read before clear, which drops the current row. It is restored by position: if row 2 was
    // current and only two items remain, none becomes current.
    const int selected = list.currentRow();
    list.clear();
    list.addItems(model_.Items(TqlxCrossEditorModel::TList(kind)));
    if (selected >= 0 && selected < list.count())
      list.setCurrentRow(selected);
  }
  dimensions_[0]->setValue(cross_.RowLevels());
  dimensions_[1]->setValue(cross_.ColumnLevels());
  dimensions_[2]->setValue(cross_.CellLevels());
  updating_ = wasUpdating;
  sample_->update();
}

// Passes a click's x to the model, which decides what was hit, and opens the menu it asks for. A
// press is for rows and columns, a release for cells. Both paths end in a repaint, even if no menu
// was opened or it was dismissed.
void TqlxCrossEditorForm::ClickLevel(TCrossLevelList &list, int level, int x, const QPoint &globalPos,
                                     bool released) {
  const TqlxCrossEditorModel::TList kind = list.Kind();
  if (released && model_.ClickCell(x) == TqlxCrossEditorModel::ckFunctionMenu) {
    // The position of the chosen text is cast to the function, so the texts must follow the order
    // of TqlxCrossFunction. The present function is shown checked.
    const int chosen = ChooseFromMenu("FuncPopup", {"4322", "4323", "4324", "4325", "4326", "4327"},
                                      int(cross_.CellFunctions(level)), globalPos);
    if (chosen >= 0)
      cross_.SetCellFunctions(level, TqlxCrossFunction(chosen));
  } else if (!released && model_.ClickLevel(kind, level, x) == TqlxCrossEditorModel::ckSortMenu) {
    const bool rows = kind == TqlxCrossEditorModel::lkRows;
    // Four texts in the order of TqlxCrossSortOrder, for the same reason; rows and columns differ
    // only in the getter and setter used.
    const int chosen = ChooseFromMenu("SortPopup", {"4328", "4329", "4330", "4331"},
                                      int(rows ? cross_.RowSort(level) : cross_.ColumnSort(level)), globalPos);
    if (chosen >= 0 && rows)
      cross_.SetRowSort(level, TqlxCrossSortOrder(chosen));
    else if (chosen >= 0)
      cross_.SetColumnSort(level, TqlxCrossSortOrder(chosen));
  }
  // Refresh is not needed here, as the delegate reads the settings when it paints and the item
  // texts are not set in this method.
  list.viewport()->update();
  sample_->update();
}

// Runs a menu and waits for it to close. Returns the position of the chosen text, so the fourth
// gives 3, or -1 when it was dismissed.
int TqlxCrossEditorForm::ChooseFromMenu(const char *name, std::initializer_list<const char *> texts, int current,
                                        const QPoint &globalPos) {
  QMenu menu(this);
  menu.setObjectName(name);
  int tag = 0;
  for (const char *text : texts) {
    QAction *item = menu.addAction(UIText(text));
    item->setCheckable(true);
    item->setChecked(tag == current);
    // The tag advances only here, after it has been compared with the current value.
    item->setData(tag++);
  }
  QAction *chosen = menu.exec(globalPos);
  return chosen ? chosen->data().toInt() : -1;
}

// Needs a designer, whose expression editor does the work; without one a double click does
// nothing. An empty result leaves the item as it was, so a level cannot be blanked this way.
void TqlxCrossEditorForm::EditItem(TCrossLevelList &list, int level) {
  if (!designer_)
    return;
  RunGuarded(*this, [&] {
    const QString result = designer_->EditExpression(model_.Items(list.Kind()).value(level));
    if (result.isEmpty())
      return;
    model_.SetItem(list.Kind(), level, result);
    Refresh();
  });
}

// The dragged item is the source's current row, which Accepts has checked. Source and target may
// be the same list, and both are filled again from the model.
void TqlxCrossEditorForm::Drop(TCrossLevelList &source, TCrossLevelList &target, int targetIndex) {
  model_.Drop(source.Kind(), source.currentRow(), target.Kind(), targetIndex);
  Refresh();
}

// Writes every switch and not just the one toggled, then has the model apply them before the lists
// and the sample are refreshed.
void TqlxCrossEditorForm::ApplyChecks() {
  for (const auto &[box, access] : checks_)
    (cross_.*access.second)(box->isChecked());
  model_.Apply(std::nullopt, false);
  Refresh();
}

// Called by the constructor and again after a style is saved. Clearing the menu also deletes its
// former actions, and their connections with them.
void TqlxCrossEditorForm::BuildStyleMenu() {
  styleMenu_->clear();
  for (int i = 0; i < styles_.Count(); ++i) {
    TqlxStyles *style = styles_.Items(i);
    const QString name = style->Name();
    // The icon: the "column" colour above, the "cell" colour below, in a silver frame.
    QPixmap icon(16, 16);
    QPainter painter(&icon);
    // Gives white when the style lacks the item or its colour is clNone. Otherwise the bytes are
    // taken apart from the lowest, red, upwards: 0x0000FF is pure red.
    const auto colorOf = [&](const char *item) {
      TqlxStyleItem *entry = style->Find(QString::fromLatin1(item));
      const TColor color = entry ? entry->Color() : clWhite;
      return color == clNone ? QColor(Qt::white) : QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    };
    painter.fillRect(0, 0, 16, 8, colorOf("column"));
    painter.fillRect(0, 8, 16, 8, colorOf("cell"));
    painter.setPen(QColor(192, 192, 192));
    // A rectangle of 15 by 15 drawn with a one pixel pen covers all 16 pixels of the icon's side.
    painter.drawRect(0, 0, 15, 15);
    // Painting has to end before the icon takes the pixmap; the painter would otherwise stay
    // active on it until the end of the loop's body.
    painter.end();
    QAction *item = styleMenu_->addAction(QIcon(icon), name);
    // Keeps the name rather than the pointer; ApplyStyleNamed looks the style up when the entry is
    // picked.
    connect(item, &QAction::triggered, this, [this, name] { ApplyStyleNamed(name); });
  }
  styleMenu_->addSeparator();
  QAction *save = styleMenu_->addAction(UIText("4313"));
  save->setObjectName("SaveStyleMI");
  connect(save, &QAction::triggered, this, [this] { SaveStyle(); });
}

// Does nothing if the sheet has no style of that name. Only the sample is redrawn; the lists are
// not filled again.
void TqlxCrossEditorForm::ApplyStyleNamed(const QString &name) {
  if (TqlxStyles *style = styles_.Find(name)) {
    cross_.ApplyStyle(*style);
    sample_->update();
  }
}

void TqlxCrossEditorForm::SaveStyle() {
  RunGuarded(*this, [&] {
    QString name;
    // Cancelling the question and confirming an empty name both leave the sheet unchanged.
    if (!UIServices().InputQuery(UIText("4313"), UIText("crStName"), name) || name.isEmpty())
      return;
    // A name already in the sheet has its style overwritten without a question; a new name adds
    // one.
    TqlxStyles *style = styles_.Find(name);
    if (!style)
      style = styles_.Add();
    style->SetName(name);
    cross_.SaveStyle(*style);
    // The sheet is stored at once, so cancelling the editor later does not take the style back.
    // The menu is rebuilt afterwards to show it.
    qlx::designer::SaveCrossStyleSheet(styles_);
    BuildStyleMenu();
  });
}

// Cancel, Esc and the window's close button all come through here, so the model puts the cross-tab
// back before the dialog closes.
void TqlxCrossEditorForm::reject() {
  model_.Cancel();
  QDialog::reject();
}

// The form works on the cross-tab itself, which must therefore outlive the modal loop. False means
// it was cancelled and the model has undone the changes.
bool ShowCrossEditor(TqlxCustomCrossView &cross, TqlxCustomDesigner *designer, QWidget *parent) {
  TqlxCrossEditorForm dialog(cross, designer, parent);
  qlx::designer_ui::KeepDialogPlace(dialog, dynamic_cast<TqlxReport *>(cross.OwnerReport()));
  return dialog.exec() == QDialog::Accepted;
}

} // namespace qlx::objects_ui
