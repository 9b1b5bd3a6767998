// The basic classes as scripts use them: string lists, lists, streams and
// components made and freed by scripts, the limits of stream reads and writes,
// classes that cannot be made, and objects that are gone or of another class.
#include "binding_test_support.h"

#include <gtest/gtest.h>

namespace {

using qlx::test::TBoundScript;

// One row of the table: the name becomes part of the test's name, the program is a whole script,
// and the output is compared exactly, with one newline after each written value.
struct TProgramCase {
  const char *name;
  const char *program;
  const char *output;
};

class ClassesRTTITest : public ::testing::TestWithParam<TProgramCase> {};

// A compile error ends the test at once, because the run error and the output say nothing about a
// program that never ran.
TEST_P(ClassesRTTITest, PrintsWhatTheProgramComputes) {
  TBoundScript host;
  ASSERT_EQ(host.Run(GetParam().program), "");
  EXPECT_EQ(host.RunError().toStdString(), "");
  EXPECT_EQ(host.Output(), GetParam().output);
}

// Some expected values need working out. In the sorted search the list becomes apple, fig, pear,
// so fig is found at 1, and the failed search for kiwi still writes back 2, the place where it
// would go. The read that starts at position 4 of 8 bytes gets 4 of the 10 it asks for and cuts
// the string to that length. Writing 1000 bytes of a three-letter text writes 3, and a negative
// count moves nothing, though a read with one still empties the string. Values are written as
// text, so booleans appear as True or False.
const TProgramCase kPrograms[] = {
    {"StringListMadeByCreate",
     "var s: TStringList; begin s := TStringList.Create; WriteLn(s.Add('first')); WriteLn(s.Count);"
     " WriteLn(s[0]); WriteLn(s.Strings[0]); WriteLn(s.ClassName); s.Free; end.",
     "0\n1\nfirst\nfirst\nTStringList\n"},
    {"TextAndCommaText",
     "var s: TStringList; begin s := TStringList.Create; s.Text := 'a' + #13#10 + 'b c' + #13#10 + 'd';"
     " WriteLn(s.Count); WriteLn(s.CommaText); s.Free; end.",
     "3\na,\"b c\",d\n"},
    {"SortedFindWritesTheIndexBack",
     "var s: TStringList; i: Integer; begin s := TStringList.Create; s.Add('pear'); s.Add('apple');"
     " s.Add('fig'); s.Sorted := True; i := -1; if s.Find('fig', i) then WriteLn(i); WriteLn(s[0]);"
     " if not s.Find('kiwi', i) then WriteLn(i); s.Free; end.",
     "1\napple\n2\n"},
    {"NamesAndValues",
     "var s: TStringList; begin s := TStringList.Create; s.Add('a=1'); s.Values['b'] := '2';"
     " WriteLn(s.Names[1]); WriteLn(s.Values['a']); WriteLn(s.IndexOfName('b')); s.Free; end.",
     "b\n1\n1\n"},
    {"ListAddRemove",
     "var l: TList; a, b: TStringList; begin l := TList.Create; a := TStringList.Create;"
     " b := TStringList.Create; WriteLn(l.Add(a)); WriteLn(l.Add(b)); WriteLn(l.Remove(a));"
     " WriteLn(l.Remove(a)); WriteLn(TStringList(l[0]) = b); l.Free; a.Free; b.Free; end.",
     "0\n1\n0\n-1\nTrue\n"},
    {"StreamReadStopsAtTheEnd",
     "var m: TMemoryStream; s: string; begin m := TMemoryStream.Create; WriteLn(m.Write('abcdefgh', 8));"
     " m.Position := 4; WriteLn(m.Read(s, 10)); WriteLn(s); WriteLn(Length(s)); m.Free; end.",
     "8\n4\nefgh\n4\n"},
    {"StreamWriteCountIsLimitedToTheText",
     "var m: TMemoryStream; s: string; begin m := TMemoryStream.Create; WriteLn(m.Write('abc', 1000));"
     " WriteLn(m.Write('xyz', -5)); WriteLn(m.Size); m.Seek(0, soFromBeginning); m.Read(s, 3); WriteLn(s);"
     " m.Free; end.",
     "3\n0\n3\nabc\n"},
    {"StreamReadOfANegativeCountReadsNothing",
     "var m: TMemoryStream; s: string; begin m := TMemoryStream.Create; m.Write('abc', 3); m.Position := 0;"
     " s := 'old'; WriteLn(m.Read(s, -1)); WriteLn(Length(s)); WriteLn(m.Position); m.Free; end.",
     "0\n0\n0\n"},
    {"ComponentNameAndTag",
     "var c, d: TComponent; begin c := TComponent.Create(nil); d := TComponent.Create(c); d.Name := 'Child';"
     " d.Tag := 7; WriteLn(d.Name + IntToStr(d.Tag)); WriteLn(d.Owner = c); c.Free; end.",
     "Child7\nTrue\n"},
    {"XMLItems",
     "var x: TvnXMLItem; c: TvnXMLItem; begin x := TvnXMLItem.Create; x.Name := 'root'; c := x.Add;"
     " c.Name := 'item'; c.Prop['a'] := '1'; WriteLn(x.Count); WriteLn(x.Find('item'));"
     " WriteLn(x.FindItem('item').Prop['a']); WriteLn(c.Parent.Name); WriteLn(x[0].Prop['none'] = ''); x.Free; end.",
     "1\n0\n1\nroot\nTrue\n"},
    {"FreeOfNilDoesNothing",
     "var s: TStringList; begin try s.Free; s := nil; s.Free; s := TStringList.Create;"
     " finally s.Free end; WriteLn('ran'); end.",
     "ran\n"},
};

// The row's name is used as the test name, so it must be unique in the table and made of letters
// and digits only; googletest rejects other names.
INSTANTIATE_TEST_SUITE_P(Programs, ClassesRTTITest, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<TProgramCase> &info) { return info.param.name; });

struct TErrorCase {
  const char *name;
  const char *program;
  const char *message; // a part of the script error
};

class ClassesRTTIErrorTest : public ::testing::TestWithParam<TErrorCase> {};

// The program has to compile: the errors in question are raised while it runs. The empty output
// proves that the script stopped at the faulty statement, since each program would otherwise write
// something after or through it.
TEST_P(ClassesRTTIErrorTest, IsAScriptError) {
  TBoundScript host;
  ASSERT_EQ(host.Run(GetParam().program), "");
  EXPECT_TRUE(host.RunError().contains(GetParam().message)) << host.RunError().toStdString();
  EXPECT_EQ(host.Output(), "");
}

// Free leaves the variable as it was, so a later call or a second Free through it is reported as
// stale, whereas Free on nil in the table above does nothing. The object of another class goes
// through a Variant, which lets the program compile and leaves the class check to the call itself.
// In the last two rows the list still holds an entry for an object freed behind its back, and
// using that entry raises an error instead of reaching freed memory.
const TErrorCase kErrors[] = {
    {"AbstractStrings", "var o: TObject; begin o := TStrings.Create; WriteLn('made'); end.", "abstract class TStrings"},
    {"AbstractStream", "var o: TObject; begin o := TStream.Create; WriteLn('made'); end.", "abstract class TStream"},
    {"AbstractPersistent", "var o: TObject; begin o := TPersistent.Create; WriteLn('made'); end.",
     "abstract class TPersistent"},
    {"FreedObject", "var s: TStringList; begin s := TStringList.Create; s.Free; s.Add('x'); WriteLn('ran'); end.",
     "Stale"},
    {"FreedTwice", "var s: TStringList; begin s := TStringList.Create; s.Free; s.Free; WriteLn('ran'); end.",
     "Stale"},
    {"ObjectOfAnotherClass",
     "var s: TStringList; m: Variant; begin s := TStringList.Create; m := TStringList.Create;"
     " try s.LoadFromStream(m); WriteLn('ran') finally s.Free; m.Free end end.",
     "TStream"},
    {"ListItemFreedMeanwhile",
     "var l: TList; s: TStringList; begin l := TList.Create; s := TStringList.Create; l.Add(s); s.Free;"
     " try WriteLn(TStringList(l[0]).Count) finally l.Free end end.",
     "no longer exists"},
    {"StringListObjectFreedMeanwhile",
     "var l, s: TStringList; begin l := TStringList.Create; s := TStringList.Create; l.AddObject('a', s);"
     " s.Free; try WriteLn(TStringList(l.Objects[0]).Count) finally l.Free end end.",
     "no longer exists"},
};

INSTANTIATE_TEST_SUITE_P(Errors, ClassesRTTIErrorTest, ::testing::ValuesIn(kErrors),
                         [](const ::testing::TestParamInfo<TErrorCase> &info) { return info.param.name; });

// Run returns text only for a compile error, so the first check shows that the assignment to Names
// is refused before anything is executed, while the same form of assignment to Values compiles.
TEST(ClassesRTTICompileTest, NamesIsReadOnlyAndValuesWritable) {
  TBoundScript readOnly;
  EXPECT_NE(readOnly.Run("var s: TStringList; begin s := TStringList.Create; s.Names[0] := 'x'; end."), "");
  TBoundScript writable;
  EXPECT_EQ(writable.Run("var s: TStringList; begin s := TStringList.Create; s.Values['x'] := '1'; s.Free; end."), "");
}

} // namespace

namespace {

// What a script makes and never frees goes with the script; what found an
// owner, or what the script freed itself, is not freed twice.
// Runs the program with an object "Keeper" that components may be given to.
void RunWithKeeper(TComponent &keeper) {
  // The host is local so that the script and what it still holds are gone when this function
  // returns, before the caller counts the handles.
  TBoundScript host;
  host.Script().AddObject("Keeper", &keeper);
  // The program covers each kind of ownership: s, m and c are left to the script, d belongs to c
  // and goes with it, l is freed by the script itself, and e belongs to Keeper and must outlive
  // the script.
  ASSERT_EQ(host.Run("var s: TStringList; m: TMemoryStream; c, d, e: TComponent; l: TList;"
                     " begin s := TStringList.Create; s.Add('left'); m := TMemoryStream.Create;"
                     " c := TComponent.Create(nil); d := TComponent.Create(c); l := TList.Create; l.Free;"
                     " e := TComponent.Create(Keeper); e.Name := 'Kept'; WriteLn('done') end."),
            "");
  ASSERT_EQ(host.RunError().toStdString(), "");
  EXPECT_EQ(host.Output(), "done\n");
}

TEST(ScriptObjectPool, FreesWhatTheScriptLeftWhenTheScriptGoes) {
  // A first run makes what lives as long as the program.
  TComponent warmUp(nullptr);
  RunWithKeeper(warmUp);
  // Taken while warmUp and the component it received are still alive, so both are part of the base
  // count and do not disturb the difference checked at the end.
  const std::size_t before = TObjectHandles::LiveCount();
  TComponent keeper(nullptr);
  RunWithKeeper(keeper);
  ASSERT_EQ(keeper.ComponentCount(), 1);
  EXPECT_EQ(keeper.Components(0)->Name(), "Kept");
  // Left: the keeper and its component; nothing else the script made.
  EXPECT_EQ(TObjectHandles::LiveCount(), before + 2);
}

} // namespace
