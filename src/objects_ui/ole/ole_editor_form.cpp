// The OLE object's dialog.
#include "objects_ui/ole/ole_editor_form.h"

#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "objects/ole/ole_view.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/metafile.h"
#include "platform/graphics/metafile_player.h"
#include "platform/graphics/qt_surface.h"
#include "report/document/report.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace qlx::objects_ui {

// The picture is drawn once, here, from the dialog's copy. An object whose presentation is neither
// a bitmap nor a metafile leaves the label empty.
TqlxOleEditorForm::TqlxOleEditorForm(const TOleContainer &object, QWidget *parent) : QDialog(parent) {
  setObjectName("TqlxOleEditorForm");
  setWindowTitle(UIText("3400"));
  resize(426, 270);
  AddHelpKey(*this, QStringLiteral("TqlxOleEditorForm"));
  container_.SetBytes(object.Bytes());

  auto *picture = Named(new QLabel(this), "OleContainer1");
  picture->setFixedSize(325, 257);
  picture->setFrameShape(QFrame::StyledPanel);
  picture->setAlignment(Qt::AlignCenter);
  // The stored picture stretched into the container, as the container shows it.
  const qlx::ole::TOlePresentation &presentation = container_.Presentation();
  // Four pixels less each way leave room for the frame: 325 by 257 gives a picture of 321 by 253.
  const QSize inside = picture->size() - QSize(4, 4);
  if (presentation.kind == qlx::ole::TOlePresentation::Bitmap) {
    picture->setPixmap(QPixmap::fromImage(presentation.image.scaled(inside, Qt::IgnoreAspectRatio)));
  } else if (presentation.kind == qlx::ole::TOlePresentation::Metafile) {
    // A new QImage has undefined pixels, so it is filled with white before playing; a metafile
    // need not paint its whole area.
    QImage image(inside, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(MakeImageSurface(&image));
    const QByteArray &metafile = presentation.metafile;
    const TRect place = Rect(0, 0, inside.width(), inside.height());
    // A metafile that cannot be played gives way to a placeholder in the same rectangle.
    if (!PlayMetafile(canvas, std::string_view(metafile.constData(), size_t(metafile.size())), place))
      DrawMetafilePlaceholder(canvas, place);
    picture->setPixmap(QPixmap::fromImage(image));
  }
  auto *insert = Named(new QPushButton(UIText("3401"), this), "InsertB");
  auto *edit = Named(new QPushButton(UIText("3402"), this), "EditB");
  auto *close = Named(new QPushButton(UIText("3403"), this), "CloseB");
  insert->setEnabled(false);
  edit->setEnabled(false);
  auto *note = Named(new QLabel(QStringLiteral("OLE objects cannot be inserted or edited on Linux."), this), "NoteL");
  note->setWordWrap(true);
  // Close accepts the dialog, while Esc rejects it, and ShowOleEditor tells the two apart by that
  // result.
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto *buttons = new QVBoxLayout;
  buttons->addWidget(insert);
  buttons->addWidget(edit);
  buttons->addWidget(note);
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto *layout = new QHBoxLayout(this);
  layout->addWidget(picture);
  layout->addLayout(buttons);
}

bool ShowOleEditor(TqlxOLEView &view, QWidget *parent) {
  TqlxOleEditorForm dialog(*view.OleContainer(), parent);
  // The cast gives null when the owner is not a TqlxReport, so the placement has to cope with
  // having no report.
  qlx::designer_ui::KeepDialogPlace(dialog, dynamic_cast<TqlxReport *>(view.OwnerReport()));
  if (dialog.exec() != QDialog::Accepted)
    return false;
  // The view's object is first written here, after the dialog has closed, so leaving by Esc
  // changes nothing in it.
  TqlxOLEView::CopyOleObject(dialog.Container(), *view.OleContainer());
  return true;
}

} // namespace qlx::objects_ui
