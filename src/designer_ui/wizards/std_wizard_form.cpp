// The report wizard's window.
#include "designer_ui/wizards/std_wizard_form.h"

#include "designer/designer_controller.h"
#include "designer/wizards/std_wizard_model.h"
#include "designer_ui/designer_form.h"
#include "designer_ui/ui_guard.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/qt_surface.h"
#include "platform/rtl/string_lists.h"
#include "report/resources/resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qlx::designer_ui {

namespace {

// A preview: the window colour in a black border, and the sample's text
// objects drawn by themselves at scale 1, 10 pixels in.
class TSamplePreview : public QWidget {
public:
  // Keeps a reference to the sample, not a copy. The form can restyle or replace its sample and
  // needs only update() to show it, but the sample must exist for as long as the preview is
  // painted.
  TSamplePreview(const TqlxWizardSample &sample, QWidget *parent) : QWidget(parent), sample_(sample) {
    setMinimumSize(360, 200);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    // Everything is drawn into an image of the widget's size first and copied to the screen in one
    // step at the end.
    QImage image(size(), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Base));
    {
      TCanvas canvas(MakeImageSurface(&image));
      for (const auto &memo : sample_)
        memo->Draw(&canvas, 1, 1, 10, 10);
      // The canvas gives up the image before the painter below opens on it, as a paint device
      // takes one painter at a time.
      canvas.ReleaseSurface();
    }
    QPainter painter(&image);
    painter.setPen(Qt::black);
    // A one pixel outline reaches one pixel beyond the given width and height, hence the -1: at a
    // width of 360 the border runs from column 0 to 359.
    painter.drawRect(0, 0, width() - 1, height() - 1);
    QPainter(this).drawImage(0, 0, image);
  }

private:
  const TqlxWizardSample &sample_;
};

// The sheet of the chosen orientation.
class TOrientationPicture : public QWidget {
public:
  // Refers to the caller's flag and reads it at each paint. The caller has to call update() after
  // changing it, and must not pass a temporary.
  TOrientationPicture(const bool &portrait, QWidget *parent) : QWidget(parent), portrait_(portrait) {
    setFixedSize(48, 48);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    // Landscape is the portrait rectangle with the coordinates swapped, 40 by 28 instead of 28 by
    // 40; both fit the fixed 48 by 48 widget.
    const QRect sheet = portrait_ ? QRect(10, 2, 28, 40) : QRect(2, 10, 40, 28);
    painter.fillRect(sheet, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(sheet);
    // Lines of text, 5 pixels apart. In portrait the sheet spans 2 to 41, so they fall at 8, 13,
    // 18, 23, 28 and 33; in landscape there are four, from 16 to 31.
    for (int y = sheet.top() + 6; y < sheet.bottom() - 4; y += 5)
      painter.drawLine(sheet.left() + 4, y, sheet.right() - 4, y);
  }

private:
  const bool &portrait_;
};

// Collects the rows in ascending order, whatever order they were clicked in.
std::vector<int> SelectedRows(const QListWidget &list) {
  std::vector<int> rows;
  for (int i = 0; i < list.count(); ++i)
    if (list.item(i)->isSelected())
      rows.push_back(i);
  return rows;
}

// Replaces the whole content, which loses the old selection, and then chooses the given row. A row
// outside the list chooses nothing: callers pass -1 on purpose, and row 0 of an empty list is
// harmless.
void Fill(QListWidget &list, const QStringList &items, int row) {
  list.clear();
  list.addItems(items);
  if (row >= 0 && row < list.count()) {
    list.setCurrentRow(row);
    list.item(row)->setSelected(true);
  }
}

QPushButton *Button(const char *key, const char *name, QWidget *parent) {
  return Named(new QPushButton(UIText(key), parent), name);
}

// The field and group steps: two lists with the move buttons between them and
// up and down (for the second list, calling move with -1 or +1) beside it.
struct TListStep {
  const char *stepKey, *fromKey, *toKey;
  QListWidget *from, *to;
  std::vector<QPushButton *> moves;
  const char *upName, *downName, *upTip, *downTip;
};

// Fills an empty tab from the step's description. The lists and move buttons must already exist;
// up and down are made here because both steps treat them alike.
void LayOutListStep(QWidget &tab, const TListStep &step, const std::function<void(int)> &move) {
  auto *up = Named(new QPushButton(QString::fromUtf8("\u25B2"), &tab), step.upName);
  auto *down = Named(new QPushButton(QString::fromUtf8("\u25BC"), &tab), step.downName);
  up->setToolTip(UIText(step.upTip));
  down->setToolTip(UIText(step.downTip));
  // The callback is captured by value, since the caller's function object is gone long before a
  // button is clicked.
  QObject::connect(up, &QPushButton::clicked, &tab, [move] { move(-1); });
  QObject::connect(down, &QPushButton::clicked, &tab, [move] { move(1); });
  // The stretch above and below keeps the buttons in the vertical middle, beside the lists.
  auto column = [](std::vector<QPushButton *> buttons) {
    auto *box = new QVBoxLayout;
    box->addStretch();
    for (QPushButton *button : buttons)
      box->addWidget(button);
    box->addStretch();
    return box;
  };
  auto *layout = new QGridLayout(&tab);
  // Grid columns are source list, move buttons, target list, up and down; the step's text spans
  // all four.
  layout->addWidget(new QLabel(UIText(step.stepKey), &tab), 0, 0, 1, 4);
  layout->addWidget(new QLabel(UIText(step.fromKey), &tab), 1, 0);
  layout->addWidget(new QLabel(UIText(step.toKey), &tab), 1, 2);
  layout->addWidget(step.from, 2, 0);
  layout->addLayout(column(step.moves), 2, 1);
  layout->addWidget(step.to, 2, 2);
  layout->addLayout(column({up, down}), 2, 3);
}

} // namespace

// Builds the steps as tabs and keeps the answers in the model, which the handlers change at once.
// The order matters: FieldsTab fills its lists while the groups lists do not exist yet, which
// ShowFields allows for, and the groups and the layout sample are filled at the end, when all the
// widgets they need are there.
TqlxStdWizardForm::TqlxStdWizardForm(TqlxStdWizardModel &model, TqlxDesignerController &designer, QWidget *parent)
    : QDialog(parent), model_(model), designer_(designer), styleSample_(StyleSample()), layoutSample_(LayoutSample(true)) {
  setObjectName("TqlxStdWizardForm");
  setWindowTitle(UIText("5600"));
  pages_ = Named(new QTabWidget(this), "Pages");
  pages_->addTab(DataTab(), UIText("5601"));
  pages_->addTab(FieldsTab(), UIText("5602"));
  pages_->addTab(GroupsTab(), UIText("5603"));
  pages_->addTab(LayoutTab(), UIText("5604"));
  // A character printer has no styles.
  if (!model_.DotMatrix())
    pages_->addTab(StyleTab(), UIText("5605"));

  back_ = Button("5627", "BackB", this);
  next_ = Button("5628", "NextB", this);
  QPushButton *finish = Button("5629", "FinishB", this);
  // Finish is the default button and is not tied to the last step, so Enter can accept the model's
  // present settings from an earlier one.
  finish->setDefault(true);
  // Neither handler checks the range; UpdateButtons disables Back on the first step and Next on
  // the last.
  connect(back_, &QPushButton::clicked, this, [this] { pages_->setCurrentIndex(pages_->currentIndex() - 1); });
  connect(next_, &QPushButton::clicked, this, [this] { pages_->setCurrentIndex(pages_->currentIndex() + 1); });
  connect(finish, &QPushButton::clicked, this, &QDialog::accept);
  // Connected only now because adding the first tab already changes the current page, and
  // UpdateButtons needs back_ and next_.
  connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
    // Showing the groups step selects the first field that can become a group.
    if (index == 2 && candidates_->count() > 0 && candidates_->currentRow() < 0)
      candidates_->setCurrentRow(0);
    UpdateButtons();
  });
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(back_);
  buttons->addWidget(next_);
  buttons->addSpacing(12);
  buttons->addWidget(finish);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(pages_, 1);
  layout->addLayout(buttons);
  AddHelpKey(*this, objectName());
  // The size is fixed at what the tabs need, but at least 443 by 317.
  setFixedSize(sizeHint().expandedTo(QSize(443, 317)));
  // An empty style sheet has no entry to apply, so the sample then keeps its own look.
  if (model_.StyleSheet().Count() > 0)
    ApplySampleStyle(styleSample_, model_.StyleSheet().Items(model_.StyleIndex));
  ShowGroups(0, -1);
  ShowLayoutSample();
  UpdateButtons();
}

TqlxStdWizardForm::~TqlxStdWizardForm() = default;

QWidget *TqlxStdWizardForm::DataTab() {
  auto *tab = new QWidget;
  auto *dataSets = Named(new QComboBox(tab), "DatasetsCB");
  dataSets->setFixedWidth(145);
  dataSets->addItems(model_.DataSetNames());
  dataSets->setCurrentIndex(model_.DataSetIndex());
  // Connected after the first index is set: the handler refills the fields lists, which are not
  // built until the next tab.
  connect(dataSets, &QComboBox::currentIndexChanged, this, [this](int index) {
    model_.SelectDataSet(index);
    ShowFields(0, -1);
    // ShowFields has just refilled the groups with the first candidate chosen. This second fill
    // drops that choice, and the page change handler makes it again when the groups step is shown.
    ShowGroups(-1, -1);
  });
  auto *newTable = Button("5630", "NewTableB", tab);
  auto *newQuery = Button("5631", "NewQueryB", tab);
  // The database wizards come with the database components; until one is
  // registered there is nothing to run.
  for (auto [button, className] : {std::pair{newTable, "TqlxDBTableWizard"}, {newQuery, "TqlxDBQueryWizard"}}) {
    button->setEnabled(TqlxStdWizardModel::DatabaseWizardRegistered(className));
    // The handler outlives the loop, so the button's class name and the combo box pointer are
    // captured by value.
    connect(button, &QPushButton::clicked, this, [this, dataSets, className] {
      Guarded(this, [&] {
        // A wizard that reports false leaves the combo box and the fields as they are.
        if (!model_.RunDatabaseWizard(designer_, className))
          return;
        // Clearing and refilling the combo box changes its index several times. Unblocked, each
        // change would call SelectDataSet and overwrite the model's data set before its index is
        // read below; with the signals off, the fields are refreshed by hand.
        const QSignalBlocker quiet(dataSets);
        dataSets->clear();
        dataSets->addItems(model_.DataSetNames());
        dataSets->setCurrentIndex(model_.DataSetIndex());
        ShowFields(0, -1);
      });
    });
  }
  auto *layout = new QGridLayout(tab);
  layout->addWidget(new QLabel(UIText("5606"), tab), 0, 0, 1, 3);
  layout->addWidget(dataSets, 1, 0);
  layout->addWidget(newTable, 1, 1);
  layout->addWidget(newQuery, 1, 2);
  layout->setRowStretch(2, 1);
  layout->setColumnStretch(3, 1);
  return tab;
}

QWidget *TqlxStdWizardForm::FieldsTab() {
  auto *tab = new QWidget;
  available_ = Named(new QListWidget(tab), "FieldsLB");
  selected_ = Named(new QListWidget(tab), "SelectedFieldsLB");
  for (QListWidget *list : {available_, selected_}) {
    // Several fields can be moved at once, unlike in the groups step, where a single row is passed
    // to the model.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setFixedSize(145, 188);
  }
  auto *add = Button("5611", "AddFieldB", tab);
  auto *addAll = Button("5612", "AddAllFieldsB", tab);
  auto *remove = Button("5613", "RemoveFieldB", tab);
  auto *removeAll = Button("5614", "RemoveAllFieldsB", tab);
  connect(add, &QPushButton::clicked, this, [this] {
    // The selected rows are read before ShowFields clears the lists. The model's result becomes
    // the chosen row on the available side, and -1 leaves the other list without a choice;
    // removing works the other way round.
    ShowFields(model_.AddFields(SelectedRows(*available_)), -1);
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    ShowFields(-1, model_.RemoveFields(SelectedRows(*selected_)));
  });
  connect(addAll, &QPushButton::clicked, this, [this] {
    model_.AddAllFields();
    // The available list has just been emptied into the other one, so the choice moves to the
    // first row there.
    ShowFields(-1, 0);
  });
  connect(removeAll, &QPushButton::clicked, this, [this] {
    model_.RemoveAllFields();
    ShowFields(0, -1);
  });
  LayOutListStep(*tab, {"5607", "5618", "5617", available_, selected_, {add, addAll, remove, removeAll}, "FieldUpB",
                        "FieldDownB", "5632", "5633"},
                 [this](int step) { ShowFields(-1, model_.MoveField(selected_->currentRow(), step)); });
  // Only the two fields lists are filled by this call, as candidates_ is not set until GroupsTab
  // runs.
  ShowFields(0, -1);
  return tab;
}

QWidget *TqlxStdWizardForm::GroupsTab() {
  auto *tab = new QWidget;
  candidates_ = Named(new QListWidget(tab), "GroupFieldsLB");
  groups_ = Named(new QListWidget(tab), "GroupsLB");
  for (QListWidget *list : {candidates_, groups_})
    list->setFixedSize(145, 188);
  auto *add = Button("5615", "AddGroupB", tab);
  auto *remove = Button("5616", "RemoveGroupB", tab);
  connect(add, &QPushButton::clicked, this, [this] {
    // Without a chosen candidate the button does nothing. Otherwise both current rows are read
    // before ShowGroups clears the lists, so the groups list keeps its chosen row while the
    // candidates take the row the model returns.
    if (candidates_->currentRow() >= 0)
      ShowGroups(model_.AddGroup(candidates_->currentRow()), groups_->currentRow());
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    if (groups_->currentRow() >= 0)
      ShowGroups(candidates_->currentRow(), model_.RemoveGroup(groups_->currentRow()));
  });
  LayOutListStep(*tab, {"5608", "5618", "5619", candidates_, groups_, {add, remove}, "GroupUpB", "GroupDownB", "5634",
                        "5635"},
                 [this](int step) {
                   ShowGroups(candidates_->currentRow(), model_.MoveGroup(groups_->currentRow(), step));
                 });
  return tab;
}

QWidget *TqlxStdWizardForm::LayoutTab() {
  auto *tab = new QWidget;
  auto *orientation = new QGroupBox(UIText("5620"), tab);
  portrait_ = Named(new QRadioButton(UIText("5622"), orientation), "PortraitRB");
  auto *landscape = Named(new QRadioButton(UIText("5623"), orientation), "LandscapeRB");
  (model_.Portrait ? portrait_ : landscape)->setChecked(true);
  // The picture watches the model's own flag, so the handler below must set the flag before it
  // asks for a repaint.
  orientationPicture_ = new TOrientationPicture(model_.Portrait, orientation);
  // One connection serves both buttons: radio buttons with the same parent exclude each other, so
  // choosing landscape toggles this one off and stores false.
  connect(portrait_, &QRadioButton::toggled, this, [this](bool checked) {
    model_.Portrait = checked;
    orientationPicture_->update();
  });
  auto *orientationLayout = new QGridLayout(orientation);
  orientationLayout->addWidget(portrait_, 0, 0);
  orientationLayout->addWidget(landscape, 1, 0);
  orientationLayout->addWidget(orientationPicture_, 0, 1, 2, 1);

  // A group box of its own keeps this pair apart from the orientation pair; under one parent the
  // four buttons would exclude each other.
  auto *kind = new QGroupBox(UIText("5621"), tab);
  tabular_ = Named(new QRadioButton(UIText("5624"), kind), "TabularRB");
  auto *columnar = Named(new QRadioButton(UIText("5625"), kind), "ColumnarRB");
  (model_.Tabular ? tabular_ : columnar)->setChecked(true);
  connect(tabular_, &QRadioButton::toggled, this, [this](bool checked) {
    model_.Tabular = checked;
    ShowLayoutSample();
  });
  auto *kindLayout = new QVBoxLayout(kind);
  kindLayout->addWidget(tabular_);
  kindLayout->addWidget(columnar);

  fit_ = Named(new QCheckBox(UIText("5626"), tab), "FitWidthCB");
  fit_->setChecked(model_.FitToWidth);
  connect(fit_, &QCheckBox::toggled, this, [this](bool checked) { model_.FitToWidth = checked; });
  // Bound to layoutSample_, whose final content the constructor puts in through ShowLayoutSample.
  layoutPreview_ = Named(new TSamplePreview(layoutSample_, tab), "LayoutPB");

  auto *left = new QVBoxLayout;
  left->addWidget(orientation);
  left->addWidget(kind);
  left->addWidget(fit_);
  left->addStretch();
  auto *layout = new QGridLayout(tab);
  layout->addWidget(new QLabel(UIText("5609"), tab), 0, 0, 1, 2);
  layout->addLayout(left, 1, 0);
  layout->addWidget(layoutPreview_, 1, 1);
  return tab;
}

QWidget *TqlxStdWizardForm::StyleTab() {
  auto *tab = new QWidget;
  styles_ = Named(new QListWidget(tab), "StyleLB");
  styles_->setFixedWidth(145);
  TStringList names;
  model_.StyleSheet().GetList(names);
  for (int i = 0; i < names.Count(); ++i)
    styles_->addItem(names.Strings(i));
  // Set before the handler is connected, so opening the step neither writes to the model nor
  // touches a preview that does not exist yet.
  styles_->setCurrentRow(model_.StyleIndex);
  stylePreview_ = Named(new TSamplePreview(styleSample_, tab), "StylePB");
  stylePreview_->setMinimumSize(290, 200);
  connect(styles_, &QListWidget::currentRowChanged, this, [this](int row) {
    // The row is -1 when the list has no current item, which is no index into the style sheet.
    if (row < 0)
      return;
    model_.StyleIndex = row;
    // The sample is restyled in place and the preview refers to it, so a repaint is all that is
    // left to do. The row serves directly as the style's index, so the list must keep the order of
    // the style sheet.
    ApplySampleStyle(styleSample_, model_.StyleSheet().Items(row));
    stylePreview_->update();
  });
  auto *layout = new QGridLayout(tab);
  layout->addWidget(new QLabel(UIText("5610"), tab), 0, 0, 1, 2);
  layout->addWidget(new QLabel(UIText("5636"), tab), 1, 0);
  layout->addWidget(styles_, 2, 0);
  layout->addWidget(stylePreview_, 2, 1);
  return tab;
}

// Refills both lists from the model, so callers change the model first and then pass the rows to
// choose, with -1 for none.
void TqlxStdWizardForm::ShowFields(int availableRow, int selectedRow) {
  Fill(*available_, model_.AvailableFields(), availableRow);
  Fill(*selected_, model_.SelectedFields(), selectedRow);
  // Every change of the chosen fields starts the groups over.
  if (candidates_)
    ShowGroups(0, -1);
}

// Refills only; the groups themselves live in the model.
void TqlxStdWizardForm::ShowGroups(int candidateRow, int groupRow) {
  Fill(*candidates_, model_.GroupCandidates(), candidateRow);
  Fill(*groups_, model_.Groups(), groupRow);
}

void TqlxStdWizardForm::UpdateButtons() {
  back_->setEnabled(pages_->currentIndex() > 0);
  // The count follows the tabs really added: Next stops at index 4 with the style step and at 3
  // without it.
  next_->setEnabled(pages_->currentIndex() < pages_->count() - 1);
}

void TqlxStdWizardForm::ShowLayoutSample() {
  // Replaces the content of the member that the preview refers to, so the preview itself need not
  // be told of a new sample.
  layoutSample_ = LayoutSample(model_.Tabular);
  // The layout sample takes the first style of the sheet, whichever one is chosen in the style
  // step.
  if (model_.StyleSheet().Count() > 0)
    ApplySampleStyle(layoutSample_, model_.StyleSheet().Items(0));
  if (layoutPreview_)
    layoutPreview_->update();
}

// The result tells only how the dialog was closed. The handlers write to the model as the user
// goes, so after false it still holds the changes, and the caller must not treat it as untouched.
bool ShowStdWizardForm(TqlxStdWizardModel &model, TqlxDesignerController &designer) {
  // A designer that is not a TqlxDesignerForm gives null here, and the dialog then opens without a
  // parent window.
  auto *form = dynamic_cast<TqlxDesignerForm *>(&designer);
  TqlxStdWizardForm dialog(model, designer, form ? form->Window() : nullptr);
  return dialog.exec() == QDialog::Accepted;
}

} // namespace qlx::designer_ui
