// The platform's data sets, fields and parameters for scripts.
#include "script/bindings/db_rtti.h"

#include "platform/db/ado/ado_data_set.h"
#include "platform/db/data_source.h"
#include "platform/rtl/string_lists.h"
#include "script/bindings/binding_support.h"

namespace {

// A bookmark a script holds: the data set it belongs to and the platform's bookmark.
class TScriptBookmark : public TObject {
public:
  // Takes the platform bookmark by value and moves it in, so the object holds its own bookmark
  // from then on.
  TScriptBookmark(TDataSet &dataSet, TBookmark bookmark) : dataSet(&dataSet), bookmark(std::move(bookmark)) {}
  // Not owned, and used for comparison alone: BookmarkArg checks it against the data set at hand
  // without following it.
  TDataSet *dataSet;
  TBookmark bookmark;
};

// The bookmark of a handle; an invented, freed or foreign one raises.
TScriptBookmark &BookmarkArg(const TvnMethodHelper &caller, int index, TDataSet &dataSet) {
  // The cast gives null for an object of another class as well as for a null pointer, so both
  // cases end in the same error below.
  auto *bookmark = dynamic_cast<TScriptBookmark *>(caller.ParamValue(index).ToObject());
  // Data sets are compared by address. A bookmark taken from one data set is refused by a second
  // one even if both show the same table, since its position means nothing there.
  if (!bookmark || bookmark->dataSet != &dataSet)
    throw EInvalidPointer(QStringLiteral("Invalid bookmark"));
  return *bookmark;
}

// Only the two defined option bits count.
TLocateOptions LocateOptionsArg(const TvnMethodHelper &caller, int index) {
  // The bits follow the order of names registered for TLocateOptions: loCaseInsensitive is 1 and
  // loPartialKey is 2. A mask of 3 gives both options, and 6 gives loPartialKey alone because bit
  // 4 is not looked at.
  const unsigned mask = qlx::bindings::SetArg(caller, index);
  TLocateOptions options;
  if (mask & 1)
    options.Include(loCaseInsensitive);
  if (mask & 2)
    options.Include(loPartialKey);
  return options;
}

// The attacher of an event kept as a std::function member of Host.
template <class Adapter, class Host> TvnEventAdapterClass MemberEvent(typename Adapter::TEvent Host::*member) {
  // The returned function attaches or detaches a script handler for one event of one object.
  // Capturing the member pointer lets the same code serve every event whose type matches the
  // adapter's TEvent.
  return [member](TObject *instance, const AnsiString &eventName, TvnProcVariable *handler) -> std::unique_ptr<TObject> {
    // The instance arrives as a plain TObject, so its class is checked before the member is
    // touched. RaiseNoSuchEvent must not return, because the lines after it dereference host.
    auto *host = dynamic_cast<Host *>(instance);
    if (!host)
      RaiseNoSuchEvent(instance, eventName);
    // No handler means detach: the member is emptied, so the object stops calling the script, and
    // there is no adapter for the caller to keep.
    if (!handler) {
      host->*member = nullptr;
      return nullptr;
    }
    auto adapter = std::make_unique<Adapter>(instance, handler);
    // The stored function is bound to the adapter's raw address, while ownership of the adapter
    // goes to the caller. The adapter must live as long as the member holds this function;
    // destroying it earlier would leave the event calling a dead object. An assignment also
    // replaces the handler set before.
    host->*member = adapter->HandlerAddress();
    return adapter;
  };
}

} // namespace

void TvnDatasetNotifyEvent::DoEvent(TDataSet *dataSet) {
  std::vector<Variant> args{Variant(static_cast<TObject *>(dataSet))};
  CallHandler(args);
}

// Accept is a var parameter: it enters as args[1] and is read back from there after the call,
// since the script changes the Variant and not the C++ variable. The positions in args have to
// match the handler's parameter order.
void TvnFilterRecordEvent::DoEvent(TDataSet *dataSet, bool &accept) {
  std::vector<Variant> args{Variant(static_cast<TObject *>(dataSet)), Variant(accept)};
  CallHandler(args);
  accept = args[1].ToBool();
}

// Of the three arguments, Text at position 1 is the one copied back. A script's change to
// DisplayText stays in args and has no effect on the field.
void TvnFieldGetTextEvent::DoEvent(TField *field, QString &text, bool displayText) {
  std::vector<Variant> args{Variant(static_cast<TObject *>(field)), Variant(text), Variant(displayText)};
  CallHandler(args);
  text = VarToStr(args[1]);
}

namespace qlx::bindings {

// Locate with only the defined option bits, for the platform's and the report's data sets.
Variant LocateFromScript(TDataSet *dataSet, const TvnMethodHelper &caller) {
  // Guards the pointer parameter. The binding of TDataSet passes its own instance, and the
  // report's component has raised its own, more precise error before it gets here.
  if (!dataSet)
    throw Exception(QStringLiteral("The data set has no platform data set"));
  // The key values go through unconverted, so a script can pass a single value for one key field
  // or an array for several. Options are cut down to the defined bits on the way.
  return Variant(dataSet->Locate(StrArg(caller, 0), caller.ParamValue(1), LocateOptionsArg(caller, 2)));
}

namespace db_rtti {

TFunctions::TFunctions(TvnScript &script) : TvnRTTIModule(script) {
  // The order must match the platform's TFieldType, because the DataType property below hands
  // scripts the bare ordinal: ftString is the second name and so stands for 1.
  script.AddEnum("TFieldType",
                 "ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate, "
                 "ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, "
                 "ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, "
                 "ftArray, ftReference, ftDataSet, ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, "
                 "ftTimeStamp, ftFMTBcd");
  script.AddEnum("TBlobStreamMode", "bmRead, bmWrite, bmReadWrite");
  // For a set the position of a name is its bit, which LocateOptionsArg relies on. Reordering
  // these two names would swap the options without an error.
  script.AddEnumSet("TLocateOptions", "loCaseInsensitive, loPartialKey");
  script.AddEnumSet("TFilterOptions", "foCaseInsensitive, foNoPartialCompare");
  script.AddEnum("TParamType", "ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult");

  RegisterClass(script, HostClass<TField>(), "TObject", [](TvnClassVariable &c) {
    using F = TField;
    c.AddProperty("AsBoolean", "Boolean", Getter<F>([](F &f) { return Variant(f.AsBoolean()); }),
                  Setter<F>([](F &f, const Variant &v) { f.SetAsBoolean(v.ToBool()); }));
    // Built with FromDate so that the script receives a date Variant; a plain double would lose
    // the type and show as a number.
    c.AddProperty("AsDateTime", "TDateTime", Getter<F>([](F &f) { return Variant::FromDate(f.AsDateTime()); }),
                  Setter<F>([](F &f, const Variant &v) { f.SetAsDateTime(v.ToDate()); }));
    c.AddProperty("AsFloat", "Double", Getter<F>([](F &f) { return Variant(f.AsFloat()); }),
                  Setter<F>([](F &f, const Variant &v) { f.SetAsFloat(v.ToDouble()); }));
    c.AddProperty("AsInteger", "Integer", Getter<F>([](F &f) { return Variant(f.AsInteger()); }),
                  Setter<F>([](F &f, const Variant &v) { f.SetAsInteger(v.ToInt()); }));
    c.AddProperty("AsString", "String", Getter<F>([](F &f) { return Variant(f.AsString()); }),
                  Setter<F>([](F &f, const Variant &v) { f.SetAsString(VarToStr(v)); }));
    // Value and AsVariant are two names for the same accessors. Unlike the other As properties
    // they convert nothing, so a script can read or store Null through them.
    for (const char *name : {"AsVariant", "Value"})
      c.AddProperty(name, "Variant", Getter<F>([](F &f) { return f.AsVariant(); }),
                    Setter<F>([](F &f, const Variant &v) { f.SetAsVariant(v); }));
    c.AddProperty("DataType", "TFieldType", Getter<F>([](F &f) { return Variant(int(f.DataType())); }));
    // Gives the field's display label, which may differ from FieldName. Code that looks a field up
    // again has to use FieldName.
    c.AddProperty("DisplayName", "String", Getter<F>([](F &f) { return Variant(f.DisplayLabel()); }));
    c.AddProperty("DisplayText", "String", Getter<F>([](F &f) { return Variant(f.DisplayText()); }));
    c.AddProperty("FieldName", "String", Getter<F>([](F &f) { return Variant(f.FieldName()); }));
    c.AddProperty("IsNull", "Boolean", Getter<F>([](F &f) { return Variant(f.IsNull()); }));
    c.AddProperty("Size", "Integer", Getter<F>([](F &f) { return Variant(f.Size()); }));
    c.AddEvent("OnGetText", MemberEvent<TvnFieldGetTextEvent>(&F::OnGetText));
  });
  RegisterClass(script, HostClass<TFields>(), "TObject", [](TvnClassVariable &c) {
    c.AddDefaultProperty("Fields", "Integer", "TField",
                         Method<TFields>([](TFields &self, TvnMethodHelper &caller) {
                           const int index = IntArg(caller, 0);
                           // The range is checked before the list is indexed. With three fields, 0
                           // to 2 pass, while -1 and 3 raise an error the script can see; an empty
                           // list refuses every index.
                           if (index < 0 || index >= self.Count())
                             throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
                           return ObjectValue(self[index]);
                         }),
                         true);
  });
  RegisterClass(script, HostClass<TDataSource>(), "TComponent");

  // A bookmark is declared as a Variant because the script holds it as an object handle, made by
  // GetBookmark and checked again by BookmarkArg on each use.
  script.AddType("TBookmark", fvtVariant);
  using D = TDataSet;
  RegisterClass(script, HostClass<TDataSet>(), "TComponent", [](TvnClassVariable &c) {
    // Makes a script method from an operation without parameters or result. The member pointer is
    // copied into the inner lambda, since that lambda is kept after this one is gone.
    const auto action = [](void (D::*operation)()) {
      return Method<D>([operation](D &self, TvnMethodHelper &) {
        (self.*operation)();
        return None();
      });
    };
    // Procedures without arguments need just a line here. Insert is bound to D::Append, so both
    // names do the same thing for a script.
    const std::pair<const char *, void (D::*)()> actions[] = {
        {"procedure Open", &D::Open},     {"procedure Close", &D::Close},     {"procedure First", &D::First},
        {"procedure Last", &D::Last},     {"procedure Next", &D::Next},       {"procedure Prior", &D::Prior},
        {"procedure Cancel", &D::Cancel}, {"procedure Delete", &D::Delete},   {"procedure Post", &D::Post},
        {"procedure Append", &D::Append}, {"procedure Insert", &D::Append},   {"procedure Edit", &D::Edit},
        {"procedure EnableControls", &D::EnableControls}, {"procedure DisableControls", &D::DisableControls}};
    for (const auto &[syntax, operation] : actions)
      c.AddMethod(syntax, action(operation));
    c.AddMethod("function FieldByName(const FieldName: string): TField",
                Method<D>([](D &self, TvnMethodHelper &caller) { return ObjectValue(self.FieldByName(StrArg(caller, 0))); }));
    c.AddMethod("procedure GetFieldNames(List: TStrings)", Method<D>([](D &self, TvnMethodHelper &caller) {
                  TStrings &list = RequiredArg<TStrings>(caller, 0);
                  // Emptied first, so the names replace what the script's list held. They are then
                  // added in field order, which makes position i of the list match Fields[i].
                  list.Clear();
                  for (int i = 0; i < self.Fields().Count(); ++i)
                    list.Add(self.Fields()[i]->FieldName());
                  return None();
                }));
    c.AddMethod("function GetBookmark: TBookmark", Method<D>([](D &self, TvnMethodHelper &caller) {
                  // The wrapper is newly allocated and handed to the script, which owns it from
                  // here on; FreeBookmark releases it early.
                  return ObjectValue(AdoptByScript(new TScriptBookmark(self, self.GetBookmark()), caller));
                }));
    c.AddMethod("procedure GotoBookmark(Bookmark: TBookmark)", Method<D>([](D &self, TvnMethodHelper &caller) {
                  // Going to a bookmark doesn't use it up, so a script may return to the same one
                  // repeatedly until it is freed.
                  self.GotoBookmark(BookmarkArg(caller, 0, self).bookmark);
                  return None();
                }));
    c.AddMethod("procedure FreeBookmark(Bookmark: TBookmark)", Method<D>([](D &self, TvnMethodHelper &caller) {
                  // The check comes before the release, so a handle of another class or another
                  // data set raises and nothing is freed.
                  FreeFromScript(&BookmarkArg(caller, 0, self));
                  return None();
                }));
    c.AddMethod("function Locate(const KeyFields: string; const KeyValues: Variant;Options: TLocateOptions): Boolean",
                Method<D>([](D &self, TvnMethodHelper &caller) { return LocateFromScript(&self, caller); }));
    c.AddMethod("function IsEmpty: Boolean", Method<D>([](D &self, TvnMethodHelper &) { return Variant(self.IsEmpty()); }));
    c.AddMethod("function RecordCount: Integer",
                Method<D>([](D &self, TvnMethodHelper &) { return Variant(self.RecordCount()); }));
    c.AddProperty("Bof", "Boolean", Getter<D>([](D &self) { return Variant(self.Bof()); }));
    c.AddProperty("Eof", "Boolean", Getter<D>([](D &self) { return Variant(self.Eof()); }));
    // Taken from the same list that Fields indexes, so a loop from 0 to FieldCount - 1 stays
    // within the range checked there.
    c.AddProperty("FieldCount", "Integer", Getter<D>([](D &self) { return Variant(self.Fields().Count()); }));
    c.AddProperty("Fields", "TFields", Getter<D>([](D &self) { return ObjectValue(&self.Fields()); }));
    c.AddProperty("Filter", "string", Getter<D>([](D &self) { return Variant(self.Filter()); }),
                  Setter<D>([](D &self, const Variant &v) { self.SetFilter(VarToStr(v)); }));
    c.AddProperty("Filtered", "Boolean", Getter<D>([](D &self) { return Variant(self.Filtered()); }),
                  Setter<D>([](D &self, const Variant &v) { self.SetFiltered(v.ToBool()); }));
    c.AddProperty("Active", "Boolean", Getter<D>([](D &self) { return Variant(self.Active()); }),
                  Setter<D>([](D &self, const Variant &v) { self.SetActive(v.ToBool()); }));
    // These events share one signature and so one adapter class. OnFilterRecord is attached
    // separately because its var Accept needs an adapter that copies the answer back.
    const std::pair<const char *, TDataSetNotifyEvent D::*> events[] = {
        {"BeforeOpen", &D::BeforeOpen},   {"AfterOpen", &D::AfterOpen}, {"BeforeClose", &D::BeforeClose},
        {"AfterClose", &D::AfterClose},   {"BeforePost", &D::BeforePost}, {"AfterPost", &D::AfterPost}};
    for (const auto &[name, member] : events)
      c.AddEvent(name, MemberEvent<TvnDatasetNotifyEvent>(member));
    c.AddEvent("OnFilterRecord", MemberEvent<TvnFilterRecordEvent>(&D::OnFilterRecord));
  });
}

} // namespace db_rtti

namespace ado_rtti {

// TCustomADODataSet names TDataSet as its ancestor, so db_rtti has to run before this module.
// Within it, the common ADO class comes before the table and the query that descend from it.
TFunctions::TFunctions(TvnScript &script) : TvnRTTIModule(script) {
  script.AddType("TDataType", fvtInt);
  RegisterClass(script, HostClass<TADOConnection>(), "TComponent");
  RegisterClass(script, HostClass<TCustomADODataSet>(), "TDataSet");
  RegisterClass(script, HostClass<TADOTable>(), "TCustomADODataSet");
  RegisterClass(script, HostClass<TADOQuery>(), "TCustomADODataSet", [](TvnClassVariable &c) {
    // Runs the platform's query directly. The report's TqlxADOQuery has an ExecSQL of its own,
    // which passes the report's parameters to the query beforehand.
    c.AddMethod("procedure ExecSQL", Method<TADOQuery>([](TADOQuery &self, TvnMethodHelper &) {
                  self.ExecSQL();
                  return None();
                }));
  });
}

} // namespace ado_rtti

} // namespace qlx::bindings
