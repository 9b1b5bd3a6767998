// The page dialog's widgets.
#include "designer_ui/dialogs/page_editor_dialog.h"

#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "engine_ui/dialogs/dialog_pictures.h"
#include "platform/forms/ui_services.h"
#include "report/document/report.h"
#include "report/objects/printers.h"
#include "report/objects/report_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qlx::designer_ui {

// Keeps a reference to the model, which must outlive the dialog. The paper tab has to be built
// before the other tab, whose columns handler reads the width and margin fields. Most edits stay
// in the controls until Confirm; paper, orientation and column count changes reach the model at
// once, because other fields are worked out from them.
TPageEditorDialog::TPageEditorDialog(TqlxPageEditorModel &model, QWidget *parent) : QDialog(parent), model_(model) {
  setObjectName("TqlxPageEditorForm");
  setWindowTitle(UIText("2700"));
  auto *tabs = new QTabWidget(this);
  tabs->addTab(CreatePaperTab(), UIText("2701"));
  tabs->addTab(CreateOtherTab(), UIText("2716"));
  auto *layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(tabs);
  layout->addLayout(OkCancelRow(*this, "OkB", [this] {
    // A refused input keeps the dialog open, with the controls as the user left them.
    if (Confirm())
      accept();
  }));
}

// Takes any text; lengths are checked only when Confirm asks the model for an input error.
QLineEdit *TPageEditorDialog::LengthEdit(QWidget *parent, const char *name, const QString &text) {
  auto *edit = Named(new QLineEdit(text, parent), name);
  edit->setFixedWidth(70);
  return edit;
}

QWidget *TPageEditorDialog::CreatePaperTab() {
  auto *tab = new QWidget;
  auto *layout = new QGridLayout(tab);
  const QString unit = model_.UnitText();

  auto *size = Named(new QGroupBox(UIText("2704"), tab), "SizeGB");
  auto *sizeLayout = new QGridLayout(size);
  papers_ = Named(new QComboBox(size), "SizeCB");
  // Rows follow the model's paper order, so a row number serves directly as the index for
  // ChoosePaper and PaperIndex.
  for (const TqlxPaperChoice &paper : model_.Papers())
    papers_->addItem(paper.name);
  // Created empty, as this and the height are filled by ShowSize further down.
  width_ = LengthEdit(size, "WidthE", {});
  height_ = LengthEdit(size, "HeightE", {});
  sizeLayout->addWidget(papers_, 0, 0, 1, 3);
  sizeLayout->addWidget(new QLabel(UIText("2702"), size), 1, 0);
  sizeLayout->addWidget(width_, 1, 1);
  sizeLayout->addWidget(new QLabel(unit, size), 1, 2);
  sizeLayout->addWidget(new QLabel(UIText("2703"), size), 2, 0);
  sizeLayout->addWidget(height_, 2, 1);
  sizeLayout->addWidget(new QLabel(unit, size), 2, 2);
  layout->addWidget(size, 0, 0);

  auto *orientation = Named(new QGroupBox(UIText("2705"), tab), "OrientationGB");
  auto *orientationLayout = new QGridLayout(orientation);
  portrait_ = Named(new QRadioButton(UIText("2714"), orientation), "PortraitRB");
  landscape_ = Named(new QRadioButton(UIText("2715"), orientation), "LandscapeRB");
  (model_.Landscape() ? landscape_ : portrait_)->setChecked(true);
  auto *picture = Named(new QLabel(orientation), "OrientationImage");
  picture->setFixedSize(44, 44);
  picture->setAlignment(Qt::AlignCenter);
  picture->setPixmap(OrientationPicture(model_.Landscape()));
  orientationLayout->addWidget(portrait_, 0, 0);
  orientationLayout->addWidget(landscape_, 1, 0);
  orientationLayout->addWidget(picture, 0, 1, 2, 1);
  orientationLayout->setRowStretch(2, 1);
  layout->addWidget(orientation, 0, 1);

  auto *margins = Named(new QGroupBox(UIText("2710"), tab), "MarginsGB");
  auto *marginsLayout = new QGridLayout(margins);
  // Left, top, right, bottom: names, captions, values and margins_ share this order, and Confirm
  // and the columns handler read margins_ by these fixed indexes.
  const char *names[4] = {"MarginLeftE", "MarginTopE", "MarginRightE", "MarginBottomE"};
  const char *captions[4] = {"2706", "2707", "2708", "2709"};
  const QString values[4] = {model_.LeftMargin, model_.TopMargin, model_.RightMargin, model_.BottomMargin};
  for (int i = 0; i < 4; ++i) {
    margins_[i] = LengthEdit(margins, names[i], values[i]);
    // Fills two rows column by column, three grid columns to a margin. Left (0) starts at row 0,
    // column 0; top (1) at row 1, column 0; right (2) at row 0, column 3; bottom (3) at row 1,
    // column 3.
    marginsLayout->addWidget(new QLabel(UIText(captions[i]), margins), i % 2, (i / 2) * 3);
    marginsLayout->addWidget(margins_[i], i % 2, (i / 2) * 3 + 1);
    marginsLayout->addWidget(new QLabel(unit, margins), i % 2, (i / 2) * 3 + 2);
  }
  layout->addWidget(margins, 1, 0, 1, 2);

  auto *trays = Named(new QGroupBox(UIText("2711"), tab), "TraysGB");
  auto *traysLayout = new QGridLayout(trays);
  bin_ = Named(new QComboBox(trays), "Tray1CB");
  binOther_ = Named(new QComboBox(trays), "Tray2CB");
  for (QComboBox *combo : {bin_, binOther_})
    combo->addItems(model_.BinNames());
  bin_->setCurrentIndex(model_.BinIndex);
  binOther_->setCurrentIndex(model_.BinOtherPagesIndex);
  traysLayout->addWidget(new QLabel(UIText("2712"), trays), 0, 0);
  traysLayout->addWidget(bin_, 0, 1);
  traysLayout->addWidget(new QLabel(UIText("2713"), trays), 1, 0);
  traysLayout->addWidget(binOther_, 1, 1);
  layout->addWidget(trays, 2, 0, 1, 2);

  ShowSize();
  // activated comes only from the user's choice, so the setCurrentIndex calls in ShowSize and in
  // the typing handler do not choose a paper again.
  connect(papers_, &QComboBox::activated, this, [this](int index) {
    // Sizes typed so far are still only in the fields; they are handed over first so that the
    // model works from them and ShowSize does not bring back older values.
    model_.Width = width_->text();
    model_.Height = height_->text();
    model_.ChoosePaper(index);
    ShowSize();
  });
  connect(landscape_, &QRadioButton::toggled, picture,
          [picture](bool landscape) { picture->setPixmap(OrientationPicture(landscape)); });
  // One button is enough: the pair is exclusive, so landscape_ toggles whichever of the two is
  // clicked, and its state tells the direction.
  connect(landscape_, &QRadioButton::toggled, this, [this](bool landscape) {
    model_.Width = width_->text();
    model_.Height = height_->text();
    model_.ChooseOrientation(landscape);
    ShowSize();
  });
  for (QLineEdit *edit : {width_, height_})
    connect(edit, &QLineEdit::textEdited, this, [this] {
      // textEdited is not emitted for setText, so ShowSize does not count as typing. The model is
      // told only that a size was typed; the text itself is copied by a later handler or by
      // Confirm.
      model_.SizeTyped();
      papers_->setCurrentIndex(model_.PaperIndex());
    });
  return tab;
}

QWidget *TPageEditorDialog::CreateOtherTab() {
  auto *tab = new QWidget;
  auto *layout = new QHBoxLayout(tab);
  auto *columns = Named(new QGroupBox(UIText("2717"), tab), "ColumnsGB");
  auto *columnsLayout = new QGridLayout(columns);
  columns_ = Named(new QSpinBox(columns), "ColumnsNumberE");
  // The spin box clamps to this range, so a model value of 150 would show, and be confirmed, as
  // 100.
  columns_->setRange(0, 100);
  columns_->setValue(model_.Columns);
  columnWidth_ = LengthEdit(columns, "ColumnWidthE", model_.ColumnWidth);
  // One column position to a line; Confirm splits the text the same way.
  positions_ = Named(new QPlainTextEdit(model_.ColumnPositions.join('\n'), columns), "ColumnPositionsM");
  positions_->setFixedSize(100, 90);
  columnsLayout->addWidget(new QLabel(UIText("2718"), columns), 0, 0);
  columnsLayout->addWidget(columns_, 0, 1);
  columnsLayout->addWidget(new QLabel(UIText("2719"), columns), 1, 0);
  columnsLayout->addWidget(columnWidth_, 1, 1);
  columnsLayout->addWidget(new QLabel(model_.UnitText(), columns), 1, 2);
  columnsLayout->addWidget(new QLabel(UIText("2720"), columns), 2, 0, Qt::AlignTop);
  columnsLayout->addWidget(positions_, 2, 1);
  columnsLayout->setRowStretch(3, 1);
  layout->addWidget(columns);
  // Connected after setValue, so opening the dialog leaves the stored column width and positions
  // alone; they are worked out again only when the count changes.
  connect(columns_, &QSpinBox::valueChanged, this, [this](int count) {
    // The column width follows the paper and margins as they are typed now.
    model_.Width = width_->text();
    // Indexes 0 and 2 are the left and right margins; the vertical ones are not handed over here.
    model_.LeftMargin = margins_[0]->text();
    model_.RightMargin = margins_[2]->text();
    RunGuarded(*this, [&] {
      // If this throws, ShowColumns is skipped and the width and positions keep their present
      // texts.
      model_.ColumnsChanged(count);
      ShowColumns();
    });
  });

  auto *other = Named(new QGroupBox(UIText("2721"), tab), "OtherGB");
  auto *otherLayout = new QVBoxLayout(other);
  auto *duplexRow = new QHBoxLayout;
  duplex_ = Named(new QComboBox(other), "DuplexCB");
  // The row number is stored as the model's Duplex value, so this order must not change without
  // the model.
  for (const char *key : {"dupDefault", "dupVert", "dupHorz", "dupSimpl"})
    duplex_->addItem(UIText(key));
  duplex_->setCurrentIndex(model_.Duplex);
  duplexRow->addWidget(new QLabel(UIText("2722"), other));
  duplexRow->addWidget(duplex_, 1);
  otherLayout->addLayout(duplexRow);
  const auto check = [&](const char *name, const char *key, bool value) {
    auto *box = Named(new QCheckBox(UIText(key), other), name);
    box->setChecked(value);
    otherLayout->addWidget(box);
    return box;
  };
  printOnPrevious_ = check("PrintOnPrevCB", "2723", model_.PrintOnPreviousPage);
  mirror_ = check("MirrorMarginsCB", "2724", model_.MirrorMargins);
  largeHeight_ = check("LargeHeightCB", "2725", model_.LargeDesignHeight);
  endlessWidth_ = check("EndlessWidthCB", "2726", model_.EndlessWidth);
  endlessHeight_ = check("EndlessHeightCB", "2727", model_.EndlessHeight);
  otherLayout->addStretch();
  layout->addWidget(other);
  return tab;
}

// Shows the model's size and paper. It overwrites whatever is in the fields, so handlers copy the
// typed texts into the model before calling it.
void TPageEditorDialog::ShowSize() {
  width_->setText(model_.Width);
  height_->setText(model_.Height);
  papers_->setCurrentIndex(model_.PaperIndex());
}

// Replaces the width and positions typed by hand, so it runs only after the model has recomputed
// them for a new column count.
void TPageEditorDialog::ShowColumns() {
  columnWidth_->setText(model_.ColumnWidth);
  positions_->setPlainText(model_.ColumnPositions.join('\n'));
}

// Copies the controls into the model, checks it, and applies it only when there is no error.
// Orientation and paper are not copied, since their handlers have already passed them on. After an
// error the model keeps the refused texts, and the next OK overwrites them from the controls.
bool TPageEditorDialog::Confirm() {
  model_.Width = width_->text();
  model_.Height = height_->text();
  model_.LeftMargin = margins_[0]->text();
  model_.TopMargin = margins_[1]->text();
  model_.RightMargin = margins_[2]->text();
  model_.BottomMargin = margins_[3]->text();
  model_.BinIndex = bin_->currentIndex();
  model_.BinOtherPagesIndex = binOther_->currentIndex();
  model_.Columns = columns_->value();
  model_.ColumnWidth = columnWidth_->text();
  // Empty lines are dropped, so "10\n\n20\n" gives the two positions 10 and 20; a line holding
  // only spaces still counts as one.
  model_.ColumnPositions = positions_->toPlainText().split('\n', Qt::SkipEmptyParts);
  model_.Duplex = duplex_->currentIndex();
  model_.PrintOnPreviousPage = printOnPrevious_->isChecked();
  model_.MirrorMargins = mirror_->isChecked();
  model_.LargeDesignHeight = largeHeight_->isChecked();
  model_.EndlessWidth = endlessWidth_->isChecked();
  model_.EndlessHeight = endlessHeight_->isChecked();
  // Has to come after all the copying, so that the check sees the same values that Apply will use.
  const QString error = model_.InputError();
  if (!error.isEmpty()) {
    UIServices().MessageBox(error, windowTitle(), MB_OK | MB_ICONERROR);
    return false;
  }
  model_.Apply();
  return true;
}

bool ShowPageEditor(TqlxReportPage &page, int units, QWidget *parent) {
  TqlxCustomPrinter *printer = SharedPrinters().Current();
  // Without a current printer no dialog appears, and the caller gets the same false as after a
  // cancel.
  if (!printer)
    return false;
  // Declared before the dialog, which refers to it: locals are destroyed in reverse order, so the
  // model goes last.
  TqlxPageEditorModel model(page, *printer, units);
  TPageEditorDialog dialog(model, parent);
  KeepDialogPlace(dialog, dynamic_cast<TqlxReport *>(page.OwnerReport()));
  // Accepted means that Confirm has already applied the model, so there is nothing left to write
  // here.
  return dialog.exec() == QDialog::Accepted;
}

} // namespace qlx::designer_ui
