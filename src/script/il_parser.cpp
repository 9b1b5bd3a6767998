// The grammar walk: dialect selection, the compiled grammar, backtracking with recorded errors, used units.
#include "script/il_parser.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/windows_paths.h"
#include "script/designator.h"
#include "script/grammar.h"
#include "script/lexer.h"
#include "script/messages.h"
#include "script/names.h"
#include "script/statement.h"
#include "script/program_builder.h"
#include "script/script.h"
#include "script/xml_document.h"

#include <QFileInfo>
#include <mutex>
#include <unordered_map>

namespace qlx::script {

// One item of a grammar, read once from its element so that the walk never
// parses attribute texts.
struct TGrammarItem {
  // The order matters: IsToken tests the range from kChar to kReportField, so a new token kind
  // belongs between those two and any other kind outside them.
  enum TKind {
    kRule,
    kChar,
    kKeyword,
    kIdent,
    kNumber,
    kString,
    kReportField,
    kLineEnd,
    kSequence,
    kSwitch,
    kOptionalSwitch,
    kLoop,
    kOptionalLoop,
    kOptional,
    kReference
  };

  TKind kind = kSequence;
  AnsiString name;    // the element name as written: the rule's or the referenced rule's
  AnsiString text;    // the text attribute, lower-cased
  AnsiString node;    // the node attribute, lower-cased
  AnsiString add;     // the add attribute as written; empty: none
  AnsiString addText; // the addtext attribute
  bool hasAddText = false;
  QString errorText;  // the text of the err key; empty: the item records no error
  // Becomes the forgivable flag of the error this item records: a loop that has already completed
  // a pass may drop such an error, and a fatal one may replace it.
  bool term = false;
  bool skipBlanks = true; // char: skip blanks and comments first
  bool forgive = false;   // loop: skip="1"
  // Points to an item owned by the same grammar's rules, so it lives as long as the grammar does.
  const TGrammarItem *rule = nullptr; // a reference's rule; nullptr: no such rule
  // The alternatives of a switch, the body of a loop or an optional; for the other kinds, what
  // must follow once the item itself has matched.
  std::vector<std::unique_ptr<TGrammarItem>> children;

  bool IsToken() const { return kind >= kChar && kind <= kReportField; }
};

// The program and types pointers lead into rules and document, so the parsed document has to be
// kept for as long as the grammar is used.
struct TGrammar {
  TvnXMLDocument document;
  std::vector<std::unique_ptr<TGrammarItem>> rules; // every child of the root, in order
  const TGrammarItem *program = nullptr;
  const TvnXMLItem *types = nullptr;
  // The walk must take the whole text: the program rule ends in a loop over
  // statements rather than in a closing token ("." or "}").
  bool wholeText = false;
  QString statementError; // the text of err3, the statement-level error
};

} // namespace qlx::script

using qlx::script::TGrammar;
using qlx::script::TGrammarItem;

namespace {

const QString kNestingTooDeep = QStringLiteral("Nesting too deep");

AnsiString LowerAscii(AnsiString text) {
  for (char &c : text)
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  return text;
}

// Any name outside the table is taken as a reference to a rule, so a rule that carries one of
// these names cannot be referred to. A misspelt kind shows up only when the walk reaches it and
// finds no such rule.
TGrammarItem::TKind KindOfName(const AnsiString &lowerName) {
  static const std::unordered_map<AnsiString, TGrammarItem::TKind> kinds{
      {"char", TGrammarItem::kChar},
      {"keyword", TGrammarItem::kKeyword},
      {"ident", TGrammarItem::kIdent},
      {"number", TGrammarItem::kNumber},
      {"string", TGrammarItem::kString},
      {"qxstring", TGrammarItem::kReportField},
      {"eol", TGrammarItem::kLineEnd},
      {"sequence", TGrammarItem::kSequence},
      {"switch", TGrammarItem::kSwitch},
      {"optionalswitch", TGrammarItem::kOptionalSwitch},
      {"loop", TGrammarItem::kLoop},
      {"optionalloop", TGrammarItem::kOptionalLoop},
      {"optional", TGrammarItem::kOptional},
  };
  auto found = kinds.find(lowerName);
  return found == kinds.end() ? TGrammarItem::kReference : found->second;
}

class TGrammarReader {
public:
  TGrammarReader(TGrammar &grammar) : grammar_(grammar) {}

  // The order of the steps counts. The errors block is found first because ReadItem turns err keys
  // into their texts, and references are resolved only after all rules are read, so a rule may
  // refer to one that comes later in the grammar. NeedsWholeText comes last, as it follows the
  // resolved references from the program rule.
  void Read() {
    const TvnXMLItem &root = *grammar_.document.Root();
    const int parserIndex = root.Find("parser");
    if (parserIndex >= 0) {
      const TvnXMLItem &parser = *root.Items(parserIndex);
      const int errorsIndex = parser.Find("errors");
      errors_ = errorsIndex >= 0 ? parser.Items(errorsIndex) : nullptr;
    }
    for (int i = 0; i < root.Count(); ++i) {
      // Children of the root are rules whatever their names, so even the parser and types blocks
      // are read this way; they do no harm to the walk unless something refers to them.
      auto rule = ReadItem(*root.Items(i), true);
      rulesByName_.emplace(UpperName(rule->name), rule.get()); // the first of a name counts
      grammar_.rules.push_back(std::move(rule));
    }
    for (auto &rule : grammar_.rules)
      Resolve(*rule);
    const int typesIndex = root.Find("types");
    grammar_.types = typesIndex >= 0 ? root.Items(typesIndex) : nullptr;
    grammar_.statementError = ErrorText("err3");
    if (grammar_.statementError.isEmpty())
      grammar_.statementError = QStringLiteral("Statement expected");
    auto program = rulesByName_.find(UpperName("program"));
    if (program == rulesByName_.end()) {
      // A grammar without a program rule walks an empty one.
      auto empty = std::make_unique<TGrammarItem>();
      empty->kind = TGrammarItem::kRule;
      empty->name = "program";
      // The address is taken before the move; it stays valid because only the owning pointer
      // moves, not the item.
      grammar_.program = empty.get();
      grammar_.rules.push_back(std::move(empty));
    } else {
      grammar_.program = program->second;
    }
    grammar_.wholeText = NeedsWholeText();
  }

private:
  std::unique_ptr<TGrammarItem> ReadItem(const TvnXMLItem &element, bool isRule) {
    auto item = std::make_unique<TGrammarItem>();
    item->name = element.Name();
    item->kind = isRule ? TGrammarItem::kRule : KindOfName(LowerAscii(element.Name()));
    item->text = LowerAscii(element.Prop("text"));
    item->node = LowerAscii(element.Prop("node"));
    item->add = element.Prop("add");
    item->addText = element.Prop("addtext");
    // An empty addtext counts as absent, so the added element then carries the token that was
    // read.
    item->hasAddText = !item->addText.empty();
    const AnsiString err = element.Prop("err");
    if (!err.empty())
      item->errorText = ErrorText(err);
    item->term = element.Prop("term") == "1";
    // One attribute serves two kinds of item. When absent, a char skips blanks and a loop does not
    // forgive; "0" makes a char read the very next character; "1" makes a loop forgive and leaves
    // a char as by default.
    const AnsiString skip = element.Prop("skip");
    item->skipBlanks = skip != "0";
    item->forgive = skip == "1";
    for (int i = 0; i < element.Count(); ++i)
      item->children.push_back(ReadItem(*element.Items(i), false));
    return item;
  }

  // A reference without a rule is left at nullptr and raises only when the walk reaches it, so a
  // grammar with an unused broken reference still loads.
  void Resolve(TGrammarItem &item) {
    if (item.kind == TGrammarItem::kReference) {
      auto found = rulesByName_.find(UpperName(item.name));
      item.rule = found == rulesByName_.end() ? nullptr : found->second;
    }
    for (auto &child : item.children)
      Resolve(*child);
  }

  // A missing errors block, an unknown key and an empty text all give an empty result, and
  // RecordError then records nothing for the item.
  QString ErrorText(const AnsiString &key) const {
    if (!errors_)
      return {};
    const int index = errors_->Find(key);
    return index < 0 ? QString() : SystemToWide(errors_->Items(index)->Prop("text"));
  }

  // False when the program rule ends, through its last references, in a token
  // with a text: what follows that closing token is not the program's.
  bool NeedsWholeText() const {
    const TGrammarItem *item = grammar_.program;
    // The limit of 64 steps ends the search when rules refer to each other in a circle through
    // their last items; the answer is then true, as it is for a reference without a rule.
    for (int guard = 0; item && guard < 64; ++guard) {
      if (item->children.empty())
        return true;
      const TGrammarItem *last = item->children.back().get();
      if (last->kind != TGrammarItem::kReference)
        return !((last->kind == TGrammarItem::kChar || last->kind == TGrammarItem::kKeyword) && !last->text.empty());
      item = last->rule;
    }
    return true;
  }

  TGrammar &grammar_;
  const TvnXMLItem *errors_ = nullptr;
  std::unordered_map<AnsiString, const TGrammarItem *> rulesByName_;
};

// The grammar's texts are lower-cased on reading, so in a case-sensitive dialect only the
// lower-case spelling matches: "begin" does, "Begin" does not.
bool TokenEquals(const TvnParser &lexer, const AnsiString &token, const AnsiString &lowerText) {
  return lexer.CaseSensitive() ? token == lowerText : SameName(token, lowerText);
}

AnsiString Trimmed(const AnsiString &text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == AnsiString::npos)
    return {};
  // For two blanks, "C++Script" and one blank, first is 2 and the last character stands at 10, so
  // 10 - 2 + 1 = 9 characters are kept.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Keeps the walk depth counted also when a visit leaves by an exception.
class TDepth {
public:
  explicit TDepth(int &depth) : depth_(depth) { ++depth_; }
  ~TDepth() { --depth_; }
  TDepth(const TDepth &) = delete;
  TDepth &operator=(const TDepth &) = delete;

private:
  int &depth_;
};

} // namespace

// --- Creation and dialects -------------------------------------------------------------------

TvnILParser::TvnILParser(TvnScript &program)
    : program_(program), ilProgram_(std::make_unique<TvnXMLDocument>()), lexer_(std::make_unique<TvnParser>()),
      unitTexts_(std::make_shared<std::vector<TUnitText>>()) {}

TvnILParser::~TvnILParser() = default;

namespace {

// Reading a grammar costs several times what compiling a short program does,
// and a report compiles each of its expressions on its own: a grammar is read
// once and kept with the text it was read from (a dialect registered again
// with another grammar is read again). The walk only reads a grammar.
std::shared_ptr<const TGrammar> ReadLanguageGrammar(const AnsiString &name) {
  // The cache is shared by all parsers of the process, so the lookup and the reading of a new
  // grammar both happen under the lock.
  static std::mutex mutex;
  static std::unordered_map<AnsiString, std::pair<AnsiString, std::shared_ptr<const TGrammar>>> read;
  // Fetched before the cache is touched, so an unknown name leaves no entry behind.
  const AnsiString text = GetLanguageGrammar(name); // raises for an unknown dialect
  const std::lock_guard lock(mutex);
  // Dialect names compare without regard to case, so the key is lower-cased; otherwise each
  // spelling would read and keep a grammar of its own.
  auto &[readFrom, grammar] = read[LowerAscii(name)];
  if (!grammar || readFrom != text) {
    // The new grammar is completed before it replaces the entry: if loading raises, the old text
    // and grammar stay paired. Parsers still holding the old grammar keep it alive through their
    // shared pointer.
    auto fresh = std::make_shared<TGrammar>();
    TMemoryStream stream(text);
    fresh->document.LoadFromStream(stream);
    TGrammarReader(*fresh).Read();
    readFrom = text;
    grammar = std::move(fresh);
  }
  return grammar;
}

} // namespace

void TvnILParser::SelectLanguage(const AnsiString &name) {
  // Settings of a dialect selected earlier must not leak into the new one, since
  // ApplyGrammarSettings changes only what the new grammar mentions.
  lexer_->SetDefaults();
  languageName_ = name;
  std::shared_ptr<const TGrammar> grammar = ReadLanguageGrammar(name);
  const TvnXMLItem &root = *grammar->document.Root();
  const int parserIndex = root.Find("parser");
  if (parserIndex >= 0)
    ApplyGrammarSettings(*lexer_, *root.Items(parserIndex), declarationsRequired_);
  // Comes after the defaults and the grammar's identchars setting, so that the national characters
  // are added on top of both.
  if (program_.NationalIdentChars())
    lexer_->IncludeIdentifierChars(128, 255);
  grammar_ = std::move(grammar);
}

bool TvnILParser::ApplyDialectLine(const AnsiString &text, int &start) {
  TvnParser &lexer = *lexer_;
  lexer.SetPosition(1);
  if (lexer.GetChar() != "#" || !SameName(lexer.GetIdent(), "language"))
    return false;
  // Position is 1-based and text is 0-based, hence the 1 taken off.
  const std::size_t from = std::size_t(lexer.Position() - 1);
  const std::size_t cr = text.find('\r', from);
  const AnsiString dialect = Trimmed(text.substr(from, cr == AnsiString::npos ? AnsiString::npos : cr - from));
  SelectLanguage(dialect);
  // The result is the 1-based position behind the carriage return and line feed. In "#language
  // C++Script" followed by a line end and code, the carriage return is at index 19, the code at
  // index 21, and so at position 22 = 19 + 3. Without a line end the start lies just past the
  // text.
  start = cr == AnsiString::npos ? int(text.size()) + 1 : int(cr) + 3;
  return true;
}

// --- The walk -----------------------------------------------------------------------------------

bool TvnILParser::MakeILScript(const AnsiString &text) {
  // A dialect chosen beforehand is kept; this is what lets PullInUnit start a unit in the dialect
  // of the text that uses it.
  if (!grammar_)
    SelectLanguage(program_.SyntaxType());
  lines_.clear();
  error_ = {};
  aborted_ = false;
  depth_ = 0;
  // The list is shared with the parsers of used units, so it collects the main text first and then
  // each unit's text as it is parsed.
  unitTexts_->push_back({unitName_, text});
  lexer_->SetText(text);
  int start = 1;
  // May select another grammar, so the program rule is taken from grammar_ only after this call.
  // The position is set again below because looking for the line has moved the lexer.
  ApplyDialectLine(text, start);
  lexer_->SetPosition(start);

  bool matched = false;
  try {
    matched = Visit(*grammar_->program);
  } catch (const EConvertError &e) {
    // A character code beyond the integer range, read by the lexer.
    if (!error_.Set() || error_.forgivable)
      error_ = {e.Message(), lexer_->SourcePosText(), {}, false};
  }
  if (!error_.Set())
    CheckWholeTextTaken();
  // A match alone is not enough: an error recorded in a branch that was given up stays set even
  // when a later alternative matches, unless a loop has cleared it.
  const bool success = matched && !error_.Set();
  if (success)
    BuildDocument();

  // Parsers of used units write to the same program fields during the walk. Setting them here,
  // after the walk, makes the outermost parser's result the one that remains.
  program_.SetErrorText(error_.text);
  program_.SetErrorPlace(error_.pos);
  program_.SetErrorUnitName(!error_.Set() ? AnsiString() : error_.unit.empty() ? unitName_ : error_.unit);
  // The error is tested again because BuildDocument can record one after success was decided.
  return success && !error_.Set();
}

bool TvnILParser::Visit(const TGrammarItem &item) {
  if (aborted_)
    return false;
  TDepth depth(depth_);
  // The count keeps nesting within what a program's document holds; the stack
  // check keeps it within the thread's stack, whose frames an optimising or
  // instrumenting compiler may make several times larger.
  if (depth_ + baseDepth_ > MaxWalkDepth || StackRoomRunsOut()) {
    RecordFatal(kNestingTooDeep, TokenPosText(lexer_->Position()));
    return false;
  }
  TvnParser &lexer = *lexer_;
  // Both are the marks for backtracking: the lexer returns to entryPos on failure, and Wrap
  // encloses or drops the lines written since entryCount.
  const int entryPos = lexer.Position();
  const std::size_t entryCount = lines_.size();
  AnsiString token;
  bool tokenRead = true;
  bool matched = true;
  switch (item.kind) {
  case TGrammarItem::kRule:
  case TGrammarItem::kSequence:
    tokenRead = false;
    break;
  case TGrammarItem::kChar:
    if (item.skipBlanks)
      lexer.SkipSpaces();
    token = lexer.GetChar();
    break;
  case TGrammarItem::kKeyword: token = lexer.GetWord(); break;
  case TGrammarItem::kIdent: token = lexer.GetIdent(); break;
  case TGrammarItem::kNumber: token = lexer.GetNumber(); break;
  case TGrammarItem::kString: token = lexer.GetString(); break;
  case TGrammarItem::kReportField: {
    token = lexer.GetBracketedToken();
    // The report field becomes a call of Get with the field's text; its lines
    // are written before the token is checked.
    const AnsiString pos = lexer.SourcePosText();
    const AnsiString quoted = "'" + token + "'";
    const AnsiString get = "Get";
    lines_.push_back("<dsgn pos=\"" + pos + "\">");
    EmitElement("node", &get, pos);
    lines_.push_back("<expr pos=\"" + pos + "\">");
    EmitElement("string", &quoted, pos);
    lines_.push_back("</expr>");
    lines_.push_back("</dsgn>");
    break;
  }
  case TGrammarItem::kLineEnd:
    tokenRead = false;
    matched = lexer.ReadLineEnd();
    break;
  case TGrammarItem::kSwitch:
  case TGrammarItem::kOptionalSwitch:
    // The first alternative that matches wins, so the order in the grammar decides between
    // alternatives with a common beginning.
    for (const auto &child : item.children)
      if (Visit(*child))
        return true;
    if (item.kind == TGrammarItem::kOptionalSwitch && !aborted_)
      return true;
    RecordError(item, entryPos);
    return false;
  case TGrammarItem::kLoop:
  case TGrammarItem::kOptionalLoop: return VisitLoop(item, entryPos);
  case TGrammarItem::kOptional:
    for (const auto &child : item.children)
      if (!Visit(*child)) {
        // The children form one group: if the second fails after the first has matched, the text
        // taken by the first is given back too. The item still counts as matched unless the walk
        // was aborted.
        lexer.SetPosition(entryPos);
        return !aborted_;
      }
    return true;
  case TGrammarItem::kReference:
    if (!item.rule)
      throw Exception(ScriptMessage(SInvalidLanguage));
    // The rule has already checked its own tokens, so only its result counts, and the token stays
    // empty.
    tokenRead = false;
    matched = Visit(*item.rule);
    break;
  }
  // An empty token means the lexer found nothing of the wanted kind. An item without a text
  // accepts any token of its kind.
  if (tokenRead)
    matched = !token.empty() && (item.text.empty() || TokenEquals(lexer, token, item.text));

  bool result = matched;
  if (!matched) {
    RecordError(item, entryPos);
  } else {
    // At this point the only lines written since entry come from a referenced rule or a report
    // field, so the node encloses those and not what the children write. A rule is wrapped at the
    // end instead, when its children are done.
    if (item.kind != TGrammarItem::kRule)
      Wrap(item, entryPos, entryCount, true);
    if (!item.add.empty())
      EmitElement(item.add, item.hasAddText ? &item.addText : &token, lexer.SourcePosText());
    for (const auto &child : item.children)
      if (!(result = Visit(*child)))
        break;
  }
  // A failed item takes no text, so the next alternative of an enclosing switch starts at the same
  // place.
  if (!result)
    lexer.SetPosition(entryPos);
  if (item.kind == TGrammarItem::kRule)
    Wrap(item, entryPos, entryCount, result);
  return result;
}

bool TvnILParser::VisitLoop(const TGrammarItem &item, int entryPos) {
  TvnParser &lexer = *lexer_;
  int iterations = 0;
  bool lastResult = false;
  int after = entryPos;
  for (;;) {
    const int start = lexer.Position();
    ++iterations;
    lastResult = true;
    for (const auto &child : item.children)
      if (!Visit(*child)) {
        lastResult = false;
        break;
      }
    after = lexer.Position();
    if (!lastResult || aborted_)
      break;
    // The loop's text is a separator: without it after a pass the loop ends, and the character
    // just read is given back.
    if (!item.text.empty()) {
      lexer.SkipSpaces();
      if (lexer.GetChar() != item.text) {
        lexer.SetPosition(after);
        break;
      }
    }
    // A pass that took no text would repeat forever, so the loop ends here.
    if (lexer.Position() == start)
      break;
  }
  bool result = lastResult;
  // A count above 1 means at least one pass went through, so the failure of the last one only ends
  // the loop. With "a, b" the second pass finds no separator and the loop is left with lastResult
  // still true.
  if (iterations > 1 && !aborted_) {
    // The failed last pass may have recorded an error just by trying for one more item; it is
    // dropped only if the loop forgives or the error itself is forgivable.
    if (error_.Set() && (item.forgive || error_.forgivable))
      error_ = {};
    lexer.SetPosition(after);
    result = true;
  }
  // Reached when the very first pass failed: the optional form then counts as matched with no text
  // taken.
  if (item.kind == TGrammarItem::kOptionalLoop && !result) {
    lexer.SetPosition(entryPos);
    return !aborted_;
  }
  return result;
}

// The first error stays. Inner items fail before the items around them, so the more specific
// message wins over the general one. The place given is the start of the offending token, after
// any blanks.
void TvnILParser::RecordError(const TGrammarItem &item, int entryPos) {
  if (item.errorText.isEmpty() || error_.Set())
    return;
  lexer_->SetPosition(entryPos);
  lexer_->SkipSpaces();
  error_ = {item.errorText, lexer_->SourcePosText(), {}, item.term};
}

// Unlike RecordError it may replace a forgivable error, and it sets aborted_, which makes every
// further Visit fail at once, so no alternative is tried after it.
void TvnILParser::RecordFatal(const QString &text, const AnsiString &pos) {
  if (!error_.Set() || error_.forgivable)
    error_ = {text, pos, {}, false};
  aborted_ = true;
}

// Wrap asks for the start of an item after the lexer has passed it, so the current position is
// saved and put back.
AnsiString TvnILParser::TokenPosText(int position) {
  const int saved = lexer_->Position();
  lexer_->SetPosition(position);
  lexer_->SkipSpaces();
  AnsiString result = lexer_->SourcePosText();
  lexer_->SetPosition(saved);
  return result;
}

// A null text leaves the attribute out, while an empty one is written as an empty attribute. Each
// element goes into a line of its own, which PullInUnits relies on when it looks for file
// elements.
void TvnILParser::EmitElement(const AnsiString &name, const AnsiString *text, const AnsiString &pos) {
  AnsiString line = "<" + name;
  if (text)
    line += " text=\"" + ScriptXMLEscape(*text) + "\"";
  line += " pos=\"" + pos + "\"/>";
  lines_.push_back(std::move(line));
}

void TvnILParser::Wrap(const TGrammarItem &item, int entryPos, std::size_t entryCount, bool success) {
  if (item.node.empty())
    return;
  // This node produces no element of its own: the file lines written under it are replaced by the
  // units they name.
  if (item.node == "uses") {
    PullInUnits(entryCount);
    return;
  }
  if (!success) {
    // Drops everything the failed rule and its children wrote, so an alternative tried next starts
    // from the same lines.
    lines_.resize(entryCount);
    return;
  }
  AnsiString open = "<" + item.node + " pos=\"" + TokenPosText(entryPos) + "\"";
  // The lexer stands behind the expression by now, so pos1 marks its end and pos its start.
  if (item.node == "expr")
    open += " pos1=\"" + lexer_->SourcePosText() + "\"";
  if (lines_.size() == entryCount) {
    lines_.push_back(open + "/>");
    return;
  }
  lines_.insert(lines_.begin() + std::ptrdiff_t(entryCount), open + ">");
  lines_.push_back("</" + item.node + ">");
}

void TvnILParser::CheckWholeTextTaken() {
  if (!grammar_->wholeText)
    return;
  TvnParser &lexer = *lexer_;
  while (lexer.ReadLineEnd()) {
  }
  lexer.SkipSpaces();
  // Positions are 1-based: in a text of 10 characters, position 11 means that all of it was taken
  // and 10 that one character is left over.
  if (lexer.Position() <= lexer.Size())
    error_ = {grammar_->statementError, lexer.SourcePosText(), {}, false};
}

void TvnILParser::BuildDocument() {
  AnsiString xml = "<?xml version=\"1.0\"?>\r\n<program>\r\n";
  for (const AnsiString &line : lines_)
    xml += line + "\r\n";
  xml += "</program>\r\n";
  lines_.clear();
  try {
    TMemoryStream stream(xml);
    ilProgram_->LoadFromStream(stream);
  } catch (const Exception &) {
    // Only a program nested beyond the document's depth can fail to read back.
    error_ = {kNestingTooDeep, "1:1", {}, false};
    return;
  }
  // The types are copied because the grammar is shared between parsers and must stay unchanged.
  // Without a types block an empty element stands in its place.
  TvnXMLItem *types = ilProgram_->Root()->Add();
  if (grammar_->types)
    types->CopyFrom(grammar_->types);
  else
    types->SetName("types");
}

// --- Used units -----------------------------------------------------------------------------------

namespace {

// The value of an attribute of a one-line element written by the walk; empty when it has none.
AnsiString AttributeOfLine(const AnsiString &line, const char *name) {
  // The blank in front keeps the search from matching the tail of a longer attribute name, such as
  // text within addtext.
  const AnsiString key = AnsiString(" ") + name + "=\"";
  const std::size_t start = line.find(key);
  if (start == AnsiString::npos)
    return {};
  const std::size_t end = line.find('"', start + key.size());
  return end == AnsiString::npos ? AnsiString() : ScriptXMLUnescape(line.substr(start + key.size(), end - start - key.size()));
}

} // namespace

void TvnILParser::PullInUnits(std::size_t entryCount) {
  // The file lines, from the last to the first; each unit goes after the one
  // handled before it, so the units end up in the reverse order of the clause.
  struct TUsedFile {
    AnsiString name, pos;
  };
  std::vector<TUsedFile> files;
  // Going backwards keeps the lower indexes valid while lines are erased. Lines before entryCount
  // belong to earlier parts of the program and are not touched.
  for (std::size_t i = lines_.size(); i-- > entryCount;) {
    const AnsiString &line = lines_[i];
    if (line.compare(0, 6, "<file ") != 0)
      continue;
    const AnsiString literal = AttributeOfLine(line, "text");
    // The literal still has its quotes: 'Utils' has 7 characters, of which the 5 from index 1 on
    // are the name. Anything shorter than two characters gives an empty name.
    files.push_back({literal.size() >= 2 ? literal.substr(1, literal.size() - 2) : AnsiString(), AttributeOfLine(line, "pos")});
    lines_.erase(lines_.begin() + std::ptrdiff_t(i));
  }
  std::size_t insertAt = entryCount;
  // For a clause naming A, B and C the units are handled and written as C, B, A.
  for (const TUsedFile &file : files)
    PullInUnit(file.name, insertAt, file.pos);
}

void TvnILParser::PullInUnit(const AnsiString &unitName, std::size_t &insertAt, const AnsiString &pos) {
  for (const AnsiString &used : usesList_)
    if (SameName(used, unitName))
      return;
  // Listed before its text is read, so a unit that names itself, directly or through others, is
  // not entered again and the recursion ends.
  usesList_.push_back(unitName);
  AnsiString text;
  if (!ReadUnitText(unitName, text, pos))
    return;
  AnsiString embedded;
  // An empty text is no error; the unit is then written as an empty uses element.
  if (!text.empty()) {
    TvnILParser unit(program_);
    unit.SetUnitName(unitName);
    // The nested parser counts its depth from zero, so the nesting reached here is handed down to
    // keep the sum within MaxWalkDepth.
    unit.baseDepth_ = baseDepth_ + depth_;
    unit.unitTexts_ = unitTexts_;
    // The unit starts in the current dialect; a language line of its own can still change it for
    // the unit alone.
    unit.SelectLanguage(languageName_);
    unit.usesList_ = usesList_;
    if (unit.MakeILScript(NormalizeLineEnds(text))) {
      // Takes over the units the nested parser has pulled in, so that a later clause does not
      // include them a second time.
      usesList_ = unit.usesList_;
      TMemoryStream stream;
      unit.ILProgram().SaveToStream(stream);
      embedded = stream.Bytes();
      // An XML declaration may stand only at the very start of a document, so it is cut off before
      // the unit is embedded in the program's.
      const std::size_t header = embedded.find("?>");
      if (header != AnsiString::npos)
        embedded.erase(0, header + 2);
    } else if (unit.error_.Set() && (!error_.Set() || error_.forgivable)) {
      // The name of the innermost unit is kept when units are nested, so the error names the text
      // its position belongs to.
      error_ = {unit.error_.text, unit.error_.pos, unit.error_.unit.empty() ? unitName : unit.error_.unit, false};
      // A fatal end of the unit's walk ends this walk as well; an ordinary error lets it go on.
      aborted_ = aborted_ || unit.aborted_;
    }
  }
  const AnsiString lines[] = {"<uses unit=\"" + ScriptXMLEscape(unitName) + "\">", embedded, "</uses>"};
  lines_.insert(lines_.begin() + std::ptrdiff_t(insertAt), std::begin(lines), std::end(lines));
  // Moves past the three entries just inserted, so the next unit follows this one. The embedded
  // document counts as one entry however many lines it has.
  insertAt += 3;
}

bool TvnILParser::ReadUnitText(const AnsiString &unitName, AnsiString &text, const AnsiString &pos) {
  // With a callback set the search folders are not consulted, and whatever text it leaves is
  // accepted, an empty one included.
  if (program_.OnGetUnit()) {
    program_.OnGetUnit()(&program_, unitName, text);
    return true;
  }
  const QString name = SystemToWide(unitName);
  QString reason = QStringLiteral("Unit '%1' not found").arg(name);
  const TStringList &folders = program_.UnitSearchPaths();
  for (int i = 0; i < folders.Count(); ++i) {
    const QString path = MapWindowsPath(name, folders.Strings(i));
    if (!QFileInfo(path).isFile())
      continue;
    try {
      text = ReadFileBytes(path);
      return true;
    } catch (const EStreamError &e) {
      reason = QStringLiteral("Unit '%1' cannot be read: %2").arg(name, e.Message());
      // The first folder that holds the file decides: if it cannot be read, the search stops
      // instead of taking a file of the same name from a later folder.
      break;
    }
  }
  // The place is that of the name in the uses clause, and the error is not forgivable, so no loop
  // around the clause can drop it.
  if (!error_.Set() || error_.forgivable)
    error_ = {reason, pos, {}, false};
  return false;
}

// --- Building ------------------------------------------------------------------------------------------

void TvnILParser::ParseILScript() {
  // Copied into plain name and text pairs, which are then moved into the builder, leaving
  // unitTexts_ as it was.
  std::vector<std::pair<AnsiString, AnsiString>> texts;
  texts.reserve(unitTexts_->size());
  for (const TUnitText &unit : *unitTexts_)
    texts.emplace_back(unit.name, unit.text);
  // The grammar may be that of the text's own language line, so its types match the dialect that
  // was really parsed.
  TvnProgramBuilder builder(program_, grammar_ ? grammar_->types : nullptr, declarationsRequired_);
  builder.SetSourceTexts(std::move(texts));
  builder.ParseILScript(*ilProgram_->Root());
}

void CompileScript(TvnScript &script) {
  TvnILParser parser(script);
  parser.SelectLanguage(script.SyntaxType());
  // On failure nothing is built, and the error text, place and unit stay on the script, where
  // MakeILScript has put them.
  if (parser.MakeILScript(script.ProgramText()))
    parser.ParseILScript();
}

// Hands over the compiler and the designator rebuilder as function pointers, so the code that
// calls them needs no direct call into this parser.
void InstallScriptCompiler() {
  SetScriptCompiler(&CompileScript);
  SetDesignatorRebuilder(&RebuildLateDesignator);
}
