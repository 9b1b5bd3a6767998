// Registrations of the basic classes; each member calls the platform member of the same name.
#include "script/bindings/classes_rtti.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/lists.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"
#include "script/bindings/binding_support.h"
#include "script/xml_document.h"

#include <algorithm>

namespace qlx::bindings::classes_rtti {

namespace {

// The value an indexed property's ".SET" assigns.
Variant AssignedValue(const TvnMethodHelper &caller) { return caller.ParamValue(caller.ParamCount()); }

void AddConstantsAndTypes(TvnScript &script) {
  const struct {
    const char *name;
    int value;
  } constants[] = {{"fmCreate", 65535},       {"fmOpenRead", 0},        {"fmOpenWrite", 1},
                   {"fmOpenReadWrite", 2},    {"fmShareExclusive", 16}, {"fmShareDenyWrite", 32},
                   {"fmShareDenyNone", 64},   {"soFromBeginning", 0},   {"soFromCurrent", 1},
                   {"soFromEnd", 2}};
  for (const auto &constant : constants)
    script.AddConst(constant.name, "Integer", Variant(constant.value));
  // Position in the text stands for the ordinal, so the order must stay that of the C++
  // enumeration: the Duplicates property of TStringList exchanges bare integers with it.
  script.AddEnum("TDuplicates", "dupIgnore, dupAccept, dupError");
  script.AddEnum("TPrinterOrientation", "poPortrait, poLandscape");
}

// Registers the roots of the class tree. TObject comes first because TPersistent names it as
// ancestor, and the collection classes name TPersistent in turn. The members of TObject are the
// ones that tie scripts to the ownership rules: Create records the new object as the script's own,
// and Free asks those rules before it deletes anything.
void AddObjectClasses(TvnScript &script) {
  RegisterClass(script, HostClass<TObject>(), "", [](TvnClassVariable &c) {
    // A constructor call has no instance yet, so it is wrapped with Function rather than Method,
    // whose Self would raise on the missing object. ConstructForScript takes the class from the
    // call itself, which lets one call-back serve whatever class the script named.
    c.AddConstructor("constructor Create", Function([](TvnMethodHelper &caller) {
                       return ObjectValue(ConstructForScript(caller));
                     }));
    // As on the platform, freeing a nil object does nothing, so a finally block may free
    // what its try block did not get to make.
    c.AddMethod("procedure Free",
                [](TObject *instance, const TvnHostClass *, const AnsiString &, TvnMethodHelper &) {
                  // The instance may be nullptr here, which is why this call-back is written out
                  // in full: Method<TObject> would send it through Self, where the cast of nullptr
                  // fails and raises EInvalidCast. SetRunsOnNil is the other half, as it lets the
                  // call through for a nil object.
                  FreeFromScript(instance);
                  return None();
                })
        ->SetRunsOnNil(true);
    c.AddMethod("function ClassName: String", Method<TObject>([](TObject &self, TvnMethodHelper &) {
                  return Variant(QString::fromStdString(ObjectClassName(self)));
                }));
  });
  RegisterClass(script, HostClass<TPersistent>(), "TObject", [](TvnClassVariable &c) {
    c.AddMethod("procedure Assign(Source: TPersistent)",
                Method<TPersistent>([](TPersistent &self, TvnMethodHelper &caller) {
                  // ParamObject, unlike RequiredArg, lets nil through, so Assign(nil) reaches the
                  // platform method as nullptr and is decided there.
                  self.Assign(caller.ParamObject<TPersistent>(0));
                  return None();
                }));
  });
  RegisterClass(script, HostClass<TCollectionItem>(), "TPersistent");
  RegisterClass(script, HostClass<TCollection>(), "TPersistent", [](TvnClassVariable &c) {
    c.AddMethod("procedure Clear", Method<TCollection>([](TCollection &self, TvnMethodHelper &) {
                  self.Clear();
                  return None();
                }));
    c.AddProperty("Count", "Integer", Getter<TCollection>([](TCollection &self) { return Variant(self.Count()); }));
    // Reading is the only case handled, so the call-back need not look at the member name; an item
    // cannot be replaced by assignment.
    c.AddDefaultProperty("Items", "Integer", "TCollectionItem",
                         Method<TCollection>([](TCollection &self, TvnMethodHelper &caller) {
                           return ObjectValue(self.Items(IntArg(caller, 0)));
                         }),
                         true);
  });
}

// Exposes TList as a list of objects. Items go in as bare addresses and the list does not keep
// them alive, so the two directions differ: writing takes what the script passes, while reading
// goes through ListedObject.
void AddList(TvnScript &script) {
  // Items are object addresses; reading one back checks that the object still lives.
  RegisterClass(script, HostClass<TList>(), "TObject", [](TvnClassVariable &c) {
    c.AddMethod("function Add(Item: TObject): Integer", Method<TList>([](TList &self, TvnMethodHelper &caller) {
                  // Nil is a valid item, so the argument is read with ParamObject and not with
                  // RequiredArg. The same holds for IndexOf, Insert and Remove below.
                  return Variant(self.Add(caller.ParamObject<TObject>(0)));
                }));
    c.AddMethod("procedure Clear", Method<TList>([](TList &self, TvnMethodHelper &) {
                  self.Clear();
                  return None();
                }));
    c.AddMethod("procedure Delete(Index: Integer)", Method<TList>([](TList &self, TvnMethodHelper &caller) {
                  self.Delete(IntArg(caller, 0));
                  return None();
                }));
    c.AddMethod("function IndexOf(Item: TObject): Integer", Method<TList>([](TList &self, TvnMethodHelper &caller) {
                  return Variant(self.IndexOf(caller.ParamObject<TObject>(0)));
                }));
    c.AddMethod("procedure Insert(Index: Integer; Item: TObject)",
                Method<TList>([](TList &self, TvnMethodHelper &caller) {
                  self.Insert(IntArg(caller, 0), caller.ParamObject<TObject>(1));
                  return None();
                }));
    c.AddMethod("function Remove(Item: TObject): Integer", Method<TList>([](TList &self, TvnMethodHelper &caller) {
                  return Variant(self.Remove(caller.ParamObject<TObject>(0)));
                }));
    c.AddProperty("Count", "Integer", Getter<TList>([](TList &self) { return Variant(self.Count()); }));
    // One call-back serves both reading and writing, so it is written out in full: Method would
    // hide the member name, the only thing that tells the two apart.
    c.AddDefaultProperty("Items", "Integer", "TObject", [](TObject *instance, const TvnHostClass *,
                                                            const AnsiString &name, TvnMethodHelper &caller) {
      TList &self = Self<TList>(instance);
      // The name arrives in upper case with ".SET" appended for an assignment. The literal must
      // follow the property name: if the property were renamed and this text not, an assignment
      // would fall through to the read below and change nothing.
      if (name == "ITEMS.SET") {
        // The assigned value sits just behind the indexes. For Items[3] := X the parameter count
        // is 1, parameter 0 is the index 3 and parameter 1, at the position of the count, is X.
        self.SetItems(IntArg(caller, 0), AssignedValue(caller).ToObject());
        return None();
      }
      // An address whose object has been freed raises EInvalidPointer here, and an empty slot
      // reads as nil. Returning the stored address directly would hand the script a dangling
      // object.
      return ListedObject(self.Items(IntArg(caller, 0)));
    });
  });
}

// Registers the abstract string list and its concrete descendant. What works on any list belongs
// to TStrings, so that it is reachable through every property declared as TStrings; only sorting,
// searching in sorted order and the duplicates rule are added to TStringList. Text arguments go
// through StrArg or VarToStr, so a number given where text is expected is converted.
void AddStrings(TvnScript &script) {
  RegisterClass(script, HostClass<TStrings>(), "TPersistent", [](TvnClassVariable &c) {
    c.AddMethod("function Add(const S: string): Integer", Method<TStrings>([](TStrings &self, TvnMethodHelper &caller) {
                  return Variant(self.Add(StrArg(caller, 0)));
                }));
    c.AddMethod("function AddObject(const S: string; AObject: TObject): Integer",
                Method<TStrings>([](TStrings &self, TvnMethodHelper &caller) {
                  return Variant(self.AddObject(StrArg(caller, 0), caller.ParamObject<TObject>(1)));
                }));
    c.AddMethod("procedure Clear", Method<TStrings>([](TStrings &self, TvnMethodHelper &) {
                  self.Clear();
                  return None();
                }));
    c.AddMethod("procedure Delete(Index: Integer)", Method<TStrings>([](TStrings &self, TvnMethodHelper &caller) {
                  self.Delete(IntArg(caller, 0));
                  return None();
                }));
    c.AddMethod("function IndexOf(const S: string): Integer",
                Method<TStrings>([](TStrings &self, TvnMethodHelper &caller) {
                  return Variant(self.IndexOf(StrArg(caller, 0)));
                }));
    c.AddMethod("function IndexOfName(const Name: string): Integer",
                Method<TStrings>([](TStrings &self, TvnMethodHelper &caller) {
                  return Variant(self.IndexOfName(StrArg(caller, 0)));
                }));
    c.AddMethod("function IndexOfObject(AObject: TObject): Integer",
                Method<TStrings>([](TStrings &self, TvnMethodHelper &caller) {
                  return Variant(self.IndexOfObject(caller.ParamObject<TObject>(0)));
                }));
    c.AddMethod("procedure Insert(Index: Integer; const S: string)",
                Method<TStrings>([](TStrings &self, TvnMethodHelper &caller) {
                  self.Insert(IntArg(caller, 0), StrArg(caller, 1));
                  return None();
                }));
    c.AddMethod("procedure InsertObject(Index: Integer; const S: string; AObject: TObject)",
                Method<TStrings>([](TStrings &self, TvnMethodHelper &caller) {
                  self.InsertObject(IntArg(caller, 0), StrArg(caller, 1), caller.ParamObject<TObject>(2));
                  return None();
                }));
    c.AddMethod("procedure LoadFromFile(const FileName: string)",
                Method<TStrings>([](TStrings &self, TvnMethodHelper &caller) {
                  self.LoadFromFile(StrArg(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure LoadFromStream(Stream: TStream)",
                Method<TStrings>([](TStrings &self, TvnMethodHelper &caller) {
                  // The platform method takes a reference, so nil has to be stopped first:
                  // RequiredArg raises EInvalidPointer with "Parameter 1 is nil", counting from 1
                  // where the call-back counts from 0.
                  self.LoadFromStream(RequiredArg<TStream>(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure SaveToFile(const FileName: string)",
                Method<TStrings>([](TStrings &self, TvnMethodHelper &caller) {
                  self.SaveToFile(StrArg(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure Move(CurIndex, NewIndex: Integer)",
                Method<TStrings>([](TStrings &self, TvnMethodHelper &caller) {
                  self.Move(IntArg(caller, 0), IntArg(caller, 1));
                  return None();
                }));
    c.AddMethod("procedure SaveToStream(Stream: TStream)",
                Method<TStrings>([](TStrings &self, TvnMethodHelper &caller) {
                  self.SaveToStream(RequiredArg<TStream>(caller, 0));
                  return None();
                }));
    c.AddProperty("CommaText", "string", Getter<TStrings>([](TStrings &self) { return Variant(self.CommaText()); }),
                  Setter<TStrings>([](TStrings &self, const Variant &value) { self.SetCommaText(VarToStr(value)); }));
    c.AddProperty("Count", "Integer", Getter<TStrings>([](TStrings &self) { return Variant(self.Count()); }));
    c.AddIndexProperty("Names", "Integer", "string", Method<TStrings>([](TStrings &self, TvnMethodHelper &caller) {
                         return Variant(self.Names(IntArg(caller, 0)));
                       }),
                       true);
    // Follows the pattern of TList.Items: assignments store the address as given, and reads go
    // through ListedObject because the list can outlive the objects attached to its strings.
    c.AddIndexProperty("Objects", "Integer", "TObject", [](TObject *instance, const TvnHostClass *,
                                                            const AnsiString &name, TvnMethodHelper &caller) {
      TStrings &self = Self<TStrings>(instance);
      if (name == "OBJECTS.SET") {
        self.SetObjects(IntArg(caller, 0), AssignedValue(caller).ToObject());
        return None();
      }
      return ListedObject(self.Objects(IntArg(caller, 0)));
    });
    // The index is text here, not a number, so parameter 0 is read with StrArg. Values['Width'] :=
    // 100 arrives as the key Width in parameter 0 and the value 100 in parameter 1, and is stored
    // as the text 100.
    c.AddIndexProperty("Values", "String", "string", [](TObject *instance, const TvnHostClass *,
                                                        const AnsiString &name, TvnMethodHelper &caller) {
      TStrings &self = Self<TStrings>(instance);
      if (name == "VALUES.SET") {
        self.SetValues(StrArg(caller, 0), VarToStr(AssignedValue(caller)));
        return None();
      }
      return Variant(self.Values(StrArg(caller, 0)));
    });
    // Being the default property, it is also what a script reaches by indexing the list itself, so
    // List[0] and List.Strings[0] are the same. The name tested for is that of the property in
    // both cases.
    c.AddDefaultProperty("Strings", "Integer", "string", [](TObject *instance, const TvnHostClass *,
                                                            const AnsiString &name, TvnMethodHelper &caller) {
      TStrings &self = Self<TStrings>(instance);
      if (name == "STRINGS.SET") {
        self.SetStrings(IntArg(caller, 0), VarToStr(AssignedValue(caller)));
        return None();
      }
      return Variant(self.Strings(IntArg(caller, 0)));
    });
    c.AddProperty("Text", "string", Getter<TStrings>([](TStrings &self) { return Variant(self.Text()); }),
                  Setter<TStrings>([](TStrings &self, const Variant &value) { self.SetText(VarToStr(value)); }));
  });

  RegisterClass(script, HostClass<TStringList>(), "TStrings", [](TvnClassVariable &c) {
    c.AddMethod("function Find(s: String; var Index: Integer): Boolean",
                Method<TStringList>([](TStringList &self, TvnMethodHelper &caller) {
                  // Find reports the position through a C++ reference, which the script's var
                  // parameter knows nothing about; it must be copied back by hand after the call.
                  // This is done whether or not the text was found, so the script sees the
                  // position Find left in either case.
                  int index = 0;
                  const bool found = self.Find(StrArg(caller, 0), index);
                  caller.SetParamValue(1, Variant(index));
                  return Variant(found);
                }));
    c.AddMethod("procedure Sort", Method<TStringList>([](TStringList &self, TvnMethodHelper &) {
                  self.Sort();
                  return None();
                }));
    c.AddProperty("Duplicates", "TDuplicates",
                  Getter<TStringList>([](TStringList &self) { return Variant(int(self.Duplicates())); }),
                  Setter<TStringList>([](TStringList &self, const Variant &value) {
                    const int rule = value.ToInt();
                    // Checked before the cast, because the script may assign any integer to the
                    // property and a value outside the enumeration must not reach the list. With
                    // the three members registered above, 0 to 2 pass and 3 or -1 raises
                    // ERangeError.
                    if (rule < dupIgnore || rule > dupError)
                      throw ERangeError(QString("%1 is no TDuplicates value").arg(rule));
                    self.SetDuplicates(TDuplicates(rule));
                  }));
    c.AddProperty("Sorted", "Boolean", Getter<TStringList>([](TStringList &self) { return Variant(self.Sorted()); }),
                  Setter<TStringList>([](TStringList &self, const Variant &value) { self.SetSorted(value.ToBool()); }));
  });
}

// Registers the stream base class with its file and memory descendants. A script has no raw
// buffers, so Read and Write use strings in their place: the stream holds bytes in the system code
// page, the script holds wide text, and the conversion happens in these call-backs. Counts and
// results are therefore in bytes, which for a multi-byte code page need not equal the number of
// characters.
void AddStreams(TvnScript &script) {
  RegisterClass(script, HostClass<TStream>(), "TObject", [](TvnClassVariable &c) {
    // Never more than what is left: a huge Count must not allocate its size.
    c.AddMethod("function Read(var Buffer: string; Count: Longint): Longint",
                Method<TStream>([](TStream &self, TvnMethodHelper &caller) {
                  // The position may lie behind the end: with a size of 10 and a position of 15
                  // the difference is -5, which becomes 0. This also keeps the upper bound of the
                  // clamp below from falling under its lower bound, for which std::clamp is
                  // undefined.
                  const Int64 left = std::max<Int64>(0, self.Size() - self.Position());
                  // With a size of 10 and a position of 7, a Count of 100 becomes 3; a negative
                  // Count becomes 0 and reads nothing.
                  const Int64 count = std::clamp<Int64>(IntArg(caller, 1), 0, left);
                  AnsiString buffer(std::size_t(count), '\0');
                  // Read may deliver fewer bytes than asked for, so the buffer is cut to what
                  // came. Otherwise the zero bytes it was filled with would end up in the script's
                  // text.
                  buffer.resize(std::size_t(self.Read(buffer.data(), count)));
                  // Buffer is a var parameter, so its new text is written back to parameter 0 and
                  // replaces what the variable held.
                  caller.SetParamValue(0, Variant(SystemToWide(buffer)));
                  // Taken from the byte buffer and not from the converted text, so that it agrees
                  // with how far the stream moved.
                  return Variant(int(buffer.size()));
                }));
    // Count is limited to the text given: the rest would be read from beyond it.
    c.AddMethod("function Write(Buffer: string; Count: Longint): Longint",
                Method<TStream>([](TStream &self, TvnMethodHelper &caller) {
                  // Converted before the count is limited, since the limit has to be the length in
                  // bytes of what is really written. For the text abc a Count of 10 becomes 3, and
                  // a negative one becomes 0.
                  const AnsiString buffer = WideToSystem(StrArg(caller, 0));
                  const Int64 count = std::clamp<Int64>(IntArg(caller, 1), 0, Int64(buffer.size()));
                  return Variant(int(self.Write(buffer.data(), count)));
                }));
    c.AddMethod("function Seek(Offset: Longint; Origin: Word): Longint",
                Method<TStream>([](TStream &self, TvnMethodHelper &caller) {
                  const int origin = IntArg(caller, 1);
                  // Origin comes as a plain number, so it is checked before the cast to
                  // TSeekOrigin. The soFrom constants 0, 1 and 2 pass; 3 raises EStreamError and
                  // leaves the position alone.
                  if (origin < soBeginning || origin > soEnd)
                    throw EStreamError(QString("Invalid seek origin %1").arg(origin));
                  return Variant(int(self.Seek(IntArg(caller, 0), TSeekOrigin(origin))));
                }));
    c.AddMethod("function CopyFrom(Source: TStream; Count: Longint): Longint",
                Method<TStream>([](TStream &self, TvnMethodHelper &caller) {
                  return Variant(self.CopyFrom(RequiredArg<TStream>(caller, 0), IntArg(caller, 1)));
                }));
    // The value is read as 64 bits, so a position beyond the Longint range of the declaration is
    // not cut on its way in. Size below has no setter and can only be read.
    c.AddProperty("Position", "Longint", Getter<TStream>([](TStream &self) { return Variant(self.Position()); }),
                  Setter<TStream>([](TStream &self, const Variant &value) { self.SetPosition(value.ToInt64()); }));
    c.AddProperty("Size", "Longint", Getter<TStream>([](TStream &self) { return Variant(self.Size()); }));
  });
  RegisterClass(script, HostClass<TFileStream>(), "TStream", [](TvnClassVariable &c) {
    // This constructor takes arguments that ConstructForScript does not pass on, so the stream is
    // made here and then recorded with AdoptByScript. Without that step a script's Free would be
    // refused and nothing would free the stream with the script.
    c.AddConstructor("constructor Create(Filename: String; Mode: Word)", Function([](TvnMethodHelper &caller) {
                       // When the file cannot be opened the constructor throws, and the script
                       // gets the exception with nothing recorded. Otherwise release() hands the
                       // stream over to AdoptByScript, so the unique_ptr does not delete it on
                       // return.
                       auto stream = std::make_unique<TFileStream>(StrArg(caller, 0), unsigned(IntArg(caller, 1)));
                       return ObjectValue(AdoptByScript(stream.release(), caller));
                     }));
  });
  // Adds what needs the whole content at once. The stream variants raise EInvalidPointer for nil;
  // the file variants pass the name on as wide text, without the code page conversion used for
  // buffers.
  RegisterClass(script, HostClass<TMemoryStream>(), "TStream", [](TvnClassVariable &c) {
    c.AddMethod("procedure Clear", Method<TMemoryStream>([](TMemoryStream &self, TvnMethodHelper &) {
                  self.Clear();
                  return None();
                }));
    c.AddMethod("procedure LoadFromStream(Stream: TStream)",
                Method<TMemoryStream>([](TMemoryStream &self, TvnMethodHelper &caller) {
                  self.LoadFromStream(RequiredArg<TStream>(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure LoadFromFile(Filename: String)",
                Method<TMemoryStream>([](TMemoryStream &self, TvnMethodHelper &caller) {
                  self.LoadFromFile(StrArg(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure SaveToStream(Stream: TStream)",
                Method<TMemoryStream>([](TMemoryStream &self, TvnMethodHelper &caller) {
                  self.SaveToStream(RequiredArg<TStream>(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure SaveToFile(Filename: String)",
                Method<TMemoryStream>([](TMemoryStream &self, TvnMethodHelper &caller) {
                  self.SaveToFile(StrArg(caller, 0));
                  return None();
                }));
  });
}

// Registers TComponent with a constructor of its own, because a component is created with an
// owner.
void AddComponent(TvnScript &script) {
  RegisterClass(script, HostClass<TComponent>(), "TPersistent", [](TvnClassVariable &c) {
    c.AddConstructor("constructor Create(AOwner: TComponent)", Function([](TvnMethodHelper &caller) {
                       // The owner may be nil: ParamObject then gives nullptr, the same as the
                       // default of ConstructForScript. The component is recorded as the script's
                       // own in both cases.
                       return ObjectValue(ConstructForScript(caller, caller.ParamObject<TComponent>(0)));
                     }));
    // Read only: the owner is chosen in the constructor call.
    c.AddProperty("Owner", "TComponent",
                  Getter<TComponent>([](TComponent &self) { return ObjectValue(self.Owner()); }));
  });
}

// Registers the XML tree and the document that holds it. Items keep their names, texts and
// attributes as byte strings in the system code page, so each of these is converted where it
// crosses between script and item; file names are passed on unconverted. A new text member needs
// the same pair of conversions, or characters outside ASCII would come out wrong.
void AddXMLClasses(TvnScript &script) {
  RegisterClass(script, HostClass<TvnXMLItem>(), "TObject", [](TvnClassVariable &c) {
    c.AddConstructor("constructor Create", Function([](TvnMethodHelper &caller) {
                       return ObjectValue(ConstructForScript(caller));
                     }));
    c.AddMethod("procedure AddItem(Item: TvnXMLItem)", Method<TvnXMLItem>([](TvnXMLItem &self, TvnMethodHelper &caller) {
                  // RequiredArg returns a reference and the item wants a pointer, hence the
                  // address operator. The detour keeps nil out of the tree: AddItem(nil) raises
                  // EInvalidPointer before the item is touched. InsertItem does the same with its
                  // second argument.
                  self.AddItem(&RequiredArg<TvnXMLItem>(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure Clear", Method<TvnXMLItem>([](TvnXMLItem &self, TvnMethodHelper &) {
                  self.Clear();
                  return None();
                }));
    c.AddMethod("procedure InsertItem(Index: Integer; Item: TvnXMLItem)",
                Method<TvnXMLItem>([](TvnXMLItem &self, TvnMethodHelper &caller) {
                  self.InsertItem(IntArg(caller, 0), &RequiredArg<TvnXMLItem>(caller, 1));
                  return None();
                }));
    c.AddMethod("function Add: TvnXMLItem", Method<TvnXMLItem>([](TvnXMLItem &self, TvnMethodHelper &) {
                  return ObjectValue(self.Add());
                }));
    c.AddMethod("function Find(const Name: String): Integer",
                Method<TvnXMLItem>([](TvnXMLItem &self, TvnMethodHelper &caller) {
                  // The name is converted first because the item compares byte strings. Find
                  // answers with an index for use with Items, FindItem with the item itself.
                  return Variant(self.Find(WideToSystem(StrArg(caller, 0))));
                }));
    c.AddMethod("function FindItem(const Name: String): TvnXMLItem",
                Method<TvnXMLItem>([](TvnXMLItem &self, TvnMethodHelper &caller) {
                  return ObjectValue(self.FindItem(WideToSystem(StrArg(caller, 0))));
                }));
    c.AddMethod("function Root: TvnXMLItem",
                Method<TvnXMLItem>([](TvnXMLItem &self, TvnMethodHelper &) { return ObjectValue(self.Root()); }));
    c.AddProperty("Data", "Integer", Getter<TvnXMLItem>([](TvnXMLItem &self) { return Variant(int(self.Data())); }),
                  Setter<TvnXMLItem>([](TvnXMLItem &self, const Variant &value) { self.SetData(value.ToInt()); }));
    c.AddProperty("Count", "Integer", Getter<TvnXMLItem>([](TvnXMLItem &self) { return Variant(self.Count()); }));
    c.AddDefaultProperty("Items", "Integer", "TvnXMLItem",
                         Method<TvnXMLItem>([](TvnXMLItem &self, TvnMethodHelper &caller) {
                           return ObjectValue(self.Items(IntArg(caller, 0)));
                         }),
                         true);
    c.AddIndexProperty("Prop", "String", "String", [](TObject *instance, const TvnHostClass *, const AnsiString &name,
                                                      TvnMethodHelper &caller) {
      TvnXMLItem &self = Self<TvnXMLItem>(instance);
      // Converted ahead of the branch, since reading and writing need the same key.
      const AnsiString key = WideToSystem(StrArg(caller, 0));
      // For Prop['Width'] := 100 the key is Width and the assigned value, parameter 1, is stored
      // as the text 100. Any other name means a read, whose result is converted back to wide text.
      if (name == "PROP.SET") {
        self.SetProp(key, WideToSystem(VarToStr(AssignedValue(caller))));
        return None();
      }
      return Variant(SystemToWide(self.Prop(key)));
    });
    // Getter and setter convert in opposite directions and must stay a pair, so that a name read
    // and assigned back is unchanged as far as the code page can hold it. Text below does the
    // same.
    c.AddProperty("Name", "String",
                  Getter<TvnXMLItem>([](TvnXMLItem &self) { return Variant(SystemToWide(self.Name())); }),
                  Setter<TvnXMLItem>([](TvnXMLItem &self, const Variant &value) {
                    self.SetName(WideToSystem(VarToStr(value)));
                  }));
    // Has no setter; a script places an item in the tree through AddItem, InsertItem or Add of the
    // item above it.
    c.AddProperty("Parent", "TvnXMLItem",
                  Getter<TvnXMLItem>([](TvnXMLItem &self) { return ObjectValue(self.Parent()); }));
    c.AddProperty("Text", "String",
                  Getter<TvnXMLItem>([](TvnXMLItem &self) { return Variant(SystemToWide(self.Text())); }),
                  Setter<TvnXMLItem>([](TvnXMLItem &self, const Variant &value) {
                    self.SetText(WideToSystem(VarToStr(value)));
                  }));
  });
  // The document itself offers only loading, saving and its root; the content is reached through
  // Root and the members of TvnXMLItem.
  RegisterClass(script, HostClass<TvnXMLDocument>(), "TObject", [](TvnClassVariable &c) {
    c.AddConstructor("constructor Create", Function([](TvnMethodHelper &caller) {
                       return ObjectValue(ConstructForScript(caller));
                     }));
    c.AddMethod("procedure SaveToStream(Stream: TStream)",
                Method<TvnXMLDocument>([](TvnXMLDocument &self, TvnMethodHelper &caller) {
                  self.SaveToStream(RequiredArg<TStream>(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure LoadFromStream(Stream: TStream)",
                Method<TvnXMLDocument>([](TvnXMLDocument &self, TvnMethodHelper &caller) {
                  self.LoadFromStream(RequiredArg<TStream>(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure SaveToFile(const FileName: String)",
                Method<TvnXMLDocument>([](TvnXMLDocument &self, TvnMethodHelper &caller) {
                  self.SaveToFile(StrArg(caller, 0));
                  return None();
                }));
    c.AddMethod("procedure LoadFromFile(const FileName: String)",
                Method<TvnXMLDocument>([](TvnXMLDocument &self, TvnMethodHelper &caller) {
                  self.LoadFromFile(StrArg(caller, 0));
                  return None();
                }));
    // Read only, so a script builds its content below the root it gets here rather than assigning
    // another one.
    c.AddProperty("Root", "TvnXMLItem",
                  Getter<TvnXMLDocument>([](TvnXMLDocument &self) { return ObjectValue(self.Root()); }));
  });
}

} // namespace

// Runs the groups in the order their ancestors need: AddObjectClasses registers TObject and
// TPersistent, which all later groups name. Member declarations are freer, because they are added
// when a class is first asked for a member: TStrings.LoadFromStream can name TStream although
// AddStreams runs after AddStrings.
TFunctions::TFunctions(TvnScript &script) : TvnRTTIModule(script) {
  AddConstantsAndTypes(script);
  AddObjectClasses(script);
  AddList(script);
  AddStrings(script);
  AddStreams(script);
  AddComponent(script);
  AddXMLClasses(script);
}

} // namespace qlx::bindings::classes_rtti
