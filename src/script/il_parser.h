// TvnILParser, the grammar-driven parser: walks a dialect grammar over script
// text with backtracking and writes the dialect-independent intermediate
// program (an XML document), pulling in used units; then hands the document to
// the program builder. Compile errors are recorded, never raised: the first
// one wins and is left in the script's ErrorText, ErrorPlace and ErrorUnitName.
//
// The walk reads text only through the lexer's token readers (GetChar,
// GetWord, GetIdent, GetNumber, GetString, GetBracketedToken, ReadLineEnd,
// SkipSpaces) and its position.
//
// Use, as TvnScript::Compile does through the installed compiler:
//   TvnILParser parser(script);
//   parser.SelectLanguage(script.SyntaxType());
//   if (parser.MakeILScript(script.ProgramText()))
//     parser.ParseILScript();
#pragma once

#include "platform/rtl/types.h"

#include <memory>
#include <vector>

class TvnParser;
class TvnScript;
class TvnXMLDocument;
class TvnXMLItem;

namespace qlx::script {
struct TGrammar;
struct TGrammarItem;
} // namespace qlx::script

class TvnILParser {
public:
  // A walk nested deeper than this many grammar items is a compile error
  // (roughly 200 levels of brackets or blocks in the source).
  static constexpr int MaxWalkDepth = 2400;

  explicit TvnILParser(TvnScript &program);
  ~TvnILParser();
  TvnILParser(const TvnILParser &) = delete;
  TvnILParser &operator=(const TvnILParser &) = delete;

  // Resets the lexer, loads the dialect's grammar ("Language '%s' not found"
  // for an unknown name) and applies its parser block.
  void SelectLanguage(const AnsiString &name);
  // Walks the grammar's "program" rule over text (program text: CR LF line
  // ends). True when it was recognised without error; the intermediate program
  // is then in ILProgram(). Leaves the error, or empty fields, in the script.
  bool MakeILScript(const AnsiString &text);
  // Builds the intermediate program into the script (the program builder).
  void ParseILScript();

  const TvnXMLDocument &ILProgram() const { return *ilProgram_; }
  const AnsiString &LanguageName() const { return languageName_; }
  bool DeclarationsRequired() const { return declarationsRequired_; }
  // The name of the unit this parser compiles; empty for the main script.
  const AnsiString &UnitName() const { return unitName_; }
  void SetUnitName(const AnsiString &name) { unitName_ = name; }
  // The units already pulled in, in the order they were met.
  const std::vector<AnsiString> &UsesList() const { return usesList_; }

private:
  struct TRecordedError {
    QString text;
    AnsiString pos;
    AnsiString unit; // the unit the error lies in; empty for this parser's own text
    bool forgivable = false;
    bool Set() const { return !text.isEmpty(); }
  };
  // The source texts of the units compiled so far, by name (for expression texts).
  struct TUnitText {
    AnsiString name;
    AnsiString text;
  };

  bool Visit(const qlx::script::TGrammarItem &item);
  bool VisitLoop(const qlx::script::TGrammarItem &item, int entryPos);
  void RecordError(const qlx::script::TGrammarItem &item, int entryPos);
  void RecordFatal(const QString &text, const AnsiString &pos);
  void Wrap(const qlx::script::TGrammarItem &item, int entryPos, std::size_t entryCount, bool success);
  void EmitElement(const AnsiString &name, const AnsiString *text, const AnsiString &pos);
  // Position text of the first position at or after position that is no blank or comment.
  AnsiString TokenPosText(int position);
  AnsiString CurrentPosText() { return TokenPosText(-1); }
  // The used-units wrapper: turns the file lines since entryCount into embedded units.
  void PullInUnits(std::size_t entryCount);
  // pos: where the unit's name stands in the uses clause, for the error of a unit not found.
  void PullInUnit(const AnsiString &unitName, std::size_t &insertAt, const AnsiString &pos);
  bool ReadUnitText(const AnsiString &unitName, AnsiString &text, const AnsiString &pos);
  // Where the walk stopped, when the program must consume the whole text: an
  // error at the first token the program did not take.
  void CheckWholeTextTaken();
  bool ApplyDialectLine(const AnsiString &text, int &start);
  void BuildDocument();

  TvnScript &program_;
  std::shared_ptr<const qlx::script::TGrammar> grammar_;
  AnsiString languageName_;
  std::unique_ptr<TvnXMLDocument> ilProgram_;
  std::unique_ptr<TvnParser> lexer_;
  bool declarationsRequired_ = true;
  std::vector<AnsiString> usesList_;
  AnsiString unitName_;
  std::shared_ptr<std::vector<TUnitText>> unitTexts_;

  // State of one walk.
  std::vector<AnsiString> lines_;
  TRecordedError error_;
  bool aborted_ = false; // nesting too deep: every visit fails from here on
  int depth_ = 0;
  int baseDepth_ = 0; // the walk depth of the using parser, for units
};

// Compiles script.ProgramText() in the script's dialect into the script (the
// script program's compiler).
void CompileScript(TvnScript &script);
// Installs CompileScript as the scripts' compiler and the builder's late-binding
// rebuilder for designators; the script library's start-up calls it.
void InstallScriptCompiler();
