// The test vocabulary, the small source-text builder of expressions and designators, and lambda statements.
#include "script_test_support.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "script/helpers.h"
#include "script/messages.h"
#include "script/set_expression.h"
#include "script/value_conversions.h"

#include <cctype>

namespace qlx::test {

void AddCoreVocabulary(TvnScript &script) {
  for (const char *name : {"Byte", "Word", "Integer", "Longint", "Cardinal", "TColor"})
    script.AddType(name, fvtInt);
  script.AddType("Boolean", fvtBool);
  for (const char *name : {"Real", "Single", "Double", "Extended", "Currency", "TDate", "TTime", "TDateTime"})
    script.AddType(name, fvtFloat);
  script.AddType("Char", fvtChar);
  script.AddType("String", fvtString);
  script.AddType("Variant", fvtVariant);
  script.AddType("Pointer", fvtVariant);
  script.AddType("Array", fvtArray);
  script.AddType("Constructor", fvtConstructor);
  script.AddConst("True", "Boolean", Variant(true));
  script.AddConst("False", "Boolean", Variant(false));
  // nil is the integer 0 held in a variant, while Null is the null variant, so the two constants
  // hold different values.
  script.AddConst("nil", "Variant", Variant(0));
  script.AddConst("Null", "Variant", Variant::Null());
  // RawDesignator looks both helpers up by these exact names when it meets "[", so a renamed entry
  // has to change there too.
  script.Add("__StringHelper", std::make_unique<TvnStringHelper>());
  script.Add("__ArrayHelper", std::make_unique<TvnArrayHelper>("__ArrayHelper", "", fvtVariant, -1));
}

// Identity pairs are still needed: being a key is what marks a token as an operator. Word keys
// must be lower case because OperatorOf lowers names before the lookup.
const TOperatorMap &PascalOperators() {
  static const TOperatorMap map{{"+", "+"},     {"-", "-"},     {"*", "*"},     {"/", "/"},     {"div", "div"},
                                {"mod", "mod"}, {"and", "and"}, {"or", "or"},   {"xor", "xor"}, {"shl", "shl"},
                                {"shr", "shr"}, {"not", "not"}, {"=", "="},     {"<>", "<>"},   {"<", "<"},
                                {">", ">"},     {"<=", "<="},   {">=", ">="},   {"in", "in"},   {"is", "is"}};
  return map;
}

// Several spellings may share one operator: "&&" and "&" both become "and", "||" and "|" both
// become "or".
const TOperatorMap &COperators() {
  static const TOperatorMap map{{"+", "+"},   {"-", "-"},   {"*", "*"},    {"/", "/"},   {"%", "mod"}, {"div", "div"},
                                {"&&", "and"}, {"&", "and"}, {"||", "or"},  {"|", "or"},  {"^", "xor"}, {"<<", "shl"},
                                {">>", "shr"}, {"!", "not"}, {"==", "="},  {"!=", "<>"}, {"<", "<"},   {">", ">"},
                                {"<=", "<="},  {">=", ">="}, {"in", "in"}, {"is", "is"}};
  return map;
}

// Here "&" joins strings and the backslash is "div". There is no "shl" or "shr", so "1 shl 2" ends
// after the 1 and ExpectEnd raises Unexpected 'shl'.
const TOperatorMap &BasicOperators() {
  static const TOperatorMap map{{"+", "+"},     {"-", "-"},     {"*", "*"},   {"/", "/"},     {"\\", "div"},
                                {"mod", "mod"}, {"and", "and"}, {"or", "or"}, {"xor", "xor"}, {"not", "not"},
                                {"&", "strcat"}, {"=", "="},    {"<>", "<>"}, {"<", "<"},     {">", ">"},
                                {"<=", "<="},   {">=", ">="},   {"in", "in"}, {"is", "is"}};
  return map;
}

namespace {

enum class TokenKind { Name, Number, String, Symbol, End };

struct Token {
  TokenKind kind;
  std::string text;
  // Counted from 1; PosText turns it into "1:column", since the text is treated as a single line.
  int column;
};

// Splits text into names, numbers, quoted strings and symbols; a symbol is the
// longest operator of the map or one of the punctuation characters.
std::vector<Token> Tokenize(const std::string &text, const TOperatorMap &operators) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const int column = int(i) + 1;
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t end = i;
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
        ++end;
      tokens.push_back({TokenKind::Name, text.substr(i, end - i), column});
      i = end;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      std::size_t end = i;
      // A dot belongs to the number only if some character other than a dot follows. "1.5" is one
      // token, while "1..3" splits into "1", ".." and "3" for set ranges.
      while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) ||
                                   (text[end] == '.' && end + 1 < text.size() && text[end + 1] != '.')))
        ++end;
      tokens.push_back({TokenKind::Number, text.substr(i, end - i), column});
      i = end;
    } else if (c == '\'') {
      std::string value;
      std::size_t end = i + 1;
      for (; end < text.size(); ++end) {
        if (text[end] == '\'') {
          // A doubled quote stands for one quote inside the literal, so the scan goes on instead
          // of ending there.
          if (end + 1 < text.size() && text[end + 1] == '\'') {
            value += '\'';
            ++end;
            continue;
          }
          break;
        }
        value += text[end];
      }
      // The outer quotes go back on, so '5' and 5 still differ when FillExpression passes either
      // text to StrToValue.
      tokens.push_back({TokenKind::String, "'" + value + "'", column});
      i = end + 1;
    } else {
      // Starts with the single character and lets only longer matching spellings replace it, so
      // "<=" wins over "<" whatever the map order. Word operators are skipped because the name
      // branch takes them. An unknown character still becomes a symbol and is left for the builder
      // to reject.
      std::string symbol(1, c);
      for (const auto &[spelling, unused] : operators)
        if (spelling.size() > symbol.size() && !std::isalpha(static_cast<unsigned char>(spelling[0])) &&
            text.compare(i, spelling.size(), spelling) == 0)
          symbol = spelling;
      if (symbol.size() == 1 && text.compare(i, 2, "..") == 0)
        symbol = "..";
      tokens.push_back({TokenKind::Symbol, symbol, column});
      i += symbol.size();
    }
  }
  // The End token gives the parsing loops something to stop on: after an operand it ends the
  // expression, and where an operand is due it raises "Operand expected".
  tokens.push_back({TokenKind::End, "", int(text.size()) + 1});
  return tokens;
}

std::string Lower(std::string text) {
  // The cast matters because tolower is undefined for negative values other than EOF, which a
  // signed char can hold.
  for (char &c : text)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Being noreturn, it lets callers use a looked-up pointer after the null test and lets the default
// case of a switch go without a break.
[[noreturn]] void Fail(TvnMessage message, const std::string &suffix = {}) {
  throw Exception(ScriptMessage(message) + QString::fromStdString(suffix));
}

// A recursive descent over one token list with the shared cursor pos_. Expressions hold
// designators and sets, whose arguments and elements are expressions again; each routine leaves
// pos_ on the first token that is not its own, and the caller decides whether that token is
// acceptable.
class MiniBuilder {
public:
  MiniBuilder(TvnScript &program, const std::string &text, const TOperatorMap &operators)
      : program_(program), operators_(operators), tokens_(Tokenize(text, operators)) {}

  std::unique_ptr<TvnExpression> Expression() {
    auto expression = std::make_unique<TvnExpression>(&program_);
    const std::size_t start = pos_;
    if (Peek().kind != TokenKind::End)
      FillExpression(*expression);
    // Complete answers with the place of a type conflict, or with an empty string when there is
    // none.
    const AnsiString error = expression->Complete();
    if (!error.empty())
      throw Exception(ScriptMessage(SIncompatibleTypes) + " at " + QString::fromLatin1(error.c_str()));
    // The source text is rebuilt from the tokens this call consumed, one space between them:
    // "a+b*2" is stored as "a + b * 2". As start is local, a nested argument gets just its own
    // part.
    std::string source;
    for (std::size_t i = start; i < pos_; ++i)
      source += (i > start ? " " : "") + tokens_[i].text;
    expression->SetSourceText(source);
    return expression;
  }

  std::unique_ptr<TvnDesignator> Designator() { return FinalizeDesignator(RawDesignator()); }

  // Expression stops silently at a token it cannot use, so top-level callers need this check: "1
  // 2" parses the 1 and is then refused with Unexpected '2'.
  void ExpectEnd() {
    if (Peek().kind != TokenKind::End)
      throw Exception(QString("Unexpected '%1'").arg(QString::fromStdString(Peek().text)));
  }

private:
  const Token &Peek() const { return tokens_[pos_]; }
  bool PeekSymbol(const char *symbol) const { return Peek().kind == TokenKind::Symbol && Peek().text == symbol; }
  Token Next() { return tokens_[pos_++]; }
  void Expect(const char *symbol) {
    if (!PeekSymbol(symbol))
      throw Exception(QString("'%1' expected").arg(symbol));
    ++pos_;
  }
  // The intermediate-program operator of the next token, or empty.
  std::string OperatorOf(const Token &token) const {
    if (token.kind != TokenKind::Symbol && token.kind != TokenKind::Name)
      return {};
    // Names are matched without case, so "AND" finds "and"; symbols are looked up as written.
    auto it = operators_.find(token.kind == TokenKind::Name ? Lower(token.text) : token.text);
    return it == operators_.end() ? std::string() : it->second;
  }
  AnsiString PosText(const Token &token) const { return "1:" + std::to_string(token.column); }

  // Operands and operators in source order; the tree resolves their priorities.
  void FillExpression(TvnExpression &e) {
    // Counts only the parentheses opened in this expression. In "f((1 + 2) * 3)" the first ")"
    // brings depth back to 0, and the second one ends the argument and is left for Arguments.
    int depth = 0;
    // True while a value is due, which is how the two meanings of "-" are told apart: in "a - -b"
    // the first is inserted as "-", the second as "unminus", and a prefix leaves the flag set.
    bool operand = true;
    for (;;) {
      const Token &token = Peek();
      e.SetCurrentPos(PosText(token));
      if (operand) {
        const std::string op = OperatorOf(token);
        if (token.kind == TokenKind::Symbol && token.text == "(") {
          e.InsertOperator("(");
          ++depth;
          ++pos_;
        } else if (op == "-") {
          e.InsertOperator("unminus");
          ++pos_;
        } else if (op == "not") {
          // The test is on the mapped operator, so "!" of the C map arrives here just like the
          // word.
          e.InsertOperator("not");
          ++pos_;
        } else if (token.kind == TokenKind::Number || token.kind == TokenKind::String) {
          e.AddConstantNode(StrToValue(Next().text));
          operand = false;
        } else if (token.kind == TokenKind::Symbol && token.text == "[") {
          e.AddSetNode(Set());
          operand = false;
        } else if (token.kind == TokenKind::Name) {
          e.AddDesignatorNode(Designator());
          operand = false;
        } else {
          throw Exception(QString("Operand expected at '%1'").arg(QString::fromStdString(token.text)));
        }
        continue;
      }
      if (token.kind == TokenKind::Symbol && token.text == ")" && depth > 0) {
        e.InsertOperator(")");
        --depth;
        ++pos_;
        continue;
      }
      const std::string op = OperatorOf(token);
      // "not" is in the maps but is prefix only; after an operand it ends the expression, like a
      // comma or closing bracket does.
      if (op.empty() || op == "not")
        return;
      e.InsertOperator(op);
      ++pos_;
      operand = true;
    }
  }

  // "[1, 3..5]" adds 1, then 3, the range marker and 5; the marker has to go between its two
  // bounds. Expression stops at ".." because no map has it as an operator. "[]" gives a set
  // without elements.
  std::unique_ptr<TvnSetExpression> Set() {
    Expect("[");
    auto set = std::make_unique<TvnSetExpression>();
    while (!PeekSymbol("]")) {
      set->AddElement(Expression());
      if (PeekSymbol("..")) {
        ++pos_;
        set->AddRangeMarker();
        set->AddElement(Expression());
      }
      if (PeekSymbol(","))
        ++pos_;
    }
    Expect("]");
    return set;
  }

  // The caller has already consumed the opening bracket; this consumes the closing one. An empty
  // list adds nothing and leaves the step to FillDefaults.
  void Arguments(TvnDesignatorItem &step, const char *close) {
    while (!PeekSymbol(close)) {
      step.AddArg(Expression());
      if (PeekSymbol(","))
        ++pos_;
      else if (!PeekSymbol(close))
        throw Exception(QString("'%1' expected").arg(close));
    }
    ++pos_;
  }

  // Never returns null: an unknown class name raises instead, so callers chain member lookups
  // directly on the result.
  TvnClassVariable *ClassOf(const AnsiString &typeName) {
    TvnClassVariable *entry = program_.FindClass(typeName);
    if (!entry)
      Fail(SUnknownType, "'" + typeName + "'");
    return entry;
  }

  std::unique_ptr<TvnDesignator> RawDesignator() {
    const Token first = Next();
    TvnCustomVariable *item = program_.Find(first.text);
    if (!item)
      Fail(SIdUndeclared, "'" + first.text + "'");
    auto designator = std::make_unique<TvnDesignator>(&program_);
    TvnDesignatorItem *step = designator->AddStep(std::make_unique<TvnDesignatorItem>(item, PosText(first)));
    // Declared type of the value reached so far; the next "." looks its member up in the class of
    // this name.
    AnsiString className = item->DeclType();
    for (;;) {
      TvnCustomVariable *current = step->Item();
      auto *method = dynamic_cast<TvnMethodHelper *>(current);
      if (PeekSymbol("(")) {
        ++pos_;
        // Parentheses supply arguments to the step already there, whereas a member access adds a
        // new step.
        Arguments(*step, ")");
      } else if (PeekSymbol("[") && method && method->IsIndexer() && !step->Indexed()) {
        ++pos_;
        // An indexer takes the first bracket pair as its own arguments. The flag sends a second
        // pair to the next branch, which indexes the value through a further step.
        step->SetIndexed(true);
        Arguments(*step, "]");
      } else if (PeekSymbol("[")) {
        const Token bracket = Next();
        TvnCustomVariable *indexer = nullptr;
        switch (current->ValueType()) {
        case fvtString:
        case fvtChar: indexer = program_.Find("__StringHelper"); break;
        // An array's own linked item takes precedence over the shared helper.
        case fvtArray: indexer = current->LinkedItem() ? current->LinkedItem() : program_.Find("__ArrayHelper"); break;
        case fvtVariant: // the builder looks at the value the variant holds now
          // The choice is fixed while building, so a variant has to hold its string before the
          // text is built; assigning one later does not change the step.
          indexer = program_.Find(VarIsStr(current->StoredValue()) ? "__StringHelper" : "__ArrayHelper");
          break;
        case fvtClass:
          indexer = ClassOf(className)->DefaultMember();
          if (!indexer)
            throw Exception(QString(ScriptMessage(SClassError)).replace("%s", QString::fromStdString(className)));
          break;
        default: Fail(SArrayRequired);
        }
        step = designator->AddStep(std::make_unique<TvnDesignatorItem>(indexer, PosText(bracket)));
        step->SetIndexed(true);
        Arguments(*step, "]");
      } else if (PeekSymbol(".")) {
        ++pos_;
        const Token name = Next();
        TvnCustomVariable *member = ClassOf(className)->FindMember(name.text);
        if (!member)
          Fail(SIdUndeclared, "'" + name.text + "'");
        step = designator->AddStep(std::make_unique<TvnDesignatorItem>(member, PosText(name)));
        // After a constructor className is kept, so the next member is looked up in the class
        // where the constructor was found.
        if (member->ValueType() != fvtConstructor)
          className = member->DeclType();
      } else {
        break;
      }
    }
    // Defaults wait until the whole chain is read, because a step's argument list is parsed only
    // after the step has been added. Steps written without brackets are checked here too.
    for (int s = 0; s < designator->Count(); ++s)
      FillDefaults(*designator->Items(s));
    return designator;
  }

  void FillDefaults(TvnDesignatorItem &step) {
    TvnCustomVariable *item = step.Item();
    if (step.Count() < item->RequiredParamCount())
      Fail(SNotEnoughParams);
    if (step.Count() > item->ParamCount())
      Fail(STooManyParams);
    // With three parameters, one of them required, and one argument given, both checks pass and
    // the loop adds the defaults of parameters 1 and 2, counted from 0. Each default is wrapped in
    // a completed expression, the same form written arguments have.
    for (int i = step.Count(); i < item->ParamCount(); ++i) {
      auto constant = std::make_unique<TvnExpression>(&program_);
      constant->AddConstantNode(item->Params(i)->DefaultValue());
      constant->Complete();
      step.AddArg(std::move(constant));
    }
  }

  TvnScript &program_;
  // Kept by reference, so the map must outlive the builder; the maps of the three dialect
  // functions are static and do.
  const TOperatorMap &operators_;
  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
};

} // namespace

std::unique_ptr<TvnExpression> BuildExpression(TvnScript &program, const std::string &text,
                                               const TOperatorMap &operators) {
  MiniBuilder builder(program, text, operators);
  auto expression = builder.Expression();
  builder.ExpectEnd();
  return expression;
}

std::unique_ptr<TvnDesignator> BuildDesignator(TvnScript &program, const std::string &text) {
  // Designator text uses the Pascal operators throughout, also for expressions inside its brackets
  // and argument lists.
  MiniBuilder builder(program, text, PascalOperators());
  auto designator = builder.Designator();
  builder.ExpectEnd();
  return designator;
}

Variant Eval(TvnScript &program, const std::string &text, const TOperatorMap &operators) {
  // The expression is a temporary that lives until ReadValue has returned, so the result reflects
  // the program's state at the moment of the call.
  return BuildExpression(program, text, operators)->ReadValue();
}

void AddStatement(TvnScript &program, std::function<void()> body) {
  // The body is only stored here and runs when the statement is executed, so whatever it captures
  // by reference must still exist then.
  program.MainBlock().Add(std::make_unique<TLambdaStatement>(&program, std::move(body)));
}

void AddAssignment(TvnScript &program, const std::string &target, const std::string &expression) {
  // std::function needs a copyable callable, which a captured unique_ptr would prevent, hence the
  // shared pointers. Both texts are built now, so names must already be declared and errors in
  // them appear here; the value is read anew on each execution.
  std::shared_ptr<TvnDesignator> designator = BuildDesignator(program, target);
  std::shared_ptr<TvnExpression> value = BuildExpression(program, expression);
  AddStatement(program, [designator, value] { designator->WriteValue(value->ReadValue()); });
}

void AddCall(TvnScript &program, const std::string &text) {
  std::shared_ptr<TvnDesignator> designator = BuildDesignator(program, text);
  AddStatement(program, [designator] {
    // Has to come before the read, which is what performs the call.
    designator->SetResultWanted(false);
    designator->ReadValue();
  });
}

TvnProcVariable *DeclareProcedure(TvnScript &program, const std::string &name, const std::string &resultType,
                                  const std::vector<TParam> &params) {
  const bool isFunction = !resultType.empty();
  // A procedure has no result type to look up and gets the variant kind instead.
  const TvnVarType kind = isFunction ? program.KindOfTypeName(resultType) : fvtVariant;
  auto *procedure =
      program.Add(name, std::make_unique<TvnProcVariable>(name, isFunction, &program, resultType, kind));
  // Parameters are added in the order of the vector, which is the order in which call arguments
  // are matched to them.
  for (const TParam &p : params)
    procedure->AddProcParam(
        std::make_unique<TvnParamItem>(p.name, p.byRef, false, p.type, program.KindOfTypeName(p.type)));
  return procedure;
}

TvnCustomVariable *DeclareLocal(TvnProcVariable &procedure, const std::string &name, const std::string &type) {
  // The variable goes into the procedure's own program, not the enclosing one, and its type name
  // is resolved there too.
  TvnScript &local = *procedure.LocalProgram();
  const TvnVarType kind = local.KindOfTypeName(type);
  // String and char kinds get the string variable class; the other kinds use the plain one.
  std::unique_ptr<TvnVariable> variable = kind == fvtString || kind == fvtChar
                                              ? std::make_unique<TvnStringVariable>(name, type, kind)
                                              : std::make_unique<TvnVariable>(name, type, kind);
  return local.Add(name, std::move(variable));
}

} // namespace qlx::test
