/*
 * Runs a text edit over an object of the sheet, from showing it to handing the result back. Open
 * takes font, colours, bounds and text from the workspace, typing runs Grow, and Finish passes the
 * text and the final size on. Finish and Cancel raise finishing_ around hide(), because hiding
 * drops the focus and focusOutEvent would otherwise start another Finish.
 */
#include "designer_ui/inplace_editor.h"

#include "designer/workspace/designer_workspace.h"
#include "designer_ui/designer_window.h"
#include "designer_ui/ui_guard.h"
#include "platform/forms/controls.h"
#include "platform/graphics/colors.h"
#include "report/objects/memo_view.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QTextBlock>
#include <cmath>

namespace qlx::designer_ui {

TInplaceEditor::TInplaceEditor(TqlxDesignerWorkspace &workspace, TSheetWidget &sheet)
    : TUnicodeMemo(&sheet), workspace_(workspace), sheet_(sheet) {
  setObjectName("InplaceEditor");
  setFrameStyle(QFrame::NoFrame);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  document()->setDocumentMargin(1);
  hide();
  connect(this, &QPlainTextEdit::textChanged, this, [this] { Grow(); });
}

void TInplaceEditor::Open() {
  TqlxCustomMemoView *object = workspace_.InplaceObject();
  if (!object)
    return;
  const TRect bounds = workspace_.InplaceEditorBounds();
  QFont font = ToQFont(*object->Font());
  // The font's height may be negative, so its magnitude counts: -13 at scale 1.5 gives 19.5,
  // rounded to 20. Qt rejects a pixel size of 0, hence the minimum of 1.
  font.setPixelSize(std::max(1, int(std::nearbyint(std::abs(object->Font()->Height()) * workspace_.Scale()))));
  setFont(font);
  QPalette colours = palette();
  const TColor colour = object->Color() == clNone ? clWhite : object->Color();
  colours.setColor(QPalette::Base, ColorToQColor(colour));
  colours.setColor(QPalette::Text, ColorToQColor(object->Font()->Color()));
  setPalette(colours);
  setGeometry(QRect(sheet_.WorkspaceOrigin() + QPoint(bounds.Left, bounds.Top), QSize(bounds.Width(), bounds.Height())));
  {
    // With signals blocked, filling in the text does not run Grow, so the editor opens at exactly
    // the object's bounds.
    const QSignalBlocker quiet(this);
    SetWideText(workspace_.InplaceEditorText());
  }
  document()->setModified(false);
  show();
  raise();
  setFocus();
  selectAll();
}

void TInplaceEditor::Grow() {
  // A line more than fits, or a line wider than the editor, makes it larger.
  const QFontMetrics metrics(font());
  const int lineHeight = metrics.height();
  // With a line height of 16, three lines need 3 * 19 + 4 = 61 pixels; the editor grows to that
  // only if it is lower than 45. It never shrinks, since both sizes start from the present ones.
  const int needed = document()->blockCount() * (lineHeight + 3) + 4;
  int width = this->width(), height = this->height();
  if (needed > height + lineHeight)
    height = needed;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    width = std::max(width, metrics.horizontalAdvance(block.text()) + 6);
  if (width != this->width() || height != this->height())
    resize(width, height);
}

void TInplaceEditor::Finish(bool keep) {
  if (finishing_ || !isVisible())
    return;
  finishing_ = true;
  // Without keep the text counts as unmodified, but the workspace is still called so that it
  // learns the edit has ended.
  const bool modified = keep && document()->isModified();
  const QString text = GetWideText();
  hide();
  Guarded(&sheet_, [&] { workspace_.FinishInplaceEdit(modified, text, width(), height()); });
  sheet_.setFocus();
  finishing_ = false;
}

void TInplaceEditor::Cancel() {
  finishing_ = true;
  hide();
  finishing_ = false;
}

void TInplaceEditor::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape) {
    Finish(false);
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TInplaceEditor::focusOutEvent(QFocusEvent *event) {
  QPlainTextEdit::focusOutEvent(event);
  // A menu or a tooltip taking the focus for a moment leaves the edit open.
  if (event->reason() != Qt::PopupFocusReason)
    Finish(true);
}

} // namespace qlx::designer_ui
