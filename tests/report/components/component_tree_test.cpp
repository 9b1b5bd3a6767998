// The report object tree: ownership and parents, the tree invariants, bounds and
// restrictions, font inheritance, renaming, unique names and child arrangement.
#include "model_test_classes.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "report/components/component.h"

#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

// The report is a value member, so every test gets a fresh one, and the objects it still owns at
// the end are destroyed with it. Tests delete an object themselves only to check deletion or after
// taking it away from its owner.
class ComponentTreeTest : public testing::Test {
protected:
  // This runs before every test, so registering the same classes again must be harmless.
  void SetUp() override { RegisterTestClasses(); }

  template <typename T> T *Make(TqlxComponent *parent, const QString &name = {}) { return MakeObject<T>(parent, name); }

  // A view at the given bounds, aligned by align.
  static TTestShapeView *View(TqlxComponent *band, double left, double top, double width, double height,
                              TTestAlign align) {
    auto *view = MakeObject<TTestShapeView>(band);
    view->SetBounds(left, top, width, height);
    view->SetAlign(align);
    return view;
  }

  TTestReport report;
};

// Records what the designer's construction looks like from inside.
class TDesignProbe : public TTestShapeView {
  QLX_CLASS_INFO(TDesignProbe)
public:
  // The flag is sampled in the constructor body, so it shows up as true only if it was set before
  // construction began. The member initialisers run before the body and cannot overwrite the
  // sample.
  explicit TDesignProbe(TComponent *owner) : TTestShapeView(owner) { designingInConstructor = IsDesigning(); }
  // Only records the flags. The starting value of -1 tells "not called" apart from a call with 0.
  void ApplyDesignFlags(int flags) override { appliedFlags = flags; }
  bool designingInConstructor = false;
  int appliedFlags = -1;
};

const TClassInfo &TDesignProbe::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TDesignProbe, TTestShapeView>("TqlxDesignProbe");
  return info;
}

// Keeps the order of the objects, so comparing the result with a list also checks the tree order.
QStringList Names(const std::vector<TqlxComponent *> &objects) {
  QStringList names;
  for (TqlxComponent *object : objects)
    names << object->Name();
  return names;
}

TEST_F(ComponentTreeTest, OwnerIsTheReportAndParentTheReportObject) {
  auto *page = Make<TTestPage>(&report, "Page1");
  auto *band = Make<TTestBand>(page, "Band1");
  auto *memo = Make<TTestMemoView>(band, "Memo1");
  EXPECT_EQ(memo->Parent(), band);
  // The band was passed to Make, yet the owner is the report found further up the parent chain.
  EXPECT_EQ(memo->Owner(), &report);
  EXPECT_EQ(memo->OwnerReport(), &report);
  EXPECT_EQ(memo->Page(), page);
  EXPECT_EQ(band->Objects(), std::vector<TqlxComponent *>{memo});

  TComponent host(nullptr);
  // Built by the plain constructor with an owner that is no report object: the owner is set, and
  // there is no parent, report or page. The host destroys it.
  auto *loose = new TTestShapeView(&host);
  EXPECT_EQ(loose->Parent(), nullptr);
  EXPECT_EQ(loose->Owner(), &host);
  EXPECT_EQ(loose->OwnerReport(), nullptr);
  EXPECT_EQ(loose->Page(), nullptr);
}

TEST_F(ComponentTreeTest, AllObjectsListsDescendantsParentFirstInTreeOrder) {
  auto *page = Make<TTestPage>(&report, "Page1");
  auto *band1 = Make<TTestBand>(page, "Band1");
  Make<TTestMemoView>(band1, "Memo1");
  Make<TTestMemoView>(band1, "Memo2");
  auto *band2 = Make<TTestBand>(page, "Band2");
  Make<TTestShapeView>(band2, "Shape1");
  // The walk is depth first, so Band1's memos come before Band2. The page on which the call is
  // made is not listed.
  EXPECT_EQ(Names(page->AllObjects()), (QStringList{"Band1", "Memo1", "Memo2", "Band2", "Shape1"}));
  EXPECT_EQ(report.FindObject("SHAPE1")->Name(), "Shape1");
  EXPECT_EQ(report.FindObject("Nothing"), nullptr);
}

// The page has no name, so a plain comparison with the empty string would match it. The lookup has
// to turn the empty name away.
TEST_F(ComponentTreeTest, EmptyNameFindsNoUnnamedObject) {
  Make<TTestPage>(&report);
  EXPECT_EQ(report.FindObject(""), nullptr);
}

TEST_F(ComponentTreeTest, SetParentMovesToTheEndOfTheNewParent) {
  auto *page = Make<TTestPage>(&report, "Page1");
  auto *band1 = Make<TTestBand>(page, "Band1");
  auto *band2 = Make<TTestBand>(page, "Band2");
  auto *memo = Make<TTestMemoView>(band1, "Memo1");
  auto *shape = Make<TTestShapeView>(band2, "Shape1");
  memo->SetParent(band2);
  EXPECT_TRUE(band1->Objects().empty());
  // The memo is appended after the shape that was already there; the order of children is the
  // order of arrival.
  EXPECT_EQ(band2->Objects(), (std::vector<TqlxComponent *>{shape, memo}));
  memo->SetParent(nullptr);
  EXPECT_EQ(band2->Objects(), std::vector<TqlxComponent *>{shape});
  EXPECT_EQ(memo->Parent(), nullptr);
  // Leaving the parent does not change the owner, so the report still destroys the memo.
  EXPECT_EQ(memo->Owner(), &report);
}

TEST_F(ComponentTreeTest, ParentInsideTheObjectIsRefusedWithoutChange) {
  auto *page = Make<TTestPage>(&report, "Page1");
  auto *band = Make<TTestBand>(page, "Band1");
  auto *memo = Make<TTestMemoView>(band, "Memo1");
  // Accepting this would close a ring, Page1 to Band1 to Memo1 and back to Page1, and a walk over
  // the tree would not end. The check has to come before any link changes, as the expectations
  // below confirm.
  EXPECT_THROW(page->SetParent(memo), EInvalidOperation);
  EXPECT_THROW(band->SetParent(band), EInvalidOperation);
  EXPECT_EQ(page->Parent(), &report);
  EXPECT_EQ(band->Parent(), page);
  EXPECT_EQ(Names(report.AllObjects()), (QStringList{"Page1", "Band1", "Memo1"}));
}

TEST_F(ComponentTreeTest, DestroyingAnObjectLeavesItsParentAndDestroysItsChildren) {
  auto *page = Make<TTestPage>(&report, "Page1");
  auto *band = Make<TTestBand>(page, "Band1");
  Make<TTestMemoView>(band, "Memo1");
  Make<TTestMemoView>(band, "Memo2");
  // The count covers everything the report owns at any depth: page, band and two memos make 4.
  // Deleting the band takes its two memos along, which leaves 1.
  ASSERT_EQ(report.ComponentCount(), 4);
  delete band;
  EXPECT_TRUE(page->Objects().empty());
  EXPECT_EQ(report.ComponentCount(), 1);
}

TEST_F(ComponentTreeTest, ClearKeepsInheritedChildrenAndRemovesTheRest) {
  auto *page = Make<TTestPage>(&report, "Page1");
  auto *inheritedBand = Make<TTestBand>(page, "Band1");
  auto *ownBand = Make<TTestBand>(page, "Band2");
  auto *inheritedMemo = Make<TTestMemoView>(inheritedBand, "Memo1");
  Make<TTestMemoView>(inheritedBand, "Memo2");
  Make<TTestMemoView>(ownBand, "Memo3");
  // The flag is judged object by object. Band1 stays but loses the unflagged Memo2, while Band2
  // goes together with Memo3.
  inheritedBand->SetAncestorFlag(true);
  inheritedMemo->SetAncestorFlag(true);
  page->Clear();
  EXPECT_EQ(Names(page->AllObjects()), (QStringList{"Band1", "Memo1"}));
  // The page, Band1 and Memo1 are left; Clear does not remove the object it is called on.
  EXPECT_EQ(report.ComponentCount(), 3);
  // Destroying the page detaches what it kept; the report destroys it later.
  delete page;
  EXPECT_EQ(inheritedBand->Parent(), nullptr);
  // Only the link to the destroyed page is cut; the kept subtree below it stays whole.
  EXPECT_EQ(inheritedMemo->Parent(), inheritedBand);
}

TEST_F(ComponentTreeTest, RestrictionsLimitTheBoundsOnlyWhileDesigning) {
  struct Case {
    TqlxRestrictions restrictions;
    bool designing;
    double left, top, width, height;
  } cases[] = {
      {{rfDontMove}, true, 1, 2, 30, 40},
      {{rfDontSize}, true, 10, 20, 3, 4},
      {{rfDontMove, rfDontSize}, true, 1, 2, 3, 4},
      {{rfDontMove, rfDontSize}, false, 10, 20, 30, 40},
      {{rfDontModify, rfDontDelete, rfDontEdit}, true, 10, 20, 30, 40},
  };
  for (const Case &c : cases) {
    auto *shape = Make<TTestShapeView>(&report);
    // The starting bounds are set before the designing flag and the restrictions, which would
    // otherwise block them. With rfDontMove alone, the later call keeps 1 and 2 for the position
    // but takes 30 and 40 for the size.
    shape->SetBounds(1, 2, 3, 4);
    shape->SetIsDesigning(c.designing);
    shape->SetRestrictions(c.restrictions);
    shape->SetBounds(10, 20, 30, 40);
    EXPECT_EQ(shape->Left(), c.left) << c.restrictions.Mask();
    EXPECT_EQ(shape->Top(), c.top) << c.restrictions.Mask();
    EXPECT_EQ(shape->Width(), c.width) << c.restrictions.Mask();
    EXPECT_EQ(shape->Height(), c.height) << c.restrictions.Mask();
  }
}

TEST_F(ComponentTreeTest, AbsolutePositionsAddUpToTheDialogPage) {
  auto *page = Make<TTestPage>(&report, "Page1");
  page->SetBounds(5, 7, 100, 100);
  auto *band = Make<TTestBand>(page, "Band1");
  band->SetBounds(0, 50, 100, 20);
  auto *memo = Make<TTestMemoView>(band, "Memo1");
  memo->SetBounds(10, 3, 20, 10);
  // Left is 5 + 0 + 10 = 15 and top is 7 + 50 + 3 = 60, so the page's own position counts.
  EXPECT_EQ(memo->AbsLeft(), 15);
  EXPECT_EQ(memo->AbsTop(), 60);

  auto *dialog = Make<TTestDialogPage>(&report, "Dialog1");
  dialog->SetBounds(200, 300, 400, 300);
  auto *control = Make<TTestShapeView>(dialog, "Control1");
  control->SetBounds(12, 34, 10, 10);
  // A dialog page ends the sum and its own 200 and 300 are left out, so the control keeps 12 and
  // 34.
  EXPECT_EQ(control->AbsLeft(), 12);
  EXPECT_EQ(control->AbsTop(), 34);
  // Asked in turn, each still finds its own kind of page.
  EXPECT_EQ(memo->AbsLeft(), 15);
  EXPECT_EQ(control->AbsTop(), 34);
}

TEST_F(ComponentTreeTest, NewObjectsTakeTheDefaultFontAndFollowTheirParent) {
  auto *page = Make<TTestPage>(&report, "Page1");
  EXPECT_EQ(page->Font()->Name(), "Arial");
  EXPECT_EQ(page->Font()->Size(), 10);
  EXPECT_EQ(page->Font()->Color(), clBlack);
  EXPECT_EQ(page->Font()->Charset(), 1);

  auto *band = Make<TTestBand>(page, "Band1");
  auto *follows = Make<TTestMemoView>(band, "Memo1");
  auto *own = Make<TTestMemoView>(band, "Memo2");
  TFont courier;
  courier.SetName("Courier New");
  own->SetFont(&courier);
  // Setting a font of its own ends the link to the parent.
  EXPECT_FALSE(own->ParentFont());

  // The change is made on the font object, not through SetFont, yet the band must notice it. It
  // stops following its own parent and passes the new size on to the children that still follow
  // it.
  band->Font()->SetSize(14);
  EXPECT_FALSE(band->ParentFont());
  EXPECT_EQ(follows->Font()->Size(), 14);
  EXPECT_TRUE(follows->ParentFont());
  EXPECT_EQ(own->Font()->Size(), courier.Size());
  EXPECT_EQ(own->Font()->Name(), "Courier New");

  // Made under a parent whose font differs from the default, and following it from then on.
  auto *later = Make<TTestMemoView>(band, "Memo3");
  EXPECT_EQ(later->Font()->Size(), 14);
  EXPECT_TRUE(later->ParentFont());
  band->Font()->SetColor(255);
  EXPECT_EQ(later->Font()->Color(), 255);
  EXPECT_EQ(later->Font()->Size(), 14);

  // Following again takes effect at once: the parent's current font, Arial at 14, replaces Courier
  // New without waiting for the next change.
  own->SetParentFont(true);
  EXPECT_EQ(own->Font()->Name(), "Arial");
  EXPECT_EQ(own->Font()->Size(), 14);
  EXPECT_TRUE(own->ParentFont());
}

TEST_F(ComponentTreeTest, MovingAnObjectTakesTheNewParentsFont) {
  auto *band1 = Make<TTestBand>(&report, "Band1");
  auto *band2 = Make<TTestBand>(&report, "Band2");
  band2->Font()->SetName("Tahoma");
  auto *memo = Make<TTestMemoView>(band1, "Memo1");
  // The memo never set a font, so it still follows its parent, and the move alone must bring
  // Tahoma.
  memo->SetParent(band2);
  EXPECT_EQ(memo->Font()->Name(), "Tahoma");
}

TEST_F(ComponentTreeTest, RenamingInsideAReport) {
  auto *memo1 = Make<TTestMemoView>(&report, "Memo1");
  Make<TTestMemoView>(&report, "Memo2");
  try {
    // Differs from the taken Memo2 only in case, which is enough to count as a duplicate. The
    // refused rename must leave the old name in place.
    memo1->SetName("memo2");
    FAIL() << "a duplicate name was accepted";
  } catch (const Exception &error) {
    EXPECT_EQ(error.Message(), "Duplicate name");
  }
  EXPECT_EQ(memo1->Name(), "Memo1");

  // A change of case only is treated as no change: it raises no duplicate error against the object
  // itself, and the old spelling stays.
  memo1->SetName("MEMO1");
  EXPECT_EQ(memo1->Name(), "Memo1");

  // A component name must be a valid identifier, so a leading digit is refused with an error type
  // of its own.
  EXPECT_THROW(memo1->SetName("1st"), EComponentError);
  EXPECT_EQ(memo1->Name(), "Memo1");

  memo1->SetName("Title");
  EXPECT_EQ(memo1->Name(), "Title");
}

// Checks that renaming, detaching, attaching and deleting each keep the name lookup in step with
// the tree. A stale entry would either block a free name or return an object that has left.
TEST_F(ComponentTreeTest, DuplicateChecksFollowTheTreeAsItChanges) {
  auto *page = Make<TTestPage>(&report, "Page1");
  auto *band = Make<TTestBand>(page, "Band1");
  auto *memo = Make<TTestMemoView>(band, "Memo1");
  auto *other = Make<TTestMemoView>(page, "Other");
  EXPECT_THROW(other->SetName("MEMO1"), Exception);

  memo->SetName("Renamed");
  other->SetName("Memo1"); // the old name is free again
  EXPECT_THROW(other->SetName("renamed"), Exception);

  // A subtree taken out of the tree takes its names along, and brings them back.
  band->SetParent(nullptr);
  // Both objects are still owned by the report, so the lookup goes by membership in the tree and
  // not by ownership.
  EXPECT_EQ(report.FindObject("Renamed"), nullptr);
  EXPECT_EQ(report.FindObject("Band1"), nullptr);
  band->SetParent(page);
  EXPECT_EQ(report.FindObject("RENAMED"), memo);
  try {
    // The memo is created unnamed first, so the error can only come from the rename. It shows that
    // reattaching the band made its name taken again.
    Make<TTestMemoView>(page)->SetName("Band1");
    FAIL() << "a duplicate name was accepted";
  } catch (const Exception &error) {
    EXPECT_EQ(error.Message(), "Duplicate name");
  }

  delete band;
  // Deleting the band must have released its name, otherwise this rename would throw.
  Make<TTestMemoView>(page)->SetName("Band1");
  EXPECT_NE(report.FindObject("Band1"), nullptr);
  EXPECT_EQ(report.FindObject("Band1")->Parent(), page);
}

// Objects of the tree that the report does not own (loose ones placed into it,
// ones whose owner changes while they stay) are found and block their names as
// the report's own objects do; an object the report owns outside the tree is
// not found.
TEST_F(ComponentTreeTest, NamesOfObjectsTheReportDoesNotOwnCountInTheTree) {
  auto *page = Make<TTestPage>(&report, "Page1");
  auto *band = Make<TTestBand>(page, "Band1");
  auto *owned = Make<TTestMemoView>(band, "Owned");
  ASSERT_EQ(report.FindObject("Nothing"), nullptr); // the report's name checks are in use from here on
  TComponent host(nullptr);
  auto *hosted = new TTestMemoView(&host);
  hosted->SetName("Hosted");
  hosted->SetParent(band);
  // Has no owner, so nothing else destroys it; a smart pointer takes it over once it has left the
  // tree.
  auto *loose = new TTestMemoView(nullptr);
  loose->SetName("Loose");
  loose->SetParent(page);
  auto *outside = Make<TTestMemoView>(&report, "Outside");
  outside->SetParent(nullptr);

  // Tries to give the object "owned" a name that is taken. ADD_FAILURE lets the name check below
  // run as well. That check expects the name Owned, so the object must carry it whenever this is
  // called.
  auto expectDuplicate = [&](const QString &name) {
    try {
      owned->SetName(name);
      ADD_FAILURE() << "a duplicate of " << name.toStdString() << " was accepted";
    } catch (const Exception &error) {
      EXPECT_EQ(error.Message(), "Duplicate name") << name.toStdString();
    }
    EXPECT_EQ(owned->Name(), "Owned");
  };
  EXPECT_EQ(report.FindObject("HOSTED"), hosted);
  EXPECT_EQ(report.FindObject("loose"), loose);
  EXPECT_EQ(report.FindObject("Outside"), nullptr);
  expectDuplicate("hosted");
  expectDuplicate("LOOSE");

  // Renames of an object the report does not own move its entry.
  loose->SetName("Wanderer");
  EXPECT_EQ(report.FindObject("Loose"), nullptr);
  EXPECT_EQ(report.FindObject("wanderer"), loose);
  expectDuplicate("Wanderer");

  // Owner changes while the objects stay in the tree.
  report.InsertComponent(hosted);
  report.RemoveComponent(owned);
  // After RemoveComponent no owner will destroy the object, so the smart pointer does. It still
  // sits in the band and must stay findable.
  std::unique_ptr<TqlxComponent> ownerless(owned);
  EXPECT_EQ(report.FindObject("Hosted"), hosted);
  EXPECT_EQ(report.FindObject("owned"), owned);
  hosted->SetName("Settled");
  EXPECT_EQ(report.FindObject("Hosted"), nullptr);
  EXPECT_EQ(report.FindObject("SETTLED"), hosted);
  expectDuplicate("settled");
  owned->SetName("Freed");
  EXPECT_EQ(report.FindObject("Owned"), nullptr);
  EXPECT_EQ(report.FindObject("Freed"), owned);
  // Puts the name back, so that the last lookup of Owned tests leaving the tree and not the
  // rename.
  owned->SetName("Owned");

  // Leaving the tree takes the names along, whoever owns the object.
  owned->SetParent(nullptr);
  loose->SetParent(nullptr);
  std::unique_ptr<TqlxComponent> looseAgain(loose);
  EXPECT_EQ(report.FindObject("Owned"), nullptr);
  EXPECT_EQ(report.FindObject("Wanderer"), nullptr);
  // The loose object still carries this name, but outside the tree it no longer blocks it.
  hosted->SetName("Wanderer");
  EXPECT_EQ(report.FindObject("wanderer"), hosted);
}

TEST_F(ComponentTreeTest, InheritedObjectsCannotBeRenamed) {
  auto *memo = Make<TTestMemoView>(&report, "Memo1");
  // The flag is set after the object got its name, because from here on a rename is refused. The
  // error message quotes the current name.
  memo->SetAncestorFlag(true);
  try {
    memo->SetName("Other");
    FAIL() << "an inherited object was renamed";
  } catch (const Exception &error) {
    EXPECT_EQ(error.Message(), "Could not rename Memo1, it was introduced in the ancestor report");
  }
  EXPECT_EQ(memo->Name(), "Memo1");
}

TEST_F(ComponentTreeTest, BaseNameDropsTheClassPrefixAndViewSuffix) {
  // The metadata name TqlxTestMemoView loses Tqlx in front and View at the end, leaving TestMemo.
  EXPECT_EQ(Make<TTestMemoView>(&report)->BaseName(), "TestMemo");
  EXPECT_EQ(Make<TTestBand>(&report)->BaseName(), "TestBand");
  TTestReport other;
  // This class name has no Tqlx prefix and comes back whole.
  EXPECT_EQ(other.BaseName(), "TTestReport");
  auto *page = Make<TTestPage>(&report);
  // A base name set by hand wins over the one derived from the class.
  page->SetBaseName("Sheet");
  EXPECT_EQ(page->BaseName(), "Sheet");
}

TEST_F(ComponentTreeTest, SeldomSetDataStartsEmptyAndKeepsWhatIsSet) {
  auto *band = Make<TTestBand>(&report, "Band1");
  auto *memo = Make<TTestMemoView>(band, "Memo1");
  // The getters must answer before anything was set: empty strings, null pointers and zero bounds.
  EXPECT_TRUE(memo->Description().isEmpty());
  EXPECT_TRUE(memo->AliasName().isEmpty());
  EXPECT_EQ(memo->SourceObject(), nullptr);
  EXPECT_EQ(memo->SourceBand(), nullptr);
  EXPECT_EQ(memo->SavedBounds().Width, 0);
  EXPECT_TRUE(memo->AllObjects().empty());

  memo->SetDescription("totals");
  memo->SetAliasName("m1");
  memo->SetSourceObject(band);
  memo->SetSourceBand(band);
  memo->SetSavedBounds({1, 2, 3, 4});
  memo->SetBaseName("Note");
  EXPECT_EQ(memo->Description(), "totals");
  EXPECT_EQ(memo->AliasName(), "m1");
  EXPECT_EQ(memo->SourceObject(), band);
  EXPECT_EQ(memo->SourceBand(), band);
  // The bounds are given as left, top, width and height, so {1, 2, 3, 4} has top 2 and height 4.
  EXPECT_EQ(memo->SavedBounds().Top, 2);
  EXPECT_EQ(memo->SavedBounds().Height, 4);
  EXPECT_EQ(memo->BaseName(), "Note");
  // Another object's data stays its own.
  auto *other = Make<TTestMemoView>(band, "Memo2");
  EXPECT_TRUE(other->Description().isEmpty());
  EXPECT_EQ(other->BaseName(), "TestMemo");
}

TEST_F(ComponentTreeTest, MakeUniqueNameTakesTheFirstFreeNumberIgnoringCase) {
  Make<TTestMemoView>(&report, "TestMemo1");
  Make<TTestMemoView>(&report, "testmemo2");
  auto *third = Make<TTestMemoView>(&report);
  third->MakeUniqueName();
  // TestMemo1 is taken, and testmemo2 blocks number 2 although its case differs, so 3 is the first
  // free number.
  EXPECT_EQ(third->Name(), "TestMemo3");
  auto *band = Make<TTestBand>(&report);
  band->MakeUniqueName();
  // Numbers are counted for each base name, so the memos do not affect the band.
  EXPECT_EQ(band->Name(), "TestBand1");

  // Without a report the parent's objects count; without either, none.
  TTestPage loosePage(nullptr);
  auto *child = Make<TTestMemoView>(&loosePage, "TestMemo1");
  auto *sibling = Make<TTestMemoView>(&loosePage);
  sibling->MakeUniqueName();
  EXPECT_EQ(sibling->Name(), "TestMemo2");
  child->SetParent(nullptr);
  std::unique_ptr<TqlxComponent> alone(child);
  // The name is cleared so that the result below must come from a new search. With neither report
  // nor parent there is nothing to collide with, and the number is 1.
  alone->SetName("");
  alone->MakeUniqueName();
  EXPECT_EQ(alone->Name(), "TestMemo1");
}

TEST_F(ComponentTreeTest, CreateForDesignMarksTheObjectBeforeItsConstructorsRun) {
  TqlxComponent *object = TqlxComponent::CreateForDesign(TDesignProbe::StaticClassInfo(), &report, 3);
  // The cast shows that the class described by the metadata was really built, and it gives access
  // to the recorded values.
  auto *probe = dynamic_cast<TDesignProbe *>(object);
  ASSERT_NE(probe, nullptr);
  EXPECT_TRUE(probe->designingInConstructor);
  EXPECT_EQ(probe->appliedFlags, 3);
  EXPECT_TRUE(probe->IsDesigning());
  EXPECT_EQ(probe->Parent(), &report);
  // The ordinary way of making the same class must not see the designing flag in its constructor.
  EXPECT_FALSE(Make<TDesignProbe>(&report)->designingInConstructor);
  // A collection item is no report object, so its class is refused with an exception.
  EXPECT_THROW(TqlxComponent::CreateForDesign(TTestItem::StaticClassInfo(), &report, 0), EInvalidOperation);
}

TEST_F(ComponentTreeTest, ArrangeChildrenPlacesLeftAlignedViewsSideBySide) {
  auto *band = Make<TTestBand>(&report, "Band1");
  band->SetBounds(0, 0, 200, 40);
  auto *a = View(band, 50, 0, 10, 20, tbaLeft);
  auto *b = View(band, 70, 5, 20, 20, tbaLeft);
  auto *c = View(band, 120, 0, 30, 20, tbaLeft);
  band->ArrangeChildren();
  // Each view starts where the one before it ends: widths 10 and 20 give 0, 10 and 30. The second
  // lies 5 lower but still shares the line, since 0 to 20 and 5 to 25 overlap.
  EXPECT_EQ(a->Left(), 0);
  EXPECT_EQ(b->Left(), 10);
  EXPECT_EQ(c->Left(), 30);
}

TEST_F(ComponentTreeTest, ArrangeChildrenByAlign) {
  struct Case {
    TTestAlign align;
    // With a band of 200 by 40 and a view of 20 by 10, right gives 200 - 20 = 180, centre (200 -
    // 20) / 2 = 90 and bottom 40 - 10 = 30. Width alignment changes only left and width; client
    // alignment takes the whole band.
    double left, top, width, height;
  } cases[] = {
      {tbaNone, 40, 10, 20, 10},   {tbaLeft, 0, 10, 20, 10},   {tbaRight, 180, 10, 20, 10}, {tbaCenter, 90, 10, 20, 10},
      {tbaWidth, 0, 10, 200, 10},  {tbaBottom, 40, 30, 20, 10}, {tbaClient, 0, 0, 200, 40},
  };
  for (const Case &c : cases) {
    // A new band for each case keeps views of earlier cases from acting as neighbours.
    TTestBand band(nullptr);
    band.SetBounds(0, 0, 200, 40);
    auto *view = View(&band, 40, 10, 20, 10, c.align);
    View(&band, 0, 100, 300, 10, tbaNone); // on another line: no neighbour
    band.ArrangeChildren();
    EXPECT_EQ(view->Left(), c.left) << c.align;
    EXPECT_EQ(view->Top(), c.top) << c.align;
    EXPECT_EQ(view->Width(), c.width) << c.align;
    EXPECT_EQ(view->Height(), c.height) << c.align;
  }
}

TEST_F(ComponentTreeTest, WidthAlignedViewStretchesBetweenItsNeighbours) {
  auto *band = Make<TTestBand>(&report, "Band1");
  band->SetBounds(0, 0, 300, 40);
  View(band, 0, 0, 50, 20, tbaNone);
  auto *middle = View(band, 100, 0, 10, 20, tbaWidth);
  auto *right = View(band, 250, 0, 30, 20, tbaNone);
  band->ArrangeChildren();
  // The left neighbour ends at 50 and the right one starts at 250, so the view gets 250 - 50 =
  // 200. The neighbours are not aligned and stay put.
  EXPECT_EQ(middle->Left(), 50);
  EXPECT_EQ(middle->Width(), 200);
  EXPECT_EQ(right->Left(), 250);
}

TEST_F(ComponentTreeTest, AssignCopiesPropertiesButNotNameOrChildren) {
  auto *source = Make<TTestShapeView>(&report, "Source");
  source->SetBounds(1, 2, 3, 4);
  source->SetCaption("text");
  auto *target = Make<TTestShapeView>(&report, "Target");
  target->SetCaption("old");
  auto *child = Make<TTestMemoView>(target, "Child");
  (void)child;
  // The target takes on the source's lack of children: its own child is removed and can no longer
  // be found by name, while the target's name survives.
  target->Assign(source);
  EXPECT_EQ(target->Name(), "Target");
  EXPECT_EQ(target->Caption(), "text");
  EXPECT_EQ(target->Width(), 3);
  EXPECT_TRUE(target->Objects().empty());
  EXPECT_EQ(report.FindObject("Child"), nullptr);
}

TEST_F(ComponentTreeTest, AssignWithChildrenCopiesTheSubtree) {
  TTestReport other;
  auto *page = Make<TTestPage>(&other, "Page1");
  auto *band = Make<TTestBand>(page, "Band1");
  band->SetBounds(0, 10, 100, 20);
  Make<TTestMemoView>(band, "Memo1")->Lines().SetTextStr("Hello");
  auto *copy = Make<TTestPage>(&report, "Copy");
  copy->AssignWithChildren(page);
  ASSERT_EQ(Names(copy->AllObjects()), (QStringList{"Band1", "Memo1"}));
  EXPECT_EQ(copy->Objects()[0]->Height(), 20);
  // The search runs in the receiving report, so it returns the copy and not the memo in the other
  // report. The names may repeat because each report checks only its own tree.
  EXPECT_EQ(static_cast<TTestMemoView *>(report.FindObject("Memo1"))->Lines().Get(0), "Hello");
}

} // namespace
