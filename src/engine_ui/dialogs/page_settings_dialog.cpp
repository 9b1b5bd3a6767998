// The page settings dialog's widgets over its model.
#include "engine_ui/dialogs/page_settings_dialog.h"

#include "engine/dialogs/page_settings_model.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "engine_ui/dialogs/dialog_pictures.h"
#include "platform/forms/ui_services.h"
#include "report/objects/printers.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// Builds a modal form whose widgets edit a model held by reference. Typed text and radio choices
// are written to the model as they change, while choosing a paper or an orientation goes through
// the model and comes back to the size fields by ShowSize. A flag shared by ShowSize and the size
// fields' handlers stops that refill from being taken for typing. OK ends in Confirm, which asks
// the model for an input error before applying. ShowPageSettings creates the model before the
// dialog, so the reference stays valid for the dialog's whole life.
TqlxPageSettingsForm::TqlxPageSettingsForm(TqlxPageSettingsModel &model, QWidget *parent)
    : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("TqlxPageSettingsForm"));
  setWindowTitle(UIText("400"));
  auto *layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(CreateSizeGroup());
  layout->addWidget(CreateOrientationGroup());
  layout->addWidget(CreateMarginsGroup());
  layout->addWidget(CreateOtherGroup());
  layout->addLayout(OkCancelRow(*this, "OKB", [this] { Confirm(); }));
  AddHelpKey(*this, objectName());
}

// The validator refuses letters and signs while typing, but it lets through an empty field or a
// text such as "1.2,3"; those are left to the model's InputError in Confirm. The text is set in
// the constructor, before a caller connects textChanged, so building a field writes nothing to the
// model.
QLineEdit *TqlxPageSettingsForm::NumberEdit(QWidget *parent, const char *name, const QString &text) {
  auto *edit = Named(new QLineEdit(text, parent), name);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), edit));
  edit->setMaximumWidth(64);
  return edit;
}

QLabel *TqlxPageSettingsForm::UnitLabel(QWidget *parent, const char *name) {
  return Named(new QLabel(model_.UnitText(), parent), name);
}

QWidget *TqlxPageSettingsForm::CreateSizeGroup() {
  auto *group = Named(new QGroupBox(UIText("403"), this), "SizeL");
  auto *grid = new QGridLayout(group);
  papers_ = Named(new QComboBox(group), "SizeCB");
  for (const TqlxPaperChoice &paper : model_.Papers())
    papers_->addItem(paper.name, paper.number);
  papers_->setCurrentIndex(model_.PaperIndex());
  width_ = NumberEdit(group, "WidthE", model_.Width);
  height_ = NumberEdit(group, "HeightE", model_.Height);
  grid->addWidget(papers_, 0, 0, 1, 4);
  grid->addWidget(Named(new QLabel(UIText("401"), group), "WidthL"), 1, 0);
  grid->addWidget(width_, 1, 1);
  grid->addWidget(UnitLabel(group, "UnitL1"), 1, 2);
  grid->addWidget(Named(new QLabel(UIText("402"), group), "HeightL"), 2, 0);
  grid->addWidget(height_, 2, 1);
  grid->addWidget(UnitLabel(group, "UnitL2"), 2, 2);
  grid->setColumnStretch(3, 1);
  // QComboBox emits activated for a choice by the user and not for setCurrentIndex, so the index
  // updates in ShowSize and in the typing handler cannot come back here as a new paper choice.
  connect(papers_, &QComboBox::activated, this, [this](int index) {
    RunGuarded(*this, [&] { model_.ChoosePaper(index); });
    ShowSize();
  });
  for (QLineEdit *edit : {width_, height_})
    connect(edit, &QLineEdit::textChanged, this, [this] {
      // Both fields are copied on each change, so a refill halfway through must not get past this
      // test: it would put the old height over the new one in the model.
      if (filling_)
        return;
      model_.Width = width_->text();
      model_.Height = height_->text();
      model_.SizeTyped();
      papers_->setCurrentIndex(model_.PaperIndex());
    });
  return group;
}

QWidget *TqlxPageSettingsForm::CreateOrientationGroup() {
  auto *group = Named(new QGroupBox(UIText("404"), this), "OrientationL");
  auto *grid = new QGridLayout(group);
  auto *portrait = Named(new QRadioButton(UIText("410"), group), "PortraitRB");
  auto *landscape = Named(new QRadioButton(UIText("411"), group), "LandscapeRB");
  (model_.Landscape() ? landscape : portrait)->setChecked(true);
  picture_ = Named(new QLabel(group), "OrientationImg");
  picture_->setPixmap(OrientationPicture(model_.Landscape()));
  picture_->setFixedSize(44, 44);
  picture_->setAlignment(Qt::AlignCenter);
  grid->addWidget(portrait, 0, 0);
  grid->addWidget(landscape, 1, 0);
  grid->addWidget(picture_, 0, 1, 2, 1);
  grid->setColumnStretch(2, 1);
  // The two buttons exclude each other within the group, so this one signal covers both
  // directions: choosing portrait unchecks landscape and arrives with on false. It is connected
  // after the initial setChecked, so opening the dialog does not count as a change of orientation.
  connect(landscape, &QRadioButton::toggled, this, [this](bool on) {
    // The model gets the texts on screen before it changes the orientation, and ShowSize then
    // shows what it made of them.
    model_.Width = width_->text();
    model_.Height = height_->text();
    RunGuarded(*this, [&] { model_.ChooseOrientation(on); });
    picture_->setPixmap(OrientationPicture(on));
    ShowSize();
  });
  return group;
}

QWidget *TqlxPageSettingsForm::CreateMarginsGroup() {
  auto *group = Named(new QGroupBox(UIText("409"), this), "MarginsL");
  auto *grid = new QGridLayout(group);
  // Each row ties a caption, the widget names and a model field to a grid place. A column of 0
  // puts caption, edit and unit in columns 0, 1 and 2; a column of 4 puts them in 4, 5 and 6,
  // leaving column 3 as the gap.
  const struct {
    const char *label, *labelName, *edit, *unit;
    QString TqlxPageSettingsModel::*field;
    int row, column;
  } margins[] = {{"405", "LeftL", "MarginLeftE", "UnitL3", &TqlxPageSettingsModel::LeftMargin, 0, 0},
                 {"406", "TopL", "MarginTopE", "UnitL4", &TqlxPageSettingsModel::TopMargin, 1, 0},
                 {"407", "RightL", "MarginRightE", "UnitL5", &TqlxPageSettingsModel::RightMargin, 0, 4},
                 {"408", "BottomL", "MarginBottomE", "UnitL6", &TqlxPageSettingsModel::BottomMargin, 1, 4}};
  for (const auto &margin : margins) {
    QLineEdit *edit = NumberEdit(group, margin.edit, model_.*margin.field);
    grid->addWidget(Named(new QLabel(UIText(margin.label), group), margin.labelName), margin.row, margin.column);
    grid->addWidget(edit, margin.row, margin.column + 1);
    grid->addWidget(UnitLabel(group, margin.unit), margin.row, margin.column + 2);
    // The handler outlives this table, which is gone when the method returns, so it captures a
    // copy of the member pointer and not the row.
    const auto field = margin.field;
    connect(edit, &QLineEdit::textChanged, this, [this, field](const QString &text) { model_.*field = text; });
  }
  grid->setColumnMinimumWidth(3, 16);
  grid->setColumnStretch(7, 1);
  return group;
}

QWidget *TqlxPageSettingsForm::CreateOtherGroup() {
  auto *group = Named(new QGroupBox(UIText("412"), this), "OtherL");
  auto *layout = new QVBoxLayout(group);
  auto *current = Named(new QRadioButton(UIText("413"), group), "ApplyToCurRB");
  auto *all = Named(new QRadioButton(UIText("414"), group), "ApplyToAllRB");
  (model_.ApplyToAll ? all : current)->setChecked(true);
  layout->addWidget(current);
  layout->addWidget(all);
  connect(all, &QRadioButton::toggled, this, [this](bool on) { model_.ApplyToAll = on; });
  return group;
}

void TqlxPageSettingsForm::ShowSize() {
  // Setting the first text already emits textChanged while the height field still holds its old
  // text, so the flag has to cover both writes.
  filling_ = true;
  width_->setText(model_.Width);
  height_->setText(model_.Height);
  papers_->setCurrentIndex(model_.PaperIndex());
  filling_ = false;
}

// An input error keeps the dialog open with the typed texts in place. Apply runs before accept, so
// the page is already changed when exec returns.
void TqlxPageSettingsForm::Confirm() {
  model_.Width = width_->text();
  model_.Height = height_->text();
  const QString error = model_.InputError();
  if (!error.isEmpty()) {
    UIServices().MessageBox(error, windowTitle(), MB_OK | MB_ICONERROR);
    return;
  }
  model_.Apply();
  accept();
}

// With no current printer it returns false without showing anything, which a caller cannot tell
// from a cancelled dialog. In both cases applyToAll keeps the value it came with.
bool ShowPageSettings(TqlxReportPage &page, const TqlxReport &report, bool &applyToAll) {
  TqlxCustomPrinter *printer = SharedPrinters().Current();
  if (!printer)
    return false;
  TqlxPageSettingsModel model(page, *printer, TqlxPageSettingsModel::StoredUnits(report));
  TqlxPageSettingsForm dialog(model, QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted)
    return false;
  applyToAll = model.ApplyToAll;
  return true;
}
