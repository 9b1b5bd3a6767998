// Editing a prepared page in the designer and showing the template's pages:
// the designer gets copies, and every object of an edited page comes back.
#include "engine/preview/page_editing.h"

#include "../prepared/prepared_fixture.h"
#include "platform/rtl/streams.h"
#include "scripted_designer.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace {

using qlx::test::TPreparedFixture;
using qlx::test::TScopedScriptedDesigner;
using qlx::test::TScriptedDesigner;

// Editing a prepared page means handing a copy of it to a modal designer and taking back a changed
// page or null. The fixture installs a designer class whose modal run calls the static edit
// function, so a test sets edit first and then calls EditPageInDesigner or DesignSourcePages. The
// result of edit becomes the Modified flag, which decides whether a page comes back, and
// ReplacePage then puts that page into the store. The unique names and the flattening that an
// edited page needs are also tested directly.
class PageEditing : public ::testing::Test {
protected:

  // Name, text and absolute position of each text object.
  static std::vector<std::string> Texts(TqlxComponent &page) {
    // AllObjects also reaches memos inside bands and the position is absolute, so a page with
    // bands and its flattened copy give the same numbers: a memo at left 10 in a band at top 40
    // reads "10 40" in both.
    std::vector<std::string> texts;
    for (TqlxComponent *object : page.AllObjects())
      if (auto *memo = dynamic_cast<TqlxMemoView *>(object))
        texts.push_back(QStringLiteral("%1 %2 %3 %4")
                            .arg(memo->Name(), memo->Text().trimmed())
                            .arg(memo->AbsLeft())
                            .arg(memo->AbsTop())
                            .toStdString());
    return texts;
  }

  // The edit function is static and its lambdas capture a test's locals by reference; the
  // destructor of this member clears it before the next test.
  TScopedScriptedDesigner designerClass_;
  TPreparedFixture f;
};

TEST_F(PageEditing, EveryObjectOfAPageWithRepeatedNamesComesBackFromTheDesigner) {
  f.Build(2, 10);
  TqlxPreviewPages &pages = f.Pages();
  std::vector<std::string> seen;
  TScriptedDesigner::edit = [&](TqlxCustomDesigner &designer) {
    EXPECT_TRUE(designer.EditingPreparedPage());
    auto *page = dynamic_cast<TqlxReportPage *>(designer.Report()->Pages(0));
    // Bands are gone; their objects lie on the page.
    for (TqlxComponent *object : page->Objects())
      EXPECT_EQ(dynamic_cast<TqlxBand *>(object), nullptr) << object->Name().toStdString();
    // Index 0 is the header memo, so index 5 is the fifth row, which moves from 10 to 300.
    page->Objects()[5]->SetLeft(300);
    // The designer's undo writes the page and reads it back, matching objects by name.
    TMemoryStream snapshot;
    page->SaveToStream(snapshot, true, false);
    snapshot.SetPosition(0);
    page->LoadFromStream(snapshot);
    seen = Texts(*page);
    // True marks the designer as modified; with false the call below would return null.
    return true;
  };
  std::unique_ptr<TqlxReportPage> edited = EditPageInDesigner(pages, 1);
  ASSERT_NE(edited, nullptr);
  // The header memo and ten rows, where the page printed them, repeated names numbered.
  ASSERT_EQ(seen.size(), 11u);
  EXPECT_EQ(seen[0], "HeaderMemo Title 0 0");
  EXPECT_EQ(seen[1], "Memo1 Row 2.1 10 40");
  EXPECT_EQ(seen[2], "Memo1_2 Row 2.2 10 60");
  EXPECT_EQ(seen[5], "Memo1_5 Row 2.5 300 120");
  EXPECT_EQ(seen[10], "Memo1_10 Row 2.10 10 220");
  EXPECT_EQ(Texts(*pages.PageAt(1))[5], "Memo1 Row 2.5 10 120") << "the store's page is untouched until it is replaced";

  // The page handed back has the printed names.
  pages.ReplacePage(1, edited.get());
  // The edited page is deleted before the store is read, so the checks below fail if the stored
  // page still depends on it.
  edited.reset();
  const std::vector<std::string> back = Texts(*pages.PageAt(1));
  ASSERT_EQ(back.size(), 11u);
  EXPECT_EQ(back[5], "Memo1 Row 2.5 300 120");
  EXPECT_EQ(back[6], "Memo1 Row 2.6 10 140");
  EXPECT_EQ(Texts(*pages.PageAt(0))[10], "Memo1 Row 1.10 10 220");
}

TEST_F(PageEditing, RepeatedNamesGetNumbersThatNoOtherObjectUses) {
  TqlxReportPage page(nullptr);
  page.SetName("Page1");
  // Names clash regardless of case. "a" clashes with "A" and "A_2" already uses the number 2, so
  // it becomes a_3; the last "A" finds 2 and 3 used and becomes A_4. Empty names stay empty even
  // when repeated.
  for (const char *name : {"A", "a", "A_2", "", "", "B", "A"}) {
    auto *memo = new TqlxMemoView(&page);
    memo->SetName(name);
  }
  const std::map<QString, QString> originals = GiveUniqueNames(page);
  QStringList names;
  for (TqlxComponent *object : page.Objects())
    names << object->Name();
  EXPECT_EQ(names, (QStringList{"A", "a_3", "A_2", "", "", "B", "A_4"}));
  RestoreNames(page, originals);
  names.clear();
  for (TqlxComponent *object : page.Objects())
    names << object->Name();
  EXPECT_EQ(names, (QStringList{"A", "a", "A_2", "", "", "B", "A"}));
}

TEST_F(PageEditing, NothingComesBackWhenTheDesignerChangedNothingOrIsMissing) {
  f.Build(1, 2);
  TScriptedDesigner::edit = [&](TqlxCustomDesigner &designer) {
    // The move is made on the designer's copy, so the stored memo must still be at 0 below.
    designer.Report()->Pages(0)->Objects()[0]->SetLeft(99);
    return false;
  };
  EXPECT_EQ(EditPageInDesigner(f.Pages(), 0), nullptr);
  EXPECT_EQ(EditPageInDesigner(f.Pages(), 1), nullptr) << "no such page";
  // The page index counts from zero, so index 1 is refused on a one-page report before a designer
  // opens.
  EXPECT_EQ(TScriptedDesigner::opened, 1);
  EXPECT_EQ(f.Pages().PageAt(0)->Objects()[0]->Objects()[0]->Left(), 0);
  // Without a designer class both calls give up and opened stays at 1. The fixture's destructor
  // puts the earlier class back.
  SetDesignerFormClass(nullptr);
  EXPECT_EQ(EditPageInDesigner(f.Pages(), 0), nullptr);
  EXPECT_FALSE(DesignSourcePages(f.Pages()));
  EXPECT_EQ(TScriptedDesigner::opened, 1);
}

TEST_F(PageEditing, FlatteningKeepsPositionAndFontAndDropsBindingsAndAlignment) {
  TqlxReportPage page(nullptr);
  auto *band = new TqlxMasterData(&page);
  band->SetBounds(20, 40, 700, 60);
  band->Font()->SetSize(14);
  struct TCase {
    TqlxAlign align, expected;
  };
  const TCase cases[] = {{baClient, baNone}, {baBottom, baNone}, {baRight, baRight}, {baNone, baNone}};
  for (const TCase &c : cases) {
    auto *memo = new TqlxMemoView(band);
    memo->SetBounds(10, 5, 100, 18);
    memo->SetAlign(c.align);
    memo->SetDataField("Name");
    memo->SetRestrictions({rfDontMove, rfDontDelete});
  }
  // The memos take size 14 from the band. Flattening removes the band, so the size must become the
  // memo's own, with ParentFont off.
  ASSERT_EQ(page.AllObjects()[1]->Font()->Size(), 14);
  FlattenPage(page);
  ASSERT_EQ(page.Objects().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto *memo = dynamic_cast<TqlxMemoView *>(page.Objects()[i]);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Align(), cases[i].expected) << i;
    // Band position plus memo position: 20 + 10 = 30 and 40 + 5 = 45.
    EXPECT_EQ(QPointF(memo->Left(), memo->Top()), QPointF(30, 45));
    EXPECT_EQ(memo->Font()->Size(), 14);
    EXPECT_FALSE(memo->ParentFont());
    EXPECT_TRUE(memo->DataField().isEmpty());
    EXPECT_TRUE(memo->Restrictions().Empty());
  }
}

TEST_F(PageEditing, TheTemplateIsShownFromCopiesOfTheStoredPages) {
  f.Build(1);
  TqlxReportPage *source = f.Pages().SourcePages().at(0).get();
  int objects = 0;
  TScriptedDesigner::edit = [&](TqlxCustomDesigner &designer) {
    EXPECT_FALSE(designer.EditingPreparedPage());
    TqlxComponent *page = designer.Report()->Pages(0);
    EXPECT_NE(page, source);
    objects = int(page->AllObjects().size());
    // The edit reports a change, yet this move stays in the copy: the stored Memo1 keeps its left
    // of 10.
    page->FindObject("Memo1")->SetLeft(250);
    return true;
  };
  EXPECT_TRUE(DesignSourcePages(f.Pages()));
  EXPECT_EQ(objects, 5);
  EXPECT_EQ(source->FindObject("Memo1")->Left(), 10);
}

} // namespace
