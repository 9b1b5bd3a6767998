// The report model as report scripts see it: published properties of every
// registered report class, objects found by name, variables, the engine and
// the outline (small fakes of their interfaces), the date functions, and the
// operations a script is refused.
#include "binding_test_support.h"

#include "platform/forms/ui_services.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "report/data/report_options.h"
#include "report/data/variables.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/document/run_machinery_support.h"
#include "script/classes.h"
#include "script/host_class.h"
#include "script/methods.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using qlx::test::RunLog;
using qlx::test::TBoundScript;
using qlx::test::TLogEngine;
using qlx::test::TRunMachinery;

// --- Every report class --------------------------------------------------------------------------

// A value for the property that differs from the current one, as script text.
bool NextValue(const TPropInfo &prop, const TObject &object, std::string &literal) {
  // Each literal is worked out from the value the object holds now, so the write that the script
  // does later is meant to change something. False tells the caller to leave the property out.
  const Variant current = prop.GetValue(&object);
  switch (prop.Kind()) {
  case pkInteger:
    // An integer 10 gives the literal 13.
    literal = std::to_string(current.ToInt() + 3);
    return true;
  case pkFloat:
    // The fraction is cut off before 2 is added and a fixed .5 goes on the end: 1.25 becomes 1,
    // then 3, then 3.5. Only the whole part is formatted, so the text has a decimal point whatever
    // the locale is.
    literal = std::to_string(int(current.ToDouble()) + 2) + ".5";
    return true;
  case pkBoolean:
    literal = current.ToBool() ? "False" : "True";
    return true;
  case pkString:
    // Quotes are doubled because the text becomes a Pascal literal: It's turns into 'It''sZ'. The
    // added Z makes an empty string differ too.
    literal = "'" + current.ToString().replace("'", "''").toStdString() + "Z'";
    return true;
  case pkEnumeration:
    // Without type information the number of values is unknown, and with a single value there is
    // no other one to write.
    if (!prop.EnumInfo() || prop.EnumInfo()->Count() < 2)
      return false;
    // The next ordinal, going round at the end: with three values and ordinal 2 it is (2 + 1) % 3
    // = 0. The script gets the number, not the value's name.
    literal = std::to_string((current.ToInt() + 1) % prop.EnumInfo()->Count());
    return true;
  case pkSet: {
    // The first member toggled, written as a set constructor of member bits
    // (an empty set as its mask: a constructor needs a member).
    const unsigned mask = unsigned(current.ToInt64()) ^ 1u;
    // Cleared first, because the loop takes an empty literal as the sign that the opening bracket
    // is still to be written.
    literal.clear();
    // A mask of 5 gives "[1", then "[1, 4", and the bracket is closed below. The test for bit != 0
    // ends the loop when the highest bit is shifted out; zero is never above the mask, so without
    // it a mask with the top bit set would loop for good.
    for (unsigned bit = 1; bit != 0 && bit <= mask; bit <<= 1)
      if (mask & bit)
        literal += (literal.empty() ? "[" : ", ") + std::to_string(bit);
    literal = literal.empty() ? "0" : literal + "]";
    return true;
  }
  // Kinds not listed above, object properties among them, have no simple literal, and the caller
  // skips them.
  default: return false;
  }
}

// One large script is put together from the metadata and run once. It assigns each chosen property
// and at once hands the value it reads back to Check, which compares it with what the metadata
// reads from the same object. Failures are gathered by property and class, so one run names them
// all.
TEST(ReportModelBindings, EveryReportClassReadsAndWritesItsPublishedProperties) {
  TBoundScript host;
  TvnScript &script = host.Script();
  TqlxReport report;
  // One planned write. Its index in the list is also the number that the script passes to Check,
  // so the entries must stay in the order in which the program text was made.
  struct TWrite {
    const TPropInfo *prop;
    TObject *object;
    QString before;
  };
  std::vector<TWrite> writes;
  // Check(i, value): what the script read after write i is what the object
  // holds then, and the write changed it (setters may adjust the value).
  QStringList mismatches;
  int changed = 0;
  // The callback refers to local variables of this test, which works because the script runs
  // before the test returns. It is registered ahead of Run, since the program calls it by name.
  script.AddMethod("procedure Check(Index: Integer; Value: Variant)",
                   [&](TObject *, const TvnHostClass *, const AnsiString &, TvnMethodHelper &caller) {
                     // at() throws for an index outside the list, where [] would read past its
                     // end.
                     const TWrite &write = writes.at(std::size_t(caller.ParamValue(0).ToInt()));
                     const QString read = VarToStr(caller.ParamValue(1));
                     // Both sides are compared as text, so a value that the script holds in
                     // another variant type still matches.
                     if (read != VarToStr(write.prop->GetValue(write.object)))
                       mismatches << write.prop->Name() + " of " + write.object->ClassInfo()->ClassName();
                     // The comparison adds 1 when the value is no longer the one recorded before
                     // the run, and 0 otherwise.
                     changed += read != write.before;
                     return Variant::Null();
                   });
  // The class entries are collected first because the loop further down adds objects to the same
  // script while it goes through them.
  std::vector<TvnClassVariable *> entries;
  for (int i = 0; i < script.Count(); ++i)
    if (auto *entry = dynamic_cast<TvnClassVariable *>(script.Items(i)))
      entries.push_back(entry);
  std::string program = "begin\n";
  int classes = 0;
  for (TvnClassVariable *entry : entries) {
    const TClassInfo *info = entry->HostClass().Metadata();
    // Only creatable component classes with metadata of their own pass. A class that declares none
    // reports its ancestor's, so its script name differs from the metadata's name and it is left
    // out instead of testing the ancestor's properties twice. The report class itself is excluded.
    if (!info || !info->InheritsFrom(TqlxComponent::StaticClassInfo()) || !entry->HostClass().CanCreate() ||
        entry->HostClass().ClassName() != info->ClassName().toStdString() || info == &TqlxReport::StaticClassInfo())
      continue;
    ++classes;
    TObject *object = entry->HostClass().CreateInstance(&report);
    // The count was raised just before, so the script names start at Obj1.
    const std::string name = "Obj" + std::to_string(classes);
    script.AddObject(name, object);
    for (const TPropInfo *prop : info->Properties()) {
      std::string literal;
      // Name must stay unique; object properties are skipped by NextValue; a
      // connection opens only with a connection string that names a database.
      if (prop->IsReadOnly() || prop->Name() == "Name" || prop->Name() == "Connected" ||
          !NextValue(*prop, *object, literal))
        continue;
      const std::string target = name + "." + prop->Name().toStdString();
      // For a property P of the first object with the literal 13 this adds "Obj1.P := 13; Check(0,
      // Obj1.P);". The index is the list's size before the entry is added, so push_back has to
      // come after this line.
      program += target + " := " + literal + "; Check(" + std::to_string(writes.size()) + ", " + target + ");\n";
      // The old value is read while the program is still being written, so it is the state before
      // any statement of the script has run.
      writes.push_back({prop, object, VarToStr(prop->GetValue(object))});
    }
  }
  program += "end.";
  // Lower bounds here and for the writes keep the test from passing with nearly nothing to check,
  // for example when the filter above starts to reject classes.
  EXPECT_GE(classes, 40);
  // Run returns compile errors and RunError the run-time one; both must be empty before the
  // collected results mean anything.
  ASSERT_EQ(host.Run(program), "");
  ASSERT_EQ(host.RunError(), "");
  EXPECT_TRUE(mismatches.isEmpty()) << mismatches.join(", ").toStdString();
  EXPECT_GE(writes.size(), 300u);
  // A few setters keep a value (a dot-matrix grid, a paper that fixes a size,
  // and of the dialog controls, which scripts reach since they have a binding
  // module, Alignment, ItemIndex of an empty list, and Enabled, Hint and
  // ShowHint of the bare control class).
  EXPECT_GE(changed, int(writes.size()) - 15);
}

// --- A report's own script -------------------------------------------------------------------------

class TTestOutline : public TqlxCustomOutline {
public:
  using TqlxCustomOutline::TqlxCustomOutline;
  int ItemCount() override { return 0; }
  // The text and the position are logged together, so a test can see which position the call
  // arrived with.
  void AddItem(const QString &text, int top) override { RunLog() << QString("AddItem %1 %2").arg(text).arg(top); }
  void EnterItem(int) override {}
  void LevelRoot() override { RunLog() << "LevelRoot"; }
  void LevelUp() override { RunLog() << "LevelUp"; }
  void ReadItem(int, QString &, int &, int &) override {}
  void ShiftItemsFrom(TqlxXMLItem *, int) override {}
  TqlxXMLItem *LastItemMark() override { return nullptr; }
  TqlxOutlineMark NextItemMark() override { return {}; }
  void MoveItemsFrom(const TqlxOutlineMark &, int) override {}
};

// Installs the outline class while the report is made.
struct TOutlineClass {
  // The factory is a global setting, so it has to be in place before a report asks for its
  // outline.
  TOutlineClass() {
    SetOutlineClass([](TqlxCustomPreviewPages *pages) -> std::unique_ptr<TqlxCustomOutline> {
      return std::make_unique<TTestOutline>(pages);
    });
  }
  // Takes the factory out again, so reports made by later tests in this process do not get the
  // logging outline.
  ~TOutlineClass() { SetOutlineClass(nullptr); }
};

// A report with Page1, Band1 and Memo1 whose script runs with WriteLn; the fake
// engine and outline are registered under the classes' script names.
class ReportScript : public ::testing::Test {
protected:
  // The members declared below are ready when this body runs, so the report already has the fake
  // engine and outline to offer. The objects form a chain of page, band and memo, each created
  // with its parent; the fixture keeps plain pointers and does not delete them.
  ReportScript() {
    report.EngineOptions().SetNewSilentMode(simSilent);
    page = new TqlxReportPage(&report);
    page->SetName("Page1");
    band = new TqlxMasterData(page);
    band->SetName("Band1");
    memo = new TqlxMemoView(band);
    memo->SetName("Memo1");
    TvnScript &script = report.Script();
    // The second argument names the ancestor in the script. It lets the fake, whose own class the
    // script would not know, be used with the members bound to TqlxEngine; the outline below works
    // the same way.
    script.AddClass(HostClass<TLogEngine>(), "TqlxEngine");
    script.AddClass(HostClass<TTestOutline>(), "TqlxOutline");
    // Output is collected in a string with one line feed after each value, so tests compare it as
    // a whole.
    script.AddMethod("procedure WriteLn(Value: Variant)",
                     [this](TObject *, const TvnHostClass *, const AnsiString &, TvnMethodHelper &caller) {
                       output += VarToStr(caller.ParamValue(0)).toStdString() + "\n";
                       return Variant::Null();
                     });
  }
  // The cast is not checked at run time. It relies on the machinery member having supplied a
  // TLogEngine as this report's engine.
  TLogEngine &Engine() { return static_cast<TLogEngine &>(*report.Engine()); }

  // Compiles and runs text as the report's script; the run-time error's message, if any.
  QString Run(const char *text) {
    // Each run starts with empty output, so a test that runs two scripts sees only what the last
    // one printed.
    output.clear();
    report.ScriptText()->SetText(text);
    // The prefix lets a test tell a script that was refused by the compiler from one that failed
    // while running.
    if (!report.CompileScript())
      return "compile: " + report.Errors().Text();
    // Only the library's own exception type becomes a message; anything else leaves Run and fails
    // the test.
    try {
      report.Script().Execute();
    } catch (const Exception &e) {
      return e.Message();
    }
    return {};
  }

  // The order of these members matters. They are built from the top down and destroyed from the
  // bottom up, so the report is created after the machinery and the outline factory are installed
  // and is gone before they are removed.
  TScopedHeadlessUI ui;
  TRunMachinery machinery;
  TOutlineClass outlineClass;
  TqlxReport report;
  TqlxReportPage *page;
  TqlxMasterData *band;
  TqlxMemoView *memo;
  std::string output;
};

TEST_F(ReportScript, ReachesObjectsVariablesAndTheDateFunctions) {
  EXPECT_EQ(Run("var m: TqlxMemoView;\n"
                "begin\n"
                "  m := TqlxMemoView(Report.FindObject('Memo1'));\n"
                "  m.Lines.Text := 'first' + #13#10 + 'second';\n"
                "  WriteLn(Memo1.Lines.Count); WriteLn(Memo1.Lines[1]);\n"
                "  Memo1.SetBounds(1, 2, 30, 40); WriteLn(Memo1.Width); WriteLn(Memo1.AbsTop > 0);\n"
                "  WriteLn(Memo1.Parent.Name); WriteLn(Memo1.Page.Name);\n"
                "  WriteLn(Page1.AllObjects.Count); WriteLn(TqlxComponent(Band1.Objects[0]).Name);\n"
                "  Report.Variables['Total'] := 5; WriteLn(Report.Variables['Total'] + 1);\n"
                "  qlxGlobalVariables['Shared'] := 'g'; WriteLn(qlxGlobalVariables['Shared']);\n"
                "  WriteLn(Report.Calc('2 + 3'));\n"
                "  WriteLn(DayOf(EncodeDate(2021, 2, 9))); WriteLn(MonthOf(EncodeDate(2021, 2, 9)));\n"
                "  WriteLn(YearOf(EncodeDate(789, 1, 2)));\n"
                "  WriteLn(pbPrint or pbTools);\n"
                "end.")
                .toStdString(),
            "");
  // Lines counts from zero, so Lines[1] is the second line. AllObjects holds the band and the
  // memo, which gives 2, and Total prints 5 + 1 = 6. The last value, 257, has the bits 256 and 1
  // set, as the or of two button constants.
  EXPECT_EQ(output, "2\nsecond\n30\nTrue\nBand1\nPage1\n2\nMemo1\n6\ng\n5\n9\n2\n789\n257\n");
  // Read from C++, the memo and the variable show that the script changed the report's own objects
  // and not copies.
  EXPECT_EQ(memo->Memo()->Count(), 2);
  EXPECT_EQ(report.Variables().Variables("Total").ToInt(), 5);
}

TEST_F(ReportScript, TextsBeyondTheSystemCodePageReachObjectsAsWritten) {
  EXPECT_EQ(Run("begin\n"
                "  Memo1.Text := 'Привет';\n"
                "  WriteLn(Memo1.Lines[0] + ' ' + IntToStr(Length(Memo1.Lines[0])));\n"
                "  Memo1.Lines.Add('Ελλάδα');\n"
                "  WriteLn(Memo1.Lines[1]);\n"
                "  Memo1.Hint := '東京';\n"
                "  WriteLn(Memo1.Hint);\n"
                "  Report.Variables['Greek'] := 'Ελλάδα';\n"
                "  WriteLn(Report.Variables['Greek']);\n"
                "  WriteLn(Report.Calc('''Ж'' + ''Größe'''));\n"
                "  WriteLn(Format('%s|%5s', ['Ελλάδα', 'Ж']));\n"
                "end.")
                .toStdString(),
            "");
  // Length counts characters: the Russian word prints 6, though it takes 12 bytes in UTF-8. The
  // width in %5s counts the same way, so one Cyrillic letter gets four spaces in front. The
  // doubled quotes in the Calc argument leave an expression that joins two strings.
  EXPECT_EQ(output, "Привет 6\nΕλλάδα\n東京\nΕλλάδα\nЖGröße\nΕλλάδα|    Ж\n");
  // Adding a line keeps the first one, and the text form ends every line, the last one too, with
  // CR LF.
  EXPECT_EQ(memo->Memo()->Text(), QString::fromUtf8("Привет\r\nΕλλάδα\r\n"));
}

TEST_F(ReportScript, DrivesTheEngineAndTheOutline) {
  // The script passes AddItem only a text; the position comes from the engine. 100.6 is expected
  // in the log as 101, which shows that it is rounded and not cut to 100.
  Engine().SetCurY(100.6);
  // The script runs from inside BuildReport, as a report's event code would, so its engine calls
  // meet a build in progress.
  Engine().onBuild = [this](TLogEngine &) {
    EXPECT_EQ(Run("begin Engine.NewPage; Engine.ShowBand(Band1); Engine.AddAnchor('here');\n"
                  "  WriteLn(Engine.GetAnchorPage('here'));\n"
                  "  Outline.AddItem('Chapter'); Outline.LevelUp; Outline.LevelRoot; Engine.StopReport;\n"
                  "end."),
              "");
  };
  // The log is shared by the fakes and outlives a single test, so entries from the set-up or from
  // earlier tests are dropped here.
  RunLog().clear();
  Engine().BuildReport();
  EXPECT_EQ(output, "1\n");
  EXPECT_TRUE(RunLog().contains("NewPage")) << RunLog().join("; ").toStdString();
  EXPECT_TRUE(RunLog().contains("ShowBand Band1")) << RunLog().join("; ").toStdString();
  EXPECT_TRUE(RunLog().contains("AddItem Chapter 101")) << RunLog().join("; ").toStdString();
  EXPECT_TRUE(RunLog().contains("LevelUp") && RunLog().contains("LevelRoot"));
  // StopReport in the script has to reach the report itself, not just the fake engine.
  EXPECT_TRUE(report.Terminated());
}

TEST_F(ReportScript, ShowingNoBandShowsNothingAndTheBuildGoesOn) {
  // Both a literal nil and a band variable holding nil are passed, followed by a real band that
  // must still be shown.
  Engine().onBuild = [this](TLogEngine &) {
    EXPECT_EQ(Run("var B: TqlxBand;\nbegin B := nil; Engine.ShowBand(nil); Engine.ShowBand(B); Engine.ShowBand(Band1);\n"
                  "  WriteLn('shown');\nend.")
                  .toStdString(),
              "");
  };
  RunLog().clear();
  Engine().BuildReport();
  EXPECT_EQ(output, "shown\n");
  // The filter keeps log entries containing ShowBand. Exactly one is left, so the two nil calls
  // logged nothing.
  EXPECT_EQ(RunLog().filter("ShowBand"), QStringList{"ShowBand Band1"}) << RunLog().join("; ").toStdString();
}

struct TRefusal {
  const char *name;
  const char *program;
  // Whether the engine claims to be building while the script runs; some actions are refused only
  // then.
  bool whileRunning;
  const char *message; // a part of the script error
};

// The fixture already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class ReportScriptRefusal : public ReportScript, public ::testing::WithParamInterface<TRefusal> {};

TEST_P(ReportScriptRefusal, IsAScriptErrorAndChangesNothing) {
  // Only the flag is set and no build is started, so the refusal depends on the flag alone. It is
  // cleared again before the checks and the teardown.
  Engine().SetRunning(GetParam().whileRunning);
  const QString error = Run(GetParam().program);
  Engine().SetRunning(false);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(error.contains(GetParam().message)) << error.toStdString();
  // Every program prints a word right after the refused statement, so empty output shows that the
  // script stopped there.
  EXPECT_EQ(output, "");
  // The memo must still be found by name and sit in its band, and the band on its page, as the
  // fixture built them.
  EXPECT_EQ(report.FindObject("Memo1"), memo);
  EXPECT_EQ(memo->Parent(), band);
  EXPECT_EQ(band->Parent(), page);
}

// The first six are refused without a build, the last six are run with the engine marked as
// building. Band1 cannot go into Memo1 because the memo is inside the band, and the parents would
// form a ring. The file none.qx3 is not needed, as the refusal is expected before any loading.
const TRefusal kRefusals[] = {
    {"ParentIsItself", "begin Memo1.Parent := Memo1; WriteLn('moved'); end.", false, "Cannot place"},
    {"ParentInsideTheObject", "begin Band1.Parent := Memo1; WriteLn('moved'); end.", false, "Cannot place"},
    {"FreeTheReport", "begin Report.Free; WriteLn('freed'); end.", false, "does not own"},
    {"FreeTheEngine", "begin Engine.Free; WriteLn('freed'); end.", false, "does not own"},
    {"FreeTheOutline", "begin Outline.Free; WriteLn('freed'); end.", false, "does not own"},
    {"FreeAFontOfAnObject", "begin Memo1.Font.Free; WriteLn('freed'); end.", false, "does not own"},
    {"FreeAnObjectWhileBuilding", "begin Memo1.Free; WriteLn('freed'); end.", true, "does not own"},
    {"ClearWhileBuilding", "begin Report.Clear; WriteLn('cleared'); end.", true, "while the report is being built"},
    {"ClearABandWhileBuilding", "begin Band1.Clear; WriteLn('cleared'); end.", true, "while the report is being built"},
    {"LoadFromFileWhileBuilding", "begin Report.LoadFromFile('none.qx3'); WriteLn('loaded'); end.", true,
     "while the report is being built"},
    {"ShowReportWhileBuilding", "begin Report.ShowReport; WriteLn('shown'); end.", true,
     "while the report is being built"},
    {"MoveWhileBuilding", "begin Memo1.Parent := Page1; WriteLn('moved'); end.", true,
     "while the report is being built"},
};

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Refusals, ReportScriptRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<TRefusal> &info) { return info.param.name; });

TEST_F(ReportScript, StylesItemsIsReadOnlyAndAnObjectMayGoWhileNoBuildRuns) {
  // The assignment to an item fails in the compiler, so the Add before it does not run either.
  EXPECT_TRUE(Run("begin Report.Styles.Add; Report.Styles[0] := Report.Styles[0]; end.").startsWith("compile:"));
  // The same statement is refused during a build. Here it destroys the memo, so the fixture's memo
  // pointer must not be used from this point on; the script looks the object up by name instead.
  EXPECT_EQ(Run("begin Memo1.Free; WriteLn(Report.FindObject('Memo1') = nil); end."), "");
  EXPECT_EQ(output, "True\n");
  // The band must drop the freed memo from its list, or it would keep a pointer to a destroyed
  // object.
  EXPECT_TRUE(band->Objects().empty());
}

} // namespace
