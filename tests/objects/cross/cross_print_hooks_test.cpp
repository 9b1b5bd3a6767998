// A cross-tab printed in the program itself: the progress texts of its
// filling and building, and the host program's print handlers, which see
// every header and cell and may change the memo that goes to the page.
#include "objects/cross/cross_view.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "platform/rtl/string_lists.h"
#include "report/objects/report_page.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

class TProgressLogReport : public TqlxReport {
public:
  TProgressLogReport() : TqlxReport(nullptr) {}
  void SetProgressMessage(const QString &text, bool isHint) override {
    messages << text;
    TqlxReport::SetProgressMessage(text, isHint);
  }
  QStringList messages;
};

// The texts of every memo on the prepared pages.
QStringList PrintedTexts(TqlxReport &report) {
  QStringList texts;
  TqlxCustomPreviewPages &pages = *report.PreviewPages();
  for (int p = 0; p < pages.PageCount(); ++p)
    for (TqlxComponent *object : pages.PageAt(p)->AllObjects())
      if (auto *memo = dynamic_cast<TqlxCustomMemoView *>(object))
        texts << memo->Text().trimmed();
  return texts;
}

TEST(CrossPrintHooks, ProgressAndHostHandlersSeeEveryHeaderAndCell) {
  TProgressLogReport report;
  ASSERT_TRUE(report.LoadFromFile(qlx::test::FixturePath("objects/cross/script_cross.qx3"), true));
  auto *cross = dynamic_cast<TqlxCrossView *>(report.FindObject("Cross1"));
  ASSERT_NE(cross, nullptr);
  // The values of the template's script, from the host: the script's
  // bindings are not part of this library's tests.
  report.ScriptText()->SetText("begin\nend.");
  cross->SetOnBeforePrint(QString());
  report.OnBeforePrint = [cross](TqlxComponent *object) {
    if (object == cross)
      for (int i = 1; i <= 36; ++i)
        cross->AddValue({"Row " + QString::number(i % 4)}, {QString::asprintf("Col%02d", i % 18)}, {i});
  };
  QStringList columnHeaders, rowHeaders;
  int cells = 0;
  cross->OnPrintColumnHeaderHandler = [&](TqlxCustomCrossView &sender, TqlxCustomMemoView &memo, const Variant &,
                                          const Variant &values, const Variant &value) {
    EXPECT_EQ(&sender, cross);
    EXPECT_EQ(VarToStr(VarArrayGet(values, {0})), VarToStr(value));
    columnHeaders << VarToStr(value);
    if (VarToStr(value) == "Col05")
      memo.SetText("host column");
  };
  cross->OnPrintRowHeaderHandler = [&](TqlxCustomCrossView &, TqlxCustomMemoView &, const Variant &indexes,
                                       const Variant &, const Variant &value) {
    rowHeaders << VarToStr(value) + "@" + VarToStr(VarArrayGet(indexes, {0}));
  };
  cross->OnPrintCellHandler = [&](TqlxCustomCrossView &, TqlxCustomMemoView &memo, int row, int column, int level,
                                  const Variant &rowValues, const Variant &columnValues, const Variant &value) {
    ++cells;
    EXPECT_EQ(level, 0);
    // The grand total cell: 1 + 2 + ... + 36.
    if (cross->IsGrandTotalRow(row) && cross->IsGrandTotalColumn(column)) {
      EXPECT_EQ(value.ToInt(), 666);
      memo.SetText("host total");
    }
    // The script adds i at row i mod 4 and column i mod 18.
    if (!value.IsNull() && !cross->IsTotalRow(row) && !cross->IsTotalColumn(column)) {
      EXPECT_EQ(VarToStr(VarArrayGet(rowValues, {0})), "Row " + QString::number(value.ToInt() % 4));
      EXPECT_EQ(VarToStr(VarArrayGet(columnValues, {0})), QString::asprintf("Col%02d", value.ToInt() % 18));
    }
  };
  ASSERT_TRUE(report.Prepare(true)) << report.Errors().Text().toStdString();

  EXPECT_EQ(report.messages.mid(0, 2), QStringList({"Filling the cross-tab...", "Building the cross-tab..."}));
  // The title, 18 columns and their grand total; 4 rows and theirs.
  EXPECT_EQ(columnHeaders.size(), 20);
  EXPECT_TRUE(columnHeaders.contains("Col17"));
  EXPECT_EQ(rowHeaders, QStringList({"Row 0@0", "Row 1@1", "Row 2@2", "Row 3@3", "Grand Total@4"}));
  EXPECT_EQ(cells, 5 * 19);
  const QStringList printed = PrintedTexts(report);
  EXPECT_EQ(printed.count("host column"), 1);
  EXPECT_EQ(printed.count("host total"), 1);
  EXPECT_FALSE(printed.contains("666"));
}

} // namespace
