// The shell's data grid widget.
#include "shell_ui/grid/zr_db_grid.h"

#include "platform/db/data_source.h"
#include "platform/forms/ui_services.h"
#include "report/resources/message_boxes.h"
#include "shell/grid/zr_import_export.h"
#include "shell_ui/data_source_model.h"
#include "shell_ui/grid/field_mapper_dialog.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

// Titles and read-only marks from the grid's column lines; logical section =
// field index.
class TzrColumnProxy : public QIdentityProxyModel {
public:
  TzrColumnProxy(TzrGrid &core, QObject *parent) : QIdentityProxyModel(parent), core_(core) {}

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
      if (const TzrColumnLine *line = LineOf(section))
        return line->HeaderTitle();
    return QIdentityProxyModel::headerData(section, orientation, role);
  }
  Qt::ItemFlags flags(const QModelIndex &index) const override {
    Qt::ItemFlags flags = QIdentityProxyModel::flags(index);
    if (const TzrColumnLine *line = LineOf(index.column()); line && line->ReadOnly)
      flags &= ~Qt::ItemIsEditable;
    return flags;
  }
  void Reload() {
    lines_.clear();
    for (const QString &text : core_.Columns())
      lines_.push_back(TzrColumnLine::Parse(text));
    if (sourceModel() && sourceModel()->columnCount() > 0)
      emit headerDataChanged(Qt::Horizontal, 0, sourceModel()->columnCount() - 1);
  }

private:
  const TzrColumnLine *LineOf(int section) const {
    TDataSet *dataSet = core_.DataSet();
    if (!dataSet || !dataSet->Active() || section < 0 || section >= dataSet->Fields().Count())
      return nullptr;
    const QString name = dataSet->Fields()[section]->FieldName();
    for (const TzrColumnLine &line : lines_)
      if (line.FieldName.compare(name, Qt::CaseInsensitive) == 0)
        return &line;
    return nullptr;
  }

  TzrGrid &core_;
  std::vector<TzrColumnLine> lines_;
};

TzrDBGrid::TzrDBGrid(QWidget *parent) : QTableView(parent) {
  proxy_ = new TzrColumnProxy(core_, this);
  cornerMenu_ = new QMenu(this);
  verticalHeader()->setDefaultSectionSize(18);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setSortIndicatorShown(false);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TzrDBGrid::TitleClicked);
  // The header turns its indicator on clicks; it shows the grid's sort instead.
  connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] {
    if (!settingIndicator_)
      ShowSortIndicator();
  });
  setCornerButtonEnabled(true);
  if (auto *corner = findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly)) {
    corner->disconnect();
    connect(corner, &QAbstractButton::clicked, this, &TzrDBGrid::ShowCornerMenu);
  }
  core_.OnColumnsChanged = [this] { ApplyColumns(); };
  connect(this, &QObject::objectNameChanged, this, [this](const QString &name) { core_.Name = name; });
}

TzrDBGrid::~TzrDBGrid() {
  if (core_.IniAttributes.Enabled) {
    // A layout that cannot be written is not worth an error while the window goes.
    try {
      core_.StoreLayout();
    } catch (const std::exception &) {
    }
  }
  core_.OnColumnsChanged = nullptr;
  core_.OnActiveChanged = nullptr;
}

void TzrDBGrid::SetDataSource(TDataSource *source) {
  source_ = source;
  core_.SetDataSource(source);
  delete model_;
  model_ = source ? new TQXDataSourceModel(*source, this) : nullptr;
  proxy_->setSourceModel(model_);
  setModel(proxy_);
  disconnect(rowLeft_);
  rowLeft_ = connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TzrDBGrid::RowChanged);
  // Posts reach the model itself; opening and closing reread everything.
  core_.OnActiveChanged = [this] { Refresh(); };
  RebuildColumns();
}

void TzrDBGrid::SetEditable(bool value) {
  if (model_)
    model_->SetEditable(value);
}

void TzrDBGrid::SetMultiSelect(bool value) {
  TzrGridOptions options = core_.Options;
  value ? options.Include(dgMultiSelect) : options.Exclude(dgMultiSelect);
  core_.Options = options;
  setSelectionMode(value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  setSelectionBehavior(value ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void TzrDBGrid::RebuildColumns() { core_.DefaultLayout(); }

void TzrDBGrid::Refresh() {
  if (model_)
    model_->Refresh();
  ApplyColumns();
}

void TzrDBGrid::ApplyColumns() {
  proxy_->Reload();
  TDataSet *dataSet = core_.DataSet();
  QHeaderView *header = horizontalHeader();
  const int count = model_ ? model_->columnCount() : 0;
  if (!dataSet || !dataSet->Active() || count == 0)
    return;
  const int charWidth = fontMetrics().averageCharWidth();
  for (int i = 0; i < count; ++i)
    header->setSectionHidden(i, true);
  int visual = 0;
  for (const QString &text : core_.Columns()) {
    const TzrColumnLine line = TzrColumnLine::Parse(text);
    const TField *field = dataSet->FindField(line.FieldName);
    if (!field || field->Index() >= count)
      continue;
    const int logical = field->Index();
    header->setSectionHidden(logical, false);
    header->moveSection(header->visualIndex(logical), visual++);
    header->resizeSection(logical, line.WidthOr(15) * charWidth + 8);
  }
  ShowSortIndicator();
}

void TzrDBGrid::ShowSortIndicator() {
  settingIndicator_ = true;
  TDataSet *dataSet = core_.DataSet();
  const TField *field =
      dataSet && dataSet->Active() && core_.SortFieldCount() > 0 ? dataSet->FindField(core_.SortField(0)) : nullptr;
  horizontalHeader()->setSortIndicatorShown(field != nullptr);
  // The arrow points up for ascending and down for descending; Qt's header
  // draws AscendingOrder as the down arrow, so the orders are given crosswise.
  if (field)
    horizontalHeader()->setSortIndicator(field->Index(), core_.SortDirection(0) == core_.SortConstants.DescString
                                                             ? Qt::AscendingOrder
                                                             : Qt::DescendingOrder);
  settingIndicator_ = false;
}

void TzrDBGrid::TitleClicked(int logicalIndex) {
  if (focusPolicy() != Qt::NoFocus)
    setFocus();
  TDataSet *dataSet = core_.DataSet();
  if (!dataSet || !dataSet->Active() || logicalIndex < 0 || logicalIndex >= dataSet->Fields().Count())
    return;
  const bool ctrlOnly = QGuiApplication::keyboardModifiers() == Qt::ControlModifier;
  try {
    if (core_.TitleButtonClicked(dataSet->Fields()[logicalIndex]->FieldName(), ctrlOnly) ==
        TzrGrid::taColumnSettings) {
      ShowColumnSettings(*this);
      return;
    }
  } catch (const std::exception &e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
  Refresh();
}

void TzrDBGrid::ShowCornerMenu() {
  if (core_.NeedsColumnsFirst()) {
    core_.DefaultLayout();
    ShowColumnSettings(*this);
    return;
  }
  cornerMenu_->clear();
  for (const TzrCornerItem &item : core_.CornerMenuItems()) {
    QAction *action = cornerMenu_->addAction(item.caption);
    connect(action, &QAction::triggered, this, [this, what = item.action] {
      switch (what) {
      case TzrCornerItem::SelectAll: selectAll(); break;
      case TzrCornerItem::SelectNone: clearSelection(); break;
      case TzrCornerItem::Copy: CopyToClipboard(); break;
      case TzrCornerItem::Paste: PasteFromClipboard(); break;
      case TzrCornerItem::None: break;
      }
    });
  }
  if (!cornerMenu_->isEmpty())
    cornerMenu_->popup(QCursor::pos());
}

void TzrDBGrid::CopyToClipboard() {
  // A new record still being typed is part of what the user sees.
  if (model_ && !model_->PostPending())
    return;
  try {
    TzrExporter exporter;
    exporter.SetGrid(&core_);
    QGuiApplication::clipboard()->setText(exporter.ExportText());
  } catch (const std::exception &e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
}

void TzrDBGrid::PasteFromClipboard() {
  if (model_ && !model_->PostPending())
    return;
  TzrImporter importer;
  importer.SetGrid(&core_);
  importer.Mapper = [this](const QStringList &sources, const QStringList &targets, QStringList &chosen) {
    TfmFieldMapper mapper(this);
    for (const QString &title : sources)
      mapper.AddSource(title);
    for (const QString &name : targets)
      mapper.AddTarget(name);
    if (mapper.exec() != QDialog::Accepted)
      return false;
    for (int i = 0; i < targets.size(); ++i)
      chosen << mapper.ChosenSource(i);
    return true;
  };
  try {
    importer.ImportText(QGuiApplication::clipboard()->text());
  } catch (const std::exception &e) {
    Refresh();
    ShowErrorBox(QString::fromUtf8(e.what()));
    return;
  }
  Refresh();
}

void TzrDBGrid::SetLeftColumn(int n) {
  QHeaderView *header = horizontalHeader();
  int shown = 0;
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    if (header->isSectionHidden(logical) || ++shown < n)
      continue;
    horizontalScrollBar()->setValue(header->sectionPosition(logical));
    return;
  }
}

void TzrDBGrid::RowChanged(const QModelIndex &current, const QModelIndex &previous) {
  // Leaving the row of a new record posts it; refused, the cursor goes back
  // to it (once the view has finished moving).
  if (!model_ || !model_->InsertPending() || !previous.isValid() || previous.row() != model_->NewRow() ||
      current.row() == previous.row())
    return;
  if (!model_->PostPending())
    QTimer::singleShot(0, this, [this, back = QPersistentModelIndex(previous)] {
      if (back.isValid())
        setCurrentIndex(back);
    });
}

void TzrDBGrid::showEvent(QShowEvent *event) {
  if (!layoutRestored_ && core_.IniAttributes.Enabled) {
    layoutRestored_ = true;
    try {
      core_.RestoreLayout();
    } catch (const std::exception &e) {
      ShowErrorBox(QString::fromUtf8(e.what()));
    }
  }
  QTableView::showEvent(event);
}

void TzrDBGrid::keyPressEvent(QKeyEvent *event) {
  const bool onNewRow = model_ && currentIndex().isValid() && currentIndex().row() == model_->NewRow();
  // Escape, or Ctrl+Delete, on a new record drops it.
  if (onNewRow && model_->InsertPending() &&
      (event->key() == Qt::Key_Escape ||
       (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier))) {
    model_->CancelPending();
    return;
  }
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier && currentIndex().isValid() &&
      !onNewRow && OnDeleteRow) {
    const int row = currentIndex().row();
    if (AskConfirmation("Delete record?", MB_OKCANCEL) == IDOK)
      OnDeleteRow(row);
    return;
  }
  QTableView::keyPressEvent(event);
}
