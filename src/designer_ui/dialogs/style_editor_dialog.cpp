// The style editor's widgets.
#include "designer_ui/dialogs/style_editor_dialog.h"

#include "designer/settings/designer_component.h"
#include "designer_ui/dialogs/dialog_placement.h"
#include "designer_ui/dialogs/frame_editor.h"
#include "designer_ui/selectors/color_selector.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "platform/forms/ui_services.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/qt_surface.h"
#include "platform/rtl/exceptions.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "report/objects/styles.h"
#include "report/resources/resources.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qlx::designer_ui {

namespace {

// The selected style drawn on a text object of its own, centred.
class TStyleSample : public QWidget {
public:
  TStyleSample(TqlxStyleEditorModel &model, QWidget *parent) : QWidget(parent), model_(model) {
    setObjectName("PaintBox");
    setFixedSize(216, 78);
  }

protected:
  // Draws a temporary memo on every repaint and keeps nothing between calls, so an update() after
  // a change to the selected style is enough to refresh the sample. With nothing selected it stops
  // after the background and border.
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(QColor(128, 128, 128));
    // A one-pixel pen paints the right and bottom edges one pixel outside the rectangle it is
    // given. Shrinking by one keeps the border visible: in the 216 by 78 widget it ends at column
    // 215 and row 77.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    TqlxStyleItem *item = model_.SelectedItem();
    if (!item)
      return;
    TqlxMemoView memo(nullptr);
    memo.SetColor(item->Color());
    memo.SetFont(item->Font());
    memo.SetFrame(item->Frame());
    memo.SetText(qlxResources().Get("dsStyleSample"));
    memo.SetGapX(10);
    memo.SetGapY(5);
    // The size is computed only after font, text and gaps are set, and the position only after the
    // size, because centring reads Width() and Height(). A memo 100 wide and 20 high lands at left
    // (216 - 100) / 2 = 58 and top (78 - 20) / 2 = 29.
    memo.SetWidth(memo.CalcWidth());
    memo.SetHeight(memo.CalcHeight());
    memo.SetLeft((width() - memo.Width()) / 2);
    memo.SetTop((height() - memo.Height()) / 2);
    TCanvas canvas(std::make_unique<TQtSurface>(&painter, TQtSurface::CapsOf(*this, false)));
    memo.Draw(&canvas, 1, 1, 0, 0);
  }

private:
  TqlxStyleEditorModel &model_;
};

QString StyleFilter() { return qlxResources().Get("dsStyleFile") + " (*.qs3)|*.qs3"; }

} // namespace

// Creates the widgets, then connects them, then fills the tree through RefreshStyleTree. The
// toolbar actions are made before tree_ exists, which works because their lambdas read the member
// only when triggered. The model is held by reference and must outlive the dialog.
TStyleEditorDialog::TStyleEditorDialog(TqlxStyleEditorModel &model, QWidget *parent)
    : QDialog(parent), model_(model) {
  setObjectName("TqlxStyleEditorForm");
  setWindowTitle(UIText("5100"));
  const TImageList &images = qlxResources().DesgnButtonsList();
  auto *toolbar = Named(new QToolBar(this), "ToolBar");
  // The connected lambda keeps its own copy of run, since the action can fire long after this
  // constructor and its locals are gone.
  const auto button = [&](const char *name, const char *hint, int image, std::function<void()> run) {
    // Cancel and OK show their text: the image list has no picture for them.
    QAction *action = image < 0 ? toolbar->addAction(UIText(hint))
                                : toolbar->addAction(QIcon(ImageListPixmap(images, image)), UIText(hint));
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, run] { RunGuarded(*this, run); });
  };
  // The tree is rebuilt before editing starts, because the rebuild deletes the old items and makes
  // the model's selected style the current item. That item is the one whose name is then opened
  // for editing.
  button("AddB", "5104", 84, [this] {
    model_.Add();
    RefreshStyleTree();
    tree_->editItem(tree_->currentItem());
  });
  button("DeleteB", "5105", 60, [this] {
    model_.DeleteSelected();
    RefreshStyleTree();
  });
  button("EditB", "5106", 93, [this] {
    if (tree_->currentItem())
      tree_->editItem(tree_->currentItem());
  });
  toolbar->addSeparator();
  button("LoadB", "5107", 1, [this] { Load(); });
  button("SaveB", "5108", 2, [this] { Save(); });
  toolbar->addSeparator();
  button("CancelB", "2", -1, [this] { reject(); });
  button("OkB", "1", -1, [this] { accept(); });

  tree_ = Named(new QTreeWidget(this), "StylesTV");
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(false);
  tree_->setFixedWidth(153);
  // A double click does not start a rename. Editing begins with the edit key or with an explicit
  // editItem() call.
  tree_->setEditTriggers(QAbstractItemView::EditKeyPressed);
  colorB_ = Named(new QPushButton(UIText("5101"), this), "ColorB");
  fontB_ = Named(new QPushButton(UIText("5102"), this), "FontB");
  frameB_ = Named(new QPushButton(UIText("5103"), this), "FrameB");
  sample_ = new TStyleSample(model_, this);

  auto *right = new QVBoxLayout;
  for (QPushButton *b : {colorB_, fontB_, frameB_})
    right->addWidget(b, 0, Qt::AlignLeft);
  right->addStretch();
  right->addWidget(sample_);
  auto *body = new QHBoxLayout;
  body->addWidget(tree_);
  body->addLayout(right);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(toolbar);
  layout->addLayout(body, 1);
  resize(389, 251 + 30);

  // Passes the tree's selection on to the model, with -1 for no current item. The guard matters
  // because clearing and refilling the tree also change the current item, and the model's
  // selection would be overwritten before RefreshStyleTree has read it.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
    if (refreshing_)
      return;
    model_.Select(item ? tree_->indexOfTopLevelItem(item) : -1);
    UpdateStyleButtons();
  });
  // itemChanged fires for text set by code as well as for text typed by the user, so only changes
  // made outside a refresh count as renames.
  connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) {
    if (!refreshing_)
      Rename(item);
  });
  // SelectedItem() is used unchecked here because UpdateStyleButtons disables the button while
  // nothing is selected. The callback runs later, when the selection may have changed, so it asks
  // for the item again and tests it.
  connect(colorB_, &QPushButton::clicked, this, [this] {
    auto *selector = new TqlxColorSelector(colorB_);
    selector->SetColor(model_.SelectedItem()->Color());
    selector->OnColorChanged = [this](TColor color) {
      if (TqlxStyleItem *item = model_.SelectedItem())
        item->SetColor(color);
      sample_->update();
    };
  });
  // The font dialog works on a local copy, which is written to the style only when the dialog
  // returns true. Giving up the dialog leaves the style as it was.
  connect(fontB_, &QPushButton::clicked, this, [this] {
    RunGuarded(*this, [&] {
      TFont font;
      font.Assign(model_.SelectedItem()->Font());
      if (UIServices().FontDialog(font))
        model_.SelectedItem()->SetFont(&font);
      sample_->update();
    });
  });
  // Follows the same pattern as the font: a local frame is edited and copied back only on success.
  connect(frameB_, &QPushButton::clicked, this, [this] {
    RunGuarded(*this, [&] {
      TqlxFrame frame;
      frame.Assign(model_.SelectedItem()->Frame());
      if (EditFrame(&model_.Report(), frame, this))
        model_.SelectedItem()->SetFrame(&frame);
      sample_->update();
    });
  });
  RefreshStyleTree();
}

// Rebuilds the tree so that row i stands for style i. The selection handler and Rename depend on
// this, as they use the row number as the model's index. A negative selection leaves the new tree
// without a chosen style.
void TStyleEditorDialog::RefreshStyleTree() {
  refreshing_ = true;
  tree_->clear();
  for (int i = 0; i < model_.Count(); ++i) {
    auto *item = new QTreeWidgetItem(tree_, {model_.Styles().Items(i)->Name()});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
  }
  if (model_.Selected() >= 0)
    tree_->setCurrentItem(tree_->topLevelItem(model_.Selected()));
  // The buttons are updated explicitly, because the selection handler, which normally does it,
  // returned early while refreshing_ was set.
  refreshing_ = false;
  UpdateStyleButtons();
}

void TStyleEditorDialog::UpdateStyleButtons() {
  const bool selected = model_.SelectedItem() != nullptr;
  colorB_->setEnabled(selected);
  fontB_->setEnabled(selected);
  frameB_->setEnabled(selected);
  sample_->update();
}

// Carries a finished in-place edit over to the model. The old name is read from the model because
// the item already holds the new text.
void TStyleEditorDialog::Rename(QTreeWidgetItem *item) {
  // RenameSelected acts on the model's selection, so the edited item is selected first.
  model_.Select(tree_->indexOfTopLevelItem(item));
  const QString old = model_.SelectedItem()->Name();
  // setText fires itemChanged; without the flag, putting the old name back would enter Rename
  // again.
  auto restore = [&] {
    refreshing_ = true;
    item->setText(0, old);
    refreshing_ = false;
  };
  // A name edited away is an edit given up: a style needs a name to be chosen by.
  if (item->text(0).trimmed().isEmpty())
    return restore();
  try {
    model_.RenameSelected(item->text(0));
  } catch (const Exception &error) {
    // The old text returns before the message appears, so tree and model agree while the box is
    // open.
    restore();
    UIServices().MessageBox(error.Message(), qlxResources().Get("mbError"), MB_OK | MB_ICONERROR);
  }
}

void TStyleEditorDialog::Load() {
  TFileDialogRequest request;
  request.filter = StyleFilter();
  request.initialDir = CurrentDesigner() ? CurrentDesigner()->OpenDir() : QString();
  const QString file = UIServices().FileDialog(request);
  // An empty file name means no file was chosen, and the current styles and tree stay untouched.
  if (file.isEmpty())
    return;
  model_.Load(file);
  RefreshStyleTree();
}

void TStyleEditorDialog::Save() {
  TFileDialogRequest request;
  request.filter = StyleFilter();
  request.initialDir = CurrentDesigner() ? CurrentDesigner()->SaveDir() : QString();
  request.save = true;
  request.defaultSuffix = "qs3";
  const QString file = UIServices().FileDialog(request);
  if (!file.isEmpty())
    model_.Save(file);
}

// Starts a rename on F2 even when the focus is outside the tree, for example on a button that
// passes the key on to the dialog.
void TStyleEditorDialog::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F2 && tree_->currentItem()) {
    tree_->editItem(tree_->currentItem());
    return;
  }
  QDialog::keyPressEvent(event);
}

// The model is declared before the dialog, so it is destroyed after the dialog that refers to it.
// Edits reach the report only through Apply() after OK; any other ending discards them with the
// model.
bool ShowStyleEditor(TqlxReport &report, QWidget *parent) {
  TqlxStyleEditorModel model(report);
  TStyleEditorDialog dialog(model, parent);
  KeepDialogPlace(dialog, &report);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  model.Apply();
  return true;
}

} // namespace qlx::designer_ui
