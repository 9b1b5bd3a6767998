// Code completion: the report's objects for an empty expression, the members
// of the class a dotted expression reaches, nothing for an unknown start, and
// what choosing an entry inserts.
#include "designer/code/code_completion.h"

#include "designer/new_report_fixture.h"

#include <algorithm>

using namespace qlx::designer;

namespace {

using CodeCompletion = qlx::test::NewReportFixture;

bool Lists(const std::vector<TqlxCompletionItem> &items, const QString &text, TqlxCompletionKind kind) {
  return std::any_of(items.begin(), items.end(), [&](const auto &item) { return item.text == text && item.kind == kind; });
}

TEST_F(CodeCompletion, EntriesOfAnExpression) {
  const std::vector<TqlxCompletionItem> objects = GetCompletionList(report, "");
  EXPECT_TRUE(Lists(objects, "Memo1 : TqlxMemoView", ckOther));
  EXPECT_TRUE(Lists(objects, "Page1 : TqlxReportPage", ckOther));

  const std::vector<TqlxCompletionItem> ofReport = GetCompletionList(report, "Report");
  EXPECT_TRUE(Lists(ofReport, "ScriptLanguage: String", ckProperty));
  EXPECT_TRUE(std::is_sorted(ofReport.begin(), ofReport.end(), [](const auto &a, const auto &b) {
    return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
  }));
  EXPECT_TRUE(std::adjacent_find(ofReport.begin(), ofReport.end()) == ofReport.end());

  // The font's class is reached through the memo's member; blanks around parts are trimmed.
  const std::vector<TqlxCompletionItem> ofFont = GetCompletionList(report, "memo1 . Font");
  EXPECT_TRUE(Lists(ofFont, "Size: Integer", ckProperty));
  EXPECT_FALSE(Lists(ofFont, "Memo1 : TqlxMemoView", ckOther));
  EXPECT_TRUE(std::any_of(ofFont.begin(), ofFont.end(), [](const auto &item) { return item.kind == ckProcedure; }));

  EXPECT_TRUE(GetCompletionList(report, "Nope").empty());
  EXPECT_TRUE(GetCompletionList(report, "Memo1.Nope").empty());
}

TEST(CodeCompletionInsert, NameAndBrackets) {
  EXPECT_EQ(CompletionInsertOf("Font: TFont").text, "Font");
  EXPECT_EQ(CompletionInsertOf("Font: TFont").caretBack, 0);
  EXPECT_EQ(CompletionInsertOf("LoadFromFile(FileName: String)").text, "LoadFromFile()");
  EXPECT_EQ(CompletionInsertOf("LoadFromFile(FileName: String)").caretBack, 1);
  EXPECT_EQ(CompletionKindWord({"Create: Constructor", ckFunction}), "constructor");
  EXPECT_EQ(CompletionKindWord({"X", ckOther}), "var");
}

} // namespace
