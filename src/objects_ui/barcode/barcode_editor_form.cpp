// The barcode dialog's widgets.
#include "objects_ui/barcode/barcode_editor_form.h"

#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "objects/barcode/barcode.h"
#include "objects/barcode/barcode_view.h"
#include "platform/forms/ui_services.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/exceptions.h"
#include "report/document/custom_designer.h"
#include "report/document/report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace qlx::objects_ui {

namespace {

// The position in this table is also the position of the radio button in rotations_, so both must
// keep the same order: index 3 is 270 degrees and the fourth button.
constexpr int kRotations[] = {0, 90, 180, 270};

// The live example: the chosen symbology of "12345678" (never the object's
// own text or zoom) between 40 pixels from either side and 20 to 200 down.
class TBarcodeExample : public QWidget {
public:
  // The callback sets up the generator and the text switch anew for each paint, so the widget
  // stores no barcode settings and a plain update() is enough to show a changed choice.
  TBarcodeExample(std::function<void(TqlxBarcode &, bool &)> configure, QWidget *parent)
      : QWidget(parent), configure_(std::move(configure)) {}

protected:
  void paintEvent(QPaintEvent *) override {
    TBitmap bitmap;
    // A size of at least 1 by 1 keeps the bitmap valid while the widget has no extent yet.
    bitmap.SetSize(std::max(1, width()), std::max(1, height()));
    TCanvas &canvas = *bitmap.Canvas();
    canvas.Brush()->SetColor(clWhite);
    canvas.FillRect(TRect(0, 0, width(), height()));
    TqlxBarcode generator;
    bool showText = true;
    configure_(generator, showText);
    QString error;
    try {
      // At the minimum width of 300 the bars get the range from 40 to 260. A symbology that
      // rejects the sample throws here; the message is kept and painted in red over the picture,
      // because an exception must not leave a Qt paint handler.
      generator.DrawBarcode(canvas, TRect(40, 20, width() - 40, 200), showText);
    } catch (const Exception &e) {
      error = e.Message();
    }
    QPainter painter(this);
    painter.drawImage(0, 0, bitmap.Image());
    if (!error.isEmpty()) {
      painter.setPen(Qt::red);
      painter.drawText(rect().adjusted(4, 4, -4, -4), Qt::TextWordWrap, error);
    }
  }

private:
  std::function<void(TqlxBarcode &, bool &)> configure_;
};

// A decimal number with "," or "." as its separator.
bool ParseZoom(const QString &text, double &value) {
  bool ok = false;
  value = QLocale::c().toDouble(QString(text).replace(',', '.').trimmed(), &ok);
  return ok;
}

} // namespace

// Copies the barcode's state into the widgets and keeps a reference to the object, which must
// outlive the dialog. Nothing is written back until Confirm, so Cancel needs no undo.
TqlxBarcodeEditorForm::TqlxBarcodeEditorForm(TqlxBarCodeView &barcode, TqlxCustomDesigner *designer,
                                             QWidget *parent)
    : QDialog(parent), barcode_(barcode) {
  setObjectName("TqlxBarcodeEditorForm");
  setWindowTitle(UIText("3500"));

  auto *codeLabel = Named(new QLabel(UIText("3501"), this), "CodeLbl");
  code_ = Named(new QLineEdit(barcode.Text(), this), "CodeE");
  auto *codeButton = Named(new QToolButton(this), "CodeB");
  codeButton->setText("...");
  codeButton->setEnabled(designer != nullptr);
  auto *typeLabel = Named(new QLabel(UIText("3502"), this), "TypeLbl");
  type_ = Named(new QComboBox(this), "TypeCB");
  // Items are added in table order because the item index is cast to TqlxBarcodeType and back;
  // sorting or filtering this list would select the wrong symbology.
  for (const TBCdata &type : BCdata)
    type_->addItem(QString::fromLatin1(type.name));
  type_->setCurrentIndex(int(barcode.BarType()));

  auto *options = Named(new QGroupBox(UIText("3504"), this), "OptionsLbl");
  auto *optionsLayout = new QGridLayout(options);
  calcCheckSum_ = Named(new QCheckBox(UIText("3506"), options), "CalcCheckSumCB");
  calcCheckSum_->setChecked(barcode.CalcCheckSum());
  viewText_ = Named(new QCheckBox(UIText("3507"), options), "ViewTextCB");
  viewText_->setChecked(barcode.ShowText());
  auto *zoomLabel = Named(new QLabel(UIText("3503"), options), "ZoomLbl");
  // Fifteen significant digits show a zoom of 0.1 as "0.1", without the binary rounding tail that
  // more digits would bring.
  zoom_ = Named(new QLineEdit(QString::number(barcode.Zoom(), 'g', 15), options), "ZoomE");
  upDown_ = Named(new QSpinBox(options), "UpDown1");
  upDown_->setRange(0, 32767);
  // Set before the valueChanged connection is made further down, so opening the dialog does not
  // replace the stored zoom. The arrows count from 1 and not from the edit's text: with 1.5 shown,
  // the first step up writes "2".
  upDown_->setValue(1);
  // Only the spin box's arrows stand beside the edit: its own text box would
  // show as a sliver.
  if (auto *text = upDown_->findChild<QLineEdit *>())
    text->hide();
  // Asks the current style how wide its arrow is at the box's preferred size. An arrow of 16
  // pixels with a frame of 2 gives a fixed width of 16 + 2 * 2 = 20.
  QStyleOptionSpinBox arrowsOption;
  arrowsOption.initFrom(upDown_);
  arrowsOption.rect = QRect(QPoint(), upDown_->sizeHint());
  const QRect arrows =
      upDown_->style()->subControlRect(QStyle::CC_SpinBox, &arrowsOption, QStyle::SC_SpinBoxUp, upDown_);
  upDown_->setFixedWidth(arrows.width() + 2 * upDown_->style()->pixelMetric(QStyle::PM_SpinBoxFrameWidth));
  optionsLayout->addWidget(calcCheckSum_, 0, 0, 1, 3);
  optionsLayout->addWidget(viewText_, 1, 0, 1, 3);
  optionsLayout->addWidget(zoomLabel, 2, 0);
  optionsLayout->addWidget(zoom_, 2, 1);
  optionsLayout->addWidget(upDown_, 2, 2);

  auto *rotation = Named(new QGroupBox(UIText("3505"), this), "RotationLbl");
  auto *rotationLayout = new QVBoxLayout(rotation);
  const char *rotationNames[] = {"Rotation0RB", "Rotation90RB", "Rotation180RB", "Rotation270RB"};
  const char *rotationTexts[] = {"3508", "3509", "3510", "3511"};
  for (int i = 0; i < 4; ++i) {
    rotations_[i] = Named(new QRadioButton(UIText(rotationTexts[i]), rotation), rotationNames[i]);
    rotationLayout->addWidget(rotations_[i]);
  }
  // 360 or -90 is drawn as the quarter turn it names: OK must keep that turn.
  const auto chosen = std::find(std::begin(kRotations), std::end(kRotations),
                                int(TqlxBarcode::NormalAngle(barcode.Rotation())));
  rotations_[chosen == std::end(kRotations) ? 0 : chosen - std::begin(kRotations)]->setChecked(true);

  auto *exampleFrame = Named(new QFrame(this), "ExampleBvl");
  exampleFrame->setFrameShape(QFrame::StyledPanel);
  // The callback reads the widgets at paint time and captures the dialog; the example is a
  // descendant of the dialog, so it cannot outlive it. A type box without a selection reports -1,
  // which is raised to 0 before the cast.
  example_ = Named(new TBarcodeExample(
                       [this](TqlxBarcode &generator, bool &showText) {
                         generator.SetTyp(TqlxBarcodeType(std::max(0, type_->currentIndex())));
                         generator.SetText(QStringLiteral("12345678"));
                         generator.SetAngle(ChosenRotation());
                         generator.SetChecksum(calcCheckSum_->isChecked());
                         showText = viewText_->isChecked();
                       },
                       exampleFrame),
                   "ExamplePB");
  example_->setMinimumSize(300, 220);
  (new QVBoxLayout(exampleFrame))->addWidget(example_);

  auto *top = new QGridLayout;
  top->addWidget(codeLabel, 0, 0);
  auto *codeRow = new QHBoxLayout;
  codeRow->addWidget(code_, 1);
  codeRow->addWidget(codeButton);
  top->addLayout(codeRow, 0, 1);
  top->addWidget(typeLabel, 1, 0);
  top->addWidget(type_, 1, 1);
  auto *choices = new QHBoxLayout;
  choices->addWidget(options);
  choices->addWidget(rotation);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(choices);
  layout->addWidget(exampleFrame, 1);
  // The dialog closes only when Confirm succeeds; after a bad zoom it stays open with all entries
  // kept.
  layout->addLayout(OkCancelRow(*this, "OkB", [this] {
    if (Confirm())
      accept();
  }));

  const auto repaint = [this] { example_->update(); };
  connect(type_, &QComboBox::currentIndexChanged, this, repaint);
  connect(calcCheckSum_, &QCheckBox::toggled, this, repaint);
  connect(viewText_, &QCheckBox::toggled, this, repaint);
  // A change of rotation toggles two buttons, the old and the new one, but Qt merges the two
  // update() requests into one repaint.
  for (QRadioButton *button : rotations_)
    connect(button, &QRadioButton::toggled, this, repaint);
  connect(upDown_, &QSpinBox::valueChanged, this, [this](int value) { zoom_->setText(QString::number(value)); });
  connect(codeButton, &QToolButton::clicked, this, [this, designer] {
    RunGuarded(*this, [&] {
      // An empty result leaves the code as it was. The designer is not null here, since the button
      // is disabled without one.
      const QString result = designer->EditExpression(code_->text());
      if (!result.isEmpty())
        code_->setText(result);
    });
  });
}

// Maps the checked button to its angle through kRotations; used by both the example and Confirm,
// so the preview and the stored rotation agree.
int TqlxBarcodeEditorForm::ChosenRotation() const {
  for (int i = 0; i < 4; ++i)
    if (rotations_[i]->isChecked())
      return kRotations[i];
  return 0;
}

bool TqlxBarcodeEditorForm::Confirm() {
  double zoom = 1;
  // The zoom is the only entry that can be refused, so it is parsed before the first setter runs:
  // a failure leaves the barcode wholly unchanged and puts the focus on the field to correct.
  if (!ParseZoom(zoom_->text(), zoom)) {
    UIServices().MessageBox(QStringLiteral("'%1' is not a valid floating point value").arg(zoom_->text()),
                            windowTitle(), MB_OK | MB_ICONERROR);
    zoom_->setFocus();
    return false;
  }
  barcode_.SetText(code_->text());
  barcode_.SetBarType(TqlxBarcodeType(std::max(0, type_->currentIndex())));
  barcode_.SetCalcCheckSum(calcCheckSum_->isChecked());
  barcode_.SetShowText(viewText_->isChecked());
  barcode_.SetZoom(zoom);
  barcode_.SetRotation(ChosenRotation());
  return true;
}

// The dialog lives on the stack for one modal run. Confirm has already written the barcode when
// exec() returns Accepted, so there is nothing left to apply here.
bool ShowBarcodeEditor(TqlxBarCodeView &barcode, TqlxCustomDesigner *designer, QWidget *parent) {
  TqlxBarcodeEditorForm dialog(barcode, designer, parent);
  qlx::designer_ui::KeepDialogPlace(dialog, dynamic_cast<TqlxReport *>(barcode.OwnerReport()));
  return dialog.exec() == QDialog::Accepted;
}

} // namespace qlx::objects_ui
