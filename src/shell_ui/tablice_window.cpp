// The table editor window.
#include "shell_ui/tablice_window.h"

#include "engine_ui/controls/silent_teardown.h"
#include "platform/db/data_set.h"
#include "platform/forms/ui_services.h"
#include "platform/graphics/font_substitution.h"
#include "report/resources/message_boxes.h"
#include "shell_ui/data_source_model.h"
#include "shell_ui/grid/zr_db_grid.h"
#include "shell_ui/modify_all_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

namespace {

// The DataType column's editor, comboDataType: the type names in a drop-down
// list of 8 lines whose text may also be typed.
class TQXDataTypeDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override {
    auto *combo = new QComboBox(parent);
    combo->setObjectName("comboDataType");
    // Making the box editable also creates its completer; completer() is null before that, so this
    // must precede the two completer calls below.
    combo->setEditable(true);
    combo->addItems(TQXTabliceController::FieldTypeNames());
    combo->setMaxVisibleItems(8);
    combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
    combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    return combo;
  }
  void setEditorData(QWidget *editor, const QModelIndex &index) const override {
    // In an editable box this sets the text itself, so a value that is not among the listed names
    // is still shown.
    static_cast<QComboBox *>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
  }
  void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override {
    // The text is passed on as it stands, whether picked or typed; it is not compared with the
    // list here.
    model->setData(index, static_cast<QComboBox *>(editor)->currentText());
  }
};

} // namespace

TfmTablice::TfmTablice(QWidget *owner, TQXTabliceController::TTables &tables, const QString &applicationTitle)
    : QDialog(owner), controller_(std::make_unique<TQXTabliceController>(tables, applicationTitle)) {
  setObjectName("fmTablice");
  setWindowTitle("Tablice");
  setFont(QFont(QtFontFamily("Tahoma"), 8));
  resize(672, 406);
  CreateControls();
  // Connected only after CreateControls, because ShowState uses the tree, the grids and the
  // actions. The first filling comes from showEvent.
  controller_->OnChange = [this] { ShowState(); };
}

TfmTablice::~TfmTablice() {
  // The tree and the combo box report changes while they are destroyed, and
  // the grids read the controller's rows and data source: all of that ends
  // before the controller goes.
  SilenceChildren(*this);
  controller_->OnChange = nullptr;
  // This callback reaches modifyAll_ and the controller, so it is cut before the grids are
  // deleted.
  zrDBGrid2_->Core().OnDataChanged = nullptr;
  // controller_ is a member and is destroyed before the QWidget base deletes the child widgets, so
  // leaving the grids to Qt would let them outlive it. A child deleted by hand leaves its parent's
  // list and is not deleted twice.
  delete zrDBGrid2_;
  delete zrDBGrid1_;
}

void TfmTablice::CreateControls() {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto *bars = new QHBoxLayout;
  bars->setSpacing(0);
  auto *tlbMain = new QToolBar(this);
  tlbMain->setObjectName("tlbMain");
  tlbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Ties a button to a controller command given as a member function pointer. The controller is
  // looked up when the button is used, not when it is built.
  auto addAction = [this, tlbMain](const char *name, const QString &caption, QStyle::StandardPixmap icon,
                                   void (TQXTabliceController::*command)()) {
    QAction *action = tlbMain->addAction(style()->standardIcon(icon), caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, command] { (controller_.get()->*command)(); });
    return action;
  };
  addAction("aiDodajTablicu", "Dodaj", QStyle::SP_FileDialogNewFolder, &TQXTabliceController::aiDodajTablicuExecute);
  aiIzbrisiTablicu_ = addAction("aiIzbrisiTablicu", QStringLiteral("Izbriši"), QStyle::SP_DialogDiscardButton,
                                &TQXTabliceController::aiIzbrisiTablicuExecute);
  aiExportToXml_ =
      addAction("aiExportToXml", "Export", QStyle::SP_DialogSaveButton, &TQXTabliceController::aiExportToXmlExecute);
  addAction("aiImportFromXml", "Import", QStyle::SP_DialogOpenButton, &TQXTabliceController::aiImportFromXmlExecute);
  bars->addWidget(tlbMain);
  auto *tlbDataSet = new QToolBar(this);
  tlbDataSet->setObjectName("tlbDataSet");
  // The record actions act on the selected table once a record being typed is posted.
  auto addRecordAction = [this, tlbDataSet](const char *name, const QString &caption, QStyle::StandardPixmap icon,
                                            std::function<void(TDataSet &)> act) {
    QAction *action = tlbDataSet->addAction(style()->standardIcon(icon), caption);
    action->setObjectName(name);
    // Stays disabled until ShowState or ShowRecordActions finds a table it can act on.
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, act = std::move(act)] {
      // When the pending record cannot be posted the action is dropped, so it does not run with a
      // half-typed record open.
      if (!zrDBGrid2_->Model() || !zrDBGrid2_->Model()->PostPending())
        return;
      // The data set is asked for only after posting and must still be open; act can therefore
      // rely on an active one.
      if (TDataSet *dataSet = controller_->DataSource().DataSet(); dataSet && dataSet->Active())
        act(*dataSet);
    });
    return action;
  };
  firstRecord_ = addRecordAction("DataSetFirst", "First Record", QStyle::SP_MediaSkipBackward, [this](TDataSet &ds) {
    ds.First();
    // The data set and the grid's current cell are moved separately. The column is kept; without a
    // current cell column() is -1, which max turns into 0.
    if (zrDBGrid2_->model()->rowCount() > 0)
      zrDBGrid2_->setCurrentIndex(zrDBGrid2_->model()->index(0, std::max(0, zrDBGrid2_->currentIndex().column())));
  });
  modifyAll_ = addRecordAction("DataSetModifyAll", "Modify All", QStyle::SP_FileDialogDetailedView,
                               [this](TDataSet &ds) {
                                 // Run returns false when it was cancelled or there was nothing to
                                 // change, and then the grid needs no refresh.
                                 if (TfmModifyAll::Run(ds, this))
                                   zrDBGrid2_->Refresh();
                               });
  bars->addWidget(tlbDataSet, 1);
  layout->addLayout(bars);

  auto *split = new QSplitter(Qt::Horizontal, this);
  treeView_ = new QTreeWidget(split);
  treeView_->setObjectName("treeView");
  treeView_->setHeaderHidden(true);
  treeView_->setRootIsDecorated(false);
  treeView_->setStyleSheet("QTreeWidget { background: white; }");
  connect(treeView_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
    // Clearing and refilling the tree also changes the current item. The flag keeps RefreshTree's
    // own changes from reaching the controller as if the user had picked a table.
    if (!showingState_ && item)
      controller_->treeViewChange(treeView_->indexOfTopLevelItem(item));
  });

  auto *right = new QSplitter(Qt::Vertical, split);
  zrDBGrid1_ = new TzrDBGrid(right);
  zrDBGrid1_->setObjectName("zrDBGrid1");
  zrDBGrid1_->SetDataSource(&controller_->dsPolja());
  zrDBGrid1_->SetEditable(true);
  QStringList columns;
  for (auto [name, chars] : {std::pair{"Name", 30}, {"DataType", 20}, {"Precision", 10}, {"Size", 10}})
    columns << TzrColumnLine{name, QString::number(chars), name, false, {}}.Text();
  zrDBGrid1_->Core().SetColumns(columns);
  // The grid column is taken from the field's index in cdsPolja, not from its place in the list
  // above.
  zrDBGrid1_->setItemDelegateForColumn(controller_->cdsPolja().FieldByName("DataType")->Index(),
                                       new TQXDataTypeDelegate(zrDBGrid1_));
  zrDBGrid1_->OnDeleteRow = [this](int row) { zrDBGrid1_->Model()->DeleteRecord(row); };
  zrDBGrid1_->horizontalHeader()->setStretchLastSection(true);

  zrDBGrid2_ = new TzrDBGrid(right);
  zrDBGrid2_->setObjectName("zrDBGrid2");
  zrDBGrid2_->SetDataSource(&controller_->DataSource());
  zrDBGrid2_->SetEditable(true);
  zrDBGrid2_->OnDeleteRow = [this](int row) { zrDBGrid2_->Model()->DeleteRecord(row); };
  // Typing in the records grid can change whether "Modify All" applies, so the grid's own notice
  // updates that action without a full ShowState.
  zrDBGrid2_->Core().OnDataChanged = [this] { ShowRecordActions(); };
  zrDBGrid2_->horizontalHeader()->setStretchLastSection(true);

  right->addWidget(zrDBGrid1_);
  right->addWidget(zrDBGrid2_);
  right->setSizes({152, 230});
  split->addWidget(treeView_);
  split->addWidget(right);
  // The two widths add up to 672, the window's initial width. The stretch factor below gives extra
  // width to the grids while the tree keeps its own.
  split->setSizes({185, 487});
  split->setStretchFactor(1, 1);
  layout->addWidget(split, 1);
}

int TfmTablice::Exec() {
  setWindowModality(Qt::ApplicationModal);
  return exec();
}

// QDialog sends accept, reject, Escape and the caption's close button through here, so one call
// covers these ways of closing. Editing is finished first, while the window is still open.
void TfmTablice::done(int result) {
  controller_->FinishEditing();
  QDialog::done(result);
}

void TfmTablice::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  RefreshTree();
  ShowState();
}

// Rebuilds the tree from the controller's names and selects the controller's table again. The
// order of the top-level items must match TreeNames, since row numbers are what the tree and the
// controller exchange.
void TfmTablice::RefreshTree() {
  showingState_ = true;
  treeView_->clear();
  const QStringList names = controller_->TreeNames();
  for (const QString &name : names)
    new QTreeWidgetItem(treeView_, {name});
  const int selected = controller_->Selected();
  // A negative Selected means no table, and a null current item clears the selection.
  treeView_->setCurrentItem(selected >= 0 ? treeView_->topLevelItem(selected) : nullptr);
  showingState_ = false;
}

void TfmTablice::ShowState() {
  QStringList shown;
  for (int i = 0; i < treeView_->topLevelItemCount(); ++i)
    shown << treeView_->topLevelItem(i)->text(0);
  const int selected = controller_->Selected();
  // The tree is rebuilt only if its names or its current row differ from the controller's. After a
  // click on a table both already agree, so the items are not deleted while the tree is still
  // reporting that click. With no current item the index is -1, which equals a Selected of -1.
  if (shown != controller_->TreeNames() || treeView_->indexOfTopLevelItem(treeView_->currentItem()) != selected)
    RefreshTree();
  zrDBGrid2_->Refresh();
  aiIzbrisiTablicu_->setEnabled(selected >= 0);
  aiExportToXml_->setEnabled(selected >= 0);
  firstRecord_->setEnabled(selected >= 0);
  ShowRecordActions();
}

void TfmTablice::ShowRecordActions() {
  // A record being typed counts: it is posted before the records are changed.
  const TDataSet *dataSet = controller_->DataSource().DataSet();
  // The null check comes first and guards the calls after it. In an empty table whose first record
  // is being typed, RecordCount may be 0, and the dsInsert state alone enables the action.
  modifyAll_->setEnabled(dataSet && dataSet->Active() && dataSet->CanModify() &&
                         (dataSet->RecordCount() > 0 || dataSet->State() == dsInsert));
}
