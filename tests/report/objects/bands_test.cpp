// Bands and sub-reports: kind numbers and short names of every kind, the child
// chain and its cycles, grid snapping on dot-matrix pages, the data band's
// rows and columns, the group header's attributes and the sub-report's page link.
#include "platform/graphics/canvas.h"
#include "platform/graphics/recording_surface.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "report/data/data_set.h"
#include "report/objects/bands.h"
#include "report/objects/subreport.h"
#include "run_report_support.h"

#include <gtest/gtest.h>

namespace {

// Named like the dot-matrix page, which bands recognise by its class name.
class TFakeDotMatrixPage : public TqlxComponent {
  // Declares the class info that is defined below under the dot-matrix page's name.
  QLX_CLASS_INFO(TFakeDotMatrixPage)
public:
  using TqlxComponent::TqlxComponent;
};

// A page that keeps the link back to its sub-report.
class TFakeReportPage : public TqlxComponent, public IqlxSubreportPage {
  QLX_CLASS_INFO(TFakeReportPage)
public:
  using TqlxComponent::TqlxComponent;
  // The link is a plain pointer that owns nothing. The tests read the field directly to see when
  // the sub-report sets or clears it.
  TqlxSubreport *SubReport() const override { return subReport; }
  void SetSubReport(TqlxSubreport *value) override { subReport = value; }
  TqlxSubreport *subReport = nullptr;
};

} // namespace

const TClassInfo &TFakeDotMatrixPage::StaticClassInfo() {
  // The registered name differs from the C++ type on purpose: the grid test relies on bands seeing
  // "TqlxDMPPage" as their page's class name.
  static const TClassInfo info = TClassBuilder<TFakeDotMatrixPage, TqlxComponent>("TqlxDMPPage");
  return info;
}

const TClassInfo &TFakeReportPage::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TFakeReportPage, TqlxComponent>("TFakeReportPage");
  return info;
}

namespace {

// The root element of a template names the report's class, which a load must find.
struct TReportClassRegistration {
  // Registration lasts only as long as this object, so a test that loads a template declares one
  // before LoadFromStream and leaves the class registry as it was afterwards.
  TReportClassRegistration() { RegisterClass(qlx::test::TRunReport::StaticClassInfo()); }
  ~TReportClassRegistration() { UnRegisterClass(qlx::test::TRunReport::StaticClassInfo()); }
};

TEST(Bands, KindNumbersAndShortNamesOfEveryKind) {
  struct Case {
    const TClassInfo &cls;
    int kind;
    const char *shortName;
  } cases[] = {
      {TqlxReportTitle::StaticClassInfo(), 0, "ReportTitle"},
      {TqlxReportSummary::StaticClassInfo(), 1, "ReportSummary"},
      {TqlxPageHeader::StaticClassInfo(), 2, "PageHeader"},
      {TqlxPageFooter::StaticClassInfo(), 3, "PageFooter"},
      {TqlxHeader::StaticClassInfo(), 4, "Header"},
      {TqlxFooter::StaticClassInfo(), 5, "Footer"},
      {TqlxMasterData::StaticClassInfo(), 6, "MasterData"},
      {TqlxDetailData::StaticClassInfo(), 7, "DetailData"},
      {TqlxSubdetailData::StaticClassInfo(), 8, "SubdetailData"},
      {TqlxDataBand4::StaticClassInfo(), 9, "Data4"},
      {TqlxDataBand5::StaticClassInfo(), 10, "Data5"},
      {TqlxDataBand6::StaticClassInfo(), 11, "Data6"},
      {TqlxGroupHeader::StaticClassInfo(), 12, "GroupHeader"},
      {TqlxGroupFooter::StaticClassInfo(), 13, "GroupFooter"},
      {TqlxChild::StaticClassInfo(), 14, "Child"},
      {TqlxColumnHeader::StaticClassInfo(), 15, "ColumnHeader"},
      {TqlxColumnFooter::StaticClassInfo(), 16, "ColumnFooter"},
      {TqlxOverlay::StaticClassInfo(), 17, "Overlay"},
      {TqlxNullBand::StaticClassInfo(), 0, "Null"},
  };
  // The null band shares number 0 with the report title, so a kind number alone does not identify
  // a class. The short name is printed with each failure to tell the cases apart.
  for (const Case &c : cases) {
    // Created without an owner, so the unique_ptr is the one to free it. Create returns the
    // persistent base, hence the checked cast to a band.
    std::unique_ptr<TPersistent> object(c.cls.Create(nullptr));
    auto *band = dynamic_cast<TqlxBand *>(object.get());
    ASSERT_NE(band, nullptr) << c.shortName;
    EXPECT_EQ(band->KindIndex(), c.kind) << c.shortName;
    EXPECT_EQ(band->ShortName(), c.shortName);
    EXPECT_EQ(band->DesignObjectCount, -1);
    EXPECT_TRUE(band->Details().empty());
  }
  TqlxPageFooter footer(nullptr);
  EXPECT_TRUE(footer.PrintOnFirstPage());
  EXPECT_TRUE(footer.PrintOnLastPage());
  EXPECT_TRUE(TqlxPageHeader(nullptr).PrintOnFirstPage());
}

// Builds the chain a, b, c and then tries to close it from different places. A refused assignment
// must throw and leave the band's previous child in place, whether that was null or another band.
TEST(Bands, ChildChainsThatLeadBackAreRefused) {
  qlx::test::TRunReport report;
  auto *a = new TqlxChild(&report);
  auto *b = new TqlxChild(&report);
  auto *c = new TqlxChild(&report);
  a->SetChild(b);
  b->SetChild(c);
  // Caught by hand instead of with EXPECT_THROW because the message text is checked too. The
  // template test further down expects the same text as an error line.
  try {
    c->SetChild(a);
    ADD_FAILURE() << "a cycle of three was accepted";
  } catch (const Exception &e) {
    EXPECT_EQ(e.Message(), "Circular child reference is not allowed");
  }
  EXPECT_EQ(c->Child(), nullptr);
  // A cycle of two: a already leads to b, so b may not take a.
  EXPECT_THROW(b->SetChild(a), Exception);
  EXPECT_EQ(b->Child(), c) << "the old child stays";
  // A band that names itself is the shortest cycle and is refused as well.
  EXPECT_THROW(c->SetChild(c), Exception);
  EXPECT_EQ(c->Child(), nullptr);

  // Deleting the middle band cuts the chain. Now a leads nowhere, so c may take a, which was
  // refused while b linked them.
  delete b;
  EXPECT_EQ(a->Child(), nullptr) << "a removed child is forgotten";
  c->SetChild(a); // no longer a cycle
  EXPECT_EQ(c->Child(), a);
}

TEST(Bands, BandsOnDotMatrixPagesSnapToTheCharacterGrid) {
  TFakeDotMatrixPage page(nullptr);
  auto *band = new TqlxMasterData(&page);
  // Cells are 9.6 wide and 17 high, and values go to the nearest cell: left 20 is 2.08 columns, so
  // 2 x 9.6 = 19.2; top 30 is 1.76 rows, so 2 x 17 = 34; height 20 is 1.18 rows, so 17.
  band->SetBounds(20, 30, 20, 20);
  EXPECT_DOUBLE_EQ(band->Left(), 19.2);
  EXPECT_DOUBLE_EQ(band->Top(), 34);
  EXPECT_DOUBLE_EQ(band->Width(), 20) << "the width is free";
  EXPECT_DOUBLE_EQ(band->Height(), 17);

  // Without a dot-matrix page above it the same bounds stay as given.
  TqlxMasterData free(nullptr);
  free.SetBounds(20, 30, 20, 20);
  EXPECT_DOUBLE_EQ(free.Top(), 30);
}

TEST(DataBand, RowCountDrivesThePrivateDataSet) {
  // Zero is tried beside an ordinary count because it has to mean no rows at all, not an unlimited
  // range.
  for (int rows : {3, 0}) {
    TqlxMasterData band(nullptr);
    band.SetRowCount(rows);
    TqlxUserDataSet *data = band.VirtualDataSet();
    EXPECT_EQ(data->RangeEnd(), reCount);
    EXPECT_EQ(data->RangeEndCount(), rows);
    int printed = 0;
    // The limit of 10 ends the loop even if the data set never reports its end, so a broken range
    // fails the test instead of hanging it.
    for (data->First(); !data->Eof() && printed < 10; data->Next())
      ++printed;
    EXPECT_EQ(printed, rows);
    // Made on first use, the data set and the band still share one count.
    band.SetRowCount(rows + 2);
    EXPECT_EQ(data->RangeEndCount(), rows + 2);
    // Sharing works both ways: a count set on the data set shows up as the band's row count, and
    // the band goes on returning the same data set object.
    data->SetRangeEndCount(rows + 4);
    EXPECT_EQ(band.RowCount(), rows + 4);
    EXPECT_EQ(band.VirtualDataSet(), data);
  }
}

TEST(DataBand, DataSetByReferenceOrName) {
  qlx::test::TRunReport report;
  auto *customers = new TqlxUserDataSet(&report);
  customers->SetName("Customers");
  // The band is given only a name, so the data set has to be in the report's collection before the
  // name can lead to it.
  report.dataSets.AddDataSet(customers);
  auto *band = new TqlxMasterData(&report);
  band->SetDataSetName("Customers");
  EXPECT_EQ(band->DataSet(), customers);
  // Deleting the data set clears the band's pointer, so no dangling reference remains, but it
  // keeps the name.
  delete customers;
  EXPECT_EQ(band->DataSet(), nullptr);
  EXPECT_EQ(band->DataSetName(), "Customers") << "the name stays for a later lookup";
  // Setting null explicitly goes further than losing the data set: it drops the remembered name
  // too.
  band->SetDataSet(nullptr);
  EXPECT_EQ(band->DataSetName(), "");
}

TEST(DataBand, ColumnsStartAgainAfterTheLast) {
  TqlxMasterData band(nullptr);
  band.SetColumns(3);
  band.SetColumnWidth(100);
  band.SetColumnGap(10);
  band.RowBottom = 55;
  // Column 2 starts one width and one gap to the right: (2 - 1) x (100 + 10) = 110. RowBottom
  // stays, since the band is still on the same row.
  band.SetCurColumn(2);
  EXPECT_EQ(band.ColumnNo(), 2);
  EXPECT_DOUBLE_EQ(band.Left(), 110);
  EXPECT_DOUBLE_EQ(band.RowBottom, 55);
  // Column 4 is past the third and last, so the band goes back to column 1 at left 0 and RowBottom
  // is reset to 0 for the new row.
  band.SetCurColumn(4);
  EXPECT_EQ(band.ColumnNo(), 1);
  EXPECT_DOUBLE_EQ(band.Left(), 0);
  EXPECT_DOUBLE_EQ(band.RowBottom, 0);
}

TEST(GroupHeader, DrillNameIsWrittenOnceAndOnlyForDrillDown) {
  TqlxGroupHeader header(nullptr), reference(nullptr);
  header.SetCondition("Customers.\"Country\"");
  header.SetDrillName("MasterData1.3.GroupHeader1.2");
  // Counts every occurrence instead of just looking for one, so that an attribute written twice is
  // noticed.
  auto count = [](const AnsiString &text) {
    size_t n = 0;
    for (size_t at = text.find("DrillName="); at != AnsiString::npos; at = text.find("DrillName=", at + 1))
      ++n;
    return n;
  };
  // The name is already set here, but without drill-down it stays out of the attributes.
  EXPECT_EQ(count(header.WriteDiff(&reference)), 0u);
  header.SetDrillDown(true);
  const AnsiString text = header.WriteDiff(&reference);
  EXPECT_EQ(count(text), 1u) << text;
  // The drill name has to be the last attribute. The condition's quotes come out as &#34;, because
  // a bare quote would end the attribute value early.
  EXPECT_TRUE(text.ends_with(" DrillName=\"MasterData1.3.GroupHeader1.2\"")) << text;
  EXPECT_NE(text.find("Condition=\"Customers.&#34;Country&#34;\""), AnsiString::npos) << text;
  EXPECT_EQ(header.DrillName(), "MasterData1.3.GroupHeader1.2");

  // A name given by a script or a template stays one well-formed attribute.
  header.SetDrillName("G\"1\" & <2>");
  // Quotes, the ampersand and both angle brackets are written as numeric character references, so
  // the text can be read back as XML.
  EXPECT_TRUE(header.WriteDiff(&reference).ends_with(" DrillName=\"G&#34;1&#34; &#38; &#60;2&#62;\""));
}

// Saves a small report and loads it into a second one. References travel as names, so the loaded
// title has to point at the second report's own Child1.
TEST(Bands, ChildReferencesSurviveATemplateRoundTrip) {
  qlx::test::TRunReport report;
  auto *title = new TqlxReportTitle(&report);
  title->SetName("ReportTitle1");
  auto *child = new TqlxChild(&report);
  child->SetName("Child1");
  title->SetChild(child);
  auto *master = new TqlxMasterData(&report);
  master->SetName("MasterData1");
  master->SetRowCount(5);
  master->SetBounds(0, 40, 700, 17);
  TMemoryStream stream;
  report.SaveToStream(stream);

  qlx::test::TRunReport copy;
  // Saving leaves the position at the end of the stream, so it is rewound before the load reads
  // from it.
  stream.SetPosition(0);
  TReportClassRegistration reportClass;
  copy.LoadFromStream(stream);
  EXPECT_TRUE(copy.errors.Count() == 0) << copy.errors.Text().toStdString();
  auto *readTitle = dynamic_cast<TqlxReportTitle *>(copy.FindObject("ReportTitle1"));
  ASSERT_NE(readTitle, nullptr) << stream.Bytes();
  EXPECT_EQ(readTitle->Child(), copy.FindObject("Child1"));
  auto *readMaster = dynamic_cast<TqlxMasterData *>(copy.FindObject("MasterData1"));
  ASSERT_NE(readMaster, nullptr);
  EXPECT_EQ(readMaster->RowCount(), 5);
  // The row count makes the band use a private data set. That must not show up among the band's
  // objects.
  EXPECT_EQ(readMaster->Objects().size(), 0u) << "the private data set is no child";
}

TEST(Bands, ATemplateWithAChildCycleLoadsWithAnErrorLine) {
  // A names B before B has appeared in the text, and B then names A. The first link holds and the
  // second would close the cycle, so it is dropped and reported while the load itself carries on.
  TMemoryStream stream(AnsiString("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TRunReport>"
                                  "<TqlxChild Name=\"A\" Child=\"B\"/><TqlxChild Name=\"B\" Child=\"A\"/>"
                                  "</TRunReport>"));
  qlx::test::TRunReport report;
  TReportClassRegistration reportClass;
  report.LoadFromStream(stream);
  // The error list holds exactly one line. The trim removes the line break at its end.
  EXPECT_EQ(report.errors.Text().trimmed(), "Circular child reference is not allowed");
  auto *a = dynamic_cast<TqlxChild *>(report.FindObject("A"));
  auto *b = dynamic_cast<TqlxChild *>(report.FindObject("B"));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->Child(), b);
  EXPECT_EQ(b->Child(), nullptr);
}

// --- Sub-reports ---------------------------------------------------------------------

TEST(Subreport, PageLinksBackAndForgetsWhenEitherGoes) {
  // The link has two ends, and both are followed here through a change of page, a refused page,
  // and the deletion of each side in turn.
  qlx::test::TRunReport report;
  auto *page = new TFakeReportPage(&report);
  auto *other = new TFakeReportPage(&report);
  auto *subreport = new TqlxSubreport(&report);
  EXPECT_FALSE(subreport->ComponentStyle().Contains(sfPrepared));
  EXPECT_EQ(subreport->Frame()->Typ(), (TqlxFrameTypes{ftLeft, ftRight, ftTop, ftBottom}));
  EXPECT_EQ(subreport->Color(), clSilver);

  subreport->SetPage(page);
  EXPECT_EQ(page->subReport, subreport);
  // Moving to another page must clear the back link on the old one, or two pages would claim the
  // same sub-report.
  subreport->SetPage(other);
  EXPECT_EQ(page->subReport, nullptr);
  EXPECT_EQ(other->subReport, subreport);
  // A sub-report is not a page that can hold the back link, so the setter throws and the current
  // page stays.
  EXPECT_THROW(subreport->SetPage(subreport), EPropertyError);
  EXPECT_EQ(subreport->Page(), other);

  delete subreport;
  EXPECT_EQ(other->subReport, nullptr) << "the page stays, unlinked";

  auto *second = new TqlxSubreport(&report);
  second->SetPage(page);
  // The other direction: when the page goes first, the sub-report's pointer is cleared instead of
  // being left dangling.
  delete page;
  EXPECT_EQ(second->Page(), nullptr);
}

TEST(Subreport, DrawsItsNameInsideTheFrame) {
  TCanvas canvas;
  auto surface = std::make_unique<TRecordingSurface>();
  // The canvas takes ownership of the surface, so a plain pointer is kept for reading the
  // recording afterwards.
  TRecordingSurface *recorder = surface.get();
  canvas.SetSurface(std::move(surface));
  TqlxSubreport subreport(nullptr);
  subreport.SetName("Subreport1");
  subreport.SetBounds(10, 20, 100, 30);
  subreport.Draw(&canvas, 1, 1, 0, 0);
  const QStringList lines = recorder->Lines();
  ASSERT_FALSE(lines.isEmpty());
  // Left 10 plus width 100 gives 110, and top 20 plus height 30 gives 50. The name is drawn last,
  // 2 pixels in from the top left corner, so the fill cannot cover it.
  EXPECT_TRUE(lines.first().startsWith("FillRect 10,20,110,50 brush(clSilver")) << lines.first().toStdString();
  EXPECT_TRUE(lines.last().startsWith("TextOut 12,22 \"Subreport1\" font(\"Tahoma\"")) << lines.last().toStdString();
}

} // namespace
