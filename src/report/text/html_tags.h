// The formatting tags of text objects (<b>, <i>, <u>, <strike>, <sub>, <sup>,
// <nowrap>, <font color=...> and their closing forms): the record each visible
// character gets, the records of one wrapped line, and the parser that strips
// tags from a line while it records the state every character is drawn in.
//
// Tags do not nest: an opening tag sets and a closing tag clears its state.
// Anything that is not exactly one of the forms above stays in the text.
#pragma once

#include "platform/graphics/colors.h"

#include <QString>
#include <vector>

// Style bits of a record: the bits of the platform's font style set (fsBold,
// fsItalic, fsUnderline, fsStrikeOut), so TFontStyles::FromMask reads them.
inline constexpr int tsBold = 1;
inline constexpr int tsItalic = 2;
inline constexpr int tsUnderline = 4;
inline constexpr int tsStrikeOut = 8;

struct TqlxHTMLTag {
  int SourcePos = 0;      // 1-based position in the raw text (tags and line breaks counted)
  int PointSize = 0;
  int BaselineShift = 0;  // 1 for a subscript character
  int StyleBits = 0;
  TColor TextColor = clBlack;
  bool SameAsPrevious = true; // false: the character starts a new style run
  bool Reduced = false;       // sub- or superscript size
  bool NoWrap = false;        // inside a <nowrap> run

  // Same style, colour, size and shift as another record (what a run shares).
  bool SameLook(const TqlxHTMLTag &other) const {
    return StyleBits == other.StyleBits && TextColor == other.TextColor && PointSize == other.PointSize &&
           BaselineShift == other.BaselineShift;
  }
};

// The records of one wrapped line: one per character of the line's text, plus the
// record of a blank dropped at the break that ended it.
struct TqlxHTMLTags {
  std::vector<TqlxHTMLTag> Items;
  // The line ends with a hyphen that hyphenation put there (not part of the raw text).
  bool HyphenAdded = false;

  int Count() const { return int(Items.size()); }
};

class TqlxHTMLTagsList {
public:
  bool TagsOn() const { return tagsOn_; }
  void SetTagsOn(bool value) { tagsOn_ = value; }

  // Forgets every line and starts the parser state afresh from the defaults
  // (position 1, no shift, nowrap off).
  void Reset(TColor defaultColor, int defaultSize, int defaultStyle);

  // Removes the tags of one raw line and returns the visible text. With records,
  // each visible character's record is appended to records; a line that is empty
  // after tag removal becomes one blank with one record. The position moves over
  // the line and then by 2 for its line break.
  QString ParseLine(const QString &line, std::vector<TqlxHTMLTag> *records);
  // The text with every recognised tag removed (the parser state is left alone).
  QString StripTags(const QString &text) const;

  int Count() const { return int(lines_.size()); }
  TqlxHTMLTags &operator[](int index) { return lines_[std::size_t(index)]; }
  const TqlxHTMLTags &operator[](int index) const { return lines_[std::size_t(index)]; }
  void AddLine(TqlxHTMLTags line) { lines_.push_back(std::move(line)); }
  // Drops every line from index count on.
  void Truncate(int count);

  int Position() const { return position_; }
  TColor DefaultColor() const { return defaultColor_; }
  int DefaultSize() const { return defaultSize_; }
  int DefaultStyle() const { return defaultStyle_; }

private:
  struct TState {
    TColor color = clBlack;
    int size = 0;
    int style = 0;
    int shift = 0;
    bool noWrap = false;
  };
  // Length of the tag at line[i] and its effect on state; 0 when none is there.
  int MatchTag(const QString &line, qsizetype i, TState &state) const;
  TqlxHTMLTag Record(int sourcePos);

  bool tagsOn_ = true;
  TColor defaultColor_ = clBlack;
  int defaultSize_ = 0;
  int defaultStyle_ = 0;
  TState state_;
  int position_ = 1;
  bool havePrevious_ = false;
  TqlxHTMLTag previous_;
  std::vector<TqlxHTMLTags> lines_;
};

// The colour of a <font color=...> value: a quoted "#RRGGBB" (1 to 8 hexadecimal
// digits) or a colour name without its "cl" prefix. False for anything else.
bool ParseTagColor(const QString &value, TColor &color);
