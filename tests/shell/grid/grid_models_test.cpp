// The paste mapper's rows and the column settings' entries.
#include "platform/db/client_data_set.h"
#include "shell/grid/column_settings_model.h"
#include "shell/grid/field_mapper_model.h"
#include "shell/grid/zr_grid.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace {

// By name, titles match without case: the target "Amount" takes the source "amount", while Date
// and Notes find no source and stay empty. By order, the pairing goes by position, so three
// sources fill three targets and the fourth is left empty.
TEST(FieldMapperModel, MapsByNameAndOrderAndRefusesUnknownTitles) {
  TzrFieldMapperModel model;
  model.SetSources({"amount", "Customer", "Extra"});
  model.SetTargets({"Customer", "Amount", "Date", "Notes"});
  EXPECT_EQ(model.PickList(), QStringList({"", "amount", "Customer", "Extra"}));
  model.MapByName();
  EXPECT_EQ(model.Chosen(), QStringList({"Customer", "amount", "", ""}));
  model.MapByOrder();
  EXPECT_EQ(model.Chosen(), QStringList({"amount", "Customer", "Extra", ""}));

  // Column 0 holds the chosen source, column 1 the destination. "Iznos" is not in the pick list,
  // so it is refused. "EXTRA" matches without case and is kept in the list's spelling, "Extra". An
  // empty title clears row 0, and two targets may share one source.
  EXPECT_FALSE(model.setData(model.index(3, 0), "Iznos"));
  EXPECT_TRUE(model.setData(model.index(3, 0), "EXTRA"));
  EXPECT_TRUE(model.setData(model.index(0, 0), ""));
  EXPECT_FALSE(model.setData(model.index(0, 1), "Customer")) << "the destination is read-only";
  EXPECT_EQ(model.Chosen(), QStringList({"", "Customer", "Extra", "Extra"}));
  EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
}

class ColumnSettingsFixture : public testing::Test {
protected:
  ColumnSettingsFixture() {
    table_.FieldDefs().Add("Name", ftString, 30);
    table_.FieldDefs().Add("City", ftString, 8);
    table_.FieldDefs().Add("Code", ftInteger);
    table_.CreateDataSet();
    table_.FieldByName("Code")->SetDisplayLabel("Šifra~kupca");
    table_.FieldByName("Code")->SetReadOnly(true);
    source_.SetDataSet(&table_);
    grid_.SetDataSource(&source_);
    // The parts of a line are field, width, title and read-only mark, split by tabs. A "~" in the
    // title reads as a blank in the entry's caption.
    grid_.SetColumns({"Name\t12\tIme~i prezime\tF", "City\tx\tGrad\tT"});
    model_.Fill(grid_);
  }
  QStringList Captions() const {
    QStringList captions;
    for (const TzrColumnEntry &entry : model_.Entries())
      captions << entry.Caption + (entry.Checked ? "+" : "-") + QString::number(entry.Width);
    return captions;
  }

  // Members are destroyed in reverse order, so the table outlives the source and the grid that
  // refer to it.
  TClientDataSet table_{nullptr};
  TDataSource source_{nullptr};
  TzrGrid grid_;
  TzrColumnSettingsModel model_;
};

TEST_F(ColumnSettingsFixture, OffersShownColumnsThenTheOtherFields) {
  // A width that is no number is 15; the unshown field comes last, unchecked.
  EXPECT_EQ(Captions(), QStringList({"Ime i prezime+12", "Grad+15", "Šifra kupca-11"}));
  EXPECT_EQ(model_.VisibleCount(), 2);
  EXPECT_FALSE(model_.Changed());
  EXPECT_EQ(model_.data(model_.index(2), Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(ColumnSettingsFixture, OrderChecksAndWidthsBecomeColumnLines) {
  model_.SetWidth(-1, 40); // no entry selected: nothing changes
  EXPECT_EQ(Captions()[0], "Ime i prezime+12");
  EXPECT_FALSE(model_.Changed());

  model_.setData(model_.index(2), Qt::Checked, Qt::CheckStateRole);
  // The third entry goes to the top, giving Code, Name, City. Moving row 1 to row 2 then swaps the
  // last two: Code, City, Name.
  model_.MoveTo(2, 0);
  model_.SetWidth(0, 6);
  model_.MoveTo(1, 2); // down past the last
  EXPECT_EQ(Captions(), QStringList({"Šifra kupca+6", "Grad+15", "Ime i prezime+12"}));
  // The given row counts too: rows 0 and 1 are both checked, which makes 2.
  EXPECT_EQ(model_.CheckedUpTo(1), 2);
  // The read-only mark is the fourth part, written back as T or F.
  EXPECT_EQ(model_.Apply(), QStringList({"Code\t6\tŠifra~kupca\tT", "City\t15\tGrad\tT", "Name\t12\tIme~i prezime\tF"}));

  model_.SetAllChecked(false);
  EXPECT_EQ(model_.VisibleCount(), 0);
  EXPECT_TRUE(model_.Apply().isEmpty());
}

} // namespace
