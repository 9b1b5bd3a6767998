// A text split into pieces from one layout: a text object split across pages
// takes the lines that fit each page from the layout of its whole text, instead
// of laying out the rest again for every piece. Pieces and the rest are raw text
// (tags included); the text after a cut starts with tags that reopen the
// formatting open there, so that a piece lays out again to the lines it was
// taken as.
#pragma once

#include "platform/graphics/colors.h"

#include <QString>
#include <vector>

class TqlxDrawText;

// What a cut before a wrapped line needs to know of it.
struct TqlxLineStart {
  int SourcePos = 1; // of the line's first record, 1-based in the raw text
  TColor TextColor = clBlack;
  int StyleBits = 0;
  bool Reduced = false;   // sub- or superscript
  int BaselineShift = 0;  // 1 for a subscript
  bool NoWrap = false;
  bool EndsParagraph = false;
  bool HyphenAdded = false; // the line ends with a hyphen that is not in the raw text
};

// A cut of the raw text before a wrapped line.
struct TqlxTextCut {
  qsizetype End = 0;       // the text before the cut ends here
  qsizetype RestStart = 0; // the text after it starts here (past a blank the break dropped)
  bool Continues = false;  // the cut falls inside a paragraph
  bool Hyphen = false;     // the text before the cut ends with a hyphen of hyphenation
  QString Reopen;          // tags that reopen the formatting of the line's first character
};

// The cut before line; previous is the line before it (nullptr for the first).
TqlxTextCut CutBeforeLine(const QString &rawText, const TqlxLineStart *previous, const TqlxLineStart &line,
                          bool tagsOn, bool wordBreak);

class TqlxSplitText {
public:
  // The layout the renderer holds (after LayoutText), all of it still to be taken.
  explicit TqlxSplitText(const TqlxDrawText &renderer);

  // Takes the next lineCount lines (all that are left when fewer) and answers
  // their raw text; no line gives the tags that open the rest. continues: the
  // piece ends inside a paragraph.
  QString Take(int lineCount, bool &continues);
  bool Finished() const { return next_ >= lines_.size(); }
  // How many lines are not taken yet.
  int LinesLeft() const { return Finished() ? 0 : int(lines_.size() - next_); }
  // The raw text of the lines not taken yet; empty when finished.
  QString Rest() const;

private:
  // Where the text of line index starts, and the tags it opens with.
  qsizetype StartOf(std::size_t index, QString &reopen) const;

  QString rawText_;
  std::vector<TqlxLineStart> lines_;
  bool tagsOn_ = false;
  bool wordBreak_ = false;
  std::size_t next_ = 0;
};
