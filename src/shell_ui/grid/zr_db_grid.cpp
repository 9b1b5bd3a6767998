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
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

// Titles and read-only marks from the grid's column lines; logical section =
// field index. Grouped, the group field's value shows on a group's first
// record only.
class TzrColumnProxy : public QIdentityProxyModel {
public:
  TzrColumnProxy(TzrGrid &core, QObject *parent) : QIdentityProxyModel(parent), core_(core) {}

  // Only the display text is blanked. The edit role still gives the field's value, so an editor
  // opened on a blanked cell starts from the real one.
  QVariant data(const QModelIndex &index, int role) const override {
    if (role == Qt::DisplayRole && RepeatsGroupValue(index))
      return QString();
    return QIdentityProxyModel::data(index, role);
  }
  // A field without a column line keeps the title the source model gives it.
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
  // The lines are parsed once here and not on every paint, so this has to run whenever the core's
  // columns change. The column count is checked because an empty model would announce sections 0
  // to -1.
  void Reload() {
    lines_.clear();
    for (const QString &text : core_.ShownColumns())
      lines_.push_back(TzrColumnLine::Parse(text));
    if (sourceModel() && sourceModel()->columnCount() > 0)
      emit headerDataChanged(Qt::Horizontal, 0, sourceModel()->columnCount() - 1);
  }

private:
  // Row 0 has no record above it, and the new row lies at RecordCount, past the records, so both
  // show their own value. The null and Active tests come first because the later ones read the
  // data set.
  bool RepeatsGroupValue(const QModelIndex &index) const {
    TDataSet *dataSet = core_.DataSet();
    if (core_.GroupField().isEmpty() || !dataSet || !dataSet->Active() || index.row() <= 0 ||
        index.row() >= dataSet->RecordCount() || index.column() >= dataSet->Fields().Count() ||
        dataSet->Fields()[index.column()]->FieldName().compare(core_.GroupField(), Qt::CaseInsensitive) != 0)
      return false;
    return !core_.IsGroupStart(index.row());
  }
  // The pointer goes into lines_ and is good only until the next Reload. Null means a closed data
  // set, a section outside the fields or a field with no line.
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

// Connects the header, the corner button and core_ to this widget. There is no source model yet,
// so ApplyOptions sets only the view here and runs again once SetDataSource has made one.
TzrDBGrid::TzrDBGrid(QWidget *parent) : QTableView(parent) {
  proxy_ = new TzrColumnProxy(core_, this);
  cornerMenu_ = new QMenu(this);
  verticalHeader()->setDefaultSectionSize(18);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setSortIndicatorShown(false);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TzrDBGrid::TitleClicked);
  // The header turns its indicator on clicks; it shows the grid's sort instead.
  connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] {
    // A change made by ShowSortIndicator itself is let through; otherwise the two would call each
    // other.
    if (!settingIndicator_)
      ShowSortIndicator();
  });
  setCornerButtonEnabled(true);
  if (auto *corner = findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly)) {
    // Takes away the table view's own reaction to the corner, selecting everything, so that a
    // click only opens the menu.
    corner->disconnect();
    connect(corner, &QAbstractButton::clicked, this, &TzrDBGrid::ShowCornerMenu);
  }
  // A double click on a title border fits the column only with dgDblClickColSizing.
  disconnect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
  connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, [this](int logical) {
    if (core_.Options.Contains(dgDblClickColSizing))
      resizeColumnToContents(logical);
  });
  core_.OnColumnsChanged = [this] { ApplyColumns(); };
  ApplyOptions();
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
  // Both callbacks capture this widget, while core_ is a member and lives on past this
  // destructor's body.
  core_.OnColumnsChanged = nullptr;
  core_.OnActiveChanged = nullptr;
}

// core_ gets the source first, because the proxy reads the data set through it. The new model
// keeps a reference to the source, which therefore has to outlive it; a null source leaves the
// proxy without a model.
void TzrDBGrid::SetDataSource(TDataSource *source) {
  source_ = source;
  core_.SetDataSource(source);
  delete model_;
  model_ = source ? new TQXDataSourceModel(*source, this) : nullptr;
  if (model_)
    model_->OnRecordPosted = [this](int row) { FollowPostedRecord(row); };
  proxy_->setSourceModel(model_);
  setModel(proxy_);
  // The same proxy is set each time, so the view may keep its selection model. Without the
  // disconnect one row change would then call RowChanged twice.
  disconnect(rowLeft_);
  rowLeft_ = connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TzrDBGrid::RowChanged);
  // Posts reach the model itself; opening and closing reread everything.
  core_.OnActiveChanged = [this] { Refresh(); };
  // Run again for the new model, which starts out not editable.
  ApplyOptions();
  RebuildColumns();
}

void TzrDBGrid::SetEditable(bool value) {
  editable_ = value;
  ApplyOptions();
}

void TzrDBGrid::SetOptions(TzrGridOptions value) {
  core_.Options = value;
  ApplyOptions();
}

// Grouping changes only what is painted, so a repaint is enough.
void TzrDBGrid::SetAutoGrouping(bool value) {
  core_.SetAutoGrouping(value);
  viewport()->update();
}

// Carries the core's options over to the view, the header and the model. It sets everything anew
// from the current options, so it can be called after any change to them.
void TzrDBGrid::ApplyOptions() {
  const TzrGridOptions options = core_.Options;
  // Editing needs both the widget's own switch and the option; the model and the edit triggers are
  // given the same answer.
  const bool editing = editable_ && options.Contains(dgEditing);
  if (model_)
    model_->SetEditable(editing);
  setEditTriggers(editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed
                          : QAbstractItemView::NoEditTriggers);
  horizontalHeader()->setVisible(options.Contains(dgTitles));
  verticalHeader()->setVisible(options.Contains(dgIndicator));
  // Proportional sizing wins over dgColumnResize when both are set; with neither, the widths are
  // fixed.
  horizontalHeader()->setSectionResizeMode(options.Contains(dgProportionalColResize) ? QHeaderView::Stretch
                                           : options.Contains(dgColumnResize)        ? QHeaderView::Interactive
                                                                                     : QHeaderView::Fixed);
  // Qt draws the lines in both directions or none. With dgColLines alone its grid is off and
  // DrawRules draws the vertical lines.
  setShowGrid(options.Contains(dgColLines) && options.Contains(dgRowLines));
  setTabKeyNavigation(options.Contains(dgTabs));
  const bool multi = options.Contains(dgMultiSelect);
  setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  // Multi-select works on whole rows even without dgRowSelect.
  setSelectionBehavior(multi || options.Contains(dgRowSelect) ? QAbstractItemView::SelectRows
                                                              : QAbstractItemView::SelectItems);
  setWordWrap(options.Contains(dgWordWrap));
  Qt::Alignment titleAlignment = Qt::AlignCenter;
  if (options.Contains(dgWordWrap))
    titleAlignment |= Qt::Alignment(int(Qt::TextWordWrap));
  horizontalHeader()->setDefaultAlignment(titleAlignment);
  LimitColumnWidths();
  viewport()->update();
}

void TzrDBGrid::LimitColumnWidths() {
  // Without dgNoLimitColSize no column is sized wider than the grid shows.
  QHeaderView *header = horizontalHeader();
  constexpr int unlimited = 1048575;
  // The minimum section size is the floor, so a very narrow viewport cannot put the maximum below
  // the minimum.
  header->setMaximumSectionSize(core_.Options.Contains(dgNoLimitColSize)
                                    ? unlimited
                                    : std::max(viewport()->width(), header->minimumSectionSize()));
}

void TzrDBGrid::RebuildColumns() { core_.DefaultLayout(); }

// The model goes first, because ApplyColumns takes its column count from it.
void TzrDBGrid::Refresh() {
  if (model_)
    model_->Refresh();
  ApplyColumns();
}

// Gives the header the core's column order, widths and visibility. With the data set closed only
// the titles are reloaded, and the sections stay as they are.
void TzrDBGrid::ApplyColumns() {
  proxy_->Reload();
  TDataSet *dataSet = core_.DataSet();
  QHeaderView *header = horizontalHeader();
  const int count = model_ ? model_->columnCount() : 0;
  if (!dataSet || !dataSet->Active() || count == 0)
    return;
  const int charWidth = fontMetrics().averageCharWidth();
  // All sections are hidden first, so that a field dropped from the lines disappears; the loop
  // below shows the listed ones again.
  for (int i = 0; i < count; ++i)
    header->setSectionHidden(i, true);
  int visual = 0;
  for (const QString &text : core_.ShownColumns()) {
    const TzrColumnLine line = TzrColumnLine::Parse(text);
    const TField *field = dataSet->FindField(line.FieldName);
    // A line whose field the data set lacks is skipped without using up a position.
    if (!field || field->Index() >= count)
      continue;
    const int logical = field->Index();
    header->setSectionHidden(logical, false);
    // Positions are filled from the left. With fields A, B, C and lines C, A, section C moves from
    // 2 to 0, A then stands at 1, and B is left hidden at the end.
    header->moveSection(header->visualIndex(logical), visual++);
    // Widths are kept in characters: 10 characters at an average of 7 pixels make 10 * 7 + 8 = 78
    // pixels.
    header->resizeSection(logical, line.WidthOr(15) * charWidth + 8);
  }
  ShowSortIndicator();
}

// Only the first sort field gets an arrow; with no sort, or a closed data set, the indicator is
// hidden. The flag tells the header's signal handler that the change comes from here.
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
  // Compared for equality, so Ctrl together with Shift does not count as Ctrl alone.
  const bool ctrlOnly = QGuiApplication::keyboardModifiers() == Qt::ControlModifier;
  try {
    if (core_.TitleButtonClicked(dataSet->Fields()[logicalIndex]->FieldName(), ctrlOnly) ==
        TzrGrid::taColumnSettings) {
      // The dialog hands its columns to the core itself, so the reread below is left out.
      ShowColumnSettings(*this);
      return;
    }
  } catch (const std::exception &e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
  // Reached after an error too, so that the rows and the sort arrow match the order the data set
  // is really in.
  Refresh();
}

void TzrDBGrid::ShowCornerMenu() {
  // In this state a click sets up the default columns and opens their settings in place of the
  // menu.
  if (core_.NeedsColumnsFirst()) {
    core_.DefaultLayout();
    ShowColumnSettings(*this);
    return;
  }
  cornerMenu_->clear();
  for (const TzrCornerItem &item : core_.CornerMenuItems()) {
    QAction *action = cornerMenu_->addAction(item.caption);
    // The action is copied into the connection: popup returns at once, so the item list is gone by
    // the time the user picks an entry.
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

// Closes an open cell editor and keeps its text. The focus may be on a part of the editor, such as
// a combo box's line edit, so the loop climbs to the widget lying directly in the viewport, which
// is the editor.
void TzrDBGrid::CommitEditor() {
  if (state() != EditingState)
    return;
  // The editor took the focus when it opened; its own parts may hold it now.
  QWidget *editor = focusWidget();
  while (editor && editor->parentWidget() != viewport())
    editor = editor->parentWidget();
  if (!editor)
    return;
  // The text is committed before closing, since closing alone would discard it.
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TzrDBGrid::CopyToClipboard() {
  // A new record still being typed is part of what the user sees.
  CommitEditor();
  // False means the record was refused and the error already shown, so the copy is given up.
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
  CommitEditor();
  // Posted first so that the import does not begin while the data set still holds an unposted new
  // record.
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
    // Adds one entry per target, empty ones included, so that positions in chosen match those in
    // targets.
    for (int i = 0; i < targets.size(); ++i)
      chosen << mapper.ChosenSource(i);
    return true;
  };
  try {
    importer.ImportText(QGuiApplication::clipboard()->text());
  } catch (const std::exception &e) {
    // Refreshed before the box opens, so that rows taken in before the error are visible behind
    // it.
    Refresh();
    ShowErrorBox(QString::fromUtf8(e.what()));
    return;
  }
  Refresh();
}

// Scrolls to the n-th shown column, counted from 1 in visual order. With A shown, B hidden and C
// shown, n = 2 passes A, skips B without counting it and stops at C. Past the last shown column
// nothing scrolls.
void TzrDBGrid::SetLeftColumn(int n) {
  QHeaderView *header = horizontalHeader();
  int shown = 0;
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    if (header->isSectionHidden(logical) || ++shown < n)
      continue;
    // The section's pixel position serves as the scroll value because the view scrolls per pixel.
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
  // Set only around the post: PostPending calls OnRecordPosted, and FollowPostedRecord reads this
  // to tell leaving the row from posting in place.
  leavingTo_ = current.row();
  const bool posted = model_->PostPending();
  leavingTo_ = -1;
  // The persistent index follows row changes made before the timer fires and turns invalid if the
  // row is gone.
  if (!posted)
    QTimer::singleShot(0, this, [this, back = QPersistentModelIndex(previous)] {
      if (back.isValid())
        setCurrentIndex(back);
    });
}

// Places the cursor after a post. If the user was leaving the new row, it stays with the record
// they went to; otherwise it goes with the posted record to wherever the sort put it.
void TzrDBGrid::FollowPostedRecord(int row) {
  // Without a current cell the column is -1, so the first one is used.
  const int column = std::max(currentIndex().column(), 0);
  if (leavingTo_ >= 0) {
    // The cursor stays on the record it went to, which a record sorted in
    // before it pushed one row down (moved once the view has finished moving).
    if (row <= leavingTo_ && leavingTo_ + 1 < model()->rowCount())
      QTimer::singleShot(0, this, [this, target = QPersistentModelIndex(model()->index(leavingTo_ + 1, column))] {
        if (target.isValid())
          setCurrentIndex(target);
      });
    return;
  }
  if (row != currentIndex().row())
    setCurrentIndex(model()->index(row, column));
}

// The stored layout is read once, on the first show with IniAttributes enabled. The flag is set
// before the attempt, so a failure is reported once and not on every show.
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
  // Down on a new record posts it: the cursor goes to the next new row, or
  // with the record when a sort index put it among the others.
  if (onNewRow && model_->InsertPending() && event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier) {
    // Remembered now, because posting can move the cursor.
    const int column = currentIndex().column();
    // Down typed in a cell's editor reaches the grid before the editor gave up its text.
    CommitEditor();
    // With 5 records the new row is 5. Posted in place, the record stays at 5 and NewRow becomes
    // 6, so the cursor moves to 6. Sorted to row 2, FollowPostedRecord has already put the cursor
    // there and the test leaves it.
    if (model_->PostPending() && currentIndex().row() == model_->NewRow() - 1)
      setCurrentIndex(model()->index(model_->NewRow(), column));
    return;
  }
  // Escape, or Ctrl+Delete, on a new record drops it.
  if (onNewRow && model_->InsertPending() &&
      (event->key() == Qt::Key_Escape ||
       (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier))) {
    model_->CancelPending();
    return;
  }
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier && currentIndex().isValid() &&
      !onNewRow && OnDeleteRow) {
    // Taken before the question, so that the row deleted is the one that was current when the key
    // was pressed.
    const int row = currentIndex().row();
    if (AskConfirmation("Delete record?", MB_OKCANCEL) == IDOK)
      OnDeleteRow(row);
    // The key counts as handled even when the user declines. Without OnDeleteRow it goes to the
    // base class instead.
    return;
  }
  QTableView::keyPressEvent(event);
}

// The rules come after the base painting, which would otherwise cover them with the cells.
void TzrDBGrid::paintEvent(QPaintEvent *event) {
  QTableView::paintEvent(event);
  DrawRules();
}

void TzrDBGrid::DrawRules() {
  QPainter painter(viewport());
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  // The style returns the colour packed in an int; using it gives these lines the colour of Qt's
  // own grid.
  const QColor gridColor = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
  const int firstRow = std::max(rowAt(0), 0);
  int lastRow = rowAt(viewport()->height() - 1);
  // rowAt gives -1 when the rows end above the viewport's lower edge, so the last model row is
  // used. Without rows it stays -1 and the row loops do nothing.
  if (lastRow < 0)
    lastRow = model() ? model()->rowCount() - 1 : -1;
  const TzrGridOptions options = core_.Options;
  // Lines end with the last column when the columns do not fill the viewport.
  const int right = std::min(viewport()->width(), horizontalHeader()->length() - horizontalOffset());
  const int bottom = lastRow >= 0 ? rowViewportPosition(lastRow) + rowHeight(lastRow) : 0;
  painter.setPen(gridColor);
  if (options.Contains(dgRowLines) && !options.Contains(dgColLines))
    for (int row = firstRow; row <= lastRow; ++row) {
      // The lowest pixel line of the row: at position 36 with height 18 that is 53.
      const int y = rowViewportPosition(row) + rowHeight(row) - 1;
      painter.drawLine(0, y, right - 1, y);
    }
  if (options.Contains(dgColLines) && !options.Contains(dgRowLines))
    for (int column = 0; model() && column < model()->columnCount(); ++column)
      if (!isColumnHidden(column)) {
        const int x = columnViewportPosition(column) + columnWidth(column) - 1;
        painter.drawLine(x, 0, x, bottom - 1);
      }
  // A group begins under a rule in the text colour, two pixels strong.
  if (core_.GroupField().isEmpty())
    return;
  painter.setPen(QPen(palette().color(QPalette::Text), 2));
  // Starts at 1 at the earliest, since the first record's group needs no rule above it.
  for (int row = std::max(firstRow, 1); row <= lastRow; ++row)
    if (core_.IsGroupStart(row)) {
      const int y = rowViewportPosition(row);
      painter.drawLine(0, y, right - 1, y);
    }
}

void TzrDBGrid::resizeEvent(QResizeEvent *event) {
  QTableView::resizeEvent(event);
  // The width limit depends on the viewport, which has its new size only after the base call.
  LimitColumnWidths();
}

bool TzrDBGrid::viewportEvent(QEvent *event) {
  // With dgShowCellHint a cell whose text does not fit shows it whole.
  if (event->type() == QEvent::ToolTip && core_.Options.Contains(dgShowCellHint)) {
    auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.data().toString();
    const QRect rect = visualRect(index);
    // Allows for the space the style leaves on both sides of an item's text: a frame margin of 2
    // gives 2 * (2 + 1) = 6, so a cell 100 pixels wide has 94 for its text.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    if (index.isValid() && fontMetrics().boundingRect(text).width() > rect.width() - margin)
      QToolTip::showText(help->globalPos(), text, viewport(), rect);
    else
      QToolTip::hideText();
    // Handled even when the text fits, so the base class does not go on to show a tool tip of its
    // own.
    return true;
  }
  return QTableView::viewportEvent(event);
}
