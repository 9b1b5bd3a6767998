// Registrations of the ini-file classes. The text ini files keep quoted values,
// repeated keys and comments as they are; the stream members move the lines
// unchanged.
#include "script/bindings/ini_rtti.h"

#include "platform/rtl/ini_files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"
#include "platform/rtl/string_utils.h"
#include "script/bindings/binding_support.h"

#include <QFileInfo>
#include <set>

namespace qlx::bindings::ini_rtti {

namespace {

using I = TCustomIniFile;
using T = TTextIniFile;

// The key layout shared by WriteTStrings and ReadTStrings: index 0 gives Items0 and index 12 gives
// Items12, with no padding. ItemIndex compares its result against this spelling, so a change here
// changes which keys of existing files are still recognised.
QString Key(int index) { return "Items" + QString::number(index); }

// Stores the list as Items0, Items1 and so on, plus a Count key that ReadTStrings uses as its
// upper bound. An empty list writes no items and Count=0, so reading it back gives an empty list
// rather than old content.
void WriteTStrings(I &ini, const QString &section, const TStrings &value, bool isClear) {
  // Without the erase, keys from an earlier, longer list stay in the section. Writing two strings
  // over five leaves Items2 to Items4 in the file, but Count becomes 2 and ReadTStrings then
  // ignores them.
  if (isClear)
    ini.EraseSection(section);
  for (int i = 0; i < value.Count(); ++i)
    ini.WriteString(section, Key(i), value.Strings(i));
  // Count is written even when nothing was erased, because it separates the current items from
  // leftovers of a longer list.
  ini.WriteInteger(section, "Count", value.Count());
}

// The number N of a key named ItemsN as Key writes it; -1 for other keys.
int ItemIndex(const QString &key) {
  // The prefix must stay equal to the one in Key; its length also decides where the number begins.
  const QString prefix = QStringLiteral("Items");
  if (!key.startsWith(prefix, Qt::CaseInsensitive))
    return -1;
  // toInt reports failure through ok, which covers a bare "Items" and a suffix such as "ItemsX" or
  // one too large for an int.
  bool ok = false;
  const int index = key.mid(prefix.size()).toInt(&ok);
  // Rebuilding the key from the number rejects other spellings of the same number: "Items007"
  // parses to 7, but Key(7) is "Items7", so the result is -1. A difference in case alone, as in
  // "items7", is accepted. Without this test ReadTStrings would look up a key that the section may
  // not hold.
  return ok && index >= 0 && SameText(Key(index), key) ? index : -1;
}

// The items below the section's Count that the file holds, in their order:
// a Count larger than the file costs nothing.
void ReadTStrings(I &ini, const QString &section, TStrings &value, bool isClear) {
  // A section without Count reads as 0, so no item passes the range test below; the target list is
  // still cleared when isClear is set.
  const int count = ini.ReadInteger(section, "Count", 0);
  TStringList keys;
  ini.ReadSection(section, keys);
  // The set puts the indexes in numeric order, whatever order the lines have in the file, and
  // drops repeated keys. Keys Items10, Items2, Items2 with a Count of 11 give 2 and then 10.
  std::set<int> items;
  for (int i = 0; i < keys.Count(); ++i)
    if (const int index = ItemIndex(keys.Strings(i)); index >= 0 && index < count)
      items.insert(index);
  // Clearing waits until the keys have been gathered. With isClear false the items are appended to
  // what the list already holds.
  if (isClear)
    value.Clear();
  // Gaps are closed, not filled: with Items0 and Items2 present and a Count of 3, two strings are
  // added, and the one from Items2 lands directly after the first.
  for (int index : items)
    value.Add(ini.ReadString(section, Key(index), QString()));
}

// The values of a section without their names, each the value of the first
// line with that line's name.
void ReadSectionValuesEx(I &ini, const QString &section, TStrings &strings) {
  // The section goes into a local list first, because both the name and the value of a line are
  // needed while the caller's list is to receive values alone.
  TStringList lines;
  ini.ReadSectionValues(section, lines);
  strings.Clear();
  // The value is looked up by name, not by position, so the result has one entry per line but
  // repeated names share a value: the lines a=1 and a=2 give "1" twice.
  for (int i = 0; i < lines.Count(); ++i)
    strings.Add(lines.Values(lines.Names(i)));
}

// Copies the lines of the ini file to the stream. Where they come from depends on the class: a
// TMemIniFile supplies the lines it holds, including changes not yet in its file, while for
// another text ini file they are read from disk. A null stream leaves everything as it is.
void SaveToStream(T &ini, TStream *stream) {
  if (!stream)
    return;
  // If the file does not exist the list stays empty and is saved as such, so a TIniFile that has
  // written nothing yet does not fail on loading.
  TStringList lines;
  if (auto *memory = dynamic_cast<TMemIniFile *>(&ini))
    memory->GetStrings(lines);
  else if (QFileInfo::exists(ini.FileName()))
    lines.LoadFromFile(ini.FileName());
  lines.SaveToStream(*stream);
}

// A TIniFile's file is rewritten at once; a TMemIniFile changes in memory
// until it writes itself.
void LoadFromStream(T &ini, TStream *stream) {
  // A null stream is ignored before anything is touched, so the present content of the ini file
  // survives the call.
  if (!stream)
    return;
  // The stream is read completely into a list before the target is changed; a read that throws
  // therefore leaves the file or the lines in memory as they were.
  TStringList lines;
  lines.LoadFromStream(*stream);
  if (auto *memory = dynamic_cast<TMemIniFile *>(&ini))
    memory->SetStrings(lines);
  else
    lines.SaveToFile(ini.FileName());
}

// Registers the members common to the ini classes on TCustomIniFile. It has to run before
// AddTextIniFiles, which names this class as the parent of its two classes.
void AddCustomIniFile(TvnScript &script) {
  RegisterClass(script, HostClass<TCustomIniFile>(), "TObject", [](TvnClassVariable &c) {
    c.AddConstructor("constructor Create(const FileName: String)", Function([](TvnMethodHelper &caller) {
                       // ConstructClass tells which class the script is creating, since this
                       // constructor also serves descendants. TIniFile depends on that: its own
                       // registration adds no constructor. The comparisons are by address of the
                       // HostClass object.
                       const TvnHostClass *cls = caller.ConstructClass();
                       const QString fileName = StrArg(caller, 0);
                       if (cls == &HostClass<TMemIniFile>())
                         return ObjectValue(AdoptByScript(new TMemIniFile(fileName), caller));
                       if (cls == &HostClass<TIniFile>())
                         return ObjectValue(AdoptByScript(new TIniFile(fileName), caller));
                       return ObjectValue(ConstructForScript(caller)); // refuses the abstract class
                     }));
    c.AddMethod("function ReadInteger(const Section, Ident: String; Default: LongInt): LongInt",
                Method<I>([](I &self, TvnMethodHelper &caller) {
                  return Variant(self.ReadInteger(StrArg(caller, 0), StrArg(caller, 1), IntArg(caller, 2)));
                }));
    c.AddMethod("procedure WriteInteger(const Section, Ident: String; Value: LongInt)",
                Method<I>([](I &self, TvnMethodHelper &caller) {
                  self.WriteInteger(StrArg(caller, 0), StrArg(caller, 1), IntArg(caller, 2));
                  return None();
                }));
    c.AddMethod("function ReadBool(const Section, Ident: String; Default: Boolean): Boolean",
                Method<I>([](I &self, TvnMethodHelper &caller) {
                  return Variant(self.ReadBool(StrArg(caller, 0), StrArg(caller, 1), BoolArg(caller, 2)));
                }));
    c.AddMethod("procedure WriteBool(const Section, Ident: String; Value: Boolean)",
                Method<I>([](I &self, TvnMethodHelper &caller) {
                  self.WriteBool(StrArg(caller, 0), StrArg(caller, 1), BoolArg(caller, 2));
                  return None();
                }));
    using TRead = TDateTime (I::*)(const QString &, const QString &, TDateTime);
    using TWrite = void (I::*)(const QString &, const QString &, TDateTime);
    // Builds the callback for a date read from a pointer to the member function, so ReadDate,
    // ReadDateTime and ReadTime share one body. The pointer is captured by value because the
    // callback runs long after this function has returned.
    const auto readDate = [](TRead read) {
      return Method<I>([read](I &self, TvnMethodHelper &caller) {
        // FromDate makes the result a date variant, and the default is taken with ToDate, so both
        // directions keep the date type that the script declaration promises.
        return Variant::FromDate((self.*read)(StrArg(caller, 0), StrArg(caller, 1), caller.ParamValue(2).ToDate()));
      });
    };
    // The writing counterpart of readDate, for the three members that take a section, a name and a
    // date and return nothing.
    const auto writeDate = [](TWrite write) {
      return Method<I>([write](I &self, TvnMethodHelper &caller) {
        (self.*write)(StrArg(caller, 0), StrArg(caller, 1), caller.ParamValue(2).ToDate());
        return None();
      });
    };
    c.AddMethod("function ReadDate(const Section, Name: String; Default: TDateTime): TDateTime",
                readDate(&I::ReadDate));
    c.AddMethod("procedure WriteDate(const Section, Name: String; Value: TDateTime)", writeDate(&I::WriteDate));
    c.AddMethod("function ReadDateTime(const Section, Name: String; Default: TDateTime): TDateTime",
                readDate(&I::ReadDateTime));
    c.AddMethod("procedure WriteDateTime(const Section, Name: String; Value: TDateTime)",
                writeDate(&I::WriteDateTime));
    c.AddMethod("function ReadFloat(const Section, Name: String; Default: Double): Double",
                Method<I>([](I &self, TvnMethodHelper &caller) {
                  return Variant(self.ReadFloat(StrArg(caller, 0), StrArg(caller, 1), FloatArg(caller, 2)));
                }));
    c.AddMethod("procedure WriteFloat(const Section, Name: String; Value: Double)",
                Method<I>([](I &self, TvnMethodHelper &caller) {
                  self.WriteFloat(StrArg(caller, 0), StrArg(caller, 1), FloatArg(caller, 2));
                  return None();
                }));
    c.AddMethod("function ReadTime(const Section, Name: String; Default: TDateTime): TDateTime",
                readDate(&I::ReadTime));
    c.AddMethod("procedure WriteTime(const Section, Name: String; Value: TDateTime);", writeDate(&I::WriteTime));
    c.AddMethod("function ReadBinaryStream(const Section, Name: String; Value: TStream): Integer",
                Method<I>([](I &self, TvnMethodHelper &caller) {
                  return Variant(
                      self.ReadBinaryStream(StrArg(caller, 0), StrArg(caller, 1), RequiredArg<TStream>(caller, 2)));
                }));
    c.AddMethod("procedure WriteBinaryStream(const Section, Name: String; Value: TStream)",
                Method<I>([](I &self, TvnMethodHelper &caller) {
                  self.WriteBinaryStream(StrArg(caller, 0), StrArg(caller, 1), RequiredArg<TStream>(caller, 2));
                  return None();
                }));
    c.AddMethod("function SectionExists(const Section: String): Boolean",
                Method<I>([](I &self, TvnMethodHelper &caller) { return Variant(self.SectionExists(StrArg(caller, 0))); }));
    c.AddMethod("function ValueExists(const Section, Ident: String): Boolean",
                Method<I>([](I &self, TvnMethodHelper &caller) {
                  return Variant(self.ValueExists(StrArg(caller, 0), StrArg(caller, 1)));
                }));
    // IsClear is read as the third argument in both list methods; its default of True stands in
    // the declaration, so a script that leaves it out replaces the old content.
    c.AddMethod("procedure WriteTStrings(const Section :String; Value :TStrings; IsClear :Boolean = True)",
                Method<I>([](I &self, TvnMethodHelper &caller) {
                  WriteTStrings(self, StrArg(caller, 0), RequiredArg<TStrings>(caller, 1), BoolArg(caller, 2));
                  return None();
                }));
    // The declared String result is never set: the call answers 0.
    c.AddMethod("function ReadTStrings(const Section :String; Value :TStrings; IsClear :Boolean = True): String;",
                Method<I>([](I &self, TvnMethodHelper &caller) {
                  ReadTStrings(self, StrArg(caller, 0), RequiredArg<TStrings>(caller, 1), BoolArg(caller, 2));
                  return None();
                }));
    c.AddProperty("FileName", "String", Getter<I>([](I &self) { return Variant(self.FileName()); }));
  });
}

// The members TMemIniFile and TIniFile share.
void AddTextIniMembers(TvnClassVariable &c) {
  // WriteString and ReadString are registered here, on the two text classes, and not on
  // TCustomIniFile, although the C++ base class has them as well. The callbacks take T, the common
  // C++ base of both classes, so one set of bodies serves both.
  c.AddMethod("procedure WriteString(const Section, Ident, Value: String)", Method<T>([](T &self, TvnMethodHelper &caller) {
                self.WriteString(StrArg(caller, 0), StrArg(caller, 1), StrArg(caller, 2));
                return None();
              }));
  c.AddMethod("function ReadString(const Section, Ident, Default: String): String;",
              Method<T>([](T &self, TvnMethodHelper &caller) {
                return Variant(self.ReadString(StrArg(caller, 0), StrArg(caller, 1), StrArg(caller, 2)));
              }));
  c.AddMethod("procedure ReadSectionValuesEx(const Section: String; Strings: TStrings)",
              Method<T>([](T &self, TvnMethodHelper &caller) {
                ReadSectionValuesEx(self, StrArg(caller, 0), RequiredArg<TStrings>(caller, 1));
                return None();
              }));
  c.AddMethod("procedure DeleteKey(const Section, Ident: String)", Method<T>([](T &self, TvnMethodHelper &caller) {
                self.DeleteKey(StrArg(caller, 0), StrArg(caller, 1));
                return None();
              }));
  c.AddMethod("procedure ReadSection(const Section: String; Strings: TStrings)",
              Method<T>([](T &self, TvnMethodHelper &caller) {
                self.ReadSection(StrArg(caller, 0), RequiredArg<TStrings>(caller, 1));
                return None();
              }));
  c.AddMethod("procedure ReadSections(Strings: TStrings)", Method<T>([](T &self, TvnMethodHelper &caller) {
                self.ReadSections(RequiredArg<TStrings>(caller, 0));
                return None();
              }));
  c.AddMethod("procedure ReadSectionValues(const Section: String; Strings: TStrings)",
              Method<T>([](T &self, TvnMethodHelper &caller) {
                self.ReadSectionValues(StrArg(caller, 0), RequiredArg<TStrings>(caller, 1));
                return None();
              }));
  c.AddMethod("procedure EraseSection(const Section: String)", Method<T>([](T &self, TvnMethodHelper &caller) {
                self.EraseSection(StrArg(caller, 0));
                return None();
              }));
  // The stream is fetched with ParamObject as a pointer, because SaveToStream and LoadFromStream
  // deal with null themselves. The other members here pass objects by reference and use
  // RequiredArg.
  c.AddMethod("procedure SaveIniFileToStream(oStream: TStream)", Method<T>([](T &self, TvnMethodHelper &caller) {
                SaveToStream(self, caller.ParamObject<TStream>(0));
                return None();
              }));
  c.AddMethod("procedure LoadIniFileFromStream(oStream: TStream)", Method<T>([](T &self, TvnMethodHelper &caller) {
                LoadFromStream(self, caller.ParamObject<TStream>(0));
                return None();
              }));
}

// Registers the two concrete classes. TMemIniFile gets its own constructor and the members that
// work on lines in memory; TIniFile gets the shared text members and is created through the
// constructor of TCustomIniFile.
void AddTextIniFiles(TvnScript &script) {
  using M = TMemIniFile;
  RegisterClass(script, HostClass<TMemIniFile>(), "TCustomIniFile", [](TvnClassVariable &c) {
    c.AddConstructor("constructor Create(const FileName: String)", Function([](TvnMethodHelper &caller) {
                       return ObjectValue(AdoptByScript(new TMemIniFile(StrArg(caller, 0)), caller));
                     }));
    AddTextIniMembers(c);
    c.AddMethod("procedure Clear", Method<M>([](M &self, TvnMethodHelper &) {
                  self.Clear();
                  return None();
                }));
    c.AddMethod("procedure GetStrings(List: TStrings)", Method<M>([](M &self, TvnMethodHelper &caller) {
                  self.GetStrings(RequiredArg<TStrings>(caller, 0));
                  return None();
                }));
    // Replaces the lines in memory; the file on disk follows at UpdateFile or when the object is
    // freed.
    c.AddMethod("procedure SetStrings(List: TStrings)", Method<M>([](M &self, TvnMethodHelper &caller) {
                  self.SetStrings(RequiredArg<TStrings>(caller, 0));
                  return None();
                }));
    // Free writes a changed file too; this writes it without freeing.
    c.AddMethod("procedure UpdateFile", Method<M>([](M &self, TvnMethodHelper &) {
                  self.UpdateFile();
                  return None();
                }));
  });
  RegisterClass(script, HostClass<TIniFile>(), "TCustomIniFile", AddTextIniMembers);
}

} // namespace

// The order matters: the base class has to be registered before the classes that name it as their
// parent.
TFunctions::TFunctions(TvnScript &script) : TvnRTTIModule(script) {
  AddCustomIniFile(script);
  AddTextIniFiles(script);
}

} // namespace qlx::bindings::ini_rtti
