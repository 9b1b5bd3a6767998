// TComponent ownership, names and free notification; TPersistent assignment; TCollection.
#include "metadata_test_classes.h"

#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A root owner with named children, logging into one list.
struct Family {
  // Must stay declared before root. Members are destroyed in reverse order, and the components
  // still write to the log while root goes down.
  QStringList log;
  std::unique_ptr<TTestView> root = std::make_unique<TTestView>(nullptr, &log);
  // With no owner given, the child belongs to root. The returned pointer is not the caller's to
  // free, as the owner destroys the child. Naming comes after construction, so the owner's
  // duplicate check applies to it.
  TTestView *Child(const QString &name, TComponent *owner = nullptr) {
    auto *child = new TTestView(owner ? owner : root.get(), &log);
    child->SetName(name);
    return child;
  }
};

} // namespace

TEST(Component, OwnerDestroysItsComponentsLastFirstAndMarksThemDestroying) {
  Family f;
  f.root->SetName("Root");
  TTestView *a = f.Child("A");
  f.Child("B");
  f.Child("C");
  // A1 belongs to A and not to the root, so it shows where a nested component falls in the order:
  // after its owner's entry.
  f.Child("A1", a);
  f.log.clear();
  f.root.reset();
  // The log also holds notification lines, which the filter leaves out so that only the order of
  // destruction is compared.
  QStringList destroyed = f.log.filter("destroy");
  EXPECT_EQ(destroyed, QStringList({"destroy Root", "destroy C", "destroy B", "destroy A", "destroy A1"}));
}

TEST(Component, DeletingAComponentLeavesItsOwnerAndTellsTheOthers) {
  Family f;
  f.root->SetName("Root");
  TTestView *a = f.Child("A");
  TTestView *b = f.Child("B");
  f.log.clear();
  // Deleting an owned component directly is allowed: it takes itself out of the owner's list, so
  // the root will not destroy it again.
  delete a;
  EXPECT_EQ(f.root->ComponentCount(), 1);
  EXPECT_EQ(f.root->FindComponent("A"), nullptr);
  // B moves up from index 1 to 0.
  EXPECT_EQ(b->ComponentIndex(), 0);
  EXPECT_TRUE(f.log.contains("Root hears remove A"));
  // B never asked for a notification; having the same owner as A is enough.
  EXPECT_TRUE(f.log.contains("B hears remove A"));
}

TEST(Component, InsertComponentMovesBetweenOwnersAndRefusesCycles) {
  Family f;
  TTestView *a = f.Child("A");
  TTestView *a1 = f.Child("A1", a);
  auto other = std::make_unique<TTestView>(nullptr);
  // No RemoveComponent is needed first, because inserting takes A1 away from its old owner.
  other->InsertComponent(a1);
  EXPECT_EQ(a1->Owner(), other.get());
  EXPECT_EQ(a->ComponentCount(), 0);
  EXPECT_THROW(a1->InsertComponent(other.get()), EComponentError); // other owns a1
  EXPECT_THROW(a1->InsertComponent(a1), EComponentError);
  // The refused insertion must leave other without an owner.
  EXPECT_EQ(other->Owner(), nullptr);

  other->RemoveComponent(a1);
  EXPECT_EQ(a1->Owner(), nullptr);
  std::unique_ptr<TTestView> freed(a1); // no owner any more: ours to delete
}

TEST(Component, NamesMustBeIdentifiers) {
  struct Case {
    const char *name;
    bool valid;
  };
  // An empty name is valid and means unnamed. Mémo is refused because of its é: only unaccented
  // letters, digits and the underscore pass, and a digit may not come first.
  const Case cases[] = {{"Memo1", true},  {"_x9", true},   {"", true},       {"1abc", false},
                        {"a b", false},   {"Mémo", false}, {"a.b", false},   {"A-1", false}};
  for (const Case &c : cases) {
    TTestView view(nullptr);
    // A known earlier name makes it visible that a refused one changes nothing.
    view.SetName("Old");
    if (c.valid) {
      EXPECT_NO_THROW(view.SetName(QString::fromUtf8(c.name))) << c.name;
      EXPECT_EQ(view.Name(), QString::fromUtf8(c.name));
    } else {
      try {
        view.SetName(QString::fromUtf8(c.name));
        ADD_FAILURE() << c.name << " accepted";
      } catch (const EComponentError &e) {
        EXPECT_EQ(e.Message().toStdString(), QString("'%1' is not a valid component name").arg(QString::fromUtf8(c.name)).toStdString());
      }
      EXPECT_EQ(view.Name(), "Old");
    }
  }
}

// Taking another component's name skips only the identifier check: the owner
// still refuses a duplicate, an override of SetName still runs, and a later
// SetName checks its name again, after a refusal too.
TEST(Component, TakingAnotherComponentsNameKeepsEveryOtherCheck) {
  struct TRecordingView : TTestView {
    using TTestView::TTestView;
    QStringList names;
    void SetName(const QString &newName) override {
      // Recorded before the base class can throw, so the list shows that the override was called
      // whatever the outcome.
      names << newName;
      TTestView::SetName(newName);
    }
  };
  Family f;
  f.Child("Memo1");
  auto *view = new TRecordingView(f.root.get());
  TTestView source(nullptr);
  source.SetName("Band7");
  view->SetNameOf(source);
  EXPECT_EQ(view->Name(), "Band7");
  EXPECT_EQ(view->names, QStringList({"Band7"}));

  // The source has no owner, hence no siblings to clash with, and may take this name. Under f.root
  // it collides with Memo1, since case is ignored.
  source.SetName("MEMO1");
  EXPECT_THROW(view->SetNameOf(source), EComponentError);
  EXPECT_EQ(view->Name(), "Band7");
  // The call just refused must not leave the identifier check switched off.
  for (const char *invalid : {"1abc", "a b"}) {
    EXPECT_THROW(view->SetName(invalid), EComponentError) << invalid;
    EXPECT_EQ(view->Name(), "Band7");
  }
  // An unnamed source passes on its empty name, which is no duplicate.
  view->SetNameOf(TTestView(nullptr));
  EXPECT_EQ(view->Name(), "");
  EXPECT_THROW(view->SetName("a.b"), EComponentError);
}

TEST(Component, DuplicateNamesAmongOneOwnersComponentsAreRefused) {
  Family f;
  f.Child("Memo1");
  TTestView *other = f.Child("Memo2");
  try {
    other->SetName("MEMO1");
    FAIL() << "duplicate accepted";
  } catch (const EComponentError &e) {
    EXPECT_EQ(e.Message().toStdString(), "A component named MEMO1 already exists");
  }
  EXPECT_EQ(other->Name(), "Memo2");
  // The component is not compared with itself, or it could not change the case of its own name.
  other->SetName("memo2"); // a change of case only
  EXPECT_EQ(other->Name(), "memo2");

  // A component of the same name cannot join, and stays with its old owner.
  TTestView stranger(nullptr);
  TTestView *newcomer = new TTestView(&stranger);
  newcomer->SetName("Memo1");
  // The name is checked before the component leaves its old owner, so a failure does not strand it
  // between the two.
  EXPECT_THROW(f.root->InsertComponent(newcomer), EComponentError);
  EXPECT_EQ(newcomer->Owner(), &stranger);
  // Components of different owners may share a name.
  TTestView *nested = f.Child("Memo1", f.root->FindComponent("memo2"));
  // The nested component belongs to memo2, so the Memo1 under the root is not among its siblings.
  EXPECT_EQ(nested->Name(), "Memo1");
}

TEST(Component, FindComponentAndIndexes) {
  Family f;
  TTestView *a = f.Child("Alpha");
  TTestView *b = f.Child("Beta");
  TTestView *c = f.Child("Gamma");
  f.Child("");
  EXPECT_EQ(f.root->FindComponent("bEtA"), b);
  // The unnamed fourth child must not be found by an empty name.
  EXPECT_EQ(f.root->FindComponent(""), nullptr);
  EXPECT_EQ(f.root->FindComponent("Delta"), nullptr);
  EXPECT_EQ(f.root->Components(2), c);
  try {
    // Four children have the indexes 0 to 3, so 4 is the first one out of range.
    f.root->Components(4);
    FAIL();
  } catch (const EListError &e) {
    EXPECT_EQ(e.Message().toStdString(), "List index out of bounds (4)");
  }
  EXPECT_THROW(f.root->Components(-1), EListError);
  // Indexes outside the range are clamped here and do not raise an error: -5 becomes 0, and 99
  // below becomes 3, the last place.
  c->SetComponentIndex(-5);
  EXPECT_EQ(c->ComponentIndex(), 0);
  a->SetComponentIndex(99);
  EXPECT_EQ(a->ComponentIndex(), 3);
  // A component without an owner has no place in a list, which is reported as -1.
  EXPECT_EQ(f.root->ComponentIndex(), -1);
}

TEST(Component, FreeNotificationClearsAReferenceToADestroyedComponent) {
  QStringList log;
  // The two components get different owners, so word of B's end can reach A only through the link
  // made by SetPartner.
  auto ownerA = std::make_unique<TTestView>(nullptr);
  auto ownerB = std::make_unique<TTestView>(nullptr);
  auto *a = new TTestView(ownerA.get(), &log);
  a->SetName("A");
  auto *b = new TTestView(ownerB.get(), &log);
  b->SetName("B");
  a->SetPartner(b);
  EXPECT_TRUE(b->ComponentState().Contains(csFreeNotification));
  ownerB.reset();
  EXPECT_EQ(a->Partner(), nullptr);
  EXPECT_TRUE(log.contains("A hears remove B"));

  // After the reference is dropped, the end of the other is not reported.
  auto *c = new TTestView(ownerA.get(), &log);
  c->SetName("C");
  auto d = std::make_unique<TTestView>(nullptr, &log);
  d->SetName("D");
  c->SetPartner(d.get());
  // Dropping the reference must also undo the notification link, or C would still hear of D below.
  c->SetPartner(nullptr);
  log.clear();
  d.reset();
  EXPECT_FALSE(log.contains("C hears remove D"));
}

// Enough partners for the link list to index them: each linked one hears of the
// hub's end once, in reverse link order, and unlinked or destroyed ones do not.
TEST(Component, AHubNotifiesEachOfManyPartnersOnceInReverseLinkOrder) {
  QStringList log;
  auto hub = std::make_unique<TTestView>(nullptr, &log);
  hub->SetName("Hub");
  std::vector<std::unique_ptr<TTestView>> partners;
  for (int i = 0; i < 100; ++i) {
    partners.push_back(std::make_unique<TTestView>(nullptr, &log));
    partners.back()->SetName(QString("P%1").arg(i));
    // Linked twice on purpose: the second call must not lead to a second message.
    hub->FreeNotification(partners.back().get());
    hub->FreeNotification(partners.back().get());
  }
  // Unlinks P0, P3, P6 and so on up to P99, 34 of the 100.
  for (int i = 0; i < 100; i += 3)
    hub->RemoveFreeNotification(partners[size_t(i)].get());
  // The link works both ways: a partner's end is reported to the hub, and the hub must then forget
  // it.
  partners[50].reset();
  EXPECT_TRUE(log.contains("Hub hears remove P50"));
  // Linked again after being unlinked: now the last.
  hub->FreeNotification(partners[3].get());

  // P3 comes first because it was linked last. Of the 66 partners left linked, P50 is gone, so 65
  // more lines follow, from P98 down to P1.
  QStringList expected{"P3 hears remove Hub"};
  for (int i = 99; i >= 0; --i)
    if (i % 3 != 0 && i != 50)
      expected << QString("P%1 hears remove Hub").arg(i);
  // Cleared after the setup, so only what the hub's own end causes is compared.
  log.clear();
  hub.reset();
  EXPECT_EQ(log.filter(" hears "), expected);
}

TEST(Component, ReferencesBetweenComponentsOfOneOwnerSurviveTheOwnersEnd) {
  // Either order of reference: the one destroyed first must be forgotten by the
  // other before the other's own end (the sanitizer build checks the accesses).
  for (bool laterRefersToEarlier : {false, true}) {
    QStringList log;
    auto owner = std::make_unique<TTestView>(nullptr);
    auto *early = new TTestView(owner.get(), &log);
    early->SetName("Early");
    auto *late = new TTestView(owner.get(), &log);
    late->SetName("Late");
    // Owned components are destroyed last first, so Late always goes before Early. One pass thus
    // destroys the component that holds the reference first, the other the one referred to.
    if (laterRefersToEarlier)
      late->SetPartner(early);
    else
      early->SetPartner(late);
    owner.reset();
    EXPECT_EQ(log.filter("destroy").size(), 2);
    // Only in this direction is Early, still alive, known to hold a reference that Late's end must
    // clear.
    if (!laterRefersToEarlier) {
      EXPECT_TRUE(log.contains("Early hears remove Late"));
    }
  }
}

TEST(Component, StateFlagsPropagateToOwnedComponents) {
  Family f;
  TTestView *a = f.Child("A");
  TTestView *a1 = f.Child("A1", a);
  f.root->SetDesigning(true);
  EXPECT_TRUE(a1->ComponentState().Contains(csDesigning));
  TTestView *late = f.Child("Late");
  EXPECT_TRUE(late->ComponentState().Contains(csDesigning)); // joins a designing owner
  // With the second argument false the change stops at the root, and the owned components keep the
  // flag.
  f.root->SetDesigning(false, false);
  EXPECT_FALSE(f.root->ComponentState().Contains(csDesigning));
  EXPECT_TRUE(a->ComponentState().Contains(csDesigning));
  // Flags travel down to A1 but not up to the root.
  a->SetAncestor(true);
  EXPECT_TRUE(a1->ComponentState().Contains(csAncestor));
  EXPECT_FALSE(f.root->ComponentState().Contains(csAncestor));
  a->IncludeState(csLoading);
  a->Loaded();
  EXPECT_FALSE(a->ComponentState().Contains(csLoading));
}

TEST(Persistent, AssignCopiesKnownClassesAndNamesBothClassesOtherwise) {
  TTestFont target;
  TTestFont source;
  source.SetName("Courier New");
  source.SetSize(12);
  target.Assign(&source);
  EXPECT_EQ(target.Name(), "Courier New");
  EXPECT_EQ(target.Size(), 12);

  TComponent component(nullptr);
  try {
    // The message names the source class first and then the target.
    target.Assign(&component);
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_EQ(e.Message().toStdString(), "Cannot assign a TComponent to a TTestFont");
  }
  try {
    target.Assign(nullptr);
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_EQ(e.Message().toStdString(), "Cannot assign a nil to a TTestFont");
  }
  // Neither failed assignment may have altered what was copied before.
  EXPECT_EQ(target.Name(), "Courier New");
}

TEST(Persistent, NamePaths) {
  TTestView view(nullptr);
  view.SetName("View1");
  view.Items()->Add();
  view.Items()->Add();
  EXPECT_EQ(view.GetNamePath(), "View1");
  EXPECT_EQ(view.Items()->GetNamePath(), "View1.Items");
  EXPECT_EQ(view.Items()->Items(1)->GetNamePath(), "View1.Items[1]");
  // Without an owner there is no path to build, so the class name is used instead.
  TTestItems loose(nullptr);
  EXPECT_EQ(loose.GetNamePath(), "TTestItems");
  EXPECT_EQ(TTestFont().GetNamePath(), "TTestFont");
}

TEST(Collection, AddInsertDeleteKeepIndexesAndUniqueIds) {
  TTestItems items(nullptr);
  auto *first = static_cast<TTestItem *>(items.Add());
  auto *second = static_cast<TTestItem *>(items.Add());
  // Index and ID part ways here: IDs follow creation, so the new item has ID 2 although it stands
  // at index 0.
  auto *inserted = static_cast<TTestItem *>(items.Insert(0));
  EXPECT_EQ(items.Count(), 3);
  EXPECT_EQ(inserted->Index(), 0);
  EXPECT_EQ(first->Index(), 1);
  EXPECT_EQ(inserted->ID(), 2);
  EXPECT_EQ(inserted->Collection(), &items);
  // The order is now inserted, first, second, so index 1 removes first, whose ID is 0.
  items.Delete(1);
  EXPECT_EQ(items.Count(), 2);
  EXPECT_EQ(items.FindItemID(0), nullptr);
  EXPECT_EQ(items.FindItemID(1), second);
  EXPECT_EQ(items.Add()->ID(), 3); // IDs are not reused
  // Three items are left, with indexes 0 to 2. An index outside the range raises an error here,
  // where a component's index would be clamped.
  EXPECT_THROW(items.Items(3), EListError);
  EXPECT_THROW(items.Delete(-1), EListError);
  EXPECT_THROW(items.Insert(9), EListError);
  second->SetIndex(2);
  EXPECT_EQ(items.Items(2), second);
  EXPECT_THROW(second->SetIndex(3), EListError);
  EXPECT_EQ(second->DisplayName(), "TTestItem");
  delete second; // an item leaves its collection when destroyed
  EXPECT_EQ(items.Count(), 2);
  items.Clear();
  EXPECT_EQ(items.Count(), 0);
}

TEST(Collection, UpdatesAreHeldBackUntilTheLastEndUpdate) {
  TTestItems items(nullptr);
  items.BeginUpdate();
  items.BeginUpdate();
  items.Add();
  items.Add();
  // This closes only the inner of the two nested BeginUpdate calls, so nothing is reported yet.
  items.EndUpdate();
  EXPECT_EQ(items.updates, 0);
  items.EndUpdate();
  // Two additions made while updates were held back give one update in all.
  EXPECT_EQ(items.updates, 1);
  items.Add();
  // Outside such a pair an addition is reported at once.
  EXPECT_EQ(items.updates, 2);
}

TEST(Collection, AssignCopiesItemsAndItemsMoveBetweenCollections) {
  TTestItems source(nullptr);
  auto *a = static_cast<TTestItem *>(source.Add());
  a->SetName("a");
  a->SetValue(5);
  static_cast<TTestItem *>(source.Add())->SetName("b");
  TTestItems target(nullptr);
  // This item must be replaced by the assignment: the count afterwards is 2, not 3.
  target.Add();
  target.Assign(&source);
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(target.Item(0)->Name(), "a");
  EXPECT_EQ(target.Item(0)->Value(), 5);
  EXPECT_EQ(target.Item(1)->Name(), "b");

  // The item itself moves and is not copied. It leaves source and goes to the end of target, at
  // index 2.
  a->SetCollection(&target);
  EXPECT_EQ(source.Count(), 1);
  EXPECT_EQ(target.Count(), 3);
  EXPECT_EQ(a->Index(), 2);

  // A collection only takes items of its item class.
  TCollection plain(nullptr, TCollectionItem::StaticClassInfo());
  TCollectionItem *base = plain.Add();
  EXPECT_THROW(base->SetCollection(&target), EListError);
  // The refusal comes before the item leaves its collection, so plain still holds it.
  EXPECT_EQ(base->Collection(), &plain);
  // The item class must descend from TCollectionItem, and the constructor already refuses one that
  // does not.
  EXPECT_THROW(TCollection(nullptr, TTestView::StaticClassInfo()), EInvalidOperation);
}
