// The program's main window.
#include "shell_ui/main_window.h"

#include "designer_ui/designer_form.h"
#include "platform/graphics/font_substitution.h"
#include "shell_ui/about_window.h"
#include "shell_ui/data_source_model.h"
#include "shell_ui/file_name_edit.h"
#include "shell_ui/image_button.h"
#include "shell_ui/skin_pictures.h"
#include "shell_ui/tablice_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

namespace {

// Forwards the user's commands to the controller and shows the controller's state again when it
// reports a change. The constructor makes, places and connects the controls in that order; the
// handlers then pass the edits' file names and the list's current row on to controller_. The
// controller answers through OnChange, which runs ShowState to refill the table list and reread
// the grid. List rows serve as table indices, so the list must keep the controller's order. The
// destructor undoes the links before the controller goes.
const char *const kTemplateFilter = "Quillax Files (*.qx3)|*.qx3";
const char *const kDataFilter = "MyBase XML Table (*.xml)|*.xml|Client DataSet (*.cds)|*.cds";

QLabel *WhiteLabel(const QString &text, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->setStyleSheet("color: white;");
  return label;
}

template <typename T> T *Named(T *widget, const char *name) {
  widget->setObjectName(name);
  return widget;
}

} // namespace

// The controller must exist before CreateControls, which builds the grid's model on its
// GridSource.
TfmQX_Des::TfmQX_Des(const QString &templatePath)
    : TQXSkinnedWindow(MainWindowSkin()), controller_(std::make_unique<TQXDesController>()) {
  setObjectName("fmQX_Des");
  setFont(QFont(QtFontFamily("MS Sans Serif"), 8));
  CreateControls();
  PlaceControls();
  ConnectControls();
  ShowState();
  // Comes last, when edQX3Change is connected and can pass the path to the controller.
  edQX3_->SetFileName(templatePath);
}

TfmQX_Des::~TfmQX_Des() {
  // The grid reads the controller's data source: it goes first.
  controller_->OnChange = nullptr;
  // The list is a child that Qt deletes after this class's members; a row change it reported then
  // would call SelectCDS on a controller already gone.
  lvCDS_->disconnect(this);
  // Deleting a child here also takes it off the window's list of children, so Qt does not delete
  // it again. The view goes before the model it reads.
  delete DBGrid1_;
  delete gridModel_;
}

void TfmQX_Des::CreateControls() {
  edQX3_ = Named(new TQXFileNameEdit("Insert Quillax template...", "Quillax template", kTemplateFilter, false, this),
                 "edQX3");
  edCDS_ = Named(new TQXFileNameEdit("Insert data source...", "Data source", kDataFilter, true, this), "edCDS");
  jiInsertCDS_ = Named(new TQXImageButton(TQXGlyph::InsertTable, 36, "Dodaj Client DataSet!", this), "jiInsertCDS");
  jiDeleteCDS_ = Named(new TQXImageButton(TQXGlyph::DeleteTable, 36, "Briši Client DataSet!", this), "jiDeleteCDS");
  jiDeleteAllCDS_ =
      Named(new TQXImageButton(TQXGlyph::DeleteAllTables, 36, "Briši sve...", this), "jiDeleteAllCDS");
  jiSaveCDS_ = Named(new TQXImageButton(TQXGlyph::SaveTable, 36, "Snimi Client DataSet", this), "jiSaveCDS");
  jiReportDesign_ = Named(new TQXImageButton(TQXGlyph::DesignNow, 56, "Design now...", this), "jiReportDesign");
  jiCloseForm_ = Named(new TQXImageButton(TQXGlyph::Close, 34, "Exit", this), "jiCloseForm");
  Label1_ = Named(WhiteLabel("QX3", this), "Label1");
  Label2_ = Named(WhiteLabel("CDS", this), "Label2");
  cb_DotMatrix_ = Named(new QCheckBox("Dot matrix", this), "cb_DotMatrix");
  cb_DotMatrix_->setStyleSheet("QCheckBox { color: white; }");

  lvCDS_ = Named(new QListWidget(this), "lvCDS");
  QFont listFont(QtFontFamily("Trebuchet MS"), 9);
  listFont.setItalic(true);
  lvCDS_->setFont(listFont);
  lvCDS_->setStyleSheet("QListWidget { color: white; background: rgba(10, 28, 49, 150);"
                        " border: 1px solid rgba(255, 255, 255, 90); }"
                        "QListWidget::item:selected { background: #1E8C96; color: white; }");
  DBGrid1_ = Named(new QTableView(this), "DBGrid1");
  gridModel_ = new TQXDataSourceModel(controller_->GridSource(), this);
  DBGrid1_->setModel(gridModel_);
  DBGrid1_->verticalHeader()->setDefaultSectionSize(18);
  DBGrid1_->horizontalHeader()->setStretchLastSection(true);
  // Column widths follow the first rows only, so a long table sizes quickly.
  DBGrid1_->horizontalHeader()->setResizeContentsPrecision(50);
  DBGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvCDS_->hide();
  DBGrid1_->hide();

  PopupMenu1_ = new QMenu(this);
  PopupMenu1_->setObjectName("PopupMenu1");
  PopupMenu1_->addAction("About QX Designer", this, [this] { AboutQXDesigner1Click(); })->setObjectName("AboutQXDesigner1");
  PopupMenu1_->addSeparator();
  PopupMenu1_->addAction("Exit program", this, [this] { close(); })->setObjectName("Exitprogram1");

  // Belongs to this window but stands in none of its menus; qlxDesigner1Show adds it to a
  // designer's menu bar.
  aiTablice_ = new QAction("Tablice", this);
  aiTablice_->setObjectName("aiTablice");
}

void TfmQX_Des::PlaceControls() {
  jiCloseForm_->move(575, 15);
  Label1_->setGeometry(30, 88, 40, 24);
  edQX3_->setGeometry(76, 88, 462, 24);
  Label2_->setGeometry(30, 122, 40, 24);
  edCDS_->setGeometry(76, 122, 462, 24);
  jiReportDesign_->move(552, 89);
  jiInsertCDS_->move(76, 154);
  jiDeleteCDS_->move(118, 154);
  jiDeleteAllCDS_->move(160, 154);
  jiSaveCDS_->move(202, 154);
  cb_DotMatrix_->setGeometry(254, 160, 140, 24);
  lvCDS_->setGeometry(26, 208, 150, 168);
  DBGrid1_->setGeometry(186, 208, 413, 168);
}

void TfmQX_Des::ConnectControls() {
  controller_->OnChange = [this] { ShowState(); };
  controller_->OnDesignerShown = [this](TqlxCustomDesigner &designer) { qlxDesigner1Show(designer); };
  controller_->OnEditTables = [this] {
    TfmTablice editor(this, controller_->TableList(), controller_->Title());
    editor.Exec();
  };
  connect(aiTablice_, &QAction::triggered, this, [this] { aiTabliceExecute(); });
  edQX3_->OnChange = [this] { edQX3Change(); };
  connect(jiInsertCDS_, &QAbstractButton::clicked, this, [this] { jiInsertCDSClick(); });
  connect(jiDeleteCDS_, &QAbstractButton::clicked, this, [this] { jiDeleteCDSClick(); });
  connect(jiDeleteAllCDS_, &QAbstractButton::clicked, this, [this] { controller_->DeleteAllCDS(); });
  connect(jiSaveCDS_, &QAbstractButton::clicked, this, [this] { jiSaveCDSClick(); });
  connect(jiReportDesign_, &QAbstractButton::clicked, this, [this] { jiReportDesignClick(); });
  connect(jiCloseForm_, &QAbstractButton::clicked, this, [this] { close(); });
  connect(lvCDS_, &QListWidget::itemClicked, this, [this] { lvCDSClick(); });
  // The entry the list marks is the table the grid shows, also when the entry
  // became current without a click: by the keyboard, by the focus the list
  // gets after an insert, or after the table shown was deleted.
  connect(lvCDS_, &QListWidget::currentRowChanged, this, [this](int row) {
    // An emptied list reports row -1, which names no table.
    if (row >= 0)
      controller_->SelectCDS(row);
  });
}

void TfmQX_Des::ShowState() {
  setWindowTitle(controller_->Title());
  const int row = lvCDS_->currentRow();
  QStringList names;
  for (int i = 0; i < controller_->TableCount(); ++i)
    names << controller_->Tables(i)->Name();
  QStringList shown;
  for (int i = 0; i < lvCDS_->count(); ++i)
    shown << lvCDS_->item(i)->text();
  // The list is rebuilt only when the names or their order differ, so other changes leave the
  // selection alone. The test also ends a recursion: setCurrentRow below may come back here
  // through SelectCDS and OnChange, and by then the names match.
  if (shown != names) {
    lvCDS_->clear();
    for (const QString &name : names)
      (new QListWidgetItem(name, lvCDS_))->setSizeHint(QSize(0, 16));
    // Keeps the same position or the last one: with row 2 current and the last of three tables
    // deleted, min(2, 1) marks row 1. With no tables left it gives -1, no current row.
    lvCDS_->setCurrentRow(std::min(row, lvCDS_->count() - 1));
  }
  lvCDS_->setVisible(controller_->TablesShown());
  DBGrid1_->setVisible(controller_->TablesShown());
  gridModel_->Refresh();
  DBGrid1_->resizeColumnsToContents();
}

void TfmQX_Des::edQX3Change() { controller_->SetTemplatePath(edQX3_->FileName()); }

void TfmQX_Des::jiInsertCDSClick() {
  // Exact equality: Ctrl with Shift does not count, nor does Ctrl while a mouse button is still
  // down. queryKeyboardModifiers asks for the keys held now, not those of the last event.
  const bool ctrlOnly = QGuiApplication::queryKeyboardModifiers() == Qt::ControlModifier &&
                        QGuiApplication::mouseButtons() == Qt::NoButton;
  controller_->InsertCDS(ctrlOnly, edCDS_->FileName(), edCDS_->SelectedFiles());
  edCDS_->ClearSelectedFiles();
  if (controller_->TablesShown())
    lvCDS_->setFocus();
}

void TfmQX_Des::jiDeleteCDSClick() {
  // Without a current entry currentRow is -1, so nothing is sent; jiSaveCDSClick and lvCDSClick do
  // the same.
  if (lvCDS_->currentItem())
    controller_->DeleteCDS(lvCDS_->currentRow());
}

void TfmQX_Des::jiSaveCDSClick() {
  if (lvCDS_->currentItem())
    controller_->SaveCDS(lvCDS_->currentRow());
}

// A click on the entry already current sends no currentRowChanged, so this handler selects its
// table again.
void TfmQX_Des::lvCDSClick() {
  if (lvCDS_->currentItem())
    controller_->SelectCDS(lvCDS_->currentRow());
}

void TfmQX_Des::jiReportDesignClick() {
  // The check box has no handler of its own: its state reaches the controller here, so this must
  // precede DesignNow.
  controller_->SetDotMatrix(cb_DotMatrix_->isChecked());
  // The designer runs modally: the window shows that it takes no clicks meanwhile.
  setEnabled(false);
  controller_->DesignNow();
  setEnabled(true);
}

void TfmQX_Des::AboutQXDesigner1Click() {
  TfmAbout about(this);
  about.Exec();
}

void TfmQX_Des::qlxDesigner1Show(TqlxCustomDesigner &designer) {
  // A designer of another class is left without the action. The menu bar does not own it, so one
  // action can serve each designer window in turn.
  if (auto *form = dynamic_cast<TqlxDesignerForm *>(&designer))
    form->Window()->menuBar()->addAction(aiTablice_);
}

void TfmQX_Des::aiTabliceExecute() { controller_->EditTables(); }

void TfmQX_Des::contextMenuEvent(QContextMenuEvent *event) { PopupMenu1_->popup(event->globalPos()); }

// The Exit button and the popup menu both end in close(), which comes here, so MayExit is asked on
// either way out; ignoring the event keeps the window open.
void TfmQX_Des::closeEvent(QCloseEvent *event) {
  if (controller_->MayExit())
    event->accept();
  else
    event->ignore();
}
