// Declaration tools of the script engine: the parser of the declaration strings
// with which host functions and methods register ("procedure Inc(var i: Integer;
// incr: Integer = 1)"), and the rules that say which kinds of value a target
// accepts.
//
// Both work against TvnTypeResolver, the few questions they ask of the script a
// declaration is made for; the script program implements it.
#pragma once

#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"
#include "script/var_type.h"

#include <vector>

class TvnTypeResolver {
public:
  virtual ~TvnTypeResolver() = default;
  // The kind of the item that the script finds under typeName; fvtClass when
  // there is none.
  virtual TvnVarType KindOfTypeName(const AnsiString &typeName) const = 0;
  // True when both names are registered classes and sourceClass is targetClass
  // or descends from it.
  virtual bool ClassInherits(const AnsiString &sourceClass, const AnsiString &targetClass) const = 0;
  // The current value of the item named name; Null when there is none.
  virtual Variant ValueOf(const AnsiString &name) const = 0;
  // Whether the characters 128 to 255 may stand in identifiers.
  virtual bool NationalIdentChars() const = 0;
};

struct TvnParamDeclaration {
  AnsiString name;
  AnsiString typeName;
  TvnVarType kind = fvtVariant;
  bool byReference = false;
  bool optional = false;
  Variant defaultValue = Variant::Null();
};

struct TvnMethodDeclaration {
  AnsiString name;
  // The result type; empty for procedures and constructors.
  AnsiString typeName;
  TvnVarType kind = fvtVariant;
  // Declared with "macro" in front of its first word.
  bool isMacro = false;
  std::vector<TvnParamDeclaration> params;
};

// Parses a declaration "[macro]function|procedure|constructor Name[(params)][: Type]".
// Parameter groups are separated by ";": "var" makes a group by-reference,
// "const" is skipped; after ":" a type name and an optional "= default" (a
// number, "-" number, a string literal or the name of a script item). Only the
// last name of a group gets the default and is optional when it is not Null; a
// group without ":" adds no parameters. A function without a result type, or a
// text that is no declaration, raises Exception naming the declaration.
TvnMethodDeclaration ParseMethodDeclaration(const AnsiString &declaration, const TvnTypeResolver &resolver);

// Whether a target of one kind and type name accepts a value of another, as
// expressions check their operands. Type names compare on their first 32
// characters, without regard to case.
bool KindAccepts(TvnVarType targetKind, const AnsiString &targetTypeName, TvnVarType sourceKind,
                 const AnsiString &sourceTypeName, const TvnTypeResolver &resolver);
// KindAccepts for assignments, arguments, for bounds and event parameters, which
// also refuse a Float value for an Integer target.
bool AssignmentAllowed(TvnVarType targetKind, const AnsiString &targetTypeName, TvnVarType sourceKind,
                       const AnsiString &sourceTypeName, const TvnTypeResolver &resolver);
