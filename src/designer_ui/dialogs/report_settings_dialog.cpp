// The report settings dialog's widgets.
#include "designer_ui/dialogs/report_settings_dialog.h"

#include "designer/inspector/editor_dialogs.h"
#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "platform/forms/ui_services.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/qt_surface.h"
#include "report/dialogs/inherit_error_form.h"
#include "report/document/custom_designer.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qlx::designer_ui {

namespace {

// Shared by BoxedPicture and the label on the description tab, so that the drawn pixmap and the
// label have the same size.
constexpr QSize kPictureBox(85, 69);

// The picture centred in the box, stretched to it when it is wider or taller.
QPixmap BoxedPicture(TPicture &picture) {
  // The transparent fill is also the whole result for a missing or empty graphic, which leaves the
  // box blank.
  QImage image(kPictureBox, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  if (TGraphic *graphic = picture.Graphic(); graphic && !graphic->Empty()) {
    QPainter painter(&image);
    TCanvas canvas(std::make_unique<TQtSurface>(&painter, TQtSurface::CapsOf(image, false)));
    const int w = picture.Width(), h = picture.Height();
    // One side being too large is enough, and the box is then filled without keeping the
    // proportions: a 200x50 picture is drawn at 85x69.
    const bool stretch = w > kPictureBox.width() || h > kPictureBox.height();
    // A picture that fits keeps its size. For 40x30 the integer divisions give the rectangle 22,
    // 19, 62, 49, which is still 40 wide and 30 high.
    const TRect rect = stretch ? TRect(0, 0, kPictureBox.width(), kPictureBox.height())
                               : TRect((kPictureBox.width() - w) / 2, (kPictureBox.height() - h) / 2,
                                       (kPictureBox.width() + w) / 2, (kPictureBox.height() + h) / 2);
    graphic->Draw(canvas, rect);
  }
  // The painter lives in the inner block, so painting on the image has ended before it is
  // converted.
  return QPixmap::fromImage(image);
}

} // namespace

// The dialog keeps a reference to the model, which must therefore outlive it. The tabs fill their
// controls from the model as they are created, and OK closes the dialog only when Confirm has
// written the controls back and found no input error.
TReportSettingsDialog::TReportSettingsDialog(TqlxReportSettingsModel &model, QWidget *parent)
    : QDialog(parent), model_(model) {
  setObjectName("TqlxReportEditorForm");
  setWindowTitle(UIText("4700"));
  auto *tabs = Named(new QTabWidget(this), "PageControl");
  // The order of the tabs matters: the default button handling below knows the inheritance tab by
  // its index 1.
  tabs->addTab(CreateGeneralTab(), UIText("4701"));
  tabs->addTab(CreateInheritanceTab(), UIText("4728"));
  tabs->addTab(CreateDescriptionTab(), UIText("4709"));
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(tabs, 1);
  layout->addLayout(OkCancelRow(*this, "OkB", [this] {
    if (Confirm())
      accept();
  }));
  // Enter in the template path edit must not close the dialog.
  auto *ok = findChild<QPushButton *>("OkB");
  // On tab 1 OK stops being the default button, and on the other tabs it becomes so again. The
  // button is looked up by its object name, so OkCancelRow has to run first and the name passed
  // there must match.
  connect(tabs, &QTabWidget::currentChanged, this, [ok](int index) { ok->setDefault(index != 1); });
  resize(414, 371);
}

QWidget *TReportSettingsDialog::CreateGeneralTab() {
  auto *tab = new QWidget;
  auto *layout = new QVBoxLayout(tab);
  auto *printer = Named(new QGroupBox(UIText("4702"), tab), "PrinterGB");
  auto *printerLayout = new QGridLayout(printer);
  printers_ = Named(new QListWidget(printer), "PrintersLB");
  const QIcon icon(ImageListPixmap(qlxResources().PreviewButtonsList(), 2));
  // The rows follow the order of Printers(), which lets PrinterIndex serve directly as the row,
  // here and again in Confirm.
  for (const auto &entry : model_.Printers())
    new QListWidgetItem(icon, entry.Caption, printers_);
  printers_->setCurrentRow(model_.PrinterIndex);
  // The number of copies is edited as plain text and reaches the model unconverted in Confirm.
  copies_ = Named(new QLineEdit(model_.Copies, printer), "CopiesE");
  copies_->setFixedWidth(50);
  collate_ = Named(new QCheckBox(UIText("4706"), printer), "CollateCB");
  collate_->setChecked(model_.Collate);
  printerLayout->addWidget(printers_, 0, 0, 1, 3);
  printerLayout->addWidget(new QLabel(UIText("4703"), printer), 1, 0);
  printerLayout->addWidget(copies_, 1, 1);
  printerLayout->addWidget(collate_, 1, 2);
  layout->addWidget(printer, 1);

  auto *general = Named(new QGroupBox(UIText("4704"), tab), "GeneralGB");
  auto *generalLayout = new QGridLayout(general);
  doublePass_ = Named(new QCheckBox(UIText("4707"), general), "DoublePassCB");
  doublePass_->setChecked(model_.DoublePass);
  printIfEmpty_ = Named(new QCheckBox(UIText("4708"), general), "PrintIfEmptyCB");
  printIfEmpty_->setChecked(model_.PrintIfEmpty);
  password_ = Named(new QLineEdit(model_.Password, general), "PasswordE");
  password_->setEchoMode(QLineEdit::Password);
  generalLayout->addWidget(doublePass_, 0, 0);
  generalLayout->addWidget(printIfEmpty_, 1, 0);
  generalLayout->addWidget(new QLabel(UIText("4705"), general), 0, 1);
  generalLayout->addWidget(password_, 1, 1);
  layout->addWidget(general);
  return tab;
}

// Builds the choice between leaving the inheritance alone, detaching and inheriting, with the list
// of templates and the folder they come from. The template list can be refilled while the dialog
// is open, whereas the state label keeps the text it gets here.
QWidget *TReportSettingsDialog::CreateInheritanceTab() {
  auto *tab = new QWidget;
  auto *layout = new QVBoxLayout(tab);
  auto *group = Named(new QGroupBox(UIText("4723"), tab), "InheritGB");
  auto *groupLayout = new QVBoxLayout(group);
  auto *state = Named(new QLabel(model_.InheritanceState(), group), "InheritStateL");
  state->setWordWrap(true);
  groupLayout->addWidget(state);
  groupLayout->addWidget(new QLabel(UIText("4724"), group));
  dontChange_ = Named(new QRadioButton(UIText("4725"), group), "DontChangeRB");
  detach_ = Named(new QRadioButton(UIText("4726"), group), "DetachRB");
  inherit_ = Named(new QRadioButton(UIText("4727"), group), "InheritRB");
  // With this preset, an OK without a visit to this tab leaves the inheritance as it is.
  dontChange_->setChecked(true);
  detach_->setEnabled(model_.CanDetach());
  for (QRadioButton *radio : {dontChange_, detach_, inherit_})
    groupLayout->addWidget(radio);
  templates_ = Named(new QListWidget(group), "TemplatesLV");
  templates_->setViewMode(QListView::IconMode);
  templates_->setIconSize(QSize(32, 32));
  templates_->setResizeMode(QListView::Adjust);
  groupLayout->addWidget(templates_, 1);
  auto *pathRow = new QHBoxLayout;
  // ShowReportSettings reads the model's templates from this same folder, so the path and the list
  // agree when the dialog opens.
  path_ = Named(new QLineEdit(DesignerTemplateFolder(), group), "PathE");
  auto *browse = Named(new QToolButton(group), "BrowseB");
  browse->setText("...");
  pathRow->addWidget(new QLabel("Templates path :", group));
  pathRow->addWidget(path_, 1);
  pathRow->addWidget(browse);
  groupLayout->addLayout(pathRow);
  layout->addWidget(group);
  FillTemplateList();

  // Shared by the Enter key and the browse button. Both connections hold their own copy, because
  // this local is gone once the tab has been built.
  const auto useFolder = [this](const QString &folder) {
    // A folder that does not exist is ignored.
    if (folder.isEmpty() || !QDir(folder).exists())
      return;
    path_->setText(folder);
    // The folder is set at once and not on OK, so cancelling the dialog does not bring back the
    // former one.
    SetDesignerTemplateFolder(folder);
    // The model has to take the new files before FillTemplateList runs, which reads its captions
    // from the model.
    model_.SetTemplates(TemplateFilesIn(folder));
    FillTemplateList();
  };
  // A typed path takes effect on Enter; Confirm does not read this edit.
  connect(path_, &QLineEdit::returnPressed, this, [this, useFolder] { useFolder(path_->text()); });
  connect(browse, &QToolButton::clicked, this, [this, useFolder] {
    // A cancelled folder dialog returns an empty string, which useFolder ignores.
    useFolder(QFileDialog::getExistingDirectory(this, "Select folder", path_->text()));
  });
  return tab;
}

// Rebuilds the list from the model's captions. Clearing it also drops the selection, so a template
// chosen from the former folder does not carry over to the new one.
void TReportSettingsDialog::FillTemplateList() {
  templates_->clear();
  const QIcon icon(ImageListPixmap(qlxResources().WizardButtonsList(), 5));
  const QStringList captions = model_.TemplateCaptions();
  // Each item carries its index among the model's templates, and Confirm reads that instead of the
  // item's position in the icon view.
  for (int i = 0; i < captions.size(); ++i)
    (new QListWidgetItem(icon, captions[i], templates_))->setData(Qt::UserRole, i);
}

QWidget *TReportSettingsDialog::CreateDescriptionTab() {
  auto *tab = new QWidget;
  auto *layout = new QVBoxLayout(tab);
  auto *description = Named(new QGroupBox(UIText("4720"), tab), "DescriptionGB");
  auto *descriptionLayout = new QGridLayout(description);
  name_ = Named(new QLineEdit(model_.Name, description), "NameE");
  description_ = Named(new QPlainTextEdit(model_.Description, description), "DescriptionE");
  description_->setFixedHeight(60);
  picture_ = Named(new QLabel(description), "ImagePB");
  picture_->setFixedSize(kPictureBox);
  picture_->setFrameShape(QFrame::Box);
  // Needs picture_ to exist already, as it sets the pixmap on that label.
  ShowPicture();
  auto *pictureButton = Named(new QPushButton(UIText("4722"), description), "PictureB");
  // Without a registered picture dialog the button would have nothing to open.
  pictureButton->setEnabled(HasObjectDialog(odPicture));
  author_ = Named(new QLineEdit(model_.Author, description), "AuthorE");
  descriptionLayout->addWidget(new QLabel(UIText("4710"), description), 0, 0);
  descriptionLayout->addWidget(name_, 0, 1, 1, 2);
  descriptionLayout->addWidget(new QLabel(UIText("4711"), description), 1, 0, Qt::AlignTop);
  descriptionLayout->addWidget(description_, 1, 1, 1, 2);
  descriptionLayout->addWidget(new QLabel(UIText("4712"), description), 2, 0, Qt::AlignTop);
  descriptionLayout->addWidget(picture_, 2, 1);
  descriptionLayout->addWidget(pictureButton, 2, 2, Qt::AlignBottom | Qt::AlignLeft);
  descriptionLayout->addWidget(new QLabel(UIText("4713"), description), 3, 0);
  descriptionLayout->addWidget(author_, 3, 1, 1, 2);
  layout->addWidget(description);
  connect(pictureButton, &QPushButton::clicked, this, [this] {
    RunGuarded(*this, [&] {
      // The editor works on a copy, so cancelling it leaves the model's picture alone. After its
      // OK the picture goes into the model straight away, without waiting for Confirm.
      TPicture copy;
      copy.Assign(&model_.Picture());
      if (EditorDialogs() && EditorDialogs()->EditPicture(copy)) {
        model_.Picture().Assign(&copy);
        ShowPicture();
      }
    });
  });

  auto *version = Named(new QGroupBox(UIText("4721"), tab), "VersionGB");
  auto *versionLayout = new QGridLayout(version);
  const char *keys[4] = {"4714", "4715", "4716", "4717"};
  const char *names[4] = {"MajorE", "MinorE", "ReleaseE", "BuildE"};
  // The three arrays run in parallel, and Confirm reads version_[0] to version_[3] back in this
  // same order: major, minor, release, build.
  const QString values[4] = {model_.VersionMajor, model_.VersionMinor, model_.VersionRelease, model_.VersionBuild};
  for (int i = 0; i < 4; ++i) {
    version_[i] = Named(new QLineEdit(values[i], version), names[i]);
    version_[i]->setFixedWidth(40);
    versionLayout->addWidget(new QLabel(UIText(keys[i]), version), 0, i);
    versionLayout->addWidget(version_[i], 1, i);
  }
  // Created and modified are plain labels, and Confirm does not write them back.
  versionLayout->addWidget(new QLabel(UIText("4718") + " " + model_.Created, version), 2, 0, 1, 4);
  versionLayout->addWidget(new QLabel(UIText("4719") + " " + model_.Modified, version), 3, 0, 1, 4);
  layout->addWidget(version);
  return tab;
}

void TReportSettingsDialog::ShowPicture() { picture_->setPixmap(BoxedPicture(model_.Picture())); }

// Copies the controls into the model and then lets the model judge them. On an error the dialog
// stays open while the model already holds the rejected input; this does no harm to the report,
// since Apply runs after an accepted dialog, and the next OK overwrites these fields again.
bool TReportSettingsDialog::Confirm() {
  // currentRow() is -1 when no printer is current, and that value is passed on as it is.
  model_.PrinterIndex = printers_->currentRow();
  model_.Copies = copies_->text();
  model_.Collate = collate_->isChecked();
  model_.DoublePass = doublePass_->isChecked();
  model_.PrintIfEmpty = printIfEmpty_->isChecked();
  model_.Password = password_->text();
  // Anything other than a checked inherit or detach button counts as no change.
  model_.Inheritance = inherit_->isChecked()  ? TqlxReportSettingsModel::inInherit
                       : detach_->isChecked() ? TqlxReportSettingsModel::inDetach
                                              : TqlxReportSettingsModel::inDontChange;
  QListWidgetItem *chosen = templates_->currentItem();
  // A list can have a current item that is not selected, so both are checked. With the third
  // template selected the index is 2, with none selected it is -1. It is stored whichever radio
  // button is checked.
  model_.TemplateIndex = chosen && chosen->isSelected() ? chosen->data(Qt::UserRole).toInt() : -1;
  model_.Name = name_->text();
  model_.Author = author_->text();
  model_.Description = description_->toPlainText();
  model_.VersionMajor = version_[0]->text();
  model_.VersionMinor = version_[1]->text();
  model_.VersionRelease = version_[2]->text();
  model_.VersionBuild = version_[3]->text();
  // InputError takes no arguments and sees just the model, so it has to come after the assignments
  // above.
  const QString error = model_.InputError();
  if (!error.isEmpty()) {
    UIServices().MessageBox(error, windowTitle(), MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

// The model is created before the dialog and so outlives it. The report's settings are applied
// once the dialog has been accepted; a cancelled dialog returns before the question handler is
// installed.
bool ShowReportSettings(TqlxReport &report, TqlxCustomDesigner *designer, QWidget *parent) {
  TqlxReportSettingsModel model(report, TemplateFilesIn(DesignerTemplateFolder()));
  TReportSettingsDialog dialog(model, parent);
  KeepDialogPlace(dialog, &report);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  // Names the base template shares with the report: the user chooses.
  report.SetOnInheritQuestion([] { return TqlxInheritErrorForm::Ask(); });
  // Takes the question handler off the report on leaving the function, also when Apply throws, so
  // that later inheritance does not run into this dialog's question.
  struct TForget {
    TqlxReport &report;
    ~TForget() { report.SetOnInheritQuestion({}); }
  } forget{report};
  // Must run while the handler is installed, as this is where the chosen inheritance takes effect.
  model.Apply(designer);
  return true;
}

} // namespace qlx::designer_ui
