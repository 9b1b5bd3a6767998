// TvnProgramBuilder, the second half of compiling: reads an intermediate
// program (the XML document the grammar walk wrote) and makes the objects the
// interpreter runs: variables, constants, procedures with their local programs
// and parameters, statements with their designators and expressions. Every
// name is resolved here (name_resolution.cpp), types and argument counts are
// checked, and the first problem becomes a compile error with the position of
// the element being built.
//
// Name resolution never runs script code or host call-backs: where a value
// would be needed to know what a name means, the designator is bound late,
// on its first use at run time, by a builder made for that (RebuildLateDesignator).
#pragma once

#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"
#include "script/var_type.h"

#include <QString>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class TvnClassVariable;
class TvnCustomExpression;
class TvnCustomVariable;
class TvnDesignator;
class TvnExpression;
class TvnParser;
class TvnProcVariable;
class TvnScript;
class TvnSetExpression;
class TvnStatement;
class TvnWithStmt;
class TvnXMLDocument;
class TvnXMLItem;

class TvnProgramBuilder {
public:
  // Elements nested deeper than this are a compile error.
  static constexpr int MaxElementDepth = 1100;
  // Operands and operators of the expressions nested in one another (brackets,
  // arguments, indexes) at most; evaluation recurses through all of them.
  static constexpr int MaxExpressionNodes = 4000;

  // grammarTypes: the grammar's type substitutions, nullptr for none.
  TvnProgramBuilder(TvnScript &program, const TvnXMLItem *grammarTypes, bool declarationsRequired);
  ~TvnProgramBuilder();
  TvnProgramBuilder(const TvnProgramBuilder &) = delete;
  TvnProgramBuilder &operator=(const TvnProgramBuilder &) = delete;

  // The source texts of the main program (unit name "") and of the units, from
  // which expressions take the text a macro function receives.
  void SetSourceTexts(std::vector<std::pair<AnsiString, AnsiString>> texts);

  // Builds a program element into the program; a build error (an exception of
  // the platform's exception class) ends it and is left in the program's
  // ErrorText, ErrorPlace and ErrorUnitName.
  void ParseILScript(const TvnXMLItem &root);

  // Builds a dsgn element in script. mode: 0 plain, 1 for new (a call of the
  // class's Create is appended), 2 for delete (a call of TObject's Free).
  std::unique_ptr<TvnDesignator> BuildDesignator(const TvnXMLItem &element, TvnScript &script, int mode);

  // A builder for late bindings at run time: declarations required, values read
  // as the program runs.
  static std::unique_ptr<TvnProgramBuilder> ForRunTime(TvnScript &program);

private:
  struct TWithEntry {
    AnsiString name;
    TvnCustomVariable *holder;
    TvnWithStmt *statement;
  };
  // Counts the elements being built inside one another; too many is a compile error.
  class TNesting {
  public:
    explicit TNesting(TvnProgramBuilder &builder);
    ~TNesting() { --builder_.depth_; }
    TNesting(const TNesting &) = delete;
    TNesting &operator=(const TNesting &) = delete;

  private:
    TvnProgramBuilder &builder_;
  };
  class TExpressionBudget;

  // --- Programs and declarations (program_builder.cpp) ------------------------------
  void BuildProgram(const TvnXMLItem &element, TvnScript &script);
  void DeclareProcedures(const TvnXMLItem &element, TvnScript &script);
  void DeclareProcedure(const TvnXMLItem &element, TvnScript &script, bool isFunction);
  void DeclareParameters(const TvnXMLItem &parameters, TvnProcVariable &procedure);
  void BuildStatement(const TvnXMLItem &element, TvnScript &script, TvnStatement &list);
  void BuildVar(const TvnXMLItem &element, TvnScript &script, TvnStatement &list);
  void BuildConst(const TvnXMLItem &element, TvnScript &script);
  void BuildBody(const TvnXMLItem &element);
  void BuildUses(const TvnXMLItem &element, TvnScript &script);
  std::unique_ptr<TvnCustomVariable> CreateVariable(const TvnXMLItem &element, TvnScript &script, bool byReference,
                                                    bool isParameter, TvnStatement *list, const AnsiString &name);
  // The type, array and initialiser children that belong to the declared name.
  struct TDeclarationParts {
    int typeIndex = -1;
    const TvnXMLItem *array = nullptr;
    const TvnXMLItem *init = nullptr;
  };
  static TDeclarationParts PartsOf(const TvnXMLItem &element, const AnsiString &name);
  // Appends the statement that gives item the value of init where the declaration stands.
  void AppendInitialiser(const TvnXMLItem &element, const TvnXMLItem &init, TvnScript &script, TvnStatement &list,
                         TvnCustomVariable &item, const AnsiString &declPos);
  // Gives param its default value when it still waits for it (see pendingDefaults_).
  void ComputePendingDefault(TvnParamItem &param);
  // A plain declaration of a main-program variable that a procedure written
  // above it already made by its use is that variable: true when it was taken over.
  bool TakeOverUsedVariable(const TvnXMLItem &element, TvnScript &script, TvnStatement &list, const AnsiString &name);

  // --- Statements ------------------------------------------------------------------
  void BuildAssignment(const TvnXMLItem &element, std::unique_ptr<TvnDesignator> target, const AnsiString &modificator,
                       const TvnXMLItem &value, TvnScript &script, TvnStatement &list);
  void BuildAssignStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list);
  void BuildCallStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list, int mode);
  void BuildIfStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list);
  void BuildCaseStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list);
  void BuildForStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list);
  void BuildVbForStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list);
  void BuildCppForStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list);
  void BuildWhileStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list);
  void BuildRepeatStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list);
  // Builds a statement of a loop's body into loop, counting the loop as open.
  void BuildLoopBody(const TvnXMLItem &element, TvnScript &script, TvnStatement &loop);
  void BuildTryStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list);
  void BuildReturn(const TvnXMLItem &element, TvnScript &script, TvnStatement &list);
  void BuildWith(const TvnXMLItem &element, TvnScript &script, TvnStatement &list);
  void BuildChildren(const TvnXMLItem &element, TvnScript &script, TvnStatement &list);
  TvnCustomVariable *LoopCounter(const TvnXMLItem &element, TvnScript &script);
  void Append(std::unique_ptr<TvnStatement> statement, TvnStatement &list);

  // --- Expressions -----------------------------------------------------------------
  std::unique_ptr<TvnExpression> BuildExpression(const TvnXMLItem &element, TvnScript &script);
  void AddOperands(TvnExpression &expression, const TvnXMLItem &element, TvnScript &script);
  std::unique_ptr<TvnSetExpression> BuildSet(const TvnXMLItem &element, TvnScript &script);
  AnsiString SourceTextBetween(const AnsiString &pos, const AnsiString &pos1);
  // The value of an expression needed while compiling (array bounds).
  Variant ConstantValue(const TvnXMLItem &element, TvnScript &script);
  // Fails when an expression evaluated while compiling calls a script procedure.
  void CheckNoScriptCalls(const TvnXMLItem &element, TvnScript &script);

  // --- Names and types -------------------------------------------------------------
  TvnCustomVariable *FindOrDeclare(TvnScript &script, const AnsiString &name);
  void CheckRedeclared(TvnScript &script, const AnsiString &name);
  TvnClassVariable *FindClassType(const AnsiString &name);
  // The registered type for a type name as written (after the dialect's
  // substitutions) and its kind.
  TvnVarType TypeOfName(AnsiString &name);
  void CheckAssignable(const TvnCustomVariable &target, const TvnCustomVariable &expression);
  void SetErrorPos(const TvnXMLItem &element);
  [[noreturn]] void Fail(const QString &message);
  // Child index of element; a missing one is the error "Incomplete '<element>'".
  const TvnXMLItem &Child(const TvnXMLItem &element, int index);
  static bool Named(const TvnXMLItem &element, const char *lowerName);
  static QString Quoted(const AnsiString &name);

  // --- Designators (name_resolution.cpp) ---------------------------------------------
  // After a name of a designator: go on, or stop building because the rest is
  // bound late (kPending: the whole designator, kLateRest: what follows), or
  // because the rest are automation calls.
  enum class TStep { kGoOn, kPending, kLateRest, kAutomation };
  TStep ResolveFirstName(TvnDesignator &designator, const TvnXMLItem &element, const AnsiString &text,
                         const AnsiString &pos, TvnScript &script);
  TStep ResolveMember(TvnDesignator &designator, const TvnXMLItem &element, int index, TvnScript &script);
  void BindRestLate(TvnDesignator &designator, const TvnXMLItem &element, int index, TvnScript &script);
  void BindAutomation(TvnDesignator &designator, const TvnXMLItem &element, int index, TvnScript &script);
  void MakePending(TvnDesignator &designator, const TvnXMLItem &element, const AnsiString *holderName);
  void CheckArguments(TvnDesignator &designator, TvnScript &script);
  bool KnownValue(TvnCustomVariable &item, Variant &value) const;
  TvnCustomVariable *SharedHelper(TvnScript &script, const char *name);
  AnsiString HiddenName(TvnScript &script, const AnsiString &prefix) const;

  TvnScript &program_;
  const TvnXMLItem *grammarTypes_;
  bool declarationsRequired_;
  bool runTime_ = false;
  std::vector<TWithEntry> withList_;
  AnsiString unitName_;
  AnsiString errorPos_;
  const TvnXMLItem *programTypes_ = nullptr; // the types child of the program being built
  std::map<const TvnXMLItem *, TvnProcVariable *> declared_;
  // Defaults of script procedures' parameters, computed when a call or the
  // body first needs them, not when the procedures are declared ahead of all
  // else: by then the constants written above the procedure are known.
  struct TPendingDefault {
    const TvnXMLItem *init;
    TvnScript *local;
    AnsiString unitName;
  };
  std::map<const TvnParamItem *, TPendingDefault> pendingDefaults_;
  // Main-program variables made by the use of an undeclared name, not yet declared.
  std::set<const TvnCustomVariable *> madeByUse_;
  std::vector<std::pair<AnsiString, AnsiString>> sourceTexts_;
  std::map<AnsiString, std::unique_ptr<TvnParser>> sourceLines_; // by unit, for positions
  std::vector<std::unique_ptr<TvnXMLDocument>> unitDocuments_;     // units given as intermediate text
  int depth_ = 0;
  // Loops open around the statement being built, in the current procedure body.
  int loopDepth_ = 0;
  int expressionNodes_ = 0;
};

// The compile error of a program nested beyond the parser's or builder's limits.
QString NestingTooDeepText();

// The designator rebuilder installed for late bindings: builds element in
// program with a run-time builder.
std::unique_ptr<TvnDesignator> RebuildLateDesignator(const TvnXMLItem &element, TvnScript &program);
