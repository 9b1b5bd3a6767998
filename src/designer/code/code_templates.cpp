#include "designer/code/code_templates.h"

#include <algorithm>
#include <map>

namespace qlx::designer {

namespace {

std::map<QString, QString> &Templates() {
  static std::map<QString, QString> templates;
  return templates;
}

QString TemplateText(const QString &name) {
  const auto found = Templates().find(name.toLower());
  return found == Templates().end() ? QString() : found->second;
}

struct TEventRow {
  const char *name;
  const char *pascal;
  const char *cpp;
  const char *basic;
  const char *js;
};

constexpr TEventRow kEventTypes[] = {
    {"TqlxNotifyEvent", "(Sender: TqlxComponent);", "(TqlxComponent Sender)", "(Sender)", "(Sender)"},
    {"TqlxCloseQueryEvent", "(Sender: TqlxComponent; var CanClose: Boolean);", "(TqlxComponent Sender, bool &CanClose)",
     "(Sender, byref CanClose)", "(Sender, &CanClose)"},
    {"TqlxKeyEvent", "(Sender: TqlxComponent; var Key: Word; Shift: Integer);",
     "(TqlxComponent Sender, word &Key, int Shift)", "(Sender, byref Key, Shift)", "(Sender, &Key, Shift)"},
    {"TqlxKeyPressEvent", "(Sender: TqlxComponent; var Key: Char);", "(TqlxComponent Sender, char &Key)",
     "(Sender, byref Key)", "(Sender, &Key)"},
    {"TqlxMouseEvent", "(Sender: TqlxComponent; Button: TMouseButton; Shift: Integer; X, Y: Integer);",
     "(TqlxComponent Sender, TMouseButton Button, int Shift, int X, int Y)", "(Sender, Button, Shift, X, Y)",
     "(Sender, Button, Shift, X, Y)"},
    {"TqlxMouseMoveEvent", "(Sender: TqlxComponent; Shift: Integer; X, Y: Integer);",
     "(TqlxComponent Sender, int Shift, int X, int Y)", "(Sender, Shift, X, Y)", "(Sender, Shift, X, Y)"},
    {"TqlxPreviewClickEvent", "(Sender: TqlxView; Button: TMouseButton; Shift: Integer; var Modified: Boolean);",
     "(TqlxView Sender, TMouseButton Button, int Shift, bool &Modified)", "(Sender, Button, Shift, byref Modified)",
     "(Sender, Button, Shift, &Modified)"},
    {"TqlxRunDialogsEvent", "(var Result: Boolean);", "(bool &Result)", "(byref Result)", "(&Result)"},
};

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Whether the upper-cased line holds the upper-cased mark as a word of its own:
// a mark that begins or ends with a word character must not touch another one
// there, so "BEGINNING" holds no "BEGIN" and "APPEND." no "END.".
bool ContainsMark(const QString &line, const QString &mark) {
  if (mark.isEmpty())
    return false;
  for (qsizetype at = line.indexOf(mark); at >= 0; at = line.indexOf(mark, at + 1)) {
    const qsizetype after = at + mark.size();
    const bool startFree = !IsWordChar(mark.front()) || at == 0 || !IsWordChar(line[at - 1]);
    const bool endFree = !IsWordChar(mark.back()) || after >= line.size() || !IsWordChar(line[after]);
    if (startFree && endFree)
      return true;
  }
  return false;
}

// The mark of a block's end: a dialect's end text that is a word and a
// semicolon counts as the word alone, since "end" also closes a block before
// "else" or as the last statement of the block around it.
QString BlockEndMark(const QString &end) {
  QString word = end;
  while (!word.isEmpty() && !IsWordChar(word.back()))
    word.chop(1);
  return word.isEmpty() ? end : word;
}

// Words besides the dialect's begin text that open a block its end text
// closes: Pascal's try and case end with "end;" as well.
QStringList BlockOpenWords(const QString &dialect) {
  if (dialect.compare("PascalScript", Qt::CaseInsensitive) == 0)
    return {"TRY", "CASE"};
  return {};
}

// The upper-cased line without its strings and its line comment, where a word
// like "try" is no statement.
QString CodeOf(const QString &upperLine) {
  QString code;
  QChar quote; // the quote of the string the character is in, or none
  for (qsizetype i = 0; i < upperLine.size(); ++i) {
    const QChar c = upperLine[i];
    if (quote.isNull() && c == u'/' && i + 1 < upperLine.size() && upperLine[i + 1] == u'/')
      break;
    if (quote.isNull() && (c == u'\'' || c == u'"'))
      quote = c;
    else if (c == quote)
      quote = QChar();
    code += quote.isNull() && c != u'\'' && c != u'"' ? c : QChar(u' ');
  }
  return code;
}

// Block-comment depth while scanning line by line; scanning upwards the caller
// swaps the marks. A line holding both marks, or neither, leaves the depth; a
// stray closing mark never drives it below 0.
class TCommentDepth {
public:
  TCommentDepth(const QString &dialect, bool upwards) {
    open_ = GetDialectAttribute(dialect, "openquote");
    close_ = GetDialectAttribute(dialect, "closequote");
    if (upwards)
      std::swap(open_, close_);
  }
  // Updates the depth with line and tells whether the line is outside comments.
  bool Outside(const QString &line) {
    if (!open_.isEmpty() && !close_.isEmpty()) {
      const bool opens = line.contains(open_);
      const bool closes = line.contains(close_);
      if (opens && !closes)
        ++depth_;
      else if (closes && !opens && depth_ > 0)
        --depth_;
    }
    return depth_ == 0;
  }

private:
  QString open_;
  QString close_;
  int depth_ = 0;
};

} // namespace

void RegisterScriptTemplate(const QString &name, const QString &text) { Templates()[name.toLower()] = text; }

void FreeScriptDialects() { Templates().clear(); }

void RegisterScriptDialects() {
  RegisterScriptTemplate("PascalScript", R"(proc="procedure" begin="begin" end="end;" lastend="end." )"
                                         R"(openquote="{" closequote="}")");
  RegisterScriptTemplate("C++Script", R"(proc="void" begin="{" end="}" lastend="}" openquote="/*" closequote="*/")");
  RegisterScriptTemplate("BasicScript", R"(proc="sub" begin="" end="end sub" lastend="" openquote="/\" )"
                                        R"(closequote="/\")");
  RegisterScriptTemplate("JScript", R"(proc="function" begin="{" end="}" lastend="" openquote="/*" closequote="*/")");
  for (const TEventRow &row : kEventTypes)
    RegisterScriptTemplate(row.name, QString("PascalScript=%1\r\nC++Script=%2\r\nBasicScript=%3\r\nJScript=%4")
                                         .arg(row.pascal, row.cpp, row.basic, row.js));
}

QString GetDialectAttribute(const QString &dialect, const QString &attribute) {
  const QString descriptor = TemplateText(dialect);
  const QString key = attribute + "=\"";
  for (qsizetype at = descriptor.indexOf(key, 0, Qt::CaseInsensitive); at >= 0;
       at = descriptor.indexOf(key, at + 1, Qt::CaseInsensitive)) {
    if (at > 0 && descriptor[at - 1] != u' ')
      continue;
    const qsizetype start = at + key.size();
    const qsizetype end = descriptor.indexOf(u'"', start);
    return descriptor.mid(start, end < 0 ? -1 : end - start);
  }
  return {};
}

QString GetEventParams(const QString &eventTypeName, const QString &dialect) {
  const QString prefix = dialect + "=";
  for (const QString &line : TemplateText(eventTypeName).split("\r\n"))
    if (line.startsWith(prefix, Qt::CaseInsensitive))
      return line.mid(prefix.size());
  return {};
}

QStringList ListEventHandlers(const QStringList &lines, const QString &dialect, const QString &eventTypeName) {
  QStringList handlers;
  const QString proc = GetDialectAttribute(dialect, "proc");
  const QString params = GetEventParams(eventTypeName, dialect);
  if (proc.isEmpty() || params.isEmpty())
    return handlers;
  TCommentDepth depth(dialect, false);
  for (const QString &line : lines) {
    if (!depth.Outside(line) || !line.startsWith(proc, Qt::CaseInsensitive))
      continue;
    // The keyword must stand alone: "functional(...)" declares nothing.
    const QString rest = line.mid(proc.size());
    if (rest.isEmpty() || !rest.front().isSpace())
      continue;
    const qsizetype bracket = rest.indexOf(u'(');
    if (bracket < 0)
      continue;
    const QString name = rest.left(bracket).trimmed();
    if (!name.isEmpty() && rest.mid(bracket, 255).trimmed().compare(params, Qt::CaseInsensitive) == 0)
      handlers << name;
  }
  return handlers;
}

int FindProcedureLine(const QStringList &lines, const QString &dialect, const QString &name) {
  const QString proc = GetDialectAttribute(dialect, "proc");
  if (proc.isEmpty())
    return -1;
  const QString pattern = proc + " " + name + "(";
  TCommentDepth depth(dialect, false);
  for (int i = 0; i < lines.size(); ++i)
    if (depth.Outside(lines[i]) && lines[i].startsWith(pattern, Qt::CaseInsensitive))
      return i;
  return -1;
}

int FindHandlerInsertLine(const QStringList &lines, const QString &dialect) {
  const QString lastEnd = GetDialectAttribute(dialect, "lastend").toUpper();
  // Without a main block the handler goes before the last line; an empty
  // script takes it as its first line.
  if (lastEnd.isEmpty())
    return std::max(0, int(lines.size()) - 1);
  TCommentDepth depth(dialect, true);
  int lastEndLine = -1;
  for (int i = int(lines.size()) - 1; i >= 0 && lastEndLine < 0; --i)
    if (depth.Outside(lines[i]) && ContainsMark(lines[i].toUpper(), lastEnd))
      lastEndLine = i;
  if (lastEndLine < 0)
    return -1;
  const QString begin = GetDialectAttribute(dialect, "begin").toUpper();
  const QString end = BlockEndMark(GetDialectAttribute(dialect, "end").toUpper());
  const QStringList openWords = BlockOpenWords(dialect);
  int open = 1;
  int line = lastEndLine - 1;
  for (; line >= 0; --line) {
    const QString upper = lines[line].toUpper();
    const bool ends = ContainsMark(upper, end);
    const QString code = openWords.isEmpty() ? QString() : CodeOf(upper);
    const bool begins = ContainsMark(upper, begin) || std::any_of(openWords.begin(), openWords.end(),
                                                                  [&](const QString &word) { return ContainsMark(code, word); });
    if (ends && !begins)
      ++open;
    else if (begins && !ends)
      --open;
    if (open == 0)
      break;
  }
  return std::max(line, 0);
}

int InsertEventHandler(QStringList &lines, const QString &dialect, const QString &eventTypeName,
                       const QString &name) {
  const int at = FindHandlerInsertLine(lines, dialect);
  if (at < 0 || GetDialectAttribute(dialect, "proc").isEmpty())
    return -1;
  const QStringList handler{GetDialectAttribute(dialect, "proc") + " " + name + GetEventParams(eventTypeName, dialect),
                            GetDialectAttribute(dialect, "begin"), QString(), GetDialectAttribute(dialect, "end"),
                            QString()};
  for (int i = 0; i < handler.size(); ++i)
    lines.insert(at + i, handler[i]);
  return at + 3;
}

void MakeEmptyScript(QStringList &lines, const QString &dialect) {
  lines.clear();
  const QString lastEnd = GetDialectAttribute(dialect, "lastend");
  if (!lastEnd.isEmpty())
    lines << GetDialectAttribute(dialect, "begin") << QString() << lastEnd;
}

} // namespace qlx::designer
