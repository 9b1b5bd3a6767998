// The data-set cursor: navigation, record numbers, bookmarks, Locate, the
// record filter, editing, events, and the fields' texts under explicit format
// settings.
#include "sample_tables.h"

#include "platform/db/data_source.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/streams.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// Drives the data-set cursor through navigation, lookup, filtering, editing and blob streaming,
// mostly on a table of four cities small enough to write each expected result out. Tests move the
// cursor, act on the current record through its fields, and then walk the table to see which
// records are left and in what order. Field values can be set only between Edit or Append and the
// Post or Cancel that ends it. Later tests build tables of their own for dates, large integers and
// decimals, where the way a value is converted decides the result.
std::unique_ptr<TClientDataSet> Cities() {
  auto table = std::make_unique<TClientDataSet>(nullptr);
  table->FieldDefs().Add("Id", ftInteger);
  table->FieldDefs().Add("City", ftString, 12);
  table->CreateDataSet();
  int id = 1;
  for (const char *city : {"Zagreb", "Split", "Rijeka", "Osijek"}) {
    table->Append();
    table->FieldByName("Id")->SetAsInteger(id++);
    table->FieldByName("City")->SetAsString(city);
    table->Post();
  }
  // Appending leaves the cursor on the last city; tests rely on starting at record 1.
  table->First();
  return table;
}

// Visits only the records the filter lets through and leaves the cursor at the end, so the
// position held before the call is lost.
QString Walk(TDataSet &table) {
  QStringList cities;
  for (table.First(); !table.Eof(); table.Next())
    cities << table.FieldByName("City")->AsString();
  return cities.join(' ');
}

TEST(DataSet, NavigationAndRecordNumbers) {
  auto table = Cities();
  EXPECT_TRUE(table->Bof());
  EXPECT_EQ(table->RecNo(), 1);
  table->Last();
  // Last reports the end while still standing on a record, so Eof does not mean that there is no
  // current record.
  EXPECT_TRUE(table->Eof());
  EXPECT_EQ(table->FieldByName("City")->AsString(), "Osijek");
  // At the end Next has nowhere to go: the record number stays 4 and does not run to 5.
  table->Next();
  EXPECT_EQ(table->RecNo(), 4);
  table->Prior();
  table->Prior();
  EXPECT_EQ(table->FieldByName("City")->AsString(), "Split");
  // The result is the distance really moved. From record 2 only one step back is possible, so
  // asking for -5 gives -1 and sets Bof.
  EXPECT_EQ(table->MoveBy(-5), -1);
  EXPECT_TRUE(table->Bof());
  table->SetRecNo(3);
  EXPECT_EQ(table->FieldByName("Id")->AsInteger(), 3);
  EXPECT_EQ(table->RecordCount(), 4);
  EXPECT_EQ(Walk(*table), "Zagreb Split Rijeka Osijek");

  table->Close();
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { table->First(); }), "Cannot perform this operation on a closed dataset");
  table->Open();
  EXPECT_EQ(table->RecordCount(), 4) << "closing keeps the records";
}

TEST(DataSet, BookmarksLocateAndFilter) {
  auto table = Cities();
  table->SetRecNo(2);
  const TBookmark split = table->GetBookmark();
  table->Last();
  // Bookmarks compare by position: record 2 lies before record 4, hence the negative result.
  EXPECT_EQ(table->CompareBookmarks(split, table->GetBookmark()), -1);
  table->GotoBookmark(split);
  EXPECT_EQ(table->FieldByName("City")->AsString(), "Split");

  // Both options are needed: "rij" differs from "Rijeka" in case and covers only its first three
  // letters. The same search without options fails just below.
  EXPECT_TRUE(table->Locate("City", Variant("rij"), {loCaseInsensitive, loPartialKey}));
  EXPECT_EQ(table->RecNo(), 3);
  EXPECT_FALSE(table->Locate("City", Variant("rij"), {}));
  EXPECT_EQ(table->RecNo(), 3) << "a failed Locate leaves the cursor";
  EXPECT_TRUE(table->Locate("Id", Variant(4), {}));
  EXPECT_EQ(table->FieldByName("City")->AsString(), "Osijek");

  // Assigning the handler hides nothing yet; it takes effect with SetFiltered. Ids 2 and 4 pass,
  // and the record count then covers just those two.
  table->OnFilterRecord = [](TDataSet *dataSet, bool &accept) {
    accept = dataSet->FieldByName("Id")->AsInteger() % 2 == 0;
  };
  table->SetFiltered(true);
  EXPECT_EQ(Walk(*table), "Split Osijek");
  EXPECT_EQ(table->RecordCount(), 2);
  EXPECT_FALSE(table->BookmarkValid(TBookmark())) << "an empty bookmark is none";
  table->SetFiltered(false);
  EXPECT_EQ(table->RecordCount(), 4);
}

TEST(DataSet, EditingAndEvents) {
  auto table = Cities();
  QStringList events;
  // The handlers are attached after the table was created and opened, so the log holds only the
  // close and reopen at the end of the test.
  table->BeforeClose = [&](TDataSet *) { events << "BeforeClose"; };
  table->AfterClose = [&](TDataSet *) { events << "AfterClose"; };
  table->BeforeOpen = [&](TDataSet *) { events << "BeforeOpen"; };
  table->AfterOpen = [&](TDataSet *dataSet) { events << "AfterOpen:" + QString::number(dataSet->RecordCount()); };
  table->SetRecNo(2);
  table->Edit();
  // The field holds 12 characters, and "Pula, a long" is exactly 12, so the last word is cut off
  // without an error.
  table->FieldByName("City")->SetAsString("Pula, a long name");
  EXPECT_EQ(table->State(), dsEdit);
  table->Post();
  EXPECT_EQ(table->FieldByName("City")->AsString(), "Pula, a long") << "cut to the field's size";
  table->Edit();
  // Clears only the edit buffer; Cancel drops it and the posted text is current again.
  table->FieldByName("City")->Clear();
  table->Cancel();
  EXPECT_EQ(table->FieldByName("City")->AsString(), "Pula, a long");
  table->First();
  table->Delete();
  EXPECT_EQ(Walk(*table), "Pula, a long Rijeka Osijek");
  // Without a preceding Edit or Append, a write is refused instead of opening an edit by itself.
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { table->FieldByName("City")->SetAsString("x"); }),
            "Dataset not in edit or insert mode");
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { table->FieldByName("Town"); }), "Field 'Town' not found");
  table->Close();
  table->Open();
  // AfterOpen logs the count while it runs: 3, which shows both that the records are already there
  // and that the deletion outlived the close.
  EXPECT_EQ(events.join(' '), "BeforeClose AfterClose BeforeOpen AfterOpen:3");
}

// What a grid and the hooks of a table of rows need while a record is edited:
// other records read without moving, the old values of the edited record, a
// delete that BeforeDelete refuses, and a filter that sees records, not the
// edit buffer.
TEST(DataSet, ReadsOtherRecordsWhileOneIsEdited) {
  auto table = Cities();
  table->SetRecNo(2);
  table->Edit();
  table->FieldByName("City")->SetAsString("Pula");
  QStringList seen;
  // PeekRecord counts positions from 0, unlike RecNo, which starts at 1. Positions 0 to 3 exist
  // here, so the call with 4 further down must throw.
  for (int position = 0; position < table->RecordCount(); ++position)
    table->PeekRecord(position, [&] { seen << table->FieldByName("City")->AsString(); });
  EXPECT_EQ(seen.join(' '), "Zagreb Split Rijeka Osijek");
  EXPECT_EQ(table->FieldByName("City")->AsString(), "Pula") << "the edit buffer again";
  // Before Post the old value is the stored "Split", while the field itself already reads "Pula".
  EXPECT_EQ(table->FieldByName("City")->OldValue().ToString(), "Split");
  EXPECT_EQ(table->RecNo(), 2);
  EXPECT_THROW(table->PeekRecord(4, [] {}), EDatabaseError);

  // A filter switched on mid-edit judges every record by its own values.
  table->SetFilter("City = 'Split'");
  table->SetFiltered(true);
  // The edited record is the one that matches: it is judged by its stored "Split", not by the
  // buffered "Pula", which would give a count of 0.
  EXPECT_EQ(table->RecordCount(), 1);
  table->SetFiltered(false);
  table->Post();
  // Once posted, the new text becomes the old value. A record that is still being appended has
  // none, so its old value is null.
  EXPECT_EQ(table->FieldByName("City")->OldValue().ToString(), "Pula");
  table->Append();
  EXPECT_TRUE(table->FieldByName("City")->OldValue().IsNull());
  table->Cancel();

  int asked = 0;
  // Throwing from the handler is how a deletion is refused, and the exception reaches the caller
  // of Delete. The handler runs for the refused and the accepted deletion alike, hence the count
  // of 2.
  table->BeforeDelete = [&](TDataSet *dataSet) {
    ++asked;
    if (dataSet->FieldByName("City")->AsString() == "Pula")
      throw EDatabaseError("kept");
  };
  table->SetRecNo(2);
  EXPECT_THROW(table->Delete(), EDatabaseError);
  table->First();
  table->Delete();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Walk(*table), "Pula Rijeka Osijek");
}

// Dates and times in a filter are written as text, in SQL's form or in the
// data set's own format; compared with a date or time field they count as
// dates, not as text.
TEST(DataSet, FilterTextsCompareDatesAsDates) {
  TClientDataSet table(nullptr);
  table.FieldDefs().Add("Id", ftInteger);
  table.FieldDefs().Add("Day", ftDate);
  table.FieldDefs().Add("At", ftTime);
  table.FieldDefs().Add("Stamp", ftDateTime);
  table.CreateDataSet();
  TFormatSettings settings = table.FormatSettings();
  // With these settings '4.3.2024' means the fourth of March, so a filter that read it in
  // month-first order would miss row 2.
  settings.DateSeparator = '.';
  settings.ShortDateFormat = "d.m.yyyy";
  table.SetFormatSettings(settings);
  const struct {
    int year, month, day;
    double time;
  } rows[] = {{2024, 1, 2, 0}, {2024, 3, 4, 0.5}, {1999, 12, 31, 0.75}};
  for (const auto &row : rows) {
    table.Append();
    // The distance from the start of the array gives the index, so the ids run from 1 to 3 in the
    // order of the rows.
    table.FieldByName("Id")->SetAsInteger(int(&row - rows) + 1);
    table.FieldByName("Day")->SetAsDateTime(EncodeDate(row.year, row.month, row.day));
    table.FieldByName("At")->SetAsDateTime(row.time);
    // A date is a whole number of days and the time a fraction of one: 0.5 is noon and 0.75 is
    // 18:00.
    table.FieldByName("Stamp")->SetAsDateTime(EncodeDate(row.year, row.month, row.day) + row.time);
    table.Post();
  }
  auto ids = [&table] {
    QStringList seen;
    for (table.First(); !table.Eof(); table.Next())
      seen << table.FieldByName("Id")->AsString();
    return seen.join(' ');
  };
  // A text without a time stands for midnight, so the stamp of row 2, at noon on that day, is
  // later than '2024-03-04'. With 12:00:00 added both sides are equal, and <= still includes the
  // row.
  const struct {
    const char *filter, *ids;
  } cases[] = {
      {"Day >= '2024-03-01'", "2"},
      {"Day < '2024-03-01'", "1 3"},
      {"'2024-01-02' = Day", "1"},
      {"Day = '4.3.2024'", "2"},
      {"At = '00:00:00'", "1"},
      {"At >= '12:00'", "2 3"},
      {"Stamp > '2024-03-04'", "2"},
      {"Stamp <= '2024-03-04 12:00:00'", "1 2 3"},
      {"Day = 'no date'", ""}, // text that is no date stays text
  };
  table.SetFiltered(true);
  for (const auto &c : cases) {
    // Filtering stays switched on, so each new text must take effect at once, without toggling
    // SetFiltered.
    table.SetFilter(c.filter);
    EXPECT_EQ(ids(), c.ids) << c.filter;
  }
}

TEST(DataSet, FilterTextsCompareLargeIntegersExactly) {
  // Past 2^53 neighbouring integers share one double.
  TClientDataSet table(nullptr);
  table.FieldDefs().Add("Id", ftInteger);
  table.FieldDefs().Add("Big", ftLargeint);
  table.CreateDataSet();
  // The first value is 2^53 and the second is one more. The third is the smallest 64-bit integer,
  // written as a subtraction because its positive counterpart does not fit the signed type.
  const Int64 values[] = {9007199254740992LL, 9007199254740993LL, -9223372036854775807LL - 1};
  for (int i = 0; i < 3; ++i) {
    table.Append();
    table.FieldByName("Id")->SetAsInteger(i + 1);
    table.FieldByName("Big")->SetAsLargeInt(values[i]);
    table.Post();
  }
  // Compared as doubles, 9007199254740993 would round to 9007199254740992, and the first three
  // filters would give other rows. With .5 the comparison does use doubles: the constant rounds to
  // 9007199254740992 as well, so no value is greater and the list is empty.
  const struct {
    const char *filter, *ids;
  } cases[] = {
      {"Big > 9007199254740992", "2"},
      {"Big = 9007199254740993", "2"},
      {"Big <> 9007199254740992", "2 3"},
      {"Big LIKE '%993'", "2"},
      {"Big < -9223372036854775807", "3"},
      {"Big > 9007199254740992.5", ""}, // a fraction compares as a float
  };
  table.SetFiltered(true);
  for (const auto &c : cases) {
    table.SetFilter(c.filter);
    QStringList ids;
    for (table.First(); !table.Eof(); table.Next())
      ids << table.FieldByName("Id")->AsString();
    EXPECT_EQ(ids.join(' '), QString(c.ids)) << c.filter;
  }
}

TEST(DataSet, TextsFollowTheFormatSettings) {
  auto table = AllTypesTable();
  TFormatSettings german = DefaultFormatSettings();
  // Each setting that shows in a text is set explicitly, so the expected strings do not depend on
  // the defaults.
  german.DecimalSeparator = ',';
  german.ThousandSeparator = '.';
  german.DateSeparator = '.';
  german.ShortDateFormat = "dd.mm.yyyy";
  german.LongTimeFormat = "hh:nn:ss";
  german.CurrencyString = "EUR";
  // Format 3 puts the symbol after the amount with a space between, as in "1.234,57 EUR".
  german.CurrencyFormat = 3;
  table->SetFormatSettings(german);
  // AsString keeps the full value, the display text follows the field's kind. Money reads
  // "1234,5678" in one, and rounded to two places with a thousand separator in the other. A null
  // asString, as for Graphic, means that only the display text and width are checked.
  struct Case {
    const char *field;
    const char *asString;
    const char *displayText;
    int width;
  } cases[] = {
      {"Float", "0,3", "0,3", 10},
      {"Money", "1234,5678", "1.234,57 EUR", 10},
      {"Bcd", "-12345678,91", "-12345678,91", 12},
      {"Date", "30.11.1996", "30.11.1996", 10},
      {"Time", "13:05:03", "13:05:03", 10},
      {"Stamp", "02.02.1995 01:05:03", "02.02.1995 01:05:03", 18},
      {"Bool", "True", "True", 5},
      {"Small", "-32768", "-32768", 6},
      {"Name", "Žuti čaj & <b>\"x'", "Žuti čaj & <b>\"x'", 20},
      {"Memo", "first line\r\nsecond\tline ćž", "(MEMO)", 10},
      {"Graphic", nullptr, "(GRAPHIC)", 10},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.field);
    TField *field = table->FieldByName(c.field);
    if (c.asString) {
      EXPECT_EQ(field->AsString(), QString::fromUtf8(c.asString));
    }
    EXPECT_EQ(field->DisplayText(), QString::fromUtf8(c.displayText));
    EXPECT_EQ(field->DisplayWidth(), c.width);
  }
  // Inside the pattern the comma and the point are placeholders; the separators written come from
  // the settings, so 0.3 appears as "0,300".
  table->FieldByName("Float")->SetDisplayFormat("#,##0.000");
  EXPECT_EQ(table->FieldByName("Float")->DisplayText(), "0,300");
  table->FieldByName("Date")->SetDisplayFormat("yyyy-mm-dd");
  EXPECT_EQ(table->FieldByName("Date")->DisplayText(), "1996-11-30");
  table->Last();
  EXPECT_EQ(table->FieldByName("Memo")->DisplayText(), "(Memo)");
  // Float is null in the last record, so its display text is empty even though a display format is
  // set.
  EXPECT_EQ(table->FieldByName("Float")->DisplayText(), "");
  EXPECT_TRUE(table->FieldByName("Float")->AsVariant().IsNull());
}

// A string field holds text in its data set's code page; a character that page
// has none for would turn into "?" unseen, so the value is refused instead and
// the field keeps what it held.
TEST(DataSet, TextItsCodePageCannotHoldIsRefused) {
  // A null refused marks a value that must be accepted; otherwise it is the character the error
  // has to name. The question marks are deliberate: "Who?" holds a real one and must pass, and
  // "Osijek ć?" must be refused for its ć.
  struct Case {
    int codePage;
    const char *value, *stored, *refused;
  } cases[] = {
      {1252, "Šibenik", "Šibenik", nullptr}, {1252, "Who?", "Who?", nullptr},
      {1252, "Čakovec", "Zagreb", "Č"},       {1252, "Osijek ć?", "Zagreb", "ć"},
      {1250, "Čakovec", "Čakovec", nullptr},  {1250, "Ærøskøbing", "Zagreb", "Æ"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    auto table = Cities();
    table->SetCodePage(c.codePage);
    TField *city = table->FieldByName("City");
    table->Edit();
    // Both outcomes are checked: storing a value that should be refused fails in the try block,
    // and refusing one that should be stored fails in the handler.
    try {
      city->SetAsString(QString::fromUtf8(c.value));
      EXPECT_EQ(c.refused, nullptr) << "stored as " << city->AsString().toStdString();
    } catch (const EConvertError &e) {
      ASSERT_NE(c.refused, nullptr) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(QStringLiteral("'%1'").arg(QString::fromUtf8(c.refused)))) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains("'City'")) << e.Message().toStdString();
    }
    // A refusal leaves the record in edit mode, so Post still works and stores the field as it
    // was: "Zagreb", the first city.
    table->Post();
    EXPECT_EQ(city->AsString(), QString::fromUtf8(c.stored));
  }
}

// A decimal field's value is an exact decimal where currency holds it: as a
// double, 2.675 lies below its half and a two-place format prints 2.67.
TEST(DataSet, DecimalFieldsOfFourPlacesOrFewerAreExact) {
  TClientDataSet table(nullptr);
  table.SetFormatSettings(DefaultFormatSettings());
  table.FieldDefs().Add("Bcd", ftBCD, 3).Precision = 10;
  table.FieldDefs().Add("Fmt", ftFMTBcd, 3).Precision = 18;
  table.FieldDefs().Add("Fine", ftFMTBcd, 8).Precision = 30;
  table.FieldDefs().Add("Huge", ftFMTBcd, 2).Precision = 30;
  table.CreateDataSet();
  table.Append();
  table.FieldByName("Bcd")->SetAsString("2.675");
  table.FieldByName("Fmt")->SetAsString("2.675");
  table.FieldByName("Fine")->SetAsString("2.12345678");
  table.FieldByName("Huge")->SetAsString("12345678901234567.25");
  table.Post();
  for (const char *name : {"Bcd", "Fmt"}) {
    const Variant value = table.FieldByName(name)->AsVariant();
    EXPECT_EQ(value.VarType(), varCurrency) << name;
    // Currency is a whole number of ten-thousandths, so 2.675 is 26750 exactly and equality can be
    // tested without a tolerance.
    EXPECT_EQ(value.ToCurrency(), 26750) << name;
  }
  // More places, or more digits, than currency has stay floating.
  EXPECT_EQ(table.FieldByName("Fine")->AsVariant().ToDouble(), 2.12345678);
  // Two places would fit, but scaled by 10,000 the number is about 1.2 * 10^20, beyond the 9.2 *
  // 10^18 a 64-bit integer reaches.
  EXPECT_EQ(table.FieldByName("Huge")->AsVariant().VarType(), varDouble);
}

TEST(DataSet, BlobsStreamTheirBytes) {
  auto table = AllTypesTable();
  TField *graphic = table->FieldByName("Graphic");
  TMemoryStream stream;
  graphic->SaveToStream(stream);
  // The header is built for 6 bytes of data: "BM" and the four that follow. Streaming writes the
  // stored bytes with their header, and taking it off is a separate step.
  EXPECT_EQ(stream.Bytes(), GraphicHeader(6) + "BM\x01\x02\x03\x04");
  EXPECT_EQ(GraphicWithoutHeader(stream.Bytes()), "BM\x01\x02\x03\x04");
  table->Next();
  EXPECT_EQ(GraphicWithoutHeader(graphic->AsBytes()), "GIF89a") << "data without a header stays whole";
  table->Edit();
  TMemoryStream replacement(std::string("\x01\x02", 2));
  // Loading replaces the whole content, so the longer data held before leaves nothing behind the
  // two new bytes.
  graphic->LoadFromStream(replacement);
  table->Post();
  EXPECT_EQ(graphic->AsBytes(), std::string("\x01\x02", 2));
  EXPECT_EQ(table->FieldByName("WideMemo")->AsBytes(), "") << "an empty memo is not null";
  EXPECT_FALSE(table->FieldByName("WideMemo")->IsNull());
}

TEST(DataSet, ClosedTableDefinitionsComeFromItsFile) {
  TClientDataSet table(nullptr);
  table.SetFileName(qlx::test::FixturePath("data/orders_changes.xml"));
  EXPECT_FALSE(table.FieldDefs().Updated());
  // Reads the field definitions from the file without opening the table: they are present
  // afterwards while Active is still false. The records arrive only with Open.
  table.FieldDefs().Update();
  ASSERT_EQ(table.FieldDefs().Count(), 5);
  EXPECT_EQ(table.FieldDefs().Find("customer").Size, 20);
  EXPECT_FALSE(table.Active());
  table.Open();
  EXPECT_EQ(table.RecordCount(), 4);
}

TEST(DataSource, ForgetsADestroyedDataSet) {
  // Declared outside the inner block so that it outlives the table.
  TDataSource source(nullptr);
  {
    auto table = Cities();
    // The source only refers to the table, which the unique_ptr still owns and destroys at the end
    // of the block. The link must be cleared by then, or DataSet would return a pointer to freed
    // memory.
    source.SetDataSet(table.get());
    EXPECT_EQ(source.DataSet(), table.get());
  }
  EXPECT_EQ(source.DataSet(), nullptr);
}

} // namespace
