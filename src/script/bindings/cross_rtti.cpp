// Registrations of the cross-tab classes. Every member works on a
// TqlxCustomCrossView only; an index outside the cell levels' 0..31 is a
// script error.
#include "script/bindings/cross_rtti.h"

#include "objects/cross/cross_view.h"
#include "script/bindings/binding_support.h"

namespace qlx::bindings::cross_rtti {

namespace {

using C = TqlxCustomCrossView;

// A script's array argument as its values; a scalar is a one-value array.
TqlxVariantArray ArrayArg(const TvnMethodHelper &caller, int index) {
  const Variant value = caller.ParamValue(index);
  TqlxVariantArray values;
  if (!VarIsArray(value)) {
    // A Null or empty scalar gives no values at all, while another scalar such as 5 gives the
    // one-element array {5}.
    if (!value.IsNull() && !value.IsEmpty())
      values.push_back(value);
    return values;
  }
  // The bounds come from the array itself, so a script array declared 1..3 lands at 0..2 of the
  // result, and one whose high bound is below its low bound gives no values. Null elements are
  // kept here, unlike a Null scalar.
  for (int i = VarArrayLowBound(value, 1); i <= VarArrayHighBound(value, 1); ++i)
    values.push_back(VarArrayGet(value, {i}));
  return values;
}

// Turns a Boolean member function that takes an index into a script method. The member pointer is
// captured by value because the stored method is called long after this function has returned.
template <class F> void AddIndexQuery(TvnClassVariable &c, const char *syntax, F query) {
  c.AddMethod(syntax, Method<C>([query](C &self, TvnMethodHelper &caller) {
                return Variant(bool((self.*query)(IntArg(caller, 0))));
              }));
}

} // namespace

TFunctions::TFunctions(TvnScript &script) : TvnRTTIModule(script) {
  script.AddEnum("TqlxCrossFunction", "cfNone, cfSum, cfMin, cfMax, cfAvg, cfCount");
  // This class has to be registered before the two at the end of the constructor, which name it as
  // their ancestor and add no members of their own.
  RegisterClass(script, HostClass<C>(), "TqlxView", [](TvnClassVariable &c) {
    c.AddMethod("procedure AddValue(Rows, Columns, Cells: array)", Method<C>([](C &self, TvnMethodHelper &caller) {
                  self.AddValue(ArrayArg(caller, 0), ArrayArg(caller, 1), ArrayArg(caller, 2));
                  return None();
                }));
    c.AddMethod("procedure BeginMatrix", Method<C>([](C &self, TvnMethodHelper &) {
                  self.BeginMatrix();
                  return None();
                }));
    c.AddMethod("function ColCount: Integer",
                Method<C>([](C &self, TvnMethodHelper &) { return Variant(self.ColCount()); }));
    c.AddMethod("function RowCount: Integer",
                Method<C>([](C &self, TvnMethodHelper &) { return Variant(self.RowCount()); }));
    AddIndexQuery(c, "function IsGrandTotalColumn(Index: Integer): Boolean", &C::IsGrandTotalColumn);
    AddIndexQuery(c, "function IsGrandTotalRow(Index: Integer): Boolean", &C::IsGrandTotalRow);
    AddIndexQuery(c, "function IsTotalColumn(Index: Integer): Boolean", &C::IsTotalColumn);
    AddIndexQuery(c, "function IsTotalRow(Index: Integer): Boolean", &C::IsTotalRow);
    c.AddProperty("ClearBeforePrint", "Boolean", Getter<C>([](C &self) { return Variant(self.ClearBeforePrint()); }),
                  Setter<C>([](C &self, const Variant &value) { self.SetClearBeforePrint(value.ToBool()); }));
    // One handler serves both directions and tells them apart by the upper-case name it is called
    // with: CELLFUNCTIONS.SET is a write, anything else a read.
    c.AddIndexProperty("CellFunctions", "Integer", "TqlxCrossFunction",
                       [](TObject *instance, const TvnHostClass *, const AnsiString &name, TvnMethodHelper &caller) {
                         C &self = Self<C>(instance);
                         if (name == "CELLFUNCTIONS.SET") {
                           // The cell level is parameter 0, and the assigned value sits at
                           // position ParamCount(), behind the declared index.
                           self.SetCellFunctions(IntArg(caller, 0),
                                                 TqlxCrossFunction(caller.ParamValue(caller.ParamCount()).ToInt()));
                           return None();
                         }
                         return Variant(int(self.CellFunctions(IntArg(caller, 0))));
                       });
  });
  RegisterClass(script, HostClass<TqlxCrossView>(), "TqlxCustomCrossView");
  RegisterClass(script, HostClass<TqlxDBCrossView>(), "TqlxCustomCrossView");
}

} // namespace qlx::bindings::cross_rtti
