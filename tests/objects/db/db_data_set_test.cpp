// The data-set adapter over a client data set: aliases and hidden fields,
// "Field not found:" lines, ranges, the platform data set's open and close
// handlers, data sets and sources that go away, and values through the
// report's expressions.
#include "objects/db/db_data_set.h"
#include "platform/db/client_data_set.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/text/wide_strings.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace {

// Turns the outcome of Initialize into text, so a test can compare the message with EXPECT_EQ. An
// Initialize that succeeds gives "(no exception)", which then shows up as a readable mismatch.
// Anything thrown that is no Exception passes through to the test framework.
QString MessageOfInitialize(TqlxDBDataset &adapter) {
  try {
    adapter.Initialize();
  } catch (const Exception &e) {
    return e.Message();
  }
  return "(no exception)";
}

std::unique_ptr<TClientDataSet> Cities() {
  auto table = std::make_unique<TClientDataSet>(nullptr);
  table->FieldDefs().Add("Id", ftInteger);
  table->FieldDefs().Add("City", ftString, 12);
  table->FieldDefs().Add("Code", ftWideString, 8);
  table->FieldDefs().Add("Amount", ftFMTBcd, 2).Precision = 12;
  table->FieldDefs().Add("Notes", ftWideMemo);
  // The fields come from the definitions, so all five have to be added before this call. It also
  // leaves the table open, which is why Append can follow at once.
  table->CreateDataSet();
  int id = 1;
  for (const char *city : {"Zagreb", "Split", "Rijeka", "Osijek", "Pula"}) {
    table->Append();
    table->FieldByName("Id")->SetAsInteger(id);
    table->FieldByName("City")->SetAsString(city);
    table->FieldByName("Code")->SetAsString(QString::fromUtf8("ČĆ-%1").arg(id));
    table->FieldByName("Amount")->SetAsString(QString::number(id * 1.25));
    table->FieldByName("Notes")->SetAsString(QString::fromUtf8("Grad\r\n日本 %1").arg(id));
    table->Post();
    ++id;
  }
  // Appending leaves the cursor on Pula. Tests that read without moving first expect Zagreb.
  table->First();
  return table;
}

// A report whose data-set list holds the adapter, as the shell sets it up.
struct TRig {
  // Members go in reverse order: the adapter first, then the table, then the report, so the
  // adapter can still reach both when it is destroyed. Table and adapter sit in unique_ptrs
  // because some tests destroy one of them early.
  TqlxReport report{nullptr};
  std::unique_ptr<TClientDataSet> table = Cities();
  std::unique_ptr<TqlxDBDataset> adapter = std::make_unique<TqlxDBDataset>(nullptr);
  TRig() {
    adapter->SetDataSet(table.get());
    adapter->SetUserName("Towns");
    report.DataSets().AddDataSet(adapter.get());
    // The report puts this name in front of its error lines, as in "Memo1: Field not found: ...".
    report.SetCurrentObjectName("Memo1");
  }
  // Steps through the adapter, not the table, so the adapter's range decides where the walk begins
  // and ends. The Ids come back joined by blanks, "3 4 5" for a range from record 3 to the last.
  QString Walk() {
    QStringList ids;
    for (adapter->First(); !adapter->Eof(); adapter->Next())
      ids << VarToStr(adapter->FieldValue("Id"));
    return ids.join(' ');
  }
};

TEST(DBDataset, AliasesHideAndTranslateFields) {
  TRig rig;
  // Each line maps a field to its alias, and a leading "-" hides the field. Once there are aliases
  // the field list is made of these lines alone: Amount and Notes have no line and are not listed,
  // while Ghost is, though the table has no field Missing.
  rig.adapter->FieldAliases()->SetText("City=Town\n-Id=Number\nCode=Code\nMissing=Ghost");
  rig.report.DataSets().InitializeAll();
  TStringList list;
  rig.adapter->GetFieldList(list);
  EXPECT_EQ(list.Text(), "Town\r\nCode\r\nGhost\r\n");
  // The lower-case name finds the alias Town, so the lookup ignores case.
  EXPECT_EQ(rig.adapter->FieldDisplayText("town"), "Zagreb");
  EXPECT_EQ(VarToStr(rig.adapter->FieldValue("Town")), "Zagreb");
  EXPECT_EQ(rig.adapter->FieldDisplayText("Code"), QString::fromUtf8("ČĆ-1"));
  EXPECT_TRUE(rig.adapter->FieldValue("Ghost").IsNull()) << "an alias of a missing field has no value";
  EXPECT_EQ(rig.report.Errors().Count(), 0);

  // A hidden field cannot be read through its alias, and City no longer answers to its own name
  // now that it is called Town. Both count as unknown names and give an error line, unlike Ghost
  // above.
  EXPECT_TRUE(rig.adapter->FieldValue("Number").IsNull());
  EXPECT_EQ(rig.adapter->FieldDisplayText("City"), "Field not found: Towns.\"City\"");
  // The lines do not stand in the order of the calls: Number was asked for first, yet City's line
  // is on top.
  EXPECT_EQ(rig.report.Errors().Text(), "Memo1: Field not found: Towns.\"City\"\r\nMemo1: Field not found: Towns.\"Number\"\r\n");
  rig.report.DataSets().FinalizeAll();
}

TEST(DBDataset, RangesFollowTheBookmark) {
  struct Case {
    TqlxRangeBegin begin;
    TqlxRangeEnd end;
    int count;
    const char *ids;
    int recNoAfter; // back on the bookmark when one was taken
  } cases[] = {
      {rbFirst, reLast, 0, "1 2 3 4 5", 5},
      {rbCurrent, reCurrent, 0, "3", 3},
      {rbFirst, reCurrent, 0, "1 2 3", 3},
      {rbCurrent, reLast, 0, "3 4 5", 3},
      {rbFirst, reCount, 2, "1 2", 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ids);
    TRig rig;
    // The cursor is placed before the data sets are initialized, so that a range's "current" means
    // record 3. From the first to the current record is then "1 2 3", from the current to the last
    // "3 4 5".
    rig.table->SetRecNo(3);
    rig.adapter->SetRangeBegin(c.begin);
    rig.adapter->SetRangeEnd(c.end);
    // The count matters for reCount, where 2 gives records 1 and 2; the other cases pass 0.
    rig.adapter->SetRangeEndCount(c.count);
    rig.report.DataSets().InitializeAll();
    EXPECT_EQ(rig.Walk(), c.ids);
    rig.report.DataSets().FinalizeAll();
    // Finalizing brings the table back to record 3 in the four cases that limit the range. The
    // full range from first to last takes no bookmark and leaves the cursor where the walk ended,
    // on record 5.
    EXPECT_EQ(rig.table->RecNo(), c.recNoAfter);
  }
}

TEST(DBDataset, HooksChainAndComeOff) {
  TRig rig;
  int opened = 0, closing = 0;
  // The host's handlers are in place before the adapter hooks the same events, so the adapter has
  // to call them in turn as well as do its own work.
  rig.table->AfterOpen = [&](TDataSet *) { ++opened; };
  rig.table->BeforeClose = [&](TDataSet *) { ++closing; };
  rig.adapter->Initialize();
  // The second call meets the adapter's own handlers on the table. The counts of one below show
  // that the host's handlers still run once for each close and open, neither lost nor doubled.
  rig.adapter->Initialize(); // again, without Finalize
  rig.table->Close();
  rig.table->Open();
  EXPECT_EQ(closing, 1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(rig.adapter->FieldDisplayText("City"), "Zagreb") << "reopened by the host, the fields are bound again";
  rig.adapter->Finalize();
  rig.table->Close();
  rig.table->Open();
  EXPECT_EQ(closing, 2) << "the host's own handlers are back after Finalize";
  EXPECT_EQ(opened, 2);

  rig.adapter->Initialize();
  // The destructor has to take the hooks off too: otherwise the Close below would call into an
  // adapter that is gone.
  rig.adapter.reset(); // destroyed while hooked
  rig.table->Close();
  rig.table->Open();
  EXPECT_EQ(closing, 3);
  EXPECT_EQ(opened, 3);
}

TEST(DBDataset, ClosedByTheHostShowsTheReference) {
  TRig rig;
  // No Initialize came before this: reading a field binds the adapter to the open table by itself.
  EXPECT_EQ(rig.adapter->FieldDisplayText("City"), "Zagreb");
  rig.table->Close();
  // A closed data set is no error. The text shows the reference itself, the value is null, and no
  // "Field not found:" line is added, as it would be for an unknown name in an open one.
  EXPECT_EQ(rig.adapter->FieldDisplayText("City"), "Towns.\"City\"");
  EXPECT_TRUE(rig.adapter->FieldValue("City").IsNull());
  EXPECT_EQ(rig.report.Errors().Count(), 0);
}

TEST(DBDataset, DataSetsAndSourcesThatGoAway) {
  TRig rig;
  // Declared after the rig and so destroyed before it, while the adapter still refers to it.
  TDataSource source(nullptr);
  rig.adapter->SetDataSource(&source);
  EXPECT_EQ(rig.adapter->DataSet(), nullptr) << "a data source clears the data set";
  rig.adapter->SetName("Adapter1");
  // The message carries the component's name, not the user name "Towns" that field references use.
  EXPECT_EQ(MessageOfInitialize(*rig.adapter), "DataSet Adapter1 is not connected to data");
  // Giving the source a data set is enough: the adapter looks through its source when it needs the
  // data, so nothing has to be set on the adapter again.
  source.SetDataSet(rig.table.get());
  rig.adapter->Initialize();
  EXPECT_EQ(rig.adapter->RecordCount(), 5);
  // The source and the initialized adapter both point at this table. Both have to let go of it, so
  // that resolving gives null and field texts fall back to the reference.
  rig.table.reset(); // destroyed while the adapter uses it
  EXPECT_EQ(rig.adapter->ResolveDataSet(), nullptr);
  EXPECT_EQ(rig.adapter->FieldDisplayText("City"), "Towns.\"City\"");
  // Finalize runs after the table is gone and has no handlers left to put back. The adapter then
  // reports the same missing connection as before it had data.
  rig.adapter->Finalize();
  EXPECT_EQ(MessageOfInitialize(*rig.adapter), "DataSet Adapter1 is not connected to data");
}

TEST(DBDataset, WidthsTypesAndValues) {
  TRig rig;
  rig.table->Close();
  // 12 is the size in City's definition; a name without a definition gets the width 10.
  EXPECT_EQ(rig.adapter->FieldDisplayWidth("City"), 12) << "from the definitions while closed";
  EXPECT_EQ(rig.adapter->FieldDisplayWidth("Nothing"), 10);
  EXPECT_EQ(rig.adapter->GetFieldType("Code"), fftString);
  EXPECT_EQ(rig.adapter->GetFieldType("Notes"), fftString);
  EXPECT_EQ(rig.adapter->GetFieldType("Amount"), fftNumeric);
  rig.table->Open();
  EXPECT_EQ(rig.adapter->FieldValue("Amount").VarType(), varDouble);
  EXPECT_EQ(rig.adapter->FieldValue("Amount").ToDouble(), 1.25);
  // The switch changes the type in which a decimal field's value is handed out, from double to
  // currency, and takes effect on the open table at the next read.
  rig.adapter->SetBCDToCurrency(true);
  EXPECT_EQ(rig.adapter->FieldValue("Amount").VarType(), varCurrency);
  EXPECT_TRUE(rig.adapter->IsBlobField("Notes"));
  TqlxWideStrings lines;
  rig.adapter->CopyBlobTo("Notes", lines);
  EXPECT_EQ(lines.GetTextStr(), QString::fromUtf8("Grad\r\n日本 1\r\n"));
  TMemoryStream stream;
  rig.adapter->CopyBlobTo("Notes", stream);
  // The stream holds UTF-16, two bytes for each unit: "Grad" is 4, the line break 2, the two
  // Japanese letters 2, the blank and the digit 1 each, 10 in all. No line break is added at the
  // end, unlike the text of the lines above.
  EXPECT_EQ(stream.Size(), 2 * 10);
  // The stream is left at its start, so a reader can begin without seeking.
  EXPECT_EQ(stream.Position(), 0);
}

// A memo's bytes are in its data set's code page: a text bound to it shows
// the letters the field holds, whatever the system code page.
TEST(DBDataset, AMemoCopiesInItsDataSetsCodePage) {
  TClientDataSet table(nullptr);
  // The code page is set before the fields exist and before the text is stored, as it decides
  // which bytes the memo holds. 1250 is the Central European Windows page, which has all the
  // letters used here.
  table.SetCodePage(1250);
  table.FieldDefs().Add("Note", ftMemo);
  table.CreateDataSet();
  table.Append();
  const QString text = QString::fromUtf8("Čaj ćevapi\r\nđak šž");
  table.FieldByName("Note")->SetAsString(text);
  table.Post();
  // A check of the fixture: were the system code page to give the same bytes, a copy made in the
  // wrong page would go unnoticed.
  ASSERT_NE(table.FieldByName("Note")->AsBytes(), WideToSystem(text)) << "no fixture of a foreign code page";
  TqlxDBDataset adapter(nullptr);
  adapter.SetDataSet(&table);
  TqlxWideStrings lines;
  adapter.CopyBlobTo("Note", lines);
  EXPECT_EQ(lines.GetTextStr(), text + "\r\n");
}

TEST(DBDataset, FieldsThroughReportExpressions) {
  TRig rig;
  ASSERT_TRUE(rig.report.CompileScript()) << rig.report.Errors().Text().toStdString();
  rig.report.DataSets().InitializeAll();
  rig.adapter->First();
  // First and Next put the cursor on the second row, hence "Split" and an Id of 2, which the
  // second expression turns into 20.
  rig.adapter->Next();
  EXPECT_EQ(VarToStr(rig.report.Calc("Towns.\"City\"")), "Split");
  EXPECT_EQ(rig.report.Calc("<Towns.\"Id\"> * 10").ToInt(), 20);
  rig.report.DataSets().FinalizeAll();
}

// A text's lone field prints what the field holds: every digit of a decimal
// column wider than a double, a time at midnight as a time. Expressions and
// number formats still work on the value.
TEST(DBDataset, LoneFieldsPrintTheFieldsText) {
  TClientDataSet table(nullptr);
  // Thirty digits, ten of them after the point: the first value below fills all of them, while a
  // double keeps about 17.
  table.FieldDefs().Add("Big", ftFMTBcd, 10).Precision = 30;
  table.FieldDefs().Add("At", ftTime);
  table.FieldDefs().Add("Day", ftDate);
  table.CreateDataSet();
  table.Append();
  table.FieldByName("Big")->SetAsString("12345678901234567890.1234567891");
  // As a date-time, 0 is midnight on the zero day. A text made from the bare number could not tell
  // a time from a date, so the field's own type has to decide: At prints a time, Day a date.
  table.FieldByName("At")->SetAsDateTime(0);
  table.FieldByName("Day")->SetAsDateTime(0);
  table.Post();
  table.Append();
  table.FieldByName("Big")->SetAsString("0.0000000001");
  table.FieldByName("At")->SetAsDateTime(0.75);
  table.FieldByName("Day")->SetAsDateTime(45000);
  table.Post();
  TqlxReport report(nullptr);
  TqlxDBDataset adapter(nullptr);
  adapter.SetDataSet(&table);
  adapter.SetUserName("Sums");
  report.DataSets().AddDataSet(&adapter);
  auto *page = new TqlxReportPage(&report);
  auto *memo = new TqlxMemoView(page);
  ASSERT_TRUE(report.CompileScript()) << report.Errors().Text().toStdString();
  report.DataSets().InitializeAll();
  // Each expression is worked out on both records. A lone reference, with or without brackets,
  // keeps the field's digits. Multiplying by 1 or adding a number format works on the double, so
  // the small value becomes the text of 1e-10 in one case and "0.00" in the other.
  const struct {
    const char *expression;
    QString first, second;
  } cases[] = {
      {"Sums.\"Big\"", "12345678901234567890.1234567891", "0.0000000001"},
      {"<Sums.\"Big\">", "12345678901234567890.1234567891", "0.0000000001"},
      {"<Sums.\"Big\"> * 1", FloatToStr(12345678901234567890.1234567891), FloatToStr(1e-10)},
      {"Sums.\"Big\" #n%2.2f", Format("%2.2f", {TVarRec(12345678901234567890.1234567891)}), "0.00"},
      {"Sums.\"At\"", TimeToStr(0), TimeToStr(0.75)},
      {"Sums.\"Day\"", DateToStr(0), DateToStr(45000)},
  };
  // The memo reads whatever record the adapter stands on, so the cursor is moved before each round
  // of cases.
  adapter.First();
  for (const auto &c : cases)
    EXPECT_EQ(memo->CalcAndFormat(c.expression), c.first) << c.expression;
  adapter.Next();
  for (const auto &c : cases)
    EXPECT_EQ(memo->CalcAndFormat(c.expression), c.second) << c.expression;
  report.DataSets().FinalizeAll();
  EXPECT_EQ(report.Errors().Count(), 0) << report.Errors().Text().toStdString();
}

} // namespace
