// The code editor's syntax colouring: one attribute code per character of
// each analysed line, from the script engine's tokenizer set up either with a
// registered dialect's grammar or with the built-in SQL description.
//
// The cache is lazy: only a prefix of the lines is analysed, as far as the
// view asks; an edit drops it from the line above the edit on, and the next
// analysis restarts at the last plain-text token still cached, so typing costs
// the lines from there to the window's end, not the whole text.
#pragma once

#include "script/lexer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace qlx::designer {

enum TqlxSyntaxCode : char {
  scText = 1,
  scComment = 3, // comments and blanks
  scKeyword = 4,
  scString = 5,
  scNumber = 6,
};

class TqlxSyntaxCache {
public:
  TqlxSyntaxCache();

  // "SQL" (any case) selects the built-in SQL words and markers; a registered
  // dialect's name its grammar's; settings a grammar leaves out keep their
  // earlier values. An unknown name leaves no keywords. Clears the cache.
  void SetSyntaxLanguage(const QString &name);
  const QString &SyntaxLanguage() const { return language_; }
  bool IsKeyword(const QString &word) const;

  // Analyses lines up to lastLine (0-based) when the cache does not cover it.
  void Analyse(const QStringList &lines, int lastLine);
  // The codes of an analysed line (one per character); empty past the cache.
  QByteArray Codes(int line) const;
  int AnalysedLines() const { return int(codes_.size()); }
  // An edit on the 0-based line drops the cache from the line above it on.
  void Invalidate(int line);
  void Clear() { codes_.clear(); }

private:
  TvnParser parser_;
  QString language_;
  std::vector<QByteArray> codes_;
};

} // namespace qlx::designer
