// The designer options dialog's widgets.
#include "designer_ui/dialogs/designer_options_dialog.h"

#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "platform/forms/ui_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qlx::designer_ui {

namespace {

// Dynamic property in which FontCombo leaves the family its box first showed, so that ChosenFamily
// can later tell a real pick from an untouched box.
constexpr char kShownFamily[] = "qlxShownFamily";

// A 161 x 21 sample of a colour with a grey border.
class TColorSample : public QWidget {
public:
  // Keeps a reference to the colour, not a copy: after the button's handler has changed the
  // colour, update() alone repaints the sample with it. The colour must therefore outlive the
  // widget.
  TColorSample(const TColor &color, QWidget *parent) : QWidget(parent), color_(color) { setFixedSize(161, 21); }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(color_));
    painter.setPen(QColor(128, 128, 128));
    // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle it is
    // given. Shrunk to 160 x 20, the border lands on the last visible column and row of the 161 x
    // 21 widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }

private:
  const TColor &color_;
};

QCheckBox *Check(QWidget *parent, QLayout *layout, const char *name, const char *key, bool value) {
  auto *box = Named(new QCheckBox(UIText(key), parent), name);
  box->setChecked(value);
  layout->addWidget(box);
  return box;
}

QComboBox *SizeCombo(QWidget *parent, const char *name, const QString &value) {
  auto *combo = Named(new QComboBox(parent), name);
  // Editable, so that a stored size missing from the list, such as 13, still shows. In a fixed
  // list setCurrentText would find no match and leave another size selected.
  combo->setEditable(true);
  combo->addItems({"8", "9", "10", "11", "12", "14"});
  combo->setCurrentText(value);
  return combo;
}

// A font box showing family, or the installed font standing in for it.
QFontComboBox *FontCombo(QWidget *parent, const char *name, const QString &family) {
  auto *combo = Named(new QFontComboBox(parent), name);
  combo->setCurrentFont(QFont(family));
  // Read back after setCurrentFont, because the box may show another family than the one asked
  // for.
  combo->setProperty(kShownFamily, combo->currentFont().family());
  return combo;
}

// The box's font once the user picked another; else the stored name, which a
// stand-in shown for a font that is not installed must not replace.
QString ChosenFamily(const QFontComboBox *combo, const QString &stored) {
  const QString family = combo->currentFont().family();
  // With "Foo" stored but not installed, the box may show "Arial". If it still shows "Arial" on
  // OK, "Foo" is returned; if it shows "Courier", "Courier" is. Picking another font and then the
  // first one again also counts as no change.
  return family == combo->property(kShownFamily).toString() ? stored : family;
}

} // namespace

TDesignerOptionsDialog::TDesignerOptionsDialog(TqlxDesignerOptionsModel &model, QWidget *parent)
    : QDialog(parent), model_(model) {
  setObjectName("TqlxOptionsEditor");
  setWindowTitle(UIText("3000"));
  auto *groups = new QGridLayout;
  groups->addWidget(CreateGridGroup(), 0, 0);
  groups->addWidget(CreateFontsGroup(), 0, 1);
  groups->addWidget(CreateColorsGroup(), 1, 0);
  groups->addWidget(CreateOtherGroup(), 1, 1);
  auto *layout = new QVBoxLayout(this);
  // The dialog follows its layout's size hint and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addLayout(groups);
  auto *buttons = OkCancelRow(*this, "OkB", [this] {
    if (Confirm())
      accept();
  });
  auto *restore = Named(new QPushButton(UIText("3031"), this), "RestoreDefaultsB");
  buttons->insertWidget(0, restore);
  // Goes past Confirm, so a wrong entry in a field cannot block restoring. The controls are not
  // read; ShowDesignerOptions sees the flag and takes the model's defaults instead of its result.
  connect(restore, &QPushButton::clicked, this, [this] {
    defaultsRestored_ = true;
    accept();
  });
  layout->addLayout(buttons);
}

QWidget *TDesignerOptionsDialog::CreateGridGroup() {
  auto *group = Named(new QGroupBox(UIText("3001"), this), "GridGB");
  auto *layout = new QGridLayout(group);
  layout->addWidget(new QLabel(UIText("3002"), group), 0, 0);
  layout->addWidget(new QLabel(UIText("3003"), group), 0, 1);
  const char *unitNames[3] = {"CMRB", "InchesRB", "PixelsRB"};
  const char *unitKeys[3] = {"3018", "3019", "3020"};
  const char *stepKeys[4] = {"3013", "3014", "3015", "3016"};
  const QString steps[4] = {model_.Grid1, model_.Grid2, model_.Grid3, model_.Grid4};
  // Rows 0 to 2 pair a unit's radio button with its grid step, and i is also the value of Units
  // for that row. Row 3 has a plain label, as its step belongs to no selectable unit.
  for (int i = 0; i < 4; ++i) {
    grids_[i] = Named(new QLineEdit(steps[i], group), QString("Grid%1E").arg(i + 1).toLatin1().constData());
    grids_[i]->setFixedWidth(50);
    // The cast gives both branches of the conditional the same pointer type; the radio button is
    // also kept in units_ on the way.
    QWidget *label = i < 3 ? static_cast<QWidget *>(units_[i] = Named(new QRadioButton(UIText(unitKeys[i]), group),
                                                                     unitNames[i]))
                           : new QLabel(UIText("3004"), group);
    layout->addWidget(label, i + 1, 0);
    layout->addWidget(grids_[i], i + 1, 1);
    layout->addWidget(new QLabel(UIText(stepKeys[i]), group), i + 1, 2);
    if (i < 3) {
      // A Units value outside 0 to 2 checks no button, and Confirm then leaves Units as it was.
      units_[i]->setChecked(model_.Units == i);
      // When the units are locked, the first three steps are locked with them, while the fourth
      // stays editable. Confirm still reads the disabled controls and gets their initial values
      // back.
      units_[i]->setEnabled(model_.UnitsEnabled());
      grids_[i]->setEnabled(model_.UnitsEnabled());
    }
  }
  auto *checks = new QVBoxLayout;
  showGrid_ = Check(group, checks, "ShowGridCB", "3021", model_.ShowGrid);
  gridAlign_ = Check(group, checks, "AlignGridCB", "3022", model_.GridAlign);
  layout->addLayout(checks, 5, 0, 1, 3);
  return group;
}

QWidget *TDesignerOptionsDialog::CreateFontsGroup() {
  auto *group = Named(new QGroupBox(UIText("3006"), this), "FontsGB");
  auto *layout = new QGridLayout(group);
  scriptFont_ = FontCombo(group, "CodeWindowFontCB", model_.ScriptFontName);
  scriptSize_ = SizeCombo(group, "CodeWindowSizeCB", model_.ScriptFontSize);
  memoFont_ = FontCombo(group, "MemoFontCB", model_.MemoFontName);
  memoSize_ = SizeCombo(group, "MemoSizeCB", model_.MemoFontSize);
  layout->addWidget(new QLabel(UIText("3007"), group), 0, 0);
  layout->addWidget(new QLabel(UIText("3009"), group), 0, 1);
  layout->addWidget(scriptFont_, 1, 0);
  layout->addWidget(scriptSize_, 1, 1);
  layout->addWidget(new QLabel(UIText("3008"), group), 2, 0);
  layout->addWidget(new QLabel(UIText("3010"), group), 2, 1);
  layout->addWidget(memoFont_, 3, 0);
  layout->addWidget(memoSize_, 3, 1);
  auto *checks = new QVBoxLayout;
  useObjectFont_ = Check(group, checks, "ObjectFontCB", "3024", model_.UseObjectFont);
  layout->addLayout(checks, 4, 0, 1, 2);
  return group;
}

QWidget *TDesignerOptionsDialog::CreateColorsGroup() {
  auto *group = Named(new QGroupBox(UIText("3011"), this), "ColorsGB");
  auto *layout = new QGridLayout(group);
  // The click handler outlives this call, so it holds the colour by reference and the sample
  // pointer by value. Pass only colours that live in the model, not locals.
  const auto row = [&](int at, const char *name, const char *key, TColor &color) {
    auto *button = Named(new QPushButton(UIText(key), group), name);
    auto *sample = new TColorSample(color, group);
    layout->addWidget(button, at, 0);
    layout->addWidget(sample, at, 1);
    connect(button, &QPushButton::clicked, this, [&color, sample] {
      // The colour dialog works on a copy, so cancelling it leaves the model's colour alone. An
      // accepted colour goes into the model at once, before OK; if the options dialog is then
      // cancelled, ShowDesignerOptions returns without reading the model.
      TColor chosen = color;
      if (UIServices().ColorDialog(chosen)) {
        color = chosen;
        sample->update();
      }
    });
  };
  row(0, "WorkspaceB", "3025", model_.WorkspaceColor);
  row(1, "ToolB", "3026", model_.ToolsColor);
  auto *checks = new QVBoxLayout;
  gridLCD_ = Check(group, checks, "LCDCB", "3027", model_.GridLCD);
  layout->addLayout(checks, 2, 0, 1, 2);
  return group;
}

QWidget *TDesignerOptionsDialog::CreateOtherGroup() {
  auto *group = Named(new QGroupBox(UIText("3005"), this), "OtherGB");
  auto *layout = new QVBoxLayout(group);
  auto *gapRow = new QHBoxLayout;
  gap_ = Named(new QLineEdit(model_.BandsGap, group), "GapE");
  gap_->setFixedWidth(40);
  gapRow->addWidget(new QLabel(UIText("3012"), group));
  gapRow->addWidget(gap_);
  gapRow->addWidget(new QLabel(UIText("3017"), group));
  gapRow->addStretch();
  layout->addLayout(gapRow);
  editAfterInsert_ = Check(group, layout, "EditAfterInsCB", "3023", model_.EditAfterInsert);
  freeBands_ = Check(group, layout, "FreeBandsCB", "3028", model_.FreeBands);
  bandCaptions_ = Check(group, layout, "BandsCaptionsCB", "3032", model_.ShowBandCaptions);
  dropFields_ = Check(group, layout, "DropFieldsCB", "3029", model_.DropFields);
  startup_ = Check(group, layout, "StartupCB", "3030", model_.ShowStartup);
  // Hidden rather than left out: Confirm reads this box in either case, and a hidden one returns
  // the stored setting unchanged.
  startup_->setVisible(model_.StartupVisible());
  layout->addStretch();
  return group;
}

// Copies every control except the colours, which their buttons have already stored, into the model
// and only then asks for InputError, which judges the model's own values. On an error it shows the
// message and returns false, and the OK handler keeps the dialog open.
bool TDesignerOptionsDialog::Confirm() {
  for (int i = 0; i < 3; ++i)
    if (units_[i]->isChecked())
      model_.Units = i;
  model_.Grid1 = grids_[0]->text();
  model_.Grid2 = grids_[1]->text();
  model_.Grid3 = grids_[2]->text();
  model_.Grid4 = grids_[3]->text();
  model_.ShowGrid = showGrid_->isChecked();
  model_.GridAlign = gridAlign_->isChecked();
  model_.ScriptFontName = ChosenFamily(scriptFont_, model_.ScriptFontName);
  model_.ScriptFontSize = scriptSize_->currentText();
  model_.MemoFontName = ChosenFamily(memoFont_, model_.MemoFontName);
  model_.MemoFontSize = memoSize_->currentText();
  model_.UseObjectFont = useObjectFont_->isChecked();
  model_.GridLCD = gridLCD_->isChecked();
  model_.BandsGap = gap_->text();
  model_.EditAfterInsert = editAfterInsert_->isChecked();
  model_.FreeBands = freeBands_->isChecked();
  model_.ShowBandCaptions = bandCaptions_->isChecked();
  model_.DropFields = dropFields_->isChecked();
  model_.ShowStartup = startup_->isChecked();
  const QString error = model_.InputError();
  if (!error.isEmpty()) {
    UIServices().MessageBox(error, windowTitle(), MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

bool ShowDesignerOptions(TqlxDesignerSettingsValues &values, bool unitsEnabled, bool standalone,
                         TqlxReport *report, QWidget *parent) {
  // Declared before the dialog and so destroyed after it: the dialog and its colour samples hold
  // references into the model.
  TqlxDesignerOptionsModel model(values, unitsEnabled, standalone);
  TDesignerOptionsDialog dialog(model, parent);
  // Comes after the constructor, which sets the object name that the place is stored under.
  KeepDialogPlace(dialog, report);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  // Reached only after accept(), which both OK and "Restore defaults" call; the flag tells the two
  // apart. After Cancel, values is not assigned.
  values = dialog.DefaultsRestored() ? model.Defaults() : model.Result();
  return true;
}

} // namespace qlx::designer_ui
