/*
 * Shows the options of one PDF export filter in a tabbed dialog and writes them back when
 * confirmed. The constructor builds the tabs, whose controls are kept in members, and LoadOptions
 * then copies the filter's values into them. ShowPdfExportDialog runs the dialog modally and calls
 * SaveOptions only after OK, so cancelling leaves the filter as it was. The filter is held by
 * reference and has to outlive the dialog. A new option needs a control in a Build method and a
 * line in both LoadOptions and SaveOptions.
 */
#include "export_ui/pdf/pdf_export_dialog.h"

#include "export/pdf/pdf_export.h"
#include "platform/forms/ui_services.h"
#include "report/resources/resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString Text(int number) { return qlxResources().ResourceText(number); }

// layout should be the one installed on parent, so that the box is placed inside the widget that
// owns it. The box starts unchecked; LoadOptions sets its state later.
QCheckBox *Check(QWidget *parent, QLayout *layout, const char *name, int text) {
  auto *box = new QCheckBox(Text(text), parent);
  box->setObjectName(name);
  layout->addWidget(box);
  return box;
}

// Given a string, addRow makes the label itself and ties it to the edit as its buddy, so a
// mnemonic in the caption moves the focus to the edit.
QLineEdit *Edit(QWidget *parent, QFormLayout *layout, const char *name, int label) {
  auto *edit = new QLineEdit(parent);
  edit->setObjectName(name);
  layout->addRow(Text(label), edit);
  return edit;
}

} // namespace

TqlxPDFExportDialog::TqlxPDFExportDialog(TqlxPDFExport &filter, QWidget *parent) : QDialog(parent), filter_(filter) {
  setObjectName("TqlxPDFExportDialog");
  setWindowTitle(Text(8700));
  setLayoutDirection(QApplication::layoutDirection()); // mirrored for right-to-left languages
  auto *layout = new QVBoxLayout(this);
  auto *tabs = new QTabWidget(this);
  tabs->setObjectName("PageControl1");
  // Every tab visible at once: the dialog widens to its captions instead of
  // hiding the last one behind scroll arrows.
  tabs->setUsesScrollButtons(false);
  layout->addWidget(tabs);
  // The Build methods must all run before LoadOptions, which uses the control pointers they set
  // without testing for null. The order of the calls is the order of the tabs.
  BuildExportTab(tabs);
  BuildInformationTab(tabs);
  BuildSecurityTab(tabs);
  BuildViewerTab(tabs);
  // The button box places the buttons by role in the platform's usual order, so the order of the
  // addButton calls does not decide which comes first.
  auto *buttons = new QDialogButtonBox(this);
  QPushButton *ok = buttons->addButton(Text(1), QDialogButtonBox::AcceptRole);
  ok->setObjectName("OkB");
  ok->setDefault(true);
  buttons->addButton(Text(2), QDialogButtonBox::RejectRole)->setObjectName("CancelB");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  LoadOptions();
}

void TqlxPDFExportDialog::BuildExportTab(QTabWidget *tabs) {
  auto *page = new QWidget(tabs);
  page->setObjectName("ExportPage");
  auto *layout = new QVBoxLayout(page);
  auto *range = new QGroupBox(Text(7), page);
  range->setObjectName("GroupPageRange");
  auto *rangeLayout = new QVBoxLayout(range);
  allRB_ = new QRadioButton(Text(3), range);
  allRB_->setObjectName("AllRB");
  curPageRB_ = new QRadioButton(Text(4), range);
  curPageRB_->setObjectName("CurPageRB");
  pageNumbersRB_ = new QRadioButton(Text(5), range);
  pageNumbersRB_->setObjectName("PageNumbersRB");
  pageNumbersE_ = new QLineEdit(range);
  pageNumbersE_->setObjectName("PageNumbersE");
  // Only digits, commas and dashes can be typed.
  pageNumbersE_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,\\-]*")), pageNumbersE_));
  // Only typing emits textEdited; the setText in LoadOptions does not, which is why LoadOptions
  // checks this radio button itself.
  connect(pageNumbersE_, &QLineEdit::textEdited, this, [this] { pageNumbersRB_->setChecked(true); });
  auto *descr = new QLabel(Text(9), range);
  descr->setObjectName("DescrL");
  descr->setWordWrap(true);
  // The casts give the braced list a single element type; without them the loop could not deduce
  // one from the mixed widget classes.
  for (QWidget *widget : {static_cast<QWidget *>(allRB_), static_cast<QWidget *>(curPageRB_),
                          static_cast<QWidget *>(pageNumbersRB_), static_cast<QWidget *>(pageNumbersE_),
                          static_cast<QWidget *>(descr)})
    rangeLayout->addWidget(widget);
  // The starting choice, which LoadOptions replaces only when the filter has a page range.
  allRB_->setChecked(true);
  layout->addWidget(range);
  auto *quality = new QGroupBox(Text(8), page);
  quality->setObjectName("GroupQuality");
  auto *qualityLayout = new QVBoxLayout(quality);
  compressedCB_ = Check(quality, qualityLayout, "CompressedCB", 8701);
  embeddedCB_ = Check(quality, qualityLayout, "EmbeddedCB", 8702);
  printOptCB_ = Check(quality, qualityLayout, "PrintOptCB", 8703);
  outlineCB_ = Check(quality, qualityLayout, "OutlineCB", 8704);
  backgrCB_ = Check(quality, qualityLayout, "BackgrCB", 8705);
  layout->addWidget(quality);
  openCB_ = Check(page, layout, "OpenCB", 8706);
  tabs->addTab(page, Text(107));
}

void TqlxPDFExportDialog::BuildInformationTab(QTabWidget *tabs) {
  auto *page = new QWidget(tabs);
  page->setObjectName("ZozoPage");
  auto *layout = new QVBoxLayout(page);
  auto *group = new QGroupBox(Text(8971), page);
  group->setObjectName("DocZozoGB");
  auto *form = new QFormLayout(group);
  titleE_ = Edit(group, form, "TitleE", 8973);
  authorE_ = Edit(group, form, "AuthorE", 8974);
  subjectE_ = Edit(group, form, "SubjectE", 8975);
  keywordsE_ = Edit(group, form, "KeywordsE", 8976);
  creatorE_ = Edit(group, form, "CreatorE", 8977);
  producerE_ = Edit(group, form, "ProducerE", 8978);
  layout->addWidget(group);
  // The stretch takes the spare height, so the group stays at the top when another tab makes the
  // dialog taller.
  layout->addStretch();
  tabs->addTab(page, Text(8972));
}

void TqlxPDFExportDialog::BuildSecurityTab(QTabWidget *tabs) {
  auto *page = new QWidget(tabs);
  page->setObjectName("SecurityPage");
  auto *layout = new QVBoxLayout(page);
  auto *passwords = new QGroupBox(Text(8979), page);
  passwords->setObjectName("SecGB");
  auto *form = new QFormLayout(passwords);
  ownPassE_ = Edit(passwords, form, "OwnPassE", 8964);
  userPassE_ = Edit(passwords, form, "UserPassE", 8965);
  // Password mode hides the characters on screen only; text() still returns what was typed, and
  // SaveOptions stores that.
  ownPassE_->setEchoMode(QLineEdit::Password);
  userPassE_->setEchoMode(QLineEdit::Password);
  layout->addWidget(passwords);
  auto *permissions = new QGroupBox(Text(8980), page);
  permissions->setObjectName("PermGB");
  auto *permissionsLayout = new QVBoxLayout(permissions);
  // Each of these four boxes stands for one flag of the filter's protection set; LoadOptions and
  // SaveOptions translate between the two.
  printCB_ = Check(permissions, permissionsLayout, "PrintCB", 8966);
  modCB_ = Check(permissions, permissionsLayout, "ModCB", 8967);
  copyCB_ = Check(permissions, permissionsLayout, "CopyCB", 8968);
  annotCB_ = Check(permissions, permissionsLayout, "AnnotCB", 8969);
  layout->addWidget(permissions);
  layout->addStretch();
  tabs->addTab(page, Text(8962));
}

void TqlxPDFExportDialog::BuildViewerTab(QTabWidget *tabs) {
  auto *page = new QWidget(tabs);
  page->setObjectName("ViewerPage");
  auto *layout = new QVBoxLayout(page);
  auto *group = new QGroupBox(Text(8982), page);
  group->setObjectName("ViewerGB");
  auto *groupLayout = new QVBoxLayout(group);
  hideToolbarCB_ = Check(group, groupLayout, "HideToolbarCB", 8983);
  hideMenubarCB_ = Check(group, groupLayout, "HideMenubarCB", 8984);
  hideWindowUICB_ = Check(group, groupLayout, "HideWindowUICB", 8985);
  fitWindowCB_ = Check(group, groupLayout, "FitWindowCB", 8986);
  centerWindowCB_ = Check(group, groupLayout, "CenterWindowCB", 8987);
  printScalingCB_ = Check(group, groupLayout, "PrintScalingCB", 8988);
  layout->addWidget(group);
  layout->addStretch();
  tabs->addTab(page, Text(8981));
}

// Reads through a const reference, so filling the controls cannot change the filter.
void TqlxPDFExportDialog::LoadOptions() {
  const TqlxPDFExport &f = filter_;
  compressedCB_->setChecked(f.Compressed());
  embeddedCB_->setChecked(f.EmbeddedFonts());
  printOptCB_->setChecked(f.PrintOptimized());
  outlineCB_->setChecked(f.Outline());
  // An outline that is on can be switched off here, but one that is off cannot be switched on: the
  // box is then unchecked and disabled, and SaveOptions writes false back.
  outlineCB_->setEnabled(f.Outline());
  backgrCB_->setChecked(f.Background());
  openCB_->setChecked(f.OpenAfterExport());
  // An empty PageRange leaves AllRB checked, as BuildExportTab set it.
  if (!f.PageRange.isEmpty()) {
    pageNumbersE_->setText(f.PageRange);
    pageNumbersRB_->setChecked(true);
  }
  ownPassE_->setText(f.OwnerPassword());
  userPassE_->setText(f.UserPassword());
  printCB_->setChecked(f.ProtectionFlags().Contains(ePrint));
  modCB_->setChecked(f.ProtectionFlags().Contains(eModify));
  copyCB_->setChecked(f.ProtectionFlags().Contains(eCopy));
  annotCB_->setChecked(f.ProtectionFlags().Contains(eAnnot));
  titleE_->setText(f.Title());
  authorE_->setText(f.Author());
  subjectE_->setText(f.Subject());
  keywordsE_->setText(f.Keywords());
  creatorE_->setText(f.Creator());
  producerE_->setText(f.Producer());
  hideToolbarCB_->setChecked(f.HideToolbar());
  hideMenubarCB_->setChecked(f.HideMenubar());
  hideWindowUICB_->setChecked(f.HideWindowUI());
  fitWindowCB_->setChecked(f.FitWindow());
  centerWindowCB_->setChecked(f.CenterWindow());
  printScalingCB_->setChecked(f.PrintScaling());
}

void TqlxPDFExportDialog::SaveOptions() {
  TqlxPDFExport &f = filter_;
  f.SetOwnerPassword(ownPassE_->text());
  f.SetUserPassword(userPassE_->text());
  // Built from a new set instead of the filter's present flags, so a permission whose box was
  // cleared is not carried over: with PrintCB and CopyCB checked, ePrint and eCopy are included.
  TqlxPDFEncBits flags;
  if (printCB_->isChecked())
    flags.Include(ePrint);
  if (modCB_->isChecked())
    flags.Include(eModify);
  if (copyCB_->isChecked())
    flags.Include(eCopy);
  if (annotCB_->isChecked())
    flags.Include(eAnnot);
  f.SetProtectionFlags(flags);
  // PageRange and CurrentPageOnly together describe the choice, so both are written every time and
  // no earlier range survives. All pages gives an empty range and false, the current page an empty
  // range and true, and page numbers "1,3-5" that text and false.
  f.PageRange.clear();
  f.CurrentPageOnly = curPageRB_->isChecked();
  if (pageNumbersRB_->isChecked())
    f.PageRange = pageNumbersE_->text();
  f.SetOpenAfterExport(openCB_->isChecked());
  f.SetCompressed(compressedCB_->isChecked());
  f.SetEmbeddedFonts(embeddedCB_->isChecked());
  f.SetPrintOptimized(printOptCB_->isChecked());
  f.SetOutline(outlineCB_->isChecked());
  f.SetBackground(backgrCB_->isChecked());
  f.SetTitle(titleE_->text());
  f.SetAuthor(authorE_->text());
  f.SetSubject(subjectE_->text());
  f.SetKeywords(keywordsE_->text());
  f.SetCreator(creatorE_->text());
  f.SetProducer(producerE_->text());
  f.SetHideToolbar(hideToolbarCB_->isChecked());
  f.SetHideMenubar(hideMenubarCB_->isChecked());
  f.SetHideWindowUI(hideWindowUICB_->isChecked());
  f.SetFitWindow(fitWindowCB_->isChecked());
  f.SetCenterWindow(centerWindowCB_->isChecked());
  f.SetPrintScaling(printScalingCB_->isChecked());
}

// F1 ends here. Other keys must reach QDialog, which handles Escape as cancel and Enter as a click
// on the default button.
void TqlxPDFExportDialog::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F1) {
    qlxResources().Help(QStringLiteral("TqlxPDFExportDialog"));
    return;
  }
  QDialog::keyPressEvent(event);
}

// exec() only hides the dialog when it ends, so the controls still hold the user's input when
// SaveOptions reads them. Without an active window the parent is null and the dialog is a
// top-level window of its own.
int ShowPdfExportDialog(TqlxPDFExport &filter) {
  TqlxPDFExportDialog dialog(filter, QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted)
    return IDCANCEL;
  dialog.SaveOptions();
  return IDOK;
}
