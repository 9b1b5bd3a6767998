// The script program: its item registry, registration of host items, modules, compiling and running.
#include "script/script.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "script/grammar_registry.h"
#include "script/host_class.h"
#include "script/lexer.h"
#include "script/names.h"
#include "script/procedures.h"
#include "script/program_text.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <typeindex>

namespace {

// Holds a script's named items in a list sorted by name, and compiles and runs programs against
// it. Host registrations and modules enter through Insert, and Find searches this program and then
// its parents. Modules come late: AddRTTI only queues them, and a lookup or insertion registers
// them into an unsorted tail of items_ that SortPending merges in afterwards. Variables carry the
// owner tag that was current when they were inserted, and Clear, ClearRTTI and RemoveItems choose
// by it what goes. Compile hands the program to the installed compiler, and Execute runs
// mainBlock_.
std::vector<TvnRTTIModuleClass> &ModuleList() {
  static std::vector<TvnRTTIModuleClass> list;
  return list;
}

// A function-local static, like the module list: it is ready at its first use, so start-up code in
// another source file can set it whatever the order of initialisation.
TvnScriptCompiler &Compiler() {
  static TvnScriptCompiler compiler = nullptr;
  return compiler;
}

// The address that marks module registrations (never an object).
const char kRegistrationMark = 0;

QString Wide(const AnsiString &text) { return SystemToWide(text); }

// Gives "1 argument" but "0 arguments" and "3 arguments".
QString CountedNoun(int count, const char *noun) {
  return QString("%1 %2%3").arg(count).arg(noun).arg(count == 1 ? "" : "s");
}

// Gives procedure's parameters the values of the variant array params, from
// index 0; returns the array's upper bound (-1 when params is no array). The
// values that fit are assigned before a surplus is refused: a host calls an
// event handler with the event's arguments, and a handler that does not
// declare them all (an event's Sender left out) must be told by name.
int WriteCallArguments(TvnProcVariable &procedure, const Variant &params) {
  const int high = params.IsArray() ? VarArrayHighBound(params, 1) : -1;
  std::vector<int> index{0};
  for (int i = 0; i <= high; ++i) {
    index[0] = i;
    const Variant value = VarArrayGet(params, index);
    // With three arguments and two parameters, indexes 0 and 1 are assigned and index 2 raises
    // "called with 3 arguments but declares 2 parameters". Too few arguments raise nothing; the
    // parameters left over are simply not written.
    if (i >= procedure.ParamCount())
      throw EListError("Procedure " + Wide(procedure.ItemName()) + " is called with " + CountedNoun(high + 1, "argument") +
                       " but declares " + CountedNoun(procedure.ParamCount(), "parameter"));
    procedure.Params(i)->WriteValue(value);
  }
  return high;
}

// Splits a comma list, dropping the blanks around the names.
std::vector<AnsiString> SplitNames(const AnsiString &names) {
  std::vector<AnsiString> result;
  std::size_t start = 0;
  // The end test lets start equal the size: "a,b," runs with start at 0, 2 and 4, the last giving
  // an empty piece, and stops at 5. An empty list takes one round and yields nothing.
  while (start <= names.size()) {
    std::size_t comma = names.find(',', start);
    if (comma == AnsiString::npos)
      comma = names.size();
    AnsiString name = names.substr(start, comma - start);
    const std::size_t first = name.find_first_not_of(" \t");
    name = first == AnsiString::npos ? AnsiString() : name.substr(first, name.find_last_not_of(" \t") - first + 1);
    // Empty pieces vanish, so "a,,b" gives two names and AddEnumValues numbers them 0 and 1
    // without a gap.
    if (!name.empty())
      result.push_back(name);
    start = comma + 1;
  }
  return result;
}

// A class reference for an object whose C++ type is known only at run time
// (a form handed to AddComponent): instances of exactly that type.
const TvnHostClass &HostClassOfObject(const TObject &object) {
  static std::map<std::type_index, std::unique_ptr<TvnHostClass>> classes;
  // typeid of the reference gives the object's run-time type. The map is static and owns each
  // class through a pointer, so the returned reference stays good while later types are added.
  std::unique_ptr<TvnHostClass> &entry = classes[std::type_index(typeid(object))];
  if (!entry)
    entry = std::make_unique<TvnHostClass>(ObjectClassName(object), object.ClassInfo(), typeid(object));
  return *entry;
}

// "TForm", "TDataModule" or "TFrame" when the object's class descends from it; empty otherwise.
AnsiString FormAncestorOf(const TObject &object) {
  // The walk starts at the object's own class, so a plain TForm answers "TForm" too. An object
  // without class info gives the empty result.
  for (const char *ancestor : {"TForm", "TDataModule", "TFrame"})
    for (const TClassInfo *info = object.ClassInfo(); info; info = info->Parent())
      if (info->ClassName() == QLatin1String(ancestor))
        return ancestor;
  return {};
}

} // namespace

// --- Module list and compiler ------------------------------------------------------------

const std::vector<TvnRTTIModuleClass> &GetRTTIModuleList() { return ModuleList(); }

void AddRTTIModule(TvnRTTIModuleClass moduleClass) {
  std::vector<TvnRTTIModuleClass> &list = ModuleList();
  // Null and repeated classes are ignored. The order of the list matters: FindLocal registers the
  // first waiting module on its own and may answer from it alone.
  if (moduleClass && std::find(list.begin(), list.end(), moduleClass) == list.end())
    list.push_back(moduleClass);
}

void RemoveRTTIModule(TvnRTTIModuleClass moduleClass) {
  std::vector<TvnRTTIModuleClass> &list = ModuleList();
  // Scripts that have already called AddRTTI work from their own copy of the list and are not
  // affected.
  list.erase(std::remove(list.begin(), list.end(), moduleClass), list.end());
}

void SetScriptCompiler(TvnScriptCompiler compiler) { Compiler() = compiler; }

// --- Lifecycle ------------------------------------------------------------------------------

TvnScript::TvnScript(TComponent *owner)
    : TComponent(owner), mainBlock_(std::make_unique<TvnStatement>(this, AnsiString(), AnsiString())) {
  unitSearchPaths_.Add(QString());
}

TvnScript::~TvnScript() {
  // Goes through the setter so that this program also leaves the hookedPrograms count; destroying
  // the member alone would leave the count one too high.
  SetOnRunLine(nullptr);
  // The program's own items go before the module items, because a class added by the program may
  // have been given a module class as its ancestor.
  Clear();
  ClearRTTI();
  // What Clear keeps when the modules were never added (marked items) goes too.
  items_.clear();
  // pendingNames_ holds bare pointers to entries that items_ owned, so it must not outlive them.
  pendingKeys_.clear();
  pendingNames_.clear();
  ++itemsRevision_;
}

const void *TvnScript::RegistrationMark() { return &kRegistrationMark; }

// --- Registry -------------------------------------------------------------------------------

bool TvnScript::NameBefore(const std::unique_ptr<Entry> &entry, const AnsiString &name) {
  return CompareNames(entry->name, name) < 0;
}

void TvnScript::Insert(const AnsiString &name, TObject *object, std::unique_ptr<TObject> owned) {
  // Waiting modules come in first, so that an item of the same name inserted now lands in front of
  // theirs.
  RegisterPendingModules();
  // Stays null for an object that is no variable, such as a module; that entry gets no owner tag
  // and is later recognised by its type.
  auto *variable = dynamic_cast<TvnCustomVariable *>(object);
  if (variable)
    variable->SetOwnerTag(currentOwner_);
  auto entry = std::make_unique<Entry>(Entry{name, object, variable, std::move(owned)});
  // During module registration entries pile up unsorted at the end, and pendingKeys_ runs parallel
  // to that tail. A repeated name overwrites its slot in pendingNames_, so the newest one is
  // found.
  if (appendPending_) {
    pendingKeys_.push_back(UpperName(name));
    pendingNames_[pendingKeys_.back()] = entry.get();
    items_.push_back(std::move(entry));
  } else {
    SortPending();
    // lower_bound stops before the first equal name, so a newer item stands in front of an older
    // one and hides it.
    auto at = std::lower_bound(items_.begin(), items_.end(), name, NameBefore);
    items_.insert(at, std::move(entry));
  }
  // Rises with each insertion and removal, so a number noted earlier shows whether the list has
  // changed since.
  ++itemsRevision_;
}

void TvnScript::SortPending() const {
  // The number of entries in the unsorted tail; everything before sortedEnd is already in order.
  const std::size_t count = pendingKeys_.size();
  if (count == 0)
    return;
  const auto sortedEnd = items_.end() - std::ptrdiff_t(count);
  // Newest first among equal names, where one-at-a-time insertion puts them.
  std::vector<std::size_t> order(count);
  // Keys B, A, B start as order 2, 1, 0, and the stable sort makes that 1, 2, 0: A first, then the
  // later B ahead of the earlier one.
  for (std::size_t i = 0; i < count; ++i)
    order[i] = count - 1 - i;
  // Upper-case keys in byte order sort as CompareNames does.
  std::stable_sort(order.begin(), order.end(),
                   [this](std::size_t a, std::size_t b) { return pendingKeys_[a] < pendingKeys_[b]; });
  std::vector<std::unique_ptr<Entry>> merged;
  merged.reserve(items_.size());
  auto sorted = items_.begin();
  for (std::size_t i : order) {
    std::unique_ptr<Entry> &entry = *(sortedEnd + std::ptrdiff_t(i));
    // Strictly less: a sorted entry with an equal name stays behind the pending one, just as
    // Insert would place it.
    while (sorted != sortedEnd && CompareNames((*sorted)->name, entry->name) < 0)
      merged.push_back(std::move(*sorted++));
    merged.push_back(std::move(entry));
  }
  // Sorted entries that come after the last pending name have not been moved yet.
  std::move(sorted, sortedEnd, std::back_inserter(merged));
  items_ = std::move(merged);
  pendingKeys_.clear();
  pendingNames_.clear();
}

void TvnScript::AddReference(const AnsiString &name, TvnCustomVariable *item) { Insert(name, item, nullptr); }

std::unique_ptr<TObject> TvnScript::Remove(TObject *item) {
  RegisterPendingModules();
  // Erasing from an unsorted tail would put pendingKeys_ out of step with it, so the tail is
  // merged first.
  SortPending();
  for (auto it = items_.begin(); it != items_.end(); ++it)
    if ((*it)->object == item) {
      // Hands ownership back to the caller. The result is null for an item added by AddReference
      // as well, although that entry does leave the list.
      std::unique_ptr<TObject> owned = std::move((*it)->owned);
      items_.erase(it);
      ++itemsRevision_;
      return owned;
    }
  return nullptr;
}

TvnCustomVariable *TvnScript::FindLocal(const AnsiString &name) const {
  // registeringModules_ keeps a module that looks up names while it registers from starting the
  // registration again.
  if (!modulesWaiting_.empty() && !registeringModules_) {
    // What the built-in library registers no other module registers again
    // (the binding tests check it): its answer stands without the others.
    RegisterPendingModules(1);
    TvnCustomVariable *item = FindRegistered(name);
    // An item the program inserted before AddRTTI does not end the search here: a module that
    // registers the same name later is placed in front of it.
    if (item && item->OwnerTag() == RegistrationMark())
      return item;
    RegisterPendingModules();
  }
  return FindRegistered(name);
}

TvnCustomVariable *TvnScript::FindRegistered(const AnsiString &name) const {
  // What is pending is newer than anything sorted.
  if (!pendingNames_.empty()) {
    // Lookups made while modules register are answered from this map, since the tail cannot be
    // searched by halving.
    auto pending = pendingNames_.find(UpperName(name));
    if (pending != pendingNames_.end())
      return pending->second->variable;
  }
  // Only the sorted part may be given to lower_bound. Among equal names it finds the first, which
  // is the newest.
  const auto sortedEnd = items_.end() - std::ptrdiff_t(pendingKeys_.size());
  auto at = std::lower_bound(items_.begin(), sortedEnd, name, NameBefore);
  if (at == sortedEnd || CompareNames((*at)->name, name) != 0)
    return nullptr;
  return (*at)->variable;
}

TvnCustomVariable *TvnScript::Find(const AnsiString &name) const {
  // The nearest program wins, so a procedure's local name hides the same name in the program
  // around it.
  for (const TvnScript *program = this; program; program = program->parentScript_)
    if (TvnCustomVariable *item = program->FindLocal(name))
      return item;
  return nullptr;
}

TvnClassVariable *TvnScript::FindClass(const AnsiString &name) const {
  return dynamic_cast<TvnClassVariable *>(Find(name));
}

void TvnScript::SetVariable(const AnsiString &name, const Variant &value) {
  // The search includes the parents, so an existing variable of an outer program is written there;
  // only an unknown name creates a variable, and that in this program.
  if (TvnCustomVariable *item = Find(name))
    item->WriteValue(value);
  else
    AddVariable(name, "Variant", value);
}

template <class Pred> void TvnScript::RemoveWhere(Pred pred) {
  // Last first; each removed object is freed after it left the list.
  SortPending();
  // Counts down by index and checks it against the size again in each round, so the walk survives
  // an object whose destructor takes further entries out of the list.
  for (std::size_t i = items_.size(); i-- > 0;) {
    if (i >= items_.size() || !pred(*items_[i]))
      continue;
    std::unique_ptr<TObject> owned = std::move(items_[i]->owned);
    items_.erase(items_.begin() + std::ptrdiff_t(i));
    ++itemsRevision_;
    owned.reset();
  }
}

// --- TvnTypeResolver ---------------------------------------------------------------------------

TvnVarType TvnScript::KindOfTypeName(const AnsiString &typeName) const {
  // No type name means Variant, while a name that is not found counts as a class. A variable can
  // thus be declared for an object whose class was never registered.
  if (typeName.empty())
    return fvtVariant;
  const TvnCustomVariable *item = Find(typeName);
  return item ? item->ValueType() : fvtClass;
}

bool TvnScript::ClassInherits(const AnsiString &sourceClass, const AnsiString &targetClass) const {
  const TvnClassVariable *source = FindClass(sourceClass);
  // Both classes must be registered: an unknown target gives false without asking the source.
  return source && FindClass(targetClass) && source->InheritsFrom(targetClass);
}

Variant TvnScript::ValueOf(const AnsiString &name) const {
  TvnCustomVariable *item = Find(name);
  return item ? item->ReadValue() : Variant::Null();
}

// --- Registration --------------------------------------------------------------------------------

TvnClassVariable *TvnScript::AddClass(const TvnHostClass &classRef, const AnsiString &ancestorName) {
  const AnsiString &name = classRef.ClassName();
  // The search covers the parents as well, so a name already visible from an outer program is
  // refused. Callers learn of it by the null result.
  if (Find(name))
    return nullptr;
  // The ancestor is looked up at this moment; one that is registered later is passed as null, so
  // ancestors should be added before their descendants.
  return Add(name, std::make_unique<TvnClassVariable>(classRef, ancestorName, this, FindClass(ancestorName)));
}

std::unique_ptr<TvnVariable> TvnScript::MakeVariable(const AnsiString &name, const AnsiString &typeName) const {
  return std::make_unique<TvnVariable>(name, typeName, KindOfTypeName(typeName));
}

TvnCustomVariable *TvnScript::AddConst(const AnsiString &name, const AnsiString &typeName, const Variant &value) {
  if (Find(name))
    return nullptr;
  std::unique_ptr<TvnVariable> item = MakeVariable(name, typeName);
  // The value goes in before the item is closed to writing.
  item->WriteValue(value);
  item->SetReadOnly(true);
  return Add(name, std::move(item));
}

TvnCustomVariable *TvnScript::AddVariable(const AnsiString &name, const AnsiString &typeName, const Variant &value) {
  if (Find(name))
    return nullptr;
  std::unique_ptr<TvnVariable> item = MakeVariable(name, typeName);
  item->WriteValue(value);
  item->SetValueHook(onGetVarValue_);
  return Add(name, std::move(item));
}

TvnCustomVariable *TvnScript::AddType(const AnsiString &name, TvnVarType baseType) {
  if (Find(name))
    return nullptr;
  return Add(name, std::make_unique<TvnTypeVariable>(name, AnsiString(), baseType));
}

TvnCustomVariable *TvnScript::AddObject(const AnsiString &name, TObject *object) {
  // A nil object has no class to ask, so its variable is declared as TObject.
  return AddVariable(name, object ? ObjectClassName(*object) : AnsiString("TObject"), Variant(object));
}

void TvnScript::AddEnumValues(const AnsiString &typeName, const AnsiString &names, bool asSet) {
  // Unlike AddConst, nothing here asks Find first, so a name already in use is not refused.
  Add(typeName, std::make_unique<TvnVariable>(typeName, typeName, fvtEnum));
  int i = 0;
  for (const AnsiString &name : SplitNames(names)) {
    auto item = std::make_unique<TvnVariable>(name, typeName, fvtEnum);
    // Three names become 0, 1, 2 as an enumeration and the masks 1, 2, 4 as a set. Masking i keeps
    // the shift count within 0 to 31, since shifting a 32-bit value further is undefined.
    item->WriteValue(Variant(asSet ? int(std::uint32_t(1) << (i & 31)) : i));
    item->SetReadOnly(true);
    Add(name, std::move(item));
    ++i;
  }
}

void TvnScript::AddEnum(const AnsiString &typeName, const AnsiString &names) { AddEnumValues(typeName, names, false); }

void TvnScript::AddEnumSet(const AnsiString &typeName, const AnsiString &names) {
  AddEnumValues(typeName, names, true);
}

void TvnScript::AddComponent(TComponent *form) {
  if (!form)
    return;
  const AnsiString className = ObjectClassName(*form);
  TvnClassVariable *entry = FindClass(className);
  if (!entry) {
    // An unregistered class is added only for forms, data modules and frames; for another
    // component the method ends without registering even the object.
    const AnsiString ancestor = FormAncestorOf(*form);
    if (ancestor.empty())
      return;
    entry = AddClass(HostClassOfObject(*form), ancestor);
    // FindClass found no class of this name, so a refusal means that an item of another kind holds
    // it.
    if (!entry)
      return;
  }
  // Members name components; each is looked up on the instance reached at run
  // time, so a name needs one member however many instances register.
  for (int i = 0; i < form->ComponentCount(); ++i) {
    const TComponent &component = *form->Components(i);
    const AnsiString name = WideToSystem(component.Name());
    // A component without a name cannot be written in a script.
    if (name.empty())
      continue;
    // A second form of the same class meets the helpers made for the first and adds nothing. A
    // member of another kind with that name does not keep the component out.
    TvnCustomVariable *existing = entry->FindMember(name);
    if (!dynamic_cast<TvnComponentHelper *>(existing))
      entry->AddComponent(component);
  }
  // If the form's name is already taken, AddVariable refuses it and the earlier item stays.
  AddObject(WideToSystem(form->Name()), form);
}

void TvnScript::AddForm(TComponent *form) { AddComponent(form); }

std::unique_ptr<TvnMethodHelper> TvnScript::NewFunction(const AnsiString &syntax, const AnsiString &category,
                                                        const AnsiString &description) const {
  auto method = std::make_unique<TvnMethodHelper>(syntax, *this);
  method->SetCategory(category);
  method->SetDescription(description.empty() ? method->ItemName() : description);
  return method;
}

TvnMethodHelper *TvnScript::AddMethod(const AnsiString &syntax, TvnMethodCallBack callBack,
                                      const AnsiString &category, const AnsiString &description) {
  std::unique_ptr<TvnMethodHelper> method = NewFunction(syntax, category, description);
  method->SetCallBack(std::move(callBack));
  // Copied out before the move: inside the call to Add the order of evaluating arguments is not
  // fixed, and the pointer could already be empty when the name is read.
  const AnsiString name = method->ItemName();
  return Add(name, std::move(method));
}

TvnMethodHelper *TvnScript::AddMethod(const AnsiString &syntax, TvnArrayMethodCallBack callBack,
                                      const AnsiString &category, const AnsiString &description) {
  std::unique_ptr<TvnMethodHelper> method = NewFunction(syntax, category, description);
  method->SetArrayCallBack(std::move(callBack));
  const AnsiString name = method->ItemName();
  return Add(name, std::move(method));
}

// --- Modules and clearing ------------------------------------------------------------------------

void TvnScript::AddRTTI() {
  if (modulesAdded_)
    return;
  // Further calls do nothing until ClearRTTI resets the flag.
  modulesAdded_ = true;
  // Only a copy of the list is taken; the modules run at the first lookup or insertion that needs
  // them.
  modulesWaiting_ = ModuleList();
}

void TvnScript::RegisterModules(std::size_t count) const {
  // Reached from lookups, which are const; the list is mutable for them already.
  TvnScript &self = const_cast<TvnScript &>(*this);
  count = std::min(count, modulesWaiting_.size());
  // The batch leaves the waiting list before any of its modules runs, so nothing a module does
  // while registering can start the same module twice.
  const std::vector<TvnRTTIModuleClass> now(modulesWaiting_.begin(), modulesWaiting_.begin() + std::ptrdiff_t(count));
  modulesWaiting_.erase(modulesWaiting_.begin(), modulesWaiting_.begin() + std::ptrdiff_t(count));
  // A destructor does the clean-up, so it also happens when a module raises. The previous owner
  // returns because a lookup can set off registration while another owner's items are being added,
  // and the tail is merged last, once appending is off.
  struct Restore {
    TvnScript &script;
    const void *owner;
    ~Restore() {
      script.currentOwner_ = owner;
      script.registeringModules_ = false;
      script.appendPending_ = false;
      script.SortPending();
    }
  } restore{self, currentOwner_};
  self.currentOwner_ = RegistrationMark();
  self.registeringModules_ = true;
  // Thousands of names: appended, then sorted in once.
  self.appendPending_ = true;
  // The module object is stored beside the items it registers, so the script owns it and ClearRTTI
  // can remove both.
  for (TvnRTTIModuleClass moduleClass : now)
    self.Add(AnsiString(), moduleClass(self));
}

void TvnScript::ClearRTTI() {
  // Modules still waiting are dropped first; otherwise the next lookup would register them after
  // all.
  modulesWaiting_.clear();
  if (!modulesAdded_)
    return;
  // Variables are told by their tag and module objects by their type, as these carry no tag.
  RemoveWhere([](const Entry &entry) {
    TvnCustomVariable *variable = entry.variable;
    return variable ? variable->OwnerTag() == RegistrationMark() : dynamic_cast<TvnRTTIModule *>(entry.object) != nullptr;
  });
  modulesAdded_ = false;
}

void TvnScript::Clear() {
  // The exact opposite of the test in ClearRTTI: module registrations survive, so a program can be
  // compiled again without running the modules anew.
  RemoveWhere([](const Entry &entry) {
    TvnCustomVariable *variable = entry.variable;
    return variable ? variable->OwnerTag() != RegistrationMark() : dynamic_cast<TvnRTTIModule *>(entry.object) == nullptr;
  });
  mainBlock_->Clear();
  executableLines_.Clear();
  errorText_.clear();
  errorPlace_.clear();
  errorUnitName_.clear();
}

void TvnScript::RemoveItems(const void *owner) {
  RegisterPendingModules();
  // Entries that hold no variable have no tag and stay, whatever owner is given.
  RemoveWhere([owner](const Entry &entry) {
    return entry.variable && entry.variable->OwnerTag() == owner;
  });
}

void TvnScript::ClearItems(const void *owner) {
  RemoveItems(owner);
  // Statements and executable lines are not kept by owner, so they go as a whole.
  mainBlock_->Clear();
  executableLines_.Clear();
}

// --- Compiling and running -------------------------------------------------------------------------

AnsiString TvnScript::ProgramText() const { return NormalizeLineEnds(WideToProgramText(lines_.Text())); }

bool TvnScript::Compile() {
  // Must be empty before the compiler runs, since a text found here afterwards is the only sign of
  // failure.
  errorText_.clear();
  unresolvedNames_.clear();
  GetLanguageGrammar(syntaxType_); // an unknown dialect raises "Language '...' not found"
  if (!Compiler())
    errorText_ = "No script compiler is installed";
  else
    Compiler()(*this);
  // An error in a named unit keeps its place as reported, because ProgramText() is the main text
  // only. In the main text, one marked character earlier in the line turns byte column 8 into
  // column 4.
  if (!errorText_.isEmpty()) {
    // The compiler counts bytes of the program text; the user counts characters.
    if (errorUnitName_.empty())
      errorPlace_ = CharacterPlace(ProgramText(), errorPlace_);
    return false;
  }
  errorPlace_.clear();
  return true;
}

void TvnScript::Execute() {
  // A stop request left from before would otherwise reach the new run.
  SetExitRequested(false);
  flags_.stopRequested = false;
  inExecution_ = true;
  isMainScript_ = true;
  // Done by a destructor so that inExecution_ drops back also when a statement raises.
  struct Reset {
    TvnScript &script;
    ~Reset() {
      script.SetExitRequested(false);
      script.flags_.stopRequested = false;
      script.inExecution_ = false;
    }
  } reset{*this};
  mainBlock_->Execute();
}

void TvnScript::Terminate() {
  SetExitRequested(true);
  flags_.stopRequested = true;
  SortPending();
  // A procedure runs in a local program with flags of its own, so the request is passed down to
  // each one, and through the recursion to procedures nested inside them.
  for (const std::unique_ptr<Entry> &entry : items_)
    if (auto *procedure = dynamic_cast<TvnProcVariable *>(entry->object))
      procedure->LocalProgram()->Terminate();
}

Variant TvnScript::CallFunction(const AnsiString &name, const Variant &params) {
  // FindLocal, not Find: a procedure of a parent program is not called from here. An unknown name,
  // or an item that is no procedure, gives Null.
  auto *procedure = dynamic_cast<TvnProcVariable *>(FindLocal(name));
  if (!procedure)
    return Variant::Null();
  // Opened before the arguments are written and held until the result has been read, so the
  // parameters belong to this call throughout.
  TvnProcFrame frame(procedure);
  WriteCallArguments(*procedure, params);
  return procedure->ReadValue();
}

Variant TvnScript::CallFunctionVar(const AnsiString &name, Variant &params) {
  auto *procedure = dynamic_cast<TvnProcVariable *>(FindLocal(name));
  if (!procedure)
    return Variant::Null();
  TvnProcFrame frame(procedure);
  // Comes back as -1 when params is no array, and the loop that writes values back is then
  // skipped.
  const int high = WriteCallArguments(*procedure, params);
  Variant result = procedure->ReadValue();
  std::vector<int> index{0};
  // The parameters still hold this call's values until the frame comes back.
  for (int i = 0; i <= high && i < procedure->ParamCount(); ++i) {
    index[0] = i;
    // Each passed argument is written back, without asking how its parameter was declared.
    VarArrayPut(params, procedure->Params(i)->StoredValue(), index);
  }
  return result;
}

bool TvnScript::ChainHasModules() const {
  // A program whose modules are still waiting counts too, as the first lookup will register them.
  for (const TvnScript *program = this; program; program = program->parentScript_)
    if (program->modulesAdded_)
      return true;
  return false;
}

void TvnScript::SetOnRunLine(TvnRunLineEvent handler) {
  // The count changes by 1 when a first handler is set, by 0 when one replaces another and by -1
  // when it is removed. It has to be worked out before the move below overwrites the old handler.
  TvnRunFlags::hookedPrograms.fetch_add(int(bool(handler)) - int(bool(onRunLine_)), std::memory_order_relaxed);
  onRunLine_ = std::move(handler);
}

Variant TvnScript::Evaluate(const QString &expression) {
  // Inside a running procedure its local program becomes the parent, so the expression sees the
  // procedure's own names before the outer ones.
  TvnScript *context = runningProgram_ ? runningProgram_ : this;
  TvnScript temporary(nullptr);
  // The modules of the main program serve the expression too; a procedure's
  // local program has none of its own but reaches them through its parents.
  if (!context->ChainHasModules())
    temporary.AddRTTI();
  temporary.SetParentScript(context);
  temporary.SetOnGetVarValue(context->OnGetVarValue());

  // Evaluating must not fire the line event of the program being watched. The handler is put back
  // through the setter, which keeps the count of hooked programs right even after an exception.
  TvnRunLineEvent savedRunLine = onRunLine_;
  SetOnRunLine(nullptr);
  struct RestoreRunLine {
    TvnScript &script;
    TvnRunLineEvent &saved;
    ~RestoreRunLine() { script.SetOnRunLine(std::move(saved)); }
  } restore{*this, savedRunLine};

  temporary.SetSyntaxType(syntaxType_);
  const QString dialect = Wide(syntaxType_);
  // The expression is wrapped as the result of a function in the script's own dialect: in
  // PascalScript "a + 1" becomes "begin Result := a + 1 end;" with an empty main block after it.
  QString source;
  if (dialect.compare("PascalScript", Qt::CaseInsensitive) == 0)
    source = "function vnEvaluateFUNC: Variant; begin Result := " + expression + " end; begin end.";
  else if (dialect.compare("C++Script", Qt::CaseInsensitive) == 0)
    source = "Variant vnEvaluateFUNC() { return " + expression + "; } {}";
  else if (dialect.compare("BasicScript", Qt::CaseInsensitive) == 0)
    source = "function vnEvaluateFUNC\r\nreturn " + expression + "\r\nend function";
  else if (dialect.compare("JScript", Qt::CaseInsensitive) == 0)
    source = "function vnEvaluateFUNC() { return (" + expression + "); }";
  temporary.Lines().SetText(source);
  // A failed compile is not raised: the caller gets the error text as the value.
  if (!temporary.Compile())
    return Variant(temporary.ErrorText());
  // The temporary program is never executed; reading the function's value is what runs the
  // expression.
  TvnCustomVariable *function = temporary.FindLocal("vnEvaluateFUNC");
  return function ? function->ReadValue() : Variant::Null();
}

// --- Debugging ----------------------------------------------------------------------------------------

void TvnScript::AddCodeLine(const AnsiString &unitName, const AnsiString &sourcePos) {
  bool isNumber = false;
  // Takes what stands before the colon: "12:5" gives 12. Without a colon, find returns npos and
  // the whole text is converted.
  const int line = Wide(sourcePos.substr(0, sourcePos.find(':'))).toInt(&isNumber);
  // A position without a line number names no line a breakpoint could be set on.
  if (isNumber)
    executableLines_.Add(Wide(unitName), line);
}

bool TvnScript::IsExecutableLine(int line, const AnsiString &unitName) const {
  return executableLines_.Has(Wide(unitName), line);
}
