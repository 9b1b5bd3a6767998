// The lookup combo box: its list follows the list source's data set, a key
// value shows its record and makes it current, and a choice in the widget
// sets the key value.
#include "platform/db/client_data_set.h"
#include "platform/forms/db_lookup_combo_box.h"

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test starts with an open table of Zagreb (10), Split (20) and Rijeka (30), and a box that
// knows its fields but has no list source. Tests attach the source themselves, so they can also
// act before the list exists.
class LookupBox : public ::testing::Test {
protected:
  LookupBox() {
    table_->FieldDefs().Add("Id", ftInteger);
    table_->FieldDefs().Add("City", ftString, 12);
    table_->CreateDataSet();
    int id = 10;
    for (const char *city : {"Zagreb", "Split", "Rijeka"}) {
      table_->Append();
      table_->FieldByName("Id")->SetAsInteger(id);
      table_->FieldByName("City")->SetAsString(city);
      table_->Post();
      id += 10;
    }
    // Appending leaves the cursor on the last record; going back makes Zagreb the current one,
    // which the tests take as their start.
    table_->First();
    source_->SetDataSet(table_.get());
    box_->SetKeyField("Id");
    box_->SetListField("City");
  }

  // Reads the items from the combo widget itself, so the tests check what the user would see.
  QStringList Listed() const {
    auto &combo = static_cast<QComboBox &>(box_->Widget());
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
      texts << combo.itemText(i);
    return texts;
  }
  QString Current() const { return table_->FieldByName("City")->AsString(); }

  // Members are destroyed in reverse order: the box first, then the source, then the table it
  // points to.
  std::unique_ptr<TClientDataSet> table_ = std::make_unique<TClientDataSet>(nullptr);
  std::unique_ptr<TDataSource> source_ = std::make_unique<TDataSource>(nullptr);
  std::unique_ptr<TDBLookupComboBox> box_ = std::make_unique<TDBLookupComboBox>(nullptr);
};

TEST_F(LookupBox, ListFollowsTheDataSet) {
  box_->SetListSource(source_.get());
  EXPECT_EQ(Listed(), QStringList({"Zagreb", "Split", "Rijeka"}));
  EXPECT_EQ(Current(), "Zagreb") << "listing leaves the cursor where it was";

  table_->Close();
  EXPECT_TRUE(Listed().isEmpty());
  EXPECT_FALSE(box_->ListActive());
  table_->Open();
  table_->Append();
  table_->FieldByName("Id")->SetAsInteger(40);
  table_->FieldByName("City")->SetAsString("Osijek");
  EXPECT_EQ(Listed().size(), 3) << "a record being inserted is not listed yet";
  table_->Post();
  EXPECT_EQ(Listed(), QStringList({"Zagreb", "Split", "Rijeka", "Osijek"}));
  table_->Delete();
  EXPECT_EQ(Listed().size(), 3);

  // Changes made while controls are disabled arrive when they are enabled again.
  table_->DisableControls();
  table_->Close();
  // The table is already closed here, but the list keeps its three items until the held-back
  // notification is delivered.
  EXPECT_EQ(Listed().size(), 3);
  table_->EnableControls();
  EXPECT_TRUE(Listed().isEmpty());
}

TEST_F(LookupBox, KeyValueShowsItsRecordAndMakesItCurrent) {
  box_->SetKeyValue(20);
  EXPECT_EQ(box_->Text(), "") << "no list yet";
  box_->SetListSource(source_.get());
  EXPECT_EQ(box_->Text(), "Split") << "a key set before the list opens is shown once it does";

  box_->SetKeyValue(30);
  EXPECT_EQ(box_->Text(), "Rijeka");
  EXPECT_EQ(Current(), "Rijeka");
  // No record has key 99, so the text goes blank while the key value itself is kept.
  box_->SetKeyValue(99);
  EXPECT_EQ(box_->Text(), "");
  EXPECT_EQ(box_->KeyValue().ToInt(), 99);
  // Text that cannot be an integer Id counts as a key without a record; it must not raise an
  // error.
  box_->SetKeyValue("not a number");
  EXPECT_EQ(box_->Text(), "");

  // An empty list field shows the key.
  box_->SetListField("");
  box_->SetKeyValue(10);
  EXPECT_EQ(box_->Text(), "10");
}

TEST_F(LookupBox, ChoosingInTheWidgetSetsTheKey) {
  box_->SetListSource(source_.get());
  // Key 10 puts the widget on its first item, so one Down key reaches the second: Split, key 20.
  box_->SetKeyValue(10);
  QTest::keyClick(&box_->Widget(), Qt::Key_Down);
  EXPECT_EQ(box_->KeyValue().ToInt(), 20);
  EXPECT_EQ(box_->Text(), "Split");
  EXPECT_EQ(Current(), "Split");
}

TEST_F(LookupBox, MissingFieldsAndSourcesListNothing) {
  box_->SetListSource(source_.get());
  box_->SetListField("Country");
  EXPECT_TRUE(Listed().isEmpty());
  EXPECT_EQ(box_->MissingFields(), QStringList{"Country"});
  // The list field is repaired before the key field is broken, so MissingFields() names just one
  // field each time.
  box_->SetListField("City");
  box_->SetKeyField("Code");
  EXPECT_TRUE(Listed().isEmpty());
  EXPECT_EQ(box_->MissingFields(), QStringList{"Code"});
  box_->SetKeyField("Id");
  EXPECT_EQ(Listed().size(), 3);
  EXPECT_TRUE(box_->MissingFields().isEmpty());

  // The reverse of the fixture's own teardown: the table goes while the source refers to it, then
  // the source while the box does. Each must drop its pointer to the freed object.
  table_.reset();
  EXPECT_TRUE(Listed().isEmpty());
  EXPECT_EQ(source_->DataSet(), nullptr);
  source_.reset();
  EXPECT_EQ(box_->ListSource(), nullptr);
}

} // namespace
