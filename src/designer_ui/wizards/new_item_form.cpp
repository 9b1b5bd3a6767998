// The new-item dialog and the about box.
#include "designer_ui/wizards/new_item_form.h"

#include "designer/designer_controller.h"
#include "designer_ui/ui_guard.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "export_ui/export_dialog_parts.h"
#include "platform/graphics/image_list.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qlx::designer_ui {

namespace {

// Both tabs use this list: icons with wrapped captions in a fixed grid, which the user can neither
// drag about nor rename.
QListWidget *IconList(QWidget *parent, const char *name) {
  auto *list = Named(new QListWidget(parent), name);
  list->setViewMode(QListView::IconMode);
  list->setIconSize({32, 32});
  list->setGridSize({120, 72});
  list->setMovement(QListView::Static);
  list->setResizeMode(QListView::Adjust);
  list->setWordWrap(true);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return list;
}

} // namespace

TqlxNewItemForm::TqlxNewItemForm(const TqlxNewItems &items, QWidget *parent) : QDialog(parent) {
  setObjectName("TqlxNewItemForm");
  setWindowTitle(UIText("5300"));
  TImageList &images = qlxResources().WizardButtonsList();
  pages_ = Named(new QTabWidget(this), "Pages");

  items_ = IconList(pages_, "ItemsLV");
  // Items are added in the order of Items(), so a row of the list is also the index that Choice
  // returns.
  for (const TqlxWizardButton &item : items.Items())
    new QListWidgetItem(ImageListIcon(images, item.ImageIndex), item.Hint, items_);
  pages_->addTab(items_, UIText("5301"));

  auto *templatesTab = new QWidget(pages_);
  inherit_ = Named(new QCheckBox(UIText("5303"), templatesTab), "InheritCB");
  templates_ = IconList(templatesTab, "TemplatesLV");
  // The same holds for the template files: only the file name is shown, and the row leads back to
  // the full entry.
  for (const QString &file : items.TemplateFiles())
    new QListWidgetItem(ImageListIcon(images, TqlxNewItems::TemplateImage), QFileInfo(file).fileName(), templates_);
  auto *templatesLayout = new QVBoxLayout(templatesTab);
  templatesLayout->addWidget(templates_, 1);
  templatesLayout->addWidget(inherit_);
  pages_->addTab(templatesTab, UIText("5302"));

  // A double click makes its item current first, so accepting at once gives the same choice as
  // selecting it and pressing OK.
  for (QListWidget *list : {items_, templates_})
    connect(list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(pages_, 1);
  layout->addLayout(OkCancelRow(*this, "OkB", [this] { accept(); }));
  AddHelpKey(*this, objectName());
  resize(420, 320);
}

// Reads the widgets as they stand, so it has to be called while the dialog exists. The tab in
// front decides which list counts; a selection in the other list is ignored.
TqlxNewItemChoice TqlxNewItemForm::Choice() const {
  TqlxNewItemChoice choice;
  choice.Templates = pages_->currentIndex() == 1;
  const QListWidget *list = choice.Templates ? templates_ : items_;
  // An item can be current without being selected, for instance after a Ctrl+click on it; that
  // counts as no choice and gives -1, as does an empty list.
  choice.Index = list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
  choice.Inherit = inherit_->isChecked();
  return choice;
}

void ShowNewItemDialog(TqlxDesignerController &designer, TqlxReportCommands &commands, QWidget *parent) {
  TqlxNewItems items(
      designer, WizardRegistry(),
      [](TBitmap *bitmap) {
        // The count is taken before the bitmap is handed over: with 12 pictures in the list the
        // result is 12, the index of the next picture appended.
        const int index = qlxResources().WizardButtonsList().Count();
        qlxResources().SetWizardButtons(bitmap, false);
        return index;
      },
      designer.Report()->ApplicationFolder());
  TqlxNewItemChoice choice;
  {
    TqlxNewItemForm dialog(items, parent);
    // Leaving here on Cancel means that Run is not called at all.
    if (dialog.exec() != QDialog::Accepted)
      return;
    // Copied out of the dialog, because its lists are destroyed at the end of this block.
    choice = dialog.Choice();
  }
  // The dialog is gone before the chosen item runs.
  Guarded(parent, [&] { items.Run(commands, choice); });
}

void ShowAboutBox(QWidget *parent) {
  QDialog box(parent);
  box.setObjectName("TqlxAboutForm");
  box.setWindowTitle(UIText("2600"));
  auto *name = new QLabel("Quillax", &box);
  QFont font = name->font();
  // Relative to the widget's own font: 9 points become 18.
  font.setPointSize(font.pointSize() * 2);
  font.setBold(true);
  name->setFont(font);
  auto *version = Named(new QLabel(UIText("2601") + " " + TqlxReport::CurrentVersion, &box), "VersionL");
  auto *ok = Named(new QPushButton(UIText("1"), &box), "OkB");
  // As the default button it also answers the Enter key.
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
  auto *layout = new QVBoxLayout(&box);
  layout->addWidget(name, 0, Qt::AlignHCenter);
  layout->addWidget(version, 0, Qt::AlignHCenter);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  box.exec();
}

} // namespace qlx::designer_ui
