// The report's database components, its ADO components and the dialog-page
// controls for scripts. Members that need the platform data set raise a script
// error when the component has none.
#include "objects/db/ado_components.h"
#include "objects/db_lookup_combo_box.h"
#include "objects/dialog_controls.h"
#include "script/bindings/binding_support.h"
#include "script/bindings/db_rtti.h"

namespace qlx::bindings {

// Defined in db_rtti.cpp but not declared in db_rtti.h, hence this declaration. A change to its
// parameters has to be made in both places, or the link fails.
Variant LocateFromScript(TDataSet *dataSet, const TvnMethodHelper &caller);

namespace {

// Resolves the data set anew on each call, so a script that reconnects the component between two
// calls works on the current one. Callers get a reference and need no null check of their own.
TDataSet &PlatformDataSet(const TqlxDBDataset &self) {
  TDataSet *dataSet = self.ResolveDataSet();
  // The component's name goes into the message, so a report with several data sets shows which one
  // is not connected.
  if (!dataSet)
    throw Exception(QStringLiteral("%1 has no platform data set").arg(self.Name()));
  return *dataSet;
}

} // namespace

namespace custom_db_rtti {

// The registrations run from ancestor to descendant: TqlxDBDataset, then TqlxCustomDataset, then
// the table and the query, each naming a class registered further up. Keep that order when adding
// a class in between.
TFunctions::TFunctions(TvnScript &script) : TvnRTTIModule(script) {
  using A = TqlxDBDataset;
  RegisterClass(script, HostClass<TqlxDBDataset>(), "TqlxCustomDBDataSet", [](TvnClassVariable &c) {
    // The data set is resolved first, so a component without one raises the error that carries its
    // name before the arguments are looked at by LocateFromScript.
    c.AddMethod("function Locate(const KeyFields: string; const KeyValues: Variant;Options: TLocateOptions): Boolean",
                Method<A>([](A &self, TvnMethodHelper &caller) { return LocateFromScript(&PlatformDataSet(self), caller); }));
    c.AddMethod("function IsEmpty: Boolean",
                Method<A>([](A &self, TvnMethodHelper &) { return Variant(PlatformDataSet(self).IsEmpty()); }));
    c.AddMethod("function RecordCount: Integer", Method<A>([](A &self, TvnMethodHelper &) {
                  // Called for its check alone, with the result dropped: without a platform data
                  // set the script gets an error instead of a number. The count itself comes from
                  // the report component, not from the platform data set as IsEmpty does.
                  PlatformDataSet(self);
                  return Variant(self.RecordCount());
                }));
  });
  RegisterClass(script, HostClass<TqlxCustomDatabase>(), "TqlxComponent");
  using S = TqlxCustomDataset;
  // Members from here on are declared at the TqlxCustomDataset level, not on TqlxDBDataset.
  // PlatformDataSet still accepts self because it takes the base class by reference.
  RegisterClass(script, HostClass<TqlxCustomDataset>(), "TqlxDBDataSet", [](TvnClassVariable &c) {
    c.AddMethod("procedure Last", Method<S>([](S &self, TvnMethodHelper &) {
                  PlatformDataSet(self).Last();
                  return None();
                }));
    c.AddMethod("function FieldByName(Name: String): TField", Method<S>([](S &self, TvnMethodHelper &caller) {
                  return ObjectValue(PlatformDataSet(self).FieldByName(StrArg(caller, 0)));
                }));
    // Reading raises too when there is no platform data set, so a script can't use Active as a
    // test for whether the component is connected.
    c.AddProperty("Active", "Boolean", Getter<S>([](S &self) { return Variant(PlatformDataSet(self).Active()); }),
                  Setter<S>([](S &self, const Variant &v) { PlatformDataSet(self).SetActive(v.ToBool()); }));
    // Hands out the address of the data set's own field list, not a copy, so the object is valid
    // no longer than the data set that holds it.
    c.AddProperty("Fields", "TFields", Getter<S>([](S &self) { return ObjectValue(&PlatformDataSet(self).Fields()); }));
  });
  RegisterClass(script, HostClass<TqlxCustomTable>(), "TqlxCustomDataset");
  // Registered ahead of TqlxParams and TqlxCustomQuery, whose Items and ParamByName name this
  // class as their result type.
  RegisterClass(script, HostClass<TqlxParamItem>(), "TCollectionItem", [](TvnClassVariable &c) {
    // The Variant passes unconverted in both directions, so the parameter receives the type the
    // script assigned, be it a number, a date or Null.
    c.AddProperty("Value", "Variant", Getter<TqlxParamItem>([](TqlxParamItem &self) { return self.Value(); }),
                  Setter<TqlxParamItem>([](TqlxParamItem &self, const Variant &v) { self.SetValue(v); }));
  });
  RegisterClass(script, HostClass<TqlxParams>(), "TCollection", [](TvnClassVariable &c) {
    c.AddMethod("function IndexOf(Name: String): Integer", Method<TqlxParams>([](TqlxParams &self, TvnMethodHelper &caller) {
                  return Variant(self.IndexOf(StrArg(caller, 0)));
                }));
    // As the default property, Items may be left out in a script: Params[0] reads the same item as
    // Params.Items[0]. The index goes to Items as it is, without a range check here.
    c.AddDefaultProperty("Items", "Integer", "TqlxParamItem",
                         Method<TqlxParams>([](TqlxParams &self, TvnMethodHelper &caller) {
                           return ObjectValue(self.Items(IntArg(caller, 0)));
                         }),
                         true);
  });
  RegisterClass(script, HostClass<TqlxCustomQuery>(), "TqlxCustomDataset", [](TvnClassVariable &c) {
    // Returns the parameter object itself, so a script can assign ParamByName('X').Value in one
    // expression and reach the setter registered above.
    c.AddMethod("function ParamByName(Name: string): TqlxParamItem",
                Method<TqlxCustomQuery>([](TqlxCustomQuery &self, TvnMethodHelper &caller) {
                  return ObjectValue(self.ParamByName(StrArg(caller, 0)));
                }));
  });
  using L = TqlxDBLookupComboBox;
  // KeyValue can be read and written, with the key kept as a Variant. Text has no setter: a script
  // changes the shown row through the key.
  RegisterClass(script, HostClass<TqlxDBLookupComboBox>(), "TqlxDialogControl", [](TvnClassVariable &c) {
    c.AddProperty("KeyValue", "Variant", Getter<L>([](L &self) { return self.KeyValue(); }),
                  Setter<L>([](L &self, const Variant &v) { self.SetKeyValue(v); }));
    c.AddProperty("Text", "String", Getter<L>([](L &self) { return Variant(self.Text()); }));
  });
}

} // namespace custom_db_rtti

namespace ado_report_rtti {

// The ancestors named here, TqlxCustomDatabase, TqlxCustomTable and TqlxCustomQuery, come from
// custom_db_rtti, and the result types TADOConnection, TADOTable and TADOQuery from ado_rtti. This
// module therefore has to run after both.
TFunctions::TFunctions(TvnScript &script) : TvnRTTIModule(script) {
  script.AddEnum("TADOLockType", "ltUnspecified, ltReadOnly, ltPessimistic, ltOptimistic, ltBatchOptimistic");
  RegisterClass(script, HostClass<TqlxADODatabase>(), "TqlxCustomDatabase", [](TvnClassVariable &c) {
    c.AddProperty("Database", "TADOConnection",
                  Getter<TqlxADODatabase>([](TqlxADODatabase &self) { return ObjectValue(self.Connection()); }));
  });
  // Table, like Database above and Query below, has a getter and no setter: a script may work on
  // the wrapped platform object but can't exchange it for another.
  RegisterClass(script, HostClass<TqlxADOTable>(), "TqlxCustomTable", [](TvnClassVariable &c) {
    c.AddProperty("Table", "TADOTable", Getter<TqlxADOTable>([](TqlxADOTable &self) { return ObjectValue(self.Table()); }));
  });
  RegisterClass(script, HostClass<TqlxADOQuery>(), "TqlxCustomQuery", [](TvnClassVariable &c) {
    // The report's parameters go to the query first, as when it opens.
    c.AddMethod("procedure ExecSQL", Method<TqlxADOQuery>([](TqlxADOQuery &self, TvnMethodHelper &) {
                  self.ExecSQL();
                  return None();
                }));
    c.AddProperty("Query", "TADOQuery", Getter<TqlxADOQuery>([](TqlxADOQuery &self) { return ObjectValue(self.Query()); }));
  });
}

} // namespace ado_report_rtti

namespace dialog_controls_rtti {

// Controls that add no members of their own are registered from the two tables; the list box and
// the check list box stand apart because they have some.
TFunctions::TFunctions(TvnScript &script) : TvnRTTIModule(script) {
  // The table holds pointers to the class descriptors, so a new control without members needs one
  // more entry here and no further code.
  const TvnHostClass *plain[] = {
      &HostClass<TqlxLabelControl>(),      &HostClass<TqlxEditControl>(),        &HostClass<TqlxMemoControl>(),
      &HostClass<TqlxButtonControl>(),     &HostClass<TqlxCheckBoxControl>(),    &HostClass<TqlxRadioButtonControl>()};
  for (const TvnHostClass *cls : plain)
    RegisterClass(script, *cls, "TqlxDialogControl");
  RegisterClass(script, HostClass<TqlxListBoxControl>(), "TqlxDialogControl", [](TvnClassVariable &c) {
    using B = TqlxListBoxControl;
    c.AddProperty("ItemIndex", "Integer", Getter<B>([](B &self) { return Variant(self.ItemIndex()); }),
                  Setter<B>([](B &self, const Variant &v) { self.SetItemIndex(v.ToInt()); }));
  });
  const TvnHostClass *more[] = {
      &HostClass<TqlxComboBoxControl>(),  &HostClass<TqlxDateEditControl>(),    &HostClass<TqlxImageControl>(),
      &HostClass<TqlxBevelControl>(),     &HostClass<TqlxPanelControl>(),       &HostClass<TqlxGroupBoxControl>(),
      &HostClass<TqlxBitBtnControl>(),    &HostClass<TqlxSpeedButtonControl>(), &HostClass<TqlxMaskEditControl>()};
  for (const TvnHostClass *cls : more)
    RegisterClass(script, *cls, "TqlxDialogControl");
  // Checked and State are two views of the same items, both indexed by item number: the first
  // speaks in Booleans, the second in the integer values of TCheckBoxState.
  RegisterClass(script, HostClass<TqlxCheckListBoxControl>(), "TqlxDialogControl", [](TvnClassVariable &c) {
    using B = TqlxCheckListBoxControl;
    // Called for reads and writes alike; the upper-case name CHECKED.SET marks a write. For
    // Checked[2] := True the handler finds 2 at parameter 0 and True at position ParamCount(),
    // after the index.
    c.AddIndexProperty("Checked", "Integer", "Boolean",
                       [](TObject *instance, const TvnHostClass *, const AnsiString &name, TvnMethodHelper &caller) {
                         B &self = Self<B>(instance);
                         if (name == "CHECKED.SET") {
                           self.SetChecked(IntArg(caller, 0), caller.ParamValue(caller.ParamCount()).ToBool());
                           return None();
                         }
                         return Variant(self.Checked(IntArg(caller, 0)));
                       });
    // Works like Checked, with STATE.SET as the name of a write. The state is passed on as an
    // integer, without a range check here.
    c.AddIndexProperty("State", "Integer", "TCheckBoxState",
                       [](TObject *instance, const TvnHostClass *, const AnsiString &name, TvnMethodHelper &caller) {
                         B &self = Self<B>(instance);
                         if (name == "STATE.SET") {
                           self.SetState(IntArg(caller, 0), caller.ParamValue(caller.ParamCount()).ToInt());
                           return None();
                         }
                         return Variant(self.State(IntArg(caller, 0)));
                       });
    c.AddProperty("ItemIndex", "Integer", Getter<B>([](B &self) { return Variant(self.ItemIndex()); }),
                  Setter<B>([](B &self, const Variant &v) { self.SetItemIndex(v.ToInt()); }));
  });
}

} // namespace dialog_controls_rtti

} // namespace qlx::bindings
