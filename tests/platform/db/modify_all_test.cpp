// Modify All: every record changed once, also when the change moves records
// under an index; a refused value leaves nothing in editing and the cursor
// where it was.
#include "platform/db/modify_all.h"

#include "platform/db/client_data_set.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/rtl_test_helpers.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// Four towns ordered by an index on Town; the cursor on Pula.
std::unique_ptr<TClientDataSet> TownsByName() {
  auto table = std::make_unique<TClientDataSet>(nullptr);
  table->FieldDefs().Add("Town", ftString, 12);
  table->FieldDefs().Add("Size", ftInteger);
  table->CreateDataSet();
  int size = 1;
  for (const char *town : {"Zadar", "Pula", "Osijek", "Split"}) {
    table->Append();
    table->FieldByName("Town")->SetAsString(town);
    table->FieldByName("Size")->SetAsInteger(size++);
    table->Post();
  }
  table->AddIndex("ByTown", "Town", {});
  table->SetIndexName("ByTown");
  table->Locate("Town", "Pula", {});
  return table;
}

QString WalkModified(TDataSet &table, const char *field) {
  QStringList values;
  for (table.First(); !table.Eof(); table.Next())
    values << table.FieldByName(field)->AsString();
  return values.join(' ');
}

TEST(ModifyAll, ChangesEveryRecordOnceAndComesBack) {
  const struct {
    const char *field, *text, *expected;
  } cases[] = {
      {"Town", "Rab", "Rab Rab Rab Rab"}, // each record moves to the end of the index as it changes
      {"Size", "42", "42 42 42 42"},
      {"Size", "", "   "}, // null
  };
  for (const auto &c : cases) {
    auto table = TownsByName();
    EXPECT_TRUE(CanModifyAllRecords(table.get()));
    EXPECT_EQ(ModifyAllRecords(*table, c.field, c.text), 4) << c.field << " " << c.text;
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(table->FieldByName("Size")->AsString(), QString(c.field) == QString("Size") ? c.text : "2")
        << "the cursor is back on Pula";
    EXPECT_EQ(WalkModified(*table, c.field), c.expected);
  }
}

TEST(ModifyAll, ARefusedRecordStopsItAndKeepsItsValue) {
  auto table = TownsByName();
  EXPECT_THROW(ModifyAllRecords(*table, "Size", "many"), Exception);
  EXPECT_EQ(table->State(), dsBrowse);
  EXPECT_EQ(WalkModified(*table, "Size"), "3 2 4 1");

  // The third record in index order (Split) refuses its post.
  table->BeforePost = [](TDataSet *dataSet) {
    if (VarToStr(dataSet->FieldByName("Town")->OldValue()) == "Split")
      throw EDatabaseError("Split stays");
  };
  table->Locate("Town", "Zadar", {});
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { ModifyAllRecords(*table, "Size", "0"); }), "Split stays");
  EXPECT_EQ(table->State(), dsBrowse);
  EXPECT_EQ(WalkModified(*table, "Size"), "0 0 4 1");

  table->FieldByName("Size")->SetReadOnly(true);
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { ModifyAllRecords(*table, "Size", "0"); }),
            "Field 'Size' cannot be modified");
  TClientDataSet empty(nullptr);
  empty.FieldDefs().Add("Town", ftString, 12);
  empty.CreateDataSet();
  EXPECT_FALSE(CanModifyAllRecords(&empty));
  EXPECT_FALSE(CanModifyAllRecords(nullptr));
}

} // namespace
