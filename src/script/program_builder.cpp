// Building intermediate programs into script objects: programs, declarations, statements and expressions.
#include "script/program_builder.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "script/classes.h"
#include "script/declarations.h"
#include "script/designator.h"
#include "script/expression.h"
#include "script/helpers.h"
#include "script/host_class.h"
#include "script/lexer.h"
#include "script/messages.h"
#include "script/names.h"
#include "script/procedures.h"
#include "script/script.h"
#include "script/set_expression.h"
#include "script/statement_kinds.h"
#include "script/value_conversions.h"
#include "script/xml_document.h"

#include <utility>

namespace {

// Gives a counter a value for the lifetime of a scope, and its old value back.
class TScopedValue {
public:
  // The old value is read in the same step that writes the new one. Scopes over one counter end in
  // reverse order, so the outermost value comes back last, also when an exception leaves them.
  TScopedValue(int &counter, int value) : counter_(counter), saved_(std::exchange(counter, value)) {}
  ~TScopedValue() { counter_ = saved_; }
  TScopedValue(const TScopedValue &) = delete;
  TScopedValue &operator=(const TScopedValue &) = delete;

private:
  int &counter_;
  int saved_;
};

// Folds ASCII letters alone, independent of the system code page. That is enough for the element
// names and operator words compared here; names of script items go through SameName instead.
AnsiString Lower(AnsiString text) {
  for (char &c : text)
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  return text;
}

// For children that may be absent: an index outside the element gives nullptr, where Child raises
// an error.
const TvnXMLItem *ChildAt(const TvnXMLItem &element, int index) {
  return index >= 0 && index < element.Count() ? element.Items(index) : nullptr;
}

// Operands and operators of an expression element, its bracketed parts
// included (they join the same tree); designators, sets and their arguments
// are trees of their own.
int CountOperands(const TvnXMLItem &element) {
  int count = 0;
  // An explicit stack instead of recursion: BuildExpression counts before AddOperands has checked
  // the depth of the brackets, so deep nesting must not use up the call stack here. The order of
  // visits does not matter, as only the sum is used.
  std::vector<const TvnXMLItem *> pending{&element};
  while (!pending.empty()) {
    const TvnXMLItem *current = pending.back();
    pending.pop_back();
    for (int i = 0; i < current->Count(); ++i) {
      const TvnXMLItem *child = current->Items(i);
      // A bracketed part is not counted itself, only what it holds. For "a + (b * c)" the outer
      // element gives a and +, the inner one b, * and c: 5 in all.
      if (Lower(child->Name()) == "expr")
        pending.push_back(child);
      else
        ++count;
    }
  }
  return count;
}

} // namespace

QString NestingTooDeepText() { return QStringLiteral("Nesting too deep"); }

TvnProgramBuilder::TNesting::TNesting(TvnProgramBuilder &builder) : builder_(builder) {
  // An object whose constructor throws is never destroyed, so the level just taken must be given
  // back by hand before Fail.
  if (++builder_.depth_ > MaxElementDepth) {
    --builder_.depth_;
    builder_.Fail(NestingTooDeepText());
  }
}

// Counts the operands of the expressions being built inside one another.
class TvnProgramBuilder::TExpressionBudget {
public:
  TExpressionBudget(TvnProgramBuilder &builder, int nodes) : builder_(builder), nodes_(nodes) {
    // The count stays raised while the expression is built, so expressions built inside it add to
    // the same sum. For "x in [a + b]" the outer one holds 3 (x, in, the set) and the element 3
    // more, 6 at once.
    builder_.expressionNodes_ += nodes_;
    // Exactly MaxExpressionNodes still passes. On failure the share is given back first, because
    // the destructor does not run after a throwing constructor.
    if (builder_.expressionNodes_ > MaxExpressionNodes) {
      builder_.expressionNodes_ -= nodes_;
      builder_.Fail(QStringLiteral("Expression too complex"));
    }
  }
  ~TExpressionBudget() { builder_.expressionNodes_ -= nodes_; }
  TExpressionBudget(const TExpressionBudget &) = delete;
  TExpressionBudget &operator=(const TExpressionBudget &) = delete;

private:
  TvnProgramBuilder &builder_;
  int nodes_;
};

// --- Creation and the entry points -------------------------------------------------------------

TvnProgramBuilder::TvnProgramBuilder(TvnScript &program, const TvnXMLItem *grammarTypes, bool declarationsRequired)
    : program_(program), grammarTypes_(grammarTypes), declarationsRequired_(declarationsRequired) {}

// Defined in this unit, where the document and parser types that the builder holds through
// unique_ptr are complete, as deleting them requires.
TvnProgramBuilder::~TvnProgramBuilder() = default;

// A builder for code met while the program runs. It has no grammar types, and both settings make
// FindOrDeclare raise an error for an unknown name instead of adding a variable to the program.
std::unique_ptr<TvnProgramBuilder> TvnProgramBuilder::ForRunTime(TvnScript &program) {
  auto builder = std::make_unique<TvnProgramBuilder>(program, nullptr, true);
  builder->runTime_ = true;
  return builder;
}

void TvnProgramBuilder::SetSourceTexts(std::vector<std::pair<AnsiString, AnsiString>> texts) {
  sourceTexts_ = std::move(texts);
  // The cached parsers hold the previous texts. SourceTextBetween loads a unit only when it has no
  // parser yet, so without this it would go on cutting from the old source.
  sourceLines_.clear();
}

// Builds the whole tree into program_. A script error does not leave this method as an Exception:
// callers find its text, place and unit in the program. What was built before the error stays in
// the program.
void TvnProgramBuilder::ParseILScript(const TvnXMLItem &root) {
  // A build that failed inside a with statement never reached the resize at the end of BuildWith,
  // so its entries may still be here, pointing at objects of that build.
  withList_.clear();
  program_.SetErrorUnitName(AnsiString());
  unitName_.clear();
  errorPos_.clear();
  try {
    BuildProgram(root, program_);
    program_.SetErrorPlace(AnsiString());
  } catch (const Exception &e) {
    // The error keeps the place and unit of the element being built when it was raised.
    const QString message = e.Message();
    // An exception without a message is reported by its class name, so the failure still has a
    // text to show.
    program_.SetErrorText(message.isEmpty() ? SystemToWide(HostClassName(typeid(e))) : message);
    program_.SetErrorPlace(errorPos_);
    program_.SetErrorUnitName(unitName_);
  }
}

// --- Helpers ------------------------------------------------------------------------------------------

bool TvnProgramBuilder::Named(const TvnXMLItem &element, const char *lowerName) {
  // Only the element's name is folded, so lowerName must be given in lower case: "Var" as the
  // argument would match nothing.
  return Lower(element.Name()) == lowerName;
}

QString TvnProgramBuilder::Quoted(const AnsiString &name) { return "'" + SystemToWide(name) + "'"; }

void TvnProgramBuilder::SetErrorPos(const TvnXMLItem &element) {
  // An element without a position leaves the previous one standing, so an error inside it is
  // reported at the last place known before it.
  const AnsiString pos = element.Prop("pos");
  if (!pos.empty())
    errorPos_ = pos;
}

// Never returns. Callers rely on this and use the checked pointer or name straight after the call;
// ParseILScript catches the exception.
void TvnProgramBuilder::Fail(const QString &message) { throw Exception(message); }

// Gives a child the statement cannot do without, so the result needs no null check. Indexes of -1
// and Count() are allowed and end in the error; BuildRepeatStmt and BuildCppForStmt make use of
// that.
const TvnXMLItem &TvnProgramBuilder::Child(const TvnXMLItem &element, int index) {
  const TvnXMLItem *child = ChildAt(element, index);
  if (!child) {
    SetErrorPos(element);
    Fail(QStringLiteral("Incomplete '%1'").arg(SystemToWide(element.Name())));
  }
  return *child;
}

// --- Names and types -------------------------------------------------------------------------------------

TvnCustomVariable *TvnProgramBuilder::FindOrDeclare(TvnScript &script, const AnsiString &name) {
  // The lookup starts in the script being built, but a variable made below goes to program_, which
  // may be another script.
  if (TvnCustomVariable *item = script.Find(name))
    return item;
  if (declarationsRequired_ || runTime_)
    Fail(ScriptMessage(SIdUndeclared) + Quoted(name));
  // Undeclared names become variables of the main program, wherever they are met.
  program_.AddUnresolvedName(name);
  auto variable = std::make_unique<TvnVariable>(name, AnsiString(), fvtVariant);
  variable->SetDeclPos(errorPos_);
  variable->SetDeclUnit(unitName_);
  variable->SetValueHook(program_.OnGetVarValue());
  TvnCustomVariable *made = program_.Add(name, std::move(variable));
  // Remembered so that a later plain declaration of the same name can adopt this variable in
  // TakeOverUsedVariable, rather than fail as a redeclaration.
  madeByUse_.insert(made);
  return made;
}

// Run before an item is added. In a local program only its own names count, so a parameter or
// local may take the name of a library type; the type test applies to the main program alone.
void TvnProgramBuilder::CheckRedeclared(TvnScript &script, const AnsiString &name) {
  // The main program's names share one space with the library's types: a
  // variable "Word" would stand for the type in every later declaration.
  if (script.FindLocal(name) || (&script == &program_ && dynamic_cast<TvnTypeVariable *>(script.Find(name))))
    Fail(ScriptMessage(SIdRedeclared) + Quoted(name));
}

TvnClassVariable *TvnProgramBuilder::FindClassType(const AnsiString &name) {
  // The result is never null, as an unknown name raises the error here. TypeOfName calls this for
  // that check alone and drops the pointer.
  TvnClassVariable *found = program_.FindClass(name);
  if (!found)
    Fail(ScriptMessage(SUnknownType) + Quoted(name));
  return found;
}

// Resolves a declared type to its kind. The name is also an output: an entry "int" whose type is
// "Integer" changes it to "Integer", and callers store the changed name as the declared type.
TvnVarType TvnProgramBuilder::TypeOfName(AnsiString &name) {
  // The program's own types come before the grammar's, and the first table that has the name ends
  // the search even when its entry names no substitute. The substitute is not looked up again in
  // the tables.
  for (const TvnXMLItem *types : {programTypes_, grammarTypes_}) {
    const int index = types ? types->Find(name) : -1;
    if (index >= 0) {
      const AnsiString substitute = types->Items(index)->Prop("type");
      if (!substitute.empty())
        name = substitute;
      break;
    }
  }
  TvnCustomVariable *item = program_.Find(name);
  // A name that stands for no item is treated as a class, so FindClassType either confirms it as
  // one or reports the unknown type.
  const TvnVarType kind = item ? item->ValueType() : fvtClass;
  if (kind == fvtClass)
    FindClassType(name);
  return kind;
}

// Target first, expression second, here and in the message. The error position is not touched, so
// callers decide the reported place by what they built last.
void TvnProgramBuilder::CheckAssignable(const TvnCustomVariable &target, const TvnCustomVariable &expression) {
  if (AssignmentAllowed(target.ValueType(), target.DeclType(), expression.ValueType(), expression.DeclType(), program_))
    return;
  Fail(ScriptMessage(SIncompatibleTypes) + ": '" + SystemToWide(target.DisplayTypeName()) + "', '" +
       SystemToWide(expression.DisplayTypeName()) + "'");
}

// --- Programs and declarations ---------------------------------------------------------------------------

void TvnProgramBuilder::BuildProgram(const TvnXMLItem &element, TvnScript &script) {
  // Held until the method returns, so programs inside programs, such as procedure bodies and
  // units, count towards the same depth limit.
  TNesting nesting(*this);
  // Bodies and units come back into this method with their own table. The enclosing program needs
  // its table again for the declarations that follow the nested one.
  const TvnXMLItem *savedTypes = programTypes_;
  // Looked up once per program: every declaration asks for it.
  const int types = element.Find("types");
  // A nested program without a types element has no program types at all; it does not inherit
  // those of the program around it, and only the grammar's remain.
  programTypes_ = types >= 0 ? element.Items(types) : nullptr;
  // Declared first, procedures can be called above the place they are written.
  DeclareProcedures(element, script);
  // The second pass meets the procedure elements again. BuildStatement sends them to BuildBody,
  // which fills in the object that the first pass made.
  for (int i = 0; i < element.Count(); ++i)
    BuildStatement(*element.Items(i), script, script.MainBlock());
  programTypes_ = savedTypes;
}

// The first pass, for headers only. It looks into compound statements but not into loops or
// conditions, so a procedure written there gets no entry in declared_ and BuildBody refuses it.
// Procedures inside a procedure wait until that body is built.
void TvnProgramBuilder::DeclareProcedures(const TvnXMLItem &element, TvnScript &script) {
  TNesting nesting(*this);
  for (int i = 0; i < element.Count(); ++i) {
    const TvnXMLItem &child = *element.Items(i);
    if (Named(child, "procedure"))
      DeclareProcedure(child, script, false);
    else if (Named(child, "function"))
      DeclareProcedure(child, script, true);
    else if (Named(child, "compoundstmt"))
      DeclareProcedures(child, script);
  }
}

void TvnProgramBuilder::DeclareProcedure(const TvnXMLItem &element, TvnScript &script, bool isFunctionElement) {
  AnsiString name;
  AnsiString typeName;
  // A function without a type element keeps these values: it returns a Variant and has an empty
  // type name.
  TvnVarType kind = fvtVariant;
  bool isFunction = isFunctionElement;
  if (!isFunctionElement) {
    // A procedure carries its name in the first child. A function has separate "type" and "name"
    // children, found below in whatever order they stand.
    const TvnXMLItem &first = Child(element, 0);
    SetErrorPos(first);
    name = first.Prop("text");
  } else {
    const TvnXMLItem *nameElement = nullptr;
    for (int i = 0; i < element.Count(); ++i) {
      const TvnXMLItem &child = *element.Items(i);
      if (Named(child, "type") && typeName.empty()) {
        SetErrorPos(child);
        typeName = child.Prop("text");
        // A function of type void is a procedure.
        isFunction = !SameName(typeName, "void");
        // This may replace typeName by its substitute, so the test for void has to come before it.
        // The void type itself must be known too, or the declaration fails.
        kind = TypeOfName(typeName);
      } else if (Named(child, "name") && !nameElement) {
        nameElement = &child;
      }
    }
    if (!nameElement)
      Fail(QStringLiteral("Incomplete '%1'").arg(SystemToWide(element.Name())));
    // Reading the type moved the error position; it goes back to the name so that a redeclaration
    // is reported there.
    SetErrorPos(*nameElement);
    name = nameElement->Prop("text");
  }
  CheckRedeclared(script, name);
  // Making the object also creates its local program with script as parent and, for a function,
  // the Result variable, so both exist before the parameters are read.
  auto procedure = std::make_unique<TvnProcVariable>(name, isFunction, &script, typeName, kind);
  procedure->SetDeclPos(element.Prop("pos"));
  procedure->SetDeclUnit(unitName_);
  TvnProcVariable *added = script.Add(name, std::move(procedure));
  // The key is the element's address, which BuildBody looks up in the second pass. The XML tree
  // must therefore stay in memory, unmoved, until the bodies are built.
  declared_[&element] = added;
  for (int i = 0; i < element.Count(); ++i)
    if (Named(*element.Items(i), "parameters"))
      DeclareParameters(*element.Items(i), *added);
}

void TvnProgramBuilder::DeclareParameters(const TvnXMLItem &parameters, TvnProcVariable &procedure) {
  TvnScript &local = *procedure.LocalProgram();
  // Two markers ask for passing by reference. "varparams" stands before a group and covers all its
  // names; "varparam" stands inside a group and covers the next name only. With varparam, a, b in
  // one group, a goes by reference and b by value.
  bool groupByReference = false;
  for (int i = 0; i < parameters.Count(); ++i) {
    const TvnXMLItem &group = *parameters.Items(i);
    SetErrorPos(group);
    if (Named(group, "varparams")) {
      groupByReference = true;
      continue;
    }
    if (!Named(group, "var"))
      continue;
    bool nextByReference = false;
    for (int k = 0; k < group.Count(); ++k) {
      const TvnXMLItem &child = *group.Items(k);
      if (Named(child, "varparam")) {
        nextByReference = true;
        continue;
      }
      if (!Named(child, "ident"))
        continue;
      // CreateVariable copies the error position as the declaration position, so it must stand at
      // this name before the call.
      SetErrorPos(child);
      const AnsiString name = child.Prop("text");
      // A parameter may take the name of a function's implicit Result (a
      // JScript handler of "var Result" events declares one); it hides it.
      if (!(procedure.IsFunction() && local.FindLocal(name) == procedure.ResultVariable()))
        CheckRedeclared(local, name);
      // No statement list is passed: a parameter's default is not an assignment in the body, and
      // CreateVariable files it in pendingDefaults_ instead.
      std::unique_ptr<TvnCustomVariable> item =
          CreateVariable(group, local, groupByReference || nextByReference, true, nullptr, name);
      // The cast holds because the isParameter argument makes CreateVariable build a TvnParamItem.
      // Ownership passes from one pointer to the other without a gap.
      std::unique_ptr<TvnParamItem> param(static_cast<TvnParamItem *>(item.release()));
      // Until a written default is computed, the default is the start value of the parameter's
      // kind, such as 0 or an empty string.
      param->SetDefaultValue(param->StoredValue());
      procedure.AddProcParam(std::move(param));
      nextByReference = false;
    }
    groupByReference = false;
  }
}

// Makes the item for one name of a declaration and returns it without entering it in the script.
// The caller does that, after any initialiser has been built. An array's indexer, by contrast, is
// added to the script here.
std::unique_ptr<TvnCustomVariable> TvnProgramBuilder::CreateVariable(const TvnXMLItem &element, TvnScript &script,
                                                                     bool byReference, bool isParameter,
                                                                     TvnStatement *list, const AnsiString &name) {
  // Copied now, because reading the type and the bounds below moves the error position away from
  // the name.
  const AnsiString declPos = errorPos_;
  AnsiString typeName = "Variant";
  const TDeclarationParts parts = PartsOf(element, name);
  const int typeIndex = parts.typeIndex;
  if (typeIndex >= 0) {
    SetErrorPos(*element.Items(typeIndex));
    typeName = element.Items(typeIndex)->Prop("text");
  }
  TvnVarType kind = TypeOfName(typeName);
  // Kinds not listed in the switch, numbers and classes among them, start as 0.
  Variant initial = 0;
  switch (kind) {
  case fvtBool: initial = false; break;
  case fvtChar:
  case fvtString: initial = QString(); break;
  case fvtArray:
  case fvtVariant:
  case fvtEnum:
  case fvtConstructor: initial = Variant::Null(); break;
  default: break;
  }

  const TvnXMLItem *arrayElement = parts.array;
  const TvnXMLItem *initElement = parts.init;

  TvnCustomVariable *indexer = nullptr;
  if (arrayElement) {
    // Holds a low and a high bound for each dimension in turn, the form VarArrayCreate takes.
    std::vector<int> bounds;
    for (int i = 0; i < arrayElement->Count(); ++i) {
      const TvnXMLItem &dim = *arrayElement->Items(i);
      if (!Named(dim, "dim"))
        continue;
      SetErrorPos(dim);
      // Two children are the low and the high bound, a single one is a size counted from 0: "1, 5"
      // gives 1 to 5, while "10" gives 0 to 9. Both are computed now, while the script is being
      // built.
      const int high = ConstantValue(Child(dim, dim.Count() >= 2 ? 1 : 0), script).ToInt();
      const int low = dim.Count() >= 2 ? ConstantValue(Child(dim, 0), script).ToInt() : 0;
      bounds.push_back(low);
      bounds.push_back(dim.Count() >= 2 ? high : high - 1);
    }
    // An array written without dimensions gets one dimension with the single index 0.
    if (bounds.empty())
      bounds = {0, 0};
    // The elements are Variants whatever the declared element type; that type is kept in the
    // helper below.
    initial = VarArrayCreate(bounds, varVariant);
    // Made before kind becomes fvtArray, since it takes the kind of the elements. The script owns
    // it, and the variable only links to it. Bounds of {1, 5, 0, 9} give it 2 dimensions.
    indexer = script.Add(AnsiString(), std::make_unique<TvnArrayHelper>(AnsiString(), typeName, kind,
                                                                        int(bounds.size() / 2)));
    kind = fvtArray;
  }
  std::unique_ptr<TvnCustomVariable> item;
  if (isParameter) {
    // A default cannot be computed yet: procedures are declared before any constant of the program
    // is built, so a default that names one would not find it. The entry keeps what is needed to
    // build it later, keyed by the parameter, whose address survives the moves.
    auto param = std::make_unique<TvnParamItem>(name, byReference, initElement != nullptr, typeName, kind);
    if (initElement)
      pendingDefaults_[param.get()] = {initElement, &script, unitName_};
    item = std::move(param);
  } else if (kind == fvtChar || kind == fvtString) {
    item = std::make_unique<TvnStringVariable>(name, typeName, kind);
  } else {
    item = std::make_unique<TvnVariable>(name, typeName, kind);
  }
  item->SetStoredValue(initial);
  item->SetLinkedItem(indexer);
  item->SetDeclPos(declPos);
  item->SetDeclUnit(unitName_);
  item->SetValueHook(program_.OnGetVarValue());

  if (initElement && list)
    AppendInitialiser(element, *initElement, script, *list, *item, declPos);
  return item;
}

// Finds the type, array and initialiser that belong to one name of a declaration. An absent part
// stays at its starting value, which callers read as "none".
TvnProgramBuilder::TDeclarationParts TvnProgramBuilder::PartsOf(const TvnXMLItem &element, const AnsiString &name) {
  TDeclarationParts parts;
  for (int i = 0; i < element.Count() && parts.typeIndex < 0; ++i)
    if (Named(*element.Items(i), "type"))
      parts.typeIndex = i;
  // In the type-first order (C++Script) arrays and initialisers belong to one name each.
  const bool typeFirst = parts.typeIndex == 0;
  int identIndex = -1;
  // The text must match exactly, letter case included; callers pass it as read from the same
  // element. Of equal names the first is taken.
  for (int i = 0; i < element.Count() && identIndex < 0; ++i)
    if (Named(*element.Items(i), "ident") && element.Items(i)->Prop("text") == name)
      identIndex = i;
  // With type, a, init 1, b, init 2 the walk for a stops at b and finds init 1. When the type does
  // not come first the walk runs to the end, so in "a, b: array" both names find the array.
  for (int i = identIndex + 1; identIndex >= 0 && i < element.Count(); ++i) {
    const TvnXMLItem &child = *element.Items(i);
    if (typeFirst && Named(child, "ident"))
      break;
    if (Named(child, "array"))
      parts.array = &child;
    else if (Named(child, "init"))
      parts.init = &child;
  }
  return parts;
}

void TvnProgramBuilder::AppendInitialiser(const TvnXMLItem &element, const TvnXMLItem &init, TvnScript &script,
                                          TvnStatement &list, TvnCustomVariable &item, const AnsiString &declPos) {
  // The initialisation runs where the declaration stands, each time it is reached.
  SetErrorPos(init);
  // There is no element for the target, so its designator is put together by hand from the item.
  // The item is passed by pointer because BuildVar has not yet entered it in the script.
  auto target = std::make_unique<TvnDesignator>(&script);
  target->AddStep(std::make_unique<TvnDesignatorItem>(&item, declPos));
  target = FinalizeDesignator(std::move(target));
  std::unique_ptr<TvnExpression> value = BuildExpression(Child(init, 0), script);
  CheckAssignable(*target, *value);
  auto statement = std::make_unique<TvnAssignmentStmt>(&script, element.Prop("pos"), unitName_);
  statement->SetDesignator(std::move(target));
  statement->SetExpression(std::move(value));
  // Comes after both sides are set, as it works on the pair of them.
  statement->PrepareOperands();
  list.Add(std::move(statement));
}

void TvnProgramBuilder::ComputePendingDefault(TvnParamItem &param) {
  const auto pending = pendingDefaults_.find(&param);
  if (pending == pendingDefaults_.end())
    return;
  // A copy, as erasing the entry ends the life of what the iterator points at. The entry goes
  // before the expression is built, so another request for the same parameter returns at once.
  const TPendingDefault found = pending->second;
  pendingDefaults_.erase(pending);
  // A failure is reported at the default, in its unit; otherwise the caller's place is kept.
  const AnsiString callerPos = errorPos_, callerUnit = unitName_;
  unitName_ = found.unitName;
  SetErrorPos(*found.init);
  CheckNoScriptCalls(Child(*found.init, 0), *found.local);
  std::unique_ptr<TvnExpression> value = BuildExpression(Child(*found.init, 0), *found.local);
  TvnVariable temporary(AnsiString(), param.DeclType(), param.ValueType());
  CheckAssignable(temporary, *value);
  // Evaluated once, and both the current and the default value take this result, so later calls
  // that use the default do not run the expression again.
  const Variant computed = value->ReadValue();
  param.SetStoredValue(computed);
  param.SetDefaultValue(computed);
  errorPos_ = callerPos;
  unitName_ = callerUnit;
}

bool TvnProgramBuilder::TakeOverUsedVariable(const TvnXMLItem &element, TvnScript &script, TvnStatement &list,
                                             const AnsiString &name) {
  // Where undeclared names are allowed, a procedure above the declaration has
  // already made the variable, Variant, and its designators hold it: only a
  // declaration that asks for nothing else can be that same variable.
  TvnCustomVariable *made = script.FindLocal(name);
  // Only the main program can hold a variable made by use. A name that was properly declared is
  // not in madeByUse_ and goes on to CheckRedeclared.
  if (&script != &program_ || !made || !madeByUse_.count(made))
    return false;
  const TDeclarationParts parts = PartsOf(element, name);
  // With false, BuildVar carries on to CheckRedeclared, which finds the variable and reports the
  // name as redeclared.
  if (parts.typeIndex >= 0 || parts.array)
    return false;
  // From now on the variable counts as declared, so a second declaration of the name is an error
  // like any other.
  madeByUse_.erase(made);
  const AnsiString declPos = errorPos_;
  made->SetDeclPos(declPos);
  made->SetDeclUnit(unitName_);
  if (parts.init)
    AppendInitialiser(element, *parts.init, script, list, *made, declPos);
  return true;
}

// The expression lives for this one evaluation. Script calls are ruled out first, because reading
// the value would run them.
Variant TvnProgramBuilder::ConstantValue(const TvnXMLItem &element, TvnScript &script) {
  CheckNoScriptCalls(element, script);
  return BuildExpression(element, script)->ReadValue();
}

// Constants, array bounds and parameter defaults are computed while compiling,
// before the program runs: a script procedure called there would run out of
// turn, so only library and host functions may appear in them.
void TvnProgramBuilder::CheckNoScriptCalls(const TvnXMLItem &element, TvnScript &script) {
  // Guards the recursion below, which follows the tree to its leaves before BuildExpression has
  // had a chance to check its depth.
  TNesting nesting(*this);
  // Only the first node of a designator is looked up as a script name; what follows belongs to the
  // item it names. Arguments and bracketed parts are reached through the recursion.
  if (Named(element, "dsgn") && element.Count() > 0 && Named(*element.Items(0), "node") &&
      dynamic_cast<TvnProcVariable *>(script.Find(element.Items(0)->Prop("text")))) {
    SetErrorPos(*element.Items(0));
    Fail(QStringLiteral("Constant expression expected"));
  }
  for (int i = 0; i < element.Count(); ++i)
    CheckNoScriptCalls(*element.Items(i), script);
}

void TvnProgramBuilder::BuildVar(const TvnXMLItem &element, TvnScript &script, TvnStatement &list) {
  for (int i = 0; i < element.Count(); ++i) {
    const TvnXMLItem &child = *element.Items(i);
    // Set before the kind is tested, so that at an "ident" it already stands where the new
    // variable's declaration position is taken from.
    SetErrorPos(child);
    if (!Named(child, "ident"))
      continue;
    const AnsiString name = child.Prop("text");
    if (TakeOverUsedVariable(element, script, list, name))
      continue;
    CheckRedeclared(script, name);
    // Called for each name with the whole declaration, so names that share a type or an array text
    // still get their own array, indexer and initialiser.
    std::unique_ptr<TvnCustomVariable> item = CreateVariable(element, script, false, false, &list, name);
    // The name enters the script after its initialiser was built, so the initialiser cannot find
    // the new variable under it.
    script.Add(name, std::move(item));
  }
}

void TvnProgramBuilder::BuildConst(const TvnXMLItem &element, TvnScript &script) {
  const TvnXMLItem &nameElement = Child(element, 0);
  SetErrorPos(nameElement);
  const AnsiString name = nameElement.Prop("text");
  CheckRedeclared(script, name);
  CheckNoScriptCalls(Child(element, 1), script);
  std::unique_ptr<TvnExpression> value = BuildExpression(Child(element, 1), script);
  // A constant has no declared type of its own: it takes both type name and kind from its value.
  auto constant = std::make_unique<TvnVariable>(name, value->DeclType(), value->ValueType());
  // A constant is its value exactly as computed (an integer beyond 32 bits too).
  constant->SetStoredValue(value->ReadValue());
  // This is what makes BuildAssignment refuse the constant as a target.
  constant->SetReadOnly(true);
  constant->SetDeclPos(nameElement.Prop("pos"));
  constant->SetDeclUnit(unitName_);
  script.Add(name, std::move(constant));
}

void TvnProgramBuilder::BuildBody(const TvnXMLItem &element) {
  auto found = declared_.find(&element);
  if (found == declared_.end()) {
    // Only procedures of a program's own level (or of its blocks) are declared.
    SetErrorPos(element);
    const TvnXMLItem *nameElement = nullptr;
    for (int i = 0; i < element.Count() && !nameElement; ++i)
      if (Named(*element.Items(i), "name"))
        nameElement = element.Items(i);
    const AnsiString name = nameElement ? nameElement->Prop("text") : AnsiString();
    Fail(QStringLiteral("%1 cannot be declared inside a statement").arg(Quoted(name)));
  }
  // The loops around a declaration are not the body's.
  const TScopedValue noLoops(loopDepth_, 0);
  TvnProcVariable &procedure = *found->second;
  // Computed before the body, so that calls of the procedure inside it find its defaults.
  // Parameters without a default, or with one already computed, return at once.
  for (int i = 0; i < procedure.ParamCount(); ++i)
    ComputePendingDefault(*procedure.Params(i));
  // The body is a program of its own, so nested procedures are declared and types looked up afresh
  // for the local program.
  BuildProgram(element, *procedure.LocalProgram());
}

void TvnProgramBuilder::BuildUses(const TvnXMLItem &element, TvnScript &script) {
  // Positions inside a unit count from its own start, so everything built from it must carry the
  // unit's name. After an error the name is not put back, which lets ParseILScript report the
  // right unit.
  const AnsiString savedUnit = unitName_;
  unitName_ = element.Prop("unit");
  AnsiString translated;
  if (program_.OnGetILUnit())
    program_.OnGetILUnit()(&program_, unitName_, translated);
  // A translation supplied by the host wins; otherwise the programs stored inside the element are
  // used. Either way the unit's names and statements go straight into the using script.
  if (!translated.empty()) {
    auto document = std::make_unique<TvnXMLDocument>();
    TMemoryStream stream(translated);
    document->LoadFromStream(stream);
    // The document is kept with the builder because declared_ and pendingDefaults_ hold addresses
    // of its elements.
    unitDocuments_.push_back(std::move(document));
    BuildProgram(*unitDocuments_.back()->Root(), script);
  } else {
    for (int i = 0; i < element.Count(); ++i)
      BuildProgram(*element.Items(i), script);
  }
  unitName_ = savedUnit;
}

// --- Statements ------------------------------------------------------------------------------------------

void TvnProgramBuilder::BuildStatement(const TvnXMLItem &element, TvnScript &script, TvnStatement &list) {
  // Statements contain statements through this method, so counting here limits how deeply they can
  // nest.
  TNesting nesting(*this);
  SetErrorPos(element);
  // Decides which builder takes the element. A kind with no branch below, such as "types", adds
  // nothing. Constants, units and procedure bodies get no list, as they are not steps of the
  // surrounding block.
  const AnsiString kind = Lower(element.Name());
  const AnsiString pos = element.Prop("pos");
  if (kind == "compoundstmt")
    BuildChildren(element, script, list);
  else if (kind == "assignstmt")
    BuildAssignStmt(element, script, list);
  else if (kind == "callstmt")
    BuildCallStmt(element, script, list, 0);
  else if (kind == "delete")
    BuildCallStmt(element, script, list, 2);
  else if (kind == "ifstmt")
    BuildIfStmt(element, script, list);
  else if (kind == "casestmt")
    BuildCaseStmt(element, script, list);
  else if (kind == "forstmt")
    BuildForStmt(element, script, list);
  else if (kind == "vbforstmt")
    BuildVbForStmt(element, script, list);
  else if (kind == "cppforstmt")
    BuildCppForStmt(element, script, list);
  else if (kind == "whilestmt")
    BuildWhileStmt(element, script, list);
  else if (kind == "repeatstmt")
    BuildRepeatStmt(element, script, list);
  else if (kind == "trystmt")
    BuildTryStmt(element, script, list);
  else if (kind == "break")
    Append(std::make_unique<TvnBreakStmt>(&script, pos, unitName_), list);
  else if (kind == "continue")
    Append(std::make_unique<TvnContinueStmt>(&script, pos, unitName_), list);
  else if (kind == "exit")
    Append(std::make_unique<TvnExitStmt>(&script, pos, unitName_), list);
  else if (kind == "return")
    BuildReturn(element, script, list);
  else if (kind == "with")
    BuildWith(element, script, list);
  else if (kind == "uses")
    BuildUses(element, script);
  else if (kind == "var")
    BuildVar(element, script, list);
  else if (kind == "const")
    BuildConst(element, script);
  else if (kind == "procedure" || kind == "function")
    BuildBody(element);
}

// A compound statement has no object of its own: its children join the list of the statement
// around it, in their written order.
void TvnProgramBuilder::BuildChildren(const TvnXMLItem &element, TvnScript &script, TvnStatement &list) {
  for (int i = 0; i < element.Count(); ++i)
    BuildStatement(*element.Items(i), script, list);
}

void TvnProgramBuilder::Append(std::unique_ptr<TvnStatement> statement, TvnStatement &list) {
  // Read before the move, after which the pointer is empty. A compound part is appended before its
  // owner, so inner code lines are reported before the line of the enclosing statement.
  const AnsiString pos = statement->Pos();
  list.Add(std::move(statement));
  program_.AddCodeLine(unitName_, pos);
}

void TvnProgramBuilder::BuildAssignStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list) {
  std::unique_ptr<TvnDesignator> target = BuildDesignator(Child(element, 0), script, 0);
  // A space means plain assignment. The value is child 1, or child 2 when a modificator stands
  // between target and value.
  AnsiString modificator = " ";
  int next = 1;
  if (const TvnXMLItem *second = ChildAt(element, 1); second && Named(*second, "modificator")) {
    modificator = second->Prop("text");
    next = 2;
  }
  BuildAssignment(element, std::move(target), modificator, Child(element, next), script, list);
}

void TvnProgramBuilder::BuildAssignment(const TvnXMLItem &element, std::unique_ptr<TvnDesignator> target,
                                        const AnsiString &modificator, const TvnXMLItem &value, TvnScript &script,
                                        TvnStatement &list) {
  // A target that cannot take the value is reported where the value ends, the
  // last position the expression set.
  std::unique_ptr<TvnExpression> expression = BuildExpression(value, script);
  if (target->ReadOnly())
    Fail(ScriptMessage(SLeftCantAssigned));
  CheckAssignable(*target, *expression);
  AnsiString how = modificator.empty() ? AnsiString(" ") : modificator;
  // A plain assignment may still end up as one of the combined forms: the expression is shown the
  // target and its answer picks the class below. A modificator written in the script is not
  // reconsidered.
  if (how == " ")
    how = expression->FoldAssignment(target.get());
  const AnsiString pos = element.Prop("pos");
  std::unique_ptr<TvnAssignmentStmt> statement;
  // Only the first character decides, so "+" and "+=" select the same class, and a space falls
  // through to the plain assignment.
  switch (how[0]) {
  case '*': statement = std::make_unique<TvnAssignMulStmt>(&script, pos, unitName_); break;
  case '+': statement = std::make_unique<TvnAssignPlusStmt>(&script, pos, unitName_); break;
  case '-': statement = std::make_unique<TvnAssignMinusStmt>(&script, pos, unitName_); break;
  case '/': statement = std::make_unique<TvnAssignDivStmt>(&script, pos, unitName_); break;
  default: statement = std::make_unique<TvnAssignmentStmt>(&script, pos, unitName_); break;
  }
  statement->SetDesignator(std::move(target));
  statement->SetExpression(std::move(expression));
  statement->PrepareOperands();
  Append(std::move(statement), list);
}

// Mode is handed on to BuildDesignator: 0 for an ordinary use and 2 for the "delete" element,
// while AddOperands passes 1 for "new". A modificator is read in mode 0 only.
void TvnProgramBuilder::BuildCallStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list, int mode) {
  std::unique_ptr<TvnDesignator> designator = BuildDesignator(Child(element, 0), script, mode);
  AnsiString modificator;
  if (const TvnXMLItem *second = ChildAt(element, 1); mode == 0 && second && Named(*second, "modificator"))
    modificator = second->Prop("text");
  // Building the designator moved the position, for instance into its arguments; errors from here
  // on concern the statement as a whole.
  SetErrorPos(element);
  // A call statement with a modificator changes its designator, so it needs a target that can be
  // written, as an assignment does.
  if (!modificator.empty() && designator->ReadOnly())
    Fail(ScriptMessage(SLeftCantAssigned));
  auto statement = std::make_unique<TvnCallStmt>(&script, element.Prop("pos"), unitName_);
  statement->SetDesignator(std::move(designator));
  statement->SetModifier(modificator);
  Append(std::move(statement), list);
}

void TvnProgramBuilder::BuildIfStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list) {
  auto statement = std::make_unique<TvnIfStmt>(&script, element.Prop("pos"), unitName_);
  statement->SetCondition(BuildExpression(Child(element, 0), script));
  for (int i = 1; i < element.Count(); ++i) {
    const TvnXMLItem &part = *element.Items(i);
    // The if statement is itself the list of its first branch, and the second branch has a
    // separate block. Without an "elsestmt" that block stays empty.
    if (Named(part, "thenstmt"))
      BuildChildren(part, script, *statement);
    else if (Named(part, "elsestmt"))
      BuildChildren(part, script, statement->ElseBlock());
  }
  Append(std::move(statement), list);
}

void TvnProgramBuilder::BuildCaseStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list) {
  auto statement = std::make_unique<TvnCaseStmt>(&script, element.Prop("pos"), unitName_);
  statement->SetSelector(BuildExpression(Child(element, 0), script));
  const int count = element.Count();
  for (int i = 1; i < count; ++i) {
    const TvnXMLItem &part = *element.Items(i);
    if (Named(part, "caseselector")) {
      // A branch without a statement makes no selector: its values go to the else branch.
      if (part.Count() != 2)
        continue;
      SetErrorPos(part);
      auto branch = std::make_unique<TvnCaseSelector>(&script, part.Prop("pos"), unitName_);
      // The labels form a set, so one branch can list several values and ranges.
      branch->SetLabels(BuildSet(*part.Items(0), script));
      BuildStatement(*part.Items(1), script, *branch);
      statement->AddBranch(std::move(branch));
    } else if (i == count - 1) {
      BuildStatement(part, script, statement->ElseBlock());
    }
  }
  // A break in a switch outside every loop leaves the switch (as a C or JScript
  // writer means it) instead of ending the procedure or the whole program.
  statement->SetEndsBreak(loopDepth_ == 0);
  Append(std::move(statement), list);
}

// Used by both counting loops. Where undeclared names are allowed, an unknown counter is created
// here as a Variant.
TvnCustomVariable *TvnProgramBuilder::LoopCounter(const TvnXMLItem &element, TvnScript &script) {
  SetErrorPos(element);
  // The cast turns away items of other classes, such as a procedure, which then fail the test
  // below just as a counter of a wrong kind does.
  auto *counter = dynamic_cast<TvnVariable *>(FindOrDeclare(script, element.Prop("text")));
  const TvnVarType kind = counter ? counter->ValueType() : fvtVariant;
  if (!counter || (kind != fvtInt && kind != fvtFloat && kind != fvtVariant))
    Fail(ScriptMessage(SForError));
  return counter;
}

// Only what is built through here counts as inside a loop; conditions, start values and steps do
// not. BuildCaseStmt reads the depth: a switch in a while body sees at least 1, so its break
// belongs to the loop.
void TvnProgramBuilder::BuildLoopBody(const TvnXMLItem &element, TvnScript &script, TvnStatement &loop) {
  const TScopedValue open(loopDepth_, loopDepth_ + 1);
  BuildStatement(element, script, loop);
}

void TvnProgramBuilder::BuildForStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list) {
  auto statement = std::make_unique<TvnForStmt>(&script, element.Prop("pos"), unitName_);
  TvnCustomVariable *counter = LoopCounter(Child(element, 0), script);
  statement->SetCounter(counter);
  std::unique_ptr<TvnExpression> start = BuildExpression(Child(element, 1), script);
  // Both bounds are checked against the counter, as its values run from one to the other.
  CheckAssignable(*counter, *start);
  statement->SetStartValue(std::move(start));
  // The final value is child 2 and the body child 3; a "downto" marker at 2 moves them to 3 and 4.
  int next = 2;
  if (const TvnXMLItem *marker = ChildAt(element, 2); marker && Named(*marker, "downto")) {
    statement->SetDownward(true);
    next = 3;
  }
  std::unique_ptr<TvnExpression> final = BuildExpression(Child(element, next), script);
  CheckAssignable(*counter, *final);
  statement->SetFinalValue(std::move(final));
  // A loop without a body element is allowed and simply has no statements.
  if (const TvnXMLItem *body = ChildAt(element, next + 1))
    BuildLoopBody(*body, script, *statement);
  Append(std::move(statement), list);
}

void TvnProgramBuilder::BuildVbForStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list) {
  auto statement = std::make_unique<TvnVbForStmt>(&script, element.Prop("pos"), unitName_);
  TvnCustomVariable *counter = LoopCounter(Child(element, 0), script);
  statement->SetCounter(counter);
  // Start, final and step values all have to fit the counter, so they share one check.
  auto checked = [&](int index) {
    std::unique_ptr<TvnExpression> value = BuildExpression(Child(element, index), script);
    CheckAssignable(*counter, *value);
    return value;
  };
  statement->SetStartValue(checked(1));
  statement->SetFinalValue(checked(2));
  int body = 3;
  // The step is optional and recognised by its element name: if child 3 is an expression it is the
  // step and the body is child 4, otherwise child 3 is the body already.
  if (const TvnXMLItem *step = ChildAt(element, 3); step && Named(*step, "expr")) {
    statement->SetStepValue(checked(3));
    body = 4;
  }
  if (const TvnXMLItem *bodyElement = ChildAt(element, body))
    BuildLoopBody(*bodyElement, script, *statement);
  Append(std::move(statement), list);
}

void TvnProgramBuilder::BuildCppForStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list) {
  auto statement = std::make_unique<TvnCppForStmt>(&script, element.Prop("pos"), unitName_);
  // Everything before the condition initialises (a JScript "var a = 0, b = 1"
  // gives two declarations there); the element after it is the step, then the body.
  int condition = -1;
  // The first expression is the condition. For var, var, expr, assignment, body the condition is
  // 2, the step 3, and the body starts at 4.
  for (int i = 0; i < element.Count() && condition < 0; ++i)
    if (Named(*element.Items(i), "expr"))
      condition = i;
  if (condition < 0)
    Child(element, element.Count()); // reports the incomplete statement
  for (int i = 0; i < condition; ++i)
    BuildStatement(*element.Items(i), script, statement->InitBlock());
  statement->SetCondition(BuildExpression(*element.Items(condition), script));
  if (const TvnXMLItem *step = ChildAt(element, condition + 1))
    BuildStatement(*step, script, statement->StepBlock());
  // All elements after the step belong to the body, each built one level deeper in loops.
  for (int i = condition + 2; i < element.Count(); ++i)
    BuildLoopBody(*element.Items(i), script, *statement);
  Append(std::move(statement), list);
}

void TvnProgramBuilder::BuildWhileStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list) {
  auto statement = std::make_unique<TvnWhileStmt>(&script, element.Prop("pos"), unitName_);
  statement->SetCondition(BuildExpression(Child(element, 0), script));
  if (const TvnXMLItem *body = ChildAt(element, 1))
    BuildLoopBody(*body, script, *statement);
  Append(std::move(statement), list);
}

void TvnProgramBuilder::BuildRepeatStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list) {
  auto statement = std::make_unique<TvnRepeatStmt>(&script, element.Prop("pos"), unitName_);
  int condition = element.Count() - 1;
  // The condition comes last, except for an "inverse" marker behind it. For two statements, expr,
  // inverse the index goes from 3 to 2, and children 0 and 1 are the body.
  if (condition >= 0 && Named(*element.Items(condition), "inverse")) {
    statement->SetLoopWhileTrue(true);
    --condition;
  }
  // Fetched before the body is built, so a missing condition, where the index is -1, is reported
  // at this statement.
  const TvnXMLItem &conditionElement = Child(element, condition);
  for (int i = 0; i < condition; ++i)
    BuildLoopBody(*element.Items(i), script, *statement);
  // Built after the body, so the condition can use variables that the body declares.
  statement->SetCondition(BuildExpression(conditionElement, script));
  Append(std::move(statement), list);
}

void TvnProgramBuilder::BuildTryStmt(const TvnXMLItem &element, TvnScript &script, TvnStatement &list) {
  auto statement = std::make_unique<TvnTryStmt>(&script, element.Prop("pos"), unitName_);
  for (int i = 0; i < element.Count(); ++i) {
    const TvnXMLItem &part = *element.Items(i);
    // Both kinds of handler fill the same block; the flag set here tells them apart. Children that
    // are neither belong to the protected part.
    if (Named(part, "exceptstmt")) {
      statement->SetCatchesErrors(true);
      BuildChildren(part, script, statement->HandlerBlock());
    } else if (Named(part, "finallystmt")) {
      BuildChildren(part, script, statement->HandlerBlock());
    } else {
      BuildStatement(part, script, *statement);
    }
  }
  Append(std::move(statement), list);
}

void TvnProgramBuilder::BuildReturn(const TvnXMLItem &element, TvnScript &script, TvnStatement &list) {
  if (element.Count() == 1) {
    // return e assigns the function's own Result; a procedure or the main
    // program has none, and the value would otherwise land in a new variable.
    const TvnXMLItem &value = *element.Items(0);
    SetErrorPos(value);
    // Searched in this script alone: a procedure written inside a function must not assign the
    // Result of the function around it.
    TvnCustomVariable *result = script.FindLocal("Result");
    if (!result)
      Fail(ScriptMessage(SIdUndeclared) + Quoted("Result"));
    auto target = std::make_unique<TvnDesignator>(&script);
    target->AddStep(std::make_unique<TvnDesignatorItem>(result, value.Prop("pos")));
    BuildAssignment(element, FinalizeDesignator(std::move(target)), " ", value, script, list);
  }
  // Added with or without a value. With one, the assignment comes first in the list, so Result is
  // set before the procedure is left.
  Append(std::make_unique<TvnExitStmt>(&script, element.Prop("pos"), unitName_), list);
}

void TvnProgramBuilder::BuildWith(const TvnXMLItem &element, TvnScript &script, TvnStatement &list) {
  const int count = element.Count();
  // Remembers how many objects were open outside, so that the end of this statement removes its
  // own entries and leaves those of an enclosing with.
  const std::size_t opened = withList_.size();
  // The last child is the body, all earlier ones are objects. Each is entered in withList_ before
  // the next is built, so a later object is built with the earlier ones already open.
  for (int i = 0; i + 1 < count; ++i) {
    const TvnXMLItem &object = *element.Items(i);
    SetErrorPos(object);
    std::unique_ptr<TvnDesignator> designator = BuildDesignator(object, script, 0);
    if (designator->ValueType() != fvtClass && designator->ValueType() != fvtVariant)
      Fail(ScriptMessage(SClassRequired));
    // Each object gets a variable of its own under a generated name, with the object's declared
    // type, so nested with statements do not share a holder.
    const AnsiString name = HiddenName(script, "_WithList_");
    TvnVariable *holder =
        script.Add(name, std::make_unique<TvnVariable>(name, designator->DeclType(), designator->ValueType()));
    auto statement = std::make_unique<TvnWithStmt>(&script, element.Prop("pos"), unitName_);
    statement->SetDesignator(std::move(designator));
    statement->SetHolder(holder);
    // Taken before the pointer is moved below; the statement itself stays at the same address in
    // the list. The entry owns nothing: the holder belongs to the script, the statement to the
    // list.
    withList_.push_back({name, holder, statement.get()});
    Append(std::move(statement), list);
  }
  if (count > 0)
    BuildStatement(*element.Items(count - 1), script, list);
  withList_.resize(opened);
}

// --- Expressions -------------------------------------------------------------------------------------------

std::unique_ptr<TvnExpression> TvnProgramBuilder::BuildExpression(const TvnXMLItem &element, TvnScript &script) {
  TNesting nesting(*this);
  // Checked before any node is made, so an oversized expression fails without being built first.
  TExpressionBudget budget(*this, CountOperands(element));
  auto expression = std::make_unique<TvnExpression>(&script);
  const AnsiString pos = element.Prop("pos");
  expression->SetDeclPos(pos);
  AddOperands(*expression, element, script);
  expression->SetSourceText(SourceTextBetween(pos, element.Prop("pos1")));
  // Turns the collected operands and operators into the finished expression. A non-empty result is
  // the position of a type conflict, looked at only after a missing operand has been ruled out.
  const AnsiString incompatible = expression->Complete();
  if (!expression->MissingOperandPos().empty()) {
    // The walk leaves an operator without its operand behind where a loop of
    // operators ended in the middle of an iteration ("1 + 1 + in 2").
    errorPos_ = expression->MissingOperandPos();
    Fail(QStringLiteral("Expression expected"));
  }
  if (!incompatible.empty()) {
    // Assigned directly, as the expression returns a position and not an element that SetErrorPos
    // could read.
    errorPos_ = incompatible;
    Fail(ScriptMessage(SIncompatibleTypes));
  }
  return expression;
}

void TvnProgramBuilder::AddOperands(TvnExpression &expression, const TvnXMLItem &element, TvnScript &script) {
  TNesting nesting(*this);
  const int count = element.Count();
  for (int i = 0; i < count; ++i) {
    const TvnXMLItem &child = *element.Items(i);
    const AnsiString pos = child.Prop("pos");
    SetErrorPos(child);
    // Given before the child is added, so the expression knows the place of each part when it
    // later has to report one.
    expression.SetCurrentPos(pos);
    const AnsiString kind = Lower(child.Name());
    if (kind == "op") {
      // Folded to lower case, so word operators such as "AND" and "and" are the same.
      expression.InsertOperator(Lower(child.Prop("text")));
    } else if (kind == "number" || kind == "string") {
      expression.AddConstantNode(StrToValue(child.Prop("text")));
    } else if (kind == "dsgn") {
      expression.AddDesignatorNode(BuildDesignator(child, script, 0));
    } else if (kind == "set") {
      expression.AddSetNode(BuildSet(child, script));
    } else if (kind == "new") {
      expression.AddDesignatorNode(BuildDesignator(Child(child, 0), script, 1));
    } else if (kind == "expr") {
      // Brackets make no expression object of their own: their parts go into the same one, and the
      // budget has already counted them.
      AddOperands(expression, child, script);
    }
  }
}

std::unique_ptr<TvnSetExpression> TvnProgramBuilder::BuildSet(const TvnXMLItem &element, TvnScript &script) {
  TNesting nesting(*this);
  auto set = std::make_unique<TvnSetExpression>();
  for (int i = 0; i < element.Count(); ++i) {
    const TvnXMLItem &child = *element.Items(i);
    // The order of the calls carries the meaning: "1..5, 8" adds 1, the marker, 5 and then 8, and
    // the marker ties the elements on either side of it.
    if (Named(child, "expr"))
      set->AddElement(BuildExpression(child, script));
    else if (Named(child, "range"))
      set->AddRangeMarker();
  }
  return set;
}

AnsiString TvnProgramBuilder::SourceTextBetween(const AnsiString &pos, const AnsiString &pos1) {
  if (pos.empty() || pos1.empty())
    return {};
  // One parser for each unit, made on first use and kept for all its expressions. A unit without a
  // source text keeps an empty one, so the list is not searched again.
  std::unique_ptr<TvnParser> &lines = sourceLines_[unitName_];
  if (!lines) {
    lines = std::make_unique<TvnParser>();
    for (const auto &[unit, text] : sourceTexts_)
      if (SameName(unit, unitName_)) {
        lines->SetText(text);
        break;
      }
  }
  const QPoint from = StrToSourcePos(pos);
  const QPoint to = StrToSourcePos(pos1);
  const int start = lines->PositionOfPoint(from.x(), from.y());
  const int end = lines->PositionOfPoint(to.x(), to.y());
  // Positions count from 1 and end is the character after the text: 5 and 8 give substr(4, 3). An
  // end one past the last character is still valid, which is why end - 1 is compared with the
  // size.
  if (start < 1 || end < start || end - 1 > lines->Size())
    return {};
  return lines->Text().substr(std::size_t(start - 1), std::size_t(end - start));
}
