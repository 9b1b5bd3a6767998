/*
 * Produces the editor's colour codes by running the script engine's tokenizer over an 8-bit copy
 * of the text that has one byte per character, so that parser positions map straight back to
 * columns. SetSyntaxLanguage configures the parser and empties the cache. Analyse then extends the
 * cached prefix of lines, Codes reads it, and Invalidate shortens it after an edit. Codes does no
 * analysis itself, so Analyse has to cover a line before its codes are asked for.
 */
#include "designer/code/syntax_cache.h"

#include "platform/rtl/exceptions.h"
#include "script/grammar.h"
#include "script/grammar_registry.h"
#include "script/xml_document.h"

#include <algorithm>

namespace qlx::designer {

namespace {

// The literals join into one string that is split at commas, so each continued line must keep its
// closing comma; without it the last word of one line and the first of the next would fuse into
// one keyword.
constexpr const char *kSqlKeywords =
    "active,after,all,alter,and,any,as,asc,ascending,at,auto,base_name,before,begin,between,by,cache,call,cast,"
    "check,column,commit,committed,computed,conditional,constraint,containing,count,create,current,cursor,"
    "database,debug,declare,default,delete,desc,descending,distinct,do,domain,drop,else,end,entry_point,escape,"
    "exception,execute,exists,exit,external,extract,filter,for,foreign,from,full,function,generator,grant,group,"
    "having,if,in,inactive,index,inner,insert,into,is,isolation,join,key,left,level,like,merge,names,no,not,null,"
    "of,on,only,or,order,outer,parameter,password,plan,position,primary,privileges,procedure,protected,read,"
    "retain,returns,revoke,right,rollback,schema,select,set,shadow,shared,snapshot,some,suspend,table,then,to,"
    "transaction,trigger,uncommitted,union,unique,update,user,using,values,view,wait,when,where,while,with,work";

// Every letter or digit beyond ASCII stands as this byte in the tokenizer's
// 8-bit text, which keeps one byte per character and makes it a word character.
constexpr unsigned char kNationalLetter = 0xC0;
constexpr unsigned char kOtherCharacter = 0x80;

// Works per UTF-16 unit: é gives the letter byte, € the other one, and a surrogate pair gives two
// bytes, so offsets agree with QString indexes.
char ToLexerByte(QChar c) {
  if (c.unicode() < 128)
    return char(c.unicode());
  return char(c.isLetterOrNumber() ? kNationalLetter : kOtherCharacter);
}

} // namespace

TqlxSyntaxCache::TqlxSyntaxCache() { parser_.IncludeIdentifierChars(kNationalLetter, kNationalLetter); }

void TqlxSyntaxCache::SetSyntaxLanguage(const QString &name) {
  language_ = name;
  // Only the settings the editor draws with carry over from the last syntax;
  // how line ends, escapes and letter case are read belongs to each dialect.
  parser_.SetCaseSensitive(false);
  parser_.SetEscapeMode(false);
  parser_.SetSkipEol(true);
  parser_.SetSkipChar('\0');
  parser_.ClearKeywords();
  if (name.compare("SQL", Qt::CaseInsensitive) == 0) {
    for (const QString &word : QString(kSqlKeywords).split(','))
      parser_.AddKeyword(word.toStdString());
    parser_.SetCommentLine1("--");
    parser_.SetCommentLine2({});
    parser_.SetCommentBlock1("/*,*/");
    parser_.SetCommentBlock2({});
    parser_.SetStringQuotes("\"");
    parser_.SetHexSequence("0x");
  } else {
    const std::vector<AnsiString> languages = GetLanguageList();
    const AnsiString wanted = name.toStdString();
    const bool known = std::any_of(languages.begin(), languages.end(), [&](const AnsiString &language) {
      return QString::fromStdString(language).compare(name, Qt::CaseInsensitive) == 0;
    });
    if (known) {
      TvnXMLDocument doc;
      LoadLanguageGrammar(wanted, doc);
      // Without a parser block the settings stay as reset above, with no keywords.
      if (const TvnXMLItem *parserBlock = doc.Root()->FindItem("parser")) {
        bool declarationsRequired = true;
        ApplyGrammarSettings(parser_, *parserBlock, declarationsRequired);
      }
    }
  }
  // Comes after the grammar settings, so that nothing they do to the identifier characters can
  // drop the national letter byte.
  parser_.IncludeIdentifierChars(kNationalLetter, kNationalLetter);
  codes_.clear();
}

bool TqlxSyntaxCache::IsKeyword(const QString &word) const {
  AnsiString bytes;
  for (QChar c : word)
    bytes += ToLexerByte(c);
  return parser_.IsKeyword(bytes);
}

void TqlxSyntaxCache::Invalidate(int line) {
  const int keep = std::max(0, line - 1);
  if (int(codes_.size()) > keep)
    codes_.resize(std::size_t(keep));
}

QByteArray TqlxSyntaxCache::Codes(int line) const {
  return line >= 0 && line < int(codes_.size()) ? codes_[std::size_t(line)] : QByteArray();
}

void TqlxSyntaxCache::Analyse(const QStringList &lines, int lastLine) {
  lastLine = std::min(lastLine, int(lines.size()) - 1);
  // An empty text makes lastLine -1, which is below even an empty cache's size, so that case
  // returns here too.
  if (lastLine < int(codes_.size()))
    return;
  // Restart at the start of the last plain-text run still cached: a token
  // boundary outside any comment or string.
  int restartLine = 0;
  int restartColumn = 0;
  for (int line = int(codes_.size()) - 1; line >= 0; --line) {
    const QByteArray &codes = codes_[std::size_t(line)];
    const qsizetype last = codes.lastIndexOf(char(scText));
    if (last < 0)
      continue;
    // With codes 4 4 4 3 1 1 the last plain character is at 5 and its run begins at 4, where the
    // analysis restarts.
    qsizetype first = last;
    while (first > 0 && codes[first - 1] == char(scText))
      --first;
    restartLine = line;
    restartColumn = int(first);
    break;
  }
  // The restarted line keeps the codes of its part before the restart.
  QByteArray kept = restartLine < int(codes_.size()) ? codes_[std::size_t(restartLine)].left(restartColumn) : QByteArray();
  codes_.resize(std::size_t(restartLine));

  AnsiString text;
  std::vector<int> lineStarts; // 0-based offsets into text of each analysed line
  for (int line = restartLine; line <= lastLine; ++line) {
    // The lines are joined so that a comment running over several of them is read as one token;
    // the two bytes added here are taken off again when the codes are cut into lines.
    if (line > restartLine)
      text += "\r\n";
    lineStarts.push_back(int(text.size()));
    const QString &source = lines[line];
    for (qsizetype i = line == restartLine ? restartColumn : 0; i < source.size(); ++i)
      text += ToLexerByte(source[i]);
  }
  QByteArray codes(qsizetype(text.size()), char(scText));
  auto mark = [&](int from, int to, TqlxSyntaxCode code) { // 1-based [from, to)
    for (int i = from; i < to; ++i)
      if (static_cast<unsigned char>(text[std::size_t(i - 1)]) > 31)
        codes[i - 1] = char(code);
  };
  parser_.SetText(text);
  while (parser_.Position() <= parser_.Size()) {
    const int blanks = parser_.Position();
    parser_.SkipSpaces();
    mark(blanks, parser_.Position(), scComment);
    const int start = parser_.Position();
    if (start > parser_.Size())
      break;
    try {
      const AnsiString word = parser_.GetWord();
      if (!word.empty()) {
        mark(start, parser_.Position(), parser_.IsKeyword(word) ? scKeyword : scText);
        continue;
      }
      // A failed attempt may have moved the parser, so each next kind of token is tried from the
      // same start.
      parser_.SetPosition(start);
      if (!parser_.GetNumber().empty()) {
        mark(start, parser_.Position(), scNumber);
        continue;
      }
      parser_.SetPosition(start);
      parser_.GetString();
      // The distance moved decides, not the returned text.
      if (parser_.Position() > start) {
        mark(start, parser_.Position(), scString);
        continue;
      }
    } catch (const Exception &) {
      // A token the engine would reject is drawn as plain text.
    }
    // Stepping over one character guarantees progress when no kind of token matched, as with an
    // operator.
    parser_.SetPosition(start + 1);
    mark(start, start + 1, scText);
  }

  for (std::size_t i = 0; i < lineStarts.size(); ++i) {
    const int from = lineStarts[i];
    // For "ab" and "c" the starts are 0 and 4, so the first line ends at 4 - 2 = 2.
    const int to = i + 1 < lineStarts.size() ? lineStarts[i + 1] - 2 : int(text.size());
    QByteArray lineCodes = codes.mid(from, to - from);
    if (i == 0)
      lineCodes.prepend(kept);
    codes_.push_back(lineCodes);
  }
}

} // namespace qlx::designer
