// The paste mapper dialog.
#include "shell_ui/grid/field_mapper_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The source column's editor: the pick list in an editable combo box; a title
// that is none of the sources is refused with a beep.
class TzrSourceDelegate : public QStyledItemDelegate {
public:
  TzrSourceDelegate(TzrFieldMapperModel &model, QObject *parent) : QStyledItemDelegate(parent), model_(model) {}

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override {
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->addItems(model_.PickList());
    return combo;
  }
  // The combo box is editable, so setCurrentText also shows a text that is not in the pick list,
  // such as an empty one.
  void setEditorData(QWidget *editor, const QModelIndex &index) const override {
    static_cast<QComboBox *>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
  }
  // The model decides whether the typed title is accepted; on false the text is dropped with the
  // editor.
  void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override {
    if (!model->setData(index, static_cast<QComboBox *>(editor)->currentText()))
      QApplication::beep();
  }

private:
  TzrFieldMapperModel &model_;
};

} // namespace

// The table is built over a model with no sources or targets yet; showEvent fills it. The map
// commands act on the model directly, and nothing is kept as the result until Potvrdi.
TfmFieldMapper::TfmFieldMapper(QWidget *owner) : QDialog(owner, Qt::Tool) {
  setObjectName("fmFieldMapper");
  setWindowTitle("Import");
  resize(449, 307);
  auto *layout = new QVBoxLayout(this);
  grid_ = new QTableView(this);
  grid_->setObjectName("grid");
  grid_->setModel(&model_);
  // A view does not own its delegate, so the table is made its parent to have it deleted.
  grid_->setItemDelegateForColumn(TzrFieldMapperModel::colSource, new TzrSourceDelegate(model_, grid_));
  grid_->setColumnWidth(0, 200);
  grid_->setColumnWidth(1, 200);
  grid_->verticalHeader()->setDefaultSectionSize(20);
  // A cell opens its editor as soon as it becomes current, which is why Potvrdi has to finish an
  // open edit before it reads the model.
  grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  layout->addWidget(grid_, 1);
  auto *buttons = new QHBoxLayout;
  auto addButton = [&](const char *name, const QString &caption) {
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    buttons->addWidget(button);
    return button;
  };
  connect(addButton("btnByName", "Spoji po Imenu"), &QPushButton::clicked, this, [this] { model_.MapByName(); });
  connect(addButton("btnByOrder", "Spoji po Redoslj."), &QPushButton::clicked, this, [this] { model_.MapByOrder(); });
  buttons->addStretch(1);
  QPushButton *ok = addButton("btnOK", "Potvrdi");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] {
    // A pending edit is taken first.
    grid_->setCurrentIndex(QModelIndex());
    // Copied before accept so that ChosenSource can answer once exec returns. Odustani skips this
    // and leaves chosen_ as it was.
    chosen_ = model_.Chosen();
    accept();
  });
  connect(addButton("btnCancel", "Odustani"), &QPushButton::clicked, this, &QDialog::reject);
  layout->addLayout(buttons);
}

// Sources and targets are only collected here, so they have to be added before the dialog is
// shown; later ones stay out of the model until the next show.
void TfmFieldMapper::AddSource(const QString &title) { sources_ << title; }

void TfmFieldMapper::AddTarget(const QString &name) { targets_ << name; }

// value gives an empty string for an index outside the list, so asking before Potvrdi, when the
// list is still empty, does no harm.
QString TfmFieldMapper::ChosenSource(int index) const { return chosen_.value(index); }

// The model is filled before the base call, so the rows are there when the dialog appears.
void TfmFieldMapper::showEvent(QShowEvent *event) {
  model_.SetSources(sources_);
  model_.SetTargets(targets_);
  QDialog::showEvent(event);
}
