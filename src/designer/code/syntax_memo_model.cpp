/*
 * Holds the code editor's text, caret, selection, markers and undo steps, and turns keys, mouse
 * actions and clipboard text into edits; drawing is left to the callbacks. An edit first calls
 * TakeSnapshotIfMoved, then changes the lines, mostly through ReplaceRange, then shifts the
 * markers where the line count changes and reports through Changed. The shared flag moved_ decides
 * whether the next edit opens a new undo step. Caret, selection, breakpoints and executable lines
 * count from 1, while bookmarks and scroll positions count from 0.
 */
#include "designer/code/syntax_memo_model.h"

#include "designer/code/tab_cells.h"
#include "designer/code/text_search.h"
#include "platform/forms/ui_services.h"

#include <QRegularExpression>
#include <algorithm>

namespace qlx::designer {

namespace {

// A tab is one character of the line like any other (a script's strings may
// hold tabs, so the editor never turns them into blanks); it counts as blank.
bool IsBlankChar(QChar c) { return c == u' ' || c == u'\t'; }

// Counts characters, so a tab is one like a blank. A line of nothing but blanks gives its full
// length, and so does an empty one, which is how IsBlank recognises both.
int Indentation(const QString &line) {
  int i = 0;
  while (i < line.size() && IsBlankChar(line[i]))
    ++i;
  return i;
}

bool IsBlank(const QString &line) { return Indentation(line) == line.size(); }

// Whether a caret before the 0-based index would stand between the two halves
// of a character beyond the first Unicode plane (an emoji, say), where an
// insertion or a deletion would leave half a character in the script.
bool SplitsCharacter(const QString &line, int index) {
  return index > 0 && index < line.size() && line[index].isLowSurrogate() && line[index - 1].isHighSurrogate();
}

// Takes off blanks only; a tab at the end stays, unlike in Indentation, where tabs count.
QString TrimTrailingSpaces(const QString &line) {
  qsizetype end = line.size();
  while (end > 0 && line[end - 1] == u' ')
    --end;
  return line.left(end);
}

} // namespace

// A bookmark slot holds a 0-based line, so -1 and not 0 marks a free one.
TqlxSyntaxMemoModel::TqlxSyntaxMemoModel() { bookmarks_.fill(-1); }

// --- Text ---------------------------------------------------------------------------

void TqlxSyntaxMemoModel::AssignLines(const QStringList &lines) {
  lines_.clear();
  for (const QString &line : lines)
    lines_ << line;
  if (lines_.isEmpty())
    lines_ << QString();
  caret_ = {};
  scrollColumn_ = scrollLine_ = 0;
  selStart_ = selEnd_ = {0, 0};
  // The undo steps belong to the former text and go with it; moved_ is set below so that the first
  // edit saves the newly assigned lines.
  undo_.clear();
  syntax_.Clear();
  bookmarks_.fill(-1);
  breakPoints_.clear();
  executable_.clear();
  activeLine_ = -1;
  moved_ = true;
  modified_ = false;
  Repaint();
}

void TqlxSyntaxMemoModel::ReplaceLines(const QStringList &lines) {
  const QStringList wanted = lines.isEmpty() ? QStringList{QString()} : lines;
  if (wanted == lines_)
    return;
  const int oldCount = LineCount();
  const int newCount = int(wanted.size());
  int same = 0;
  while (same < oldCount && same < newCount && lines_[same] == wanted[same])
    ++same;
  int sameAtEnd = 0;
  // Both limits leave out the lines already counted from the start, so no line is counted twice:
  // from a, a to a the start takes one and the end none.
  while (sameAtEnd < oldCount - same && sameAtEnd < newCount - same &&
         lines_[oldCount - 1 - sameAtEnd] == wanted[newCount - 1 - sameAtEnd])
    ++sameAtEnd;
  moved_ = true;
  TakeSnapshotIfMoved();
  const QStringList between = wanted.mid(same, newCount - same - sameAtEnd);
  if (same == 0) {
    // Nothing shared at the start: the replaced lines end where the shared
    // end begins (or the text ends), so the markers of that end move with it.
    const TqlxTextPos to = sameAtEnd > 0 ? TqlxTextPos{1, oldCount - sameAtEnd + 1}
                                         : TqlxTextPos{int(lines_.back().size()) + 1, oldCount};
    ReplaceRange({1, 1}, to, sameAtEnd > 0 ? between.join("\n") + "\n" : between.join("\n"));
  } else {
    // From the end of the last shared line to the end of the last replaced
    // one: the markers of the lines up to the shared start stay put.
    const int lastReplaced = oldCount - sameAtEnd;
    // Each new line brings its break in front, since the range starts at the end of a line that
    // stays. With nothing in between, the text is empty and the replaced lines simply vanish.
    QString text;
    for (const QString &line : between)
      text += "\n" + line;
    ReplaceRange({int(lines_[same - 1].size()) + 1, same}, {int(lines_[lastReplaced - 1].size()) + 1, lastReplaced},
                 text);
  }
  // Typing that follows must not join the replacement's undo step.
  moved_ = true;
}

// Takes a 1-based line, the first one that changed, while the syntax cache counts from 0. The
// listeners run from here, so the lines, the markers and the caret have to fit together before the
// call.
void TqlxSyntaxMemoModel::Changed(int firstLine) {
  syntax_.Invalidate(firstLine - 1);
  modified_ = true;
  if (OnChangeText)
    OnChangeText();
  Repaint();
}

void TqlxSyntaxMemoModel::Repaint() {
  if (OnRepaint)
    OnRepaint();
}

// --- Caret and selection ------------------------------------------------------------

int TqlxSyntaxMemoModel::CaretTextOffset() const {
  // The result counts from 1, with two characters for each line break. In "ab", "c" a caret before
  // the c is at 2 + 2 + 1 = 5. A caret beyond the line's end is counted where it stands.
  int offset = 0;
  for (int i = 0; i < caret_.line - 1; ++i)
    offset += int(lines_[i].size()) + 2;
  return offset + caret_.column;
}

// Counts from 0 and pulls a column beyond the line's end back to that end, so the caret before the
// c of "ab", "c" gives 4 with two-character breaks. PosOfOffset goes the other way.
int TqlxSyntaxMemoModel::OffsetOfPos(TqlxTextPos pos, int lineBreakLength) const {
  int offset = 0;
  for (int i = 0; i < pos.line - 1; ++i)
    offset += int(lines_[i].size()) + lineBreakLength;
  return offset + std::min(pos.column - 1, int(lines_[pos.line - 1].size()));
}

// The column is limited by MaxLineLength and not by the line's text, so the caret may stand beyond
// the end of a line; ReplaceRange pads the gap once something is inserted there.
void TqlxSyntaxMemoModel::SetCaret(int column, int line) {
  message_.clear();
  PlaceCaret({std::clamp(column, 1, MaxLineLength), std::clamp(line, 1, LineCount())});
}

// Moves forward out of a surrogate pair. A line number outside the text is handed back unchanged
// rather than clamped.
TqlxTextPos TqlxSyntaxMemoModel::WholeCharacterPos(TqlxTextPos pos) const {
  if (pos.line >= 1 && pos.line <= LineCount() && SplitsCharacter(lines_[pos.line - 1], pos.column - 1))
    ++pos.column;
  return pos;
}

// Does not clamp: the line must already be within the text, because ScrollIntoView indexes the
// lines with it. Unlike SetCaret it leaves the message standing.
void TqlxSyntaxMemoModel::PlaceCaret(TqlxTextPos pos) {
  caret_ = WholeCharacterPos(pos);
  ScrollIntoView();
  if (OnChangePos)
    OnChangePos();
  Repaint();
}

void TqlxSyntaxMemoModel::ScrollIntoView() {
  // Both axes at once, so a caret far off on both is shown by one placement.
  if (scrollLine_ >= LineCount())
    scrollLine_ = LineCount() - 1;
  const int columns = std::max(1, WindowColumns());
  const int rows = std::max(1, WindowLines());
  // Horizontal scrolling counts cells on the grid and not characters, since a tab may be wider
  // than one cell.
  const int cell = CellOfColumn(lines_[caret_.line - 1], caret_.column);
  // With 80 columns and no scrolling, cell 81 sets the scroll to 1, which makes it the last cell
  // shown.
  if (cell > scrollColumn_ + columns)
    scrollColumn_ = cell - columns;
  else if (cell <= scrollColumn_)
    scrollColumn_ = cell - 1;
  if (caret_.line > scrollLine_ + rows)
    scrollLine_ = caret_.line - rows;
  else if (caret_.line <= scrollLine_)
    scrollLine_ = caret_.line - 1;
}

// selStart_ is the fixed end and selEnd_ the moving one, so either may come first in the text.
// Without a selection both getters give the caret, which turns a replacement of the selection into
// a plain insertion.
TqlxTextPos TqlxSyntaxMemoModel::SelectionStart() const {
  return HasSelection() ? std::min(selStart_, selEnd_) : caret_;
}

TqlxTextPos TqlxSyntaxMemoModel::SelectionEnd() const {
  return HasSelection() ? std::max(selStart_, selEnd_) : caret_;
}

bool TqlxSyntaxMemoModel::IsSelected(int column, int line) const {
  if (!HasSelection())
    return false;
  const TqlxTextPos pos{column, line};
  // The end is exclusive: a selection from column 2 to 4 covers columns 2 and 3.
  return SelectionStart() <= pos && pos < SelectionEnd();
}

void TqlxSyntaxMemoModel::SetSelection(TqlxTextPos start, TqlxTextPos end) {
  start = WholeCharacterPos(start);
  end = WholeCharacterPos(end);
  selStart_ = start;
  selEnd_ = end;
  // An empty range is stored as {0, 0}, the mark for no selection.
  if (start == end)
    selStart_ = selEnd_ = {0, 0};
  else
    moved_ = true; // what is typed over it replaces it as a step of its own
  Repaint();
}

QString TqlxSyntaxMemoModel::SelectedText() const {
  if (!HasSelection())
    return {};
  const TqlxTextPos from = SelectionStart();
  const TqlxTextPos to = SelectionEnd();
  QStringList parts;
  for (int line = from.line; line <= to.line; ++line) {
    const QString &text = lines_[line - 1];
    const int first = line == from.line ? from.column - 1 : 0;
    const int last = line == to.line ? to.column - 1 : int(text.size());
    // A selection may begin beyond the line's end, which makes the difference negative; a negative
    // length would tell mid to take the whole rest.
    parts << text.mid(first, std::max(0, last - first));
  }
  return parts.join("\r\n");
}

void TqlxSyntaxMemoModel::SelectAll() {
  SetSelection({1, 1}, {int(lines_.back().size()) + 1, LineCount()});
}

// --- Editing ------------------------------------------------------------------------

void TqlxSyntaxMemoModel::TakeSnapshotIfMoved() {
  // TypeChar clears the flag after each character, so a run of typing shares the snapshot taken
  // before its first one, and one undo removes the whole run.
  if (!moved_)
    return;
  undo_.push_back({lines_, caret_, bookmarks_, breakPoints_});
  if (int(undo_.size()) > UndoLimit)
    undo_.erase(undo_.begin());
}

// The edit that most others go through. It takes no snapshot, so the caller does that first; from
// must not lie after to, and both lines must exist. Afterwards the selection is gone and the caret
// stands behind the inserted text.
void TqlxSyntaxMemoModel::ReplaceRange(TqlxTextPos from, TqlxTextPos to, const QString &text) {
  QString &first = lines_[from.line - 1];
  // Inserting at column 5 of "ab" first adds two blanks.
  if (from.column - 1 > first.size())
    first += QString(from.column - 1 - first.size(), u' ');
  // Prefix and suffix are copied out before the old lines are removed, and after the padding,
  // which may have lengthened the very line the suffix comes from.
  const QString prefix = first.left(from.column - 1);
  const QString &last = lines_[to.line - 1];
  const QString suffix = last.mid(std::min<qsizetype>(to.column - 1, last.size()));
  // The two-character break comes first in the pattern; otherwise it would count as two breaks and
  // leave an empty line between.
  QStringList inserted = text.split(QRegularExpression("\r\n|\n|\r"));
  const int insertedLines = int(inserted.size());
  // Taken before prefix and suffix are glued on. The prefix counts only when no line break is
  // inserted: "X" behind "ab" puts the caret at column 4, while "X", break, "YZ" puts it at column
  // 3 of the next line.
  const int caretColumn = int(prefix.size() * (insertedLines == 1) + inserted.back().size()) + 1;
  inserted.front().prepend(prefix);
  inserted.back().append(suffix);
  const int removedLines = to.line - from.line + 1;
  lines_.remove(from.line - 1, removedLines);
  for (int i = 0; i < insertedLines; ++i)
    lines_.insert(from.line - 1 + i, inserted[i]);
  ShiftMarkers(from.line, insertedLines - removedLines);
  selStart_ = selEnd_ = {0, 0};
  caret_ = {std::min(caretColumn, MaxLineLength), from.line + insertedLines - 1};
  Changed(from.line);
  PlaceCaret(caret_);
}

void TqlxSyntaxMemoModel::InsertText(const QString &text) {
  TakeSnapshotIfMoved();
  ReplaceRange(SelectionStart(), SelectionEnd(), text);
}

void TqlxSyntaxMemoModel::DeleteSelection() {
  if (HasSelection())
    InsertText({});
}

bool TqlxSyntaxMemoModel::KeyPress(QChar c, bool control) {
  // Accepts a blank without Control and anything above it, except the delete character 127 with
  // Control. Tab, Enter and Backspace lie below 32 and are left to KeyDown.
  const bool typed = c == u' ' ? !control : c.unicode() > 32 && !(control && c.unicode() == 127);
  if (typed)
    TypeChar(c);
  return typed;
}

void TqlxSyntaxMemoModel::TypeChar(QChar c) {
  InsertText(QString(c));
  // Cleared only after the insertion, which still needs the old value to decide on a snapshot.
  moved_ = false;
}

void TqlxSyntaxMemoModel::CopyToClipboard() const {
  if (HasSelection())
    UIServices().SetClipboardText(SelectedText());
}

void TqlxSyntaxMemoModel::CutToClipboard() {
  if (!HasSelection())
    return;
  CopyToClipboard();
  // Makes the cut an undo step of its own, even right after typing.
  moved_ = true;
  DeleteSelection();
}

void TqlxSyntaxMemoModel::PasteFromClipboard() {
  const QString text = UIServices().ClipboardText();
  if (!text.isEmpty())
    PasteText(text);
}

void TqlxSyntaxMemoModel::PasteText(const QString &text) {
  moved_ = true;
  InsertText(text);
}

// Skips the snapshot on purpose, so one undo takes back this text together with the edit before
// it. With no step to join, it becomes an ordinary paste.
void TqlxSyntaxMemoModel::InsertTextIntoLastStep(const QString &text) {
  if (undo_.empty()) {
    PasteText(text);
    return;
  }
  ReplaceRange(SelectionStart(), SelectionEnd(), text);
  moved_ = true;
}

void TqlxSyntaxMemoModel::UndoEdit() {
  if (undo_.empty())
    return;
  TSnapshot snapshot = std::move(undo_.back());
  undo_.pop_back();
  lines_ = std::move(snapshot.lines);
  bookmarks_ = snapshot.bookmarks;
  breakPoints_ = std::move(snapshot.breakPoints);
  selStart_ = selEnd_ = {0, 0};
  moved_ = true;
  // The restored text may differ from the current one at any line, so the whole syntax cache goes,
  // not just a part.
  syntax_.Clear();
  modified_ = true;
  if (OnChangeText)
    OnChangeText();
  // Has to follow the restored lines, because the caret is clamped against them.
  SetCaret(snapshot.caret.column, snapshot.caret.line);
}

// --- Find ---------------------------------------------------------------------------

TqlxTextPos TqlxSyntaxMemoModel::PosOfOffset(int offset, int lineBreakLength) const {
  int line = 0;
  while (line < LineCount() - 1 && offset >= lines_[line].size() + lineBreakLength) {
    offset -= int(lines_[line].size()) + lineBreakLength;
    ++line;
  }
  return {std::min(offset, int(lines_[line].size())) + 1, line + 1};
}

bool TqlxSyntaxMemoModel::FindText(const QString &text, bool caseSensitive, int &startOffset) {
  // startOffset counts from 1, and smaller values start at the beginning. After a hit it points
  // just behind the match, so repeated calls walk through the text: a match at index 4 of length 3
  // sets it to 8, and the next search begins at index 7.
  const qsizetype at = FindTextFrom(Text(), text, caseSensitive, std::max(startOffset, 1) - 1);
  if (at < 0)
    return false;
  const TqlxTextPos start = PosOfOffset(int(at), 2);
  SetCaret(start.column, start.line);
  SetSelection(start, {start.column + int(text.size()), start.line});
  startOffset = int(at + 1 + text.size());
  return true;
}

// --- Markers ------------------------------------------------------------------------

void TqlxSyntaxMemoModel::ShiftMarkers(int afterLine, int delta) {
  if (delta == 0)
    return;
  // Lines afterLine+1 .. afterLine-delta disappear when delta is negative.
  auto moved = [&](int line) { return line > afterLine ? line + delta : line; };
  auto removed = [&](int line) { return delta < 0 && line > afterLine && line <= afterLine - delta; };
  for (int &bookmark : bookmarks_) {
    if (bookmark < 0)
      continue;
    // Bookmarks count from 0, so they are converted to 1-based lines and back.
    bookmark = removed(bookmark + 1) ? -1 : moved(bookmark + 1) - 1;
  }
  // Line numbers are the keys here, so a new map is filled; changing keys one by one could run
  // into entries not yet moved.
  std::map<int, QString> breakPoints;
  for (const auto &[line, condition] : breakPoints_)
    if (!removed(line))
      breakPoints.emplace(moved(line), condition);
  breakPoints_ = std::move(breakPoints);
  std::set<int> executable;
  for (int line : executable_)
    if (!removed(line))
      executable.insert(moved(line));
  executable_ = std::move(executable);
}

int TqlxSyntaxMemoModel::BookmarkOnLine(int line) const {
  const auto found = std::find(bookmarks_.begin(), bookmarks_.end(), line);
  return found == bookmarks_.end() ? -1 : int(found - bookmarks_.begin());
}

// Pressed on its own line, bookmark n is removed. On a line that holds another bookmark nothing
// changes. Otherwise n is set here and so leaves the line it was on.
void TqlxSyntaxMemoModel::ToggleBookmark(int n) {
  const int line = caret_.line - 1;
  const int onLine = BookmarkOnLine(line);
  if (onLine == n)
    bookmarks_[std::size_t(n)] = -1;
  else if (onLine < 0)
    bookmarks_[std::size_t(n)] = line;
  Repaint();
}

void TqlxSyntaxMemoModel::SetActiveLine(int line) {
  activeLine_ = line;
  Repaint();
}

void TqlxSyntaxMemoModel::SetExecutableLine(int line, bool flag) {
  if (flag)
    executable_.insert(line);
  else
    executable_.erase(line);
  Repaint();
}

void TqlxSyntaxMemoModel::AddBreakPoint(int line, const QString &condition) {
  // An existing breakpoint on the line stays and takes the new condition.
  breakPoints_[line] = condition;
  Repaint();
}

void TqlxSyntaxMemoModel::ToggleBreakPoint(int line, const QString &condition) {
  if (IsBreakPoint(line))
    DeleteBreakPoint(line);
  else
    AddBreakPoint(line, condition);
}

void TqlxSyntaxMemoModel::DeleteBreakPoint(int line) {
  breakPoints_.erase(line);
  Repaint();
}

QString TqlxSyntaxMemoModel::GetBreakPointCondition(int line) const {
  const auto found = breakPoints_.find(line);
  return found == breakPoints_.end() ? QString() : found->second;
}

void TqlxSyntaxMemoModel::DeleteRunToCursorBreakPoints() {
  std::erase_if(breakPoints_, [](const auto &entry) { return entry.second == RunToCursorCondition; });
  Repaint();
}

void TqlxSyntaxMemoModel::SetMessageText(const QString &text) {
  message_ = text;
  Repaint();
}

// --- Words --------------------------------------------------------------------------

bool TqlxSyntaxMemoModel::IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Skips what is not a word character, then the word itself: in "foo  bar" column 9 leads to 6, and
// 6 to 1. From column 1 it goes to the end of the line above, or stays put on the first line.
TqlxTextPos TqlxSyntaxMemoModel::WordLeft(TqlxTextPos pos) const {
  const QString &line = lines_[pos.line - 1];
  int i = std::min(pos.column - 1, int(line.size())); // characters before the caret
  if (i == 0)
    return pos.line > 1 ? TqlxTextPos{int(lines_[pos.line - 2].size()) + 1, pos.line - 1} : TqlxTextPos{1, 1};
  while (i > 0 && !IsWordChar(line[i - 1]))
    --i;
  while (i > 0 && IsWordChar(line[i - 1]))
    --i;
  return {i + 1, pos.line};
}

TqlxTextPos TqlxSyntaxMemoModel::WordRight(TqlxTextPos pos) const {
  const QString &line = lines_[pos.line - 1];
  // The end of the text counts as the line's end: a word right stops there
  // before trailing blanks, and the next one must leave the line, not stop
  // at the same place again.
  if (pos.column - 1 >= TrimTrailingSpaces(line).size())
    return pos.line < LineCount() ? TqlxTextPos{1, pos.line + 1} : pos;
  // Runs over the rest of the word and then to the start of the next: in "foo  bar" column 1 leads
  // to 6. In "foo  " no word follows, so it stops at column 4, before the trailing blanks.
  int i = pos.column - 1;
  while (i < line.size() && IsWordChar(line[i]))
    ++i;
  while (i < line.size() && !IsWordChar(line[i]))
    ++i;
  if (i >= line.size())
    i = int(TrimTrailingSpaces(line).size());
  return {i + 1, pos.line};
}

std::pair<TqlxTextPos, TqlxTextPos> TqlxSyntaxMemoModel::WordAt(TqlxTextPos pos) const {
  const QString &line = lines_[pos.line - 1];
  int start = std::min(pos.column - 1, int(line.size()));
  // A caret directly behind a word still belongs to it: column 4 of "foo bar" gives the range from
  // 1 to 4. With no word on either side the range returned is empty.
  if ((start >= line.size() || !IsWordChar(line[start])) && start > 0 && IsWordChar(line[start - 1]))
    --start;
  int end = start;
  if (start < line.size() && IsWordChar(line[start])) {
    while (start > 0 && IsWordChar(line[start - 1]))
      --start;
    while (end < line.size() && IsWordChar(line[end]))
      ++end;
  }
  return {{start + 1, pos.line}, {end + 1, pos.line}};
}

// --- Keys ---------------------------------------------------------------------------

bool TqlxSyntaxMemoModel::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // Returns whether the key was used. Navigation comes first because it also handles keys with
  // Control, then the Control commands; what those decline falls through to the plain keys, which
  // is why Enter and Tab test the modifiers again.
  const bool control = modifiers & Qt::ControlModifier;
  const bool shift = modifiers & Qt::ShiftModifier;
  if (NavigationKey(key, modifiers))
    return true;
  if (control && ControlKey(key, modifiers))
    return true;
  switch (key) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
      return false;
    moved_ = true;
    Enter();
    return true;
  case Qt::Key_Tab:
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
      return false;
    moved_ = true;
    // Fills with blanks up to the next column divisible by 8: seven from column 1 to reach 8,
    // eight from column 8 to reach 16.
    InsertText(QString(8 - caret_.column % 8, u' '));
    return true;
  case Qt::Key_Delete:
    moved_ = true;
    message_.clear();
    if (shift)
      CutToClipboard();
    else
      DeleteKey();
    return true;
  case Qt::Key_Backspace:
    moved_ = true;
    message_.clear();
    Backspace();
    return true;
  case Qt::Key_Insert:
    if (shift) {
      PasteFromClipboard();
      return true;
    }
    return false;
  default:
    return false;
  }
}

bool TqlxSyntaxMemoModel::NavigationKey(int key, Qt::KeyboardModifiers modifiers) {
  const bool control = modifiers & Qt::ControlModifier;
  const TqlxTextPos old = caret_;
  TqlxTextPos pos = caret_;
  const QString &line = lines_[pos.line - 1];
  switch (key) {
  case Qt::Key_Left:
    pos = control ? WordLeft({std::min(pos.column, int(line.size()) + 1), pos.line})
                  : TqlxTextPos{std::max(1, pos.column - 1), pos.line};
    // PlaceCaret moves a split position forward, so a step left into a surrogate pair must go one
    // further back here; otherwise the caret would return to where it came from and never pass the
    // character.
    if (SplitsCharacter(line, pos.column - 1))
      --pos.column;
    break;
  case Qt::Key_Right:
    pos = control ? WordRight(pos) : TqlxTextPos{std::min(MaxLineLength, pos.column + 1), pos.line};
    break;
  case Qt::Key_Up:
    pos.line = std::max(1, pos.line - 1);
    break;
  case Qt::Key_Down:
    pos.line = std::min(LineCount(), pos.line + 1);
    break;
  case Qt::Key_Home:
    pos = control ? TqlxTextPos{1, 1} : TqlxTextPos{1, pos.line};
    break;
  case Qt::Key_End:
    pos = control ? TqlxTextPos{int(lines_.back().size()) + 1, LineCount()}
                  : TqlxTextPos{int(TrimTrailingSpaces(line).size()) + 1, pos.line};
    break;
  case Qt::Key_PageUp:
  case Qt::Key_PageDown: {
    // One line less than the window, so that a line stays in view: 20 rows move by 19. The scroll
    // position moves by the same step, which keeps the caret at about the same height.
    const int step = std::max(1, WindowLines() - 1) * (key == Qt::Key_PageUp ? -1 : 1);
    pos.line = std::clamp(pos.line + step, 1, LineCount());
    scrollLine_ = std::clamp(scrollLine_ + step, 0, std::max(0, LineCount() - 1));
    break;
  }
  default:
    return false;
  }
  moved_ = true;
  if (modifiers & Qt::ShiftModifier)
    SetSelection(HasSelection() ? selStart_ : old, pos);
  else
    selStart_ = selEnd_ = {0, 0};
  SetCaret(pos.column, pos.line);
  return true;
}

bool TqlxSyntaxMemoModel::ControlKey(int key, Qt::KeyboardModifiers modifiers) {
  const bool shift = modifiers & Qt::ShiftModifier;
  // Control+Shift with a digit toggles that bookmark, and Control with the digit jumps to it. The
  // key counts as used even when the bookmark is not set.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    const int n = key - Qt::Key_0;
    if (shift) {
      ToggleBookmark(n);
    } else if (bookmarks_[std::size_t(n)] >= 0) {
      moved_ = true;
      selStart_ = selEnd_ = {0, 0};
      SetCaret(1, bookmarks_[std::size_t(n)] + 1);
    }
    return true;
  }
  switch (key) {
  case Qt::Key_A:
    SelectAll();
    return true;
  case Qt::Key_C:
  case Qt::Key_Insert:
    CopyToClipboard();
    return true;
  case Qt::Key_V:
    PasteFromClipboard();
    return true;
  case Qt::Key_X:
    CutToClipboard();
    return true;
  case Qt::Key_Z:
    UndoEdit();
    return true;
  case Qt::Key_I:
  case Qt::Key_U:
    moved_ = true;
    BlockIndent(key == Qt::Key_I);
    return true;
  case Qt::Key_Y:
    moved_ = true;
    DeleteCaretLine();
    return true;
  case Qt::Key_Backspace:
  case Qt::Key_Delete: {
    moved_ = true;
    // The word is selected as by a double click; without a word at the
    // caret, the single character goes.
    const QString &line = lines_[caret_.line - 1];
    // Delete looks at the character after the caret and Backspace at the one before: at column 4
    // these are indexes 3 and 2.
    const int at = key == Qt::Key_Delete ? caret_.column - 1 : caret_.column - 2;
    if (at < 0 || at >= line.size())
      return true;
    const TqlxTextPos charStart{at + 1, caret_.line};
    if (IsWordChar(line[at])) {
      const auto [start, end] = WordAt(charStart);
      SetSelection(start, end);
    } else {
      // Both halves of a character beyond the first plane go together.
      const int first = SplitsCharacter(line, at) ? at - 1 : at;
      const int last = SplitsCharacter(line, at + 1) ? at + 1 : at;
      // The columns are 1-based and the end is exclusive. A pair at indexes 2 and 3, hit at 3,
      // gives first 2 and last 3 and so selects columns 3 to 5.
      SetSelection({first + 1, caret_.line}, {last + 2, caret_.line});
    }
    DeleteSelection();
    return true;
  }
  case Qt::Key_Space:
    if (OnCodeCompletion)
      OnCodeCompletion();
    return true;
  default:
    return false;
  }
}

// Splits the line directly instead of through ReplaceRange, so that it can carry the indentation
// over and choose which half keeps the markers.
void TqlxSyntaxMemoModel::Enter() {
  TakeSnapshotIfMoved();
  if (HasSelection())
    ReplaceRange(SelectionStart(), SelectionEnd(), {});
  // Fetched only now, as removing the selection changes both the lines and the caret.
  QString &line = lines_[caret_.line - 1];
  const int column = caret_.column;
  // On a blank line the new caret keeps the old column; otherwise the indentation of the text
  // counts, so splitting "  foo" at its end gives 2.
  const int indent = IsBlank(line) ? column - 1 : Indentation(line);
  // The old line's own blanks and tabs (padded beyond its end), so that the
  // new line stands as far in on the grid.
  const QString indentation = line.left(indent).leftJustified(indent, u' ');
  const QString rest = line.mid(column - 1);
  line.truncate(std::min<qsizetype>(column - 1, line.size()));
  lines_.insert(caret_.line, indentation + rest);
  // At column 1 the whole text moves down and takes its markers along; elsewhere they stay with
  // the upper half.
  ShiftMarkers(column == 1 ? caret_.line - 1 : caret_.line, 1);
  const int changedLine = caret_.line;
  caret_ = {indent + 1, caret_.line + 1};
  Changed(changedLine);
  PlaceCaret(caret_);
}

void TqlxSyntaxMemoModel::DeleteKey() {
  if (HasSelection()) {
    DeleteSelection();
    return;
  }
  // From column 5 of "ab", with "c" on the next line, the result is "ab  c". On the last line
  // there is nothing to join, and returning before the snapshot avoids an empty undo step.
  const bool beyondEnd = caret_.column - 1 >= lines_[caret_.line - 1].size();
  if (beyondEnd && caret_.line == LineCount())
    return;
  TakeSnapshotIfMoved();
  // Beyond the end the line is padded up to the caret and the next one joined.
  const int after = SplitsCharacter(lines_[caret_.line - 1], caret_.column) ? 2 : 1;
  ReplaceRange(caret_, beyondEnd ? TqlxTextPos{1, caret_.line + 1} : TqlxTextPos{caret_.column + after, caret_.line},
               {});
}

void TqlxSyntaxMemoModel::Backspace() {
  if (HasSelection()) {
    DeleteSelection();
    return;
  }
  const int lineNo = caret_.line;
  const QString &line = lines_[lineNo - 1];
  if (caret_.column == 1) {
    if (lineNo > 1) {
      TakeSnapshotIfMoved();
      // At column 1 the line break goes, which joins this line to the end of the one above.
      ReplaceRange({int(lines_[lineNo - 2].size()) + 1, lineNo - 1}, {1, lineNo}, {});
    }
    return;
  }
  TakeSnapshotIfMoved();
  // Within the text Backspace takes one character; at the first character of the text, or on a
  // blank line, it unindents.
  const bool atIndentation = IsBlank(line) || caret_.column == Indentation(line) + 1;
  if (!atIndentation) {
    if (caret_.column - 1 > line.size())
      PlaceCaret({caret_.column - 1, lineNo}); // nothing to delete beyond the end
    else
      ReplaceRange({caret_.column - (SplitsCharacter(line, caret_.column - 2) ? 2 : 1), lineNo}, caret_, {});
    return;
  }
  // Unindent to the indentation of the nearest line above that lies left of
  // the caret; without one, one blank goes.
  int target = caret_.column - 1;
  // The index is 0-based, so lineNo - 2 is the line directly above. With the caret at column 9 and
  // a nearest line above indented by 6, the target is column 7 and two characters go.
  for (int above = lineNo - 2; above >= 0; --above) {
    if (!IsBlank(lines_[above]) && Indentation(lines_[above]) + 1 < caret_.column) {
      target = Indentation(lines_[above]) + 1;
      break;
    }
  }
  // The caret stands beyond the text, so it only moves and no line changes.
  if (caret_.column - 1 > line.size()) {
    PlaceCaret({target, lineNo});
    return;
  }
  ReplaceRange({target, lineNo}, caret_, {});
}

void TqlxSyntaxMemoModel::BlockIndent(bool indent) {
  if (!HasSelection())
    return;
  const TqlxTextPos from = SelectionStart();
  const TqlxTextPos to = SelectionEnd();
  // A selection that ends at column 1 of a line covers none of its text, so that line is left out.
  const int last = to.column == 1 && to.line > from.line ? to.line - 1 : to.line;
  // Unindenting takes at most two characters, and no more than the least indented line has, so the
  // block keeps its shape: with indentations 4 and 1 just one goes. Blank lines neither limit this
  // nor get shortened.
  int remove = 2;
  for (int line = from.line; line <= last && !indent; ++line)
    if (!IsBlank(lines_[line - 1]))
      remove = std::min(remove, Indentation(lines_[line - 1]));
  if (!indent && remove == 0)
    return;
  TakeSnapshotIfMoved();
  for (int line = from.line; line <= last; ++line) {
    QString &text = lines_[line - 1];
    if (indent)
      text.prepend("  ");
    else if (!IsBlank(text))
      text.remove(0, remove);
  }
  Changed(from.line);
}

void TqlxSyntaxMemoModel::DeleteCaretLine() {
  TakeSnapshotIfMoved();
  selStart_ = selEnd_ = {0, 0};
  const int line = caret_.line;
  // The last line is emptied and not removed, so the text never runs out of lines; its markers
  // stay. Any other line goes with its markers, and the caret then stands on the line that moves
  // up.
  if (line == LineCount()) {
    lines_[line - 1].clear();
    caret_.column = 1;
  } else {
    lines_.removeAt(line - 1);
    ShiftMarkers(line - 1, -1);
  }
  Changed(line);
  PlaceCaret(caret_);
}

// --- Mouse --------------------------------------------------------------------------

TqlxTextPos TqlxSyntaxMemoModel::CellAt(int x, int y) const {
  // With a gutter of 30 and cells 8 wide, x = 47 gives 17 / 8 = 2 and so cell 3 when nothing is
  // scrolled. A point below the text counts as the last line.
  const int cell = (x - gutterWidth_) / cellWidth_ + scrollColumn_ + 1;
  const int line = std::clamp(y / cellHeight_ + scrollLine_ + 1, 1, LineCount());
  return {std::clamp(ColumnOfCell(lines_[line - 1], cell), 1, MaxLineLength), line};
}

void TqlxSyntaxMemoModel::MouseDown(int x, int y, bool shift) {
  moved_ = true;
  gutterPressed_ = x < gutterWidth_;
  mouseSelecting_ = true;
  const TqlxTextPos old = caret_;
  const TqlxTextPos pos = CellAt(x, y);
  if (shift)
    SetSelection(HasSelection() ? selStart_ : old, pos);
  else
    selStart_ = selEnd_ = {0, 0};
  SetCaret(pos.column, pos.line);
}

void TqlxSyntaxMemoModel::MouseMove(int x, int y) {
  if (!mouseSelecting_)
    return;
  // On the first move the anchor is the caret as MouseDown left it; later moves reuse the fixed
  // end. The caret is therefore moved only after the selection is set.
  const TqlxTextPos anchor = HasSelection() ? selStart_ : caret_;
  const TqlxTextPos pos = CellAt(x, y);
  SetSelection(anchor, pos);
  SetCaret(pos.column, pos.line);
}

void TqlxSyntaxMemoModel::MouseUp(int x, int) {
  mouseSelecting_ = false;
  // Toggles only when both press and release are in the gutter, on the line where the press or the
  // last drag put the caret.
  if (gutterPressed_ && x < gutterWidth_)
    ToggleBreakPoint(caret_.line, {});
  gutterPressed_ = false;
}

void TqlxSyntaxMemoModel::DoubleClick(int x, int y) {
  const auto [start, end] = WordAt(CellAt(x, y));
  // Ends the drag begun by the press, so that moving the mouse before the release does not change
  // the selected word.
  mouseSelecting_ = false;
  SetCaret(start.column, start.line);
  SetSelection(start, end);
}

// --- Geometry -----------------------------------------------------------------------

void TqlxSyntaxMemoModel::SetCellSize(int width, int height) {
  // At least 1, because CellAt, WindowColumns and WindowLines divide by these sizes.
  cellWidth_ = std::max(1, width);
  cellHeight_ = std::max(1, height);
}

void TqlxSyntaxMemoModel::SetClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
}

void TqlxSyntaxMemoModel::SetGutterWidth(int width) {
  gutterWidth_ = width;
  Repaint();
}

// Counts whole cells only, and comes out zero or negative while the client area is no wider than
// the gutter; ScrollIntoView therefore raises it to 1.
int TqlxSyntaxMemoModel::WindowColumns() const { return (clientWidth_ - gutterWidth_) / cellWidth_; }
int TqlxSyntaxMemoModel::WindowLines() const { return clientHeight_ / cellHeight_; }

void TqlxSyntaxMemoModel::SetScrollColumn(int column) {
  scrollColumn_ = std::clamp(column, 0, MaxLineLength);
  Repaint();
}

void TqlxSyntaxMemoModel::SetScrollLine(int line) {
  scrollLine_ = std::clamp(line, 0, LineCount());
  Repaint();
}

// --- Syntax and completion ----------------------------------------------------------

void TqlxSyntaxMemoModel::SetSyntaxLanguage(const QString &name) {
  syntax_.SetSyntaxLanguage(name);
  Repaint();
}

QByteArray TqlxSyntaxMemoModel::LineCodes(int line0) {
  // Analysis runs on demand, up to the line asked for, and has to come before the codes are read.
  syntax_.Analyse(lines_, line0);
  return syntax_.Codes(line0);
}

// Collects backwards the expression that ends at the caret. The last character before the caret,
// such as the point just typed, is dropped first. For "x := Report.Page(1)." it takes "(1)", then
// the name characters, points and blanks back to the equals sign, and returns "Report.Page(1)".
QString TqlxSyntaxMemoModel::CompletionExpression() const {
  QString text = TrimTrailingSpaces(lines_[caret_.line - 1].left(caret_.column - 1));
  text.chop(1);
  QString result;
  int i = int(text.size()) - 1;
  while (i >= 0) {
    const QChar c = text[i];
    if (c == u'\'' || c == u'"') {
      // A quoted string is taken whole, so that characters inside it do not end the expression;
      // without an opening quote the search stops.
      const qsizetype open = text.lastIndexOf(c, i - 1);
      if (open < 0)
        break;
      result.prepend(text.mid(open, i - open + 1));
      i = int(open) - 1;
    } else if (c == u')' || c == u']') {
      const QChar opener = c == u')' ? u'(' : u'[';
      // Counts nested brackets of the same kind, beginning with the closing one at i, so "(a(b))"
      // is taken as one piece. An unmatched bracket ends the expression.
      int depth = 0;
      int j = i;
      for (; j >= 0; --j) {
        if (text[j] == c)
          ++depth;
        else if (text[j] == opener && --depth == 0)
          break;
      }
      if (j < 0)
        break;
      result.prepend(text.mid(j, i - j + 1));
      i = j - 1;
    } else if (IsWordChar(c) || c == u'.' || c == u' ') {
      result.prepend(c);
      --i;
    } else {
      break;
    }
  }
  return result.trimmed();
}

} // namespace qlx::designer
