// The parser of host declaration strings and the compatibility rules of value kinds.
#include "script/declarations.h"

#include "platform/rtl/exceptions.h"
#include "script/lexer.h"
#include "script/names.h"
#include "script/value_conversions.h"

namespace {

// Turns a host declaration string into a TvnMethodDeclaration and decides which kinds of value a
// target accepts. The reader takes the leading word and the name, jumps ahead for a function's
// result type, then returns to read the parameter groups. Type names and named defaults are
// resolved while reading, so the items they refer to must already be known to the resolver.
// Malformed text ends in an Exception that quotes the whole declaration. AssignmentAllowed builds
// on KindAccepts and narrows it.
[[noreturn]] void InvalidDeclaration(const AnsiString &declaration, const char *why) {
  throw Exception(QString("Invalid declaration \"%1\": %2").arg(QString::fromLatin1(declaration.c_str()), why));
}

class DeclarationReader {
public:
  DeclarationReader(const AnsiString &declaration, const TvnTypeResolver &resolver)
      : declaration_(declaration), resolver_(resolver) {
    // Set before any word is read, so that a name with national letters comes out as one
    // identifier.
    if (resolver.NationalIdentChars())
      lexer_.IncludeIdentifierChars(128, 255);
    lexer_.SetText(declaration);
  }

  TvnMethodDeclaration Read() {
    TvnMethodDeclaration result;
    AnsiString first = lexer_.GetWord();
    // The prefix is part of the word: "macrofunction" is cut to "function". A separate "macro
    // function" leaves an empty first word and is refused below.
    if (first.size() >= 5 && SameName(first.substr(0, 5), "macro")) {
      result.isMacro = true;
      first.erase(0, 5);
    }
    const bool isFunction = SameName(first, "function");
    if (!isFunction && !SameName(first, "procedure") && !SameName(first, "constructor"))
      InvalidDeclaration(declaration_, "function, procedure or constructor expected");
    result.name = lexer_.GetWord();
    if (result.name.empty())
      InvalidDeclaration(declaration_, "name expected");
    // Read ahead of the parameters although it stands behind them; ResultTypeName puts the lexer
    // back where it was.
    if (isFunction)
      result.typeName = ResultTypeName();
    result.kind = resolver_.KindOfTypeName(result.typeName);
    lexer_.SkipSpaces();
    const int afterName = lexer_.Position();
    if (lexer_.GetChar() == "(")
      ReadParameters(result.params);
    else
      lexer_.SetPosition(afterName);
    return result;
  }

private:
  // The identifier after the last ":" of the whole declaration; a ":" inside the
  // parameter list is no result type.
  AnsiString ResultTypeName() {
    // In "function F(a: Integer): String" the last ")" is at index 21 and the last ":" at 22, so
    // the colon belongs to the result. In "function F(a: Integer)" the last colon lies before ")",
    // and the declaration is refused.
    const std::size_t colon = declaration_.rfind(':');
    const std::size_t close = declaration_.rfind(')');
    if (colon == AnsiString::npos || (close != AnsiString::npos && colon < close))
      InvalidDeclaration(declaration_, "a function needs a result type");
    const int resume = lexer_.Position();
    // The index from rfind counts from 0 and lexer positions from 1, so + 1 converts and another +
    // 1 steps past the colon.
    lexer_.SetPosition(int(colon) + 2);
    AnsiString typeName = lexer_.GetWord();
    lexer_.SetPosition(resume);
    if (typeName.empty())
      InvalidDeclaration(declaration_, "result type name expected after ':'");
    return typeName;
  }

  // Groups up to ")": each "[var|const] name, name: Type [= default]" ended by ";".
  void ReadParameters(std::vector<TvnParamDeclaration> &params) {
    // Each pass reads one group, with names and byReference starting afresh, so "var" holds only
    // up to the next ";". In "(var i, j: Integer; n: Integer)" i and j are by reference and n is
    // not.
    for (;;) {
      bool byReference = false;
      std::vector<AnsiString> names;
      AnsiString separator;
      for (;;) {
        const AnsiString word = lexer_.GetWord();
        if (!word.empty()) {
          if (SameName(word, "var"))
            byReference = true;
          else if (!SameName(word, "const"))
            names.push_back(word);
          // Words are collected until GetWord comes back empty, which means that punctuation is
          // next. For "()" this happens at once, and the ")" ends the list without parameters.
          continue;
        }
        separator = lexer_.GetChar();
        if (separator == ",")
          continue;
        if (separator == ":" || separator == ";" || separator == ")")
          break;
        InvalidDeclaration(declaration_, "parameter list not closed");
      }
      // Only a typed group adds parameters. ReadTypedGroup consumes the closing ";" or ")" and
      // returns it, so the test below works for both forms.
      if (separator == ":")
        separator = ReadTypedGroup(names, byReference, params);
      if (separator == ")")
        return;
    }
  }

  // After ":": the type name, an optional default, and the ";" or ")" that ends
  // the group, which is returned.
  AnsiString ReadTypedGroup(const std::vector<AnsiString> &names, bool byReference,
                            std::vector<TvnParamDeclaration> &params) {
    const AnsiString typeName = lexer_.GetWord();
    if (typeName.empty())
      InvalidDeclaration(declaration_, "parameter type name expected");
    const TvnVarType kind = resolver_.KindOfTypeName(typeName);
    Variant defaultValue = Variant::Null();
    lexer_.SkipSpaces();
    AnsiString separator = lexer_.GetChar();
    if (separator == "=") {
      defaultValue = ReadDefault();
      lexer_.SkipSpaces();
      separator = lexer_.GetChar();
    }
    if (separator != ";" && separator != ")")
      InvalidDeclaration(declaration_, "';' or ')' expected after a parameter type");
    for (std::size_t i = 0; i < names.size(); ++i) {
      TvnParamDeclaration param;
      param.name = names[i];
      param.typeName = typeName;
      param.kind = kind;
      param.byReference = byReference;
      // "a, b: Integer = 5" makes a required and b optional with 5.
      if (i + 1 == names.size()) {
        param.defaultValue = defaultValue;
        // Derived from the value and not from the "=": a default naming an item the script does
        // not have reads as Null and leaves the parameter required.
        param.optional = !defaultValue.IsNull();
      }
      params.push_back(std::move(param));
    }
    return separator;
  }

  // Tries a number, then a string literal, then a name. Each attempt relies on the lexer returning
  // an empty text when something else stands there.
  Variant ReadDefault() {
    lexer_.SkipSpaces();
    const int start = lexer_.Position();
    const bool negative = lexer_.GetChar() == "-";
    // GetChar has consumed a character that is no minus sign, so the reader steps back, or the
    // default would lose its first character.
    if (!negative)
      lexer_.SetPosition(start);
    const AnsiString number = lexer_.GetNumber();
    if (!number.empty())
      return StrToValue(negative ? "-" + number : number);
    if (negative)
      InvalidDeclaration(declaration_, "number expected after '-'");
    const AnsiString text = lexer_.GetString();
    if (!text.empty())
      return StrToValue(text);
    const AnsiString name = lexer_.GetWord();
    if (name.empty())
      InvalidDeclaration(declaration_, "default value expected after '='");
    // The value is taken once, at parse time; a later change of the item does not reach the parsed
    // default.
    return resolver_.ValueOf(name);
  }

  // Held by reference, so both must outlive the reader. ParseMethodDeclaration keeps to this by
  // using a temporary within one expression.
  const AnsiString &declaration_;
  const TvnTypeResolver &resolver_;
  TvnParser lexer_;
};

// Type names count with their first 32 characters only.
AnsiString TypeKey(const AnsiString &typeName) { return typeName.substr(0, 32); }

} // namespace

TvnMethodDeclaration ParseMethodDeclaration(const AnsiString &declaration, const TvnTypeResolver &resolver) {
  return DeclarationReader(declaration, resolver).Read();
}

bool KindAccepts(TvnVarType targetKind, const AnsiString &targetTypeName, TvnVarType sourceKind,
                 const AnsiString &sourceTypeName, const TvnTypeResolver &resolver) {
  // Tested before the Variant rule, so not even a Variant is accepted for a constructor.
  if (targetKind == fvtConstructor)
    return false;
  if (sourceKind == fvtVariant || targetKind == fvtVariant)
    return true;
  switch (targetKind) {
  // The rules are not symmetric: an Integer target takes an enumeration value, a Float target does
  // not.
  case fvtInt: return sourceKind == fvtInt || sourceKind == fvtFloat || sourceKind == fvtEnum;
  case fvtBool: return sourceKind == fvtBool;
  case fvtFloat: return sourceKind == fvtInt || sourceKind == fvtFloat;
  case fvtChar:
  case fvtString: return sourceKind == fvtChar || sourceKind == fvtString;
  case fvtClass:
    // The source goes first here, the reverse of this function's own parameter order. A descendant
    // fits an ancestor target, but not the other way round.
    return sourceKind == fvtClass && resolver.ClassInherits(TypeKey(sourceTypeName), TypeKey(targetTypeName));
  // Element types are not compared; the type names play no part for arrays.
  case fvtArray: return sourceKind == fvtArray;
  case fvtEnum:
    // An integer fits whatever the enumeration type is, without a range check, while two
    // enumerations must agree in type name.
    return sourceKind == fvtInt || (sourceKind == fvtEnum && SameName(TypeKey(targetTypeName), TypeKey(sourceTypeName)));
  default: return false;
  }
}

bool AssignmentAllowed(TvnVarType targetKind, const AnsiString &targetTypeName, TvnVarType sourceKind,
                       const AnsiString &sourceTypeName, const TvnTypeResolver &resolver) {
  // A Float value for an Integer target passes KindAccepts but stops here. Integer to Float stays
  // allowed, and so does a Variant source, whose kind is fvtVariant whatever it holds.
  if (targetKind == fvtInt && sourceKind == fvtFloat)
    return false;
  return KindAccepts(targetKind, targetTypeName, sourceKind, sourceTypeName, resolver);
}
