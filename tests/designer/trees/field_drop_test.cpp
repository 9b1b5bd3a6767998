// Dropping data tree items on a page: a bound field with its caption above,
// an expression in brackets, names taken from the dropped text, a wide field
// that stays on the page and a field as many characters wide as it holds on a
// dot-matrix page.
#include "designer/trees/field_drop.h"

#include "designer/commands/new_report_start.h"
#include "designer/new_report_fixture.h"
#include "designer/workspace/designer_workspace.h"
#include "objects/db/db_data_set.h"
#include "platform/db/client_data_set.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <gtest/gtest.h>

namespace {

struct FieldDropFixture : qlx::test::NewReportFixture {
  TqlxUserDataSet customers{nullptr};
  void SetUp() override {
    NewReportFixture::SetUp();
    customers.SetUserName("Customers");
    customers.Fields()->Add("Name");
    report.DataSets().AddDataSet(&customers);
  }
};

TEST_F(FieldDropFixture, AFieldWithBothBoxesGivesABoundFieldAndItsCaptionAboveBothSelected) {
  const int before = designer.UndoBuffer().UndoCount();
  const auto made = DropFieldOnPage(designer, {"<Customers.\"Name\">", true, true, true, 200, 200});
  ASSERT_EQ(made.size(), 2u);
  auto *field = dynamic_cast<TqlxMemoView *>(made[0]);
  auto *caption = dynamic_cast<TqlxMemoView *>(made[1]);
  ASSERT_TRUE(field && caption);
  EXPECT_EQ(field->DataSet(), &customers);
  EXPECT_EQ(field->DataField(), "Name");
  EXPECT_EQ(caption->Text().trimmed(), "Name");
  EXPECT_DOUBLE_EQ(caption->AbsTop() + caption->Height(), field->AbsTop());
  EXPECT_EQ(designer.SelectedObjects(), made);
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), before + 1);
  // Without "Insert field" only the caption comes.
  EXPECT_EQ(DropFieldOnPage(designer, {"<Customers.\"Name\">", true, false, true, 200, 400}).size(), 1u);
}

TEST_F(FieldDropFixture, TheDraggedFieldShowsItsRectangleWhereTheDropPutsIt) {
  TqlxDesignerWorkspace &ws = designer.Workspace();
  const TqlxFieldDrop over{"<Customers.\"Name\">", true, true, false, 208, 300};
  ASSERT_TRUE(PreviewFieldDrop(designer, over));
  EXPECT_EQ(ws.InsertState(), 2);
  EXPECT_TRUE(ws.ShowsInsertion());
  const TqlxInsertion shown = ws.Insertion();
  EXPECT_NEAR(shown.Left, 200 / ws.Scale(), ws.GridX());
  EXPECT_GT(shown.Width, 0);
  // Leaving the page takes the rectangle away; coming back shows it again.
  ws.MouseLeft();
  EXPECT_EQ(ws.InsertState(), 0);
  ASSERT_TRUE(PreviewFieldDrop(designer, over));
  const auto made = DropFieldOnPage(designer, over);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NEAR(made[0]->AbsLeft(), shown.Left, 1e-6);
  EXPECT_EQ(ws.InsertState(), 0);
  // From the data tab with neither box checked nothing would be made, so nothing shows.
  EXPECT_FALSE(PreviewFieldDrop(designer, {"<Customers.\"Name\">", true, false, false, 208, 300}));
}

TEST_F(FieldDropFixture, AVariableBecomesABracketedExpressionAndPoorNamesBecomeMemo) {
  const auto made = DropFieldOnPage(designer, {"<Page#>", false, true, false, 100, 300});
  ASSERT_EQ(made.size(), 1u);
  auto *memo = dynamic_cast<TqlxMemoView *>(made[0]);
  EXPECT_EQ(memo->Text().trimmed(), "[Page#]");
  EXPECT_EQ(memo->Name(), "Page");
  struct Case {
    const char *text, *name;
  };
  for (const Case c : {Case{"<Customers.\"Name\">", "CustomersName"}, {"<Page#>", "Page"}, {"<1+2*3>", "Memo"},
                       {"<#$%>", "Memo"}})
    EXPECT_EQ(DroppedObjectName(c.text), c.name) << c.text;
  // A name taken already becomes that name and the next free number (Page1 is the page).
  const auto again = DropFieldOnPage(designer, {"<Page#>", false, true, false, 100, 340});
  EXPECT_EQ(again.at(0)->Name(), "Page2");
  const auto poor = DropFieldOnPage(designer, {"<1+2*3>", false, true, false, 100, 380});
  EXPECT_TRUE(poor.at(0)->Name().startsWith("Memo"));
  EXPECT_NE(poor.at(0)->Name(), "Memo");
}

TEST_F(FieldDropFixture, AFieldNamedWithLettersBeyondAsciiDropsUnderAValidName) {
  // Object names are identifiers of the script: ASCII letters, digits and "_".
  customers.Fields()->Add(QStringLiteral("Šifra kupca"));
  const auto made = DropFieldOnPage(designer, {QStringLiteral("<Customers.\"Šifra kupca\">"), true, true, false, 200, 200});
  ASSERT_EQ(made.size(), 1u);
  auto *field = dynamic_cast<TqlxMemoView *>(made[0]);
  ASSERT_TRUE(field);
  EXPECT_EQ(field->DataField(), QStringLiteral("Šifra kupca"));
  EXPECT_EQ(field->Name(), "Customersifrakupca");
  EXPECT_EQ(DroppedObjectName(QStringLiteral("<Ćevapi.\"Šifra\">")), "Memo");
}

TEST_F(FieldDropFixture, AWideFieldEndsAtThePagesRightMargin) {
  // A text column of 200 characters, as a database without column sizes gives.
  TClientDataSet table(nullptr);
  table.FieldDefs().Add("Notes", ftString, 200);
  table.FieldDefs().Add("Code", ftString, 4);
  table.CreateDataSet();
  TqlxDBDataset notes(nullptr);
  notes.SetDataSet(&table);
  notes.SetUserName("Notes");
  report.DataSets().AddDataSet(&notes);
  auto *page = dynamic_cast<TqlxReportPage *>(designer.Page());
  ASSERT_NE(page, nullptr);
  // The right margin, where the page's printable area ends.
  const double pageWidth = (page->PaperWidth() - page->LeftMargin() - page->RightMargin()) * qx01cm;
  ASSERT_GT(pageWidth, 100 * 8 / 2);
  TqlxDesignerWorkspace &ws = designer.Workspace();
  // While dragged, the rectangle is no wider than the page.
  ASSERT_TRUE(PreviewFieldDrop(designer, {"<Notes.\"Notes\">", true, true, false, 40, 300}));
  EXPECT_LE(ws.Insertion().Width, pageWidth);
  ws.MouseLeft();
  for (const int x : {8 + 200, 8 + 600}) {
    const auto made = DropFieldOnPage(designer, {"<Notes.\"Notes\">", true, true, true, x, 300});
    ASSERT_EQ(made.size(), 2u);
    for (TqlxComponent *object : made) {
      EXPECT_NEAR(object->Left(), x - 8, 1e-6);
      EXPECT_NEAR(object->Left() + object->Width(), pageWidth, 1e-6) << "dropped at " << x;
    }
  }
  // A narrow field keeps its own width.
  const auto narrow = DropFieldOnPage(designer, {"<Notes.\"Code\">", true, true, false, 8 + 600, 400});
  ASSERT_EQ(narrow.size(), 1u);
  EXPECT_LT(narrow[0]->Left() + narrow[0]->Width(), pageWidth);
  report.DataSets().Clear();
}

TEST_F(FieldDropFixture, OnADotMatrixPageAFieldTakesOneCharacterCellPerCharacter) {
  StartEmptyReport(report, true);
  designer.LoadReportIntoDesigner();
  ASSERT_NE(dynamic_cast<TqlxDMPPage *>(designer.Page()), nullptr);
  const double cell = designer.Workspace().GridX();
  ASSERT_GT(cell, 8);
  ASSERT_EQ(customers.FieldDisplayWidth("Name"), 10);
  const auto made = DropFieldOnPage(designer, {"<Customers.\"Name\">", true, true, false, 108, 100});
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NE(dynamic_cast<TqlxDMPMemoView *>(made[0]), nullptr);
  EXPECT_NEAR(made[0]->Width(), 10 * cell, 1e-6);
}

} // namespace
