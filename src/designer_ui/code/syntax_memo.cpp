/*
 * Puts a text model on screen and feeds it: keys, composed text, clicks and drops become model
 * calls, and the model answers through callbacks that repaint, adjust the scroll bars or tell the
 * owner. Scrolling runs both ways between the bars and the model, and syncing_ keeps one direction
 * from setting off the other. Painting reads the model line by line and works in grid cells
 * instead of characters, since a tab can span several cells. Completion gets its entries from the
 * owner and pastes the chosen one into the model.
 */
#include "designer_ui/code/syntax_memo.h"

#include "designer/code/tab_cells.h"
#include "designer_ui/code/completion_popup.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>

using namespace qlx::designer;

namespace {

// Leaves room for the marks, which reach x 23, and for the light line at 30 - 4 = 26.
constexpr int kShownGutterWidth = 30;

// The digit of Control+digit and Control+Shift+digit: by key code, so that a
// layout whose shifted digits are punctuation still reaches the bookmarks.
int DigitKey(const QKeyEvent &event) {
  if (event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9)
    return event.key();
  // X11 key codes of the digit row: 10 is "1" ... 18 is "9", 19 is "0".
  const quint32 code = event.nativeScanCode();
  // Code 12 gives Key_1 + 2, which is Key_3. Code 19 is handled apart because the 0 key follows 9
  // on the keyboard while Key_0 comes before Key_1.
  if (code >= 10 && code <= 19)
    return code == 19 ? Qt::Key_0 : int(Qt::Key_1 + (code - 10));
  return event.key();
}

} // namespace

TqlxSyntaxMemo::TqlxSyntaxMemo(QWidget *parent) : TqlxScrollWin(parent), font_("Courier New", 10) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
  // Without tracking, moves arrive only while a button is down, and the cursor shape would not
  // change over the gutter.
  viewport()->setMouseTracking(true);
  viewport()->setBackgroundRole(QPalette::Base);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  MeasureCells();
  model_.OnRepaint = [this] {
    SyncScrollBars();
    viewport()->update();
  };
  model_.OnChangeText = [this] {
    if (OnChangeText)
      OnChangeText();
  };
  model_.OnChangePos = [this] {
    if (OnChangePos)
      OnChangePos();
  };
  model_.OnCodeCompletion = [this] { ShowCompletion(); };
}

TqlxSyntaxMemo::~TqlxSyntaxMemo() {
  // The model is a member and outlives this body, so these callbacks, which capture this, are
  // dropped before the members are destroyed.
  model_.OnRepaint = nullptr;
  model_.OnChangeText = nullptr;
  model_.OnChangePos = nullptr;
}

void TqlxSyntaxMemo::MeasureCells() {
  // Keywords are drawn in bold, so the cell is measured with the bold font to give them room. The
  // extra pixel of height separates the lines.
  QFont bold = font_;
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  model_.SetCellSize(metrics.horizontalAdvance('W'), metrics.height() + 1);
  SetScrollSteps(1, 10);
}

// Hides QWidget::setFont, which is not virtual: a call through a QWidget pointer would change the
// widget's font without measuring the cells again.
void TqlxSyntaxMemo::setFont(const QFont &font) {
  font_ = font;
  QWidget::setFont(font);
  MeasureCells();
  SyncScrollBars();
  viewport()->update();
}

void TqlxSyntaxMemo::SetShowGutter(bool show) {
  // The flag decides whether marks are painted, while the width is kept in the model. A later
  // SetGutterWidth changes only the width.
  showGutter_ = show;
  SetGutterWidth(show ? kShownGutterWidth : 0);
}

void TqlxSyntaxMemo::SetGutterWidth(int width) {
  model_.SetGutterWidth(width);
  viewport()->update();
}

void TqlxSyntaxMemo::AssignLines(const QStringList &lines) {
  model_.AssignLines(lines);
  SyncScrollBars();
}

// --- Scrolling ----------------------------------------------------------------------

void TqlxSyntaxMemo::SyncScrollBars() {
  // Setting the bars can call HScrollChanged and VScrollChanged. While syncing_ is set they leave
  // the model alone, so a position clamped halfway through is not written back to it.
  if (syncing_)
    return;
  syncing_ = true;
  SetVScrollRange(model_.LineCount());
  SetVScrollPage(model_.WindowLines());
  SetHScrollRange(TqlxSyntaxMemoModel::MaxLineLength);
  SetHScrollPage(model_.WindowColumns());
  // Positions come after ranges and pages, so that they are judged against the new limits and not
  // the old ones.
  SetVScrollPos(model_.ScrollLine());
  SetHScrollPos(model_.ScrollColumn());
  syncing_ = false;
}

void TqlxSyntaxMemo::HScrollChanged() {
  if (!syncing_)
    model_.SetScrollColumn(HScrollPos());
}

void TqlxSyntaxMemo::VScrollChanged() {
  if (!syncing_)
    model_.SetScrollLine(VScrollPos());
}

void TqlxSyntaxMemo::resizeEvent(QResizeEvent *event) {
  TqlxScrollWin::resizeEvent(event);
  // The model needs the new size first, because SyncScrollBars takes the page sizes from its
  // window lines and columns.
  model_.SetClientSize(viewport()->width(), viewport()->height());
  SyncScrollBars();
}

void TqlxSyntaxMemo::wheelEvent(QWheelEvent *event) {
  // One wheel notch is 120 and moves three line steps. A delta of -240 gives steps = -2, which
  // adds six line steps and scrolls down.
  const int steps = event->angleDelta().y() / 120;
  if (steps != 0)
    SetVScrollPos(VScrollPos() - steps * 3 * LineStep());
  event->accept();
}

// --- Keys ---------------------------------------------------------------------------

bool TqlxSyntaxMemo::event(QEvent *event) {
  // Tab indents here instead of moving the focus.
  if (event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    // Tab with Control or Alt goes the normal way. Shift+Tab usually arrives as Key_Backtab, so it
    // is not caught here either.
    if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      keyPressEvent(key);
      return true;
    }
  }
  return TqlxScrollWin::event(event);
}

void TqlxSyntaxMemo::keyPressEvent(QKeyEvent *event) {
  // Dropped so that keypad keys carry the same modifiers as their main keyboard twins.
  Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  // AltGr arrives as Control+Alt on some systems: it types, it is no Control.
  const bool altGr = (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier);
  if (altGr)
    modifiers &= ~(Qt::ControlModifier | Qt::AltModifier);
  // Digits are looked up by key code only under Control; for plain typing the layout decides.
  const int key = (modifiers & Qt::ControlModifier) ? DigitKey(*event) : event->key();
  // Commands go first. A key the model takes here returns at once, so its text is not typed as
  // well.
  if (model_.KeyDown(key, modifiers)) {
    event->accept();
    return;
  }
  const QString text = event->text();
  bool typed = false;
  // KeyPress stands on the left of the || so that it runs for each character, even after an
  // earlier one was accepted.
  for (QChar c : text)
    typed = model_.KeyPress(c, modifiers & Qt::ControlModifier) || typed;
  if (typed)
    event->accept();
  else
    TqlxScrollWin::keyPressEvent(event);
}

void TqlxSyntaxMemo::inputMethodEvent(QInputMethodEvent *event) {
  // Composed text arrives as a commit string and not as key presses; its characters are typed one
  // by one, with no Control.
  for (QChar c : event->commitString())
    model_.KeyPress(c, false);
  event->accept();
}

QVariant TqlxSyntaxMemo::inputMethodQuery(Qt::InputMethodQuery query) const {
  // Tells the input method where the caret is, so it can place its candidate window there.
  if (query == Qt::ImCursorRectangle)
    return CaretRect();
  if (query == Qt::ImEnabled)
    return true;
  return TqlxScrollWin::inputMethodQuery(query);
}

// --- Mouse --------------------------------------------------------------------------

void TqlxSyntaxMemo::mousePressEvent(QMouseEvent *event) {
  setFocus(Qt::MouseFocusReason);
  if (event->button() == Qt::LeftButton)
    model_.MouseDown(event->position().toPoint().x(), event->position().toPoint().y(),
                     event->modifiers() & Qt::ShiftModifier);
}

void TqlxSyntaxMemo::mouseMoveEvent(QMouseEvent *event) {
  const QPoint at = event->position().toPoint();
  viewport()->setCursor(at.x() < model_.GutterWidth() ? Qt::ArrowCursor : Qt::IBeamCursor);
  if (event->buttons() & Qt::LeftButton)
    model_.MouseMove(at.x(), at.y());
}

void TqlxSyntaxMemo::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton)
    model_.MouseUp(event->position().toPoint().x(), event->position().toPoint().y());
}

void TqlxSyntaxMemo::mouseDoubleClickEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton)
    model_.DoubleClick(event->position().toPoint().x(), event->position().toPoint().y());
}

void TqlxSyntaxMemo::focusInEvent(QFocusEvent *event) {
  TqlxScrollWin::focusInEvent(event);
  // The caret is painted only while the memo has the focus, so gaining or losing it needs a
  // repaint.
  viewport()->update();
}

void TqlxSyntaxMemo::focusOutEvent(QFocusEvent *event) {
  TqlxScrollWin::focusOutEvent(event);
  viewport()->update();
}

void TqlxSyntaxMemo::dragEnterEvent(QDragEnterEvent *event) {
  // With no AcceptsDrop callback set, drags are refused.
  if (AcceptsDrop && AcceptsDrop(*event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TqlxSyntaxMemo::dragMoveEvent(QDragMoveEvent *event) {
  if (AcceptsDrop && AcceptsDrop(*event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

// Asks AcceptsDrop again, so a direct call follows the same rule as a drag. Returns false with the
// text untouched when refused; otherwise takes the focus so that typing can go on.
bool TqlxSyntaxMemo::DropText(const QMimeData &data) {
  if (!AcceptsDrop || !AcceptsDrop(data))
    return false;
  model_.PasteText(data.text());
  setFocus(Qt::OtherFocusReason);
  return true;
}

void TqlxSyntaxMemo::dropEvent(QDropEvent *event) {
  if (DropText(*event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

// --- Completion ---------------------------------------------------------------------

void TqlxSyntaxMemo::ShowCompletion() {
  if (!OnCodeCompletion)
    return;
  const std::vector<TqlxCompletionItem> items = OnCodeCompletion(model_.CompletionExpression());
  popup_ = new TqlxCompletionPopup(items, this);
  popup_->OnChoose = [this](const QString &entry) {
    // The caret is read again after the paste, then moved left by caretBack: from column 10 with a
    // caretBack of 1 it ends at column 9.
    const TqlxCompletionInsert insert = CompletionInsertOf(entry);
    model_.PasteText(insert.text);
    const TqlxTextPos caret = model_.CaretPos();
    model_.SetCaret(caret.column - insert.caretBack, caret.line);
  };
  const QRect caret = CaretRect();
  // The popup is a window of its own, so the point just below the caret is mapped to screen
  // coordinates.
  popup_->move(viewport()->mapToGlobal(QPoint(caret.left(), caret.bottom() + 1)));
  popup_->show();
  // The popup's event filter watches the list, so the list must have the focus for Enter and
  // Escape to work.
  popup_->List()->setFocus();
}

// --- Painting -----------------------------------------------------------------------

QRect TqlxSyntaxMemo::CaretRect() const {
  // Turns the caret's column into a cell, as tabs before it widen the line. Cell 5 with 2 cells
  // scrolled off, a cell width of 8 and a gutter of 30 gives (5 - 2 - 1) * 8 + 30 = 46. A caret
  // scrolled off to the left gets a rectangle outside the viewport, so it is not seen.
  const TqlxTextPos caret = model_.CaretPos();
  const int cell = CellOfColumn(model_.Lines()[caret.line - 1], caret.column);
  if (cell <= model_.ScrollColumn())
    return QRect(-100, -100, 2, model_.CellHeight());
  return QRect((cell - model_.ScrollColumn() - 1) * model_.CellWidth() + model_.GutterWidth(),
               (caret.line - model_.ScrollLine() - 1) * model_.CellHeight(), 2, model_.CellHeight());
}

void TqlxSyntaxMemo::paintEvent(QPaintEvent *) {
  QPainter painter(viewport());
  const QPalette &colours = palette();
  painter.fillRect(viewport()->rect(), colours.color(QPalette::Base));
  const int gutter = model_.GutterWidth();
  if (gutter > 0) {
    painter.fillRect(QRect(0, 0, gutter - 1, viewport()->height()), colours.color(QPalette::Button));
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(gutter - 4, 0, gutter - 4, viewport()->height());
  }
  // One row beyond WindowLines, so that a line cut by the bottom edge is painted too.
  const int rows = model_.WindowLines() + 1;
  for (int row = 0; row < rows; ++row) {
    const int line = model_.ScrollLine() + row + 1;
    if (line > model_.LineCount())
      break;
    const int y = row * model_.CellHeight();
    PaintLine(painter, line, y);
    if (showGutter_)
      PaintGutterMarks(painter, line, y);
  }
  // Painted after the lines so that it covers them. The band is 6 pixels taller than the font and
  // its text starts 1 pixel below the band's top edge.
  if (!model_.MessageText().isEmpty()) {
    QFont font("Tahoma", 8);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int band = metrics.height() + 6;
    painter.fillRect(QRect(0, viewport()->height() - band, viewport()->width(), band), QColor(0x80, 0, 0));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(6, viewport()->height() - metrics.height() - 5 + metrics.ascent(), model_.MessageText());
  }
  if (hasFocus()) {
    painter.fillRect(CaretRect(), colours.color(QPalette::Text));
  }
}

// Splits the visible cells into runs of equal code and selection, and paints each run's background
// and then its text. It starts at the gutter's right edge, so it leaves the gutter alone.
void TqlxSyntaxMemo::PaintLine(QPainter &painter, int line, int y) {
  const QString &text = model_.Lines()[line - 1];
  // Painting walks the grid's cells; each takes the code and the selection of
  // the character drawn there, so a tab's blanks are one run with it.
  const TqlxGridLine grid = GridLineOf(text);
  const QByteArray codes = model_.LineCodes(line - 1);
  const QPalette &colours = palette();
  const int cellWidth = model_.CellWidth();
  const int cellHeight = model_.CellHeight();
  const int gutter = model_.GutterWidth();
  const bool active = model_.ActiveLine() == line;
  const int firstCell = model_.ScrollColumn() + 1;
  // With 4 cells scrolled off and 20 window columns, a line of 50 cells is painted from cell 5 to
  // cell 26. A line that ends left of the view gives a last cell below the first, and the loop
  // does not run.
  const int lastCell = std::min<int>(int(grid.cells.size()), firstCell + model_.WindowColumns() + 1);

  auto fontOf = [&](char code) {
    QFont font = font_;
    font.setBold(code == scKeyword);
    font.setItalic(code == scComment);
    return font;
  };
  auto colourOf = [&](char code) -> QColor {
    switch (code) {
    case scComment:
    case scString: return QColor(0, 0, 0x80);
    case scNumber: return QColor(0, 0x80, 0);
    default: return colours.color(QPalette::Text);
    }
  };
  auto codeAt = [&](int cell) {
    // Cells and columns count from 1 but the arrays from 0. A column past the end of the codes is
    // drawn as plain text.
    const int column = grid.columns[std::size_t(cell - 1)];
    return column - 1 < codes.size() ? codes[column - 1] : char(scText);
  };
  auto blockAt = [&](int cell) { return active || model_.IsSelected(grid.columns[std::size_t(cell - 1)], line); };
  int cell = firstCell;
  while (cell <= lastCell) {
    const char code = codeAt(cell);
    const bool block = blockAt(cell);
    int end = cell;
    // If cells 1 to 3 are keyword and 4 is plain, end stops at 3 and the next run starts at 4. A
    // change of selection ends a run in the same way.
    while (end + 1 <= lastCell && codeAt(end + 1) == code && blockAt(end + 1) == block)
      ++end;
    const int x = gutter + (cell - firstCell) * cellWidth;
    const QRect cells(x, y, (end - cell + 1) * cellWidth, cellHeight);
    painter.fillRect(cells, block ? colours.color(QPalette::Highlight) : colours.color(QPalette::Base));
    painter.setFont(fontOf(code));
    painter.setPen(block ? colours.color(QPalette::HighlightedText) : colourOf(code));
    const QString run = grid.cells.mid(cell - 1, end - cell + 1);
    const QFontMetrics metrics(painter.font());
    const int baseline = y + metrics.ascent();
    // A run is written at once only when it fills its cells exactly;
    // otherwise each character goes on the grid, so runs never drift apart.
    if (metrics.horizontalAdvance(run) == run.size() * cellWidth) {
      painter.drawText(x, baseline, run);
    } else {
      // The two halves of a character beyond the first plane are drawn as
      // that one character, over their two cells.
      for (int i = 0; i < run.size(); ++i) {
        const bool pair = run[i].isHighSurrogate() && i + 1 < run.size() && run[i + 1].isLowSurrogate();
        painter.drawText(x + i * cellWidth, baseline, run.mid(i, pair ? 2 : 1));
        i += pair ? 1 : 0;
      }
    }
    cell = end + 1;
  }
  // A selected line end or the debugger's line fills the rest of the row.
  if (active || model_.IsSelected(int(text.size()) + 1, line)) {
    // With a cell width of 8, a line of 10 cells that is not scrolled is filled from cell 11, 80
    // pixels right of the gutter. If the view starts at cell 16, the fill starts at the gutter,
    // never left of it.
    const int from = std::max(firstCell, int(grid.cells.size()) + 1);
    const int x = gutter + (from - firstCell) * cellWidth;
    painter.fillRect(QRect(x, y, viewport()->width() - x, cellHeight), colours.color(QPalette::Highlight));
  }
}

void TqlxSyntaxMemo::PaintGutterMarks(QPainter &painter, int line, int y) {
  // Bookmarks are looked up by a line number from 0, while the executable and breakpoint checks
  // take it from 1.
  const int bookmark = model_.BookmarkOnLine(line - 1);
  if (bookmark >= 0) {
    // The black box, one pixel right of and above the green one, shows as its shadow.
    painter.fillRect(QRect(QPoint(13, y + 3), QPoint(23, y + 14)), Qt::black);
    painter.fillRect(QRect(QPoint(12, y + 4), QPoint(22, y + 15)), QColor(0, 0x80, 0));
    QFont font("Tahoma", 7);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(QPoint(12, y + 4), QPoint(22, y + 15)), Qt::AlignCenter, QString::number(bookmark));
  }
  if (model_.IsExecutableLine(line)) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::blue);
    painter.drawEllipse(QRect(QPoint(4, y + 7), QPoint(8, y + 11)));
    painter.setPen(Qt::cyan);
    painter.drawPoint(5, y + 7);
    painter.drawPoint(4, y + 8);
  }
  // Painted after the executable dot, whose box from x 4 to 8 lies inside this circle, so a
  // breakpoint hides the dot.
  if (model_.IsBreakPoint(line)) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::red);
    painter.drawEllipse(QRect(QPoint(2, y + 4), QPoint(13, y + 15)));
  }
  // The same painter goes on to the next line, so the fill is not left set.
  painter.setBrush(Qt::NoBrush);
}
