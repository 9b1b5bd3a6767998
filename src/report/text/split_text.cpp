// Cuts of laid-out text and the pieces of a split text.
#include "report/text/split_text.h"

#include "report/text/draw_text.h"

#include <algorithm>

// Works out where the text before the cut ends, where the rest begins and which tags the rest
// needs. TqlxSplitText calls this both for the end of one piece and for the start of the next, so
// the two always agree on the cut.
TqlxTextCut CutBeforeLine(const QString &rawText, const TqlxLineStart *previous, const TqlxLineStart &line,
                          bool tagsOn, bool wordBreak) {
  TqlxTextCut cut;
  cut.Continues = previous && !previous->EndsParagraph;
  cut.Hyphen = wordBreak && previous && previous->HyphenAdded;
  // SourcePos is 1-based, so a line starting at 7 leaves 6 characters before the cut. The clamp
  // keeps a position outside the text from indexing beyond it.
  cut.End = std::clamp<qsizetype>(qsizetype(line.SourcePos) - 1, 0, rawText.size());
  cut.RestStart = cut.End;
  // Inside a paragraph the rest starts at the blank the break dropped.
  if (cut.Continues && cut.End < rawText.size() && rawText[cut.End] == ' ')
    ++cut.RestStart;
  // With tags off, a reopening tag would show up as visible text, so Reopen stays empty.
  if (tagsOn) {
    cut.Reopen = QStringLiteral("<font color=\"%1\">").arg(ColorToHtml(line.TextColor));
    if (line.StyleBits & tsUnderline)
      cut.Reopen += QStringLiteral("<u>");
    if (line.StyleBits & tsItalic)
      cut.Reopen += QStringLiteral("<i>");
    if (line.StyleBits & tsBold)
      cut.Reopen += QStringLiteral("<b>");
    // These change widths or break points: without them the rest would wrap
    // otherwise than the lines it was cut from.
    if (line.StyleBits & tsStrikeOut)
      cut.Reopen += QStringLiteral("<strike>");
    // Reduced is set for subscripts and superscripts alike; only the shift tells which tag to
    // reopen.
    if (line.Reduced)
      cut.Reopen += line.BaselineShift ? QStringLiteral("<sub>") : QStringLiteral("<sup>");
    if (line.NoWrap)
      cut.Reopen += QStringLiteral("<nowrap>");
  }
  return cut;
}

// Copies the raw text and the line starts, so the pieces do not depend on the renderer keeping
// this layout.
TqlxSplitText::TqlxSplitText(const TqlxDrawText &renderer)
    : rawText_(renderer.RawText()), tagsOn_(renderer.Tags().TagsOn()), wordBreak_(renderer.WordBreak()) {
  // Taking the smaller count keeps each index valid in both the line list and the tag list.
  const int count = std::min(renderer.Lines().Count(), renderer.Tags().Count());
  lines_.reserve(std::size_t(count));
  for (int k = 0; k < count; ++k)
    lines_.push_back(renderer.LineStart(k));
}

qsizetype TqlxSplitText::StartOf(std::size_t index, QString &reopen) const {
  // The first piece is the text as given.
  if (index == 0) {
    reopen.clear();
    return 0;
  }
  TqlxTextCut cut = CutBeforeLine(rawText_, &lines_[index - 1], lines_[index], tagsOn_, wordBreak_);
  reopen = std::move(cut.Reopen);
  return cut.RestStart;
}

// Moves next_ forward line by line. With 5 lines, a first Take(2) cuts before lines_[2] and sets
// next_ to 2, where the following call starts.
QString TqlxSplitText::Take(int lineCount, bool &continues) {
  continues = false;
  if (Finished())
    return QString();
  QString piece;
  const qsizetype from = StartOf(next_, piece);
  const std::size_t end = next_ + std::size_t(std::max(lineCount, 0));
  // The last piece runs to the end of the raw text, so no cut is computed and continues stays
  // false.
  if (end >= lines_.size()) {
    next_ = lines_.size();
    return piece.append(QStringView(rawText_).mid(from));
  }
  const TqlxTextCut cut = CutBeforeLine(rawText_, end > 0 ? &lines_[end - 1] : nullptr, lines_[end], tagsOn_,
                                        wordBreak_);
  // When no line is taken, from may already lie past the dropped blank and so beyond cut.End; the
  // lower bound of 0 then gives an empty text.
  piece.append(QStringView(rawText_).mid(from, std::max<qsizetype>(cut.End - from, 0)));
  // No line was taken: the piece holds just the reopening tags, and next_ and continues stay as
  // they are.
  if (end == next_)
    return piece;
  if (cut.Hyphen)
    piece += '-';
  continues = cut.Continues;
  next_ = end;
  return piece;
}

QString TqlxSplitText::Rest() const {
  if (Finished())
    return QString();
  QString rest;
  const qsizetype from = StartOf(next_, rest);
  return rest.append(QStringView(rawText_).mid(from));
}
