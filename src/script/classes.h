// TvnClassVariable, a host class registered on a script: its members
// (properties, methods, constructors, indexed properties, events, owned
// components) and the type casts and member lookup that designators use.
//
// A class is entered by name at once, but its members are made when something
// first reads or adds one: a run uses a few of the hundreds of classes the
// bindings register, and making every member (parsing its declaration, reading
// the class's property metadata) took a tenth of a short script's start.
#pragma once

#include "script/methods.h"
#include "script/properties.h"

#include <functional>
#include <memory>
#include <vector>

class TComponent;
class TvnHostClass;
class TvnScript;

class TvnClassVariable : public TvnCustomVariable {
public:
  // Named after the class, kind fvtClass, with one optional Variant parameter
  // (the operand of a type cast); the published properties of the class's
  // metadata become its first members, and the default member is inherited
  // from ancestor (nullptr: none), both when the members are first needed.
  TvnClassVariable(const TvnHostClass &classRef, const AnsiString &ancestorName, TvnScript *program,
                   const TvnClassVariable *ancestor = nullptr);
  ~TvnClassVariable() override;

  // A type cast: the operand when it is given, checked to be an object of this
  // class (Null and nil pass; a stale handle raises EInvalidPointer, another
  // class EInvalidCast); a bare class reference reads as Null, so no object is
  // ever made without its constructor. The operand is reset to Null.
  Variant ReadValue() override;

  const AnsiString &AncestorName() const { return ancestorName_; }
  const TvnHostClass &HostClass() const { return *hostClass_; }
  // The member reached by indexing an object of the class directly.
  TvnCustomVariable *DefaultMember() const {
    EnsureMembers();
    return defaultMember_;
  }
  void SetDefaultMember(TvnCustomVariable *member) {
    EnsureMembers();
    defaultMember_ = member;
  }
  TvnScript *HostProgram() const { return program_; }
  void SetHostProgram(TvnScript *program) { program_ = program; }

  int MemberCount() const {
    EnsureMembers();
    return int(members_.size());
  }
  TvnCustomVariable *Members(int index) const {
    EnsureMembers();
    return members_[std::size_t(index)].get();
  }
  TvnCustomVariable *AddMember(std::unique_ptr<TvnCustomVariable> member);
  // The first member of that name (ASCII letters compared without case) in
  // registration order, else the same search in the ancestor classes found
  // through the host program; nullptr when the chain ends.
  TvnCustomVariable *FindMember(const AnsiString &name) const;
  // True when this class is the class named className or descends from it
  // through the registered ancestor names.
  bool InheritsFrom(const AnsiString &className) const;

  // --- Registration ---------------------------------------------------------------
  // Calls registrar (which adds members) when the members are first needed, in
  // the order of these calls; at once when they were made already. The members
  // come out as the same calls made at once would make them.
  void AddMembersLater(std::function<void(TvnClassVariable &)> registrar);
  // "constructor Create(AOwner: TComponent)": a function whose result type is
  // Constructor; its call-back makes the object (caller.CreateInstance).
  TvnMethodHelper *AddConstructor(const AnsiString &syntax, TvnMethodCallBack callBack);
  TvnMethodHelper *AddMethod(const AnsiString &syntax, TvnMethodCallBack callBack);
  TvnEventHelper *AddEvent(const AnsiString &name, TvnEventAdapterClass adapterClass);
  // Read-only when setter is empty.
  TvnPropertyHelper *AddProperty(const AnsiString &name, const AnsiString &typeName, TvnPropertyGetter getter,
                                 TvnPropertySetter setter = {});
  // A method "function Name(p0: T0; p1: T1): ResultType" marked as an indexer;
  // paramTypes is the comma list of the index types.
  TvnMethodHelper *AddIndexProperty(const AnsiString &name, const AnsiString &paramTypes,
                                    const AnsiString &resultType, TvnMethodCallBack callBack, bool readOnly = false);
  // AddIndexProperty, then the new member is the class's default member.
  TvnMethodHelper *AddDefaultProperty(const AnsiString &name, const AnsiString &paramTypes,
                                      const AnsiString &resultType, TvnMethodCallBack callBack, bool readOnly = false);
  // A member named after component (one of a form's own components).
  TvnComponentHelper *AddComponent(const TComponent &component);

private:
  const TvnTypeResolver &Resolver() const;
  // One member per published property of the class's metadata, events
  // excepted, sorted by name.
  void AddPublishedProperties();
  // Makes the members that wait: the published properties, the inherited
  // default member, then the registrars' members. Reading members is logically
  // const, so the const readers make them too.
  void EnsureMembers() const {
    if (membersPending_)
      const_cast<TvnClassVariable *>(this)->AddPendingMembers();
  }
  void AddPendingMembers();

  AnsiString ancestorName_;
  const TvnHostClass *hostClass_;
  TvnCustomVariable *defaultMember_ = nullptr;
  std::vector<std::unique_ptr<TvnCustomVariable>> members_;
  TvnScript *program_;
  bool membersPending_ = true;
  const TvnClassVariable *defaultSource_;
  std::vector<std::function<void(TvnClassVariable &)>> registrars_;
};
