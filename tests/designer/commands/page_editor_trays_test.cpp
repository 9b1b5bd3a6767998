// The page dialog's paper and tray lists against the PPD a private CUPS
// scheduler keeps for a queue with two page sizes and three trays.
#include "designer/commands/page_editor_model.h"

#include "platform/printing/cups_back_end.h"
#include "report/document/report.h"
#include "report/objects/printers.h"
#include "report/objects/report_page.h"
#include "support/private_cups.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const char *const TrayPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "QLXTRAYS.PPD"
*Manufacturer: "Quillax"
*Product: "(Tray Test)"
*ModelName: "Quillax Tray Test"
*ShortNickName: "Quillax Tray Test"
*NickName: "Quillax Tray Test"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*OpenUI *PageSize/Media Size: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea Letter/US Letter: "0 0 612 792"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
*OpenUI *InputSlot/Media Source: PickOne
*DefaultInputSlot: Upper
*InputSlot Upper/Upper Tray: "<</MediaPosition 0>>setpagedevice"
*InputSlot Lower/Lower Tray: "<</MediaPosition 1>>setpagedevice"
*InputSlot Manual/Manual Feed: "<</MediaPosition 2>>setpagedevice"
*CloseUI: *InputSlot
)PPD";

// The choices a PPD offers for an option ("*InputSlot Upper/Upper Tray: ...").
QStringList Choices(const QString &ppd, const QString &option) {
  QStringList choices;
  for (const QString &line : ppd.split('\n'))
    if (line.startsWith("*" + option + " "))
      choices << line.mid(option.size() + 2).section('/', 0, 0).section(':', 0, 0);
  return choices;
}

TEST(PageEditorTrays, PapersAndTraysAreTheQueues) {
  qlx::test::PrivateCups cups;
  std::string why;
  if (!cups.Start(why))
    GTEST_SKIP() << "No local CUPS scheduler: " << why;
  const QString ppd = cups.Path("trays.ppd");
  QFile file(ppd);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(TrayPpd);
  file.close();
  if (!cups.AddQueue("QlxTrays", {"-v", "socket://127.0.0.1:9", "-P", ppd}, why))
    GTEST_SKIP() << "No queue with trays: " << why;
  struct Restore {
    ~Restore() { qlx::report::FreeSharedPrinters(); }
  } restore;
  qlx::report::SetSharedPrinterBackEnd(std::make_shared<TCupsBackEnd>(cups.Socket()));
  // lpoptions cannot reach a scheduler on a private socket for the PPD: the
  // choices are read from the PPD the scheduler installed for the queue.
  QFile installed(cups.Path("ppd/QlxTrays.ppd"));
  ASSERT_TRUE(installed.open(QIODevice::ReadOnly)) << "the scheduler keeps no PPD for the queue";
  const QString listing = QString::fromLatin1(installed.readAll());
  const QStringList trays = Choices(listing, "InputSlot"), sizes = Choices(listing, "PageSize");
  ASSERT_EQ(trays.size(), 3) << listing.toStdString();
  ASSERT_EQ(sizes.size(), 2) << listing.toStdString();

  TqlxPrinters &printers = SharedPrinters();
  const int index = printers.IndexOf("QlxTrays");
  ASSERT_GE(index, 0);
  printers.SetPrinterIndex(index);
  TqlxReport report;
  auto *page = new TqlxReportPage(&report);
  TqlxPageEditorModel model(*page, *printers.Current(), 0);
  // "Default" (the automatic tray) first, then one entry per tray of the queue.
  const QStringList bins = model.BinNames();
  ASSERT_EQ(bins.size(), trays.size() + 1) << bins.join(", ").toStdString();
  // "Custom" first, then the queue's sizes by their paper numbers (A4 9, Letter 1).
  std::vector<int> numbers;
  for (const TqlxPaperChoice &paper : model.Papers())
    numbers.push_back(paper.number);
  ASSERT_EQ(numbers.size(), size_t(sizes.size()) + 1);
  EXPECT_EQ(numbers.front(), 256);
  for (int number : {9, 1})
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), number), numbers.end()) << number;
}

} // namespace
