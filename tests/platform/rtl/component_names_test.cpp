// TComponent's name index and notice passing on larger trees; the class
// registry's listing in registration order.
#include "metadata_test_classes.h"

#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace {

TComponent *Named(TComponent *owner, const QString &name) {
  auto *component = new TComponent(owner);
  component->SetName(name);
  return component;
}

TEST(ComponentNames, FindComponentFollowsRenamesCaseChangesAndRemovals) {
  TComponent root(nullptr);
  TComponent *a = Named(&root, "Alpha");
  TComponent *b = Named(&root, "Beta");
  Named(&root, "Gamma");

  // expected points at the variable holding the answer, which a step may set.
  struct Step {
    const char *what;
    std::function<void()> change;
    const char *name;
    TComponent *const *expected;
  };
  TComponent *none = nullptr;
  TComponent *fresh = nullptr;
  std::unique_ptr<TComponent> moved;
  const Step steps[] = {
      {"found ignoring case", [] {}, "ALPHA", &a},
      {"renamed: new name", [&] { a->SetName("Delta"); }, "delta", &a},
      {"renamed: old name gone", [] {}, "Alpha", &none},
      {"case change keeps the entry", [&] { a->SetName("DELTA"); }, "Delta", &a},
      {"old name free for another", [&] { fresh = Named(&root, "Alpha"); }, "alpha", &fresh},
      {"cleared name not found", [&] { b->SetName(""); }, "Beta", &none},
      {"empty name never found", [] {}, "", &none},
      {"deleted component forgotten", [&] { delete root.FindComponent("Gamma"); }, "Gamma", &none},
      {"removed component forgotten", [&] { moved.reset(a); root.RemoveComponent(a); }, "Delta", &none},
      {"reinserted component found", [&] { root.InsertComponent(moved.release()); }, "delta", &a},
  };
  for (const Step &step : steps) {
    step.change();
    EXPECT_EQ(root.FindComponent(step.name), *step.expected) << step.what;
  }
}

TEST(ComponentNames, DuplicatesAreRefusedAgainstTheIndexAndFailuresChangeNothing) {
  TComponent root(nullptr);
  TComponent *a = Named(&root, "Alpha");
  TComponent *b = Named(&root, "Beta");
  EXPECT_THROW(b->SetName("alpha"), EComponentError);
  EXPECT_EQ(b->Name(), "Beta");
  EXPECT_EQ(root.FindComponent("beta"), b);
  a->SetName("Other");
  b->SetName("alpha"); // free again after the rename
  EXPECT_EQ(root.FindComponent("ALPHA"), b);

  TComponent other(nullptr);
  TComponent *stranger = Named(&other, "ALPHA");
  EXPECT_THROW(root.InsertComponent(stranger), EComponentError);
  EXPECT_EQ(stranger->Owner(), &other);
  EXPECT_EQ(other.FindComponent("alpha"), stranger);
}

TEST(ComponentNames, IndexesAndOrderSurviveManyComponentsAndMoves) {
  TComponent root(nullptr);
  constexpr int count = 500;
  for (int i = 0; i < count; ++i)
    Named(&root, QString("C%1").arg(i));
  TComponent *last = root.Components(count - 1);
  last->SetComponentIndex(0);
  EXPECT_EQ(last->ComponentIndex(), 0);
  EXPECT_EQ(root.Components(1)->Name(), "C0");
  for (int i = 0; i < count; i += 7) {
    TComponent *found = root.FindComponent(QString("c%1").arg(i));
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(root.Components(found->ComponentIndex()), found) << i;
  }
  // Removing from the front keeps every position answer right.
  for (int i = 0; i < 100; ++i)
    delete root.Components(1);
  EXPECT_EQ(root.ComponentCount(), count - 100);
  for (int i = 0; i < root.ComponentCount(); ++i)
    EXPECT_EQ(root.Components(i)->ComponentIndex(), i);
  EXPECT_EQ(root.FindComponent("C50"), nullptr);
}

// Many renames, removals and additions in a mixed order, checked after each step
// against a plain map: entries that share probe runs must stay findable as
// others leave around them.
TEST(ComponentNames, IndexAgreesWithAMapThroughManyChanges) {
  TComponent root(nullptr);
  std::map<QString, TComponent *> expected; // by upper-case name
  std::vector<std::unique_ptr<TComponent>> removed;
  unsigned state = 12345;
  auto next = [&state](unsigned bound) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % bound;
  };
  for (int step = 0; step < 3000; ++step) {
    const QString name = QString(next(2) ? "n%1" : "N%1").arg(next(300));
    const auto taken = expected.find(name.toUpper());
    const unsigned action = next(3);
    if (action == 0 && taken == expected.end()) {
      expected[name.toUpper()] = Named(&root, name);
    } else if (action == 1 && taken != expected.end()) {
      TComponent *component = taken->second;
      expected.erase(taken);
      if (next(2)) {
        delete component;
      } else {
        root.RemoveComponent(component);
        removed.emplace_back(component);
      }
    } else if (action == 2 && root.ComponentCount() > 0) {
      TComponent *component = root.Components(int(next(unsigned(root.ComponentCount()))));
      if (taken == expected.end()) {
        expected.erase(component->Name().toUpper());
        component->SetName(name);
        expected[name.toUpper()] = component;
      } else if (taken->second != component) {
        EXPECT_THROW(component->SetName(name), EComponentError);
      }
    }
    if (step % 50 == 0 || step == 2999)
      for (int n = 0; n < 300; ++n) {
        const QString probe = QString("n%1").arg(n);
        const auto found = expected.find(probe.toUpper());
        ASSERT_EQ(root.FindComponent(probe), found == expected.end() ? nullptr : found->second) << step << " " << n;
      }
  }
  EXPECT_EQ(root.ComponentCount(), int(expected.size()));
}

// One text asked for again and again while the index changes in between, as a
// reader does when it looks a name up, checks it and then names the component.
TEST(ComponentNames, ALookupRepeatedWithTheSameTextSeesChangesInBetween) {
  QString rivalText; // outlives the component that borrows it as its name
  TComponent root(nullptr);
  const QString gamma = "Gamma";
  EXPECT_EQ(root.FindComponent(gamma), nullptr);
  TComponent *alpha = Named(&root, "Alpha");
  EXPECT_EQ(root.FindComponent(gamma), nullptr);
  TComponent *named = Named(&root, gamma);
  EXPECT_EQ(root.FindComponent(gamma), named);
  EXPECT_THROW(alpha->SetName(gamma), EComponentError);
  named->SetName("Other");
  EXPECT_EQ(root.FindComponent(gamma), nullptr);
  alpha->SetName(gamma);
  EXPECT_EQ(root.FindComponent(gamma), alpha);
  delete alpha;
  EXPECT_EQ(root.FindComponent(gamma), nullptr);

  // Another name that starts its probe where gamma's ended takes that slot; its
  // text is borrowed, so no lookup of it is remembered in between.
  const size_t mask = 15; // the smallest table, as these few names need
  for (int i = 0; rivalText.isEmpty(); ++i)
    if (QString candidate = QString("R%1").arg(i); (FoldedHash(candidate) & mask) == (FoldedHash(gamma) & mask))
      rivalText = candidate;
  EXPECT_EQ(root.FindComponent(gamma), nullptr);
  TComponent *rival = Named(&root, QString::fromRawData(rivalText.constData(), rivalText.size()));
  EXPECT_EQ(root.FindComponent(gamma), nullptr);
  // Gamma's entry then follows the rival's and moves back when the rival leaves.
  named->SetName(gamma);
  EXPECT_EQ(root.FindComponent(gamma), named);
  delete rival;
  EXPECT_EQ(root.FindComponent(gamma), named);

  // A text changed in place after its lookup is a new text.
  QString probe = QString("Ze") + "ta";
  EXPECT_EQ(root.FindComponent(probe), nullptr);
  TComponent *delta = Named(&root, "Delta");
  probe[0] = 'D';
  probe.replace(1, 3, "elta");
  EXPECT_EQ(root.FindComponent(probe), delta);

  // So is text that is only borrowed from a buffer that changes.
  char16_t buffer[] = u"Delta";
  const QString borrowed = QString::fromRawData(reinterpret_cast<const QChar *>(buffer), 5);
  EXPECT_EQ(root.FindComponent(borrowed), delta);
  std::copy_n(u"Omega", 5, buffer);
  EXPECT_EQ(root.FindComponent(borrowed), nullptr);
}

TEST(ComponentNotices, ListenersDeepInTheTreeHearSiblingsComeAndGo) {
  QStringList log;
  TComponent root(nullptr);
  TComponent *plain = Named(&root, "Plain"); // neither listens nor overrides
  auto *deep = new TTestView(plain, &log);   // listens, one level below
  deep->SetName("Deep");
  Named(&root, "Later");
  delete root.FindComponent("Later");
  EXPECT_EQ(log.filter("Deep hears insert").size(), 1); // named only after its insert
  EXPECT_TRUE(log.contains("Deep hears remove Later"));

  // A partner linked by free notification forgets the link when the other
  // merely leaves the owner, without being destroyed.
  auto *a = new TTestView(&root, &log);
  a->SetName("A");
  auto *b = new TTestView(&root, &log);
  b->SetName("B");
  a->SetPartner(b);
  root.RemoveComponent(b);
  std::unique_ptr<TTestView> keep(b);
  EXPECT_EQ(a->Partner(), nullptr);
}

TEST(ClassRegistryListing, ListsClassesInRegistrationOrderUntilUnregistered) {
  const std::vector<const TClassInfo *> before = RegisteredClasses();
  const TClassInfo *added[] = {&TTestMemo::StaticClassInfo(), &TTestFont::StaticClassInfo(),
                               &TTestView::StaticClassInfo()};
  for (const TClassInfo *info : added)
    if (GetClass(info->ClassName()))
      GTEST_SKIP() << "another test left " << info->ClassName().toStdString() << " registered";
  RegisterClasses({added[0], added[1], added[2]});
  RegisterClass(*added[0]); // again: keeps its place
  std::vector<const TClassInfo *> expected = before;
  expected.insert(expected.end(), std::begin(added), std::end(added));
  EXPECT_EQ(RegisteredClasses(), expected);
  UnRegisterClasses({added[1]});
  expected.erase(expected.end() - 2);
  EXPECT_EQ(RegisteredClasses(), expected);
  UnRegisterClasses({added[0], added[2]});
  EXPECT_EQ(RegisteredClasses(), before);
}

int gFirstUseRuns = 0;
bool gFontSeenWhileRegistering = false;

// Registrations left for the first use run, in the order given, before
// whatever uses the registry next; dropped ones never run.
TEST(ClassRegistryListing, RegistrationsLeftForFirstUseRunBeforeTheNextUse) {
  const TClassInfo *added[] = {&TTestMemo::StaticClassInfo(), &TTestFont::StaticClassInfo(),
                               &TTestView::StaticClassInfo()};
  for (const TClassInfo *info : added)
    if (GetClass(info->ClassName()))
      GTEST_SKIP() << "another test left " << info->ClassName().toStdString() << " registered";
  const std::vector<const TClassInfo *> before = RegisteredClasses();
  gFirstUseRuns = 0;
  RegisterClassesOnFirstUse([] {
    ++gFirstUseRuns;
    RegisterClass(TTestMemo::StaticClassInfo());
    gFontSeenWhileRegistering = GetClass("TTestFont") != nullptr;
  });
  RegisterClassesOnFirstUse([] {
    ++gFirstUseRuns;
    RegisterClass(TTestFont::StaticClassInfo());
  });
  EXPECT_EQ(gFirstUseRuns, 0);
  RegisterClass(*added[2]);
  EXPECT_EQ(gFirstUseRuns, 2);
  EXPECT_FALSE(gFontSeenWhileRegistering);
  std::vector<const TClassInfo *> expected = before;
  expected.insert(expected.end(), std::begin(added), std::end(added));
  EXPECT_EQ(RegisteredClasses(), expected);
  UnRegisterClasses({added[0], added[1], added[2]});

  RegisterClassesOnFirstUse([] { RegisterClass(TTestMemo::StaticClassInfo()); });
  EXPECT_EQ(GetClass("ttestmemo"), added[0]); // a lookup is a use too
  UnRegisterClass(*added[0]);
  RegisterClassesOnFirstUse([] { ++gFirstUseRuns; });
  DropWaitingClassRegistrations();
  EXPECT_EQ(GetClass("TTestMemo"), nullptr);
  EXPECT_EQ(gFirstUseRuns, 2);
  EXPECT_EQ(RegisteredClasses(), before);
}

} // namespace
