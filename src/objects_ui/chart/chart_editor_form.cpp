// The chart editor's widgets.
#include "objects_ui/chart/chart_editor_form.h"

#include "designer_ui/dialogs/dialog_placement.h"
#include "designer_ui/inspector/object_inspector.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "export_ui/export_dialog_parts.h"
#include "objects/chart/chart_view.h"
#include "platform/chart/chart.h"
#include "platform/chart/chart_gallery.h"
#include "report/document/custom_designer.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

#include <QApplication>
#include <QButtonGroup>
#include <QStyledItemDelegate>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qlx::objects_ui {

namespace {

// Serves as the opening size, the minimum width and the fixed height, so the constructor's limits
// match the size it opens with.
constexpr int kChartEditorWidth = 1080, kChartEditorHeight = 560;

QToolButton *Button(const QString &text, const QString &hint, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setText(text);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  return button;
}

// The in-place editor of a series node shows the series name alone, not
// "{type} - {name}" (a name is an identifier: it holds no " - ").
class TSeriesNameDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Keeps what follows the first separator: "Bar - Series1" is offered for editing as "Series1".
  // Only the text put into the editor is changed; on commit the bare name becomes the node's whole
  // text, and TreeItemChanged builds the full form again.
  void setEditorData(QWidget *editor, const QModelIndex &index) const override {
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
      edit->setText(index.data().toString().section(QStringLiteral(" - "), 1));
    else
      QStyledItemDelegate::setEditorData(editor, index);
  }
};

} // namespace

// Returns the class of the chosen kind, or null on Cancel or without a selected row. The rows
// follow ChartSeriesKinds(), so the row number is the index into it; sorting the list would break
// that.
const TClassInfo *ChooseSeriesKind(QWidget *parent) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Series Gallery"));
  auto *layout = new QVBoxLayout(&dialog);
  auto *list = Named(new QListWidget(&dialog), "Kinds");
  for (const TChartSeriesKind &kind : ChartSeriesKinds())
    list->addItem(kind.description);
  list->setCurrentRow(0);
  layout->addWidget(list);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  // In the middle of the screen, not of the editor.
  dialog.adjustSize();
  // The size has just been settled, so its centre can be subtracted from the screen's: for a free
  // area of 1920 by 1080 and a dialog of 300 by 400, (959, 539) minus (149, 199) puts the corner
  // at (810, 340).
  if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
    dialog.move(screen->availableGeometry().center() - dialog.rect().center());
  if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0)
    return nullptr;
  return ChartSeriesKinds()[size_t(list->currentRow())].cls;
}

// Builds the widgets around model_, which holds the working copy. Two flags govern everything
// below: loading_ is on while code fills widgets, so their signals are not taken for user input,
// and modified_ says that the binding panel holds edits not yet stored in the model. Without a
// designer the model gets no report.
TqlxChartEditorForm::TqlxChartEditorForm(TqlxChartView &chart, TqlxCustomDesigner *designer, QWidget *parent)
    : QDialog(parent), model_(chart, designer ? designer->Report() : nullptr) {
  setObjectName(QStringLiteral("TqlxChartEditorForm"));
  // The chooser is a replaceable callable, so AddSeries does not depend on the gallery dialog
  // being run.
  ChooseSeriesClass = [this] { return ChooseSeriesKind(this); };
  setWindowTitle(UIText("4100"));
  auto *main = new QVBoxLayout(this);
  auto *columns = new QHBoxLayout;
  main->addLayout(columns, 1);

  // The series tree and its buttons.
  auto *treeColumn = new QVBoxLayout;
  tree_ = Named(new QTreeWidget(this), "ChartTree");
  tree_->setHeaderHidden(true);
  tree_->setMinimumWidth(180);
  tree_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  // The view does not take ownership of a delegate, so the tree is made its parent.
  tree_->setItemDelegate(new TSeriesNameDelegate(tree_));
  tree_->setIconSize(QSize(24, 24));
  treeColumn->addWidget(tree_, 1);
  auto *buttons = new QHBoxLayout;
  addButton_ = Named(Button(QStringLiteral("+"), UIText("4101"), this), "AddB");
  deleteButton_ = Named(Button(QStringLiteral("−"), UIText("4102"), this), "DeleteB");
  auto *editButton = Named(Button(QStringLiteral("…"), UIText("4103"), this), "EditB");
  editButton->hide();
  upButton_ = Named(Button(QStringLiteral("▲"), QString(), this), "UPB");
  downButton_ = Named(Button(QStringLiteral("▼"), QString(), this), "DownB");
  for (QToolButton *button : {addButton_, deleteButton_, editButton, upButton_, downButton_})
    buttons->addWidget(button);
  buttons->addStretch();
  treeColumn->addLayout(buttons);
  columns->addLayout(treeColumn);

  // The inspector on the chart or the selected series.
  inspector_ = Named(new TqlxObjectInspector(designer, this), "InspSite");
  inspector_->setMinimumWidth(240);
  columns->addWidget(inspector_, 1);

  // The binding of the selected series.
  auto *right = new QVBoxLayout;
  sourcePanel_ = Named(new QWidget(this), "SourcePanel");
  auto *panel = new QVBoxLayout(sourcePanel_);
  panel->setContentsMargins(0, 0, 0, 0);
  auto *sourceGroup = new QGroupBox(UIText("4107"), sourcePanel_);
  auto *sourceGrid = new QGridLayout(sourceGroup);
  const char *sourceKeys[] = {"4106", "4104", "4105"};
  const char *sourceNames[] = {"DBSourceRB", "BandSourceRB", "FixedDataRB"};
  // The button's index is the numeric value of TqlxSeriesDataType, which SaveItem casts back, so
  // the keys and names above must follow the enumeration. The clicked signal comes only from the
  // user; with toggled, ShowItem checking a button would wipe the binding it is about to show.
  for (int i = 0; i < 3; ++i) {
    sourceButtons_[size_t(i)] = Named(new QRadioButton(UIText(sourceKeys[i]), sourceGroup), sourceNames[i]);
    connect(sourceButtons_[size_t(i)], &QRadioButton::clicked, this, [this] { SourceKindClicked(); });
  }
  dataSets_ = Named(new QComboBox(sourceGroup), "DatasetsCB");
  dataBands_ = Named(new QComboBox(sourceGroup), "DatabandsCB");
  sourceGrid->addWidget(sourceButtons_[dtDBData], 0, 0);
  sourceGrid->addWidget(dataSets_, 0, 1);
  sourceGrid->addWidget(sourceButtons_[dtBandData], 1, 0);
  sourceGrid->addWidget(dataBands_, 1, 1);
  sourceGrid->addWidget(sourceButtons_[dtFixedData], 2, 0);
  panel->addWidget(sourceGroup);
  auto *valuesGroup = new QGroupBox(UIText("4108"), sourcePanel_);
  auto *valuesGrid = new QGridLayout(valuesGroup);
  // All rows a series could need are made once; ShowItem then shows as many as the selected series
  // has parameters and hides the rest.
  for (int i = 0; i < TqlxSeriesItem::ValueCount; ++i) {
    valueLabels_[size_t(i)] = new QLabel(valuesGroup);
    valueBoxes_[size_t(i)] = new QComboBox(valuesGroup);
    valueBoxes_[size_t(i)]->setObjectName(QStringLiteral("Values%1CB").arg(i + 1));
    // Editable, so a source can be typed as well as picked, and SaveItem reads the text and not
    // the index.
    valueBoxes_[size_t(i)]->setEditable(true);
    // Keeps the column at a steady width instead of letting long field names widen it.
    valueBoxes_[size_t(i)]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    valueBoxes_[size_t(i)]->setMinimumContentsLength(18);
    connect(valueBoxes_[size_t(i)], &QComboBox::currentTextChanged, this, [this] { MarkModified(); });
    valuesGrid->addWidget(valueLabels_[size_t(i)], i, 0);
    valuesGrid->addWidget(valueBoxes_[size_t(i)], i, 1);
  }
  panel->addWidget(valuesGroup);
  auto *optionsGroup = new QGroupBox(UIText("4114"), sourcePanel_);
  auto *options = new QFormLayout(optionsGroup);
  topN_ = Named(new QSpinBox(optionsGroup), "TopNE");
  topN_->setRange(0, 1000000);
  topNCaption_ = Named(new QLineEdit(optionsGroup), "TopNCaptionE");
  sortOrder_ = Named(new QComboBox(optionsGroup), "SortCB");
  // The order of the keys is the order of the enumeration: the index is stored as the sort order,
  // and the same holds for the X type below.
  for (const char *key : {"chsoNone", "chsoAscending", "chsoDescending"})
    sortOrder_->addItem(UIText(key));
  xType_ = Named(new QComboBox(optionsGroup), "XTypeCB");
  for (const char *key : {"chxtText", "chxtNumber", "chxtDate"})
    xType_->addItem(UIText(key));
  options->addRow(UIText("4115"), topN_);
  options->addRow(UIText("4116"), topNCaption_);
  options->addRow(UIText("4117"), sortOrder_);
  options->addRow(UIText("4126"), xType_);
  panel->addWidget(optionsGroup);
  panel->addStretch();
  right->addWidget(sourcePanel_);
  hint_ = Named(new QLabel(UIText("4109"), this), "HintL");
  hint_->setWordWrap(true);
  right->addWidget(hint_);
  right->addStretch();
  columns->addLayout(right);
  main->addLayout(OkCancelRow(*this, "OkB", [this] { Confirm(); }));
  // Place kept, F1 help and the controls mirrored for a right-to-left language.
  qlx::designer_ui::KeepDialogPlace(*this, model_.Report());
  // Sees the wheel over every control of the form.
  qApp->installEventFilter(this);

  // Connected only after the sort and type boxes were filled, so adding their items does not count
  // as an edit.
  connect(topN_, &QSpinBox::valueChanged, this, [this] { MarkModified(); });
  connect(topNCaption_, &QLineEdit::textChanged, this, [this] { MarkModified(); });
  connect(sortOrder_, &QComboBox::currentIndexChanged, this, [this] { MarkModified(); });
  connect(xType_, &QComboBox::currentIndexChanged, this, [this] { MarkModified(); });
  // The activated signal is sent for a choice by the user but not for setCurrentIndex, so showing
  // a series does not refill the boxes through this path or mark it modified.
  connect(dataSets_, &QComboBox::activated, this, [this] {
    RunGuarded(*this, [this] {
      FillValueBoxes(model_.FieldItems(dataSets_->currentText()));
      MarkModified();
    });
  });
  connect(dataBands_, &QComboBox::activated, this, [this] {
    RunGuarded(*this, [this] {
      FillValueBoxes(model_.BandFieldItems(dataBands_->currentText()));
      MarkModified();
    });
  });
  connect(addButton_, &QToolButton::clicked, this, [this] { RunGuarded(*this, [this] { AddSeries(); }); });
  connect(deleteButton_, &QToolButton::clicked, this, [this] { RunGuarded(*this, [this] { DeleteSeries(); }); });
  connect(upButton_, &QToolButton::clicked, this, [this] { RunGuarded(*this, [this] { MoveSeries(-1); }); });
  connect(downButton_, &QToolButton::clicked, this, [this] { RunGuarded(*this, [this] { MoveSeries(1); }); });
  // The chart's root node has no parent and is passed on as -1; a series node is passed on as its
  // position under the root, which equals its index in the model.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
    if (!loading_ && item)
      RunGuarded(*this, [this, item] { SelectItem(item->parent() ? item->parent()->indexOfChild(item) : -1); });
  });
  connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
    RunGuarded(*this, [this, item, column] { TreeItemChanged(item, column); });
  });

  // The source lists have to be complete before a series is shown, because ShowItem looks up its
  // data set and band by name in them.
  dataSets_->addItems(model_.DataSetNames());
  dataBands_->addItems(model_.DataBandNames());
  // The tree comes first, since SelectItem marks the current node in it.
  BuildTree();
  SelectItem(-1);
  // The form may grow wider but not narrower; its height stays.
  resize(kChartEditorWidth, kChartEditorHeight);
  setMinimumWidth(kChartEditorWidth);
  setFixedHeight(kChartEditorHeight);
}

TqlxChartEditorForm::~TqlxChartEditorForm() {
  // The inspector shows objects of the working copy, which goes before it.
  inspector_->SetObjects({});
}

// The split can be halved only now: before the dialog is shown, the layout has not given the
// inspector its final width.
void TqlxChartEditorForm::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  inspector_->SetSplitPos(inspector_->width() / 2);
}

// Sends the wheel to the inspector's grid when the pointer is over another part of this form. That
// also keeps a turn of the wheel from changing a combo or spin box unnoticed. Children of the tree
// and the inspector scroll themselves, and the popup list of a combo box is a window of its own,
// so the window() test leaves it alone.
bool TqlxChartEditorForm::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::Wheel) {
    auto *target = qobject_cast<QWidget *>(watched);
    const bool scrollsItself = target && (tree_->isAncestorOf(target) || inspector_->isAncestorOf(target));
    if (target && target->window() == this && !scrollsItself) {
      QCoreApplication::sendEvent(inspector_->Grid(), event);
      event->accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Rebuilds all nodes from the model. Existing item pointers become invalid, and current_ must
// already hold the index valid for the new order, as the node to select is taken from it.
void TqlxChartEditorForm::BuildTree() {
  loading_ = true;
  tree_->clear();
  // Every node shows the chart's palette picture.
  const QIcon picture = ImageListIcon(qlxResources().ObjectButtonsList(), TqlxChartView::PaletteImage);
  auto *root = new QTreeWidgetItem(tree_, QStringList(QStringLiteral("Chart")));
  root->setIcon(0, picture);
  for (int i = 0; i < model_.SeriesCount(); ++i) {
    auto *node = new QTreeWidgetItem(root, QStringList(model_.NodeText(i)));
    // Tree items are not editable by default; only the series get the flag, so the root cannot be
    // renamed.
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    node->setIcon(0, picture);
  }
  tree_->expandAll();
  tree_->setCurrentItem(current_ < 0 ? root : root->child(current_));
  loading_ = false;
}

// The one way to change what the form shows, with -1 for the chart itself. Pending edits are
// stored first, while current_ still names the series they belong to; after the assignment they
// would land in the newly selected one.
void TqlxChartEditorForm::SelectItem(int index) {
  if (modified_)
    SaveItem();
  current_ = index;
  if (QTreeWidgetItem *root = tree_->topLevelItem(0)) {
    // Setting the current node would call this method again through currentItemChanged. The former
    // flag is put back rather than cleared, so a caller that is itself loading stays protected.
    const bool wasLoading = loading_;
    loading_ = true;
    tree_->setCurrentItem(index < 0 ? root : root->child(index));
    loading_ = wasLoading;
  }
  if (index < 0)
    inspector_->InspectObjects({&model_.Chart()});
  else
    inspector_->InspectObjects({&model_.Series(index)});
  // With three series, index 0 can only go down, 1 can go both ways and 2 can only go up; for the
  // chart, at -1, both are off.
  upButton_->setEnabled(index > 0);
  downButton_->setEnabled(index >= 0 && index < model_.SeriesCount() - 1);
  for (QWidget *widget : {static_cast<QWidget *>(sourcePanel_), static_cast<QWidget *>(deleteButton_),
                          static_cast<QWidget *>(upButton_), static_cast<QWidget *>(downButton_)})
    widget->setVisible(index >= 0);
  hint_->setVisible(index < 0);
  ShowItem();
}

// Fills the binding panel from the model. For the chart it returns at once, as the panel is hidden
// then.
void TqlxChartEditorForm::ShowItem() {
  if (current_ < 0)
    return;
  loading_ = true;
  const qlx::designer::TqlxChartEditorModel::TBinding binding = model_.Binding(current_);
  sourceButtons_[size_t(binding.dataType)]->setChecked(true);
  const QStringList names = model_.ParamNames(current_);
  for (int i = 0; i < TqlxSeriesItem::ValueCount; ++i) {
    // For a series with two parameter names, rows 0 and 1 appear with their captions; the others
    // are hidden and their captions emptied.
    const bool shown = i < names.size();
    valueLabels_[size_t(i)]->setVisible(shown);
    valueBoxes_[size_t(i)]->setVisible(shown);
    valueLabels_[size_t(i)]->setText(shown ? names[i] : QString());
  }
  // A name that is not in the list gives -1 and so no selection. The data set is asked first and
  // the band only if no data set was found, so the field lists come from one source.
  dataSets_->setCurrentIndex(dataSets_->findText(binding.dataSet));
  dataBands_->setCurrentIndex(dataBands_->findText(binding.dataBand));
  if (dataSets_->currentIndex() >= 0)
    FillValueBoxes(model_.FieldItems(binding.dataSet));
  else if (dataBands_->currentIndex() >= 0)
    FillValueBoxes(model_.BandFieldItems(binding.dataBand));
  else
    FillValueBoxes({});
  // Must follow the filling above, which empties the boxes when there are no fields; fixed data
  // would otherwise lose its values on display.
  for (int i = 0; i < TqlxSeriesItem::ValueCount; ++i)
    valueBoxes_[size_t(i)]->setCurrentText(binding.sources[size_t(i)]);
  topN_->setValue(binding.topN.toInt());
  topNCaption_->setText(binding.topNCaption);
  sortOrder_->setCurrentIndex(binding.sortOrder);
  xType_->setCurrentIndex(binding.xType);
  loading_ = false;
  // Whatever was just loaded equals the model, so the next SelectItem has nothing to store.
  modified_ = false;
}

// Gathers the whole panel into a fresh binding and replaces the stored one, so a field added to
// the binding must be read here and shown in ShowItem. Indexes of -1 are raised to 0 before the
// casts.
void TqlxChartEditorForm::SaveItem() {
  if (current_ < 0)
    return;
  qlx::designer::TqlxChartEditorModel::TBinding binding;
  for (int i = 0; i < 3; ++i)
    if (sourceButtons_[size_t(i)]->isChecked())
      binding.dataType = TqlxSeriesDataType(i);
  binding.dataSet = dataSets_->currentIndex() >= 0 ? dataSets_->currentText() : QString();
  binding.dataBand = dataBands_->currentIndex() >= 0 ? dataBands_->currentText() : QString();
  for (int i = 0; i < TqlxSeriesItem::ValueCount; ++i)
    binding.sources[size_t(i)] = valueBoxes_[size_t(i)]->currentText();
  binding.sortOrder = TqlxSeriesSortOrder(std::max(0, sortOrder_->currentIndex()));
  binding.topN = topN_->text();
  binding.topNCaption = topNCaption_->text();
  binding.xType = TqlxSeriesXType(std::max(0, xType_->currentIndex()));
  model_.StoreBinding(current_, binding);
  modified_ = false;
}

// Exchanges the drop-down lists but keeps the texts: "Sales" stays even if the new list lacks it.
// An empty list means there is no field source, and then the texts go too.
void TqlxChartEditorForm::FillValueBoxes(const QStringList &items) {
  const bool wasLoading = loading_;
  loading_ = true;
  for (QComboBox *box : valueBoxes_) {
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    // Needed even for an unchanged text, because adding items to an empty combo box makes the
    // first one current.
    box->setCurrentText(items.isEmpty() ? QString() : text);
  }
  loading_ = wasLoading;
}

// A new kind of source drops the old one: both selections and all values are emptied. The filling
// runs with loading_ on and so leaves no trace, hence the explicit MarkModified.
void TqlxChartEditorForm::SourceKindClicked() {
  dataSets_->setCurrentIndex(-1);
  dataBands_->setCurrentIndex(-1);
  FillValueBoxes({});
  MarkModified();
}

void TqlxChartEditorForm::MarkModified() {
  if (!loading_)
    modified_ = true;
}

// An empty chooser or a cancelled choice changes nothing. Edits of the old series are stored
// before current_ moves to the new index, and the tree is rebuilt before that node is selected.
void TqlxChartEditorForm::AddSeries() {
  const TClassInfo *cls = ChooseSeriesClass ? ChooseSeriesClass() : nullptr;
  if (!cls)
    return;
  if (modified_)
    SaveItem();
  current_ = model_.AddSeries(*cls);
  BuildTree();
  SelectItem(current_);
}

void TqlxChartEditorForm::DeleteSeries() {
  if (current_ < 0)
    return;
  // Edits of the series being deleted are dropped; left pending, they would be stored by the
  // SelectItem below or by a later selection.
  modified_ = false;
  model_.DeleteSeries(current_);
  // Set before the tree is rebuilt, so that BuildTree falls back to the root and does not look for
  // a node at the old index.
  current_ = -1;
  inspector_->SetObjects({});
  BuildTree();
  tree_->setFocus();
  SelectItem(-1);
}

// The delta is -1 for up and 1 for down. The binding is stored under the old index before the
// order changes, and the index the model returns is the one selected afterwards.
void TqlxChartEditorForm::MoveSeries(int delta) {
  if (current_ < 0)
    return;
  if (modified_)
    SaveItem();
  current_ = model_.MoveSeries(current_, delta);
  BuildTree();
  tree_->setFocus();
  SelectItem(current_);
}

// Handles a rename typed into the tree; changes made by code and changes of the root are ignored.
void TqlxChartEditorForm::TreeItemChanged(QTreeWidgetItem *item, int) {
  if (loading_ || !item->parent())
    return;
  const int index = item->parent()->indexOfChild(item);
  QString name = item->text(0);
  // The in-place editor may hand back the whole node text.
  const QString prefix = SeriesDescription(model_.Series(index)) + QStringLiteral(" - ");
  // Both forms end in the same name: "Bar - Series1" loses its prefix, while a plain "Series1" is
  // taken as it is.
  if (name.startsWith(prefix))
    name = name.mid(prefix.size());
  try {
    model_.RenameSeries(index, name.trimmed());
  } catch (...) {
    // The node gets back the name the model still has, then the error goes on to the guard around
    // the signal handler. Without loading_, setText would send itemChanged and start another
    // rename.
    loading_ = true;
    item->setText(0, model_.NodeText(index));
    loading_ = false;
    throw;
  }
  loading_ = true;
  // Puts the type back in front of the bare name that the in-place editor left in the node.
  item->setText(0, model_.NodeText(index));
  loading_ = false;
  inspector_->UpdateProperties();
}

// The order matters: first the value still being typed in the inspector is committed to the
// working copy, then selecting the chart stores a pending binding, and only then does the dialog
// close.
void TqlxChartEditorForm::Confirm() {
  inspector_->CommitEdit();
  SelectItem(-1);
  accept();
}

// The chart is touched only by Apply, after OK; on Cancel the working copy goes away with the
// form. A chart that may not be modified does not get a dialog at all.
bool ShowChartEditor(TqlxChartView &chart, TqlxCustomDesigner *designer, QWidget *parent) {
  if (chart.Restrictions().Contains(rfDontModify))
    return false;
  TqlxChartEditorForm form(chart, designer, parent);
  if (form.exec() != QDialog::Accepted)
    return false;
  form.Model().Apply();
  return true;
}

} // namespace qlx::objects_ui
