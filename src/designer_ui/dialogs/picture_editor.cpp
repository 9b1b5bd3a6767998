/*
 * Edits a picture through a private copy, so a cancelled dialog leaves the caller's picture as it
 * was. EditPicture assigns the caller's picture into the dialog's picture_, runs the dialog
 * modally and assigns the result back on OK. Load, Paste and Clear change picture_ and then call
 * ShowPicture, which brings the image, the status text and stretched_ into line with it. A resize
 * of the scroll box's viewport leads there too, through eventFilter, because the stretch depends
 * on the room available.
 */
#include "designer_ui/dialogs/picture_editor.h"

#include "designer/dialogs/picture_status.h"
#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "platform/forms/ui_services.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/graphic_data.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace qlx::designer_ui {

TqlxPictureEditorForm::TqlxPictureEditorForm(TqlxReport *report, QWidget *parent) : QDialog(parent) {
  setObjectName("TqlxPictureEditorForm");
  setWindowTitle(UIText("4000"));
  resize(400, 320);
  auto *toolBar = Named(new QToolBar(this), "ToolBar");
  auto add = [&](const char *name, const char *hint, std::function<void()> run) {
    QAction *action = toolBar->addAction(UIText(hint));
    action->setObjectName(name);
    action->setToolTip(UIText(hint));
    // run is captured by value because the connection outlives this call of add.
    connect(action, &QAction::triggered, this, [this, run] { RunGuarded(*this, run); });
  };
  add("LoadB", "4001", [this] { Load(); });
  add("CopyB", "4002", [this] { Copy(); });
  add("PasteB", "4003", [this] { Paste(); });
  add("ClearB", "4004", [this] { Clear(); });
  toolBar->addSeparator();
  add("CancelB", "2", [this] { reject(); });
  add("OkB", "1", [this] { accept(); });
  box_ = Named(new QScrollArea(this), "ScrollBox");
  box_->setAlignment(Qt::AlignCenter);
  // The scroll area must not size the label itself: ShowPicture gives it the exact size of the
  // image, and the alignment centres it.
  box_->setWidgetResizable(false);
  image_ = Named(new QLabel, "Image");
  image_->setAlignment(Qt::AlignCenter);
  box_->setWidget(image_);
  box_->viewport()->installEventFilter(this);
  status_ = Named(new QStatusBar(this), "StatusBar");
  status_->setSizeGripEnabled(false);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar);
  layout->addWidget(box_, 1);
  layout->addWidget(status_);
  KeepDialogPlace(*this, report);
  ShowPicture();
}

void TqlxPictureEditorForm::ShowPicture() {
  // Set before the empty check, so that clearing the picture updates the status as well.
  status_->showMessage(PictureStatusText(picture_));
  TGraphic *graphic = picture_.Graphic();
  if (!graphic || graphic->Empty()) {
    image_->setPixmap(QPixmap());
    image_->resize(0, 0);
    stretched_ = false;
    return;
  }
  const QImage pixels = graphics::GraphicPixels(*graphic, qRgb(255, 255, 255), "A picture");
  const QSize area = box_->viewport()->size();
  stretched_ = PictureIsStretched(pixels.size(), area);
  // Scaling keeps the proportions: an 800x400 picture stretched into a 400x300 area is shown at
  // 400x200. The scaled pixels go to the label alone, so Copy still takes the picture from
  // picture_.
  const QImage shown = stretched_ ? pixels.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation) : pixels;
  image_->setPixmap(QPixmap::fromImage(shown));
  image_->resize(shown.size());
}

QString TqlxPictureEditorForm::StatusText() const { return status_->currentMessage(); }

bool TqlxPictureEditorForm::eventFilter(QObject *watched, QEvent *event) {
  // The image area's own size decides the stretch, once its layout gave it one.
  if (watched == box_->viewport() && event->type() == QEvent::Resize)
    ShowPicture();
  return QDialog::eventFilter(watched, event);
}

void TqlxPictureEditorForm::Load() {
  TFileDialogRequest request;
  request.filter = PictureFileFilter();
  const QString fileName = UIServices().FileDialog(request);
  // An empty file name ends the load before picture_ is touched.
  if (fileName.isEmpty())
    return;
  picture_.LoadFromFile(fileName);
  ShowPicture();
}

void TqlxPictureEditorForm::Copy() {
  if (TGraphic *graphic = picture_.Graphic(); graphic && !graphic->Empty())
    QApplication::clipboard()->setImage(graphics::GraphicPixels(*graphic, qRgb(255, 255, 255), "A picture"));
}

void TqlxPictureEditorForm::Paste() {
  // The image is null when the clipboard holds none; the present picture then stays.
  const QImage image = QApplication::clipboard()->image();
  if (image.isNull())
    return;
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetImage(image);
  picture_.SetGraphic(std::move(bitmap));
  ShowPicture();
}

void TqlxPictureEditorForm::Clear() {
  // The cast picks the pointer overload, since a bare nullptr would also convert to the unique_ptr
  // that Paste passes.
  picture_.SetGraphic(static_cast<TGraphic *>(nullptr));
  ShowPicture();
}

bool EditPicture(TqlxReport *report, TPicture &picture, QWidget *parent) {
  TqlxPictureEditorForm dialog(report, parent);
  dialog.Picture().Assign(&picture);
  // Assigning to Picture() does not redraw anything, and the constructor has shown the picture
  // while it was still empty.
  dialog.ShowPicture();
  if (dialog.exec() != QDialog::Accepted)
    return false;
  picture.Assign(&dialog.Picture());
  return true;
}

} // namespace qlx::designer_ui
