// The column settings dialog.
#include "shell_ui/grid/column_settings_dialog.h"

#include "report/resources/message_boxes.h"
#include "shell_ui/grid/zr_db_grid.h"

#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Dragging an entry onto another one moves it there: before the target when
// the target lies above, else after it.
class TzrColumnList : public QListView {
public:
  TzrColumnList(TfmPodesavanjeStupaca &dialog, QWidget *parent) : QListView(parent), dialog_(dialog) {}

protected:
  // The base handler is not called: the dialog's MoveTo reorders the model and keeps the moved
  // entry selected. The dragged entry is taken to be the current one.
  void dropEvent(QDropEvent *event) override {
    const int from = currentIndex().row();
    const QModelIndex target = indexAt(event->position().toPoint());
    // Reported as ignored so that the view that started the drag does not remove the source row,
    // as it would after a finished move.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // A drop on empty space or on the entry itself changes nothing.
    if (from >= 0 && target.isValid() && target.row() != from)
      dialog_.MoveTo(from, target.row());
  }

private:
  TfmPodesavanjeStupaca &dialog_;
};

} // namespace

TfmPodesavanjeStupaca::TfmPodesavanjeStupaca(TzrDBGrid &grid, QWidget *owner) : QDialog(owner), grid_(grid) {
  setObjectName("fmPodesavanjeStupaca");
  setWindowTitle(QStringLiteral("Podešavanje stupaca"));
  resize(373, 449);
  // Edits stay in this model until done hands them to the grid, so leaving with Odustani sets no
  // columns.
  model_.Fill(grid.Core());

  auto *layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Odaberite stupce koje želite prikazati u gridu."), this), 0, 0, 1, 2);
  lvColumns_ = new TzrColumnList(*this, this);
  lvColumns_->setObjectName("lvColumns");
  lvColumns_->setModel(&model_);
  lvColumns_->setDragDropMode(QAbstractItemView::InternalMove);
  lvColumns_->setDefaultDropAction(Qt::MoveAction);
  lvColumns_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(lvColumns_, 1, 0);

  auto *buttons = new QVBoxLayout;
  // No check is needed here: without a selection row is -1, and MoveTo refuses it even though -1 +
  // 1 would be a valid target.
  auto moveBy = [this](int step) {
    const int row = Selected();
    MoveTo(row, row + step);
  };
  naVrh_ = AddButton("btnNaVrh", "Na vrh", [this] { MoveTo(Selected(), 0); });
  gore_ = AddButton("btnGore", "Gore", [moveBy] { moveBy(-1); });
  dolje_ = AddButton("btnDolje", "Dolje", [moveBy] { moveBy(1); });
  prikazi_ = AddButton("btnPrikazi", QStringLiteral("Prikaži"), [this] { model_.SetChecked(Selected(), true); });
  sakrij_ = AddButton("btnSakrij", "Sakrij", [this] { model_.SetChecked(Selected(), false); });
  prikaziSve_ = AddButton("btnPrikaziSve", QStringLiteral("Prikaži sve"), [this] { model_.SetAllChecked(true); });
  sakrijSve_ = AddButton("btnSakrijSve", "Sakrij sve", [this] { model_.SetAllChecked(false); });
  for (QPushButton *button : {naVrh_, gore_, dolje_, prikazi_, sakrij_, prikaziSve_, sakrijSve_})
    buttons->addWidget(button);
  buttons->addStretch(1);
  layout->addLayout(buttons, 1, 1);

  auto *widthRow = new QHBoxLayout;
  widthRow->addWidget(new QLabel(QStringLiteral("Širina stupca (broj znakova):"), this));
  edColumnWidth_ = new QSpinBox(this);
  edColumnWidth_->setObjectName("edColumnWidth");
  edColumnWidth_->setRange(0, 9999);
  widthRow->addWidget(edColumnWidth_);
  widthRow->addStretch(1);
  layout->addLayout(widthRow, 2, 0, 1, 2);
  // Only the user's own changes are written to the entry; UpdateActions raises showingWidth_ while
  // it fills the box.
  connect(edColumnWidth_, &QSpinBox::valueChanged, this, [this](int value) {
    if (!showingWidth_)
      model_.SetWidth(Selected(), value);
  });

  auto *bottom = new QHBoxLayout;
  bottom->addStretch(1);
  auto *ok = new QPushButton("Potvrdi", this);
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  auto *cancel = new QPushButton("Odustani", this);
  cancel->setObjectName("btnCancel");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  layout->addLayout(bottom, 3, 0, 1, 2);

  connect(lvColumns_, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
    if (!index.isValid() || !model_.Entries()[std::size_t(index.row())].Checked)
      return;
    // With proportional sizing the columns are stretched to the grid's width, so leftColumn_ stays
    // 1. Otherwise it has to be set before accept, which runs done and passes it to the grid.
    if (!grid_.Core().Options.Contains(dgProportionalColResize))
      leftColumn_ = model_.CheckedUpTo(index.row());
    accept();
  });
  // A mouse click makes an entry current before it selects it: the commands
  // and the width box follow the selection too.
  connect(lvColumns_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateActions(); });
  connect(lvColumns_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
  connect(&model_, &QAbstractItemModel::dataChanged, this, [this] { UpdateActions(); });
  connect(&model_, &QAbstractItemModel::rowsMoved, this, [this] { UpdateActions(); });
  if (model_.rowCount() > 0)
    lvColumns_->setCurrentIndex(model_.index(0));
  // Called directly as well, since an empty list gives no selection signal that would disable the
  // buttons.
  UpdateActions();
}

// The button belongs to the dialog but is in no layout yet; the constructor adds it. The command
// is moved into the connection and lives as long as the button does.
QPushButton *TfmPodesavanjeStupaca::AddButton(const char *name, const QString &caption,
                                              std::function<void()> command) {
  auto *button = new QPushButton(caption, this);
  button->setObjectName(name);
  connect(button, &QPushButton::clicked, this, [this, command = std::move(command)] {
    command();
    UpdateActions();
  });
  return button;
}

// An entry can be current without being selected, for instance in the middle of a click, so both
// are required before a command may act on it.
int TfmPodesavanjeStupaca::Selected() const {
  const QModelIndex current = lvColumns_->currentIndex();
  return current.isValid() && lvColumns_->selectionModel()->isSelected(current) ? current.row() : -1;
}

// Also the range check for the step buttons: in a list of 5, moving row 4 down asks for row 5 and
// is ignored. Afterwards the moved entry is made current, so pressing the button again moves the
// same column on.
void TfmPodesavanjeStupaca::MoveTo(int row, int to) {
  if (row < 0 || to < 0 || to >= model_.rowCount() || row == to)
    return;
  model_.MoveTo(row, to);
  lvColumns_->setCurrentIndex(model_.index(to));
  lvColumns_->scrollTo(model_.index(to));
}

// Brings the buttons and the width box in line with the selection and the check marks. In a list
// of 3 with row 0 selected, the two upward commands are off and Dolje is on; with nothing
// selected, only the two commands for all columns can be on.
void TfmPodesavanjeStupaca::UpdateActions() {
  const int row = Selected(), count = model_.rowCount();
  const bool checked = row >= 0 && model_.Entries()[std::size_t(row)].Checked;
  naVrh_->setEnabled(row > 0);
  gore_->setEnabled(row > 0);
  dolje_->setEnabled(row >= 0 && row < count - 1);
  prikazi_->setEnabled(row >= 0 && !checked);
  sakrij_->setEnabled(checked);
  prikaziSve_->setEnabled(count > 0 && model_.VisibleCount() < count);
  sakrijSve_->setEnabled(model_.VisibleCount() > 0);
  // setValue emits valueChanged, which would write the width back to the entry, cut to the box's
  // range of 0 to 9999 if it lay outside.
  showingWidth_ = true;
  edColumnWidth_->setEnabled(row >= 0);
  if (row >= 0)
    edColumnWidth_->setValue(model_.Entries()[std::size_t(row)].Width);
  showingWidth_ = false;
}

// Potvrdi and a double click both arrive here through accept. Returning without the base call
// keeps the dialog open, which is how a choice with no visible column is refused.
void TfmPodesavanjeStupaca::done(int result) {
  if (result == QDialog::Accepted) {
    if (model_.VisibleCount() <= 0) {
      ShowErrorBox(QStringLiteral("Najmanje jedan stupac mora biti vidljiv."));
      return;
    }
    // The columns go first, because SetLeftColumn counts the sections the header shows and needs
    // the new order in place.
    if (model_.Changed())
      grid_.Core().SetColumns(model_.Apply());
    grid_.SetLeftColumn(leftColumn_);
  }
  QDialog::done(result);
}

// Blocks until the dialog closes. The exec result is not needed, since done has already applied an
// accepted choice.
void ShowColumnSettings(TzrDBGrid &grid) {
  TfmPodesavanjeStupaca dialog(grid, &grid);
  dialog.exec();
}
