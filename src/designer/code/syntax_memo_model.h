// The code editor's model: lines, caret, selection, undo, bookmarks,
// breakpoints and the debugger's current line, find, and what keys and clicks
// do. The widget (designer_ui) passes keys and clicks in and paints what this
// holds; the model knows nothing of the window it is shown in.
//
// Positions are (column, line), both 1-based; the column is a character index
// into the line and may lie beyond the line's end (up to MaxLineLength).
// The view is a grid of character cells where a tab reaches its tab stop
// (tab_cells.h): the horizontal scroll, the window's width and mouse
// positions count cells, not columns.
// Word characters are Unicode letters and digits and "_".
#pragma once

#include "designer/code/syntax_cache.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace qlx::designer {

struct TqlxTextPos {
  int column = 1;
  int line = 1;
  friend bool operator==(const TqlxTextPos &, const TqlxTextPos &) = default;
  friend auto operator<=>(const TqlxTextPos &a, const TqlxTextPos &b) {
    return a.line != b.line ? a.line <=> b.line : a.column <=> b.column;
  }
};

class TqlxSyntaxMemoModel {
public:
  static constexpr int MaxLineLength = 1024;
  static constexpr int UndoLimit = 32;
  static constexpr int BookmarkCount = 10;
  // The condition text of a temporary run-to-cursor breakpoint.
  static inline const QString RunToCursorCondition = QStringLiteral("F4");

  TqlxSyntaxMemoModel();

  // --- Text -------------------------------------------------------------------------
  const QStringList &Lines() const { return lines_; }
  int LineCount() const { return int(lines_.size()); }
  // Replaces every line (as they are, tabs included) and resets
  // the editor: caret (1, 1), no scroll, selection, undo or syntax cache, and
  // no markers. Not an edit: OnChangeText is not fired.
  void AssignLines(const QStringList &lines);
  // Turns the text into these lines as one edit that Undo takes back: the
  // lines the two texts share at their start and end stay, with their
  // breakpoints and bookmarks; only the lines between them are replaced.
  void ReplaceLines(const QStringList &lines);
  // The lines joined by CR LF.
  QString Text() const { return lines_.join("\r\n"); }
  bool Modified() const { return modified_; }
  void SetModified(bool value) { modified_ = value; }

  // --- Caret and selection ----------------------------------------------------------
  TqlxTextPos CaretPos() const { return caret_; }
  // The caret's 1-based offset in Text() (a line break counts two).
  int CaretTextOffset() const;
  // Between positions and 0-based offsets into the lines joined by breaks of
  // lineBreakLength characters; a column beyond its line's end counts from it.
  TqlxTextPos PosOfOffset(int offset, int lineBreakLength) const;
  int OffsetOfPos(TqlxTextPos pos, int lineBreakLength) const;
  // Clamps to 1..MaxLineLength and 1..LineCount, clears a shown message,
  // places the caret and scrolls it into view.
  void SetCaret(int column, int line);
  bool HasSelection() const { return selStart_.column != 0; }
  // The ordered selection; both equal to the caret without one.
  TqlxTextPos SelectionStart() const;
  TqlxTextPos SelectionEnd() const;
  bool IsSelected(int column, int line) const;
  void SetSelection(TqlxTextPos start, TqlxTextPos end);
  QString SelectedText() const;
  void SelectAll();

  // --- Editing ----------------------------------------------------------------------
  // Replaces the selection, or inserts at the caret, with text (CR LF, LF or
  // CR line breaks); the caret ends after it.
  void InsertText(const QString &text);
  // A typed character: one undo step for a run of them.
  void TypeChar(QChar c);
  // A character from the keyboard: typed unless it is a control character,
  // Control+Space or Control+DEL (AltGr is no Control); true when typed.
  bool KeyPress(QChar c, bool control);
  void CopyToClipboard() const;
  void CutToClipboard();
  void PasteFromClipboard();
  // Inserts text as a paste does: an undo step of its own.
  void PasteText(const QString &text);
  // Inserts text as part of the last edit, so that one Undo takes both back
  // (the replacements of a Replace All).
  void InsertTextIntoLastStep(const QString &text);
  void UndoEdit();
  int UndoCount() const { return int(undo_.size()); }

  // --- Find -------------------------------------------------------------------------
  // Searches Text() from startOffset (1-based; 0 counts as 1); a match is
  // selected with the caret at its start and startOffset goes right past it,
  // so repeated calls return successive matches.
  bool FindText(const QString &text, bool caseSensitive, int &startOffset);

  // --- Markers ----------------------------------------------------------------------
  // The 0-based line of bookmark n, or -1.
  int Bookmark(int n) const { return n >= 0 && n < BookmarkCount ? bookmarks_[std::size_t(n)] : -1; }
  // The bookmark on a 0-based line, or -1.
  int BookmarkOnLine(int line) const;
  void SetActiveLine(int line);
  int ActiveLine() const { return activeLine_; }
  void SetExecutableLine(int line, bool flag);
  bool IsExecutableLine(int line) const { return executable_.count(line) > 0; }
  void AddBreakPoint(int line, const QString &condition);
  void ToggleBreakPoint(int line, const QString &condition);
  void DeleteBreakPoint(int line);
  bool IsBreakPoint(int line) const { return breakPoints_.count(line) > 0; }
  QString GetBreakPointCondition(int line) const;
  void DeleteRunToCursorBreakPoints();
  bool HasBreakPoints() const { return !breakPoints_.empty(); }
  const std::map<int, QString> &BreakPoints() const { return breakPoints_; }
  // A one-line text shown at the bottom until the next caret placement.
  void SetMessageText(const QString &text);
  const QString &MessageText() const { return message_; }

  // --- Keys and mouse ---------------------------------------------------------------
  // A key press (Qt key code and modifiers); true when the key was handled.
  // Typed characters come through TypeChar; Control+Space asks OnCodeCompletion.
  bool KeyDown(int key, Qt::KeyboardModifiers modifiers);
  // Pixel positions in the control's client area.
  void MouseDown(int x, int y, bool shift);
  void MouseMove(int x, int y);
  void MouseUp(int x, int y);
  // Comes after the press of its second click, so no press is its own.
  void DoubleClick(int x, int y);
  // The position a click at a pixel places the caret at: before the
  // character drawn there, or after a tab clicked in its right half.
  TqlxTextPos CellAt(int x, int y) const;

  // --- View geometry ----------------------------------------------------------------
  void SetCellSize(int width, int height);
  int CellWidth() const { return cellWidth_; }
  int CellHeight() const { return cellHeight_; }
  void SetClientSize(int width, int height);
  int GutterWidth() const { return gutterWidth_; }
  void SetGutterWidth(int width);
  // Window size in whole cells and lines.
  int WindowColumns() const;
  int WindowLines() const;
  // Cells and lines hidden at the left and top.
  int ScrollColumn() const { return scrollColumn_; }
  int ScrollLine() const { return scrollLine_; }
  void SetScrollColumn(int column);
  void SetScrollLine(int line);

  // --- Syntax -------------------------------------------------------------------------
  TqlxSyntaxCache &Syntax() { return syntax_; }
  void SetSyntaxLanguage(const QString &name);
  // The codes of a line, analysing up to it first.
  QByteArray LineCodes(int line0);

  // The expression completion is asked for at the caret.
  QString CompletionExpression() const;

  std::function<void()> OnChangeText;
  std::function<void()> OnChangePos;
  std::function<void()> OnRepaint;
  // Control+Space: the owner shows the entries of the expression at the caret.
  std::function<void()> OnCodeCompletion;

private:
  struct TSnapshot {
    QStringList lines;
    TqlxTextPos caret;
    std::array<int, BookmarkCount> bookmarks;
    std::map<int, QString> breakPoints;
  };

  void TakeSnapshotIfMoved();
  // Replaces the range [from, to) by text, moving markers; no snapshot.
  void ReplaceRange(TqlxTextPos from, TqlxTextPos to, const QString &text);
  // Markers on lines after afterLine (1-based) move by delta; with a negative
  // delta those on the removed lines go.
  void ShiftMarkers(int afterLine, int delta);
  void Changed(int firstLine);
  void Repaint();
  // The position itself, or the one after the character it would split.
  TqlxTextPos WholeCharacterPos(TqlxTextPos pos) const;
  void PlaceCaret(TqlxTextPos pos);
  void ScrollIntoView();
  // Word characters and the word around a position.
  static bool IsWordChar(QChar c);
  TqlxTextPos WordLeft(TqlxTextPos pos) const;
  TqlxTextPos WordRight(TqlxTextPos pos) const;
  std::pair<TqlxTextPos, TqlxTextPos> WordAt(TqlxTextPos pos) const;
  // Key groups.
  bool NavigationKey(int key, Qt::KeyboardModifiers modifiers);
  bool ControlKey(int key, Qt::KeyboardModifiers modifiers);
  void Enter();
  void DeleteKey();
  void Backspace();
  void BlockIndent(bool indent);
  void DeleteCaretLine();
  void ToggleBookmark(int n);
  void DeleteSelection();

  QStringList lines_{QString()};
  TqlxTextPos caret_;
  TqlxTextPos selStart_{0, 0};
  TqlxTextPos selEnd_{0, 0};
  bool moved_ = true;
  bool modified_ = false;
  std::vector<TSnapshot> undo_;
  std::array<int, BookmarkCount> bookmarks_;
  std::map<int, QString> breakPoints_;
  std::set<int> executable_;
  int activeLine_ = -1;
  QString message_;
  TqlxSyntaxCache syntax_;
  int cellWidth_ = 8, cellHeight_ = 16;
  int clientWidth_ = 0, clientHeight_ = 0;
  int gutterWidth_ = 30;
  int scrollColumn_ = 0, scrollLine_ = 0;
  bool gutterPressed_ = false;
  bool mouseSelecting_ = false;
};

} // namespace qlx::designer
