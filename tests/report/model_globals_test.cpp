// The report model's globals: the live data-set list and its lookups, the
// global variables, the shared float operations and the modifier bits.
#include "model_test_classes.h"

#include "platform/rtl/property_metadata.h"
#include "report/live_data_sets.h"
#include "report/model_floats.h"
#include "report/model_globals.h"
#include "report/shift_state.h"
#include "report/variables.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qlx::test;

namespace {

// A data set as the live list sees one: joins on creation, leaves on destruction.
class TLiveTestDataSet : public TqlxComponent {
  QLX_CLASS_INFO(TLiveTestDataSet)
public:
  explicit TLiveTestDataSet(TComponent *owner) : TqlxComponent(owner) { AddLiveDataSet(this); }
  ~TLiveTestDataSet() override { RemoveLiveDataSet(this); }
  const QString &UserName() const { return userName_; }
  void SetUserName(const QString &value) { userName_ = value; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }

private:
  QString userName_;
  bool enabled_ = true;
};

const TClassInfo &TLiveTestDataSet::StaticClassInfo() {
  using T = TLiveTestDataSet;
  static const TClassInfo info = TClassBuilder<T, TqlxComponent>("TLiveTestDataSet")
                                     .Property("UserName", &T::UserName, &T::SetUserName)
                                     .Property("Enabled", &T::Enabled, &T::SetEnabled);
  return info;
}

TLiveTestDataSet *MakeDataSet(TComponent *owner, const QString &userName, bool enabled = true) {
  auto *dataSet = new TLiveTestDataSet(owner);
  dataSet->SetUserName(userName);
  dataSet->SetEnabled(enabled);
  return dataSet;
}

TEST(LiveDataSets, FoundByUserNameSkippingThoseOfOtherReports) {
  TTestReport report, otherReport;
  TComponent host(nullptr);
  TLiveTestDataSet *ofOther = MakeDataSet(&otherReport, "Customers");
  TLiveTestDataSet *onHost = MakeDataSet(&host, "customers");
  TLiveTestDataSet *own = MakeDataSet(&report, "Orders");
  TLiveTestDataSet fallback(nullptr);

  EXPECT_EQ(FindGlobalDataSet(nullptr, "Customers", &report), onHost);
  EXPECT_EQ(FindGlobalDataSet(nullptr, "Customers", &otherReport), ofOther); // first in creation order
  EXPECT_EQ(FindGlobalDataSet(nullptr, "ORDERS", &report), own);
  EXPECT_EQ(FindGlobalDataSet(nullptr, "Orders", &otherReport), nullptr);
  EXPECT_EQ(FindGlobalDataSet(&fallback, "Nosuch", &report), &fallback);
  // An empty name finds nothing, not even the fallback; without a report the
  // fallback is the answer.
  EXPECT_EQ(FindGlobalDataSet(&fallback, "", &report), nullptr);
  EXPECT_EQ(FindGlobalDataSet(&fallback, "Customers", nullptr), &fallback);
  // A non-report object in place of the report does not hide other reports' data sets.
  EXPECT_EQ(FindGlobalDataSet(nullptr, "Orders", onHost), own);

  delete onHost;
  EXPECT_EQ(FindGlobalDataSet(nullptr, "Customers", &report), nullptr);
}

TEST(LiveDataSets, ListingLeavesOutDisabledAndUnnamedDataSets) {
  TComponent host(nullptr);
  const size_t before = LiveDataSets().size();
  TLiveTestDataSet *first = MakeDataSet(&host, "First");
  MakeDataSet(&host, "Off", false);
  MakeDataSet(&host, "");
  TLiveTestDataSet *last = MakeDataSet(&host, "Last");
  EXPECT_EQ(LiveDataSets().size(), before + 4);

  TStringList list;
  list.Add("stale");
  ListGlobalDataSets(list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(0), "First");
  EXPECT_EQ(list.Objects(0), first);
  EXPECT_EQ(list.Get(1), "Last");
  EXPECT_EQ(list.Objects(1), last);
}

TEST(ModelGlobals, ExistBetweenStartupAndShutdown) {
  EXPECT_EQ(ConnectionsRegistryKey(), "\\Software\\Brennick\\Connections");
  qlxGlobalVariables().SetVariables("Probe", 1);
  EXPECT_EQ(qlxGlobalVariables().Variables("probe").ToInt(), 1);
  qlxGlobalVariables().Clear();

  // After shutdown the list takes nobody and the lookups find nothing; data
  // sets that outlive it leave without harm.
  auto late = std::make_unique<TLiveTestDataSet>(nullptr);
  late->SetUserName("Late");
  ShutdownModelGlobals();
  EXPECT_TRUE(ConnectionsRegistryKey().isEmpty());
  EXPECT_ANY_THROW(qlxGlobalVariables());
  TLiveTestDataSet orphan(nullptr);
  EXPECT_TRUE(LiveDataSets().empty());
  LockLiveDataSets();
  UnlockLiveDataSets();
  late.reset();
  StartupModelGlobals();
  EXPECT_EQ(qlxGlobalVariables().Count(), 0);
}

TEST(ModelFloats, ToleranceAndRounding) {
  EXPECT_FALSE(FloatDiffers(1.00005, 1.0));
  EXPECT_TRUE(FloatDiffers(1.0002, 1.0));
  EXPECT_TRUE(FloatDiffers(-1.0002, -1.0));
  EXPECT_DOUBLE_EQ(RoundTo8Places(297.123456789), 297.12345679);
  EXPECT_DOUBLE_EQ(RoundTo8Places(-0.123456784), -0.12345678);
  EXPECT_DOUBLE_EQ(RoundTo8Places(1e15), 1e15); // far beyond 64-bit integers once scaled
}

TEST(ModelGlobals, ShiftStateBits) {
  EXPECT_EQ(ShiftToInt({}), 0);
  EXPECT_EQ(ShiftToInt({ssShift, ssCtrl}), 5);
  EXPECT_EQ(ShiftToInt({ssLeft, ssDouble}), 8 + 64);
}

} // namespace
