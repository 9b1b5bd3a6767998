// The text export's options dialog over Qt widgets.
#include "export_ui/text/txt_export_dialog.h"

#include "export/text/txt_export.h"
#include "export_ui/export_dialog_parts.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/code_pages.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shows the text export's options and, on request, a live preview of one page. BuildControls fills
// the widgets from a TqlxTXTExportChoices, and Choices() reads them back into a new one, so the
// widgets hold the state while the dialog is open. A change that affects the text leads to
// RefreshPreview, which exports the chosen page through the dialog's own previewFilter_ and shows
// the bytes in memo_. The caller's filter receives the choices through FinishTXTExportDialog,
// after the dialog is accepted.
QSpinBox *ScaleSpin(QWidget *parent, const char *name, int value) {
  auto *spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  // The range goes before the value: a new spin box stops at 99, so a scale of 100 set first would
  // become 99. Values outside the range are pulled in, for example 5 to 10.
  spin->setRange(10, 500);
  spin->setSingleStep(10);
  spin->setValue(value);
  return spin;
}

QRadioButton *NamedRadio(QWidget *parent, const char *name, const char *captionKey) {
  auto *radio = new QRadioButton(UIText(captionKey), parent);
  radio->setObjectName(QString::fromLatin1(name));
  return radio;
}

QToolButton *IconButton(QWidget *parent, const char *name, const char *hintKey, const QIcon &icon) {
  auto *button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(UIText(hintKey));
  button->setIcon(icon);
  return button;
}

// Preview button images: zoom in and zoom out.
constexpr int ZoomInImage = 15;
constexpr int ZoomOutImage = 16;
// The designer's preview image.
constexpr int PreviewImage = 3;

// How far the form moves left when the preview opens, and its widths.
constexpr int PreviewShift = 177;
constexpr int WidthWithPreview = 631;

} // namespace

// The preview gets an export filter of its own, so its page number and its switched-off printing
// do not reach the filter being set up. report_ must be set before BuildControls, which uses it
// for the preview button and the page count.
TqlxTXTExportDialog::TqlxTXTExportDialog(QWidget *parent, const TqlxTXTExportChoices &choices, TqlxReport *report)
    : QDialog(parent), report_(report),
      previewFilter_(std::make_unique<TqlxTXTExport>(TqlxCustomExportFilter::Unregistered{})) {
  setObjectName(QStringLiteral("TqlxTXTExportDialog"));
  setWindowTitle(UIText("8300"));
  BuildControls(choices);
  AddDialogHelp(*this, QStringLiteral("TqlxTXTExportDialog"));
}

// Defined here because the header only forward-declares TqlxTXTExport, and unique_ptr needs the
// complete type to delete it.
TqlxTXTExportDialog::~TqlxTXTExportDialog() = default;

void TqlxTXTExportDialog::BuildControls(const TqlxTXTExportChoices &choices) {
  auto *outer = new QHBoxLayout(this);
  auto *left = new QVBoxLayout;
  outer->addLayout(left);

  auto *properties = new QGroupBox(UIText("8302").trimmed(), this);
  auto *propertiesLayout = new QGridLayout(properties);
  pageBreaks_ = NamedCheckBox(properties, "CB_PageBreaks", "8303");
  oem_ = NamedCheckBox(properties, "CB_OEM", "8304");
  emptyLines_ = NamedCheckBox(properties, "CB_EmptyLines", "8305");
  leadSpaces_ = NamedCheckBox(properties, "CB_LeadSpaces", "8306");
  propertiesLayout->addWidget(pageBreaks_, 0, 0);
  propertiesLayout->addWidget(oem_, 0, 1);
  propertiesLayout->addWidget(emptyLines_, 1, 0);
  propertiesLayout->addWidget(leadSpaces_, 1, 1);
  left->addWidget(properties);

  auto *rangeBox = new QGroupBox(UIText("7").trimmed(), this);
  auto *rangeLayout = new QGridLayout(rangeBox);
  range_ = new QLineEdit(choices.PageRange, rangeBox);
  range_->setObjectName(QStringLiteral("E_Range"));
  // The validator limits typing to digits, commas, hyphens and spaces. It does not check the order
  // of the characters: "3,5-7" passes, and so do "-,-" and an empty range.
  range_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,\\- ]*")), range_));
  auto *rangeHint = new QLabel(UIText("8308"), rangeBox);
  rangeHint->setWordWrap(true);
  rangeLayout->addWidget(new QLabel(UIText("8307"), rangeBox), 0, 0);
  rangeLayout->addWidget(range_, 0, 1);
  rangeLayout->addWidget(rangeHint, 1, 0, 1, 2);
  left->addWidget(rangeBox);

  auto *scaling = new QGroupBox(UIText("8309").trimmed(), this);
  auto *scalingLayout = new QGridLayout(scaling);
  scaleX_ = ScaleSpin(scaling, "E_ScaleX", choices.ScaleX);
  scaleY_ = ScaleSpin(scaling, "E_ScaleY", choices.ScaleY);
  scalingLayout->addWidget(new QLabel(UIText("8310"), scaling), 0, 0);
  scalingLayout->addWidget(scaleX_, 0, 1);
  scalingLayout->addWidget(new QLabel(UIText("8311"), scaling), 1, 0);
  scalingLayout->addWidget(scaleY_, 1, 1);
  left->addWidget(scaling);

  auto *frames = new QGroupBox(UIText("8312").trimmed(), this);
  auto *framesLayout = new QHBoxLayout(frames);
  none_ = NamedRadio(frames, "RB_None", "8313");
  simple_ = NamedRadio(frames, "RB_Simple", "8314");
  graphic_ = NamedRadio(frames, "RB_Graphic", "8315");
  graphic_->setToolTip(UIText("8316"));
  for (QRadioButton *radio : {none_, simple_, graphic_})
    framesLayout->addWidget(radio);
  left->addWidget(frames);

  printAfter_ = NamedCheckBox(this, "CB_PrintAfter", "8317");
  left->addWidget(printAfter_);

  auto *buttons = new QHBoxLayout;
  previewButton_ = IconButton(this, "BtnPreview", "8301", ImageListIcon(qlxResources().DesgnButtonsList(), PreviewImage));
  previewButton_->setCheckable(true);
  // Without a report there is nothing to export, so the preview cannot be opened from the button.
  previewButton_->setEnabled(report_ != nullptr);
  buttons->addWidget(previewButton_);
  left->addLayout(buttons);
  AddOkCancelButtons(*this, *buttons);
  left->addStretch();

  // Built before the connections below, which need page_ to exist.
  previewPanel_ = BuildPreviewPanel();
  outer->addWidget(previewPanel_, 1);
  // An explicit hide keeps the panel closed when the dialog itself is shown; PreviewShown relies
  // on the same flag.
  previewPanel_->hide();

  // The initial states are set before any signal is connected, so filling the dialog starts no
  // refresh.
  pageBreaks_->setChecked(choices.PageBreaks);
  oem_->setChecked(choices.OEMCodepage);
  emptyLines_->setChecked(choices.EmptyLines);
  leadSpaces_->setChecked(choices.LeadSpaces);
  printAfter_->setChecked(choices.PrintAfter);
  (choices.Frames == tfNone ? none_ : choices.Frames == tfGraphic ? graphic_ : simple_)->setChecked(true);
  graphic_->setEnabled(choices.OEMCodepage);

  auto refresh = [this] { RefreshPreview(); };
  // printAfter_ and range_ are left out, because RefreshPreview replaces both settings with its
  // own.
  for (QCheckBox *box : {pageBreaks_, emptyLines_, leadSpaces_})
    connect(box, &QCheckBox::toggled, this, refresh);
  connect(oem_, &QCheckBox::toggled, this, [this] { OEMClicked(); });
  for (QRadioButton *radio : {none_, simple_, graphic_})
    connect(radio, &QRadioButton::toggled, this, [this](bool on) {
      // A change of frame toggles two radio buttons, one off and one on; reacting to the one going
      // on gives a single refresh.
      if (on)
        RefreshPreview();
    });
  for (QSpinBox *spin : {scaleX_, scaleY_, page_})
    connect(spin, &QSpinBox::valueChanged, this, refresh);
  connect(previewButton_, &QToolButton::toggled, this, [this](bool on) { SetPreviewShown(on); });
}

QGroupBox *TqlxTXTExportDialog::BuildPreviewPanel() {
  auto *panel = new QGroupBox(UIText("8319").trimmed(), this);
  panel->setObjectName(QStringLiteral("PreviewPanel"));
  auto *layout = new QVBoxLayout(panel);
  auto *bar = new QHBoxLayout;
  widthValue_ = new QLabel(QStringLiteral("0"), panel);
  widthValue_->setObjectName(QStringLiteral("WidthL"));
  heightValue_ = new QLabel(QStringLiteral("0"), panel);
  heightValue_->setObjectName(QStringLiteral("HeightL"));
  page_ = new QSpinBox(panel);
  page_->setObjectName(QStringLiteral("EPage"));
  const int pages = report_ && report_->PreviewPages() ? report_->PreviewPages()->PageCount() : 1;
  // At least one page is offered, so a missing report, missing pages or a page count of 0 all give
  // the range 1 to 1.
  page_->setRange(1, std::max(pages, 1));
  auto *zoomIn = IconButton(panel, "ZoomInB", "8323", ImageListIcon(qlxResources().PreviewButtonsList(), ZoomInImage));
  auto *zoomOut = IconButton(panel, "ZoomOutB", "8324", ImageListIcon(qlxResources().PreviewButtonsList(), ZoomOutImage));
  bar->addWidget(new QLabel(UIText("8320"), panel));
  bar->addWidget(widthValue_);
  bar->addWidget(new QLabel(UIText("8321"), panel));
  bar->addWidget(heightValue_);
  bar->addStretch();
  bar->addWidget(new QLabel(UIText("8322"), panel));
  bar->addWidget(page_);
  bar->addWidget(zoomIn);
  bar->addWidget(zoomOut);
  layout->addLayout(bar);
  memo_ = new QPlainTextEdit(panel);
  memo_->setObjectName(QStringLiteral("PreviewMemo"));
  memo_->setReadOnly(true);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(memo_, 1);
  connect(zoomIn, &QToolButton::clicked, this, [this] { Zoom(1); });
  connect(zoomOut, &QToolButton::clicked, this, [this] { Zoom(-1); });
  return panel;
}

// Keeps "Graphic" tied to the OEM code page. Turning the code page off while "Graphic" is chosen
// falls back to "Simple", whose toggled signal does the refresh; in the other cases the refresh is
// called directly, so either way it runs once.
void TqlxTXTExportDialog::OEMClicked() {
  graphic_->setEnabled(oem_->isChecked());
  if (!oem_->isChecked() && graphic_->isChecked())
    simple_->setChecked(true); // refreshes through the radio button
  else
    RefreshPreview();
}

TqlxTXTExportChoices TqlxTXTExportDialog::Choices() const {
  TqlxTXTExportChoices choices;
  choices.PageRange = range_->text();
  // "Simple" is the fallback, as it is when BuildControls picks the button to check.
  choices.Frames = none_->isChecked() ? tfNone : graphic_->isChecked() ? tfGraphic : tfSimple;
  choices.PageBreaks = pageBreaks_->isChecked();
  choices.OEMCodepage = oem_->isChecked();
  choices.EmptyLines = emptyLines_->isChecked();
  choices.LeadSpaces = leadSpaces_->isChecked();
  choices.ScaleX = scaleX_->value();
  choices.ScaleY = scaleY_->value();
  choices.PrintAfter = printAfter_->isChecked();
  return choices;
}

// isHidden tells whether the panel itself was hidden, so the answer also holds while the dialog is
// not yet on screen; isVisible would be false then.
bool TqlxTXTExportDialog::PreviewShown() const { return !previewPanel_->isHidden(); }

void TqlxTXTExportDialog::SetPreviewShown(bool shown) {
  // Ends the call when the panel is already in the wanted state, which also stops the button's
  // toggle from going round again.
  if (shown == PreviewShown())
    return;
  if (previewButton_->isChecked() != shown)
    previewButton_->setChecked(shown); // comes back here through the toggle
  if (shown) {
    move(x() - PreviewShift, y());
    previewPanel_->show();
    // The panel must be shown first, since a layout ignores hidden widgets in its size hint. A
    // hint of 600 gives a width of 631, a hint of 700 gives 700; the height stays.
    resize(std::max(WidthWithPreview, sizeHint().width()), height());
    // Comes after show(), because RefreshPreview returns at once while the panel is hidden.
    RefreshPreview();
  } else {
    previewPanel_->hide();
    const int widthBefore = width();
    // Works only after hide(), when the layout no longer counts the panel.
    adjustSize();
    resize(minimumSizeHint().width(), height());
    if (widthBefore != width())
      move(x() + PreviewShift, y());
  }
}

void TqlxTXTExportDialog::RefreshPreview() {
  if (!PreviewShown() || refreshing_ || !report_ || !report_->PreviewPages())
    return;
  // Guards against a second refresh starting during the export. Code added below must not return
  // before the flag is cleared, or all later refreshes would stop at the test above.
  refreshing_ = true;
  TqlxTXTExport &preview = *previewFilter_;
  preview.Previewing = true;
  preview.SetShowDialog(false);
  preview.SetShowProgress(false);
  StoreTXTExportChoices(Choices(), preview);
  // These two overrides must follow the storing of the choices: the preview prints nothing and
  // covers just the page in page_, whatever the check box and the range edit say.
  preview.SetPrintAfter(false);
  preview.PageRange = QString::number(page_->value());
  bool exported = false;
  try {
    exported = report_->PreviewPages()->ExportTo(&preview);
  } catch (const std::exception &) {
    exported = false; // an export error shows as an empty preview
  }
  QByteArray bytes = exported ? preview.Output() : QByteArray();
  // Form feeds are dropped, as they separate pages on a printer and have no use in the memo.
  bytes.replace('\f', QByteArray());
  const AnsiString text(bytes.constData(), std::size_t(bytes.size()));
  const bool oem = oem_->isChecked();
  QFont font(oem ? QStringLiteral("Terminal") : QStringLiteral("Courier New"));
  // The hint asks for another monospaced font when the named one is missing; the text lines up in
  // columns only with equal character widths.
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSize(fontSize_);
  memo_->setFont(font);
  // The bytes must be decoded with the code page they were written in, so this choice follows the
  // same check box as the export.
  memo_->setPlainText(oem ? AnsiToWideCP(text, CP_OEMCP) : SystemToWide(text));
  // A failed export resets both figures to 0, matching the emptied memo.
  widthValue_->setNum(exported ? preview.LongestLine() : 0);
  heightValue_->setNum(exported ? preview.LineCount() : 0);
  refreshing_ = false;
}

void TqlxTXTExportDialog::Zoom(int step) {
  // The size is kept in the field as well as in the memo, because RefreshPreview builds a new font
  // from it. At 30 a further step up stays at 30.
  fontSize_ = std::clamp(fontSize_ + step, 2, 30);
  QFont font = memo_->font();
  font.setPointSize(fontSize_);
  memo_->setFont(font);
}

int ShowTXTExportDialog(TqlxTXTExport &filter) {
  TqlxTXTExportDialog dialog(QApplication::activeWindow(), LoadTXTExportChoices(filter), filter.Report());
  // A cancel returns before FinishTXTExportDialog, so the choices made are dropped with the
  // dialog.
  if (dialog.exec() != QDialog::Accepted)
    return IDCANCEL;
  return FinishTXTExportDialog(dialog.Choices(), filter);
}
