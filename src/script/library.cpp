// The built-in library module: what it registers into every main script, in order.
#include "script/library.h"

#include "script/helpers.h"

// The rows are built on the first call, because each table comes from a function in another source
// file; a namespace-level array could run into static initialization order. The array is static,
// so the returned span stays valid after the call. AddFunctions walks the rows from top to bottom,
// which makes their order here the registration order.
std::span<const TvnLibraryCategory> LibraryCategories() {
  static const TvnLibraryCategory categories[] = {
      {"ctConv", ConversionFunctions()}, {"ctFormat", FormatFunctions()}, {"ctDate", DateFunctions()},
      {"ctString", StringFunctions()},   {"ctMath", MathFunctions()},     {"ctOther", OtherFunctions()},
  };
  return categories;
}

// The type names go in first because the constants, variables and function declarations of the
// later steps refer to them, such as Boolean, Integer and Variant.
TvnSysFunctions::TvnSysFunctions(TvnScript &script) : TvnRTTIModule(script) {
  AddTypes();
  AddConstantsAndHelpers();
  AddFunctions();
  AddVariantTypeCodes();
}

TvnSysFunctions::~TvnSysFunctions() = default;

// Growing the vector moves only the owning pointers, not the objects, so pointers returned earlier
// stay valid. Nothing is removed before the module is destroyed: a script that creates 100 objects
// in a loop holds all 100 until then.
TObject *TvnSysFunctions::Keep(std::unique_ptr<TObject> object) {
  kept_.push_back(std::move(object));
  return kept_.back().get();
}

void TvnSysFunctions::AddTypes() {
  struct TypeName {
    const char *name;
    TvnVarType kind;
  };
  // Several names share one kind, so the kind carries no width: Byte and Integer are both fvtInt,
  // and nothing here limits a Byte to 255.
  static constexpr TypeName kTypes[] = {
      {"Byte", fvtInt},        {"Word", fvtInt},         {"Integer", fvtInt},      {"Longint", fvtInt},
      {"Cardinal", fvtInt},    {"TColor", fvtInt},       {"Boolean", fvtBool},     {"Real", fvtFloat},
      {"Single", fvtFloat},    {"Double", fvtFloat},     {"Extended", fvtFloat},   {"Currency", fvtFloat},
      {"TDate", fvtFloat},     {"TTime", fvtFloat},      {"TDateTime", fvtFloat},  {"Char", fvtChar},
      {"String", fvtString},   {"Variant", fvtVariant},  {"Pointer", fvtVariant},  {"Array", fvtArray},
      {"Constructor", fvtConstructor},
  };
  for (const TypeName &type : kTypes)
    Script().AddType(type.name, type.kind);
}

void TvnSysFunctions::AddConstantsAndHelpers() {
  TvnScript &script = Script();
  script.AddConst("True", "Boolean", Variant(true));
  script.AddConst("False", "Boolean", Variant(false));
  // nil and Null are different values: nil is a variant made from the number 0, Null is the null
  // variant.
  script.AddConst("nil", "Variant", Variant(0));
  script.AddConst("Null", "Variant", Variant::Null());
  script.Add("__StringHelper", std::make_unique<TvnStringHelper>());
  script.Add("__ArrayHelper", std::make_unique<TvnArrayHelper>("__ArrayHelper", AnsiString(), fvtVariant, -1));
  script.AddVariable("ExceptionClassName", "String", Variant(QString()));
  script.AddVariable("ExceptionMessage", "String", Variant(QString()));
}

void TvnSysFunctions::AddFunctions() {
  for (const TvnLibraryCategory &category : LibraryCategories())
    for (const TvnLibraryFunction &function : category.functions) {
      // The lambda takes its own copy of the function pointer and captures this, so the module
      // must exist whenever a registered function is called. The object, class and name arguments
      // are ignored, because a library function acts on no object.
      auto call = function.call;
      Script().AddMethod(
          function.declaration,
          [this, call](TObject *, const TvnHostClass *, const AnsiString &, TvnMethodHelper &caller) {
            return call(*this, caller);
          },
          category.category);
    }
}

void TvnSysFunctions::AddVariantTypeCodes() {
  struct Code {
    const char *name;
    int value;
  };
  static constexpr Code kCodes[] = {
      {"varEmpty", varEmpty},       {"varNull", varNull},         {"varSmallint", varSmallint},
      {"varInteger", varInteger},   {"varSingle", varSingle},     {"varDouble", varDouble},
      {"varCurrency", varCurrency}, {"varDate", varDate},         {"varOleStr", varOleStr},
      {"varDispatch", varDispatch}, {"varError", varError},       {"varBoolean", varBoolean},
      {"varVariant", varVariant},   {"varUnknown", varUnknown},   {"varShortInt", varShortInt},
      {"varByte", varByte},         {"varWord", varWord},         {"varLongWord", varLongWord},
      {"varInt64", varInt64},       {"varStrArg", varStrArg},     {"varString", varString},
      {"varAny", varAny},           {"varTypeMask", varTypeMask}, {"varArray", varArray},
      {"varByRef", varByRef},
  };
  for (const Code &code : kCodes)
    Script().AddConst(code.name, "Integer", Variant(code.value));
}
