// Script files of the code page: what is written keeps every character of the
// script, and what is read comes back as the text that was written.
#include "designer/code/code_page_commands.h"

#include "designer/new_report_fixture.h"
#include "support/test_support.h"

using namespace qlx::designer;

namespace {

struct ScriptFile : qlx::test::NewReportFixture {
  qlx::test::ScratchDir dir;
};

TEST_F(ScriptFile, SavedScriptsComeBackWhole) {
  const struct {
    const char *name;
    QStringList lines;
    std::string bytesStart; // how the file starts
  } cases[] = {
      // A script the system code page holds is written in it, as ever.
      {"code page", {"begin", "  s := 'caf\u00e9';", "end."}, "begin\r\n  s := 'caf\xe9';\r\nend.\r\n"},
      {"beyond the code page", {"begin", "  s := '\u0416\u0443\u043a \u4e2d';", "end."}, "\xEF\xBB\xBF" "begin\r\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = dir.File("script.pas");
    designer.ScriptEdited(c.lines);
    ASSERT_TRUE(SaveScriptFile(designer, file));
    EXPECT_EQ(qlx::test::ReadFile(file).substr(0, c.bytesStart.size()), c.bytesStart);
    designer.ScriptEdited({"x"});
    ASSERT_TRUE(LoadScriptFile(designer, file));
    EXPECT_EQ(designer.ScriptLines(), c.lines);
  }
}

TEST_F(ScriptFile, FilesOfOtherEditorsAreReadInTheirEncoding) {
  const struct {
    const char *name;
    std::string bytes;
    QString line;
  } cases[] = {
      {"UTF-8 without a mark", "s := '\xD0\x96\xC3\xA9';\n", "s := '\u0416\u00e9';"},
      {"code page bytes that are no UTF-8", "s := 'caf\xe9';\r\n", "s := 'caf\u00e9';"},
      {"UTF-16 behind its mark", std::string("\xFF\xFE" "s\0 \0:\0=\0 \0\x16\x04", 14), "s := \u0416"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = dir.File("other.pas");
    qlx::test::WriteFile(file, c.bytes);
    ASSERT_TRUE(LoadScriptFile(designer, file));
    EXPECT_EQ(designer.ScriptLines(), QStringList{c.line});
  }
}

} // namespace
