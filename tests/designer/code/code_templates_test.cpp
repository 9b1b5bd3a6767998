// Empty scripts and event handlers per dialect: the worked examples, comment
// blocks, whole-word block marks, and every dialect and event type written into
// an empty script compiling with our parser and with the dialect's own tools.
#include "designer/code/code_templates.h"

#include "designer/commands/report_commands.h"
#include "designer/fake_designer.h"
#include "designer/settings/designer_component.h"

#include "platform/rtl/string_lists.h"
#include "report/document/report.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qlx::designer;

namespace {

const QStringList kDialects{"PascalScript", "C++Script", "BasicScript", "JScript"};
const QStringList kEventTypes{"TqlxNotifyEvent",    "TqlxCloseQueryEvent",   "TqlxKeyEvent",
                              "TqlxKeyPressEvent",  "TqlxMouseEvent",        "TqlxMouseMoveEvent",
                              "TqlxPreviewClickEvent", "TqlxRunDialogsEvent"};

TEST(CodeTemplates, NewPascalHandlerGoesBeforeTheMainBlock) {
  QStringList lines;
  MakeEmptyScript(lines, "PascalScript");
  EXPECT_EQ(lines, (QStringList{"begin", "", "end."}));
  EXPECT_EQ(InsertEventHandler(lines, "PascalScript", "TqlxNotifyEvent", "Memo1OnBeforePrint"), 3);
  EXPECT_EQ(lines, (QStringList{"procedure Memo1OnBeforePrint(Sender: TqlxComponent);", "begin", "", "end;", "",
                                "begin", "", "end."}));
  EXPECT_EQ(FindProcedureLine(lines, "PascalScript", "memo1onbeforeprint"), 0);
  EXPECT_EQ(ListEventHandlers(lines, "PascalScript", "TqlxNotifyEvent"), QStringList{"Memo1OnBeforePrint"});
  // A second handler goes between the first and the main block.
  EXPECT_EQ(InsertEventHandler(lines, "PascalScript", "TqlxKeyEvent", "Edit1OnKeyDown"), 8);
  EXPECT_EQ(lines[5], "procedure Edit1OnKeyDown(Sender: TqlxComponent; var Key: Word; Shift: Integer);");
  EXPECT_EQ(lines[10], "begin");
}

TEST(CodeTemplates, ANewReportGetsItsDialectsEmptyScript) {
  TScopedHeadlessUI ui;
  TqlxDesigner component(nullptr);
  for (const auto &[dialect, script] : {std::pair<QString, QStringList>{"JScript", {}},
                                        {"C++Script", {"{", "", "}"}},
                                        {"PascalScript", {"begin", "", "end."}}}) {
    SCOPED_TRACE(dialect.toStdString());
    component.SetDefaultScriptLanguage(dialect);
    TqlxReport report;
    qlx::test::TFakeDesigner designer(nullptr);
    designer.Setup(&report, false);
    ASSERT_TRUE(TqlxReportCommands(designer).NewReport());
    EXPECT_EQ(report.ScriptLanguage(), dialect);
    EXPECT_EQ(designer.ScriptLines(), script);
    // A handler goes into it, also for a dialect without a main block.
    QStringList lines = designer.ScriptLines();
    EXPECT_EQ(InsertEventHandler(lines, dialect, "TqlxNotifyEvent", "Memo1OnBeforePrint"), 3);
  }
}

TEST(CodeTemplates, DescriptorsAndParameterLists) {
  EXPECT_EQ(GetDialectAttribute("pascalscript", "LASTEND"), "end.");
  EXPECT_EQ(GetDialectAttribute("BasicScript", "openquote"), "/\\");
  EXPECT_EQ(GetDialectAttribute("BasicScript", "lastend"), "");
  // "end" is found only as a whole attribute name, not inside "lastend".
  EXPECT_EQ(GetDialectAttribute("C++Script", "end"), "}");
  EXPECT_EQ(GetDialectAttribute("Nope", "proc"), "");
  EXPECT_EQ(GetEventParams("TqlxKeyPressEvent", "C++Script"), "(TqlxComponent Sender, char &Key)");
  EXPECT_EQ(GetEventParams("TqlxNoSuchEvent", "C++Script"), "");
  // An add-on object's event type joins the registry; unknown dialects get no script.
  RegisterScriptTemplate("TqlxTestCellEvent", "PascalScript=(Sender: TqlxComponent; Col: Integer);\r\n"
                                              "JScript=(Sender, Col)");
  EXPECT_EQ(GetEventParams("TqlxTestCellEvent", "JScript"), "(Sender, Col)");
  QStringList lines{"keep"};
  MakeEmptyScript(lines, "Nope");
  EXPECT_TRUE(lines.isEmpty());
  EXPECT_EQ(InsertEventHandler(lines, "Nope", "TqlxNotifyEvent", "X"), -1);
  EXPECT_TRUE(lines.isEmpty());
}

TEST(CodeTemplates, HandlersAreRecognisedByTheirFirstWordOutsideComments) {
  const QStringList lines{
      "procedure A(Sender: TqlxComponent);",       // listed
      "procedure B(SENDER: TQLXCOMPONENT);",       // letter case differs: listed
      "procedure C( Sender: TqlxComponent);",      // extra blank: not listed
      " procedure D(Sender: TqlxComponent);",      // indented: not recognised
      "{ procedure E(Sender: TqlxComponent);",     // opens a comment
      "procedure F(Sender: TqlxComponent);",       // inside it
      "}",                                          // closes it
      "} stray closing mark",                       // depth stays at 0
      "procedure G(Sender: TqlxComponent);",       // listed
      "procedureH(Sender: TqlxComponent);",        // no keyword of its own
  };
  EXPECT_EQ(ListEventHandlers(lines, "PascalScript", "TqlxNotifyEvent"), (QStringList{"A", "B", "G"}));
  EXPECT_EQ(FindProcedureLine(lines, "PascalScript", "F"), -1);
  EXPECT_EQ(FindProcedureLine(lines, "PascalScript", "D"), -1);
  EXPECT_EQ(FindProcedureLine(lines, "PascalScript", "G"), 8);
}

TEST(CodeTemplates, MainBlockIsFoundByWholeWordMarks) {
  struct TCase {
    const char *dialect;
    QStringList lines;
    int insertLine;
  };
  const TCase cases[] = {
      // A variable whose name begins with "begin" is no begin line.
      {"PascalScript", {"var beginning: Integer;", "begin", "  beginning := 1;", "end."}, 1},
      // An identifier ending in "end" before a full stop is no main-block end.
      {"PascalScript", {"begin", "  x := Append.Count;", "end."}, 0},
      // A nested block inside the main block.
      {"PascalScript", {"procedure P;", "begin", "end;", "", "begin", "  if x then", "  begin", "  end;", "end."}, 4},
      // "end" without its semicolon, before else or as a block's last statement, closes a block too.
      {"PascalScript", {"begin", "  if x then begin", "    a;", "  end else begin", "    b;", "  end;", "end."}, 0},
      {"PascalScript",
       {"procedure P;", "begin", "end;", "", "begin", "  if x then", "  begin", "    a;", "  end", "end."},
       4},
      // A try or a case of the main block ends with "end;" too, so the handler
      // still goes after the global variables.
      {"PascalScript",
       {"var i: Integer;", "", "begin", "  try", "    i := 1;", "  finally", "    i := 2;", "  end;", "end."},
       2},
      {"PascalScript", {"var i: Integer;", "begin", "  case i of", "    1: i := 2;", "  end;", "end."}, 1},
      {"PascalScript",
       {"var i: Integer;", "procedure P;", "begin", "  try", "  except", "  end;", "end;", "begin",
        "  ShowMessage('try'); // try", "  case i of 1: i := 2; end;", "end."},
       7},
      // The main block's end inside a trailing comment is skipped.
      {"PascalScript", {"begin", "end.", "{", "end.", "}"}, 0},
      {"PascalScript", {"procedure P;", "begin", "end;"}, -1},
      {"C++Script", {"{", "  if (a) {", "  }", "}"}, 0},
      {"JScript", {}, 0},
      {"JScript", {"ShowMessage(1);"}, 0},
      {"JScript", {"a();", "b();"}, 1},
      {"BasicScript", {}, 0},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.lines.join(" | ").toStdString());
    EXPECT_EQ(FindHandlerInsertLine(c.lines, c.dialect), c.insertLine);
  }
  QStringList noMain{"procedure P;", "begin", "end;"};
  EXPECT_EQ(InsertEventHandler(noMain, "PascalScript", "TqlxNotifyEvent", "X"), -1);
  EXPECT_EQ(noMain.size(), 3);
}

// Runs a checking tool on a file holding text; skipped when the tool is missing.
void ExpectToolAccepts(const QString &tool, const QStringList &args, const QString &fileName, const QString &text) {
  if (QStandardPaths::findExecutable(tool).isEmpty())
    GTEST_SKIP() << tool.toStdString() << " is not installed";
  QTemporaryDir dir;
  QFile file(dir.filePath(fileName));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text.toUtf8());
  file.close();
  QProcess process;
  process.setWorkingDirectory(dir.path());
  process.start(tool, args + QStringList{file.fileName()});
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 0) << text.toStdString() << process.readAllStandardOutput().toStdString()
                                   << process.readAllStandardError().toStdString();
}

TEST(CodeTemplates, EveryDialectAndEventTypeCompiles) {
  for (const QString &dialect : kDialects)
    for (const QString &eventType : kEventTypes) {
      SCOPED_TRACE((dialect + " " + eventType).toStdString());
      QStringList lines;
      MakeEmptyScript(lines, dialect);
      ASSERT_GE(InsertEventHandler(lines, dialect, eventType, "Handler1"), 1);
      EXPECT_EQ(ListEventHandlers(lines, dialect, eventType), QStringList{"Handler1"});
      TqlxReport report;
      report.SetScriptLanguage(dialect);
      TStringList script;
      script.SetText(lines.join("\r\n"));
      report.SetScriptText(&script);
      EXPECT_TRUE(report.CompileScript()) << lines.join("\n").toStdString() << "\n"
                                          << report.Errors().Text().toStdString();
    }
}

TEST(CodeTemplates, JScriptHandlersOfByValueEventsPassNode) {
  for (const QString &eventType : kEventTypes) {
    if (GetEventParams(eventType, "JScript").contains('&'))
      continue; // by-reference parameters are our dialect's own
    QStringList lines;
    MakeEmptyScript(lines, "JScript");
    InsertEventHandler(lines, "JScript", eventType, "Handler1");
    ExpectToolAccepts("node", {"--check"}, "handler.js", lines.join("\n"));
  }
}

TEST(CodeTemplates, PascalHandlerPassesFreePascal) {
  QStringList lines;
  MakeEmptyScript(lines, "PascalScript");
  for (const QString &eventType : kEventTypes)
    InsertEventHandler(lines, "PascalScript", eventType, eventType.mid(4) + "Handler");
  // The report's classes and enumerations, declared for the compiler alone.
  const QString program = "program handlers;\n{$mode objfpc}\ntype\n  TqlxComponent = class end;\n"
                          "  TqlxView = class(TqlxComponent) end;\n  TMouseButton = (mbLeft, mbRight, mbMiddle);\n" +
                          lines.join("\n") + "\n";
  ExpectToolAccepts("fpc", {"-s"}, "handlers.pas", program);
}

} // namespace
