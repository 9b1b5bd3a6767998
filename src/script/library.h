// TvnSysFunctions, the built-in function library: the first binding module of
// every main script. It registers the basic type names, True, False, nil and
// Null, the shared string and array indexers, the variables a try/except
// statement fills, 65 functions and procedures in six categories and the
// variant type-code constants. The functions themselves live in the
// library_*.cpp files, one table per category, each entry calling the
// platform's own routine (Format, FormatFloat, DateToStr, ...).
#pragma once

#include "script/script.h"

#include <memory>
#include <span>
#include <vector>

class TvnSysFunctions;

// One library function: its declaration exactly as registered, and the code
// that serves it (arguments through caller.ParamValue, var arguments written
// back through caller.SetParamValue).
struct TvnLibraryFunction {
  const char *declaration;
  Variant (*call)(TvnSysFunctions &library, TvnMethodHelper &caller);
};

// A library function's argument at index as the type its declaration names.
inline int ParamInt(const TvnMethodHelper &caller, int index) { return caller.ParamValue(index).ToInt(); }
inline double ParamFloat(const TvnMethodHelper &caller, int index) { return caller.ParamValue(index).ToDouble(); }
inline QString ParamText(const TvnMethodHelper &caller, int index) { return caller.ParamValue(index).ToString(); }

// The functions of one category ("ctConv", ...) in registration order.
struct TvnLibraryCategory {
  const char *category;
  std::span<const TvnLibraryFunction> functions;
};

// The six categories in the order the library registers them.
std::span<const TvnLibraryCategory> LibraryCategories();

// The tables of the categories (library_*.cpp).
std::span<const TvnLibraryFunction> ConversionFunctions(); // ctConv
std::span<const TvnLibraryFunction> FormatFunctions();     // ctFormat
std::span<const TvnLibraryFunction> DateFunctions();       // ctDate
std::span<const TvnLibraryFunction> StringFunctions();     // ctString
std::span<const TvnLibraryFunction> MathFunctions();       // ctMath
std::span<const TvnLibraryFunction> OtherFunctions();      // ctOther

// Where ShowMessage sends its text: the program's message box, which the layer
// that owns the user interface installs. With none installed the message shows
// nowhere, as in a batch run, so that a script run needs no user interface.
using TvnMessageSink = void (*)(const QString &text);
void SetScriptMessageSink(TvnMessageSink sink);

class TvnSysFunctions : public TvnRTTIModule {
public:
  // Performs every registration into script.
  explicit TvnSysFunctions(TvnScript &script);
  ~TvnSysFunctions() override;

  // Keeps an object that a library function made for the script (an
  // automation object of CreateOleObject) alive as long as the script's
  // modules live; returns it.
  TObject *Keep(std::unique_ptr<TObject> object);

private:
  void AddTypes();
  void AddConstantsAndHelpers();
  void AddFunctions();
  void AddVariantTypeCodes();

  std::vector<std::unique_ptr<TObject>> kept_;
};
