// TvnParser, the script engine's one tokenizer: reads blanks and comments,
// identifiers and keywords, punctuation, numbers, string literals and report-field
// tokens from an 8-bit script text held in memory, under a dialect's settings.
//
// Interface for the grammar parser and the code editor:
// - SetText gives the text; positions are 1-based indexes into it.
// - Every token reader but GetChar skips blanks and comments first (a caller of
//   GetChar calls SkipSpaces itself when blanks may stand before the character),
//   returns the token text, and on failure returns empty text with the position
//   left where its own skip ended (GetIdent alone leaves a keyword consumed).
// - A character code above the integer range ("#99999999999") raises
//   EConvertError naming the digits.
// - Backtracking is SetPosition; errors name the place with SourcePosText.
// Characters the system code page lacks are marked in the text (program_text.h);
// a string literal keeps them marked.
// Numbers come back in canonical form ("$" for hexadecimal whatever the dialect
// writes); string literals come back in single quotes, quotes inside not doubled.
#pragma once

#include "platform/rtl/types.h"

#include <bitset>
#include <set>
#include <vector>

// Turns LF-only and CR-only line ends into CR LF, the line end that program text
// carries in every dialect; CR LF pairs stay as they are.
AnsiString NormalizeLineEnds(const AnsiString &text);

class TvnParser {
public:
  TvnParser();

  // --- Settings (the parser block of a dialect grammar) ----------------------
  // Clears the keywords and restores every default except case sensitivity.
  void SetDefaults();
  void SetCommentLine1(const AnsiString &marker) { commentLine1_ = marker; }
  void SetCommentLine2(const AnsiString &marker) { commentLine2_ = marker; }
  // "open,close"; an empty text switches the pair off.
  void SetCommentBlock1(const AnsiString &pair) { SplitPair(pair, block1_); }
  void SetCommentBlock2(const AnsiString &pair) { SplitPair(pair, block2_); }
  // Only the first character counts; empty means no strings.
  void SetStringQuotes(const AnsiString &quotes) { stringQuote_ = quotes.empty() ? '\0' : quotes[0]; }
  void SetHexSequence(const AnsiString &prefix) { hexPrefix_ = prefix; }
  // The identifier set becomes exactly these characters.
  void SetIdentifierCharset(const AnsiString &chars);
  // Adds the characters first..last to the identifier set (national letters).
  void IncludeIdentifierChars(unsigned char first, unsigned char last);
  // Backslash escapes in strings; two quotes then no longer stand for one.
  void SetEscapeMode(bool on) { escapeMode_ = on; }
  // Off: the carriage return is no blank, so grammars can match line ends.
  void SetSkipEol(bool on) { skipEol_ = on; }
  // A character that joins the next line to this one; '\0' for none.
  void SetSkipChar(char c) { skipChar_ = c; }
  void SetCaseSensitive(bool on) { caseSensitive_ = on; }
  bool CaseSensitive() const { return caseSensitive_; }
  void AddKeyword(const AnsiString &word);
  void ClearKeywords() {
    keywords_.clear();
    upperKeywords_.clear();
  }
  bool IsKeyword(const AnsiString &word) const;

  // --- Text and position -------------------------------------------------------
  void SetText(const AnsiString &text);
  const AnsiString &Text() const { return text_; }
  int Size() const { return size_; }
  int Position() const { return position_; }
  // Sets the position and the token start.
  void SetPosition(int position);
  // "line:col" of the current position, both 1-based; a line feed belongs to the
  // line it ends.
  AnsiString SourcePosText() const;
  // Character position of column col in line line; -1 when there is no such line.
  int PositionOfPoint(int col, int line) const;

  // --- Tokens ------------------------------------------------------------------
  void SkipSpaces();
  // True after consuming a run of CR and LF characters that follows the blanks.
  bool ReadLineEnd();
  // An identifier or keyword.
  AnsiString GetWord();
  // An identifier that is no keyword; a keyword is consumed but gives empty text.
  AnsiString GetIdent();
  // One punctuation character, without skipping blanks.
  AnsiString GetChar();
  AnsiString GetNumber();
  AnsiString GetString();
  // The inside of a report-field token, after its opening "<" was read; the
  // closing bracket is left in place.
  AnsiString GetBracketedToken();

private:
  struct CommentPair {
    AnsiString whole;
    AnsiString open;
    AnsiString close;
  };
  static void SplitPair(const AnsiString &pair, CommentPair &target);

  // The character at a 1-based position; 0 at and past the end.
  unsigned char At(int position) const {
    return position >= 1 && position <= size_ ? static_cast<unsigned char>(text_[std::size_t(position - 1)]) : 0;
  }
  bool StartsAt(int position, const AnsiString &marker) const;
  bool IsIdentChar(unsigned char c) const { return identChars_[c]; }
  bool IsBlank(unsigned char c) const { return c <= 32 && (skipEol_ || c != 13); }
  bool LineCommentAt(const AnsiString &marker) const;
  void SkipLineComment();
  bool SkipBlockComment(const CommentPair &pair);
  AnsiString ReadWord();
  // Integer digits (hexadecimal after the prefix) at the position; false and
  // nothing consumed when there are none.
  bool ReadInteger();
  bool ReadFloat();
  bool ReadQuotedPart(AnsiString &contents);
  // Whether a marked character of program text (program_text.h) starts there.
  bool IsMarkedAt(int position) const;
  bool ReadCharCode(AnsiString &contents);

  // Settings.
  AnsiString commentLine1_;
  AnsiString commentLine2_;
  CommentPair block1_;
  CommentPair block2_;
  char stringQuote_ = '\'';
  AnsiString hexPrefix_;
  std::bitset<256> identChars_;
  bool escapeMode_ = false;
  bool skipEol_ = true;
  char skipChar_ = '\0';
  bool caseSensitive_ = false;
  std::vector<AnsiString> keywords_;  // as added, for exact matching
  std::set<AnsiString> upperKeywords_; // upper-cased, for matching without case

  // State.
  AnsiString text_;
  int size_ = 0;
  int position_ = 1;
  int tokenStart_ = 1;
  std::vector<int> lineStarts_{0};
};
