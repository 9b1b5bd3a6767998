// TvnScript, one script program: source lines in a dialect, the registry of
// named items (types, constants, variables, host classes and functions, the
// script's own procedures), the compiled main block and the run state. The
// same class is the main program a host fills and runs, the local program of
// every script procedure, and the temporary program of Evaluate.
//
// The registration interface for host code (binding modules and the report):
//
//   TvnClassVariable *c = script.AddClass(HostClass<TStringList>(), "TStrings");
//   c->AddConstructor("constructor Create", callMethod);
//   c->AddMethod("function Add(const S: string): Integer", callMethod);
//   c->AddProperty("Sorted", "Boolean", getProp, setProp);
//   c->AddDefaultProperty("Strings", "Integer", "string", callMethod);
//   script.AddMethod("function IntToStr(i: Integer): String", callFunction, "ctConv");
//   script.AddEnum("TDuplicates", "dupIgnore, dupAccept, dupError");
//   script.AddObject("Report", report);
//
// Call-backs are described in methods.h and properties.h. Objects cross the
// boundary as handles (Variant(TObject *), Variant::ToObject()), sets as bit
// masks and enumerations as ordinals.
//
// Binding modules derive from TvnRTTIModule, register in their constructor and
// enter their class in the module list at start-up (AddRTTIModule); AddRTTI
// makes one instance of each per main script.
#pragma once

#include "platform/rtl/classes.h"
#include "platform/rtl/string_lists.h"
#include "script/classes.h"
#include "script/declarations.h"
#include "script/executable_lines.h"
#include "script/statement.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TvnScript;

// Base of binding modules: one instance per main script, registering into it.
class TvnRTTIModule : public TObject {
public:
  explicit TvnRTTIModule(TvnScript &script) : script_(script) {}
  TvnScript &Script() const { return script_; }

private:
  TvnScript &script_;
};

// A module class: makes an instance that registers into script.
using TvnRTTIModuleClass = std::unique_ptr<TvnRTTIModule> (*)(TvnScript &script);
template <class M> std::unique_ptr<TvnRTTIModule> RTTIModuleClass(TvnScript &script) {
  return std::make_unique<M>(script);
}

// The process-wide module list, in the order scripts register their vocabulary.
const std::vector<TvnRTTIModuleClass> &GetRTTIModuleList();
// Appends a module class (once); binding units call it at start-up.
void AddRTTIModule(TvnRTTIModuleClass moduleClass);
// Removes a module class; binding units call it at shutdown.
void RemoveRTTIModule(TvnRTTIModuleClass moduleClass);

// Turns a script's text into program objects: translates ProgramText() in the
// script's dialect and builds the result into the script, leaving a failure in
// ErrorText, ErrorPlace and ErrorUnitName. The grammar-driven parser and
// program builder install theirs at start-up.
using TvnScriptCompiler = void (*)(TvnScript &script);
void SetScriptCompiler(TvnScriptCompiler compiler);

using TvnRunLineEvent = std::function<void(TvnScript *sender, const AnsiString &unitName, const AnsiString &sourcePos)>;
using TvnGetUnitEvent = std::function<void(TvnScript *sender, const AnsiString &unitName, AnsiString &unitText)>;

class TvnScript : public TComponent, public TvnTypeResolver {
public:
  explicit TvnScript(TComponent *owner);
  ~TvnScript() override;

  // The owner tag of registrations made by binding modules.
  static const void *RegistrationMark();

  // --- Registry -------------------------------------------------------------------
  // Inserts (name, item) before the items of the same name (the newest of a name
  // is found first); the script owns item. A variable-kind item gets
  // CurrentOwner() as its owner tag. Objects held only for ownership go under "".
  template <class T> T *Add(const AnsiString &name, std::unique_ptr<T> item) {
    T *raw = item.get();
    Insert(name, raw, std::unique_ptr<TObject>(std::move(item)));
    return raw;
  }
  // Enters an item the script does not own (a procedure's parameter).
  void AddReference(const AnsiString &name, TvnCustomVariable *item);
  // Takes the pair of item out of the list; returns the item when it was owned.
  std::unique_ptr<TObject> Remove(TObject *item);
  int Count() const {
    RegisterPendingModules();
    return int(items_.size());
  }
  const AnsiString &Names(int index) const { return SortedEntry(index).name; }
  TObject *Items(int index) const { return SortedEntry(index).object; }
  // The item at index when it is a variable-kind item, else nullptr.
  TvnCustomVariable *Variables(int index) const { return SortedEntry(index).variable; }
  // Changes whenever an item enters or leaves the list: what was learnt of the
  // list holds while it stays the same.
  std::uint64_t ItemsRevision() const { return itemsRevision_; }
  // The newest item of that name in this program when it is a variable-kind
  // item; nullptr otherwise.
  TvnCustomVariable *FindLocal(const AnsiString &name) const;
  // FindLocal here, then in each parent program.
  TvnCustomVariable *Find(const AnsiString &name) const;
  // Find, when the item is a registered class.
  TvnClassVariable *FindClass(const AnsiString &name) const;
  // Writes value into the item Find gives, or adds a Variant variable.
  void SetVariable(const AnsiString &name, const Variant &value);

  // --- Registration (see the file comment) ---------------------------------------
  // nullptr (and nothing registered) when the class name is taken.
  virtual TvnClassVariable *AddClass(const TvnHostClass &classRef, const AnsiString &ancestorName);
  // A read-only variable of that type; nothing (nullptr) when the name is taken.
  virtual TvnCustomVariable *AddConst(const AnsiString &name, const AnsiString &typeName, const Variant &value);
  // The type name as an fvtEnum item and one constant per name of the comma
  // list, valued 0, 1, 2 ... (AddEnum) or 1, 2, 4 ... (AddEnumSet).
  virtual void AddEnum(const AnsiString &typeName, const AnsiString &names);
  virtual void AddEnumSet(const AnsiString &typeName, const AnsiString &names);
  // A form, data module or frame: its class (ancestor TForm, TDataModule or
  // TFrame), its own components as members and itself as a variable. Other
  // components register nothing.
  virtual void AddComponent(TComponent *form);
  virtual void AddForm(TComponent *form);
  // A global function; a later registration of a name hides an earlier one.
  virtual TvnMethodHelper *AddMethod(const AnsiString &syntax, TvnMethodCallBack callBack,
                                     const AnsiString &category = {}, const AnsiString &description = {});
  virtual TvnMethodHelper *AddMethod(const AnsiString &syntax, TvnArrayMethodCallBack callBack,
                                     const AnsiString &category = {}, const AnsiString &description = {});
  // A variable typed by the object's class name, holding the object; an
  // existing visible item of that name stays as it is.
  virtual TvnCustomVariable *AddObject(const AnsiString &name, TObject *object);
  // A writable variable of that type with this script's OnGetVarValue hook;
  // nothing (nullptr) when the name is taken.
  virtual TvnCustomVariable *AddVariable(const AnsiString &name, const AnsiString &typeName, const Variant &value);
  // A type name whose values are of kind baseType; nothing when the name is taken.
  virtual TvnCustomVariable *AddType(const AnsiString &name, TvnVarType baseType);

  // --- Modules and clearing ---------------------------------------------------------
  // Once per script: one instance of every module class, registering with the
  // registration mark as owner tag. The modules register when the list is first
  // used, so that a program that never reaches them (an empty script) does not
  // pay for thousands of names: a lookup registers the first module (the
  // built-in library) and, unless that module has the name, the others; a
  // listing or a new entry registers them all. The list is what it would have
  // been had they registered here.
  void AddRTTI();
  // Frees the module instances and everything carrying the registration mark.
  void ClearRTTI();
  // Frees everything but the modules' instances and registrations; empties the
  // main block, the executable lines and the error fields.
  void Clear();
  // Frees, last first, every item whose owner tag is owner.
  void RemoveItems(const void *owner);
  // RemoveItems, then empties the main block and the executable lines.
  void ClearItems(const void *owner);

  // --- Compiling and running ---------------------------------------------------------
  // Compiles Lines in SyntaxType's dialect, adding to what the script holds.
  // False with ErrorText, ErrorPlace and ErrorUnitName on a compile error; an
  // unknown dialect raises "Language '%s' not found".
  bool Compile();
  // Lines as program text (program_text.h): system code page with the characters
  // it lacks marked, CR LF line ends.
  AnsiString ProgramText() const;
  // Runs the main block; errors propagate after the flags are reset.
  void Execute();
  // Stops this program and every procedure program below it at their next statement.
  void Terminate();
  // Runs the script procedure name of this program with the elements of params
  // (a variant array) as its arguments; Null when there is no such procedure.
  Variant CallFunction(const AnsiString &name, const Variant &params);
  // CallFunction, then copies every parameter back into params.
  Variant CallFunctionVar(const AnsiString &name, Variant &params);
  // The value of an expression, seen from the innermost running procedure;
  // the compile message (a string) when it does not compile.
  Variant Evaluate(const QString &expression);

  // --- Debugging ------------------------------------------------------------------------
  // Calls the OnRunLine of the nearest program up the parent chain that has one.
  void RunLine(const AnsiString &unitName, const AnsiString &sourcePos) {
    // Every statement reports its line; with no hook anywhere the chain walk is skipped.
    if (TvnRunFlags::hookedPrograms.load(std::memory_order_relaxed) == 0)
      return;
    for (TvnScript *program = this; program; program = program->parentScript_)
      if (program->onRunLine_) {
        program->onRunLine_(this, unitName, sourcePos);
        return;
      }
  }
  // Records the line of sourcePos as executable in unitName.
  void AddCodeLine(const AnsiString &unitName, const AnsiString &sourcePos);
  bool IsExecutableLine(int line, const AnsiString &unitName) const;

  // --- Properties -------------------------------------------------------------------------
  TStringList &Lines() { return lines_; }
  const TStringList &Lines() const { return lines_; }
  void SetLines(const TStrings &lines) { lines_.Assign(lines); }
  const AnsiString &SyntaxType() const { return syntaxType_; }
  void SetSyntaxType(const AnsiString &value) { syntaxType_ = value; }
  const TvnGetUnitEvent &OnGetILUnit() const { return onGetILUnit_; }
  void SetOnGetILUnit(TvnGetUnitEvent handler) { onGetILUnit_ = std::move(handler); }
  const TvnGetUnitEvent &OnGetUnit() const { return onGetUnit_; }
  void SetOnGetUnit(TvnGetUnitEvent handler) { onGetUnit_ = std::move(handler); }
  const TvnRunLineEvent &OnRunLine() const { return onRunLine_; }
  void SetOnRunLine(TvnRunLineEvent handler);
  const TvnGetVariableValueEvent &OnGetVarValue() const { return onGetVarValue_; }
  void SetOnGetVarValue(TvnGetVariableValueEvent handler) { onGetVarValue_ = std::move(handler); }

  // --- State ---------------------------------------------------------------------------------
  const void *CurrentOwner() const { return currentOwner_; }
  void SetCurrentOwner(const void *owner) { currentOwner_ = owner; }
  bool BreakRequested() const { return flags_.jumps & TvnRunFlags::kBreakJump; }
  void SetBreakRequested(bool value) { SetJump(TvnRunFlags::kBreakJump, value); }
  bool ContinueRequested() const { return flags_.jumps & TvnRunFlags::kContinueJump; }
  void SetContinueRequested(bool value) { SetJump(TvnRunFlags::kContinueJump, value); }
  bool ExitRequested() const { return flags_.jumps & TvnRunFlags::kExitJump; }
  void SetExitRequested(bool value) { SetJump(TvnRunFlags::kExitJump, value); }
  // A break, continue or exit is pending: blocks test this after every statement.
  bool JumpRequested() const { return flags_.jumps != 0; }
  bool StopRequested() const { return flags_.stopRequested; }
  void SetStopRequested(bool value) { flags_.stopRequested = value; }
  TvnRunFlags &RunFlags() { return flags_; }
  const QString &ErrorText() const { return errorText_; }
  void SetErrorText(const QString &value) { errorText_ = value; }
  const AnsiString &ErrorPlace() const { return errorPlace_; }
  void SetErrorPlace(const AnsiString &value) { errorPlace_ = value; }
  const AnsiString &ErrorUnitName() const { return errorUnitName_; }
  void SetErrorUnitName(const AnsiString &value) { errorUnitName_ = value; }
  // The names the last Compile met without finding them and did not refuse:
  // variables a dialect declares on first use, and names inside a with over a
  // variant, which only run time resolves. What they stand for depends on what
  // was registered when the program compiled.
  const std::vector<AnsiString> &UnresolvedNames() const { return unresolvedNames_; }
  void AddUnresolvedName(const AnsiString &name) { unresolvedNames_.push_back(name); }
  bool NationalIdentChars() const override { return nationalIdentChars_; }
  void SetNationalIdentChars(bool value) { nationalIdentChars_ = value; }
  bool InExecution() const { return inExecution_; }
  void SetInExecution(bool value) { inExecution_ = value; }
  bool IsMainScript() const { return isMainScript_; }
  void SetIsMainScript(bool value) { isMainScript_ = value; }
  TvnScript *ParentScript() const { return parentScript_; }
  void SetParentScript(TvnScript *parent) { parentScript_ = parent; }
  // The local program of the innermost procedure running inside this main program.
  TvnScript *RunningProgram() const { return runningProgram_; }
  void SetRunningProgram(TvnScript *program) { runningProgram_ = program; }
  bool ModulesAdded() const { return modulesAdded_; }
  TvnStatement &MainBlock() { return *mainBlock_; }
  // "unit=line,line," entries of the lines that hold statements.
  const TStringList &ExecutableLines() const { return executableLines_.List(); }
  TStringList &UnitSearchPaths() { return unitSearchPaths_; }
  // The first main program up the parent chain from this one; nullptr for none.
  TvnScript *MainProgram() {
    for (TvnScript *program = this; program; program = program->parentScript_)
      if (program->isMainScript_)
        return program;
    return nullptr;
  }

  // --- TvnTypeResolver --------------------------------------------------------------------
  TvnVarType KindOfTypeName(const AnsiString &typeName) const override;
  bool ClassInherits(const AnsiString &sourceClass, const AnsiString &targetClass) const override;
  Variant ValueOf(const AnsiString &name) const override;

private:
  struct Entry {
    AnsiString name;
    TObject *object;
    TvnCustomVariable *variable; // object when it is a variable-kind item, else nullptr
    std::unique_ptr<TObject> owned; // empty for references
  };

  static bool NameBefore(const std::unique_ptr<Entry> &entry, const AnsiString &name);
  const Entry &SortedEntry(int index) const {
    RegisterPendingModules();
    SortPending();
    return *items_[std::size_t(index)];
  }
  // Sorts the entries appended while registering in bulk into the list, as if
  // each had been inserted on its own.
  void SortPending() const;
  // Registers the first count of the modules still waiting (all by default).
  void RegisterPendingModules(std::size_t count = SIZE_MAX) const {
    if (!modulesWaiting_.empty() && !registeringModules_)
      RegisterModules(count);
  }
  void RegisterModules(std::size_t count) const;
  TvnCustomVariable *FindRegistered(const AnsiString &name) const;
  void Insert(const AnsiString &name, TObject *object, std::unique_ptr<TObject> owned);
  std::unique_ptr<TvnVariable> MakeVariable(const AnsiString &name, const AnsiString &typeName) const;
  void AddEnumValues(const AnsiString &typeName, const AnsiString &names, bool asSet);
  std::unique_ptr<TvnMethodHelper> NewFunction(const AnsiString &syntax, const AnsiString &category,
                                               const AnsiString &description) const;
  template <class Pred> void RemoveWhere(Pred pred);
  // True when this program or one of its parents has instantiated the modules.
  bool ChainHasModules() const;

  const void *currentOwner_ = nullptr;
  void SetJump(std::uint8_t jump, bool value) {
    flags_.jumps = value ? std::uint8_t(flags_.jumps | jump) : std::uint8_t(flags_.jumps & ~jump);
  }
  // The pending jumps and the stop request, which the statements test directly.
  TvnRunFlags flags_;
  QString errorText_;
  AnsiString errorPlace_;
  AnsiString errorUnitName_;
  std::vector<AnsiString> unresolvedNames_;
  bool nationalIdentChars_ = false;
  // Sorted by name. The entries stay where they were made, so that entering
  // one among thousands (the bindings) moves pointers, not names. While the
  // modules register (thousands of names), entries from pendingFrom_ on are
  // appended unsorted, each newest of a name found through pendingNames_ (by
  // its upper-case name), and sorted in once at the end or before the list is
  // read by index.
  mutable std::vector<std::unique_ptr<Entry>> items_;
  mutable std::size_t pendingFrom_ = 0;
  mutable std::vector<AnsiString> pendingKeys_;
  mutable std::unordered_map<AnsiString, Entry *> pendingNames_;
  bool appendPending_ = false;
  std::uint64_t itemsRevision_ = 0;
  bool inExecution_ = false;
  TStringList lines_;
  AnsiString syntaxType_ = "PascalScript";
  TvnGetUnitEvent onGetILUnit_;
  TvnGetUnitEvent onGetUnit_;
  TvnRunLineEvent onRunLine_;
  TvnGetVariableValueEvent onGetVarValue_;
  bool isMainScript_ = false;
  TvnScript *parentScript_ = nullptr;
  TvnScript *runningProgram_ = nullptr;
  bool modulesAdded_ = false;
  // The module classes AddRTTI took that have not registered yet, in order.
  mutable std::vector<TvnRTTIModuleClass> modulesWaiting_;
  // While modules register, lookups see what is registered so far.
  mutable bool registeringModules_ = false;
  std::unique_ptr<TvnStatement> mainBlock_;
  TvnExecutableLines executableLines_;
  TStringList unitSearchPaths_;
};
