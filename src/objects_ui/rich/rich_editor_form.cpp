// The rich editor's widgets.
#include "objects_ui/rich/rich_editor_form.h"

#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "objects/rich/rich_view.h"
#include "objects_ui/rich/rich_editor_model.h"
#include "platform/forms/ui_services.h"
#include "platform/forms_ui/font_choice.h"
#include "platform/graphics/image_list.h"
#include "platform/richtext/rtf_charsets.h"
#include "report/document/custom_designer.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace qlx::objects_ui {

using rich::TIndents;

namespace {

// An odd width gives a marker a middle pixel, with MarkerWidth / 2 = 4 pixels on either side.
constexpr int MarkerWidth = 9;

// The designer's button images of the tool bar's commands; bold, italic and
// underline follow each other, as do left, centre, right and justify.
constexpr int OpenImage = 1, SaveImage = 2, UndoImage = 12, BoldImage = 19, FontImage = 22, AlignLeftImage = 27,
              ExpressionImage = 70;

// The designer has no image for bullets: three bullets before three lines.
QIcon BulletsIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  for (int row = 0; row < 3; ++row) {
    // The rows fall at y 3, 8 and 13, so the 3-pixel squares cover 2 to 4, 7 to 9 and 12 to 14 and
    // stay inside the 16 pixels.
    const int y = 3 + row * 5;
    painter.fillRect(1, y - 1, 3, 3, Qt::black);
    painter.fillRect(6, y, 9, 1, QColor(64, 64, 64));
  }
  return QIcon(pixmap);
}

// Qt keeps the left margin of the further lines and the first line's offset from it. TIndents
// holds the first line's own position and the distance from there to the further lines. A left
// margin of 40 with a text indent of -20 gives first = 20 * 3 / 4 = 15 and left = 15. Values are
// rounded to whole units.
TIndents IndentsOf(const QTextBlockFormat &format) {
  const double first = format.leftMargin() + format.textIndent();
  return {int(std::lround(first * 3 / 4)), int(std::lround(-format.textIndent() * 3 / 4)),
          int(std::lround(format.rightMargin() * 3 / 4))};
}

// The inverse of IndentsOf: first 15 and left 15 give a left margin of 30 * 4 / 3 = 40 and a text
// indent of -20.
void SetIndents(QTextBlockFormat &format, const TIndents &indents) {
  format.setLeftMargin((indents.first + indents.left) * 4.0 / 3.0);
  format.setTextIndent(-indents.left * 4.0 / 3.0);
  format.setRightMargin(indents.right * 4.0 / 3.0);
}

// Saving writes RTF to a name ending in ".rtf": the name is made so before
// the dialog closes, so that its overwrite question is about that file.
class TRtfSaveDialog : public QFileDialog {
public:
  using QFileDialog::QFileDialog;
  void accept() override {
    const QStringList chosen = selectedFiles();
    if (!chosen.isEmpty())
      selectFile(rich::RtfFileName(chosen.first()));
    QFileDialog::accept();
  }
};

} // namespace

// The ruler: tick marks, a line and the first-line, left and right markers.
class TRichRuler : public QWidget {
public:
  // The first three values index positions_; None lies past its end and must not be used as an
  // index.
  enum TMarker { First, Left, Right, None };
  std::function<void(TMarker, int markerLeft, int halfWidth)> OnRelease;
  std::function<void()> OnResize;

  explicit TRichRuler(QWidget *parent) : QWidget(parent) { setFixedHeight(26); }
  void SetMarkers(const rich::TMarkers &markers) {
    positions_[First] = markers.first;
    positions_[Left] = markers.left;
    positions_[Right] = markers.right;
    update();
  }
  int Position(TMarker marker) const { return positions_[marker]; }

protected:
  // The marker positions depend on the ruler's width, so the form has to work them out again.
  void resizeEvent(QResizeEvent *) override {
    if (OnResize)
      OnResize();
  }
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().mid().color());
    painter.drawLine(6, 12, width() - 6, 12);
    // Ticks stand 12 pixels apart from x = 6, and every fourth is taller: those at 6, 54 and 102
    // start at y 6, the others at y 9.
    for (int x = 6, i = 0; x < width() - 6; x += 12, ++i)
      painter.drawLine(x, i % 4 == 0 ? 6 : 9, x, 12);
    painter.setPen(palette().text().color());
    painter.setBrush(palette().button());
    // Both shapes point at the line at y 12: the upper one spans y 2 to 10 with its tip down, the
    // lower one y 13 to 21 with its tip up.
    const auto triangle = [&](int left, bool down) {
      const int top = down ? 2 : 13;
      QPolygon shape;
      if (down)
        shape << QPoint(left, top) << QPoint(left + MarkerWidth - 1, top) << QPoint(left + MarkerWidth / 2, top + 8);
      else
        shape << QPoint(left + MarkerWidth / 2, top) << QPoint(left + MarkerWidth - 1, top + 8)
              << QPoint(left, top + 8);
      painter.drawPolygon(shape);
    };
    triangle(positions_[First], true);
    triangle(positions_[Left], false);
    triangle(positions_[Right], false);
  }
  void mousePressEvent(QMouseEvent *event) override {
    const QPoint at = event->position().toPoint();
    dragged_ = None;
    // The first-line marker is caught above the line and the other two below it, so First and Left
    // can share an x and still be told apart. The loop runs to its end, so where Left and Right
    // overlap, Right is taken.
    for (TMarker marker : {First, Left, Right}) {
      const bool upper = marker == First;
      if (at.x() >= positions_[marker] && at.x() < positions_[marker] + MarkerWidth && (at.y() < 12) == upper)
        dragged_ = marker;
    }
    // The marker jumps to the pointer on the press, so a plain click can move it by a few pixels
    // too.
    if (dragged_ != None)
      Move(at.x());
  }
  void mouseMoveEvent(QMouseEvent *event) override {
    if (dragged_ != None)
      Move(event->position().toPoint().x());
  }
  void mouseReleaseEvent(QMouseEvent *) override {
    if (dragged_ == None)
      return;
    // The drag is ended before the callback runs, because the form answers by placing the markers
    // again through SetMarkers.
    const TMarker released = std::exchange(dragged_, None);
    if (OnRelease)
      OnRelease(released, positions_[released], MarkerWidth / 2);
  }

private:
  void Move(int x) {
    // The marker's centre follows the pointer: x 50 puts its left edge at 46. The paragraph itself
    // changes on release.
    positions_[dragged_] = x - MarkerWidth / 2;
    update();
  }

  int positions_[3] = {};
  TMarker dragged_ = None;
};

// Signals are connected after the document is shown and the widgets exist, because
// SelectionChanged touches nearly all of them. The calls at the end then set the first state.
TqlxRichEditorForm::TqlxRichEditorForm(TqlxRichView &view, TqlxCustomDesigner *designer, QWidget *parent)
    : QDialog(parent), view_(view) {
  setObjectName("TqlxRichEditorForm");
  setWindowTitle(UIText("4200"));
  if (parent)
    setWindowIcon(parent->window()->windowIcon());
  setSizeGripEnabled(true);
  resize(625, 300);
  AddHelpKey(*this, QStringLiteral("TqlxRichEditorForm"));

  // Buttons show the designer's image of their command and their text as a hint.
  const TImageList &images = qlxResources().DesgnButtonsList();
  const auto button = [this, &images](const char *text, const char *name, int image, bool checkable) {
    auto *tool = Named(new QToolButton(this), name);
    tool->setText(UIText(text));
    tool->setToolTip(UIText(text));
    // A negative image number stands for the drawn bullets icon.
    tool->setIcon(image >= 0 ? QIcon(ImageListPixmap(images, image)) : BulletsIcon());
    tool->setCheckable(checkable);
    tool->setAutoRaise(true);
    return tool;
  };
  auto *open = button("4201", "OpenB", OpenImage, false);
  auto *save = button("4202", "SaveB", SaveImage, false);
  auto *undo = button("4203", "UndoB", UndoImage, false);
  auto *font = button("4204", "FontB", FontImage, false);
  auto *expression = button("4205", "ExprB", ExpressionImage, false);
  // The click handler uses the designer without a test, so the button must stay disabled when
  // there is none.
  expression->setEnabled(designer != nullptr);
  auto *cancel = Named(new QToolButton(this), "CancelB");
  cancel->setText(qlxResources().Get("2"));
  auto *ok = Named(new QToolButton(this), "OkB");
  ok->setText(qlxResources().Get("1"));
  bold_ = button("4206", "BoldB", BoldImage, true);
  italic_ = button("4207", "ItalicB", BoldImage + 1, true);
  underline_ = button("4208", "UnderlineB", BoldImage + 2, true);
  const char *alignTexts[] = {"4209", "4210", "4211", "4212"};
  const char *alignNames[] = {"LeftAlignB", "CenterAlignB", "RightAlignB", "JustifyB"};
  // The index runs left, centre, right, justify here, in the alignments table, in the key table
  // and in SelectionChanged; a change of order has to be made in all of them.
  for (int i = 0; i < 4; ++i)
    align_[i] = button(alignTexts[i], alignNames[i], AlignLeftImage + i, true);
  bullets_ = button("4213", "BulletsB", -1, true);
  fontName_ = Named(new QComboBox(this), "FontNameCB");
  // An editable box can also show a font that is not in its list, as the text may name one that is
  // not installed.
  fontName_->setEditable(true);
  fontName_->addItems(QFontDatabase::families());
  fontName_->setToolTip(UIText("2322"));
  fontSize_ = Named(new QComboBox(this), "FontSizeCB");
  fontSize_->setEditable(true);
  for (int size : {5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    fontSize_->addItem(QString::number(size));
  fontSize_->setToolTip(UIText("2323"));

  auto *files = new QHBoxLayout;
  for (QWidget *widget : std::initializer_list<QWidget *>{open, save, undo, font, expression})
    files->addWidget(widget);
  files->addStretch(1);
  files->addWidget(cancel);
  files->addWidget(ok);
  auto *formats = new QHBoxLayout;
  fontName_->setMinimumContentsLength(16);
  for (QWidget *widget : std::initializer_list<QWidget *>{fontName_, fontSize_, bold_, italic_, underline_})
    formats->addWidget(widget);
  formats->addSpacing(8);
  for (QToolButton *widget : align_)
    formats->addWidget(widget);
  formats->addWidget(bullets_);
  formats->addStretch(1);

  ruler_ = Named(new TRichRuler(this), "Ruler");
  // The text has to be loaded before ShowDocument, which hands its document to the editor.
  text_.Load(view.ContentBytes());
  editor_ = Named(new QTextEdit(this), "RichEdit");
  editor_->setLineWrapMode(QTextEdit::WidgetWidth);
  ShowDocument();
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(files);
  layout->addLayout(formats);
  layout->addWidget(ruler_);
  layout->addWidget(editor_, 1);

  // The typing format is set first, so that the buttons then show what the next typed character
  // will look like.
  connect(editor_, &QTextEdit::cursorPositionChanged, this, [this] {
    TypeInFollowingFormat();
    SelectionChanged();
  });
  connect(editor_, &QTextEdit::currentCharFormatChanged, this, [this] { SelectionChanged(); });
  for (QToolButton *style : {bold_, italic_, underline_})
    connect(style, &QToolButton::clicked, this, [this] { ApplyStyle(); });
  for (int i = 0; i < 4; ++i)
    connect(align_[i], &QToolButton::clicked, this, [this, i] {
      if (updating_)
        return;
      static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
      editor_->setAlignment(alignments[i]);
      // Clicking the alignment already in force would leave its button up; reading the paragraph
      // back presses it again and releases the other three.
      SelectionChanged();
    });
  connect(bullets_, &QToolButton::clicked, this, [this](bool on) { SetBullets(on); });
  connect(fontName_, &QComboBox::textActivated, this, [this](const QString &name) {
    if (updating_)
      return;
    // The merged format holds the family alone, so size and style stay as they are. Without a
    // selection it applies to the text typed next, which is why the focus goes back to the editor.
    QTextCharFormat format;
    format.setFontFamilies(QStringList{name});
    editor_->mergeCurrentCharFormat(format);
    editor_->setFocus();
  });
  connect(fontSize_, &QComboBox::textActivated, this, [this](const QString &text) {
    if (updating_)
      return;
    bool ok = false;
    // Whole sizes above zero are accepted: " 12 " gives 12, while "10.5", "abc" and "0" bring up
    // the message and leave the text alone.
    const int size = text.trimmed().toInt(&ok);
    if (!ok || size <= 0) {
      UIServices().MessageBox(QStringLiteral("'%1' is not a valid integer value").arg(text), windowTitle(),
                              MB_OK | MB_ICONERROR);
      return;
    }
    QTextCharFormat format;
    format.setFontPointSize(size);
    editor_->mergeCurrentCharFormat(format);
    editor_->setFocus();
  });
  connect(undo, &QToolButton::clicked, editor_, &QTextEdit::undo);
  connect(font, &QToolButton::clicked, this, [this] {
    const std::optional<TFontChoice> choice = ChooseFont(editor_->currentCharFormat().font(), this);
    if (!choice)
      return;
    const QFont &picked = choice->font;
    QTextCharFormat format;
    // The family is merged only if it was changed in the dialog, so a selection in several fonts
    // can get a new size and keep them. Size, weight, italic, underline and strikeout are set for
    // the whole selection.
    if (choice->familyChanged)
      format.setFontFamilies(QStringList{picked.family()});
    format.setFontPointSize(picked.pointSizeF());
    format.setFontWeight(picked.bold() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(picked.italic());
    format.setFontUnderline(picked.underline());
    format.setFontStrikeOut(picked.strikeOut());
    editor_->mergeCurrentCharFormat(format);
  });
  connect(open, &QToolButton::clicked, this, [this] {
    const QString name =
        QFileDialog::getOpenFileName(this, QString(), QCoreApplication::applicationDirPath(),
                                     qlxResources().Get("ftRichFile") + " (*.rtf)");
    if (!name.isEmpty())
      OpenFile(name);
  });
  connect(save, &QToolButton::clicked, this, [this] {
    TRtfSaveDialog dialog(this, QString(), QCoreApplication::applicationDirPath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt's own dialog runs the accept() above before it asks about overwriting; a platform dialog
    // may ask about the name as typed.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({qlxResources().Get("ftRichFile") + " (*.rtf)", qlxResources().Get("ftTextFile") + " (*.txt)"});
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      SaveFile(dialog.selectedFiles().first());
  });
  connect(expression, &QToolButton::clicked, this, [this, designer] {
    RunGuarded(*this, [&] { InsertExpression(designer->EditExpression(QString())); });
  });
  connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
  connect(ok, &QToolButton::clicked, this, &QDialog::accept);
  // The left indent is counted from the first line's. Were only the first one changed, from 15 to
  // 25 with left at 15, the further lines would move from 30 to 40. So left is worked out again
  // from its marker, which a drag of the first-line marker leaves in place.
  ruler_->OnRelease = [this](TRichRuler::TMarker marker, int left, int half) {
    QTextCursor cursor = editor_->textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    TIndents indents = IndentsOf(format);
    if (marker == TRichRuler::First)
      indents.first = rich::FirstIndentAt(left, half);
    // The first-line marker's release runs the left marker's too.
    if (marker == TRichRuler::First || marker == TRichRuler::Left)
      indents.left = rich::LeftIndentAt(ruler_->Position(TRichRuler::Left), half, indents.first);
    if (marker == TRichRuler::Right)
      indents.right = rich::RightIndentAt(left, half, ruler_->width());
    SetIndents(format, indents);
    cursor.setBlockFormat(format);
    SelectionChanged();
  };
  ruler_->OnResize = [this] { SelectionChanged(); };
  // The filter sees the editor's keys before the editor does.
  editor_->installEventFilter(this);
  // The cursor's starting place raises no signal, so both steps are run by hand once.
  TypeInFollowingFormat();
  SelectionChanged();
  editor_->setFocus();
}

bool TqlxRichEditorForm::eventFilter(QObject *watched, QEvent *event) {
  if (watched != editor_ || event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  const auto *key = static_cast<QKeyEvent *>(event);
  // Ctrl must be the only modifier, apart from the keypad flag: Ctrl+Shift+B goes on to the
  // editor.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
    return false;
  const std::pair<int, QToolButton *> buttons[] = {
      {Qt::Key_B, bold_},     {Qt::Key_I, italic_},   {Qt::Key_U, underline_}, {Qt::Key_L, align_[0]},
      {Qt::Key_E, align_[1]}, {Qt::Key_R, align_[2]}, {Qt::Key_J, align_[3]}};
  for (const auto &[code, button] : buttons)
    if (key->key() == code) {
      // click() toggles the button and raises clicked, so a key takes the same path as the mouse.
      // Returning true keeps the editor from handling the key as well.
      button->click();
      return true;
    }
  return false;
}

// Members are destroyed before the QWidget base deletes its children, so the form's document would
// go while the editor still showed it. The replacement belongs to the editor and goes with it.
TqlxRichEditorForm::~TqlxRichEditorForm() {
  // The editor shows the form's own document, which it must not outlive.
  editor_->setDocument(new QTextDocument(editor_));
}

// Needed after every load, since these settings belong to the document. The margin of 6 is for the
// screen, and ShowRichEditor takes it out before saving; a text width of -1 sets no fixed width,
// leaving the wrapping to the editor.
void TqlxRichEditorForm::ShowDocument() {
  QTextDocument &document = text_.Document();
  document.setUndoRedoEnabled(true);
  document.setDocumentMargin(6);
  document.setTextWidth(-1);
  editor_->setDocument(&document);
}

void TqlxRichEditorForm::SelectionChanged() {
  // While this is set, the handlers that test it return at once, so showing a format does not
  // apply it to the text.
  updating_ = true;
  // At a paragraph's start the format shown is that of the character typed over.
  QTextCursor cursor = editor_->textCursor();
  // A cursor's format is that of the character before it, hence the step forward. An empty
  // paragraph is left out, as the step would land in the next one. The cursor is a copy, so the
  // visible one stays put.
  if (!cursor.hasSelection() && cursor.atBlockStart() && !cursor.atBlockEnd())
    cursor.movePosition(QTextCursor::NextCharacter);
  const QTextCharFormat format = cursor.charFormat();
  // Weights from DemiBold up show as bold.
  bold_->setChecked(format.fontWeight() >= QFont::DemiBold);
  italic_->setChecked(format.fontItalic());
  underline_->setChecked(format.fontUnderline());
  const QTextBlock block = editor_->textCursor().block();
  bullets_->setChecked(block.textList() != nullptr);
  // A format without a size reports 0, and the document's default font is shown instead; the
  // family is treated likewise.
  const double size = format.fontPointSize() > 0 ? format.fontPointSize() : text_.Document().defaultFont().pointSizeF();
  fontSize_->setCurrentText(QString::number(size));
  const QStringList families = format.fontFamilies().toStringList();
  fontName_->setCurrentText(families.isEmpty() ? text_.Document().defaultFont().family() : families.first());
  const Qt::Alignment align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
  // The result is an index into align_: right gives 2, and anything not centred, right or
  // justified counts as left, 0.
  const int pressed = align & Qt::AlignHCenter ? 1 : align & Qt::AlignRight ? 2 : align & Qt::AlignJustify ? 3 : 0;
  for (int i = 0; i < 4; ++i)
    align_[i]->setChecked(i == pressed);
  ruler_->SetMarkers(rich::MarkerPositions(IndentsOf(block.blockFormat()), ruler_->width()));
  updating_ = false;
}

void TqlxRichEditorForm::TypeInFollowingFormat() {
  QTextCursor cursor = editor_->textCursor();
  // With a selection, inside a line or in an empty paragraph there is nothing to take over, and
  // Qt's own choice of typing format stands.
  if (cursor.hasSelection() || !cursor.atBlockStart() || cursor.atBlockEnd())
    return;
  cursor.movePosition(QTextCursor::NextCharacter);
  // Setting the format can raise currentCharFormatChanged, so the flag is up meanwhile, and its
  // earlier value is put back.
  const bool wasUpdating = std::exchange(updating_, true);
  editor_->setCurrentCharFormat(cursor.charFormat());
  updating_ = wasUpdating;
}

void TqlxRichEditorForm::ApplyStyle() {
  if (updating_)
    return;
  // All three buttons are read whichever was clicked, so the selection gets one bold, italic and
  // underline state throughout.
  QTextCharFormat format;
  format.setFontWeight(bold_->isChecked() ? QFont::Bold : QFont::Normal);
  format.setFontItalic(italic_->isChecked());
  format.setFontUnderline(underline_->isChecked());
  editor_->mergeCurrentCharFormat(format);
}

void TqlxRichEditorForm::SetBullets(bool on) {
  if (updating_)
    return;
  QTextCursor cursor = editor_->textCursor();
  if (on) {
    QTextListFormat list;
    list.setStyle(QTextListFormat::ListDisc);
    // A Qt list indents by one step by default; here the paragraph's left margin makes the room
    // instead.
    list.setIndent(0);
    QTextBlockFormat format = cursor.blockFormat();
    // The bullet hangs 12 to the left of the text, so the margin is raised to at least 16: 0
    // becomes 16, and 40 stays 40.
    if (format.leftMargin() < 16)
      format.setLeftMargin(16);
    format.setProperty(qlx::richtext::BulletOffsetProperty, -12.0);
    cursor.setBlockFormat(format);
    cursor.createList(list);
  } else if (QTextList *list = cursor.block().textList()) {
    // Leaving a list adds the list's indent to the paragraph's own, so the indent is cleared
    // afterwards. The format is read after the removal, when it no longer refers to the list. The
    // left margin is kept.
    list->remove(cursor.block());
    QTextBlockFormat format = cursor.blockFormat();
    format.clearProperty(qlx::richtext::BulletOffsetProperty);
    format.setIndent(0);
    cursor.setBlockFormat(format);
  }
  SelectionChanged();
}

bool TqlxRichEditorForm::OpenFile(const QString &fileName) {
  QFile file(fileName);
  // An unreadable file returns before the editor is touched, so the text shown stays.
  if (!file.open(QIODevice::ReadOnly)) {
    UIServices().MessageBox(file.errorString(), windowTitle(), MB_OK | MB_ICONERROR);
    return false;
  }
  editor_->setDocument(nullptr); // loading replaces the document shown
  const QStringList errors = text_.Load(file.readAll());
  ShowDocument();
  // Load errors are shown as a warning once the document is back in the editor; what could be
  // loaded stays and the result is still true.
  if (!errors.isEmpty())
    UIServices().MessageBox(errors.join('\n'), windowTitle(), MB_OK | MB_ICONWARNING);
  SelectionChanged();
  return true;
}

bool TqlxRichEditorForm::SaveFile(const QString &fileName) {
  QFile file(rich::RtfFileName(fileName));
  // The tests run in order and the first failure ends them. The flush belongs to them because
  // written data is buffered, and an error such as a full disk may not show until then.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text_.SaveRtf()) < 0 || !file.flush()) {
    UIServices().MessageBox(file.errorString(), windowTitle(), MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

void TqlxRichEditorForm::InsertExpression(const QString &expression) {
  // The delimiters are the view's own. An empty result inserts nothing; otherwise the text
  // replaces the selection, if there is one.
  const QString text = rich::ExpressionText(expression, view_.ExpressionDelimiters());
  if (!text.isEmpty())
    editor_->textCursor().insertText(text);
}

bool ShowRichEditor(TqlxRichView &view, TqlxCustomDesigner *designer, QWidget *parent) {
  TqlxRichEditorForm dialog(view, designer, parent);
  qlx::designer_ui::KeepDialogPlace(dialog, dynamic_cast<TqlxReport *>(view.OwnerReport()));
  if (dialog.exec() != QDialog::Accepted)
    return false;
  // The screen margin must be gone before SaveRtf runs, or the saved content could carry it.
  dialog.Text().Document().setDocumentMargin(0);
  // The view is first written here, so edits, and files opened in the dialog, are dropped on
  // Cancel.
  view.LoadContent(dialog.Text().SaveRtf());
  return true;
}

} // namespace qlx::objects_ui
