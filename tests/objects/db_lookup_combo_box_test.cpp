// The lookup box of dialog pages: field aliases translated both ways, a
// template whose data set comes after the box, and the list and the data set's
// opening when the page is shown.
#include "objects/db_lookup_combo_box.h"
#include "platform/db/client_data_set.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"
#include "report/data/report_data_sets.h"
#include "report/dialogs/dialog_form.h"
#include "report/dialogs/dialog_page.h"
#include "report/document/report.h"
#include "report/objects/report_page.h"
#include "support/qt_print.h"

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Three rows with Ids 1 to 3, in the order in which the list shows them.
std::unique_ptr<TClientDataSet> LookupCities() {
  auto table = std::make_unique<TClientDataSet>(nullptr);
  table->FieldDefs().Add("Id", ftInteger);
  table->FieldDefs().Add("City", ftString, 12);
  table->CreateDataSet();
  int id = 1;
  for (const char *city : {"Zagreb", "Split", "Rijeka"}) {
    table->Append();
    table->FieldByName("Id")->SetAsInteger(id++);
    table->FieldByName("City")->SetAsString(city);
    table->Post();
  }
  // The rows stay in memory while the table is closed. Handing it over closed lets a test see who
  // opens it: the box when its page is shown, or the test itself.
  table->Close();
  return table;
}

class LookupControl : public testing::Test {
protected:
  // A dialog page holding a lookup box, and after it a data page with the data set it names.
  TqlxDBLookupComboBox &BuildPage(TqlxReport &report, bool autoOpen) {
    auto *page = new TqlxDialogPage(&report);
    page->SetName("DialogPage1");
    auto *box = new TqlxDBLookupComboBox(page);
    box->SetName("Lookup1");
    box->SetAutoOpenDataSet(autoOpen);
    auto *dataPage = new TqlxDataPage(&report);
    dataPage->SetName("Data");
    auto *adapter = new TqlxDBDataset(dataPage);
    // The two names differ on purpose: DataSetName of the box gives the user name "Towns", not
    // "TownsData".
    adapter->SetName("TownsData");
    adapter->SetUserName("Towns");
    adapter->FieldAliases()->SetText("Id=Number\nCity=Town");
    // The order counts: aliases first, then the data set, then the fields. The box translates a
    // name when it is set, so "Number" becomes "Id" here because the alias is already within
    // reach.
    box->SetDataSet(adapter);
    box->SetKeyField("Number");
    box->SetListField("Town");
    return *box;
  }
  // The whole report as bytes, so that two reports can be compared in one step.
  static AnsiString Saved(TqlxReport &report) {
    TMemoryStream stream;
    report.SaveToStream(stream);
    return stream.TakeBytes();
  }
  // Takes the report through its saved form. In the target the box is read before the data set it
  // names, because the dialog page is saved first. The box returned belongs to the target report.
  static TqlxDBLookupComboBox &Reload(TqlxReport &source, TqlxReport &target) {
    TMemoryStream reading(Saved(source));
    target.LoadFromStream(reading);
    EXPECT_EQ(target.Errors().Count(), 0) << target.Errors().Text().toStdString();
    return *dynamic_cast<TqlxDBLookupComboBox *>(target.FindObject("Lookup1"));
  }
  // Counts the entries of the real widget, which is what a user would see in the list.
  static int Listed(const TqlxDBLookupComboBox &box) {
    return static_cast<QComboBox &>(box.LookupBox()->Widget()).count();
  }

  // With these headless services ShowModal does not wait for a user: it calls the test's
  // onShowModal with the form, and the test acts from there.
  TScopedHeadlessUI ui;
  std::unique_ptr<TClientDataSet> table = LookupCities();
};

TEST_F(LookupControl, FieldNamesAreAliasesOutsideAndPlatformNamesInside) {
  TqlxReport report;
  TqlxDBLookupComboBox &box = BuildPage(report, false);
  EXPECT_EQ(box.DataSetName(), "Towns");
  // The inner platform box works with the table's field names, while KeyField and ListField of the
  // outer box give the aliases back.
  EXPECT_EQ(box.LookupBox()->KeyField(), "Id");
  EXPECT_EQ(box.LookupBox()->ListField(), "City");
  EXPECT_EQ(box.KeyField(), "Number");
  EXPECT_EQ(box.ListField(), "Town");
  // The name follows the data set's user name.
  box.DataSet()->SetUserName("Places");
  EXPECT_EQ(box.DataSetName(), "Places");

  // With the data set the aliases go too: the inner name "Id" now comes out as it is, where
  // "Number" was returned before.
  box.SetDataSet(nullptr);
  EXPECT_EQ(box.DataSetName(), "");
  EXPECT_EQ(box.KeyField(), "Id") << "without a data set names pass unchanged";
  // A name nothing answers to is kept and read back unchanged, and the box stays without a data
  // set. In a template the name can come before its data set, as the next test shows.
  box.SetDataSetName("Nowhere");
  EXPECT_EQ(box.DataSet(), nullptr);
  EXPECT_EQ(box.DataSetName(), "Nowhere");
  EXPECT_EQ(box.LookupBox()->ListSource()->DataSet(), nullptr);
}

TEST_F(LookupControl, DataSetAfterTheBoxInATemplateBindsOnceTheReportIsPrepared) {
  TqlxReport original;
  BuildPage(original, true);
  TqlxReport report;
  TqlxDBLookupComboBox &box = Reload(original, report);
  // The untranslated names inside do not reach the saved form: the bytes equal those of the
  // original, whose names had been translated.
  EXPECT_EQ(Saved(report), Saved(original));
  ASSERT_NE(box.DataSet(), nullptr);
  // The names were read while the data set was not there yet.
  EXPECT_EQ(box.LookupBox()->KeyField(), "Number");
  // By now the data set has been found, so preparing translates the names once more and the inner
  // box gets the table's field names. The outer KeyField stays "Number" throughout.
  box.PrepareForReport();
  EXPECT_EQ(box.LookupBox()->KeyField(), "Id");
  EXPECT_EQ(box.LookupBox()->ListField(), "City");
  EXPECT_EQ(box.KeyField(), "Number");

  // Showing the page points the list at the platform data set and opens it.
  box.DataSet()->SetDataSet(table.get());
  auto *page = dynamic_cast<TqlxDialogPage *>(report.FindObject("DialogPage1"));
  ui->onShowModal = [&](TForm &form) {
    EXPECT_TRUE(table->Active());
    EXPECT_EQ(Listed(box), 3);
    box.SetKeyValue(2);
    // Key value 2 is Split; one step down the list selects Rijeka with key 3. Both the value and
    // the text can still be read after the page has closed.
    QTest::keyClick(&box.LookupBox()->Widget(), Qt::Key_Down);
    form.SetModalResult(mrOk);
  };
  EXPECT_EQ(page->ShowModal(), mrOk);
  EXPECT_EQ(box.KeyValue().ToInt(), 3);
  EXPECT_EQ(box.Text(), "Rijeka");
}

TEST_F(LookupControl, WithoutAutoOpenTheListWaitsForTheDataSet) {
  TqlxReport report;
  TqlxDBLookupComboBox &box = BuildPage(report, false);
  box.DataSet()->SetDataSet(table.get());
  box.PrepareForReport();
  auto *page = dynamic_cast<TqlxDialogPage *>(report.FindObject("DialogPage1"));
  ui->onShowModal = [&](TForm &) {
    EXPECT_FALSE(table->Active());
    EXPECT_EQ(Listed(box), 0);
    // Opening the table fills the list with no call to the box: the list follows its data source,
    // which also empties it when the table is destroyed.
    table->Open();
    EXPECT_EQ(Listed(box), 3);
  };
  page->ShowModal();
  // The data set going away empties the list.
  table.reset();
  EXPECT_EQ(Listed(box), 0);
}

TEST_F(LookupControl, AFieldTheOpenDataSetLacksIsAnErrorOfTheReport) {
  struct Case {
    // A null error marks the cases that work. There the list has three entries; in the others it
    // stays empty.
    const char *keyField, *listField, *error;
  };
  // "Zip" is an alias of a field the data set does not have.
  const Case cases[] = {
      {"Number", "Town", nullptr},
      {"Number", "", nullptr},
      {"Number", "Towns", "Lookup1: Field not found: Towns.\"Towns\""},
      {"Code", "Town", "Lookup1: Field not found: Towns.\"Code\""},
      {"Number", "Zip", "Lookup1: Field not found: Towns.\"Zip\""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.keyField) + " / " + c.listField);
    TqlxReport report;
    // Auto-open is on because the names can be checked against real fields once the table is open.
    TqlxDBLookupComboBox &box = BuildPage(report, true);
    box.DataSet()->FieldAliases()->Add("Zone=Zip");
    box.DataSet()->SetDataSet(table.get());
    box.SetKeyField(c.keyField);
    box.SetListField(c.listField);
    box.PrepareForReport();
    auto *page = dynamic_cast<TqlxDialogPage *>(report.FindObject("DialogPage1"));
    ui->onShowModal = [](TForm &form) { form.SetModalResult(mrOk); };
    page->ShowModal();
    // trimmed takes off the line break that ends an error line, and a null error is compared as an
    // empty text.
    EXPECT_EQ(report.Errors().Text().trimmed(), c.error ? c.error : "");
    EXPECT_EQ(Listed(box), c.error ? 0 : 3);
    // The cases share the fixture's table. Closing it gives the next box a closed one to open, as
    // in the first round.
    table->Close();
  }
}

} // namespace
