// The customer-list report of the engine and preview benchmarks: a page header
// with title, page numbers and captions, a four-column detail band in
// Liberation Sans 9 pt, 0.5 cm rows on A4 with 1 cm margins, a summary with the
// total amount, run over an in-memory data set of any number of rows.
#pragma once

#include "counting_pages.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/objects/bands.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace qlx::bench {

inline const char kTemplate[] = R"(<?xml version="1.0" encoding="utf-8"?>
<TqlxReport ScriptLanguage="PascalScript" ScriptText.Text="begin&#13;&#10;end.">
  <TqlxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" PaperSize="9" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
    <TqlxPageHeader Name="PageHeader1" Height="60.47" Left="0" Top="0" Width="718.11">
      <TqlxMemoView Name="Title" Left="0" Top="0" Width="453.54" Height="26.46" Font.Name="Liberation Sans" Font.Size="12" Font.Style="1" ParentFont="False" Text="Customer list"/>
      <TqlxMemoView Name="PageNo" Left="453.54" Top="0" Width="264.57" Height="18.9" HAlign="haRight" Font.Name="Liberation Sans" Font.Size="9" ParentFont="False" Text="Page [Page#] of [TotalPages#]"/>
      <TqlxMemoView Name="IdCaption" Left="0" Top="34.02" Width="94.49" Height="18.9" HAlign="haRight" Font.Name="Liberation Sans" Font.Size="9" Font.Style="1" ParentFont="False" Text="ID"/>
      <TqlxMemoView Name="NameCaption" Left="113.39" Top="34.02" Width="245.67" Height="18.9" Font.Name="Liberation Sans" Font.Size="9" Font.Style="1" ParentFont="False" Text="Name"/>
      <TqlxMemoView Name="CityCaption" Left="377.95" Top="34.02" Width="188.98" Height="18.9" Font.Name="Liberation Sans" Font.Size="9" Font.Style="1" ParentFont="False" Text="City"/>
      <TqlxMemoView Name="AmountCaption" Left="585.83" Top="34.02" Width="132.28" Height="18.9" HAlign="haRight" Font.Name="Liberation Sans" Font.Size="9" Font.Style="1" ParentFont="False" Text="Amount"/>
      <TqlxLineView Name="Rule" Left="0" Top="56.69" Width="718.11" Height="0"/>
    </TqlxPageHeader>
    <TqlxMasterData Name="MasterData1" DataSetName="Customers" Height="18.9" Left="0" Top="80" Width="718.11">
      <TqlxMemoView Name="Id" Left="0" Top="0" Width="94.49" Height="18.9" HAlign="haRight" Font.Name="Liberation Sans" Font.Size="9" ParentFont="False" Text="[Customers.&#34;id&#34;]"/>
      <TqlxMemoView Name="CustomerName" Left="113.39" Top="0" Width="245.67" Height="18.9" Font.Name="Liberation Sans" Font.Size="9" ParentFont="False" Text="[Customers.&#34;name&#34;]"/>
      <TqlxMemoView Name="City" Left="377.95" Top="0" Width="188.98" Height="18.9" Font.Name="Liberation Sans" Font.Size="9" ParentFont="False" Text="[Customers.&#34;city&#34;]"/>
      <TqlxMemoView Name="Amount" Left="585.83" Top="0" Width="132.28" Height="18.9" HAlign="haRight" Font.Name="Liberation Sans" Font.Size="9" ParentFont="False" Text="[Customers.&#34;amount&#34;]"/>
    </TqlxMasterData>
    <TqlxReportSummary Name="ReportSummary1" Height="34.02" Left="0" Top="120" Width="718.11">
      <TqlxLineView Name="SumRule" Left="377.95" Top="3.78" Width="340.16" Height="0"/>
      <TqlxMemoView Name="SumCaption" Left="377.95" Top="7.56" Width="188.98" Height="18.9" Font.Name="Liberation Sans" Font.Size="9" Font.Style="1" ParentFont="False" Text="Total amount"/>
      <TqlxMemoView Name="Sum" Left="585.83" Top="7.56" Width="132.28" Height="18.9" HAlign="haRight" Font.Name="Liberation Sans" Font.Size="9" Font.Style="1" ParentFont="False" DisplayFormat.FormatStr="%2.2f" DisplayFormat.Kind="fkNumeric" Text="[SUM(&#60;Customers.&#34;amount&#34;&#62;)]"/>
    </TqlxReportSummary>
  </TqlxReportPage>
</TqlxReport>
)";

inline const QString kCities[] = {"Amsterdam", "Berlin", "Copenhagen", "Dublin", "Lisbon",
                           "Madrid",    "Paris",  "Prague",     "Rome",   "Vienna"};

// The report over rows i = 1..rows: id i, name "Customer i", a city, amount (i
// * 37 mod 10000) / 100. With counting, the engine writes into a store that
// only counts; otherwise into the prepared-page store of the program.
struct TListReport {
  TListReport(int rows, bool counting) : pagesClass(PreviewPagesClass()), outlineClass(OutlineClass()) {
    if (counting) {
      SetPreviewPagesClass([](TqlxReport *report) -> std::unique_ptr<TqlxCustomPreviewPages> {
        return std::make_unique<TCountingPages>(report);
      });
      SetOutlineClass(nullptr);
    }
    report = std::make_unique<TqlxReport>(nullptr);
    const QString file = folder.filePath("list.qx3");
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(kTemplate);
    out.close();
    report->LoadFromFile(file, true);
    report->EngineOptions().SetNewSilentMode(simSilent);
    report->EngineOptions().SetDestroyForms(false);
    customers.SetUserName("Customers");
    customers.SetRangeEnd(reCount);
    customers.SetRangeEndCount(rows);
    customers.OnGetValue = [this](const QString &field, Variant &value) {
      const int i = customers.RecNo() + 1;
      if (field == "id")
        value = Variant(i);
      else if (field == "name")
        value = Variant("Customer " + QString::number(i));
      else if (field == "city")
        value = Variant(kCities[i % 10]);
      else
        value = Variant(double(i * 37 % 10000) / 100.0);
    };
    report->DataSets().AddDataSet(&customers);
    static_cast<TqlxDataBand *>(report->FindObject("MasterData1"))->SetDataSet(&customers);
    if (auto *pages = Counting())
      pages->watchedName = "Sum";
  }
  ~TListReport() {
    report.reset();
    SetPreviewPagesClass(pagesClass);
    SetOutlineClass(outlineClass);
  }
  TCountingPages *Counting() { return dynamic_cast<TCountingPages *>(report->PreviewPages()); }

  TqlxPreviewPagesClass pagesClass;
  TqlxOutlineClass outlineClass;
  QTemporaryDir folder;
  TqlxUserDataSet customers{nullptr};
  std::unique_ptr<TqlxReport> report;
};

} // namespace qlx::bench
