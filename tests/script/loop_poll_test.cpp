// A script that loops long gives its host's poll handler a call now and then,
// in every kind of loop and dialect, and the host can stop the run there.
#include "script/loop_poll.h"

#include "script_run_support.h"

#include <gtest/gtest.h>

namespace {

using qlx::test::TScriptHost;

// Each loop would take seconds to count n up to kRounds; the host stops it at
// its third poll.
constexpr int kRounds = 100000000;

struct TLoopCase {
  const char *name;
  const char *dialect;
  const char *source; // counts n up to kRounds, then prints "after"
};

class LoopPollTest : public ::testing::TestWithParam<TLoopCase> {};

TEST_P(LoopPollTest, TheHostStopsALongLoopFromItsPollHandler) {
  const TLoopCase &c = GetParam();
  TScriptHost host(c.dialect);
  ASSERT_TRUE(host.Compile(c.source)) << host.CompileError();
  int polls = 0;
  {
    qlx::script::TLoopPollScope poll([&] {
      if (++polls == 3)
        host.Script().Terminate();
    });
    host.Run();
  }
  EXPECT_EQ(host.RunError().toStdString(), "");
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(host.Output(), "");
  const int n = host.Script().ValueOf("n").ToInt();
  EXPECT_GT(n, 0);
  EXPECT_LT(n, kRounds);
  EXPECT_FALSE(host.Script().StopRequested());
}

std::string LoopCaseName(const ::testing::TestParamInfo<TLoopCase> &info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Loops, LoopPollTest,
    ::testing::Values(
        TLoopCase{"PascalWhile", "PascalScript",
                  "var n: Integer;\nbegin n := 0; while n < 100000000 do n := n + 1; WriteLn('after') end."},
        TLoopCase{"PascalForWithAnEmptyBody", "PascalScript",
                  "var n: Integer;\nbegin for n := 1 to 100000000 do ; WriteLn('after') end."},
        TLoopCase{"PascalRepeatInAProcedure", "PascalScript",
                  "var n: Integer;\nprocedure Spin; begin repeat n := n + 1 until n >= 100000000 end;\n"
                  "begin n := 0; Spin; WriteLn('after') end."},
        TLoopCase{"CppFor", "C++Script", "int n; { for (n = 0; n < 100000000; n++) { } WriteLn(\"after\"); }"},
        TLoopCase{"BasicForWithStepZero", "BasicScript",
                  "Dim i, n\nn = 0\nFor i = 1 To 2 Step 0\n  n = n + 1\n  If n = 100000000 Then\n    Break\n"
                  "  End If\nNext\nWriteLn(\"after\")\n"}),
    LoopCaseName);

// Without a handler a loop runs to its end; a handler that ended its scope is
// called no more.
TEST(LoopPollScopeTest, AHandlerServesOnlyWhileItsScopeLives) {
  TScriptHost host;
  int polls = 0;
  { qlx::script::TLoopPollScope poll([&] { ++polls; }); }
  ASSERT_TRUE(host.CompileAndRun("var n: Integer;\nbegin for n := 1 to 100000 do ; WriteLn(n) end."))
      << host.CompileError();
  EXPECT_EQ(host.Output(), "100000\n");
  EXPECT_EQ(polls, 0);
}

} // namespace
