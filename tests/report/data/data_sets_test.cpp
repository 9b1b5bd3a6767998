// Report data sets: navigation within ranges, user names, the live list,
// field aliases, host values and the report's data-set list.
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/recording_surface.h"
#include "platform/rtl/exceptions.h"
#include "report/components/design_registries.h"
#include "report/components/xml_serializer.h"
#include "report/data/db_data_set.h"
#include "report/data/global_data_sets.h"
#include "report/data/report_data_sets.h"
#include "report/objects/run_report_support.h"
#include "report/resources/image_list_probe.h"
#include "report/resources/resources.h"

#include <gtest/gtest.h>

using qlx::test::TRunReport;

namespace {

// Counts the hooks the report's data-set list calls.
class TCountingDataSet : public TqlxUserDataSet {
public:
  using TqlxUserDataSet::TqlxUserDataSet;
  // The counters stand in for the base hooks and don't call them, so the running report that
  // ReportListByReferenceAndName reads afterwards can't come from the base Initialize.
  void Initialize() override { ++initialized; }
  void Finalize() override { ++finalized; }
  int initialized = 0, finalized = 0;
};

// Supplies two fixed field names in place of a real table's, so that counting and aliasing can be
// checked without a database. CUST_NO gets an alias in the test and NAME stays without one.
class TAliasDataSet : public TqlxCustomDBDataSet {
public:
  using TqlxCustomDBDataSet::TqlxCustomDBDataSet;
  void GetFieldList(TStrings &list) override { list.SetCommaText("CUST_NO,NAME"); }
};

// Compares addresses and never looks into the data set, so it can be asked about one that has
// already been destroyed.
bool Contains(const std::vector<TqlxDataSet *> &list, TqlxDataSet *dataSet) {
  return std::find(list.begin(), list.end(), dataSet) != list.end();
}

// Record numbers start at 0, so a count of 3 covers records 0 to 2. First stands on 0, two calls
// of Next reach 2, and the third only sets Eof: the number stays at 2 and OnNext isn't called.
// Further calls change nothing. With a count of 0, First itself already gives Eof at record 0.
TEST(DataSets, CountedRangeNavigation) {
  struct Case {
    int count;
    int nexts;
    int recNo;
    bool eof;
    int nextEvents;
  } cases[] = {{0, 0, 0, true, 0}, {3, 1, 1, false, 1}, {3, 2, 2, false, 2}, {3, 3, 2, true, 2}, {3, 5, 2, true, 2},
               {1, 1, 0, true, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << ", nexts " << c.nexts);
    TqlxUserDataSet dataSet(nullptr);
    int nextEvents = 0;
    dataSet.OnNext = [&](TqlxDataSet *) { ++nextEvents; };
    // The count takes effect only together with reCount; the default range end has no limit, as
    // UncountedRangeEndsOnlyWhenTheHostSays shows.
    dataSet.SetRangeEnd(reCount);
    dataSet.SetRangeEndCount(c.count);
    dataSet.First();
    for (int i = 0; i < c.nexts; ++i)
      dataSet.Next();
    EXPECT_EQ(dataSet.RecNo(), c.recNo);
    EXPECT_EQ(dataSet.Eof(), c.eof);
    EXPECT_EQ(nextEvents, c.nextEvents);
  }
}

// Traced with two records: First gives 0, Next gives 1, and the second Next sets Eof while staying
// on 1. Prior steps back to 0 but leaves Eof set, so a loop that tests Eof after Prior would stop
// at once. The following Next moves to 1 and clears it.
TEST(DataSets, PriorAfterTheEndKeepsEofUntilFirstOrNext) {
  TqlxUserDataSet dataSet(nullptr);
  dataSet.SetRangeEnd(reCount);
  dataSet.SetRangeEndCount(2);
  dataSet.First();
  dataSet.Next();
  dataSet.Next();
  ASSERT_TRUE(dataSet.Eof());
  dataSet.Prior();
  EXPECT_EQ(dataSet.RecNo(), 0);
  EXPECT_TRUE(dataSet.Eof());
  dataSet.Next();
  EXPECT_EQ(dataSet.RecNo(), 1);
  EXPECT_FALSE(dataSet.Eof());
  // From record 1 the two steps lead to 0 and then to -1, because Prior doesn't stop at the first
  // record.
  dataSet.Prior();
  dataSet.Prior();
  EXPECT_EQ(dataSet.RecNo(), -1) << "no lower bound";
}

TEST(DataSets, UncountedRangeEndsOnlyWhenTheHostSays) {
  TqlxUserDataSet dataSet(nullptr);
  dataSet.First();
  for (int i = 0; i < 100; ++i)
    dataSet.Next();
  EXPECT_FALSE(dataSet.Eof());
  EXPECT_EQ(dataSet.RecordCount(), 0);
  // Nothing moves between this assignment and the check below, so Eof must ask the callback at the
  // moment it is called. The hundred calls of Next after First have left the record number at 100,
  // which just meets the condition.
  dataSet.OnCheckEOF = [](TqlxDataSet *sender, bool &eof) { eof = sender->RecNo() >= 100; };
  EXPECT_TRUE(dataSet.Eof());

  dataSet.SetRangeEnd(reCount);
  dataSet.SetRangeEndCount(7);
  EXPECT_EQ(dataSet.RecordCount(), 7);
  // RecordCount gives the set count only for a range that runs from its default beginning to
  // reCount. Starting at the current record makes it 0 again, although the count of 7 is still
  // set.
  dataSet.SetRangeBegin(rbCurrent);
  EXPECT_EQ(dataSet.RecordCount(), 0);
}

TEST(DataSets, UserNameRules) {
  TRunReport report;
  // The report owns the data set and frees it, so there is no delete here.
  auto *dataSet = new TqlxUserDataSet(&report);
  dataSet->SetName("Orders");
  EXPECT_EQ(dataSet->UserName(), "Orders");
  dataSet->SetName("Orders2");
  EXPECT_EQ(dataSet->UserName(), "Orders2") << "follows the name it equalled";
  // Surrounding spaces are kept as given; only a name made up of nothing but spaces is refused.
  // From here on the user name differs from the component name, which ends the coupling between
  // the two.
  dataSet->SetUserName("  A ");
  EXPECT_EQ(dataSet->UserName(), "  A ");
  dataSet->SetName("Orders3");
  EXPECT_EQ(dataSet->UserName(), "  A ") << "a different user name stays";
  try {
    // The refusal has to come before the value is stored, since the old user name is expected to
    // survive it.
    dataSet->SetUserName("   ");
    FAIL() << "a blank user name is refused";
  } catch (const Exception &e) {
    EXPECT_EQ(e.Message(), "Invalid property value");
  }
  EXPECT_EQ(dataSet->UserName(), "  A ");
}

// The second data set's user name equals its name, so a successful rename would carry it along.
// The duplicate name must therefore be refused before the user name is touched, or the two would
// no longer match.
TEST(DataSets, ARefusedRenameLeavesTheUserName) {
  TRunReport report;
  auto *first = new TqlxUserDataSet(&report);
  first->SetName("Customers");
  auto *second = new TqlxUserDataSet(&report);
  second->SetName("Orders");
  EXPECT_THROW(second->SetName("Customers"), Exception);
  EXPECT_EQ(second->Name(), "Orders");
  EXPECT_EQ(second->UserName(), "Orders");
}

TEST(DataSets, LiveListFollowsConstructionAndDestruction) {
  TRunReport report, otherReport;
  auto *own = new TqlxUserDataSet(&report);
  own->SetUserName("customers");
  auto *foreign = new TqlxUserDataSet(&otherReport);
  foreign->SetUserName("Orders");
  auto hostDataSet = std::make_unique<TqlxUserDataSet>(nullptr);
  hostDataSet->SetUserName("Host");
  // A disabled data set stays out of the names that ListGlobalDataSets offers.
  auto disabled = std::make_unique<TqlxUserDataSet>(nullptr);
  disabled->SetUserName("Off");
  disabled->SetEnabled(false);
  EXPECT_TRUE(Contains(GlobalDataSets().Items(), own));

  // The search ignores case and accepts data sets that belong to the given report or, like the
  // host's, have no owner.
  EXPECT_EQ(FindGlobalDataSet(nullptr, "CUSTOMERS", &report), own);
  EXPECT_EQ(FindGlobalDataSet(nullptr, "host", &report), hostDataSet.get());
  EXPECT_EQ(FindGlobalDataSet(nullptr, "Orders", &report), nullptr) << "owned by another report";
  // The first argument is the result when a search finds nothing. An empty name is the exception:
  // it gives null even though a default was passed, so a reference can be cleared.
  EXPECT_EQ(FindGlobalDataSet(own, "Missing", &report), own);
  EXPECT_EQ(FindGlobalDataSet(own, "host", nullptr), own) << "no report: the default, unsearched";
  EXPECT_EQ(FindGlobalDataSet(own, "", &report), nullptr);

  TStringList names;
  ListGlobalDataSets(names);
  // The live list is shared by the whole process, so only presence and absence are checked, not
  // the exact contents.
  EXPECT_GE(names.IndexOf("Host"), 0);
  EXPECT_LT(names.IndexOf("Off"), 0);

  // The address is kept only for comparison; the data set is gone after the reset and must not be
  // used.
  TqlxDataSet *gone = hostDataSet.get();
  hostDataSet.reset();
  EXPECT_FALSE(Contains(GlobalDataSets().Items(), gone));
}

// Without callbacks a value is Null and its display text empty. With both set, OnGetValue runs
// first and OnNewGetValue second, so the second decides the result, here 42.
TEST(DataSets, HostValuesAndFields) {
  TqlxUserDataSet dataSet(nullptr);
  EXPECT_TRUE(dataSet.FieldValue("x").IsNull());
  EXPECT_EQ(dataSet.FieldDisplayText("x"), "");
  QStringList calls;
  dataSet.OnGetValue = [&](const QString &name, Variant &value) {
    calls << "old " + name;
    value = Variant(QString("old"));
  };
  EXPECT_EQ(dataSet.FieldValue("A").ToString(), "old");
  // The callback records what it was handed. For B through FieldValue that is the "old" left by
  // the first callback; for C through FieldDisplayText it is Null, since there the first
  // callback's value isn't passed on.
  dataSet.OnNewGetValue = [&](TqlxDataSet *sender, const QString &name, Variant &value) {
    calls << "new " + name + (value.IsNull() ? " from Null" : " after " + value.ToString());
    value = Variant(42);
  };
  EXPECT_EQ(dataSet.FieldValue("B").ToString(), "42");
  EXPECT_EQ(dataSet.FieldDisplayText("C"), "42");
  EXPECT_EQ(calls, QStringList({"old A", "old B", "new B after old", "old C", "new C from Null"}))
      << "values pass from the first callback to the second; display texts start each from Null";

  dataSet.Fields()->SetCommaText("Id,Name");
  EXPECT_EQ(dataSet.FieldsCount(), 2);
  EXPECT_TRUE(dataSet.HasField("name"));
  EXPECT_FALSE(dataSet.HasField("Price"));
}

// An alias line reads field=alias. Lookups in both directions ignore case but return the spelling
// of the line, and a name without an alias comes back unchanged.
TEST(DataSets, FieldAliases) {
  TAliasDataSet dataSet(nullptr);
  dataSet.FieldAliases()->Add("CUST_NO=Customer");
  EXPECT_EQ(dataSet.AliasToFieldName("customer"), "CUST_NO");
  EXPECT_EQ(dataSet.FieldNameToAlias("cust_no"), "Customer");
  EXPECT_EQ(dataSet.AliasToFieldName("Other"), "Other");
  EXPECT_EQ(dataSet.FieldNameToAlias("NAME"), "NAME");
  // The count comes from GetFieldList, which gives two names, and not from the single alias line.
  EXPECT_EQ(dataSet.FieldsCount(), 2);
  // TAliasDataSet overrides neither call, so these are the answers a custom data set inherits.
  EXPECT_TRUE(dataSet.OpenDataSource());
  EXPECT_FALSE(dataSet.CloseDataSource());
}

TEST(DataSets, ReportListByReferenceAndName) {
  TRunReport report;
  auto *orders = new TCountingDataSet(&report);
  orders->SetName("Orders");
  auto *customers = new TCountingDataSet(&report);
  customers->SetName("Customers");
  TqlxDataSetItem *item = report.dataSets.AddDataSet(orders);
  EXPECT_EQ(item->DataSetName(), "Orders");
  // The item keeps no copy of the name while it refers to a data set, so a changed user name shows
  // at once in DataSetName and in FindByName, which ignores case.
  orders->SetUserName("Sales");
  EXPECT_EQ(item->DataSetName(), "Sales") << "the data set's current user name";
  EXPECT_EQ(report.dataSets.FindByName("SALES"), item);
  EXPECT_EQ(report.dataSets.FindByDataSet(customers), nullptr);

  // All data sets visible: a name resolves among the live ones.
  auto *byName = static_cast<TqlxDataSetItem *>(report.dataSets.Add());
  byName->SetDataSetName("customers");
  EXPECT_EQ(byName->DataSet(), customers);
  // Otherwise only through the report's own list.
  report.engineOptions.SetAllDataSetsVisible(false);
  // The name is found through the first item, which refers to orders. That moves this item away
  // from customers, the only entry that referred to it, so the next lookup of Customers fails
  // although the data set is still alive. The unresolved name is kept as text.
  byName->SetDataSetName("Sales");
  EXPECT_EQ(byName->DataSet(), orders);
  byName->SetDataSetName("Customers");
  EXPECT_EQ(byName->DataSet(), nullptr);
  EXPECT_EQ(byName->DataSetName(), "Customers");
  byName->SetDataSetName("");
  EXPECT_EQ(byName->DataSet(), nullptr);

  report.dataSets.AddDataSet(customers);
  // The item cleared above has no data set, so both calls must pass over such items. Orders is
  // counted once because just one item refers to it now.
  report.dataSets.InitializeAll();
  report.dataSets.FinalizeAll();
  EXPECT_EQ(orders->RunningReport(), &report);
  EXPECT_EQ(orders->initialized, 1);
  EXPECT_EQ(customers->finalized, 1);
}

// A data set of another owner may be freed while lists refer to it: each list
// drops its items then, and a list stops watching a data set no item refers to.
TEST(DataSets, ListsDropTheItemsOfADataSetThatAnotherOwnerFrees) {
  TRunReport report;
  // This owner is unrelated to the lists, so they can learn of a deletion only by watching the
  // data sets themselves.
  TComponent otherOwner(nullptr);
  auto *orders = new TCountingDataSet(&otherOwner);
  orders->SetName("Orders");
  auto *customers = new TCountingDataSet(&otherOwner);
  customers->SetName("Customers");
  TqlxReportDataSets standalone(nullptr);
  for (TqlxReportDataSets *list : {&report.dataSets, &standalone}) {
    list->AddDataSet(orders);
    list->AddDataSet(customers);
    list->AddDataSet(orders);
  }
  // The first item moves to customers; the third still refers to orders.
  report.dataSets.Items(0)->SetDataSet(customers);
  TqlxReportDataSets copy(nullptr);
  // The copied items must be watched by the new list as well, or it would keep dangling pointers
  // after the deletion below.
  copy.Assign(&standalone);

  delete orders;
  for (TqlxReportDataSets *list : {&report.dataSets, &standalone, &copy}) {
    // The report's list loses only its third item and keeps two. The other lists held orders,
    // customers, orders and lose the first and the last, which leaves one.
    ASSERT_EQ(list->Count(), list == &report.dataSets ? 2 : 1);
    for (int i = 0; i < list->Count(); ++i)
      EXPECT_EQ(list->Items(i)->DataSet(), customers);
  }
  report.dataSets.InitializeAll();
  // The hook runs once per item, not once per data set, and two items refer to customers.
  EXPECT_EQ(customers->initialized, 2);

  // An item that lets go of a data set is no longer dropped with it.
  standalone.Items(0)->SetDataSetName("");
  delete customers;
  EXPECT_EQ(report.dataSets.Count(), 0);
  EXPECT_EQ(copy.Count(), 0);
  ASSERT_EQ(standalone.Count(), 1);
  EXPECT_EQ(standalone.Items(0)->DataSet(), nullptr);
}

// The position is written as PropData only for a data set that belongs to a report. Fractions are
// rounded, not cut off: 10.6 comes back as 11 and 20.4 as 20.
TEST(DataSets, PositionTravelsAsRoundedIntegersInsideAReport) {
  TRunReport report;
  auto *dataSet = new TqlxUserDataSet(&report);
  dataSet->SetBounds(10.6, 20.4, 28, 28);
  TqlxXMLSerializer serializer;
  const AnsiString text = serializer.PropsToXML(dataSet);
  ASSERT_NE(text.find("PropData=\""), AnsiString::npos) << text;
  auto *copy = new TqlxUserDataSet(&report);
  serializer.XMLToProps(text, copy);
  EXPECT_EQ(copy->Left(), 11);
  EXPECT_EQ(copy->Top(), 20);
  TqlxUserDataSet loose(nullptr);
  EXPECT_EQ(serializer.PropsToXML(&loose).find("PropData"), AnsiString::npos);
}

TEST(DataSets, IconOnTheDataPage) {
  TRunReport report;
  auto *dataSet = new TqlxUserDataSet(&report);
  dataSet->SetName("Orders");
  EXPECT_FALSE(dataSet->ComponentStyle().Contains(sfPrepared));
  EXPECT_EQ(dataSet->Width(), 28);
  dataSet->SetBounds(10, 20, 50, 50);
  auto surface = std::make_unique<TRecordingSurface>();
  // The canvas takes over the surface, so a plain pointer is kept to read the recorded lines; it
  // is valid only as long as the canvas.
  TRecordingSurface *recorder = surface.get();
  TCanvas canvas(std::move(surface));
  // Drawing forces the icon size: the 50 by 50 bounds shrink to 28 by 28, so the box at 10,20 ends
  // at 38,48.
  dataSet->Draw(&canvas, 1, 1, 0, 0);
  EXPECT_EQ(dataSet->Width(), 28);
  ASSERT_FALSE(recorder->Lines().isEmpty());
  EXPECT_TRUE(recorder->Lines()[0].startsWith("FillRect 10,20,38,48 brush(clBtnFace")) << recorder->Lines()[0].toStdString();
  EXPECT_FALSE(recorder->Lines().join('\n').contains("DrawImage")) << "the class has no palette entry";
  int textWidth = canvas.TextWidth(QStringLiteral("Orders"));
  // The text starts 4 below the icon, at 20 + 28 + 4 = 52. Half of what the text is wider than the
  // icon goes to the left: a width of 40 would start it at 10 - 6 = 4.
  EXPECT_TRUE(recorder->Lines().last().startsWith(
      QString("TextOut %1,52 \"Orders\"").arg(10 - (textWidth - 28) / 2)))
      << recorder->Lines().last().toStdString();
}

// The name is centred under the icon, but never starts left of the page, so
// an icon placed at the page's left edge keeps its whole name in sight.
TEST(DataSets, NameUnderTheIconStaysOnThePage) {
  TRunReport report;
  auto *dataSet = new TqlxUserDataSet(&report);
  const struct {
    int left;
    const char *name;
    bool atPageEdge;
  } cases[] = {
      {0, "CustomerList", true},
      {5, "OrdersOfTheMonthWithTaxes", true},
      {0, "A", false},
      {200, "CustomerList", false},
  };
  for (const auto &c : cases) {
    dataSet->SetName(c.name);
    dataSet->SetBounds(c.left, 0, 28, 28);
    auto surface = std::make_unique<TRecordingSurface>();
    TRecordingSurface *recorder = surface.get();
    TCanvas canvas(std::move(surface));
    dataSet->Draw(&canvas, 1, 1, 0, 0);
    // The canvas keeps the font the name was written in.
    const int centred = c.left - (canvas.TextWidth(QString::fromLatin1(c.name)) - 28) / 2;
    // Makes sure that the case really tests what it claims with the font in use. A name 58 wide at
    // left 0 would start at -15 and is drawn at 0, while one 8 wide starts at 10 and is left
    // alone.
    ASSERT_EQ(centred < 0, c.atPageEdge) << c.name;
    ASSERT_FALSE(recorder->Lines().isEmpty());
    EXPECT_TRUE(recorder->Lines().last().startsWith(
        QString("TextOut %1,32 \"%2\"").arg(c.atPageEdge ? 0 : centred).arg(c.name)))
        << c.left << " " << recorder->Lines().last().toStdString();
  }
}

TEST(DataSets, IconShowsThePaletteImageOfItsClass) {
  // The registry entry's image of the shared object image list, or the
  // registrant's own bitmap while the entry has no image there.
  TBitmap own;
  own.SetPixelFormat(pf32bit);
  own.SetSize(16, 16);
  own.Canvas()->Brush()->SetColor(clRed);
  own.Canvas()->FillRect(Rect(2, 2, 14, 14));
  TImageList ownList;
  ownList.AddMasked(own, own.TransparentColor());
  // The lists are held by reference, so ownList must be filled before and outlive the table. An
  // index of -1 stands for an entry without an image in the shared list.
  struct Case {
    int iconIndex;
    const TImageList &shown;
  } cases[] = {{51, qlxResources().ObjectButtonsList()}, {52, qlxResources().ObjectButtonsList()}, {-1, ownList}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.iconIndex);
    ObjectRegistry().RegisterObject(&TqlxUserDataSet::StaticClassInfo(), &own, "", "", 0, c.iconIndex);
    TqlxUserDataSet dataSet(nullptr);
    dataSet.SetBounds(10, 20, 28, 28);
    auto bitmap = qlx::test::WhiteCanvasBitmap(60, 60);
    dataSet.Draw(bitmap->Canvas(), 1, 1, 0, 0);
    // The registry is shared, so the entry is removed before the next case registers the class
    // again; IconOnTheDataPage also relies on there being none.
    ObjectRegistry().UnregisterObject(&TqlxUserDataSet::StaticClassInfo());
    // A 16 by 16 image centred in the 28 by 28 icon is inset by 6, which puts it at 16,26. The
    // registrant's own list has a single image, so index 0 is used for it.
    EXPECT_TRUE(qlx::test::ShowsListImage(bitmap->Image(), 16, 26, c.shown, c.iconIndex < 0 ? 0 : c.iconIndex));
  }
}

} // namespace
