// Registrations of the report model. Report objects that belong to a report
// whose engine is building it keep their tree: what would change it (Clear,
// LoadFromStream, the report's LoadFromFile and ShowReport) is refused then.
#include "script/bindings/report_rtti.h"

#include "platform/graphics/jpeg_image.h"
#include "platform/graphics/png_image.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/lists.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"
#include "report/data/data_set.h"
#include "report/data/db_data_set.h"
#include "report/data/dialog_component.h"
#include "report/data/report_options.h"
#include "report/data/variables.h"
#include "report/dialogs/dialog_control.h"
#include "report/dialogs/dialog_page.h"
#include "report/document/custom_engine.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/frame.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/report_page.h"
#include "report/objects/shape_view.h"
#include "report/objects/styles.h"
#include "report/objects/subreport.h"
#include "report/text/text_format.h"
#include "report/text/wide_strings.h"
#include "script/bindings/binding_support.h"

#include <cmath>

namespace qlx::bindings::report_rtti {

namespace {

// The assigned value of an indexed property comes right after the index parameters. For Strings[2]
// := 'abc' ParamCount is 1, ParamValue(0) is the index 2 and ParamValue(1) is 'abc'. It is meant
// for the SET branch of a property callback; in a read there is no such value.
Variant ReportAssignedValue(const TvnMethodHelper &caller) { return caller.ParamValue(caller.ParamCount()); }

// Script names of classes the model has under another name: the wide string
// list of memo texts, and the engine and outline, whose classes live above the
// model and are reached through their interfaces.
const TvnHostClass &WideStringsClass() {
  // A function-local static gives one object for the whole program, built on the first call, so
  // the returned reference stays valid and has the same address each time. Instances are
  // recognised by IsInstanceOf, not by the script name, which differs from the C++ class name.
  static const TvnHostClass cls("TWideStrings", nullptr, &qlx::script::IsInstanceOf<TqlxWideStrings>, nullptr);
  return cls;
}
const TvnHostClass &EngineClass() {
  // The class information is fetched by a function when it is asked for, and not while this object
  // is being built.
  static const TvnHostClass cls("TqlxEngine", [] { return &TqlxCustomEngine::StaticClassInfo(); },
                                &qlx::script::IsInstanceOf<TqlxCustomEngine>, nullptr);
  return cls;
}
// Built like EngineClass: the name TqlxOutline stands for whatever object passes the test for the
// TqlxCustomOutline interface.
const TvnHostClass &OutlineClass() {
  static const TvnHostClass cls("TqlxOutline", [] { return &TqlxCustomOutline::StaticClassInfo(); },
                                &qlx::script::IsInstanceOf<TqlxCustomOutline>, nullptr);
  return cls;
}

// Throws if the object belongs to a report that is being built. Callers run it before they touch
// the object, so a refused operation leaves the tree unchanged. The operation name goes into the
// message, for example "Clear is not allowed while the report is being built".
void CheckTreeMayChange(const TqlxComponent &object, const char *operation) {
  if (IsInRunningReport(object))
    throw EInvalidOperation(QString("%1 is not allowed while the report is being built").arg(operation));
}

// The lengths are all in one unit, of which an inch has 96: a centimetre is 96 / 2.54 = 37.7953,
// and qx01cm and qx01in are a tenth of qx1cm and qx1in. Change one of them and its partner has to
// follow.
void AddReportConstants(TvnScript &script) {
  script.AddConst("qx01cm", "Extended", Variant(3.77953));
  script.AddConst("qx1cm", "Extended", Variant(37.7953));
  script.AddConst("qx01in", "Extended", Variant(9.6));
  script.AddConst("qx1in", "Extended", Variant(96));
  script.AddConst("qx1CharX", "Extended", Variant(9.6));
  script.AddConst("qx1CharY", "Extended", Variant(17));
  // The value fits in a signed 32-bit integer and stays positive, as the Integer type declared for
  // it needs.
  script.AddConst("clTransparent", "Integer", Variant(0x1FFFFFFF));
  script.AddConst("crHand", "Integer", Variant(150));
  script.AddConst("crZoom", "Integer", Variant(151));
  script.AddConst("crFormat", "Integer", Variant(152));
}

// Gives scripts the enumeration names. The position of a name in its list is its ordinal, starting
// at 0, so the order must match the C++ enumeration: a value crosses the boundary as a number. The
// types added with AddEnumSet can hold several of their names at once, the others one.
void AddReportTypes(TvnScript &script) {
  script.AddEnum("TqlxStretchMode", "smDontStretch, smActualHeight, smMaxHeight");
  script.AddEnum("TqlxShiftMode", "smDontShift, smAlways, smWhenOverlapped");
  script.AddEnum("TqlxDuplexMode", "dmNone, dmVertical, dmHorizontal, dmSimplex");
  script.AddEnum("TqlxAlign", "baNone, baLeft, baRight, baCenter, baWidth, baBottom");
  script.AddEnum("TqlxFrameStyle", "fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble");
  script.AddEnumSet("TqlxFrameTypes", "ftLeft, ftRight, ftTop, ftBottom");
  script.AddEnum("TqlxHAlign", "haLeft, haRight, haCenter, haBlock");
  script.AddEnum("TqlxVAlign", "vaTop, vaBottom, vaCenter");
  script.AddEnumSet("TqlxRestrictions", "rfDontModify, rfDontSize, rfDontMove, rfDontDelete");
  script.AddEnum("TqlxShapeKind",
                 "skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1, skDiagonal2");
  // The two literals are joined by the C++ compiler, so the first must end with a comma and a
  // space; without them pbPageSetup and pbTools would run together into one name.
  script.AddEnumSet("TqlxPreviewButtons", "pbPrint, pbLoad, pbSave, pbExport, pbZoom, pbFind, pbTree, pbPageSetup, "
                                          "pbTools, pbEdit, pbNavigator, pbExportQuick");
  script.AddEnum("TqlxZoomMode", "zmDefault, zmWholePage, zmPageWidth, zmManyPages");
  script.AddEnum("TqlxPrintPages", "ppAll, ppOdd, ppEven");
  script.AddEnumSet("TqlxDMPFontStyles",
                    "fsxBold, fsxItalic, fsxUnderline, fsxSuperScript, fsxSubScript, fsxCondensed, fsxWide, "
                    "fsx12cpi, fsx15cpi");
  script.AddEnum("TqlxRangeBegin", "rbFirst, rbCurrent");
  script.AddEnum("TqlxRangeEnd", "reLast, reCurrent, reCount");
  // The FieldType property of data sets returns int(GetFieldType(...)), which the script reads
  // through this list: 0 is fftNumeric, 1 fftString and 2 fftBoolean.
  script.AddEnum("TqlxFieldType", "fftNumeric, fftString, fftBoolean");
  script.AddEnum("TqlxFormatKind", "fkText, fkNumeric, fkDateTime, fkBoolean");
}

void AddWideStrings(TvnScript &script) {
  // The parent class is looked up first; in a script that does not know TPersistent neither of the
  // two string list classes is registered.
  if (!script.FindClass("TPersistent"))
    return;
  using W = TqlxWideStrings;
  // The members are registered under the script name TWideStrings. The C++ name TqlxWideStrings
  // follows at the end as a descendant without members of its own, so both names offer the same
  // list.
  RegisterClass(script, WideStringsClass(), "TPersistent", [](TvnClassVariable &c) {
    // No C++ code here keeps a pointer to the new list, so it is handed to AdoptByScript. Lists
    // that belong to a memo are passed with ObjectValue instead.
    c.AddConstructor("constructor Create",
                     Function([](TvnMethodHelper &caller) { return ObjectValue(AdoptByScript(new TqlxWideStrings(), caller)); }));
    c.AddMethod("function Add(const S: string): Integer",
                Method<W>([](W &self, TvnMethodHelper &caller) { return Variant(self.Add(StrArg(caller, 0))); }));
    c.AddMethod("function AddObject(const S: string; AObject: TObject): Integer",
                Method<W>([](W &self, TvnMethodHelper &caller) {
                  return Variant(self.AddObject(StrArg(caller, 0), caller.ParamObject<TObject>(1)));
                }));
    c.AddMethod("procedure Clear", Method<W>([](W &self, TvnMethodHelper &) {
                  self.Clear();
                  return None();
                }));
    c.AddMethod("procedure Delete(Index: Integer)", Method<W>([](W &self, TvnMethodHelper &caller) {
                  self.Delete(IntArg(caller, 0));
                  return None();
                }));
    c.AddMethod("function IndexOf(const S: string): Integer",
                Method<W>([](W &self, TvnMethodHelper &caller) { return Variant(self.IndexOf(StrArg(caller, 0))); }));
    c.AddMethod("procedure Insert(Index: Integer; const S: string)", Method<W>([](W &self, TvnMethodHelper &caller) {
                  self.Insert(IntArg(caller, 0), StrArg(caller, 1));
                  return None();
                }));
    c.AddMethod("procedure LoadFromFile(const FileName: string)", Method<W>([](W &self, TvnMethodHelper &caller) {
                  self.LoadFromFile(StrArg(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure LoadFromStream(Stream: TStream)", Method<W>([](W &self, TvnMethodHelper &caller) {
                  self.LoadFromStream(RequiredArg<TStream>(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure SaveToFile(const FileName: string)", Method<W>([](W &self, TvnMethodHelper &caller) {
                  self.SaveToFile(StrArg(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure SaveToStream(Stream: TStream)", Method<W>([](W &self, TvnMethodHelper &caller) {
                  self.SaveToStream(RequiredArg<TStream>(caller, 0));
                  return None();
                }));
    c.AddProperty("Count", "Integer", Getter<W>([](W &self) { return Variant(self.Count()); }));
    // One callback serves both reading and assigning, and tells them apart by name.
    c.AddIndexProperty("Objects", "Integer", "TObject",
                       [](TObject *instance, const TvnHostClass *, const AnsiString &name, TvnMethodHelper &caller) {
                         W &self = Self<W>(instance);
                         // The name arrives in upper case with .SET added for an assignment. If
                         // the property is renamed this literal must follow, or assignments would
                         // fall through to the read below and change nothing.
                         if (name == "OBJECTS.SET") {
                           self.SetObjects(IntArg(caller, 0), ReportAssignedValue(caller).ToObject());
                           return None();
                         }
                         return ListedObject(self.Objects(IntArg(caller, 0)));
                       });
    // As the default property it can be left out in scripts: List[0] means List.Strings[0].
    // Reading and assigning are told apart by the name, as for Objects.
    c.AddDefaultProperty("Strings", "Integer", "string",
                         [](TObject *instance, const TvnHostClass *, const AnsiString &name, TvnMethodHelper &caller) {
                           W &self = Self<W>(instance);
                           if (name == "STRINGS.SET") {
                             // The assigned value is converted to text, so a number may be given
                             // as well: 12 is stored as "12".
                             self.SetStrings(IntArg(caller, 0), VarToStr(ReportAssignedValue(caller)));
                             return None();
                           }
                           return Variant(self.Strings(IntArg(caller, 0)));
                         });
    c.AddProperty("Text", "string", Getter<W>([](W &self) { return Variant(self.Text()); }),
                  Setter<W>([](W &self, const Variant &value) { self.SetText(VarToStr(value)); }));
  });
  RegisterClass(script, HostClass<TqlxWideStrings>(), "TWideStrings");
}

// Registers the data set base class with its navigation and field access. The two concrete classes
// after it add no members here and work through those of TqlxDataSet.
void AddDataSets(TvnScript &script) {
  using D = TqlxDataSet;
  RegisterClass(script, HostClass<TqlxDataSet>(), "TComponent", [](TvnClassVariable &c) {
    // Makes a callback from a member function that takes no arguments and returns nothing, which
    // saves a separate body for each navigation step. The member pointer is captured by value
    // because the callback outlives this function.
    const auto action = [](void (D::*operation)()) {
      return Method<D>([operation](D &self, TvnMethodHelper &) {
        (self.*operation)();
        return None();
      });
    };
    c.AddMethod("procedure Open", action(&D::Open));
    c.AddMethod("procedure Close", action(&D::Close));
    c.AddMethod("procedure First", action(&D::First));
    c.AddMethod("procedure Next", action(&D::Next));
    c.AddMethod("procedure Prior", action(&D::Prior));
    c.AddMethod("function Eof: Boolean", Method<D>([](D &self, TvnMethodHelper &) { return Variant(self.Eof()); }));
    c.AddMethod("function FieldsCount: Integer",
                Method<D>([](D &self, TvnMethodHelper &) { return Variant(self.FieldsCount()); }));
    c.AddMethod("function HasField(const fName: String): Boolean",
                Method<D>([](D &self, TvnMethodHelper &caller) { return Variant(self.HasField(StrArg(caller, 0))); }));
    c.AddMethod("function IsBlobField(const fName: String): Boolean", Method<D>([](D &self, TvnMethodHelper &caller) {
                  return Variant(self.IsBlobField(StrArg(caller, 0)));
                }));
    c.AddMethod("function RecordCount: Integer",
                Method<D>([](D &self, TvnMethodHelper &) { return Variant(self.RecordCount()); }));
    c.AddMethod("procedure GetFieldList(List: TStrings)", Method<D>([](D &self, TvnMethodHelper &caller) {
                  self.GetFieldList(RequiredArg<TStrings>(caller, 0));
                  return None();
                }));
    c.AddProperty("RecNo", "Integer", Getter<D>([](D &self) { return Variant(self.RecNo()); }));
    // The index is the field name, as in DisplayText['Name']. The final true marks the property as
    // read-only, so the callback needs no branch for assignments; the same holds for the three
    // properties that follow.
    c.AddIndexProperty("DisplayText", "String", "String", Method<D>([](D &self, TvnMethodHelper &caller) {
                         return Variant(self.FieldDisplayText(StrArg(caller, 0)));
                       }),
                       true);
    c.AddIndexProperty("DisplayWidth", "String", "Integer", Method<D>([](D &self, TvnMethodHelper &caller) {
                         return Variant(self.FieldDisplayWidth(StrArg(caller, 0)));
                       }),
                       true);
    c.AddIndexProperty("FieldType", "String", "TqlxFieldType", Method<D>([](D &self, TvnMethodHelper &caller) {
                         return Variant(int(self.GetFieldType(StrArg(caller, 0))));
                       }),
                       true);
    // The field value is already a Variant and is passed on unconverted, so the script sees the
    // type the data set delivered. DisplayText is the one that gives text.
    c.AddIndexProperty("Value", "String", "Variant", Method<D>([](D &self, TvnMethodHelper &caller) {
                         return self.FieldValue(StrArg(caller, 0));
                       }),
                       true);
  });
  RegisterClass(script, HostClass<TqlxUserDataSet>(), "TqlxDataSet");
  RegisterClass(script, HostClass<TqlxCustomDBDataSet>(), "TqlxDataSet");
}

// Registers the component tree: the base class, then views, dialog controls and the small helper
// objects. The two maps belong to the module and own the TList objects that scripts receive from
// Objects and AllObjects. The callbacks keep references to the maps, so the module must live as
// long as a script can call them.
void AddComponentClasses(TvnScript &script, std::unordered_map<TObjectHandle, std::unique_ptr<TList>> &childLists,
                         std::unordered_map<TObjectHandle, std::unique_ptr<TList>> &allLists) {
  using C = TqlxComponent;
  // The list handed out for object, filled with objects (each given a handle,
  // so that reading an item back can check it still lives).
  auto listOf = [](std::unordered_map<TObjectHandle, std::unique_ptr<TList>> &lists, C &object,
                   const std::vector<TqlxComponent *> &items) {
    // The key is the handle of the object and not its address, which a later object could be given
    // again. Objects and AllObjects use separate maps, so reading one does not overwrite the list
    // returned by the other.
    std::unique_ptr<TList> &list = lists[TObjectHandles::HandleOf(&object)];
    // The list is created on first use and then reused, so repeated reads in a script loop give
    // the same TList and do not pile up new ones.
    if (!list)
      list = std::make_unique<TList>();
    // The list is a snapshot that is refilled at each read. A script that keeps L := Page.Objects
    // does not see an object added later until Objects of that page is read again; then L changes
    // too, being the same list.
    list->Clear();
    for (TqlxComponent *item : items) {
      TObjectHandles::HandleOf(item);
      // The pointer is converted to TObject before it is stored, so the list holds the address of
      // the TObject part, the type under which a script takes an item back.
      list->Add(static_cast<TObject *>(item));
    }
    // The map keeps ownership; the script gets a plain reference to the list.
    return ObjectValue(list.get());
  };
  // listOf is captured by value, since it is a local of this function and the getters run later.
  // The maps are captured by reference, because the lists must end up in the module's own maps and
  // not in copies.
  RegisterClass(script, HostClass<TqlxComponent>(), "TComponent", [&childLists, &allLists, listOf](TvnClassVariable &c) {
    c.AddMethod("procedure Clear", Method<C>([](C &self, TvnMethodHelper &) {
                  CheckTreeMayChange(self, "Clear");
                  self.Clear();
                  return None();
                }));
    c.AddMethod("function FindObject(s: String): TqlxComponent", Method<C>([](C &self, TvnMethodHelper &caller) {
                  return ObjectValue(self.FindObject(StrArg(caller, 0)));
                }));
    // Loading replaces content below the object, so it is refused during a build, before the
    // stream is read. SaveToStream only reads the tree and has no such check.
    c.AddMethod("procedure LoadFromStream(Stream: TStream)", Method<C>([](C &self, TvnMethodHelper &caller) {
                  CheckTreeMayChange(self, "LoadFromStream");
                  self.LoadFromStream(RequiredArg<TStream>(caller, 0));
                  return None();
                }));
    // SaveChildren defaults to True in the declaration. The last two flags of the C++ function are
    // fixed to false here and cannot be set from a script.
    c.AddMethod("procedure SaveToStream(Stream: TStream; SaveChildren: Boolean = True)",
                Method<C>([](C &self, TvnMethodHelper &caller) {
                  self.SaveToStream(RequiredArg<TStream>(caller, 0), BoolArg(caller, 1), false, false);
                  return None();
                }));
    c.AddMethod("procedure SetBounds(ALeft, ATop, AWidth, AHeight: Extended)",
                Method<C>([](C &self, TvnMethodHelper &caller) {
                  self.SetBounds(FloatArg(caller, 0), FloatArg(caller, 1), FloatArg(caller, 2), FloatArg(caller, 3));
                  return None();
                }));
    c.AddProperty("Objects", "TList", Getter<C>([&childLists, listOf](C &self) {
                    return listOf(childLists, self, self.Objects());
                  }));
    c.AddProperty("AllObjects", "TList",
                  Getter<C>([&allLists, listOf](C &self) { return listOf(allLists, self, self.AllObjects()); }));
    // The object model refuses a parent that is the object itself or lies inside it.
    c.AddProperty("Parent", "TqlxComponent", Getter<C>([](C &self) { return ObjectValue(self.Parent()); }),
                  Setter<C>([](C &self, const Variant &value) {
                    // nil is a valid value and takes the object out of its parent. An object of
                    // another kind must be refused explicitly, because its failed cast also gives
                    // null and would otherwise detach the object without a word.
                    TObject *object = value.ToObject();
                    auto *parent = dynamic_cast<TqlxComponent *>(object);
                    if (object && !parent)
                      throw EInvalidCast("Parent must be a report object");
                    // The check comes after the type test and before SetParent, so in both kinds
                    // of refusal the object keeps its old parent.
                    CheckTreeMayChange(self, "Changing Parent");
                    self.SetParent(parent);
                  }));
    c.AddProperty("Page", "TqlxPage", Getter<C>([](C &self) { return ObjectValue(self.Page()); }));
    // The absolute positions have no setter; a script moves an object with SetBounds.
    c.AddProperty("AbsLeft", "Extended", Getter<C>([](C &self) { return Variant(self.AbsLeft()); }));
    c.AddProperty("AbsTop", "Extended", Getter<C>([](C &self) { return Variant(self.AbsTop()); }));
  });
  // From here on each parent is named by text, so a class must come after the one it descends
  // from: TqlxReportComponent precedes the dialog classes and views, and TqlxView precedes the
  // shapes and stretchable views.
  RegisterClass(script, HostClass<TqlxReportComponent>(), "TqlxComponent");
  RegisterClass(script, HostClass<TqlxDialogComponent>(), "TqlxReportComponent");
  RegisterClass(script, HostClass<TqlxDialogControl>(), "TqlxReportComponent", [](TvnClassVariable &c) {
    c.AddMethod("procedure SetFocus", Method<TqlxDialogControl>([](TqlxDialogControl &self, TvnMethodHelper &) {
                  self.SetFocus();
                  return None();
                }));
  });
  RegisterClass(script, HostClass<TqlxFrameLine>(), "TPersistent");
  RegisterClass(script, HostClass<TqlxFrame>(), "TPersistent");
  RegisterClass(script, HostClass<TqlxView>(), "TqlxReportComponent", [](TvnClassVariable &c) {
    c.AddProperty("TagStr", "String", Getter<TqlxView>([](TqlxView &self) { return Variant(self.TagStr()); }),
                  Setter<TqlxView>([](TqlxView &self, const Variant &value) { self.SetTagStr(VarToStr(value)); }));
  });
  RegisterClass(script, HostClass<TqlxShapeView>(), "TqlxView");
  // Registered here because the memo and line classes in AddTextObjects name it as their parent.
  RegisterClass(script, HostClass<TqlxStretcheable>(), "TqlxView", [](TvnClassVariable &c) {
    c.AddMethod("function CalcHeight: Extended", Method<TqlxStretcheable>([](TqlxStretcheable &self, TvnMethodHelper &) {
                  return Variant(self.CalcHeight());
                }));
  });
  RegisterClass(script, HostClass<TqlxHighlight>(), "TPersistent");
  RegisterClass(script, HostClass<TqlxFormat>(), "TPersistent");
}

// Registers memos, lines, pictures and subreports. The text members sit on TqlxCustomMemoView, so
// normal, system and dot-matrix memos inherit them. It relies on TqlxView and TqlxStretcheable
// from AddComponentClasses.
void AddTextObjects(TvnScript &script) {
  using M = TqlxCustomMemoView;
  RegisterClass(script, HostClass<TqlxCustomMemoView>(), "TqlxStretcheable", [](TvnClassVariable &c) {
    c.AddMethod("function CalcWidth: Extended",
                Method<M>([](M &self, TvnMethodHelper &) { return Variant(self.CalcWidth()); }));
    // An 8-bit text is read in the code page of the font's character set.
    c.AddProperty("Text", "String", Getter<M>([](M &self) { return Variant(self.Text()); }),
                  Setter<M>([](M &self, const Variant &value) {
                    // The type of the variant decides: varString carries bytes without an
                    // encoding, which SetAnsiText has to interpret, while other values already
                    // are, or are converted to, Unicode text. Sending bytes through VarToStr would
                    // bypass the font's character set.
                    if (value.VarType() == varString)
                      self.SetAnsiText(value.ToAnsiString());
                    else
                      self.SetText(VarToStr(value));
                  }));
    // Unlike Text, this property converts whatever is assigned to 8-bit text first, so characters
    // outside that form cannot be kept through it.
    c.AddProperty("AnsiText", "String", Getter<M>([](M &self) { return Variant(self.AnsiText()); }),
                  Setter<M>([](M &self, const Variant &value) { self.SetAnsiText(value.ToAnsiString()); }));
    // Reading gives the memo's own list, not a copy, so Memo1.Lines.Add('x') in a script changes
    // the memo directly.
    c.AddProperty("Lines", "TWideStrings", Getter<M>([](M &self) { return ObjectValue(self.Memo()); }),
                  Setter<M>([](M &self, const Variant &value) {
                    // nil and objects that are not TPersistent both end as null here and are
                    // refused with the same error. Whether a TPersistent of another kind can serve
                    // as a source is left to Assign.
                    auto *source = dynamic_cast<TPersistent *>(value.ToObject());
                    if (!source)
                      throw EInvalidCast("Lines takes a string list");
                    // The content is copied into the existing list instead of replacing the list
                    // object. The memo thus keeps its own list, and the script may free or change
                    // its source afterwards.
                    self.Memo()->Assign(source);
                  }));
    c.AddProperty("Value", "Variant", Getter<M>([](M &self) { return self.Value(); }));
  });
  RegisterClass(script, HostClass<TqlxMemoView>(), "TqlxCustomMemoView");
  RegisterClass(script, HostClass<TqlxSysMemoView>(), "TqlxCustomMemoView");
  RegisterClass(script, HostClass<TqlxDMPMemoView>(), "TqlxCustomMemoView");
  RegisterClass(script, HostClass<TqlxCustomLineView>(), "TqlxStretcheable");
  RegisterClass(script, HostClass<TqlxLineView>(), "TqlxCustomLineView");
  RegisterClass(script, HostClass<TqlxDMPLineView>(), "TqlxCustomLineView");
  RegisterClass(script, HostClass<TqlxDMPCommand>(), "TqlxView");
  RegisterClass(script, HostClass<TqlxPictureView>(), "TqlxView", [](TvnClassVariable &c) {
    c.AddMethod("procedure LoadFromFile(filename: String)",
                Method<TqlxPictureView>([](TqlxPictureView &self, TvnMethodHelper &caller) {
                  // The file is loaded into the picture object that the view already has; the view
                  // itself is not replaced.
                  self.Picture()->LoadFromFile(StrArg(caller, 0));
                  return None();
                }));
  });
  RegisterClass(script, HostClass<TqlxSubreport>(), "TqlxView");
}

// Registers the bands and pages, base classes first: TqlxDataBand has to precede the six data
// levels, and TqlxReportPage the dot-matrix page that descends from it.
void AddBandsAndPages(TvnScript &script) {
  RegisterClass(script, HostClass<TqlxBand>(), "TqlxReportComponent", [](TvnClassVariable &c) {
    // Without a setter, so a script can ask for this state but not change it.
    c.AddProperty("Overflow", "Boolean", Getter<TqlxBand>([](TqlxBand &self) { return Variant(self.Overflow()); }));
  });
  RegisterClass(script, HostClass<TqlxDataBand>(), "TqlxBand");
  RegisterClass(script, HostClass<TqlxHeader>(), "TqlxBand");
  RegisterClass(script, HostClass<TqlxFooter>(), "TqlxBand");
  RegisterClass(script, HostClass<TqlxMasterData>(), "TqlxDataBand");
  RegisterClass(script, HostClass<TqlxDetailData>(), "TqlxDataBand");
  RegisterClass(script, HostClass<TqlxSubdetailData>(), "TqlxDataBand");
  RegisterClass(script, HostClass<TqlxDataBand4>(), "TqlxDataBand");
  RegisterClass(script, HostClass<TqlxDataBand5>(), "TqlxDataBand");
  RegisterClass(script, HostClass<TqlxDataBand6>(), "TqlxDataBand");
  RegisterClass(script, HostClass<TqlxPageHeader>(), "TqlxBand");
  RegisterClass(script, HostClass<TqlxPageFooter>(), "TqlxBand");
  RegisterClass(script, HostClass<TqlxColumnHeader>(), "TqlxBand");
  RegisterClass(script, HostClass<TqlxColumnFooter>(), "TqlxBand");
  RegisterClass(script, HostClass<TqlxGroupHeader>(), "TqlxBand");
  RegisterClass(script, HostClass<TqlxGroupFooter>(), "TqlxBand");
  RegisterClass(script, HostClass<TqlxReportTitle>(), "TqlxBand");
  RegisterClass(script, HostClass<TqlxReportSummary>(), "TqlxBand");
  RegisterClass(script, HostClass<TqlxChild>(), "TqlxBand");
  RegisterClass(script, HostClass<TqlxOverlay>(), "TqlxBand");
  RegisterClass(script, HostClass<TqlxPage>(), "TqlxComponent");
  RegisterClass(script, HostClass<TqlxReportPage>(), "TqlxPage");
  RegisterClass(script, HostClass<TqlxDialogPage>(), "TqlxPage", [](TvnClassVariable &c) {
    c.AddMethod("function ShowModal: Integer", Method<TqlxDialogPage>([](TqlxDialogPage &self, TvnMethodHelper &) {
                  return Variant(self.ShowModal());
                }));
    // Can be assigned as well as read, so a script can set the result of a dialog page itself
    // instead of just receiving it from ShowModal.
    c.AddProperty("ModalResult", "Integer",
                  Getter<TqlxDialogPage>([](TqlxDialogPage &self) { return Variant(self.ModalResult()); }),
                  Setter<TqlxDialogPage>([](TqlxDialogPage &self, const Variant &value) {
                    self.SetModalResult(value.ToInt());
                  }));
  });
  RegisterClass(script, HostClass<TqlxDMPPage>(), "TqlxReportPage");
  RegisterClass(script, HostClass<TqlxDataPage>(), "TqlxPage");
}

// Registers the option objects and the collections for variables, styles and arrays. The two
// collections with a Variables property differ in their index: TqlxVariables is indexed by a name,
// TqlxArray by a value of arbitrary type.
void AddOptionsAndCollections(TvnScript &script) {
  RegisterClass(script, HostClass<TqlxEngineOptions>(), "TPersistent", [](TvnClassVariable &c) {
    c.AddProperty("DestroyForms", "Boolean",
                  Getter<TqlxEngineOptions>([](TqlxEngineOptions &self) { return Variant(self.DestroyForms()); }),
                  Setter<TqlxEngineOptions>([](TqlxEngineOptions &self, const Variant &value) {
                    self.SetDestroyForms(value.ToBool());
                  }));
  });
  RegisterClass(script, HostClass<TqlxPrintOptions>(), "TPersistent");
  RegisterClass(script, HostClass<TqlxPreviewOptions>(), "TPersistent");
  RegisterClass(script, HostClass<TqlxReportOptions>(), "TPersistent");
  RegisterClass(script, HostClass<TqlxVariable>(), "TCollectionItem");
  RegisterClass(script, HostClass<TqlxVariables>(), "TCollection", [](TvnClassVariable &c) {
    c.AddConstructor("constructor Create", Function([](TvnMethodHelper &caller) {
                       return ObjectValue(ConstructForScript(caller));
                     }));
    // Variables['Total'] := 5 arrives as VARIABLES.SET with "Total" as argument 0 and 5 as the
    // assigned value. The value stays a Variant, so its type is not changed on the way.
    c.AddDefaultProperty("Variables", "String", "Variant",
                         [](TObject *instance, const TvnHostClass *, const AnsiString &name, TvnMethodHelper &caller) {
                           auto &self = Self<TqlxVariables>(instance);
                           if (name == "VARIABLES.SET") {
                             self.SetVariables(StrArg(caller, 0), ReportAssignedValue(caller));
                             return None();
                           }
                           return self.Variables(StrArg(caller, 0));
                         });
  });
  RegisterClass(script, HostClass<TqlxStyleItem>(), "TCollectionItem");
  using S = TqlxStyles;
  RegisterClass(script, HostClass<TqlxStyles>(), "TCollection", [](TvnClassVariable &c) {
    // This class needs its own constructor body because the C++ constructor takes the report,
    // while ConstructForScript, used for the other two collections, gets just the caller.
    c.AddConstructor("constructor Create(AReport: TqlxReport)", Function([](TvnMethodHelper &caller) {
                       return ObjectValue(AdoptByScript(new TqlxStyles(caller.ParamObject<TqlxReport>(0)), caller));
                     }));
    // Read-only: an assignment through Items would change nothing, and a
    // script must not be told it succeeded.
    c.AddDefaultProperty("Items", "Integer", "TqlxStyleItem", Method<S>([](S &self, TvnMethodHelper &caller) {
                           return ObjectValue(self.Items(IntArg(caller, 0)));
                         }),
                         true);
    // The new item belongs to the collection, which frees it, so it is returned with ObjectValue
    // and not adopted by the script.
    c.AddMethod("function Add: TqlxStyleItem", Method<S>([](S &self, TvnMethodHelper &) { return ObjectValue(self.Add()); }));
    c.AddMethod("function Find(const Name: String): TqlxStyleItem",
                Method<S>([](S &self, TvnMethodHelper &caller) { return ObjectValue(self.Find(StrArg(caller, 0))); }));
    c.AddMethod("procedure Apply", Method<S>([](S &self, TvnMethodHelper &) {
                  self.Apply();
                  return None();
                }));
    c.AddMethod("procedure GetList(List: TStrings)", Method<S>([](S &self, TvnMethodHelper &caller) {
                  self.GetList(RequiredArg<TStrings>(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure LoadFromFile(const FileName: String)", Method<S>([](S &self, TvnMethodHelper &caller) {
                  self.LoadFromFile(StrArg(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure LoadFromStream(Stream: TStream)", Method<S>([](S &self, TvnMethodHelper &caller) {
                  self.LoadFromStream(RequiredArg<TStream>(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure SaveToFile(const FileName: String)", Method<S>([](S &self, TvnMethodHelper &caller) {
                  self.SaveToFile(StrArg(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure SaveToStream(Stream: TStream)", Method<S>([](S &self, TvnMethodHelper &caller) {
                  self.SaveToStream(RequiredArg<TStream>(caller, 0));
                  return None();
                }));
  });
  RegisterClass(script, HostClass<TqlxArray>(), "TCollection", [](TvnClassVariable &c) {
    c.AddConstructor("constructor Create", Function([](TvnMethodHelper &caller) {
                       return ObjectValue(ConstructForScript(caller));
                     }));
    // The index is passed on as a Variant and not turned into text, so the array itself can tell a
    // number from a string used as a key.
    c.AddDefaultProperty("Variables", "Variant", "Variant",
                         [](TObject *instance, const TvnHostClass *, const AnsiString &name, TvnMethodHelper &caller) {
                           auto &self = Self<TqlxArray>(instance);
                           if (name == "VARIABLES.SET") {
                             self.SetVariables(caller.ParamValue(0), ReportAssignedValue(caller));
                             return None();
                           }
                           return self.Variables(caller.ParamValue(0));
                         });
  });
  // The address is registered and no copy is made: what a script changes is seen by other users of
  // this object, and the object has to outlive the script.
  script.AddObject("qlxGlobalVariables", &qlxGlobalVariables());
}

// Registers the report itself. Operations that replace its content or start a build first pass
// CheckTreeMayChange; saving, calculating and looking up data sets remain possible while the
// report is being built.
void AddReport(TvnScript &script) {
  using R = TqlxReport;
  RegisterClass(script, HostClass<TqlxReport>(), "TqlxComponent", [](TvnClassVariable &c) {
    c.AddMethod("function Calc(const Expr: String): Variant", Method<R>([](R &self, TvnMethodHelper &caller) {
                  // The expression is calculated together with the program that the report's
                  // script is running at this moment, so the call depends on where in the script
                  // it is made.
                  return self.Calc(StrArg(caller, 0), self.Script().RunningProgram(), true);
                }));
    // Pascal ignores case in names, so the return type TqlxDataset is the class registered as
    // TqlxDataSet.
    c.AddMethod("function GetDataset(const Alias: String): TqlxDataset",
                Method<R>([](R &self, TvnMethodHelper &caller) {
                  return ObjectValue(self.GetDataset(StrArg(caller, 0)));
                }));
    c.AddMethod("function LoadFromFile(const FileName: String): Boolean",
                Method<R>([](R &self, TvnMethodHelper &caller) {
                  // During a build the script gets an exception here and not a result of False,
                  // which is left for the outcome of the loading itself.
                  CheckTreeMayChange(self, "LoadFromFile");
                  return Variant(self.LoadFromFile(StrArg(caller, 0), false));
                }));
    c.AddMethod("procedure SaveToFile(const FileName: String)", Method<R>([](R &self, TvnMethodHelper &caller) {
                  self.SaveToFile(StrArg(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure ShowReport", Method<R>([](R &self, TvnMethodHelper &) {
                  // This keeps a script from starting the report again from one of its own events
                  // while the engine is still at work on it.
                  CheckTreeMayChange(self, "ShowReport");
                  self.ShowReport(true);
                  return None();
                }));
    c.AddProperty("Terminated", "Boolean", Getter<R>([](R &self) { return Variant(self.Terminated()); }),
                  Setter<R>([](R &self, const Variant &value) { self.SetTerminated(value.ToBool()); }));
    // Variables and Styles are objects inside the report, returned by address and without a
    // setter. A script edits them in place and cannot put another collection in their stead.
    c.AddProperty("Variables", "TqlxVariables", Getter<R>([](R &self) { return ObjectValue(&self.Variables()); }));
    c.AddProperty("Styles", "TqlxStyles", Getter<R>([](R &self) { return ObjectValue(&self.Styles()); }));
  });
}

// Registers the engine and the outline on their interface classes and then adds the script names
// TqlxEngine and TqlxOutline as descendants without members of their own. Scripts can thus use the
// familiar names, while the model needs nothing but the interfaces.
void AddEngineAndOutline(TvnScript &script) {
  using E = TqlxCustomEngine;
  // Gives the prepared pages of an engine as a reference, or throws if it has none. Anchors are
  // kept by those pages and not by the engine, so AddAnchor and GetAnchorPage go through here. It
  // captures nothing, so each callback can hold its own copy.
  auto pages = [](E &engine) -> TqlxCustomPreviewPages & {
    // Tested at each call and not once at registration, since the engine and its pages are not
    // known until a script makes the call.
    if (!engine.PreviewPages())
      throw EInvalidOperation("The engine has no prepared pages");
    return *engine.PreviewPages();
  };
  RegisterClass(script, HostClass<TqlxCustomEngine>(), "TPersistent", [pages](TvnClassVariable &c) {
    c.AddMethod("procedure AddAnchor(const Text: String)", Method<E>([pages](E &self, TvnMethodHelper &caller) {
                  pages(self).AddAnchor(StrArg(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure NewPage", Method<E>([](E &self, TvnMethodHelper &) {
                  self.NewPage();
                  return None();
                }));
    c.AddMethod("procedure NewColumn", Method<E>([](E &self, TvnMethodHelper &) {
                  self.NewColumn();
                  return None();
                }));
    // The band is passed on as a pointer, so nil reaches the engine, which has to decide what to
    // do with it.
    c.AddMethod("procedure ShowBand(Band: TqlxBand)", Method<E>([](E &self, TvnMethodHelper &caller) {
                  self.ShowBand(caller.ParamObject<TqlxBand>(0));
                  return None();
                }));
    c.AddMethod("procedure StopReport", Method<E>([](E &self, TvnMethodHelper &) {
                  self.StopReport();
                  return None();
                }));
    c.AddMethod("function FreeSpace: Extended",
                Method<E>([](E &self, TvnMethodHelper &) { return Variant(self.FreeSpace()); }));
    c.AddMethod("function GetAnchorPage(const Text: String): Integer",
                Method<E>([pages](E &self, TvnMethodHelper &caller) {
                  return Variant(pages(self).GetAnchorPage(StrArg(caller, 0)));
                }));
  });
  // Has to follow the registration of TqlxCustomEngine, from which it inherits all its script
  // members.
  RegisterClass(script, EngineClass(), "TqlxCustomEngine");
  using O = TqlxCustomOutline;
  RegisterClass(script, HostClass<TqlxCustomOutline>(), "TPersistent", [](TvnClassVariable &c) {
    // The item goes where the engine writes now.
    c.AddMethod("procedure AddItem(const Text: String)", Method<O>([](O &self, TvnMethodHelper &caller) {
                  // An outline may have no engine; the item is then placed at position 0.
                  const TqlxCustomEngine *engine = self.Engine();
                  // nearbyint rounds halves to the even neighbour in the default rounding mode, as
                  // Round does in Pascal: a CurY of 100.5 gives 100 and 101.5 gives 102. A plain
                  // cast to int would cut off the fraction instead.
                  self.AddItem(StrArg(caller, 0), engine ? int(std::nearbyint(engine->CurY())) : 0);
                  return None();
                }));
    c.AddMethod("procedure LevelRoot", Method<O>([](O &self, TvnMethodHelper &) {
                  self.LevelRoot();
                  return None();
                }));
    c.AddMethod("procedure LevelUp", Method<O>([](O &self, TvnMethodHelper &) {
                  self.LevelUp();
                  return None();
                }));
  });
  RegisterClass(script, OutlineClass(), "TqlxCustomOutline");
}

// Adds the global functions. The three date functions are answered here; IIF and the aggregates
// get a callback that returns no result and are registered for their declarations.
void AddReportFunctions(TvnScript &script) {
  // Makes one callback for each date part: 0 selects the day, 1 the month and another number the
  // year. The part is captured by value because the callback is called after this function has
  // ended.
  const auto datePart = [](int part) {
    return Function([part](TvnMethodHelper &caller) {
      int year = 0, month = 0, day = 0;
      // All three parts are decoded at once and one is picked, so a time of day in the value has
      // no effect. For the last day of February in a leap year, DayOf gives 29 and MonthOf gives
      // 2.
      DecodeDate(caller.ParamValue(0).ToDate(), year, month, day);
      return Variant(part == 0 ? day : part == 1 ? month : year);
    });
  };
  script.AddMethod("function DayOf(Date: TDateTime): Integer", datePart(0), "ctDate");
  script.AddMethod("function MonthOf(Date: TDateTime): Integer", datePart(1), "ctDate");
  script.AddMethod("function YearOf(Date: TDateTime): Integer", datePart(2), "ctDate");
  // Declared for the function lists; a report's own script answers them itself.
  const TvnMethodCallBack unanswered = Function([](TvnMethodHelper &) { return None(); });
  script.AddMethod("function IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant", unanswered, "ctOther");
  // Band and Flags default to 0 in the declarations, so a script may write SUM with the expression
  // alone. COUNT takes no expression, which makes the band its first parameter.
  for (const char *syntax : {"function SUM(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
                             "function AVG(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
                             "function MIN(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
                             "function MAX(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
                             "function COUNT(Band: Variant = 0; Flags: Integer = 0): Variant"})
    script.AddMethod(syntax, unanswered, "ctAggregate");
}

} // namespace

// Runs the registrations in order of dependence: constants and enumerations first, then base
// classes before the classes, properties and parameters that name them. AddTextObjects,
// AddBandsAndPages and AddReport rely on the component classes, and AddEngineAndOutline takes a
// TqlxBand as a parameter.
TFunctions::TFunctions(TvnScript &script) : TvnRTTIModule(script) {
  AddReportConstants(script);
  AddReportTypes(script);
  // The parents TGraphic, TPersistent, TComponent and TCollection are not registered by this
  // module; it expects the script to know them already.
  RegisterClass(script, HostClass<TJPEGImage>(), "TGraphic");
  RegisterClass(script, HostClass<TPNGObject>(), "TGraphic");
  AddWideStrings(script);
  AddDataSets(script);
  // Hands over the module's own maps, so the lists a script gets from Objects and AllObjects live
  // until the module is destroyed.
  AddComponentClasses(script, childLists_, allLists_);
  AddTextObjects(script);
  AddBandsAndPages(script);
  AddOptionsAndCollections(script);
  AddReport(script);
  AddEngineAndOutline(script);
  AddReportFunctions(script);
}

// Defined here, where lists.h makes TList a complete type: the maps hold unique_ptr<TList>, whose
// deleter needs that. It frees the lists handed to scripts, so none of them may be used after the
// module is gone.
TFunctions::~TFunctions() = default;

} // namespace qlx::bindings::report_rtti
